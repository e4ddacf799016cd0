#include "kiln_create_project.h"

#include "ui_kiln_newproject.h"
#include "ui_kiln_proj.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QUuid>

#include "kiln_c4dproj.h"
#include "kiln_houdiniproj.h"
#include "kiln_maxproj.h"
#include "kiln_mayaproj.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_paths.h"
#include "kiln_project_rules.h"
#include "kiln_titlebar.h"
#include "kiln_types.h"
#include "kiln_windowshadow.h"

using kiln_general_types::GeneralSet;
using kiln_general_types::Project;
using kiln_general_types::RENDERTYPE;

namespace {

/// The applications of the type page, in the order of its list, and how each one's details page looks: its
/// option panel's group box (none for Elara and Clarisse), the rows it shows, and its panel's GPU choice (none:
/// CPU pools only).
struct Application
{
    const char* item;
    RENDERTYPE type;
    const char* title;
    const char* iconType;
    QGroupBox* Ui::kiln_proj::*panelBox;
    bool versionRow;
    bool frameRow;
    bool projectDirRow;
    bool (*gpuEnabled)();
};

const Application kApplications[] = {
    {"Max", kiln_general_types::RENDER_MAX, "3ds Max", "max", &Ui::kiln_proj::gbxMax, true, true, false,
     &kiln_maxproj::gpuEnabled},
    {"Maya", kiln_general_types::RENDER_MAYA, "Maya", "maya", &Ui::kiln_proj::gbxMaya, true, true, true,
     &kiln_mayaproj::gpuEnabled},
    {"Houdini", kiln_general_types::RENDER_HOUDINI, "Houdini", "houdini", &Ui::kiln_proj::gbxHoudini, true, true, false,
     &kiln_houdiniproj::gpuEnabled},
    {"Cinema 4D", kiln_general_types::RENDER_C4D, "Cinema 4D", "c4d", &Ui::kiln_proj::gbxC4d, true, true, true,
     &kiln_c4dproj::isGpuEnabled},
    {"Elara", kiln_general_types::RENDER_ELARA, "Elara", "elara", nullptr, false, false, true, nullptr},
    {"Clarisse", kiln_general_types::RENDER_CLARISSE, "Clarisse", "clarisse", nullptr, true, false, false, nullptr},
};

/// The group boxes of the option panels; only the open application's is shown.
QGroupBox* Ui::kiln_proj::*const kPanelBoxes[] = {&Ui::kiln_proj::gbxMaya, &Ui::kiln_proj::gbxMax,
                                                  &Ui::kiln_proj::gbxC4d, &Ui::kiln_proj::gbxHoudini,
                                                  &Ui::kiln_proj::gbxClarisse};

const Application* application(int type)
{
    for (const Application& app : kApplications) {
        if (app.type == type)
            return &app;
    }
    return nullptr;
}

const QString kNamePattern = QStringLiteral("^[^\\\\/:\\*?\\\"<> |`~!@#$%^&\\(\\)\\{\\}\\[\\]~]{1,40}$");
/// The margin around the frame that the drop shadow fills.
const int kShadowMargin = 9;

const QString kFramePattern = QStringLiteral("([1-9]{1}[0-9]{0,1})|100");

kiln_create_project::DirectoryChooser& directoryChooser()
{
    static kiln_create_project::DirectoryChooser chooser;
    return chooser;
}

QString chooseDirectory(QWidget* parent, const QString& title)
{
    if (directoryChooser())
        return directoryChooser()(parent, title);
    return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
}

} // namespace

kiln_create_project::kiln_create_project(GeneralSet* generalSet, QObject* httpProxy, QWidget* parent)
    : QDialog(parent)
    , m_generalSet(generalSet)
    , m_httpProxy(httpProxy)
    , m_nameValidator(std::make_unique<QRegularExpressionValidator>(QRegularExpression(kNamePattern)))
    , m_frameValidator(std::make_unique<QRegularExpressionValidator>(QRegularExpression(kFramePattern)))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (m_httpProxy)
        connect(this, SIGNAL(sigReloadPool()), m_httpProxy.data(), SLOT(reLoadPool()));
}

kiln_create_project::~kiln_create_project() = default;

void kiln_create_project::setDirectoryChooser(DirectoryChooser chooser)
{
    directoryChooser() = std::move(chooser);
}

void kiln_create_project::setupTypeForm()
{
    m_type = std::make_unique<Ui::kiln_newproject>();
    m_type->setupUi(this);
    for (const Application& app : kApplications)
        m_type->comboBox->addItem(QString::fromLatin1(app.item), int(app.type));
    showWindowTitle();
}

void kiln_create_project::setupDetailsForm()
{
    m_details = std::make_unique<Ui::kiln_proj>();
    m_details->setupUi(this);
    showWindowTitle();
}

