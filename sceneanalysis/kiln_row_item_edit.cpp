#include "kiln_row_item.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpinBox>

#include "kiln_camera_size.h"
#include "kiln_framechecks.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_prerender.h"
#include "kiln_row_item_form.h"

using namespace kiln_scene_types;

int kiln_row_item::checkState() const
{
    return m_ui->checkBox_row->checkState();
}

void kiln_row_item::fitColumns()
{
    m_ui->fitColumns();
}

void kiln_row_item::setCheckState(int state, bool notify)
{
    disconnect(m_checkForward);
    m_ui->checkBox_row->setChecked(state == Qt::Checked);
    m_checkForward = connect(m_ui->checkBox_row, &QCheckBox::stateChanged, this, &kiln_row_item::sigCheckStateChanged);
    if (notify)
        Q_EMIT sigCheckStateChanged(state);
}

QLineEdit* kiln_row_item::preRenderEdit(int index) const
{
    QLineEdit* const edits[] = {m_ui->lineEdit_prerend1, m_ui->lineEdit_prerend2, m_ui->lineEdit_prerend3};
    return edits[index];
}

QStringList kiln_row_item::preRenderFrames() const
{
    const QString texts[3] = {preRenderEdit(0)->text(), preRenderEdit(1)->text(), preRenderEdit(2)->text()};
    return kiln_framechecks::preRenderList(texts, false);
}

void kiln_row_item::setPreRenderFrames(QString text)
{
    QString edits[3];
    if (!kiln_framechecks::splitPreRenderText(text, edits))
        return;
    for (int i = 0; i < 3; ++i)
        preRenderEdit(i)->setText(edits[i]);
}

void kiln_row_item::clearPreRenderFrames()
{
    for (int i = 0; i < 3; ++i)
        preRenderEdit(i)->clear();
}

bool kiln_row_item::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void kiln_row_item::showMessage(const char* text)
{
    kiln_messagebox_dialog::showModal(this, tr(text));
}

void kiln_row_item::editingFinished()
{
    const int start = m_ui->lineEdit_startFrame->text().toInt();
    const int end = m_ui->lineEdit_endFrame->text().toInt();
    const QObject* edit = sender();
    if (edit == m_ui->lineEdit_startFrame || edit == m_ui->lineEdit_endFrame || edit == m_ui->lineEdit_step) {
        const int step = m_ui->lineEdit_step->text().toInt();
        const auto problem = kiln_framechecks::checkRange(start, end, m_ui->lineEdit_endFrame->text().isEmpty());
        if (problem != kiln_framechecks::RangeProblem::None)
            showMessage(kiln_framechecks::rangeMessage(problem));
        if (m_preRenderWanted && qint64(end) - start <= kiln_framechecks::maxRangeSpan) {
            QString frames;
            makePreRenderFrames(start, end, step, frames, true);
            setPreRenderFrames(frames);
        }
        return;
    }
    const auto* preRender = qobject_cast<const QLineEdit*>(edit);
    if (!preRender || preRender->text().isEmpty() || preRender->text().toInt() <= 0)
        return;
    if (!kiln_framechecks::isRenderedFrame(start, end, m_ui->lineEdit_step->text().toInt(), preRender->text().toInt()))
        showMessage("invalid frame index!");
}

