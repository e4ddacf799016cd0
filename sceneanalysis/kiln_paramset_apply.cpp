#include "kiln_paramset.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "kiln_framechecks.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_paramset_form.h"
#include "kiln_row_clarisseitem.h"
#include "kiln_row_item.h"

using namespace kiln_scene_types;

namespace {

constexpr char outputNameMessage[] =
    QT_TRANSLATE_NOOP("QObject", "Output filename is empty or contains special characters(\\/<>:*?\"|)!");

// The dialog's messages are general texts, unlike its form.
QString message(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

bool isRenderable(const QString& renderable)
{
    return renderable == QLatin1String("1");
}

} // namespace

bool kiln_paramset::checkCustomFrames(const QString& sequence)
{
    return kiln_framechecks::checkCustomFrames(sequence);
}

int kiln_paramset::countCustomFrameItem(const QString& item)
{
    return kiln_framechecks::countCustomFrameItem(item);
}

bool kiln_paramset::checkPreFrames(int start, int end, int step, QStringList preFrames)
{
    if (kiln_framechecks::allRendered(start, end, step, preFrames))
        return true;
    kiln_messagebox_dialog::showModal(this, tr("Pre-rendered frames are not in the set range!"));
    return false;
}

namespace {

template <typename Unit> bool preFramesOf(kiln_paramset& dialog, const Unit& unit)
{
    if (unit.pre_frame == QLatin1String("false"))
        return true;
    return dialog.checkPreFrames(unit.start_frame.toInt(), unit.end_frame.toInt(), unit.by_frame_step.toInt(),
                                 unit.pre_frame.split(QLatin1Char(',')));
}

} // namespace

bool kiln_paramset::checkPreFrames(SceneCamera camera)
{
    return preFramesOf(*this, camera);
}

bool kiln_paramset::checkPreFrames(SceneSubLayer layer)
{
    return preFramesOf(*this, layer.render_setting);
}

bool kiln_paramset::checkPreFrames(SceneNode node)
{
    return preFramesOf(*this, node);
}

bool kiln_paramset::checkPreFrames(SceneResult result)
{
    return preFramesOf(*this, result.render_setting);
}

void kiln_paramset::keepOpen()
{
    m_scene->CommitAfterApply = false;
    Q_EMIT rejected();
}

void kiln_paramset::fail(const QString& text)
{
    kiln_messagebox_dialog::showModal(m_parent, text);
    keepOpen();
}

void kiln_paramset::apply()
{
    bool accepted = false;
    switch (m_kind) {
    case Kind::DesignSketch:
        accepted = applyDesignSketch();
        break;
    case Kind::Max:
        accepted = applyMax();
        break;
    case Kind::Elara:
        accepted = applyElara();
        break;
    case Kind::Cinema4D:
        accepted = applyCinema4D();
        break;
    case Kind::Maya:
        accepted = applyMaya();
        break;
    case Kind::Houdini:
        accepted = applyHoudini();
        break;
    case Kind::Clarisse:
        accepted = applyClarisse();
        break;
    case Kind::None:
        break;
    }
    if (accepted)
        QDialog::accept();
}

bool kiln_paramset::applyDesignSketch()
{
    bool anyRenderable = false;
    for (kiln_row_item* row : qAsConst(m_rowItems)) {
        const SceneCamera camera = row->getCamera();
        if (!kiln_framechecks::isValidOutputName(camera.filename_prefix)) {
            fail(message(outputNameMessage));
            return false;
        }
        m_scene->ParamSet.blocks = qMax(m_scene->ParamSet.blocks, camera.split_block.toInt());
        m_scene->ParamSet.split_render = m_scene->ParamSet.blocks > 1;
        anyRenderable = anyRenderable || isRenderable(camera.renderable);
    }
    if (!anyRenderable)
        fail(message(QT_TRANSLATE_NOOP("QObject", "No selected camera!")));
    return anyRenderable;
}

bool kiln_paramset::applyMax()
{
    bool anyRenderable = false;
    for (kiln_row_item* row : qAsConst(m_rowItems)) {
        const SceneCamera camera = row->getCamera();
        if (isRenderable(camera.renderable)) {
            if (camera.by_frame_step.isEmpty()) {
                fail(message(QT_TRANSLATE_NOOP("QObject", "Camera[%1]'s frame-step invalid!")).arg(camera.name));
                return false;
            }
            if (!checkPreFrames(camera)) {
                keepOpen();
                return false;
            }
            anyRenderable = true;
        }
        if (!kiln_framechecks::isValidOutputName(camera.filename_prefix)) {
            fail(message(outputNameMessage));
            return false;
        }
        if (camera.rend_time_type == QLatin1String("4") && !checkCustomFrames(camera.customer_frame)) {
            fail(message(QT_TRANSLATE_NOOP("QObject", "The custom frame sequence is illegal.")));
            return false;
        }
    }
    if (!anyRenderable)
        fail(message(QT_TRANSLATE_NOOP("QObject", "No selected camera!")));
    return anyRenderable;
}

bool kiln_paramset::applyElara()
{
    for (kiln_row_item* row : qAsConst(m_rowItems)) {
        if (isRenderable(row->getCameraSize().renderable))
            return true;
    }
    fail(message(QT_TRANSLATE_NOOP("QObject", "No selected camera!")));
    return false;
}

bool kiln_paramset::applyCinema4D()
{
    if (m_rowItems.isEmpty())
        return true;
    const SceneResult result = m_rowItems.first()->getSceneResult();
    if (result.render_setting.by_frame_step.isEmpty()) {
        fail(message(QT_TRANSLATE_NOOP("QObject", "invalid frame step!")));
        return false;
    }
    if (!checkPreFrames(result)) {
        keepOpen();
        return false;
    }
    return true;
}

bool kiln_paramset::applyMaya()
{
    bool anyRenderable = false;
    for (kiln_row_item* row : qAsConst(m_rowItems)) {
        const SceneSubLayer layer = row->getLayer();
        if (!isRenderable(layer.renderable))
            continue;
        if (layer.render_setting.by_frame_step.isEmpty()) {
            fail(message(QT_TRANSLATE_NOOP("QObject", "Layer[%1]'s frame-step invalid!")).arg(layer.layer_name));
            return false;
        }
        if (!checkPreFrames(layer)) {
            keepOpen();
            return false;
        }
        anyRenderable = true;
    }
    if (!anyRenderable)
        fail(message(QT_TRANSLATE_NOOP("QObject", "No renderable layers!")));
    return anyRenderable;
}

bool kiln_paramset::applyHoudini()
{
    bool anyRenderable = false;
    for (int i = 0; i < m_rowItems.size(); ++i) {
        kiln_row_item* row = m_rowItems.at(i);
        // The written-back node carries the render order typed for it.
        if (m_general.resolvenodes && i < m_houdiniOrders.size())
            row->rowNode.group = m_houdiniOrders.at(i);
        const SceneNode node = row->getNode();
        if (!isRenderable(node.renderable))
            continue;
        if (node.by_frame_step.isEmpty()) {
            fail(message(QT_TRANSLATE_NOOP("QObject", "Node[%1]'s frame-step invalid!")).arg(node.node_name));
            return false;
        }
        if (!checkPreFrames(node)) {
            keepOpen();
            return false;
        }
        anyRenderable = true;
    }
    if (!anyRenderable)
        fail(message(QT_TRANSLATE_NOOP("QObject", "No renderable node!")));
    return anyRenderable;
}

bool kiln_paramset::applyClarisse()
{
    const bool anyChecked = std::any_of(m_clarisseRows.cbegin(), m_clarisseRows.cend(),
                                        [](const kiln_row_clarisseitem* row) { return row->isChecked(); });
    if (!anyChecked)
        fail(message(QT_TRANSLATE_NOOP("QObject", "No renderable layers!")));
    return anyChecked;
}

void kiln_paramset::applyGlobalDesignSketch()
{
    Global_Setting_Frame settings;
    settings.maxNodes = m_ui->cmbMaxNodesGlobal->currentText();
    m_scene->ParamSet.blocks = settings.maxNodes.toInt();
    m_scene->ParamSet.split_render = m_scene->ParamSet.blocks > 1;
    Q_EMIT sigGlobalSettingsFrame(settings);
}

void kiln_paramset::globalApply()
{
    if (m_scene->ParamSet.design_sketch) {
        applyGlobalDesignSketch();
        return;
    }
    Global_Setting_Frame settings;
    settings.startFrame = m_ui->lneStartFrameGlobal->text().trimmed();
    settings.endFrame = m_ui->lneEndFrameGlobal->text().trimmed();
    settings.frameStep = m_ui->lneStepGlobal->text().trimmed();
    settings.cameraName = m_ui->cmbCameraGlobal->currentText();
    const auto show = [this](const char* text) { kiln_messagebox_dialog::showModal(this, tr(text)); };
    const bool frameMissing =
        settings.startFrame.isEmpty() || settings.endFrame.isEmpty() || settings.frameStep.isEmpty();
    if (frameMissing && settings.cameraName.isEmpty()) {
        show("start frame/end frame/step frame is empty!");
        return;
    }
    const int start = settings.startFrame.toInt();
    const int end = settings.endFrame.toInt();
    if (end < start) {
        show(kiln_framechecks::rangeMessage(kiln_framechecks::RangeProblem::StartAfterEnd));
        return;
    }
    if (qint64(end) - start > kiln_framechecks::maxRangeSpan) {
        show(kiln_framechecks::rangeMessage(kiln_framechecks::RangeProblem::TooLong));
        return;
    }
    settings.preFrame1 = m_ui->lnePrerend1Global->text().trimmed();
    settings.preFrame2 = m_ui->lnePrerend2Global->text().trimmed();
    settings.preFrame3 = m_ui->lnePrerend3Global->text().trimmed();
    const QString edits[3] = {settings.preFrame1, settings.preFrame2, settings.preFrame3};
    const bool passed =
        checkPreFrames(start, end, settings.frameStep.toInt(), kiln_framechecks::preRenderList(edits, true));
    if (passed || !settings.cameraName.isEmpty())
        Q_EMIT sigGlobalSettingsFrame(settings);
    m_ui->btn_ok->setFocus();
}
