#include "kiln_paramset.h"

#include <QListWidget>
#include <QPushButton>

#include "kiln_checkBox.h"
#include "kiln_framechecks.h"
#include "kiln_paramset_form.h"
#include "kiln_row_clarisseitem.h"
#include "kiln_row_item.h"

using namespace kiln_scene_types;

QString kiln_paramset::subTaskFrames(const QString& own) const
{
    return m_scene->SetParam ? own : m_project.ProjSetting.sub_task_frame;
}

void kiln_paramset::addRow(kiln_row_item* row, bool first)
{
    if (m_kind != Kind::Elara)
        connect(this, &kiln_paramset::sigGlobalSettingsFrame, row, &kiln_row_item::globalSettingChanged);
    connect(row, &kiln_row_item::sigCheckStateChanged, this, &kiln_paramset::rowItemSelectionChanged);
    if (m_kind == Kind::Houdini)
        connect(row, &kiln_row_item::sigHoudiniOrderChanged, this, &kiln_paramset::houdiniOrderChanged);
    auto* item = new QListWidgetItem;
    if (first)
        m_ui->listWidget->insertItem(0, item);
    else
        m_ui->listWidget->addItem(item);
    m_ui->listWidget->setItemWidget(item, row);
    // Its columns are measured in the dialog's own style, which the row takes once it is in the list.
    row->ensurePolished();
    row->fitColumns();
    item->setSizeHint(QSize(qMax(m_ui->listWidget->width(), row->minimumSizeHint().width()), 36));
    m_rowItems.append(row);
}

void kiln_paramset::addClarisseRow(kiln_row_clarisseitem* row)
{
    connect(row, &kiln_row_clarisseitem::sigCheckStateChanged, this, &kiln_paramset::rowClarisseItemSelectionChanged);
    connect(this, &kiln_paramset::sigGlobalSettingsFrame, row, &kiln_row_clarisseitem::slotGlobalSettingChanged);
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(qMax(m_ui->listWidget->width(), row->minimumSizeHint().width()), 36));
    m_ui->listWidget->addItem(item);
    m_ui->listWidget->setItemWidget(item, row);
    m_clarisseRows.append(row);
}

void kiln_paramset::buildRows()
{
    switch (m_kind) {
    case Kind::Max:
    case Kind::Elara:
    case Kind::DesignSketch:
        buildCameraRows();
        break;
    case Kind::Maya:
        buildLayerRows();
        break;
    case Kind::Houdini:
        buildNodeRows();
        break;
    case Kind::Cinema4D: {
        const SceneResult& result = m_scene->AnalysisResult;
        // A scene whose analysis gives no frames per task takes the project's.
        const QString own = result.render_setting.sub_task_frame;
        addRow(new kiln_row_item(own.isEmpty() ? m_project.ProjSetting.sub_task_frame : own, result, m_general));
        break;
    }
    case Kind::Clarisse:
        buildClarisseRows();
        break;
    case Kind::None:
        break;
    }
}

void kiln_paramset::buildCameraRows()
{
    for (const SceneCamera& camera : m_scene->AnalysisResult.render_setting.cameras) {
        kiln_row_item* row = nullptr;
        if (m_kind == Kind::DesignSketch) {
            row = new kiln_row_item(camera);
            m_scene->ParamSet.blocks = 0;
        } else if (m_kind == Kind::Elara) {
            row = new kiln_row_item(camera, m_general);
        } else {
            row = new kiln_row_item(subTaskFrames(camera.sub_task_frame), camera, m_general);
        }
        addRow(row);
    }
    checkRenderableCameras();
    if (m_kind == Kind::Max)
        m_ui->btnVRaySet->show();
    else
        m_ui->btnVRaySet->hide();
}

void kiln_paramset::checkRenderableCameras()
{
    const QList<SceneCamera>& cameras = m_scene->AnalysisResult.render_setting.cameras;
    for (int i = 0; i < cameras.size() && i < m_rowItems.size(); ++i) {
        if (cameras.at(i).renderable == QLatin1String("1"))
            m_rowItems.at(i)->setCheckState(Qt::Checked, true);
    }
}

void kiln_paramset::buildLayerRows()
{
    kiln_row_item* master = nullptr;
    for (const SceneSubLayer& layer : m_scene->AnalysisResult.layers) {
        auto* row = new kiln_row_item(subTaskFrames(layer.render_setting.sub_task_frame), layer, m_general);
        const bool isMaster = layer.layer_name.compare(QLatin1String("masterLayer"), Qt::CaseInsensitive) == 0;
        addRow(row, isMaster);
        if (isMaster)
            master = row;
    }
    if (master)
        master->setCheckState(Qt::Unchecked, true);
    m_ui->btnVRaySet->hide();
}

void kiln_paramset::buildNodeRows()
{
    const QList<SceneNode>& nodes = m_scene->AnalysisResult.nodes;
    m_general.resolvenodes = std::any_of(nodes.cbegin(), nodes.cend(),
                                         [](const SceneNode& node) { return node.render_type == QLatin1String("1"); });
    for (int i = 0; i < nodes.size(); ++i) {
        const SceneNode& node = nodes.at(i);
        int order = -1;
        if (m_general.resolvenodes) {
            order = node.group.isEmpty() ? i + 1 : node.group.toInt();
            if (i < m_houdiniOrders.size())
                m_houdiniOrders[i] = QString::number(order);
            else
                m_houdiniOrders.append(QString::number(order));
        }
        addRow(new kiln_row_item(subTaskFrames(node.sub_task_frame), node, m_general, order));
    }
    m_ui->checkBox_row->setCheckState(Qt::Checked);
    m_ui->btnVRaySet->hide();
}

