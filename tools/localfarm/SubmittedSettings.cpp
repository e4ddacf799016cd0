#include "SubmittedSettings.h"

#include "FarmRecords.h"

#include <QJsonArray>
#include <QStringList>

namespace localfarm {

namespace {

using records::text;

/// The "name" of every entry, joined with commas.
QString namesOf(const QJsonArray& entries)
{
    QStringList names;
    for (const QJsonValue& entry : entries) {
        const QString name = text(entry.toObject().value(QStringLiteral("name")));
        if (!name.isEmpty())
            names << name;
    }
    return names.join(QLatin1Char(','));
}

void insertText(QJsonObject& settings, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        settings.insert(key, value);
}

} // namespace

QJsonObject submittedSettings(const QJsonObject& job)
{
    QJsonObject settings;
    QJsonObject source = job;
    const QJsonArray layers = job.value(QStringLiteral("layers")).toArray();
    const QJsonArray nodes =
        job.value(QStringLiteral("houdini_options")).toObject().value(QStringLiteral("nodes")).toArray();
    if (!layers.isEmpty()) {
        source = layers.first().toObject();
        insertText(settings, QStringLiteral("layer_name"), namesOf(layers));
    } else if (!nodes.isEmpty()) {
        source = nodes.first().toObject();
        insertText(settings, QStringLiteral("node_name"), namesOf(nodes));
        insertText(settings, QStringLiteral("group"), text(source.value(QStringLiteral("group"))));
    }
    for (const char* key : {"renderer", "image_format", "filename_prefix", "frame_padding"})
        insertText(settings, QLatin1String(key), text(source.value(QLatin1String(key))));
    insertText(settings, QStringLiteral("camera_name"), namesOf(source.value(QStringLiteral("cameras")).toArray()));
    const QString start = text(source.value(QStringLiteral("start_frame")));
    const QString stop = text(source.value(QStringLiteral("stop_frame")));
    if (!start.isEmpty() && !stop.isEmpty())
        settings.insert(QStringLiteral("frame_list"), QString(start + QLatin1Char('-') + stop));
    const int width = source.value(QStringLiteral("image_width")).toVariant().toInt();
    const int height = source.value(QStringLiteral("image_height")).toVariant().toInt();
    if (width > 0 && height > 0)
        settings.insert(QStringLiteral("image_size"), QStringLiteral("%1*%2").arg(width).arg(height));
    if (source.contains(QStringLiteral("prerender"))) {
        // The submission says "false" for no pre-render; the job information lists pre-render frames only.
        const QString frames = text(source.value(QStringLiteral("prerender")));
        settings.insert(QStringLiteral("prerender_frames"),
                        frames.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ? QString() : frames);
    }
    return settings;
}

} // namespace localfarm
