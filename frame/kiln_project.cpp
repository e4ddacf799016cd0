#include "kiln_project.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include "kiln_create_project.h"
#include "kiln_menu_item.h"
#include "kiln_skin.h"

using kiln_general_types::Project;

namespace {

constexpr int kNameWidth = 155;

} // namespace

kiln_project::kiln_project(kiln_general_types::GeneralSet* generalSet, QWidget* settingsWindow, QObject* httpProxy,
                           QWidget* dialogParent)
    : QWidget(nullptr)
    , m_generalSet(generalSet)
    , m_settingsWindow(settingsWindow)
    , m_httpProxy(httpProxy)
    , m_dialogParent(dialogParent)
{
    setObjectName(QStringLiteral("wgtProject"));
    resize(330, 37);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_groupBox = new QGroupBox(this);
    m_groupBox->setObjectName(QStringLiteral("groupBox"));
    grid->addWidget(m_groupBox, 0, 0);
    auto* row = new QHBoxLayout(m_groupBox);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(20);
    row->setContentsMargins(0, 0, 18, 5);
    row->addItem(new QSpacerItem(25, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_gbxCurProject = new QGroupBox(m_groupBox);
    m_gbxCurProject->setObjectName(QStringLiteral("gbxCurProject"));
    auto* current = new QHBoxLayout(m_gbxCurProject);
    current->setObjectName(QStringLiteral("horizontalLayout_4"));
    current->setSpacing(0);
    current->setContentsMargins(0, 0, 0, 5);
    m_labelCurProject = new QLabel(m_gbxCurProject);
    m_labelCurProject->setObjectName(QStringLiteral("labelCurProject"));
    m_labelCurProject->setMaximumHeight(27);
    m_btnCurProject = new QPushButton(m_gbxCurProject);
    m_btnCurProject->setObjectName(QStringLiteral("btnCurProject"));
    m_btnCurProject->setCheckable(true);
    m_btnSelectProject = new QPushButton(m_gbxCurProject);
    m_btnSelectProject->setObjectName(QStringLiteral("btnSelectProject"));
    m_btnSelectProject->setFixedSize(16, 16);
    m_btnSelectProject->setFocusPolicy(Qt::NoFocus);
    current->addWidget(m_labelCurProject);
    current->addWidget(m_btnCurProject);
    current->addItem(new QSpacerItem(2, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    current->addWidget(m_btnSelectProject);
    row->addWidget(m_gbxCurProject);
    m_btnCreateProject = new QPushButton(m_groupBox);
    m_btnCreateProject->setObjectName(QStringLiteral("btnCreateProject"));
    m_btnCreateProject->setMaximumSize(100, 24);
    row->addWidget(m_btnCreateProject);
    retranslate();

    m_btnCreateProject->installEventFilter(this);
    connect(m_btnCreateProject, &QPushButton::clicked, this, &kiln_project::onCreateProject);
    connect(m_btnSelectProject, &QPushButton::clicked, this, &kiln_project::onSelectProject);
    // Connected once: each create reply updates the bar once, however many dialogs ran.
    if (m_httpProxy) {
        connect(m_httpProxy.data(), SIGNAL(sigCreateProjectEnd(kiln_general_types::Project, bool)), this,
                SLOT(onCreateProjectEnd(kiln_general_types::Project, bool)));
    }
}

kiln_project::~kiln_project() = default;

void kiln_project::retranslate()
{
    setWindowTitle(QCoreApplication::translate("wgtProject", "Form"));
    m_labelCurProject->setText(QCoreApplication::translate("wgtProject", "cur-project : "));
    m_btnCreateProject->setText(QCoreApplication::translate("wgtProject", "New Project"));
}

void kiln_project::onLoadProject(QList<Project> projList, QString strCurrentId)
{
    if (projList.isEmpty())
        return;
    for (const Project& project : qAsConst(projList))
        m_projects.insert(project.ProjId, project);
    m_currentId = m_projects.contains(strCurrentId) ? strCurrentId : projList.first().ProjId;
    onSetCurrent(m_currentId);
}

void kiln_project::onSetCurrent(QString id)
{
    if (!m_projects.contains(id))
        return;
    m_currentId = id;
    showCurrentName();
    Q_EMIT sigCurrentProjectChanged(id);
}

void kiln_project::showCurrentName()
{
    if (!m_projects.contains(m_currentId))
        return;
    const QString name = m_projects.value(m_currentId).ProjName;
    m_btnCurProject->setText(QFontMetrics(m_btnCurProject->font()).elidedText(name, Qt::ElideMiddle, kNameWidth));
}

void kiln_project::onSelectProject()
{
    if (m_projects.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ProjectListMenu"));
    for (const Project& project : qAsConst(m_projects)) {
        auto* item = new kiln_menu_item(project.ProjId == m_currentId, project, &menu);
        connect(item, &kiln_menu_item::sigShowProject, this, &kiln_project::onShowProject, Qt::QueuedConnection);
        menu.addAction(item);
    }
    QAction* chosen = menu.exec(m_btnSelectProject->mapToGlobal(m_btnSelectProject->rect().bottomLeft()));
    if (!chosen)
        return;
    m_currentId = chosen->data().toString();
    onSetCurrent(m_currentId);
}

void kiln_project::onCreateProject()
{
    kiln_create_project dialog(m_generalSet, m_httpProxy, m_dialogParent);
    if (m_httpProxy) {
        connect(&dialog, SIGNAL(sigCreateProject(kiln_general_types::Project, bool)), m_httpProxy.data(),
                SLOT(createProject(kiln_general_types::Project, bool)));
    }
    dialog.execCreate(!m_projects.isEmpty());
}

void kiln_project::onCreateProjectEnd(Project project, bool setCurrent)
{
    if (!m_projects.contains(project.ProjId))
        m_projects.insert(project.ProjId, project);
    if (setCurrent) {
        m_currentId = project.ProjId;
        onSetCurrent(m_currentId);
    }
}

void kiln_project::onEditProject(Project project)
{
    if (!m_projects.contains(project.ProjId))
        return;
    kiln_create_project dialog(m_generalSet, m_httpProxy, m_dialogParent);
    // The request leaves before the bar's copy changes.
    if (m_httpProxy) {
        connect(&dialog, SIGNAL(sigEditProject(kiln_general_types::Project)), m_httpProxy.data(),
                SLOT(updateProject(kiln_general_types::Project)));
    }
    connect(&dialog, &kiln_create_project::sigEditProject, this, &kiln_project::onProjectEdited);
    dialog.execEdit(m_projects.value(project.ProjId));
}

void kiln_project::onProjectEdited(Project project)
{
    if (m_projects.contains(project.ProjId))
        m_projects.insert(project.ProjId, project);
}

void kiln_project::onShowProject(Project project)
{
    if (!m_projects.contains(project.ProjId))
        return;
    kiln_create_project dialog(m_generalSet, m_httpProxy, m_dialogParent);
    Project copy = m_projects.value(project.ProjId);
    dialog.execDetails(copy, false);
}

void kiln_project::onChangedSkin()
{
    kiln_skin::applyStyleSheet(this, QStringLiteral("project"));
    showCurrentName();
}

void kiln_project::onUpdateProjectFlash(QMap<QString, Project> projects)
{
    m_projects = std::move(projects);
}

void kiln_project::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void kiln_project::setButtonState(const QString& state)
{
    m_btnCreateProject->setProperty("icon_type", state);
    m_btnCreateProject->setStyle(QApplication::style());
}

bool kiln_project::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_btnCreateProject) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            setButtonState(QStringLiteral("pressed"));
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::Leave:
            setButtonState(QStringLiteral("normal"));
            break;
        case QEvent::Enter:
            setButtonState(QStringLiteral("hover"));
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
