#include "kiln_paramset.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScrollBar>
#include <QStyle>

#include "kiln_checkBox.h"
#include "kiln_paramset_form.h"
#include "kiln_paramset_header.h"
#include "kiln_pathform.h"
#include "kiln_paths.h"
#include "kiln_row_clarisseitem.h"
#include "kiln_row_item.h"
#include "kiln_types.h"
#include "kiln_controls.h"
#include "kiln_titlebar.h"
#include "kiln_windowshadow.h"

// The V-Ray dialog is built beside this one; until it is in the tree the V-Ray button opens nothing. Drop the
// guard once it has landed.
#if __has_include("kiln_vray_set.h")
#include "kiln_vray_set.h"
#define KILN_HAVE_VRAY_SET 1
#endif

using namespace kiln_scene_types;

namespace {

void setWidth(QWidget* widget, int width)
{
    widget->setMinimumWidth(qMax(0, width));
    widget->setMaximumWidth(qMax(0, width));
}

void changeWidth(QWidget* widget, int by)
{
    widget->setMinimumWidth(qMax(0, widget->minimumWidth() + by));
    if (widget->maximumWidth() < QWIDGETSIZE_MAX)
        widget->setMaximumWidth(qMax(0, widget->maximumWidth() + by));
}

} // namespace