void kiln_create_project::retranslateForms()
{
    if (m_type)
        m_type->retranslateUi(this);
    if (m_details)
        m_details->retranslateUi(this);
    showWindowTitle();
}

void kiln_create_project::showWindowTitle()
{
    // The forms carry no window title: the window manager would show the program's name.
    if (m_details)
        setWindowTitle(QCoreApplication::translate("kiln_configuration_widget", "Project Settings"));
    else if (m_type)
        setWindowTitle(m_type->lblTitle->text());
}

void kiln_create_project::setMargin(int margin)
{
    resize(minimumWidth() + margin, minimumHeight() + margin);
    if (layout())
        layout()->setContentsMargins(margin, margin, margin, margin);
}

void kiln_create_project::blockDrag(QWidget* widget)
{
    m_dragBlocked.append(widget);
    widget->installEventFilter(this);
}

bool kiln_create_project::runTypePage(const QString& name, bool currentSelectable, bool* setCurrent, RENDERTYPE* type)
{
    setupTypeForm();
    setMargin(kiln_windowshadow::margin(kShadowMargin));
    kiln_windowshadow::apply(this, m_type->wgtMain);
    kiln_titlebar::apply(m_type->gbx_title, {m_type->lblTitle}, m_type->btn_close);
    blockDrag(m_type->gbx_main);
    blockDrag(m_type->btn_close);
    m_type->lineEdit_projname->setValidator(m_nameValidator.get());
    m_type->lineEdit_projname->setText(name);
    m_type->lineEdit_projname->setFocus();
    m_type->checkBox_cur->setChecked(true);
    m_type->checkBox_cur->setEnabled(currentSelectable);
    connect(m_type->btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_type->btn_create, &QPushButton::clicked, this, &kiln_create_project::onApply);
    if (exec() != QDialog::Accepted)
        return false;
    *setCurrent = m_type->checkBox_cur->isChecked();
    *type = RENDERTYPE(m_type->comboBox->currentData().toInt());
    return true;
}

void kiln_create_project::execCreate(bool currentSelectable)
{
    bool setCurrent = true;
    RENDERTYPE type = kiln_general_types::RENDER_MAX;
    if (!runTypePage(QString(), currentSelectable, &setCurrent, &type))
        return;
    Project project;
    project.ProjId = QUuid::createUuid().toString(QUuid::Id128);
    project.ProjName = m_type->lineEdit_projname->text();
    project.ProjType = type;
    if (execDetails(project, true))
        Q_EMIT sigCreateProject(project, setCurrent);
}

void kiln_create_project::execEdit(Project project)
{
    if (!application(project.ProjType)) {
        bool setCurrent = true;
        RENDERTYPE type = kiln_general_types::RENDER_MAX;
        if (!runTypePage(project.ProjName, true, &setCurrent, &type))
            return;
        project.ProjType = type;
    }
    if (execDetails(project, true))
        Q_EMIT sigEditProject(project);
}

bool kiln_create_project::execDetails(Project& project, bool editable)
{
    // The details page is a window of its own, built anew and gone when the page is done.
    kiln_create_project window(m_generalSet, m_httpProxy, parentWidget());
    return window.runDetails(project, editable);
}

bool kiln_create_project::runDetails(Project& project, bool editable)
{
    const Application* app = application(project.ProjType);
    if (!app)
        return false; // nothing was shown, so nothing was accepted

    setupDetailsForm();
    Ui::kiln_proj& f = *m_details;
    blockDrag(f.btn_close);
    blockDrag(f.gbx_main);
    blockDrag(f.comboBox_nodes);
    blockDrag(f.comboBox_softver);
    setMargin(kiln_windowshadow::margin(kShadowMargin));
    kiln_windowshadow::apply(this, f.gbxProj);
    kiln_titlebar::apply(f.gbx_title, {f.lblProjTitle}, f.btn_close);

    f.label_projname->setToolTip(project.ProjName);
    f.label_projname->setText(f.label_projname->fontMetrics().elidedText(project.ProjName, Qt::ElideMiddle,
                                                                         width() - f.lblProj->width() - 75));
    f.lineEdit_frame->setValidator(m_frameValidator.get());
    f.lineEdit_frame->setText(project.ProjSetting.sub_task_frame);
    f.lineEdit_output_dir->setText(project.ProjSetting.output_dir.isEmpty() && m_generalSet
                                       ? m_generalSet->defaultdownloadpath
                                       : project.ProjSetting.output_dir);
    connect(f.btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.btn_apply, &QPushButton::clicked, this, &kiln_create_project::onApply);
    connect(f.btn_select_output_dir, &QPushButton::clicked, this, &kiln_create_project::onSelectDir);
    f.btn_select_output_dir->setToolTip(tr("select render output dir"));
    f.btn_select_proj_dir->setToolTip(tr("select project dir"));

    if (!editable) {
        f.comboBox_softver->setEnabled(false);
        f.lineEdit_frame->setEnabled(false);
        f.comboBox_nodes->setEnabled(false);
        f.btn_select_output_dir->setEnabled(false);
        f.btn_select_proj_dir->setEnabled(false);
    }
    f.btn_apply->setVisible(editable);

    f.lblProjTitle->setText(QString::fromLatin1(app->title));
    f.lblProjIcon->setProperty("icon_type", QString::fromLatin1(app->iconType));
    showRows(app->type);
    if (app->panelBox)
        addPanel(f.*(app->panelBox), project, editable);
    f.lineEdit_proj_dir->setText(project.ProjSetting.proj_dir);
    connect(f.btn_select_proj_dir, &QPushButton::clicked, this, &kiln_create_project::onSelectDir);

    // The pool list follows the panel's GPU choice, so it is built once the panel holds the project's.
    onInitNodePool(project);
    onInitSoftVersion(project);
    m_poolProject = project;
    if (m_httpProxy)
        connect(m_httpProxy.data(), SIGNAL(sigPoolChanged()), this, SLOT(onPoolChanged()));
    Q_EMIT sigReloadPool();

    if (exec() != QDialog::Accepted)
        return false;
    readDetails(project);
    return true;
}