void kiln_paramset::buildClarisseRows()
{
    const SceneResult& result = m_scene->AnalysisResult;
    const auto initialState = [](const RenderSetting& settings) {
        const bool on = settings.save_to_disk.toInt() == 1 || settings.enable_deep_output == QLatin1String("yes");
        return on ? Qt::Checked : Qt::Unchecked;
    };
    for (const SceneLayer& image : result.clarisse_setting.images) {
        const QString imageName = image.render_setting.pure_name;
        auto* imageRow = new kiln_row_clarisseitem(image.render_setting, result, m_general, imageName, false);
        addClarisseRow(imageRow);
        imageRow->setCheckState(initialState(image.render_setting), true);
        for (const SceneSubLayer& layer : image.layers) {
            auto* layerRow = new kiln_row_clarisseitem(layer.render_setting, result, m_general, imageName, true);
            addClarisseRow(layerRow);
            layerRow->setCheckState(initialState(layer.render_setting), true);
        }
    }
}

void kiln_paramset::writeBack()
{
    SceneResult& result = m_scene->AnalysisResult;
    QList<SceneCamera>& cameras = result.render_setting.cameras;
    for (int j = 0; j < m_rowItems.size(); ++j) {
        kiln_row_item* row = m_rowItems.at(j);
        switch (m_kind) {
        case Kind::Max:
        case Kind::DesignSketch:
        case Kind::Elara: {
            const SceneCamera camera = m_kind == Kind::Elara ? row->getCameraSize() : row->getCamera();
            if (j < cameras.size() && cameras.at(j).name == camera.name)
                cameras[j] = camera;
            break;
        }
        case Kind::Maya: {
            const SceneSubLayer layer = row->getLayer();
            if (j < result.layers.size() && result.layers.at(j).layer_name == layer.layer_name)
                result.layers[j] = layer;
            break;
        }
        case Kind::Houdini: {
            const SceneNode node = row->getNode();
            if (j < result.nodes.size() && result.nodes.at(j).node_name == node.node_name)
                result.nodes[j] = node;
            break;
        }
        case Kind::Cinema4D:
            result = row->getSceneResult();
            break;
        default:
            break;
        }
    }
    for (kiln_row_item* row : qAsConst(m_rowItems)) {
        disconnect(this, &kiln_paramset::sigGlobalSettingsFrame, row, nullptr);
        delete row;
    }
    m_rowItems.clear();
}

void kiln_paramset::writeBackClarisse()
{
    QList<SceneLayer>& images = m_scene->AnalysisResult.clarisse_setting.images;
    const auto store = [](RenderSetting& settings, const kiln_row_clarisseitem* row) {
        settings.save_to_disk = row->outputType() == QLatin1String("yes") ? QStringLiteral("1") : QStringLiteral("0");
        settings.start_frame = row->startFrame();
        settings.end_frame = row->endFrame();
        settings.by_frame_step = row->frameStep();
        settings.pre_frame = row->preRenderFrames().join(QLatin1Char(','));
    };
    for (int r = m_clarisseRows.size() - 1; r >= 0; --r) {
        const kiln_row_clarisseitem* row = m_clarisseRows.at(r);
        if (row->subLayerName().isEmpty()) {
            for (int i = images.size() - 1; i >= 0; --i) {
                if (images.at(i).render_setting.pure_name == row->layerName()) {
                    store(images[i].render_setting, row);
                    break;
                }
            }
            continue;
        }
        for (SceneLayer& image : images) {
            for (SceneSubLayer& layer : image.layers) {
                if (layer.render_setting.pure_name == row->subLayerName())
                    store(layer.render_setting, row);
            }
        }
    }
    qDeleteAll(m_clarisseRows);
    m_clarisseRows.clear();
}

void kiln_paramset::rowSelectionChanged(int state)
{
    for (kiln_row_item* row : qAsConst(m_rowItems))
        row->setCheckState(state, false);
}

void kiln_paramset::rowClarisseSelectionChanged(int state)
{
    for (kiln_row_clarisseitem* row : qAsConst(m_clarisseRows))
        row->setCheckState(state, false);
}

namespace {

Qt::CheckState headerState(int checked, int total)
{
    if (checked == 0)
        return Qt::Unchecked;
    return checked == total ? Qt::Checked : Qt::PartiallyChecked;
}

} // namespace

void kiln_paramset::rowItemSelectionChanged(int)
{
    const int checked = int(std::count_if(m_rowItems.cbegin(), m_rowItems.cend(),
                                          [](const kiln_row_item* row) { return row->checkState() == Qt::Checked; }));
    disconnect(m_headerLink);
    m_ui->checkBox_row->setCheckState(headerState(checked, m_rowItems.size()));
    m_headerLink = connect(m_ui->checkBox_row, &QCheckBox::stateChanged, this, &kiln_paramset::rowSelectionChanged);
}

void kiln_paramset::rowClarisseItemSelectionChanged(int)
{
    const int checked = int(std::count_if(m_clarisseRows.cbegin(), m_clarisseRows.cend(),
                                          [](const kiln_row_clarisseitem* row) { return row->isChecked(); }));
    disconnect(m_clarisseHeaderLink);
    m_ui->checkBox_row_clarisse->setCheckState(headerState(checked, m_clarisseRows.size()));
    m_clarisseHeaderLink = connect(m_ui->checkBox_row_clarisse, &QCheckBox::stateChanged, this,
                                   &kiln_paramset::rowClarisseSelectionChanged);
}

void kiln_paramset::houdiniOrderChanged(QString order, kiln_row_item* row)
{
    for (int i = 0; i < m_ui->listWidget->count(); ++i) {
        if (m_ui->listWidget->itemWidget(m_ui->listWidget->item(i)) == row) {
            if (i < m_houdiniOrders.size())
                m_houdiniOrders[i] = order;
            return;
        }
    }
}