kiln_paramset::kiln_paramset(kiln_general_types::Project project, Scene* scene, kiln_general_types::GeneralSet general,
                             QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::kiln_param_set)
    , m_general(general)
    , m_project(project)
    , m_scene(scene)
    , m_parent(parent)
    , m_stepValidator(new QRegExpValidator(QRegExp(QStringLiteral("[1-9]{1}[0-9]{0,2}$"))))
    , m_frameValidator(new QRegExpValidator(QRegExp(QStringLiteral("-?[0-9]{0,5}$"))))
{
    qRegisterMetaType<Global_Setting_Frame>("kiln_scene_types::Global_Setting_Frame");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

kiln_paramset::~kiln_paramset() = default;

kiln_paramset::Kind kiln_paramset::sceneKind() const
{
    switch (m_scene->SceneType) {
    case 0x1000:
        return Kind::Max;
    case 0x2000:
        return Kind::Maya;
    case 0x4000:
        return Kind::Houdini;
    case 0x8000:
        return Kind::Cinema4D;
    case 0x10000:
        return Kind::Elara;
    case 0x10001:
        return Kind::Clarisse;
    default:
        return Kind::None;
    }
}

int kiln_paramset::run()
{
    if (sceneKind() == Kind::None)
        return 0;
    m_kind = m_scene->ParamSet.design_sketch ? Kind::DesignSketch : sceneKind();
    buildFrame();
    connectControls();
    layOut();
    buildRows();
    const QList<QComboBox*> combos = findChildren<QComboBox*>();
    kiln_controls::apply(QList<QWidget*>(combos.begin(), combos.end()));
    adjustWidths();
    const int result = exec();
    if (result == QDialog::Accepted) {
        if (m_kind == Kind::Clarisse)
            writeBackClarisse();
        else
            writeBack();
        m_scene->SetParam = true;
    }
    // Design-sketch rows and the global bar have stored their blocks at once, whatever the result.
    return result;
}

void kiln_paramset::buildFrame()
{
    m_ui->setupUi(this);
    const int margin = kiln_windowshadow::margin(9);
    resize(minimumSize() + QSize(margin, margin));
    layout()->setContentsMargins(margin, margin, margin, margin);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    kiln_windowshadow::apply(this, m_ui->groupBox_in);
    onChangedSkin();
    kiln_titlebar::apply(m_ui->gbx_title, {m_ui->label_23, m_ui->label_24, m_ui->label_sceneName}, m_ui->btn_close);
    m_ui->label_sceneName->setText(kiln_pathform::fileName(m_scene->SceneFile.path));

    m_ui->lneStepGlobal->setValidator(m_stepValidator.get());
    for (QLineEdit* edit : {m_ui->lneStartFrameGlobal, m_ui->lneEndFrameGlobal, m_ui->lnePrerend1Global,
                            m_ui->lnePrerend2Global, m_ui->lnePrerend3Global})
        edit->setValidator(m_frameValidator.get());
    for (QWidget* widget : std::initializer_list<QWidget*>{m_ui->label_class, m_ui->label_priority,
                                                           m_ui->cmbMaxNodesGlobal, m_ui->label_13})
        widget->hide();
    m_filterTargets = {m_ui->btn_close, m_ui->gbx_main, m_ui->cmbCameraGlobal, m_ui->btnOkGlobal};
    for (QWidget* widget : qAsConst(m_filterTargets))
        widget->installEventFilter(this);
}

void kiln_paramset::connectControls()
{
    connect(m_ui->btnOkGlobal, &QPushButton::clicked, this, &kiln_paramset::globalApply);
    connect(m_ui->btn_close, &QPushButton::clicked, this, &QDialog::reject);
    m_headerLink = connect(m_ui->checkBox_row, &QCheckBox::stateChanged, this, &kiln_paramset::rowSelectionChanged);
    connect(m_ui->btn_ok, &QPushButton::clicked, this, &kiln_paramset::apply);
    connect(m_ui->btnSubmit, &QPushButton::clicked, this, [this]() {
        m_scene->CommitAfterApply = true;
        m_ui->btn_ok->click();
    });
    // A scene rebuilt from an earlier job is submitted as soon as its dialog is accepted: there OK would do what
    // Submit does, so Submit alone is offered, as the default button.
    if (m_scene->stype == 1) {
        m_ui->btn_ok->hide();
        m_ui->btnSubmit->setDefault(true);
    }
    if (m_kind == Kind::Max)
        connect(m_ui->btnVRaySet, &QPushButton::clicked, this, &kiln_paramset::vraySet);
}

void kiln_paramset::layOut()
{
    Ui::kiln_param_set& ui = *m_ui;
    if (m_kind == Kind::DesignSketch) {
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 ui.label_9, ui.lneStartFrameGlobal, ui.label_25, ui.lneEndFrameGlobal, ui.label_10, ui.lneStepGlobal,
                 ui.groupBox_globalCamera, ui.label_12, ui.groupBox_13, ui.label_cameraCol, ui.label_prerender,
                 ui.label_frameCol, ui.lblGpu, ui.groupBox_head_clarisse, ui.btnVRaySet})
            widget->hide();
        ui.label_13->show();
        ui.cmbMaxNodesGlobal->show();
        ui.cmbMaxNodesGlobal->addItems(
            kiln_types::getValues(QStringLiteral("kiln.general/camerasplitcount"), kiln_paths::defaultIniFile()));
        ui.checkBox_row->setText(tr("Camera"));
        return;
    }
    ui.label_xgt_frame->hide();
    QList<QWidget*> hidden;
    switch (m_kind) {
    case Kind::Max:
        hidden = {ui.groupBox_globalCamera, ui.label_cameraCol, ui.lblGpu, ui.groupBox_head_clarisse};
        ui.btnVRaySet->show();
        ui.checkBox_row->setText(tr("Camera"));
        break;
    case Kind::Maya:
        hidden = {ui.label_outfilename, ui.lblGpu, ui.label_blocks, ui.groupBox_head_clarisse, ui.btnVRaySet};
        ui.groupBox_globalCamera->show();
        ui.label_cameraCol->show();
        fillGlobalCameras();
        ui.checkBox_row->setText(tr("Layer"));
        break;
    case Kind::Houdini:
        hidden = {ui.groupBox_globalCamera, ui.label_cameraCol,        ui.label_size, ui.label_outfilename,
                  ui.label_blocks,          ui.groupBox_head_clarisse, ui.btnVRaySet};
        ui.label_class->show();
        ui.label_priority->show();
        ui.checkBox_row->setText(tr("Node"));
        break;
    case Kind::Cinema4D:
        hidden = {ui.groupBox_globalCamera, ui.label_cameraCol, ui.label_outfilename, ui.btnVRaySet,
                  ui.checkBox_row,          ui.lblGpu,          ui.label_blocks,      ui.groupBox_head_clarisse};
        break;
    case Kind::Elara:
        hidden = {ui.groupBox_globalCamera, ui.label_cameraCol, ui.lblGpu,     ui.label_frameCol,
                  ui.label_blocks,          ui.label_prerender, ui.btnVRaySet, ui.label_outfilename,
                  ui.groupBox_head_clarisse};
        ui.gbx_global->setEnabled(false);
        ui.checkBox_row->setText(tr("Camera"));
        break;
    case Kind::Clarisse:
        hidden = {ui.groupBox_head, ui.btnVRaySet, ui.groupBox_globalCamera};
        break;
    default:
        break;
    }
    for (QWidget* widget : qAsConst(hidden))
        widget->hide();
}

