#include "kiln_duplicatejob.h"

#include "kiln_pathform.h"
#include "kiln_render_folder.h"
#include "kiln_rendersetting_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

using kiln_scene_types::RenderSetting;
using kiln_scene_types::Scene;

namespace {

QString text(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return kiln_duplicatejob::numberText(value);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

void readText(const QJsonObject& o, const char* key, QString& target)
{
    const QString name = QString::fromLatin1(key);
    if (o.contains(name))
        target = text(o.value(name));
}

void readNumber(const QJsonObject& o, const char* key, QString& target)
{
    const QString name = QString::fromLatin1(key);
    if (o.contains(name))
        target = kiln_duplicatejob::numberText(o.value(name));
}

kiln_scene_types::SceneCamera readCamera(const QJsonObject& c, const RenderSetting& r, int from)
{
    kiln_scene_types::SceneCamera camera;
    readText(c, "name", camera.name);
    readText(c, "instance", camera.instance);
    readText(c, "renderable", camera.renderable);
    const auto firstOf = [&c](const char* a, const char* b, const QString& fallback) {
        QString value = text(c.value(QString::fromLatin1(a)));
        if (value.isEmpty())
            value = text(c.value(QString::fromLatin1(b)));
        return value.isEmpty() ? fallback : value;
    };
    camera.width = firstOf("camera_width", "width", r.image_width);
    camera.height = firstOf("camera_height", "height", r.image_height);
    if (from == 1) {
        camera.image_format = text(c.value(QStringLiteral("img_output_format")));
        camera.filename_prefix = text(c.value(QStringLiteral("img_output_name")));
        camera.frame = text(c.value(QStringLiteral("frame_to_render")));
    } else {
        camera.image_format = r.image_format;
        camera.filename_prefix = r.output_file_prefix.isEmpty() ? camera.name : r.output_file_prefix;
    }
    if (camera.image_format.isEmpty())
        camera.image_format = QStringLiteral("jpg");
    camera.start_frame = r.start_frame;
    camera.end_frame = r.end_frame;
    camera.by_frame_step = r.by_frame_step;
    camera.pre_frame = r.pre_frame;
    camera.sub_task_frame = r.sub_task_frame;
    camera.rend_time_type = r.rend_time_type;
    camera.is_region = r.is_region;
    camera.split_render = QStringLiteral("false");
    camera.split_block = QStringLiteral("0");
    if (camera.rend_time_type == QLatin1String("4") && !r.customer_frame.isEmpty())
        camera.customer_frame = normalizeCustomFrames(r.customer_frame);
    return camera;
}

RenderSetting readRenderSetting(const QJsonObject& o, int from)
{
    RenderSetting r;
    readText(o, "renderer", r.renderer);
    readText(o, "renderer_full_name", r.renderer_full_name);
    readText(o, "rend_time_type", r.rend_time_type);
    readNumber(o, "start_frame", r.start_frame);
    readNumber(o, "end_frame", r.end_frame);
    readNumber(o, "by_frame_step", r.by_frame_step);
    readText(o, "frame_padding", r.frame_padding);
    readText(o, "customer_frame", r.customer_frame);
    readText(o, "output_file_prefix", r.output_file_prefix);
    readText(o, "is_region", r.is_region);
    readText(o, "image_format", r.image_format);
    readNumber(o, "image_width", r.image_width);
    readNumber(o, "image_height", r.image_height);
    readText(o, "gamma_enable", r.gamma_enable);
    readText(o, "render_path", r.render_path);
    readText(o, "save_to_disk", r.save_to_disk);
    readText(o, "lut", r.lut);
    readText(o, "output", r.output);
    readText(o, "output_name", r.output_name);
    readText(o, "enable_deep_output", r.enable_deep_output);
    readText(o, "save_deep_data_as", r.save_deep_data_as);
    readText(o, "pure_name", r.pure_name);
    readText(o, "save_deep_data_as_name", r.save_deep_data_as_name);
    for (const QJsonValue& camera : o.value(QStringLiteral("cameras")).toArray())
        r.cameras.append(readCamera(camera.toObject(), r, from));
    return r;
}

kiln_scene_types::SceneSubLayer readSubLayer(const QJsonObject& o, int from)
{
    kiln_scene_types::SceneSubLayer layer;
    layer.render_setting = readRenderSetting(o, from);
    readText(o, "layer_name", layer.layer_name);
    readText(o, "renderable", layer.renderable);
    return layer;
}

kiln_scene_types::SceneNode readNode(const QJsonObject& o)
{
    kiln_scene_types::SceneNode node;
    readText(o, "name", node.node_name);
    readNumber(o, "start_frame", node.start_frame);
    readNumber(o, "end_frame", node.end_frame);
    readNumber(o, "by_frame", node.by_frame_step);
    readNumber(o, "is_gpu", node.is_gpu);
    readNumber(o, "render_type", node.render_type);
    readText(o, "type_name", node.type_name);
    readText(o, "output_file", node.output_file);
    readText(o, "output_path", node.output_path);
    readText(o, "attr", node.attr);
    if (o.contains(QStringLiteral("image_format")))
        node.image_format = text(o.value(QStringLiteral("image_format")));
    else if (node.output_file.endsWith(QLatin1String("bgeo.sc")))
        node.image_format = QStringLiteral("bgeo.sc");
    else if (node.output_file.endsWith(QLatin1String("sim")))
        node.image_format = QStringLiteral("sim");
    else if (node.output_file.endsWith(QLatin1String("bgeo")))
        node.image_format = QStringLiteral("bgeo");
    else
        node.image_format = QStringLiteral("exr");
    node.renderable = QStringLiteral("1");
    return node;
}

} // namespace

QString kiln_duplicatejob::numberText(const QJsonValue& value)
{
    const double number = value.isDouble() ? value.toDouble() : value.toVariant().toString().toDouble();
    return QString::number(number, 'g', 6);
}

QString kiln_duplicatejob::serverRelativeFolder(const QString& path, bool isMax, QStringList* drivers)
{
    QString rest = path;
    const auto addDriver = [&](const QString& driver) {
        if (!isMax || driver.isEmpty() || !drivers)
            return;
        for (const QString& known : qAsConst(*drivers)) {
            if (known.compare(driver, Qt::CaseInsensitive) == 0)
                return;
        }
        drivers->append(driver);
    };
    switch (kiln_pathform::rootKind(path)) {
    case kiln_pathform::RootKind::Drive:
        addDriver(path.left(2));
        rest = path.mid(2);
        break;
    case kiln_pathform::RootKind::Unc: {
        QString slashed = kiln_pathform::toForwardSlashes(path);
        if (!slashed.endsWith(QLatin1Char('/')))
            slashed += QLatin1Char('/');
        int slashes = 0;
        int end = 0;
        for (; end < slashed.size() && slashes < 4; ++end) {
            if (slashed.at(end) == QLatin1Char('/'))
                ++slashes;
        }
        addDriver(slashed.left(end));
        rest = path.mid(2);
        break;
    }
    default:
        break;
    }
    return QDir::toNativeSeparators(kiln_pathform::toForwardSlashes(rest));
}

Scene kiln_duplicatejob::buildScene(const QJsonObject& data, const kiln_general_types::Project& project,
                                    const kiln_general_types::GeneralSet& general, bool houdiniCalculation)
{
    Scene scene;
    scene.ProjId = project.ProjId;
    scene.ProjName = project.ProjName;
    scene.SceneType = project.ProjType;
    scene.SetParam = false;
    scene.ParamSet = project.ProjSetting;
    scene.AutoDownload = general.autodownload;
    scene.HoudiniCal = houdiniCalculation && general.houdinical;
    scene.stype = 1;
    scene.OutputKey = kiln_render_folder::newKey();
    const bool isMax = scene.SceneType == kiln_general_types::RENDER_MAX;
    const int from = scene.ParamSet.from;
    kiln_scene_types::SceneResult& result = scene.AnalysisResult;

    result.render_setting = readRenderSetting(data, from);
    for (const QJsonValue& value : data.value(QStringLiteral("images")).toArray()) {
        const QJsonObject image = value.toObject();
        kiln_scene_types::SceneLayer layer;
        layer.render_setting = readRenderSetting(image, from);
        for (const QJsonValue& sub : image.value(QStringLiteral("layers")).toArray()) {
            kiln_scene_types::SceneSubLayer subLayer;
            subLayer.render_setting = readRenderSetting(sub.toObject(), from);
            layer.layers.append(subLayer);
        }
        result.clarisse_setting.images.append(layer);
    }
    readText(data, "renderer_full_name", result.renderer_version);
    readText(data, "analysis_id", scene.analysis_id);

    if (data.contains(QStringLiteral("name"))) {
        const QString name = text(data.value(QStringLiteral("name")));
        scene.SceneName = kiln_pathform::fileName(name);
        const int dot = scene.SceneName.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            scene.SceneName.truncate(dot);
        const bool hasDir = data.contains(QStringLiteral("project_dir"));
        const QString projectDir = text(data.value(QStringLiteral("project_dir")));
        QString destination;
        if (general.maxpackagetype == 0)
            destination = hasDir ? projectDir : project.ProjName;
        else if (general.maxpackagetype == 1)
            destination = hasDir ? projectDir : kiln_render_folder::name(scene.SceneName, scene.OutputKey);
        scene.SceneFile.dest_path =
            isMax ? destination : serverRelativeFolder(kiln_pathform::parentPath(name), false, nullptr);
        scene.SceneFile.dest_file = QDir::toNativeSeparators(QLatin1Char('/') + scene.SceneFile.dest_path
                                                             + QLatin1Char('/') + kiln_pathform::fileName(name));
    }

    const QJsonObject corona = data.value(QStringLiteral("corona_setting")).toObject();
    readText(corona, "time_limit", result.corona_setting.time_limit);
    readText(corona, "pass_limit", result.corona_setting.pass_limit);
    readText(corona, "noise_level_limit", result.corona_setting.noise_level_limit);
    const QJsonObject vray = data.value(QStringLiteral("vray_setting")).toObject();
    kiln_scene_types::VraySetting& v = result.vray_setting;
    readText(vray, "dont_render_image", v.dont_render_image);
    readText(vray, "gi_on", v.gi_on);
    readText(vray, "gi_primary_type", v.gi_primary_type);
    readText(vray, "gi_secondary_type", v.gi_secondary_type);
    readText(vray, "irradmap_mode", v.irradmap_mode);
    readText(vray, "irradmap_load_filename", v.irradmap_load_filename);
    readText(vray, "lightcache_mode", v.lightcache_mode);
    readText(vray, "lightcache_load_filename", v.lightcache_load_filename);
    readText(vray, "photonmap_mode", v.photonmap_mode);
    readText(vray, "photonmap_load_filename", v.photonmap_load_filename);
    for (QString* file : {&v.irradmap_load_filename, &v.lightcache_load_filename, &v.photonmap_load_filename}) {
        if (file->isEmpty())
            continue;
        const QString folder = serverRelativeFolder(kiln_pathform::parentPath(*file), isMax, &result.drivers);
        const QString base = kiln_pathform::fileName(*file);
        if (scene.SceneType == 0)
            *file = QStringLiteral("error");
        else if (isMax)
            *file = QDir::toNativeSeparators(scene.SceneFile.dest_path + folder + QLatin1Char('/') + base);
        else
            *file = QDir::toNativeSeparators(folder + QLatin1Char('/') + base);
    }

    for (const QJsonValue& layer : data.value(QStringLiteral("layers")).toArray())
        result.layers.append(readSubLayer(layer.toObject(), from));
    for (const QJsonValue& value : data.value(QStringLiteral("nodes")).toArray()) {
        const kiln_scene_types::SceneNode node = readNode(value.toObject());
        if (node.render_type == QLatin1String("1"))
            result.nodes.prepend(node);
        else
            result.nodes.append(node);
    }
    if (scene.SceneType == kiln_general_types::RENDER_HOUDINI)
        scene.ParamSet.proj_dir = text(data.value(QStringLiteral("project_path")));
    return scene;
}