void kiln_create_project::showRows(RENDERTYPE type)
{
    const Application& app = *application(type);
    Ui::kiln_proj& f = *m_details;
    for (QGroupBox* Ui::kiln_proj::*box : kPanelBoxes)
        (f.*box)->setVisible(box == app.panelBox);
    f.groupBox_softver->setVisible(app.versionRow);
    f.groupBox_frame->setVisible(app.frameRow);
    f.gbxProjectDir->setVisible(app.projectDirRow);
}

void kiln_create_project::addPanel(QGroupBox* box, const Project& project, bool editable)
{
    const RENDERTYPE type = RENDERTYPE(project.ProjType);
    auto gpuChanged = [this, type](int) { onUpdateNodePool(type); };
    QWidget* panel = nullptr;
    switch (type) {
    case kiln_general_types::RENDER_MAX: {
        auto* max = new kiln_maxproj(project);
        connect(max, &kiln_maxproj::sigDesignSketchState, this, &kiln_create_project::onDesignSketchState);
        max->initSplitRender(project);
        if (!editable)
            max->setReadOnly();
        connect(max, &kiln_maxproj::sigGpuState, this, gpuChanged);
        m_fillPanel = [max](Project& p) { max->fillProject(p); };
        panel = max;
        break;
    }
    case kiln_general_types::RENDER_C4D: {
        auto* c4d = new kiln_c4dproj(project);
        if (!editable)
            c4d->lockGpuSettings();
        connect(c4d, &kiln_c4dproj::sigGpuState, this, gpuChanged);
        m_fillPanel = [c4d](Project& p) { c4d->fillProject(p); };
        panel = c4d;
        break;
    }
    case kiln_general_types::RENDER_MAYA:
        panel = addReadOnlyPanel<kiln_mayaproj>(project, editable, gpuChanged);
        break;
    case kiln_general_types::RENDER_HOUDINI:
        panel = addReadOnlyPanel<kiln_houdiniproj>(project, editable, gpuChanged);
        break;
    default:
        return;
    }
    box->layout()->addWidget(panel);
}

template <typename Panel>
QWidget* kiln_create_project::addReadOnlyPanel(const Project& project, bool editable,
                                               const std::function<void(int)>& gpuChanged)
{
    auto* panel = new Panel(project);
    if (!editable)
        panel->setReadOnly();
    connect(panel, &Panel::sigGpuState, this, gpuChanged);
    m_fillPanel = [panel](Project& p) { panel->fillProject(p); };
    return panel;
}

void kiln_create_project::readDetails(Project& project) const
{
    const Application& app = *application(project.ProjType);
    const Ui::kiln_proj& f = *m_details;
    if (m_fillPanel)
        m_fillPanel(project);
    if (app.projectDirRow)
        project.ProjSetting.proj_dir = f.lineEdit_proj_dir->text();
    if (app.type == kiln_general_types::RENDER_ELARA) {
        // The Elara scene analyser ships with the client: it is found in the application folder, never relative
        // to whatever the working folder happens to be.
        project.ProjSetting.soft_path = kiln_paths::applicationDir() + QStringLiteral("/ess_analyzer/ess_analyzer.exe");
        project.ProjSetting.soft_id = QStringLiteral("Elara");
        project.ProjSetting.soft_version = QStringLiteral("elara");
    } else {
        const GeneralSet::RenderList* list =
            m_generalSet ? kiln_project_rules::versionList(*m_generalSet, app.type) : nullptr;
        kiln_project_rules::applyVersion(project.ProjSetting, list ? *list : GeneralSet::RenderList(),
                                         f.comboBox_softver->currentText());
    }
    project.Suffixs = kiln_types::renderType2Suffixs(app.type);
    project.ProjSetting.sub_task_frame = f.lineEdit_frame->text();
    project.ProjSetting.output_dir = f.lineEdit_output_dir->text();
    project.ProjSetting.node_pool =
        f.comboBox_nodes->count() > 0 ? f.comboBox_nodes->currentData().toString() : QString();
}

