#include "JobAnalysisResult.h"

#include "FarmRecords.h"

#include <QJsonArray>

#include <initializer_list>

namespace localfarm {

namespace {

using records::text;

/// A submission's key and the analysis result's key for the same field.
struct Rename
{
    const char* from;
    const char* to;
};

/// The text fields of the submission under the keys the analysis result gives them; absent stays absent.
void copyTexts(const QJsonObject& from, QJsonObject& to, std::initializer_list<Rename> keys)
{
    for (const Rename& key : keys) {
        const QString name = QLatin1String(key.from);
        if (from.contains(name))
            to.insert(QLatin1String(key.to), text(from.value(name)));
    }
}

/// The render-settings keys of a submission (the document itself or one layer) as the analysis writes them.
QJsonObject renderSettings(const QJsonObject& submitted)
{
    QJsonObject settings;
    copyTexts(submitted, settings,
              {{"renderer", "renderer"},
               {"image_format", "image_format"},
               {"image_width", "image_width"},
               {"image_height", "image_height"},
               {"start_frame", "start_frame"},
               {"stop_frame", "end_frame"},
               {"by_frame", "by_frame_step"},
               {"frame_padding", "frame_padding"},
               {"filename_prefix", "output_file_prefix"}});
    QJsonArray cameras;
    for (const QJsonValue& value : submitted.value(QStringLiteral("cameras")).toArray()) {
        const QJsonObject camera = value.toObject();
        // Only renderable cameras were submitted.
        QJsonObject entry{{QStringLiteral("name"), text(camera.value(QStringLiteral("name")))},
                          {QStringLiteral("renderable"), QStringLiteral("1")}};
        copyTexts(camera, entry, {{"image_width", "width"}, {"image_height", "height"}, {"instance", "instance"}});
        cameras.append(entry);
    }
    if (!cameras.isEmpty())
        settings.insert(QStringLiteral("cameras"), cameras);
    return settings;
}

QJsonArray layersOf(const QJsonArray& submitted)
{
    QJsonArray layers;
    for (const QJsonValue& value : submitted) {
        QJsonObject layer = renderSettings(value.toObject());
        layer.insert(QStringLiteral("layer_name"), text(value.toObject().value(QStringLiteral("name"))));
        layer.insert(QStringLiteral("renderable"), QStringLiteral("1"));
        layers.append(layer);
    }
    return layers;
}

QJsonArray nodesOf(const QJsonArray& submitted)
{
    QJsonArray nodes;
    for (const QJsonValue& value : submitted) {
        const QJsonObject node = value.toObject();
        QJsonObject entry;
        copyTexts(node, entry,
                  {{"name", "name"},
                   {"start_frame", "start_frame"},
                   {"stop_frame", "end_frame"},
                   {"by_frame", "by_frame"},
                   {"image_format", "image_format"},
                   {"type_name", "type_name"},
                   {"output_file", "output_file"},
                   {"render_mode", "render_type"},
                   {"output_dir", "output_path"},
                   {"attr", "attr"}});
        nodes.append(entry);
    }
    return nodes;
}

QJsonObject vraySettings(const QJsonObject& maxOptions)
{
    QJsonObject vray;
    if (maxOptions.contains(QStringLiteral("gi_on")))
        vray.insert(QStringLiteral("gi_on"),
                    maxOptions.value(QStringLiteral("gi_on")).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    for (const char* key :
         {"gi_primary_type", "gi_secondary_type", "dont_render_image", "irradmap_mode", "irradmap_load_filename",
          "lightcache_mode", "lightcache_load_filename", "photonmap_mode", "photonmap_load_filename"})
        copyTexts(maxOptions, vray, {{key, key}});
    return vray;
}

} // namespace

namespace job_analysis {

QJsonObject ofSubmission(const QJsonObject& submission, const QJsonObject& record)
{
    QJsonObject data = renderSettings(submission);
    data.insert(QStringLiteral("job_tag"), text(record.value(QStringLiteral("tag_id"))));
    data.insert(QStringLiteral("name"), text(submission.value(QStringLiteral("scene_file"))));
    copyTexts(submission, data, {{"renderer_version", "renderer_full_name"}, {"analysis_id", "analysis_id"}});
    const QJsonArray layers = layersOf(submission.value(QStringLiteral("layers")).toArray());
    if (!layers.isEmpty())
        data.insert(QStringLiteral("layers"), layers);
    const QJsonObject houdini = submission.value(QStringLiteral("houdini_options")).toObject();
    const QJsonArray nodes = nodesOf(houdini.value(QStringLiteral("nodes")).toArray());
    if (!nodes.isEmpty())
        data.insert(QStringLiteral("nodes"), nodes);
    const QJsonObject vray = vraySettings(submission.value(QStringLiteral("max_options")).toObject());
    if (!vray.isEmpty())
        data.insert(QStringLiteral("vray_setting"), vray);
    return data;
}

QJsonObject ofRecord(const QJsonObject& record)
{
    const QString name = text(record.value(QStringLiteral("job_name")));
    const QJsonArray cameras{QJsonObject{{QStringLiteral("name"), text(record.value(QStringLiteral("camera_name")))},
                                         {QStringLiteral("renderable"), QStringLiteral("1")}}};
    const QJsonObject settings{{QStringLiteral("renderer"), QStringLiteral("vray")},
                               {QStringLiteral("image_format"), QStringLiteral("png")},
                               {QStringLiteral("image_width"), QStringLiteral("1920")},
                               {QStringLiteral("image_height"), QStringLiteral("1080")},
                               {QStringLiteral("start_frame"), QStringLiteral("1")},
                               {QStringLiteral("end_frame"), QStringLiteral("10")},
                               {QStringLiteral("by_frame_step"), QStringLiteral("1")},
                               {QStringLiteral("cameras"), cameras}};
    QJsonObject data = settings;
    data.insert(QStringLiteral("job_tag"), text(record.value(QStringLiteral("tag_id"))));
    data.insert(QStringLiteral("name"), QString(QStringLiteral("/data/users/studio_7/scenes/") + name));
    const QString layer = text(record.value(QStringLiteral("layers")));
    if (!layer.isEmpty()) {
        QJsonObject entry = settings;
        entry.insert(QStringLiteral("layer_name"), layer);
        entry.insert(QStringLiteral("renderable"), QStringLiteral("1"));
        data.insert(QStringLiteral("layers"), QJsonArray{entry});
    }
    return data;
}

} // namespace job_analysis

} // namespace localfarm
