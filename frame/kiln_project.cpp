#include "kiln_project.h"

#include "ui_kiln_project.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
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
    , ui(std::make_unique<Ui::wgtProject>())
{
    ui->setupUi(this);

    ui->btnCreateProject->installEventFilter(this);
    connect(ui->btnCreateProject, &QPushButton::clicked, this, &kiln_project::onCreateProject);
    connect(ui->btnSelectProject, &QPushButton::clicked, this, &kiln_project::onSelectProject);
    // Connected once: each create reply updates the bar once, however many dialogs ran.
    if (m_httpProxy) {
        connect(m_httpProxy.data(), SIGNAL(sigCreateProjectEnd(kiln_general_types::Project, bool)), this,
                SLOT(onCreateProjectEnd(kiln_general_types::Project, bool)));
    }
}

kiln_project::~kiln_project() = default;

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
    ui->btnCurProject->setText(QFontMetrics(ui->btnCurProject->font()).elidedText(name, Qt::ElideMiddle, kNameWidth));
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
    QAction* chosen = menu.exec(ui->btnSelectProject->mapToGlobal(ui->btnSelectProject->rect().bottomLeft()));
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
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void kiln_project::setButtonState(const QString& state)
{
    ui->btnCreateProject->setProperty("icon_type", state);
    ui->btnCreateProject->setStyle(QApplication::style());
}

bool kiln_project::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->btnCreateProject) {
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
