#include "kiln_create_project.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

#include "kiln_c4dproj.h"
#include "kiln_houdiniproj.h"
#include "kiln_maxproj.h"
#include "kiln_mayaproj.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_paths.h"
#include "kiln_types.h"
#include "kiln_windowshadow.h"

using kiln_general_types::GeneralSet;
using kiln_general_types::Project;
using kiln_general_types::RENDERTYPE;

namespace {

/// The applications of the type page, in the order of its list.
struct Application
{
    const char* item;
    RENDERTYPE type;
    const char* title;
    const char* iconType;
};

const Application kApplications[] = {
    {"Max", kiln_general_types::RENDER_MAX, "3ds Max", "max"},
    {"Maya", kiln_general_types::RENDER_MAYA, "Maya", "maya"},
    {"Houdini", kiln_general_types::RENDER_HOUDINI, "Houdini", "houdini"},
    {"Cinema 4D", kiln_general_types::RENDER_C4D, "Cinema 4D", "c4d"},
    {"Elara", kiln_general_types::RENDER_ELARA, "Elara", "elara"},
    {"Clarisse", kiln_general_types::RENDER_CLARISSE, "Clarisse", "clarisse"},
};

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

QGroupBox* groupBox(QWidget* parent, const char* name)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

template <typename W> W* widget(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

bool isGpuPool(int poolType)
{
    return poolType == 3 || poolType == 4;
}

} // namespace

struct kiln_create_project::TypeForm
{
    QWidget* wgtMain = nullptr;
    QGroupBox* gbx_title = nullptr;
    QLabel* lblIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QPushButton* btn_close = nullptr;
    QGroupBox* gbx_main = nullptr;
    QLineEdit* lineEdit_projname = nullptr;
    QComboBox* comboBox = nullptr;
    QCheckBox* checkBox_cur = nullptr;
    QPushButton* btn_create = nullptr;
};

struct kiln_create_project::DetailsForm
{
    QGroupBox* gbxProj = nullptr;
    QLabel* lblProjIcon = nullptr;
    QLabel* lblProjTitle = nullptr;
    QPushButton* btn_close = nullptr;
    QGroupBox* gbx_main = nullptr;
    QLabel* lblProj = nullptr;
    QLabel* label_projname = nullptr;
    QGroupBox* gbxMaya = nullptr;
    QGroupBox* gbxMax = nullptr;
    QGroupBox* gbxC4d = nullptr;
    QGroupBox* gbxHoudini = nullptr;
    QGroupBox* gbxClarisse = nullptr;
    QGroupBox* groupBox_softver = nullptr;
    QLabel* lblProjSV = nullptr;
    QComboBox* comboBox_softver = nullptr;
    QGroupBox* groupBox_frame = nullptr;
    QLabel* lblFT = nullptr;
    QLineEdit* lineEdit_frame = nullptr;
    QGroupBox* gbxProjectDir = nullptr;
    QLabel* lblProjDir = nullptr;
    QLineEdit* lineEdit_proj_dir = nullptr;
    QPushButton* btn_select_proj_dir = nullptr;
    QGroupBox* gbxOutputDir = nullptr;
    QLabel* lblOutpuDir = nullptr;
    QLineEdit* lineEdit_output_dir = nullptr;
    QPushButton* btn_select_output_dir = nullptr;
    QGroupBox* gbxNodes = nullptr;
    QLabel* lblNodes = nullptr;
    QComboBox* comboBox_nodes = nullptr;
    QPushButton* btn_apply = nullptr;
    // The option panel of the open page (none for Elara and Clarisse).
    QPointer<kiln_maxproj> maxPanel;
    QPointer<kiln_mayaproj> mayaPanel;
    QPointer<kiln_houdiniproj> houdiniPanel;
    QPointer<kiln_c4dproj> c4dPanel;
};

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

kiln_create_project::~kiln_create_project()
{
    // The panels are no children of the dialog until they sit in a page; delete any that never got there.
    if (m_details) {
        delete m_details->maxPanel.data();
        delete m_details->mayaPanel.data();
        delete m_details->houdiniPanel.data();
        delete m_details->c4dPanel.data();
    }
}

void kiln_create_project::setDirectoryChooser(DirectoryChooser chooser)
{
    directoryChooser() = std::move(chooser);
}

void kiln_create_project::setupTypeForm()
{
    m_type = std::make_unique<TypeForm>();
    TypeForm& f = *m_type;
    setObjectName(QStringLiteral("kiln_newproject"));
    setMinimumSize(333, 232);
    resize(333, 232);
    setStyleSheet(QString());
    auto* outer = new QVBoxLayout(this);
    f.wgtMain = widget<QWidget>(this, "wgtMain");
    outer->addWidget(f.wgtMain);
    auto* mainLayout = new QVBoxLayout(f.wgtMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* borderOut = groupBox(f.wgtMain, "gbx_border_out");
    mainLayout->addWidget(borderOut);
    auto* outLayout = new QVBoxLayout(borderOut);
    outLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* borderIn = groupBox(borderOut, "gbx_border_in");
    outLayout->addWidget(borderIn);
    auto* grid = new QGridLayout(borderIn);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    f.gbx_title = groupBox(borderIn, "gbx_title");
    f.gbx_title->setFixedHeight(36);
    auto* title = new QHBoxLayout(f.gbx_title);
    f.lblIcon = widget<QLabel>(f.gbx_title, "lblIcon");
    f.lblTitle = widget<QLabel>(f.gbx_title, "lblTitle");
    f.btn_close = widget<QPushButton>(f.gbx_title, "btn_close");
    f.btn_close->setIcon(QIcon(QStringLiteral(":/image/shancfx.png")));
    title->addWidget(f.lblIcon);
    title->addWidget(f.lblTitle);
    title->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    title->addWidget(f.btn_close);
    grid->addWidget(f.gbx_title, 0, 0);

    f.gbx_main = groupBox(borderIn, "gbx_main");
    auto* column = new QVBoxLayout(f.gbx_main);
    column->setSpacing(8);
    column->setContentsMargins(-1, 15, -1, 12);
    f.lineEdit_projname = widget<QLineEdit>(f.gbx_main, "lineEdit_projname");
    f.lineEdit_projname->setFixedHeight(36);
    f.comboBox = widget<QComboBox>(f.gbx_main, "comboBox");
    f.comboBox->setFixedHeight(36);
    for (const Application& app : kApplications)
        f.comboBox->addItem(QString::fromLatin1(app.item), int(app.type));
    f.checkBox_cur = widget<QCheckBox>(f.gbx_main, "checkBox_cur");
    f.checkBox_cur->setChecked(true);
    f.btn_create = widget<QPushButton>(f.gbx_main, "btn_create");
    f.btn_create->setFixedSize(291, 30);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(f.lineEdit_projname);
    column->addWidget(f.comboBox);
    column->addWidget(f.checkBox_cur);
    column->addWidget(f.btn_create);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addWidget(f.gbx_main, 1, 0);
    retranslateForms();
}

void kiln_create_project::setupDetailsForm()
{
    m_details = std::make_unique<DetailsForm>();
    DetailsForm& f = *m_details;
    setObjectName(QStringLiteral("kiln_proj"));
    setMinimumWidth(333);
    setStyleSheet(QString());
    auto* outer = new QVBoxLayout(this);
    f.gbxProj = groupBox(this, "gbxProj");
    outer->addWidget(f.gbxProj);
    auto* proj = new QVBoxLayout(f.gbxProj);
    proj->setContentsMargins(0, 0, 0, 0);
    proj->setSpacing(0);

    auto* titleBox = groupBox(f.gbxProj, "gbx_title");
    titleBox->setFixedHeight(36);
    auto* title = new QHBoxLayout(titleBox);
    f.lblProjIcon = widget<QLabel>(titleBox, "lblProjIcon");
    f.lblProjIcon->setPixmap(QPixmap(QStringLiteral(":/image/xinjxm.png")));
    f.lblProjTitle = widget<QLabel>(titleBox, "lblProjTitle");
    f.lblProjTitle->setTextFormat(Qt::PlainText);
    f.btn_close = widget<QPushButton>(titleBox, "btn_close");
    title->addWidget(f.lblProjIcon);
    title->addWidget(f.lblProjTitle);
    title->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    title->addWidget(f.btn_close);
    proj->addWidget(titleBox);

    f.gbx_main = groupBox(f.gbxProj, "gbx_main");
    auto* mainRow = new QHBoxLayout(f.gbx_main);
    mainRow->setContentsMargins(0, 12, 0, 20);
    mainRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* column = new QVBoxLayout;
    mainRow->addLayout(column);
    mainRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    proj->addWidget(f.gbx_main);

    auto* nameRow = new QHBoxLayout;
    f.lblProj = widget<QLabel>(f.gbx_main, "lblProj");
    f.label_projname = widget<QLabel>(f.gbx_main, "label_projname");
    f.label_projname->setTextFormat(Qt::PlainText);
    nameRow->addWidget(f.lblProj);
    nameRow->addWidget(f.label_projname, 1);
    column->addLayout(nameRow);
    const QPair<QGroupBox**, const char*> panelBoxes[] = {
        {&f.gbxMaya, "gbxMaya"},       {&f.gbxMax, "gbxMax"},           {&f.gbxC4d, "gbxC4d"},
        {&f.gbxHoudini, "gbxHoudini"}, {&f.gbxClarisse, "gbxClarisse"},
    };
    for (const auto& entry : panelBoxes) {
        *entry.first = groupBox(f.gbx_main, entry.second);
        auto* layout = new QVBoxLayout(*entry.first);
        layout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(*entry.first);
    }

    f.groupBox_softver = groupBox(f.gbx_main, "groupBox_softver");
    auto* softver = new QVBoxLayout(f.groupBox_softver);
    f.lblProjSV = widget<QLabel>(f.groupBox_softver, "lblProjSV");
    f.comboBox_softver = widget<QComboBox>(f.groupBox_softver, "comboBox_softver");
    f.comboBox_softver->setFixedHeight(36);
    softver->addWidget(f.lblProjSV);
    softver->addWidget(f.comboBox_softver);
    column->addWidget(f.groupBox_softver);

    f.groupBox_frame = groupBox(f.gbx_main, "groupBox_frame");
    auto* frame = new QVBoxLayout(f.groupBox_frame);
    f.lblFT = widget<QLabel>(f.groupBox_frame, "lblFT");
    f.lineEdit_frame = widget<QLineEdit>(f.groupBox_frame, "lineEdit_frame");
    f.lineEdit_frame->setFixedHeight(36);
    f.lineEdit_frame->setText(QStringLiteral("1"));
    frame->addWidget(f.lblFT);
    frame->addWidget(f.lineEdit_frame);
    column->addWidget(f.groupBox_frame);

    auto folderGroup = [&](const char* group, const char* label, const char* edit, const char* button, QGroupBox** box,
                           QLabel** lbl, QLineEdit** line, QPushButton** btn) {
        *box = groupBox(f.gbx_main, group);
        auto* layout = new QVBoxLayout(*box);
        *lbl = widget<QLabel>(*box, label);
        auto* row = new QHBoxLayout;
        *line = widget<QLineEdit>(*box, edit);
        (*line)->setReadOnly(true);
        (*line)->setFixedHeight(34);
        auto* separator = new QFrame(*box);
        separator->setFixedSize(20, 1);
        *btn = widget<QPushButton>(*box, button);
        row->addWidget(*line, 1);
        row->addWidget(separator);
        row->addWidget(*btn);
        layout->addWidget(*lbl);
        layout->addLayout(row);
        column->addWidget(*box);
    };
    folderGroup("gbxProjectDir", "lblProjDir", "lineEdit_proj_dir", "btn_select_proj_dir", &f.gbxProjectDir,
                &f.lblProjDir, &f.lineEdit_proj_dir, &f.btn_select_proj_dir);
    folderGroup("gbxOutputDir", "lblOutpuDir", "lineEdit_output_dir", "btn_select_output_dir", &f.gbxOutputDir,
                &f.lblOutpuDir, &f.lineEdit_output_dir, &f.btn_select_output_dir);

    f.gbxNodes = groupBox(f.gbx_main, "gbxNodes");
    auto* nodes = new QVBoxLayout(f.gbxNodes);
    f.lblNodes = widget<QLabel>(f.gbxNodes, "lblNodes");
    f.comboBox_nodes = widget<QComboBox>(f.gbxNodes, "comboBox_nodes");
    f.comboBox_nodes->setFixedHeight(36);
    f.comboBox_nodes->addItem(QStringLiteral("Online"));
    nodes->addWidget(f.lblNodes);
    nodes->addWidget(f.comboBox_nodes);
    column->addWidget(f.gbxNodes);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    f.btn_apply = widget<QPushButton>(f.gbx_main, "btn_apply");
    f.btn_apply->setFixedHeight(32);
    f.btn_apply->setDefault(true);
    column->addWidget(f.btn_apply);
    retranslateForms();
}

void kiln_create_project::retranslateForms()
{
    if (m_type) {
        TypeForm& f = *m_type;
        f.lblTitle->setText(QCoreApplication::translate("kiln_newproject", "new project"));
        f.btn_close->setToolTip(QCoreApplication::translate("kiln_newproject", "close"));
        f.lineEdit_projname->setPlaceholderText(
            QCoreApplication::translate("kiln_newproject", "please enter project name"));
        f.checkBox_cur->setText(QCoreApplication::translate("kiln_newproject", "set current"));
        f.btn_create->setText(QCoreApplication::translate("kiln_newproject", "Next"));
    }
    if (m_details) {
        DetailsForm& f = *m_details;
        f.btn_close->setToolTip(QCoreApplication::translate("kiln_proj", "close"));
        f.lblProj->setText(QCoreApplication::translate("kiln_proj", "project name:"));
        f.lblProjSV->setText(QCoreApplication::translate("kiln_proj", "soft version"));
        f.lblFT->setText(QCoreApplication::translate("kiln_proj", "subtask frame"));
        f.lblProjDir->setText(QCoreApplication::translate("kiln_proj", "project dir"));
        f.lblOutpuDir->setText(QCoreApplication::translate("kiln_proj", "project download dir"));
        f.lblNodes->setText(QCoreApplication::translate("kiln_proj", "project node"));
        f.btn_apply->setText(QCoreApplication::translate("kiln_proj", "apply"));
    }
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
    DetailsForm& f = *m_details;
    blockDrag(f.btn_close);
    blockDrag(f.gbx_main);
    blockDrag(f.comboBox_nodes);
    blockDrag(f.comboBox_softver);
    setMargin(kiln_windowshadow::margin(kShadowMargin));
    kiln_windowshadow::apply(this, f.gbxProj);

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

    if (!editable) {
        f.comboBox_softver->setEnabled(false);
        f.lineEdit_frame->setEnabled(false);
        f.comboBox_nodes->setEnabled(false);
        f.btn_select_output_dir->setEnabled(false);
    }
    f.btn_apply->setVisible(editable);

    f.lblProjTitle->setText(QString::fromLatin1(app->title));
    f.lblProjIcon->setProperty("icon_type", QString::fromLatin1(app->iconType));
    const RENDERTYPE type = app->type;
    auto gpuChanged = [this, type](int) { onUpdateNodePool(type); };
    switch (type) {
    case kiln_general_types::RENDER_MAX: {
        auto* panel = new kiln_maxproj(project);
        f.maxPanel = panel;
        connect(panel, &kiln_maxproj::sigDesignSketchState, this, &kiln_create_project::onDesignSketchState);
        panel->initSplitRender(project);
        if (!editable)
            panel->setReadOnly();
        connect(panel, &kiln_maxproj::sigGpuState, this, gpuChanged);
        f.gbxMax->layout()->addWidget(panel);
        f.gbxMax->show();
        f.gbxMaya->hide();
        f.gbxC4d->hide();
        f.gbxHoudini->hide();
        f.gbxProjectDir->hide();
        break;
    }
    case kiln_general_types::RENDER_C4D: {
        auto* panel = new kiln_c4dproj(project);
        f.c4dPanel = panel;
        if (!editable) {
            panel->lockGpuSettings();
            f.btn_select_proj_dir->setEnabled(false);
        }
        connect(panel, &kiln_c4dproj::sigGpuState, this, gpuChanged);
        f.gbxC4d->layout()->addWidget(panel);
        f.gbxMax->hide();
        f.gbxHoudini->hide();
        f.gbxMaya->hide();
        f.gbxC4d->show();
        f.gbxProjectDir->show();
        break;
    }
    case kiln_general_types::RENDER_MAYA: {
        auto* panel = new kiln_mayaproj(project);
        f.mayaPanel = panel;
        if (!editable) {
            panel->setReadOnly();
            f.btn_select_proj_dir->setEnabled(false);
        }
        connect(panel, &kiln_mayaproj::sigGpuState, this, gpuChanged);
        f.gbxMaya->layout()->addWidget(panel);
        f.gbxMax->hide();
        f.gbxHoudini->hide();
        f.gbxC4d->hide();
        f.gbxMaya->show();
        f.gbxProjectDir->show();
        break;
    }
    case kiln_general_types::RENDER_HOUDINI: {
        auto* panel = new kiln_houdiniproj(project);
        f.houdiniPanel = panel;
        if (!editable) {
            panel->setReadOnly();
            f.btn_select_proj_dir->setEnabled(false);
        }
        connect(panel, &kiln_houdiniproj::sigGpuState, this, gpuChanged);
        f.gbxHoudini->layout()->addWidget(panel);
        f.gbxHoudini->show();
        f.gbxMax->hide();
        f.gbxC4d->hide();
        f.gbxMaya->hide();
        f.gbxProjectDir->hide();
        break;
    }
    case kiln_general_types::RENDER_ELARA:
        if (!editable)
            f.btn_select_proj_dir->setEnabled(false);
        f.groupBox_softver->hide();
        f.groupBox_frame->hide();
        f.gbxMax->hide();
        f.gbxHoudini->hide();
        f.gbxMaya->hide();
        f.gbxC4d->hide();
        f.gbxProjectDir->show();
        break;
    default: // Clarisse
        if (!editable)
            f.btn_select_proj_dir->setEnabled(false);
        f.groupBox_frame->hide();
        f.gbxMax->hide();
        f.gbxHoudini->hide();
        f.gbxMaya->hide();
        f.gbxC4d->hide();
        f.gbxProjectDir->hide();
        break;
    }
    f.gbxClarisse->hide();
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

    switch (type) {
    case kiln_general_types::RENDER_MAX:
        f.maxPanel->fillProject(project);
        readVersion(project, m_generalSet ? m_generalSet->renderListMax : GeneralSet::RenderList());
        break;
    case kiln_general_types::RENDER_C4D:
        f.c4dPanel->fillProject(project);
        project.ProjSetting.proj_dir = f.lineEdit_proj_dir->text();
        readVersion(project, m_generalSet ? m_generalSet->renderListC4d : GeneralSet::RenderList());
        break;
    case kiln_general_types::RENDER_MAYA:
        f.mayaPanel->fillProject(project);
        project.ProjSetting.proj_dir = f.lineEdit_proj_dir->text();
        readVersion(project, m_generalSet ? m_generalSet->renderListMaya : GeneralSet::RenderList());
        break;
    case kiln_general_types::RENDER_HOUDINI:
        f.houdiniPanel->fillProject(project);
        readVersion(project, m_generalSet ? m_generalSet->renderListHoudini : GeneralSet::RenderList());
        break;
    case kiln_general_types::RENDER_ELARA:
        project.ProjSetting.proj_dir = f.lineEdit_proj_dir->text();
        // The Elara scene analyser ships with the client: it is found in the application folder, never relative
        // to whatever the working folder happens to be.
        project.ProjSetting.soft_path = kiln_paths::applicationDir() + QStringLiteral("/ess_analyzer/ess_analyzer.exe");
        project.ProjSetting.soft_id = QStringLiteral("Elara");
        project.ProjSetting.soft_version = QStringLiteral("elara");
        break;
    default:
        readVersion(project, m_generalSet ? m_generalSet->renderListClarisse : GeneralSet::RenderList());
        break;
    }
    project.Suffixs = kiln_types::renderType2Suffixs(type);
    project.ProjSetting.sub_task_frame = f.lineEdit_frame->text();
    project.ProjSetting.output_dir = f.lineEdit_output_dir->text();
    project.ProjSetting.node_pool =
        f.comboBox_nodes->count() > 0 ? f.comboBox_nodes->currentData().toString() : QString();
    return true;
}

void kiln_create_project::readVersion(Project& project, const GeneralSet::RenderList& list) const
{
    const QString version = m_details->comboBox_softver->currentText();
    const QPair<QString, QString> entry = list.value(version);
    project.ProjSetting.soft_version = version;
    project.ProjSetting.soft_path = entry.first;
    project.ProjSetting.soft_id = entry.second;
}

const GeneralSet::RenderList* kiln_create_project::renderList(int type) const
{
    if (!m_generalSet)
        return nullptr;
    switch (type) {
    case kiln_general_types::RENDER_MAX:
        return &m_generalSet->renderListMax;
    case kiln_general_types::RENDER_MAYA:
        return &m_generalSet->renderListMaya;
    case kiln_general_types::RENDER_HOUDINI:
        return &m_generalSet->renderListHoudini;
    case kiln_general_types::RENDER_C4D:
        return &m_generalSet->renderListC4d;
    case kiln_general_types::RENDER_ELARA:
        return &m_generalSet->renderListElara;
    case kiln_general_types::RENDER_CLARISSE:
        return &m_generalSet->renderListClarisse;
    default:
        return nullptr;
    }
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
    const GeneralSet::RenderList* list = renderList(proj.ProjType);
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
    if (!m_generalSet)
        return;
    QList<kiln_general_types::NodePool> pools = m_generalSet->pools.values();
    std::stable_sort(
        pools.begin(), pools.end(),
        [](const kiln_general_types::NodePool& a, const kiln_general_types::NodePool& b) { return a.index < b.index; });
    bool gpu = false;
    switch (type) {
    case kiln_general_types::RENDER_MAX:
        gpu = kiln_maxproj::gpuEnabled();
        break;
    case kiln_general_types::RENDER_MAYA:
        gpu = kiln_mayaproj::gpuEnabled();
        break;
    case kiln_general_types::RENDER_HOUDINI:
        gpu = kiln_houdiniproj::gpuEnabled();
        break;
    case kiln_general_types::RENDER_C4D:
        gpu = kiln_c4dproj::isGpuEnabled();
        break;
    case kiln_general_types::RENDER_ELARA:
    case kiln_general_types::RENDER_CLARISSE:
        break;
    default:
        return;
    }
    for (const kiln_general_types::NodePool& pool : qAsConst(pools)) {
        if (isGpuPool(pool.pool_type) == gpu)
            box->addItem(pool.pool_name, pool.pool_id);
    }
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