void kiln_paramset::fillGlobalCameras()
{
    QComboBox* cameras = m_ui->cmbCameraGlobal;
    const QString byDefault = QStringLiteral("(default)");
    cameras->addItem(byDefault, false);
    cameras->setItemData(0, byDefault, Qt::ToolTipRole);
    for (const SceneCamera& camera : m_scene->AnalysisResult.render_setting.cameras) {
        cameras->addItem(camera.name, camera.renderable);
        cameras->setItemData(cameras->count() - 1, camera.name, Qt::ToolTipRole);
    }
    cameras->setCurrentIndex(-1);
    m_ui->lneStepGlobal->setText(m_scene->AnalysisResult.render_setting.by_frame_step);
}

int kiln_paramset::widestRow() const
{
    const QListWidget* list = m_ui->listWidget;
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (QWidget* row = list->itemWidget(list->item(i)))
            widest = qMax(widest, row->minimumSizeHint().width());
    }
    return widest;
}

void kiln_paramset::fitListToRows()
{
    QListWidget* list = m_ui->listWidget;
    const int widest = widestRow();
    if (widest == 0)
        return;
    // The rows were measured again in the dialog's style: the list takes their width now, narrower or wider.
    list->setMinimumWidth(widest + listChrome());
    // Items sized for an earlier, wider list would scroll sideways in this one.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(widest, list->item(i)->sizeHint().height()));
}

int kiln_paramset::listChrome() const
{
    const QListWidget* list = m_ui->listWidget;
    return 2 * list->frameWidth()
           + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
}

QList<QPair<QLabel*, const char*>> kiln_paramset::headerTitles() const
{
    Ui::kiln_param_set& ui = *m_ui;
    if (m_kind == Kind::Clarisse)
        return {{ui.label_LayerName, "label_LayerName"},
                {ui.label_SubLayerName, "label_SubLayerName"},
                {ui.label_RenderOutput, "groupBox"},
                {ui.label_CommonOutput, "comboBox_outputType"},
                {ui.label_OutputName, "label_OutputName"},
                {ui.label_UseDeepOutput, "label_IsDeepOutput"},
                {ui.label_DeepOutputName, "label_DeepOutputName"},
                {ui.label_ImageFormat, "label_Format"},
                {ui.label_PreRender, "widget_prerender"}};
    return {{ui.label_frameCol, "groupBox_frame"},
            {ui.label_cameraCol, "groupBox_camera"},
            {ui.label_outfilename, "gbx_outFileName"},
            {ui.lblGpu, "lblGpu"},
            {ui.label_format, "groupBox_format|label_output_format"},
            {ui.label_blocks, "groupBox_blocks"},
            {ui.label_size, "groupBox_lne_size"},
            {ui.label_prerender, "groupBox_prerender"},
            {ui.label_xgt_frame, "groupBox_xgt_frame"},
            {ui.label_class, "class_label"},
            {ui.label_priority, "priority_lineEdit"}};
}

