#include "kiln_row_item.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpinBox>

#include "kiln_framechecks.h"
#include "kiln_paths.h"
#include "kiln_prerender.h"
#include "kiln_row_item_form.h"
#include "kiln_types.h"

using kiln_general_types::GeneralSet;
using namespace kiln_scene_types;

namespace {

const QString defaultCamera = QStringLiteral("(default)");

// The custom-frame edit's tool tip: one paragraph per line of the explanation.
QString customFrameToolTip()
{
    const char* lines[] = {
        QT_TRANSLATE_NOOP("QObject",
                          "Custom the frame parameters, separated by an English comma, the format is as follows:"),
        QT_TRANSLATE_NOOP("QObject", "    1,2-10x1,21-30x2,31-40x1a2."),
        QT_TRANSLATE_NOOP("QObject", "    \"1\" means rendering the first frame;"),
        QT_TRANSLATE_NOOP("QObject", "    \"2 - 10x1\" means rendering each frame from the second to the tenth;"),
        QT_TRANSLATE_NOOP("QObject", "    \"21 - 30x2\" means rendering every other frame from the twenty-first to "
                                     "the thirtieth;"),
        QT_TRANSLATE_NOOP("QObject", "    \"31 - 40x1a2\" means rendering each frame from the thirty-first to the "
                                     "fortieth,each subtask render 2 frames;"),
        QT_TRANSLATE_NOOP("QObject", "    Frame range cannot be more than 4 digits, submit frame should not exceed "
                                     "1000 frame at a time."),
    };
    QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                                  "\"http://www.w3.org/TR/REC-html40/strict.dtd\"><html><head></head>"
                                  "<body style=\"font-family:'SimSun'; font-size:9pt;\">");
    for (const char* line : lines)
        html += QStringLiteral("<p style=\"margin-top:12px; margin-bottom:12px; margin-left:0px; margin-right:0px;\">")
                + QCoreApplication::translate("QObject", line).toHtmlEscaped() + QStringLiteral("</p>");
    return html + QStringLiteral("</body></html>");
}

} // namespace

kiln_row_item::kiln_row_item(Kind kind, bool preRenderWanted)
    : m_ui(new Ui::kiln_row_item)
    , m_kind(kind)
    , m_preRenderWanted(preRenderWanted)
{
    setUp();
}

int kiln_row_item::renderableCamera(const QList<SceneCamera>& cameras)
{
    for (int i = 0; i < cameras.size(); ++i) {
        const QString renderable = cameras.at(i).renderable.trimmed().toLower();
        if (renderable == QLatin1String("1") || renderable == QLatin1String("true"))
            return i + 1; // after "(default)"
    }
    return -1;
}

