#include "kiln_commitblocks.h"

using kiln_general_types::GeneralSet;
using kiln_scene_types::RenderSetting;
using kiln_scene_types::Scene;
using kiln_scene_types::SceneCamera;
using kiln_scene_types::SceneNode;
using kiln_scene_types::SceneSubLayer;

namespace kiln_commitblocks {

namespace {

int asInt(const QString& text)
{
    return text.toInt();
}

bool renderable(const QString& text)
{
    return asInt(text) == 1;
}

void writeBusinessType(QVariantMap& document, bool gpu, int gpuNum)
{
    document.insert(QStringLiteral("job_business_type"), gpu ? 2 : 0);
    if (gpu)
        document.insert(QStringLiteral("gpu_num"), gpuNum);
}

/// "33%" reads 0.33: the percentage as a fraction in the general format with six significant digits.
QString imageScale(const QString& percent)
{
    bool ok = false;
    const double value = QString(percent).remove(QLatin1Char('%')).toDouble(&ok);
    return QString::number(ok ? value / 100.0 : 0.0, 'g', 6);
}

QVariantMap maxOptions(const Scene& scene)
{
    const auto& v = scene.AnalysisResult.vray_setting;
    QVariantMap options;
    const bool giOn = v.gi_on.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    options.insert(QStringLiteral("gi_on"), giOn);
    options.insert(QStringLiteral("gamma_correction"),
                   QString::number(asInt(scene.AnalysisResult.render_setting.gamma_enable)));
    if (!giOn)
        return options;
    const int primary = asInt(v.gi_primary_type);
    const int secondary = asInt(v.gi_secondary_type);
    options.insert(QStringLiteral("gi_primary_type"), primary);
    options.insert(QStringLiteral("gi_secondary_type"), secondary);
    options.insert(QStringLiteral("dont_render_image"), v.dont_render_image);
    QVariantMap dependent;
    dependent.insert(QStringLiteral("image_scale"), imageScale(v.image_scale));
    if (v.irradmap_mode == QLatin1String("1") || v.irradmap_mode == QLatin1String("3")
        || v.irradmap_mode == QLatin1String("4"))
        dependent.insert(QStringLiteral("frame_step"), v.frame_step);
    options.insert(QStringLiteral("dependent_options"), dependent);
    if (primary == 0) {
        options.insert(QStringLiteral("irradmap_mode"), v.irradmap_mode);
        options.insert(QStringLiteral("irradmap_load_filename"), v.irradmap_load_filename);
        options.insert(QStringLiteral("irradmap_load_file_exist"), v.irradmap_load_filename.isEmpty() ? 0 : 1);
    }
    if (primary == 1 || secondary == 1) {
        options.insert(QStringLiteral("photonmap_mode"), v.photonmap_mode);
        options.insert(QStringLiteral("photonmap_load_filename"), v.photonmap_load_filename);
    }
    if (primary == 3 || secondary == 3) {
        options.insert(QStringLiteral("lightcache_mode"), v.lightcache_mode);
        options.insert(QStringLiteral("lightcache_load_filename"), v.lightcache_load_filename);
    }
    return options;
}

} // namespace

void writeRenderSettings(const RenderSetting& rs, QVariantMap& o)
{
    o.insert(QStringLiteral("renderer"), rs.renderer);
    o.insert(QStringLiteral("cameras"), cameraList(rs.cameras, rs.select_camera));
    o.insert(QStringLiteral("image_format"), rs.image_format);
    o.insert(QStringLiteral("image_width"), rs.image_width);
    o.insert(QStringLiteral("image_height"), rs.image_height);
    o.insert(QStringLiteral("start_frame"), asInt(rs.start_frame));
    o.insert(QStringLiteral("stop_frame"), asInt(rs.end_frame));
    o.insert(QStringLiteral("by_frame"), rs.by_frame_step);
    o.insert(QStringLiteral("sub_task_frames"), rs.sub_task_frame);
    o.insert(QStringLiteral("frame_padding"), rs.frame_padding);
    o.insert(QStringLiteral("filename_prefix"), rs.output_file_prefix);
    o.insert(QStringLiteral("prerender"), rs.pre_frame);
}

QVariantList cameraList(const QList<SceneCamera>& cameras, const QString& selectCamera)
{
    const auto entry = [](const SceneCamera& c) {
        QVariantMap o;
        o.insert(QStringLiteral("name"), c.name);
        o.insert(QStringLiteral("image_width"), asInt(c.width));
        o.insert(QStringLiteral("image_height"), asInt(c.height));
        o.insert(QStringLiteral("instance"), c.instance);
        o.insert(QStringLiteral("start_frame"), c.start_frame);
        o.insert(QStringLiteral("stop_frame"), c.end_frame);
        o.insert(QStringLiteral("by_frame"), c.by_frame_step);
        o.insert(QStringLiteral("sub_task_frames"), c.sub_task_frame);
        o.insert(QStringLiteral("prerender"), c.pre_frame);
        o.insert(QStringLiteral("filename_prefix"), c.filename_prefix);
        o.insert(QStringLiteral("split_render"), c.split_render);
        o.insert(QStringLiteral("split_block"), c.split_block);
        o.insert(QStringLiteral("frame_settings"),
                 c.frame.isEmpty() ? QVariant(c.customer_frame) : QVariant(asInt(c.frame)));
        if (!c.image_format.isEmpty())
            o.insert(QStringLiteral("image_format"), c.image_format);
        return o;
    };
    QVariantList list;
    for (const SceneCamera& c : cameras) {
        if (!selectCamera.isEmpty()) {
            if (c.name == selectCamera) {
                list.append(entry(c));
                break;
            }
        } else if (renderable(c.renderable)) {
            list.append(entry(c));
        }
    }
    return list;
}

void writeLayerEntry(const SceneSubLayer& l, QVariantMap& o)
{
    writeRenderSettings(l.render_setting, o);
    o.insert(QStringLiteral("name"), l.layer_name);
    if (l.render_setting.select_camera == QLatin1String("(default)")) {
        o.insert(QStringLiteral("cameras"), QVariantList());
        o.insert(QStringLiteral("render_default_camera"), true);
    }
}

void writeNodeEntry(const SceneNode& n, QVariantMap& o)
{
    o.insert(QStringLiteral("name"), n.node_name);
    o.insert(QStringLiteral("start_frame"), asInt(n.start_frame));
    o.insert(QStringLiteral("stop_frame"), asInt(n.end_frame));
    o.insert(QStringLiteral("by_frame"), n.by_frame_step);
    o.insert(QStringLiteral("sub_task_frames"), n.sub_task_frame);
    o.insert(QStringLiteral("image_format"), n.image_format.isEmpty() ? QStringLiteral("exr") : n.image_format);
    o.insert(QStringLiteral("prerender"), n.pre_frame);
    o.insert(QStringLiteral("type_name"), n.type_name);
    o.insert(QStringLiteral("output_file"), n.output_file);
    o.insert(QStringLiteral("render_mode"), n.render_type);
    o.insert(QStringLiteral("output_dir"), n.output_path);
    o.insert(QStringLiteral("group"), n.group);
    o.insert(QStringLiteral("attr"), n.attr);
}

bool writeClarisseEntry(const RenderSetting& rs, QVariantMap& o, bool isLayer)
{
    if (asInt(rs.save_to_disk) == 0 && rs.enable_deep_output != QLatin1String("yes"))
        return false;
    // The item path after the first "//"; a name without one has no such piece and sends an empty name.
    const QStringList pieces = rs.renderer_full_name.split(QStringLiteral("//"));
    o.insert(QStringLiteral("deep_output"), rs.save_deep_data_as);
    o.insert(QStringLiteral("deep_output_filename_prefix"), rs.save_deep_data_as_name);
    o.insert(QStringLiteral("pure_name"), rs.pure_name);
    o.insert(QStringLiteral("name"), pieces.size() > 1 ? pieces.at(1) : QString());
    o.insert(QStringLiteral("start_frame"), asInt(rs.start_frame));
    o.insert(QStringLiteral("stop_frame"), asInt(rs.end_frame));
    o.insert(QStringLiteral("save_to_disk"), rs.save_to_disk);
    o.insert(QStringLiteral("image_format"), rs.image_format);
    o.insert(QStringLiteral("lut"), rs.lut);
    QString deep = rs.enable_deep_output;
    if (deep == QLatin1String("yes"))
        deep = QStringLiteral("1");
    else if (deep == QLatin1String("no"))
        deep = QStringLiteral("0");
    o.insert(QStringLiteral("enable_deep_output"), deep);
    o.insert(QStringLiteral("by_frame"), rs.by_frame_step);
    o.insert(QStringLiteral("output"), rs.output);
    o.insert(QStringLiteral("output_filename_prefix"), rs.output_name);
    o.insert(QStringLiteral("prerender"), rs.pre_frame);
    o.insert(QStringLiteral("prerender_auto_continue"), false);
    o.insert(QStringLiteral("sub_layer"), isLayer);
    return true;
}

QStringList renderKey(const RenderSetting& rs)
{
    return {rs.renderer,  rs.image_width,   rs.image_height,   rs.pre_frame,    rs.start_frame,
            rs.end_frame, rs.by_frame_step, rs.sub_task_frame, rs.frame_padding};
}

bool sameRenderKey(const RenderSetting& a, const RenderSetting& b)
{
    return a.select_camera == b.select_camera && renderKey(a) == renderKey(b);
}

QList<SceneSubLayer> mergeLayers(const QList<SceneSubLayer>& layers)
{
    QList<SceneSubLayer> merged;
    for (const SceneSubLayer& layer : layers) {
        if (!renderable(layer.renderable))
            continue;
        auto match = std::find_if(merged.begin(), merged.end(), [&](const SceneSubLayer& entry) {
            return sameRenderKey(entry.render_setting, layer.render_setting);
        });
        if (match == merged.end())
            merged.append(layer);
        else
            match->layer_name += QLatin1Char(',') + layer.layer_name;
    }
    return merged;
}

void writeMaxBlock(const Scene& scene, QVariantMap& document, bool gpu, int gpuNum)
{
    const auto& result = scene.AnalysisResult;
    const auto& ps = scene.ParamSet;
    writeRenderSettings(result.render_setting, document);
    document.insert(QStringLiteral("sub_task_frames"), ps.sub_task_frame);
    document.insert(QStringLiteral("render_default_camera"), false);
    document.insert(QStringLiteral("driver"), result.drivers);
    if (ps.design_sketch) {
        document.insert(QStringLiteral("job_business_type"), 1);
        if (gpu)
            document.insert(QStringLiteral("gpu_num"), gpuNum);
        document.insert(QStringLiteral("split_render"), ps.split_render);
        if (ps.split_render) {
            document.insert(QStringLiteral("split_block"), ps.blocks);
            document.insert(QStringLiteral("split_pixel"), ps.split_pixel);
        }
    } else {
        writeBusinessType(document, gpu, gpuNum);
    }
    document.insert(QStringLiteral("renderer_version"), result.renderer_version);
    document.insert(QStringLiteral("max_options"), maxOptions(scene));
}

void writeMayaBlock(const Scene& scene, const GeneralSet& general, QVariantMap& document, bool gpu, int gpuNum)
{
    writeBusinessType(document, gpu, gpuNum);
    document.insert(QStringLiteral("sub_task_frames"), scene.ParamSet.sub_task_frame);
    document.insert(QStringLiteral("auto_merge_layer"), general.layerop);

    QList<SceneSubLayer> layers;
    if (general.layerop == 0)
        layers = scene.AnalysisResult.layers;
    else if (general.layerop == 1)
        layers = mergeLayers(scene.AnalysisResult.layers);
    QVariantList entries;
    for (const SceneSubLayer& layer : qAsConst(layers)) {
        if (!renderable(layer.renderable))
            continue;
        QVariantMap entry;
        writeLayerEntry(layer, entry);
        entries.append(entry);
    }
    if (!entries.isEmpty())
        document.insert(QStringLiteral("layers"), entries);
    const bool splitByLayer = !entries.isEmpty();
    document.insert(QStringLiteral("render_split_by_layer"), splitByLayer);
    document.insert(QStringLiteral("render_default_camera"), !scene.SetParam);
    if (!splitByLayer)
        writeRenderSettings(scene.AnalysisResult.render_setting, document);
}

void writeHoudiniBlock(const Scene& scene, const GeneralSet& general, QVariantMap& document, bool gpu, int gpuNum)
{
    Q_UNUSED(general)
    writeBusinessType(document, gpu, gpuNum);
    document.insert(QStringLiteral("sub_task_frames"), scene.ParamSet.sub_task_frame);
    QVariantList nodes;
    for (const SceneNode& node : scene.AnalysisResult.nodes) {
        if (!renderable(node.renderable))
            continue;
        QVariantMap entry;
        writeNodeEntry(node, entry);
        nodes.append(entry);
    }
    QVariantMap options;
    if (!nodes.isEmpty())
        options.insert(QStringLiteral("nodes"), nodes);
    document.insert(QStringLiteral("houdini_options"), options);
}

void writeC4dBlock(const Scene& scene, const GeneralSet& general, QVariantMap& document, bool gpu, int gpuNum,
                   const QString& gpuRenderer)
{
    Q_UNUSED(general)
    writeRenderSettings(scene.AnalysisResult.render_setting, document);
    document.insert(QStringLiteral("job_business_type"), gpu ? 2 : 0);
    if (gpu) {
        document.insert(QStringLiteral("gpu_num"), gpuNum);
        document.insert(QStringLiteral("renderer"), gpuRenderer);
    }
    document.insert(QStringLiteral("sub_task_frames"), scene.ParamSet.sub_task_frame);
}

void writeElaraBlock(const Scene& scene, const GeneralSet& general, QVariantMap& document)
{
    Q_UNUSED(general)
    writeRenderSettings(scene.AnalysisResult.render_setting, document);
    document.insert(QStringLiteral("job_business_type"), 0);
}

void writeClarisseBlock(const Scene& scene, const GeneralSet& general, QVariantMap& document)
{
    QVariantList entries;
    for (const auto& image : scene.AnalysisResult.clarisse_setting.images) {
        for (const SceneSubLayer& layer : image.layers) {
            QVariantMap entry;
            if (writeClarisseEntry(layer.render_setting, entry, true))
                entries.append(entry);
        }
        QVariantMap entry;
        if (writeClarisseEntry(image.render_setting, entry, false))
            entries.append(entry);
    }
    document.insert(QStringLiteral("clarisse_options"), QVariantMap{{QStringLiteral("layers"), entries}});
    document.insert(QStringLiteral("auto_merge_layer"), general.layeropclarisse);
}

} // namespace kiln_commitblocks