void kiln_paramset::alignHeader()
{
    Ui::kiln_param_set& ui = *m_ui;
    const bool clarisse = m_kind == Kind::Clarisse;
    const QList<QWidget*> rows = clarisse ? QList<QWidget*>(m_clarisseRows.cbegin(), m_clarisseRows.cend())
                                          : QList<QWidget*>(m_rowItems.cbegin(), m_rowItems.cend());
    if (rows.isEmpty())
        return;
    const QList<QPair<QLabel*, const char*>> titles = headerTitles();
    if (clarisse) {
        // Titles longer than their columns take the room the list has beside its rows; the dialog stays as wide
        // as its rows need.
        kiln_paramset_header::widenToTitles(titles, rows, ui.listWidget->width() - listChrome());
        fitListToRows();
    }
    kiln_paramset_header::align(clarisse ? ui.groupBox_head_clarisse : ui.groupBox_head,
                                clarisse ? ui.checkBox_row_clarisse : ui.checkBox_row, titles, rows.first(),
                                ui.listWidget->viewport());
}

void kiln_paramset::fitDialogWidth()
{
    // Never below what its layout needs; the rows' widths in the dialog's own style decide that.
    setWidth(this, qMax(layout()->minimumSize().width(), m_designedWidth));
}

void kiln_paramset::showEvent(QShowEvent* event)
{
    // The rows took the dialog's sheet since they were first measured: the list and the dialog follow them.
    fitListToRows();
    layout()->activate();
    setMinimumWidth(0);
    fitDialogWidth();
    QDialog::showEvent(event);
    alignHeader();
}

void kiln_paramset::adjustWidths()
{
    Ui::kiln_param_set& ui = *m_ui;
    // The cells of a short text (GPU, output format) have room for their titles up to their greatest width.
    if (m_kind != Kind::Clarisse)
        kiln_paramset_header::widenCappedToTitles(headerTitles(),
                                                  QList<QWidget*>(m_rowItems.cbegin(), m_rowItems.cend()));
    fitListToRows();
    // The skin gives the bar's button a smaller least width than its title needs.
    ui.btnOkGlobal->ensurePolished();
    ui.btnOkGlobal->setMinimumWidth(ui.btnOkGlobal->sizeHint().width());
    // The dialog narrows by the columns its kind does not show, but never below what its layout needs.
    int dialogWidth = minimumWidth();
    if (m_kind == Kind::DesignSketch || m_kind == Kind::Elara)
        dialogWidth -= ui.gbx_global->sizeHint().width() + ui.label_frameCol->sizeHint().width();
    if (m_kind != Kind::DesignSketch)
        dialogWidth -= ui.label_xgt_frame->sizeHint().width();
    m_designedWidth = dialogWidth;
    fitDialogWidth();
    switch (m_kind) {
    case Kind::DesignSketch:
        changeWidth(ui.label_size, -20);
        ui.checkBox_row->setMinimumWidth(ui.checkBox_row->minimumWidth() + 12);
        ui.checkBox_row->setMaximumWidth(ui.checkBox_row->minimumWidth() + 12);
        break;
    case Kind::Elara:
        ui.label_format->setMinimumWidth(ui.label_format->minimumWidth() + 40);
        break;
    case Kind::Max:
    case Kind::Clarisse:
        changeWidth(ui.label_frameCol, -65);
        break;
    case Kind::Houdini:
        changeWidth(ui.label_frameCol, ui.label_cameraCol->sizeHint().width());
        break;
    case Kind::Cinema4D:
        changeWidth(ui.label_size, ui.label_cameraCol->sizeHint().width());
        break;
    default:
        break;
    }
}

void kiln_paramset::vraySet()
{
#ifdef KILN_HAVE_VRAY_SET
    auto* dialog = new kiln_vray_set(m_scene->AnalysisResult, this);
    if (dialog->exec() == QDialog::Accepted)
        m_scene->AnalysisResult.vray_setting = dialog->getVraySetting();
    delete dialog;
#endif
}

void kiln_paramset::onChangedSkin()
{
    QFile sheet(QStringLiteral(":/qss/parameter.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

bool kiln_paramset::eventFilter(QObject* obj, QEvent* event)
{
    const bool target = m_filterTargets.contains(qobject_cast<QWidget*>(obj));
    if (target && (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove))
        return true;
    return QObject::eventFilter(obj, event);
}

void kiln_paramset::mousePressEvent(QMouseEvent* event)
{
    m_dragOffset = event->globalPos() - pos();
    QDialog::mousePressEvent(event);
}

void kiln_paramset::mouseMoveEvent(QMouseEvent* event)
{
    move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}