void kiln_create_project::onApply()
{
    QObject* from = sender();
    if (m_type && from == m_type->btn_create) {
        const QString name = m_type->lineEdit_projname->text();
        if (name.isEmpty())
            return;
        if (name.endsWith(QLatin1Char('.'))) {
            kiln_messagebox_dialog box(this);
            box.setButtonVisible(QStringLiteral("cancel"), false);
            box.setText(tr("The project name should not contain \".\" at the end."));
            box.exec();
            return;
        }
        accept();
        return;
    }
    if (m_details && from == m_details->btn_apply) {
        const QString frames = m_details->lineEdit_frame->text();
        const bool framesValid =
            !frames.isEmpty()
            && QRegularExpression(QRegularExpression::anchoredPattern(kFramePattern)).match(frames).hasMatch();
        if (!m_details->comboBox_nodes->currentText().isEmpty() && framesValid) {
            accept();
            return;
        }
        if (m_details->comboBox_nodes->currentText().isEmpty()) {
            kiln_messagebox_dialog box(this);
            box.setButtonVisible(QStringLiteral("cancel"), false);
            box.setText(tr("No node pool available for current platform!"));
            box.exec();
        }
    }
}

void kiln_create_project::onSelectDir()
{
    if (!m_details)
        return;
    QObject* from = sender();
    if (from == m_details->btn_select_output_dir) {
        const QString dir = chooseDirectory(this, tr("select render output dir"));
        if (!dir.isEmpty())
            m_details->lineEdit_output_dir->setText(dir);
    } else if (from == m_details->btn_select_proj_dir) {
        const QString dir = chooseDirectory(this, tr("select project dir"));
        if (!dir.isEmpty())
            m_details->lineEdit_proj_dir->setText(dir);
    }
}

void kiln_create_project::onInitSoftVersion(Project proj)
{
    if (!m_details)
        return;
    QComboBox* box = m_details->comboBox_softver;
    box->clear();
    const GeneralSet::RenderList* list =
        m_generalSet ? kiln_project_rules::versionList(*m_generalSet, proj.ProjType) : nullptr;
    if (!list)
        return;
    box->addItems(list->keys());
    kiln_selectComboText(box, proj.ProjSetting.soft_version);
}

void kiln_create_project::onInitNodePool(Project& proj)
{
    if (!m_details)
        return;
    m_details->comboBox_nodes->clear();
    onUpdateNodePool(RENDERTYPE(proj.ProjType));
    if (m_generalSet && m_generalSet->pools.contains(proj.ProjSetting.node_pool))
        kiln_selectComboText(m_details->comboBox_nodes,
                             m_generalSet->pools.value(proj.ProjSetting.node_pool).pool_name);
}

void kiln_create_project::onUpdateNodePool(RENDERTYPE type)
{
    if (!m_details)
        return;
    QComboBox* box = m_details->comboBox_nodes;
    box->clear();
    const Application* app = application(type);
    if (!m_generalSet || !app)
        return;
    const bool gpu = app->gpuEnabled && app->gpuEnabled();
    for (const kiln_general_types::NodePool& pool : kiln_project_rules::poolsFor(m_generalSet->pools, gpu))
        box->addItem(pool.pool_name, pool.pool_id);
    if (box->count() > 0)
        box->setCurrentIndex(0);
}

void kiln_create_project::onPoolChanged()
{
    onInitNodePool(m_poolProject);
}

void kiln_create_project::onDesignSketchState(int state)
{
    if (!m_details)
        return;
    if (state == Qt::Checked) {
        m_details->lineEdit_frame->setText(QStringLiteral("1"));
        m_details->lineEdit_frame->setEnabled(false);
        m_details->comboBox_nodes->setEnabled(false);
    } else {
        m_details->lineEdit_frame->setEnabled(true);
        m_details->comboBox_nodes->setEnabled(true);
    }
}

bool kiln_create_project::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && m_dragBlocked.contains(qobject_cast<QWidget*>(watched)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void kiln_create_project::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPos() - pos();
    QDialog::mousePressEvent(event);
}

void kiln_create_project::mouseMoveEvent(QMouseEvent* event)
{
    move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void kiln_create_project::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateForms();
    QDialog::changeEvent(event);
}