void kiln_row_item::globalSettingChanged(Global_Setting_Frame settings)
{
    if (m_kind == Kind::DesignSketch) {
        const int index = m_ui->comboBox_blocks->findText(settings.maxNodes, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_ui->comboBox_blocks->setCurrentIndex(index);
        return;
    }
    if (!m_ui->checkBox_row->isChecked())
        return;
    if (!settings.startFrame.isEmpty() && !settings.endFrame.isEmpty() && !settings.frameStep.isEmpty())
        setFrames(settings.startFrame, settings.endFrame, settings.frameStep);
    const int camera = m_ui->cmbCamera->findText(settings.cameraName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (camera >= 0)
        m_ui->cmbCamera->setCurrentIndex(camera);
    m_ui->lineEdit_prerend1->setText(settings.preFrame1);
    m_ui->lineEdit_prerend2->setText(settings.preFrame2);
    m_ui->lineEdit_prerend3->setText(settings.preFrame3);
}

void kiln_row_item::modifySizeSetting()
{
    kiln_camera_size dialog(this);
    dialog.setCameraWidth(m_camera.width.toInt());
    dialog.setCameraHeight(m_camera.height.toInt());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_camera.width = QString::number(dialog.cameraWidth());
    m_camera.height = QString::number(dialog.cameraHeight());
    // The getters read the size from the spin boxes: without this the accepted size would be lost on read-back.
    m_ui->spinBox_w->setValue(dialog.cameraWidth());
    m_ui->spinBox_h->setValue(dialog.cameraHeight());
}

void kiln_row_item::lockAspectRatio()
{
    disconnect(m_heightFollowsWidth);
    disconnect(m_widthFollowsHeight);
    if (!m_ui->btn_locked->isChecked()) {
        m_ui->label_ratio->hide();
        return;
    }
    m_aspectRatio = double(m_ui->spinBox_w->value()) / m_ui->spinBox_h->value();
    m_ui->label_ratio->setText(QString::number(m_aspectRatio, 'f', 2));
    m_ui->label_ratio->show();
    m_widthFollowsHeight =
        connect(m_ui->spinBox_h, qOverload<int>(&QSpinBox::valueChanged), this, &kiln_row_item::widthChanged);
    m_heightFollowsWidth =
        connect(m_ui->spinBox_w, qOverload<int>(&QSpinBox::valueChanged), this, &kiln_row_item::heightChanged);
}

void kiln_row_item::widthChanged(int height)
{
    // The width follows the height; its own change must not move the height again.
    const bool linked = disconnect(m_heightFollowsWidth);
    m_ui->spinBox_w->setValue(qRound(height * m_aspectRatio));
    if (linked)
        m_heightFollowsWidth =
            connect(m_ui->spinBox_w, qOverload<int>(&QSpinBox::valueChanged), this, &kiln_row_item::heightChanged);
}

void kiln_row_item::heightChanged(int width)
{
    const bool linked = disconnect(m_widthFollowsHeight);
    m_ui->spinBox_h->setValue(qRound(width / m_aspectRatio));
    if (linked)
        m_widthFollowsHeight =
            connect(m_ui->spinBox_h, qOverload<int>(&QSpinBox::valueChanged), this, &kiln_row_item::widthChanged);
}

void kiln_row_item::onOrderTextChanged(QString text)
{
    Q_EMIT sigHoudiniOrderChanged(text, this);
}

QString kiln_row_item::renderableText() const
{
    return m_ui->checkBox_row->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void kiln_row_item::readFrames(QString& start, QString& end, QString& step, QString& subTask, QString& preFrame) const
{
    start = m_ui->lineEdit_startFrame->text();
    end = m_ui->lineEdit_endFrame->text();
    step = m_ui->lineEdit_step->text();
    subTask = m_ui->lineEdit_subTask->text();
    preFrame = kiln_framechecks::preRenderText(preRenderFrames());
}

SceneSubLayer kiln_row_item::getLayer()
{
    RenderSetting& settings = m_layer.render_setting;
    readFrames(settings.start_frame, settings.end_frame, settings.by_frame_step, settings.sub_task_frame,
               settings.pre_frame);
    m_layer.renderable = renderableText();
    settings.image_width = QString::number(m_ui->spinBox_w->value());
    settings.image_height = QString::number(m_ui->spinBox_h->value());
    settings.select_camera = m_ui->cmbCamera->currentText();
    return m_layer;
}

void kiln_row_item::readCamera()
{
    m_camera.renderable = renderableText();
    m_camera.width = QString::number(m_ui->spinBox_w->value());
    m_camera.height = QString::number(m_ui->spinBox_h->value());
    m_camera.image_format = m_ui->comboBox_format->currentText();
}

SceneCamera kiln_row_item::getCamera()
{
    if (m_kind == Kind::DesignSketch) {
        m_camera.start_frame = QString::number(m_ui->spinBox_xgt_frame->value());
        m_camera.end_frame = m_camera.start_frame;
        m_camera.by_frame_step = QStringLiteral("1");
        m_camera.sub_task_frame = m_ui->lineEdit_subTask->text();
        m_camera.pre_frame = QStringLiteral("false");
    } else {
        readFrames(m_camera.start_frame, m_camera.end_frame, m_camera.by_frame_step, m_camera.sub_task_frame,
                   m_camera.pre_frame);
    }
    readCamera();
    m_camera.customer_frame = m_ui->lineEdit_Custom->text();
    m_camera.filename_prefix = m_ui->lineEdit_outFielName->text().trimmed();
    m_camera.split_block = m_ui->comboBox_blocks->currentText();
    m_camera.split_render =
        m_camera.split_block == QLatin1String("0") ? QStringLiteral("false") : QStringLiteral("true");
    return m_camera;
}

SceneCamera kiln_row_item::getCameraSize()
{
    readCamera();
    return m_camera;
}

SceneNode kiln_row_item::getNode()
{
    readFrames(rowNode.start_frame, rowNode.end_frame, rowNode.by_frame_step, rowNode.sub_task_frame,
               rowNode.pre_frame);
    rowNode.renderable = renderableText();
    return rowNode;
}

SceneResult kiln_row_item::getSceneResult()
{
    RenderSetting& settings = m_result.render_setting;
    readFrames(settings.start_frame, settings.end_frame, settings.by_frame_step, settings.sub_task_frame,
               settings.pre_frame);
    settings.image_width = QString::number(m_ui->spinBox_w->value());
    settings.image_height = QString::number(m_ui->spinBox_h->value());
    return m_result;
}
