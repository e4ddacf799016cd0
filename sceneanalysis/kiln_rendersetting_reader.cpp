#include "kiln_rendersetting_reader.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

using kiln_scene_types::RenderSetting;
using kiln_scene_types::SceneCamera;

namespace {

QString textOf(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

/// The value's variant text: numbers as decimal text.
QString variantText(const QJsonValue& value)
{
    return value.toVariant().toString();
}

void readText(const QJsonObject& block, const char* key, QString& field)
{
    const QString name = QString::fromLatin1(key);
    if (block.contains(name))
        field = textOf(block.value(name));
}

void readFrame(const QJsonObject& block, const char* key, QString& field)
{
    const QString name = QString::fromLatin1(key);
    if (block.contains(name))
        field = frameNumberText(block.value(name).toVariant());
}

SceneCamera readCamera(const kiln_rendersetting_context& context, const QJsonObject& object, const RenderSetting& block)
{
    SceneCamera c;
    c.name = textOf(object.value(QStringLiteral("name")));
    c.instance = textOf(object.value(QStringLiteral("instance")));
    c.renderable = textOf(object.value(QStringLiteral("renderable")));
    c.width = variantText(object.value(QStringLiteral("camera_width")));
    c.height = variantText(object.value(QStringLiteral("camera_height")));
    if (c.width.isEmpty())
        c.width = variantText(object.value(QStringLiteral("width")));
    if (c.height.isEmpty())
        c.height = variantText(object.value(QStringLiteral("height")));
    if (c.width.isEmpty())
        c.width = block.image_width;
    if (c.height.isEmpty())
        c.height = block.image_height;

    if (context.from == 1) {
        c.image_format = textOf(object.value(QStringLiteral("img_output_format")));
        c.filename_prefix = textOf(object.value(QStringLiteral("img_output_name")));
        c.frame = variantText(object.value(QStringLiteral("frame_to_render")));
    } else if (context.from == 0) {
        c.image_format = block.image_format;
        c.filename_prefix =
            (!context.designSketch && !block.output_file_prefix.isEmpty()) ? block.output_file_prefix : c.name;
    }
    if (c.image_format.isEmpty())
        c.image_format = QStringLiteral("jpg");

    c.start_frame = block.start_frame;
    c.end_frame = block.end_frame;
    c.by_frame_step = block.by_frame_step;
    c.pre_frame = block.pre_frame;
    c.sub_task_frame = block.sub_task_frame;
    c.rend_time_type = block.rend_time_type;
    c.is_region = block.is_region;
    c.split_render = QStringLiteral("false");
    c.split_block = QStringLiteral("0");

    if (c.rend_time_type == QLatin1String("4") && !block.customer_frame.isEmpty())
        c.customer_frame = normalizeCustomFrames(block.customer_frame);
    return c;
}

} // namespace

QString frameNumberText(const QVariant& value)
{
    const int type = value.userType();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong)
        return QString::number(value.toLongLong());
    double number = 0.0;
    if (type == QMetaType::Double || type == QMetaType::Float) {
        number = value.toDouble();
    } else {
        bool ok = false;
        number = value.toString().toDouble(&ok);
        if (!ok)
            number = 0.0;
    }
    if (!std::isfinite(number))
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(std::trunc(number)));
}

QString normalizeCustomFrames(const QString& frames)
{
    QStringList parts;
    for (QString part : frames.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part.contains(QLatin1Char(' ')) || part.contains(QLatin1Char('-'))) {
            part.replace(QLatin1Char(' '), QLatin1Char('-'));
            const QStringList pieces = part.split(QLatin1Char('-'), Qt::SkipEmptyParts);
            if (pieces.isEmpty())
                continue; // blanks and dashes only: nothing to keep
            part = pieces.size() == 1 ? pieces.first() : pieces.first() + QLatin1Char('-') + pieces.last();
        }
        parts.append(part);
    }
    return parts.join(QLatin1Char(','));
}

void readRenderSetting(const kiln_rendersetting_context& context, const QJsonObject& block, RenderSetting& setting)
{
    readText(block, "renderer", setting.renderer);
    readText(block, "renderer_full_name", setting.renderer_full_name);
    readText(block, "rend_time_type", setting.rend_time_type);
    readFrame(block, "start_frame", setting.start_frame);
    readFrame(block, "end_frame", setting.end_frame);
    readFrame(block, "by_frame_step", setting.by_frame_step);
    readText(block, "frame_padding", setting.frame_padding);
    readText(block, "customer_frame", setting.customer_frame);
    readText(block, "output_file_prefix", setting.output_file_prefix);
    readText(block, "is_region", setting.is_region);
    readText(block, "image_format", setting.image_format);
    readFrame(block, "image_width", setting.image_width);
    readFrame(block, "image_height", setting.image_height);
    readText(block, "gamma_enable", setting.gamma_enable);
    readText(block, "render_path", setting.render_path);

    if (!block.contains(QStringLiteral("cameras")))
        return;
    const QJsonArray cameras = block.value(QStringLiteral("cameras")).toArray();
    for (const QJsonValue& camera : cameras)
        setting.cameras.append(readCamera(context, camera.toObject(), setting));
}