kiln_row_item::kiln_row_item(QString subTaskFrames, SceneSubLayer layer, GeneralSet general)
    : kiln_row_item(Kind::Layer, general.prerender)
{
    m_layer = layer;
    m_general = general;
    const RenderSetting& settings = m_layer.render_setting;
    setName(m_layer.layer_name, m_layer.renderable != QLatin1String("0"));
    setFrames(settings.start_frame, settings.end_frame, settings.by_frame_step);
    setFormat(settings.image_format, false);
    setResolution(settings.image_width, settings.image_height);
    m_ui->lineEdit_subTask->setText(subTaskFrames);
    m_ui->cmbCamera->addItem(defaultCamera, false);
    m_ui->cmbCamera->setItemData(0, defaultCamera, Qt::ToolTipRole);
    // The narrow combo may cut a long name: its tip holds the whole choice.
    connect(m_ui->cmbCamera, &QComboBox::currentTextChanged, m_ui->cmbCamera, &QWidget::setToolTip);
    m_ui->cmbCamera->setCurrentIndex(0);
    m_ui->cmbCamera->setToolTip(defaultCamera);
    for (const SceneCamera& camera : settings.cameras) {
        m_ui->cmbCamera->addItem(camera.name, camera.renderable);
        m_ui->cmbCamera->setItemData(m_ui->cmbCamera->count() - 1, camera.name, Qt::ToolTipRole);
    }
    // The camera chosen before, or else the one the analysis found renderable.
    int selected = m_ui->cmbCamera->findText(settings.select_camera, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (settings.select_camera.isEmpty() || selected < 0)
        selected = renderableCamera(settings.cameras);
    if (selected >= 0)
        m_ui->cmbCamera->setCurrentIndex(selected);
    applyVisibility();
    fillPreRenderFrames(m_layer.render_setting.pre_frame);
}

kiln_row_item::kiln_row_item(QString subTaskFrames, SceneCamera camera, GeneralSet general)
    : kiln_row_item(Kind::Camera, general.prerender)
{
    m_camera = camera;
    m_general = general;
    m_ui->lineEdit_subTask->setText(subTaskFrames);
    fillCameraRow();
}

kiln_row_item::kiln_row_item(QString subTaskFrames, SceneNode node, GeneralSet general, int order)
    : kiln_row_item(Kind::Node, general.prerender)
{
    rowNode = node;
    m_general = general;
    m_ui->lineEdit_subTask->setText(subTaskFrames);
    fillNodeRow(order);
}

kiln_row_item::kiln_row_item(SceneCamera camera)
    : kiln_row_item(Kind::DesignSketch, false)
{
    m_camera = camera;
    fillDesignSketchRow();
}

kiln_row_item::kiln_row_item(QString subTaskFrames, SceneResult result, GeneralSet general)
    : kiln_row_item(Kind::Scene, general.prerender)
{
    m_result = result;
    m_general = general;
    const RenderSetting& settings = m_result.render_setting;
    setFrames(settings.start_frame, settings.end_frame, settings.by_frame_step);
    setResolution(settings.image_width, settings.image_height);
    setFormat(settings.image_format, false);
    m_ui->lineEdit_subTask->setText(subTaskFrames);
    applyVisibility();
    m_ui->widenColumn(m_ui->groupBox_lne_size, m_ui->groupBox_camera->maximumWidth());
    fillPreRenderFrames(m_result.render_setting.pre_frame);
}

kiln_row_item::kiln_row_item(SceneCamera camera, GeneralSet general)
    : kiln_row_item(Kind::CameraSize, false)
{
    m_camera = camera;
    m_general = general;
    setName(m_camera.name, m_camera.renderable != QLatin1String("0"));
    setFormat(m_camera.image_format, true);
    setResolution(m_camera.width, m_camera.height);
    applyVisibility();
}

kiln_row_item::~kiln_row_item() = default;

void kiln_row_item::setUp()
{
    m_ui->setupUi(this);
    connect(m_ui->btn_locked, &QPushButton::clicked, this, &kiln_row_item::lockAspectRatio);
    connect(this, &kiln_row_item::sigWidthValueChanged, this, &kiln_row_item::heightChanged);
    connect(this, &kiln_row_item::sigHeightValueChanged, this, &kiln_row_item::widthChanged);
    m_checkForward = connect(m_ui->checkBox_row, &QCheckBox::stateChanged, this, &kiln_row_item::sigCheckStateChanged);

    m_subTaskValidator.reset(new QRegExpValidator(QRegExp(QStringLiteral("([1-9]{1}[0-9]{0,1})|100"))));
    m_stepValidator.reset(new QRegExpValidator(QRegExp(QStringLiteral("[1-9]{1}[0-9]{0,2}$"))));
    m_frameValidator.reset(new QRegExpValidator(QRegExp(QStringLiteral("^-?[0-9]{0,5}$"))));
    m_ui->lineEdit_subTask->setValidator(m_subTaskValidator.get());
    m_ui->lineEdit_step->setValidator(m_stepValidator.get());
    for (QLineEdit* edit : {m_ui->lineEdit_startFrame, m_ui->lineEdit_endFrame, m_ui->lineEdit_prerend1,
                            m_ui->lineEdit_prerend2, m_ui->lineEdit_prerend3})
        edit->setValidator(m_frameValidator.get());

    m_ui->btn_locked->setToolTip(tr("Lock Aspect Ratio"));
    m_ui->label_ratio->hide();
    lockAspectRatio();
    clearPreRenderFrames();
    for (QLineEdit* edit : {m_ui->lineEdit_step, m_ui->lineEdit_startFrame, m_ui->lineEdit_endFrame,
                            m_ui->lineEdit_prerend1, m_ui->lineEdit_prerend2, m_ui->lineEdit_prerend3})
        connect(edit, &QLineEdit::editingFinished, this, &kiln_row_item::editingFinished);
    if (m_kind != Kind::DesignSketch) {
        m_ui->groupBox_xgt_frame->hide();
        setMinimumWidth(qMax(0, minimumWidth() - m_ui->groupBox_xgt_frame->minimumWidth()));
        if (maximumWidth() < QWIDGETSIZE_MAX)
            setMaximumWidth(qMax(0, maximumWidth() - m_ui->groupBox_xgt_frame->maximumWidth()));
    }
}

void kiln_row_item::setName(const QString& name, bool checked)
{
    QCheckBox* box = m_ui->checkBox_row;
    box->setText(box->fontMetrics().elidedText(name, Qt::ElideMiddle, 100));
    box->setToolTip(name);
    box->setChecked(checked);
}

void kiln_row_item::setFormat(const QString& format, bool comboOnly)
{
    if (!comboOnly)
        m_ui->label_output_format->setText(format);
    QComboBox* combo = m_ui->comboBox_format;
    int index = combo->findText(format, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        combo->addItem(format);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

void kiln_row_item::setResolution(const QString& width, const QString& height)
{
    m_ui->spinBox_w->setValue(width.toInt());
    m_ui->spinBox_h->setValue(height.toInt());
    m_aspectRatio = double(m_ui->spinBox_w->value()) / m_ui->spinBox_h->value();
}

void kiln_row_item::fillBlocks(const SceneCamera& camera)
{
    m_ui->comboBox_blocks->addItems(
        kiln_types::getValues(QStringLiteral("kiln.general/camerasplitcount"), kiln_paths::defaultIniFile()));
    const int index = m_ui->comboBox_blocks->findText(camera.split_block, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_ui->comboBox_blocks->setCurrentIndex(index);
    m_ui->comboBox_blocks->setEnabled(camera.is_region != QLatin1String("true"));
}

void kiln_row_item::setFrames(const QString& start, const QString& end, const QString& step)
{
    m_ui->lineEdit_startFrame->setText(start);
    m_ui->lineEdit_endFrame->setText(end);
    m_ui->lineEdit_step->setText(step);
}

void kiln_row_item::fillPreRenderFrames(QString& preFrame)
{
    if (!m_preRenderWanted)
        return;
    if (preFrame.isEmpty() || preFrame == QLatin1String("false"))
        makePreRenderFrames(m_ui->lineEdit_startFrame->text().toInt(), m_ui->lineEdit_endFrame->text().toInt(),
                            m_ui->lineEdit_step->text().toInt(), preFrame, true);
    setPreRenderFrames(preFrame);
}

void kiln_row_item::fillCameraRow()
{
    setName(m_camera.name, m_camera.renderable != QLatin1String("0"));
    m_ui->lineEdit_outFielName->setText(m_camera.filename_prefix);
    setFrames(m_camera.start_frame, m_camera.end_frame, m_camera.by_frame_step);
    setFormat(m_camera.image_format, false);
    fillBlocks(m_camera);
    setResolution(m_camera.width, m_camera.height);
    m_ui->lineEdit_Custom->setText(m_camera.customer_frame);
    m_customFrames = m_camera.rend_time_type == QLatin1String("4");
    if (m_customFrames) {
        m_customFrameValidator.reset(new QRegExpValidator(QRegExp(kiln_framechecks::customFramePattern())));
        m_ui->lineEdit_Custom->setValidator(m_customFrameValidator.get());
        m_ui->lineEdit_Custom->setPlaceholderText(
            QCoreApplication::translate("QObject", "For example: 1,2-10x1,21-30x2,31-40x1a2"));
        m_ui->lineEdit_Custom->setToolTip(customFrameToolTip());
    }
    applyVisibility();
    m_ui->widenColumn(m_ui->groupBox_frame, m_ui->groupBox_camera->maximumWidth());
    fillPreRenderFrames(m_camera.pre_frame);
    connect(this, &kiln_row_item::sigModifySizeSetting, this, &kiln_row_item::modifySizeSetting);
}

void kiln_row_item::fillNodeRow(int order)
{
    setName(rowNode.node_name, rowNode.renderable == QLatin1String("1"));
    setFrames(rowNode.start_frame, rowNode.end_frame, rowNode.by_frame_step);
    setFormat(rowNode.image_format, false);
    m_ui->lineEdit_subTask->setEnabled(false);
    QLineEdit* priority = m_ui->priority_lineEdit;
    if (m_general.resolvenodes) {
        priority->setText(QString::number(order));
    } else {
        priority->setText(QStringLiteral("0"));
        priority->setEnabled(false);
    }
    priority->setAlignment(Qt::AlignCenter);
    connect(priority, &QLineEdit::textChanged, this, &kiln_row_item::onOrderTextChanged);
    m_ui->class_label->setText(rowNode.render_type.toInt() == 0 ? tr("Common") : tr("Resolve"));
    m_ui->lblGpu->setText(rowNode.is_gpu.toInt() == 1 ? tr("Yes") : tr("No"));
    applyVisibility();
    m_ui->widenColumn(m_ui->groupBox_frame, m_ui->groupBox_camera->maximumWidth());
    fillPreRenderFrames(rowNode.pre_frame);
}

void kiln_row_item::fillDesignSketchRow()
{
    setName(m_camera.name, m_camera.renderable != QLatin1String("0"));
    setFormat(m_camera.image_format, false);
    fillBlocks(m_camera);
    setResolution(m_camera.width, m_camera.height);
    m_ui->spinBox_xgt_frame->setValue(m_camera.start_frame.toInt());
    m_ui->lineEdit_outFielName->setText(m_camera.filename_prefix);
    applyVisibility();
    const int frameWidth = m_ui->groupBox_frame->maximumWidth();
    setMinimumWidth(qMax(0, minimumWidth() - frameWidth));
    if (maximumWidth() < QWIDGETSIZE_MAX)
        setMaximumWidth(qMax(0, maximumWidth() - frameWidth));
    m_ui->widenColumn(m_ui->groupBox_lne_size, m_ui->groupBox_prerender->maximumWidth() + 30);
    m_ui->checkBox_row->setFixedWidth(m_ui->checkBox_row->maximumWidth() + 30);
}

void kiln_row_item::applyVisibility()
{
    const bool layer = m_kind == Kind::Layer;
    const bool camera = m_kind == Kind::Camera;
    const bool node = m_kind == Kind::Node;
    const bool sketch = m_kind == Kind::DesignSketch;
    const bool scene = m_kind == Kind::Scene;
    const bool size = m_kind == Kind::CameraSize;
    m_ui->checkBox_row->setVisible(!scene);
    m_ui->gbxCustom->setVisible(camera && m_customFrames);
    m_ui->groupBox_frame->setVisible(layer || (camera && !m_customFrames) || node || scene);
    m_ui->groupBox_camera->setVisible(layer);
    m_ui->gbx_outFileName->setVisible(camera || sketch);
    m_ui->lblGpu->setVisible(node);
    m_ui->groupBox_format->setVisible(camera || size);
    m_ui->label_output_format->setVisible(!camera && !size);
    m_ui->groupBox_blocks->setVisible(camera || sketch);
    m_ui->groupBox_lne_size->setVisible(!node);
    m_ui->groupBox_prerender->setVisible(!sketch && !size);
    m_ui->groupBox_xgt_frame->setVisible(sketch);
    m_ui->priority_lineEdit->setVisible(node);
    if (scene)
        m_ui->spinBox_xgt_frame->hide();
}
