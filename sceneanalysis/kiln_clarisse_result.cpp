// Clarisse: the information text that "clarisse -info" prints, converted into the scene's result.
#include "kiln_analysis_result.h"

#include "kiln_scenefile_ops.h"

#include "kiln_pathform.h"
#include "kiln_privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

using kiln_scene_types::RenderSetting;
using kiln_scene_types::SceneFile;
using kiln_scene_types::SceneLayer;
using kiln_scene_types::SceneResult;
using kiln_scene_types::SceneSubLayer;

namespace {

const QString kScenePrefix = QStringLiteral("project://scene/");

/// Reads the text of a plain element; the reader stays on its end element.
QString elementText(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::IncludeChildElements);
}

/// The fields that images and layers share; true when @p name was one of them.
bool readSharedField(QXmlStreamReader& reader, const QStringRef& name, RenderSetting& rs)
{
    QString* field = nullptr;
    if (name == QLatin1String("output"))
        field = &rs.output;
    else if (name == QLatin1String("format"))
        field = &rs.image_format;
    else if (name == QLatin1String("save_to_disk"))
        field = &rs.save_to_disk;
    else if (name == QLatin1String("start_frame"))
        field = &rs.start_frame;
    else if (name == QLatin1String("end_frame"))
        field = &rs.end_frame;
    else if (name == QLatin1String("frame_step"))
        field = &rs.by_frame_step;
    else if (name == QLatin1String("LUT"))
        field = &rs.lut;
    if (!field)
        return false;
    *field = elementText(reader);
    return true;
}

QString afterLastSlash(const QString& text)
{
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

/// The part of @p text from the line naming @p name up to the one naming @p next (the whole rest for the last).
QString block(const QString& text, const QString& name, const QString* next)
{
    const auto pattern = [](const QString& n) { return QStringLiteral("name \"%1\"").arg(n); };
    const int start = text.indexOf(pattern(name));
    const int end = next ? text.indexOf(pattern(*next)) : -1;
    if (start < 0 && end < 0 && next)
        return QString();
    const int from = qMax(0, start);
    const int to = (end < 0 || end < from) ? text.size() : qMin(end + 1, text.size());
    return text.mid(from, to - from);
}

QString valueAfter(const QString& text, const QString& key)
{
    const int at = text.indexOf(key);
    if (at < 0)
        return QString();
    const int lineEnd = text.indexOf(QLatin1Char('\n'), at);
    const int from = at + key.size();
    return text.mid(from, lineEnd < 0 ? -1 : lineEnd - from).simplified();
}

QJsonObject entryObject(const RenderSetting& rs, bool layer)
{
    QJsonObject o{
        {QStringLiteral("pure_name"), rs.pure_name},
        {QStringLiteral("name"), rs.renderer_full_name},
        {QStringLiteral("output"), rs.output},
        {QStringLiteral("output_name"), rs.output_name},
        {QStringLiteral("format"), rs.image_format},
        {QStringLiteral("save_to_disk"), rs.save_to_disk},
        {QStringLiteral("start_frame"), rs.start_frame},
        {QStringLiteral("end_frame"), rs.end_frame},
        {QStringLiteral("frame_step"), rs.by_frame_step},
        {QStringLiteral("lut"), rs.lut},
    };
    if (layer) {
        o.insert(QStringLiteral("enable_deep_output"), rs.enable_deep_output);
        o.insert(QStringLiteral("save_deep_data_as"), rs.save_deep_data_as);
        o.insert(QStringLiteral("save_deep_data_as_name"), rs.save_deep_data_as_name);
    }
    return o;
}

RenderSetting entryFrom(const QJsonObject& o)
{
    RenderSetting rs;
    const auto text = [&](const char* key) { return o.value(QLatin1String(key)).toString(); };
    rs.pure_name = text("pure_name");
    rs.renderer_full_name = text("name");
    rs.output = text("output");
    rs.output_name = text("output_name");
    rs.image_format = text("format");
    rs.save_to_disk = text("save_to_disk");
    rs.start_frame = text("start_frame");
    rs.end_frame = text("end_frame");
    rs.by_frame_step = text("frame_step");
    rs.lut = text("lut");
    rs.enable_deep_output = text("enable_deep_output");
    rs.save_deep_data_as = text("save_deep_data_as");
    rs.save_deep_data_as_name = text("save_deep_data_as_name");
    return rs;
}

} // namespace

void kiln_analysis_result::convertClarisseResult(kiln_general_types::ProjectSetting ps)
{
    Q_UNUSED(ps)
    QFile resultFile(m_scene->ResultFile);
    if (!resultFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QByteArray bytes = resultFile.readAll();
    resultFile.close();
    const QJsonDocument json = QJsonDocument::fromJson(bytes);
    if (json.isObject()) {
        readClarisseJson(json.object(), m_scene->AnalysisResult);
        return;
    }

    if (!resultFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString xml;
    QTextStream lines(&resultFile);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(QLatin1Char('<')))
            xml += QLatin1Char('\n') + line;
    }
    resultFile.close();

    SceneResult r;
    m_clarisseFilename.clear();
    m_clarisseVersion.clear();
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("project"))
            readClarisseProject(reader, r);
        else if (reader.isStartElement())
            skipXmlElement(reader);
        else
            reader.readNext();
    }

    QFile project(m_scene->SceneFile.path);
    if (!project.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString projectText;
    QTextStream projectLines(&project);
    do {
        projectText += projectLines.readLine() + QLatin1Char('\n');
    } while (!projectLines.atEnd());
    project.close();

    readClarisseDeepOutput(r, projectText);
    removeClarisseOutputs(r);
    m_scene->AnalysisResult = r;

    const QString scenePath = m_scene->SceneFile.path;
    const int lastSeparator = scenePath.lastIndexOf(QDir::separator());
    m_scene->ParamSet.proj_dir = lastSeparator < 0 ? scenePath : scenePath.left(lastSeparator);
    writeClarisseJson();
}

void kiln_analysis_result::readClarisseProject(QXmlStreamReader& reader, SceneResult& r)
{
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement()) {
            reader.readNext();
            return;
        }
        if (!reader.isStartElement()) {
            reader.readNext();
            continue;
        }
        const QStringRef name = reader.name();
        if (name == QLatin1String("dependencies")) {
            readClarisseDependencies(reader, r);
        } else if (name == QLatin1String("image")) {
            readClarisseImage(reader, r);
        } else if (name == QLatin1String("settings")) {
            readClarisseSettings(reader, r);
        } else if (name == QLatin1String("filename")) {
            m_clarisseFilename = elementText(reader);
            r.renderer_version = m_clarisseFilename;
            const QString folder = kiln_pathform::parentPath(m_clarisseFilename);
            r.directory = kiln_pathform::isAbsolute(folder) ? kiln_pathform::toForwardSlashes(folder)
                                                            : QFileInfo(folder).absoluteFilePath();
            reader.readNext();
        } else if (name == QLatin1String("version")) {
            m_clarisseVersion = elementText(reader);
            reader.readNext();
        } else {
            skipXmlElement(reader);
        }
    }
}

void kiln_analysis_result::readClarisseDependencies(QXmlStreamReader& reader, SceneResult& r)
{
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement()) {
            reader.readNext();
            break;
        }
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("file"))
                r.reference_file.append(kiln_scenefile_ops::fromPath(elementText(reader)));
            else
                skipXmlElement(reader);
        }
        reader.readNext();
    }
    const QList<SceneFile> collected = r.reference_file;
    for (const SceneFile& entry : collected) {
        if (entry.path.isEmpty()) {
            kiln_scenefile_ops::removeAll(r.reference_file, entry);
        } else if (!QFileInfo::exists(entry.path) && !r.missing_file.contains(entry.path)) {
            r.missing_file.append(entry.path);
            kiln_scenefile_ops::removeAll(r.reference_file, entry);
        }
    }
}

void kiln_analysis_result::readClarisseImage(QXmlStreamReader& reader, SceneResult& r)
{
    SceneLayer image;
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement()) {
            reader.readNext();
            break;
        }
        if (reader.isStartElement()) {
            const QStringRef name = reader.name();
            RenderSetting& rs = image.render_setting;
            if (name == QLatin1String("name")) {
                rs.renderer_full_name = elementText(reader);
                rs.pure_name = rs.renderer_full_name.startsWith(kScenePrefix)
                                   ? rs.renderer_full_name.mid(kScenePrefix.size())
                                   : rs.renderer_full_name;
            } else if (name == QLatin1String("layer")) {
                readClarisseLayer(reader, image);
            } else if (!readSharedField(reader, name, rs)) {
                skipXmlElement(reader);
            }
        }
        reader.readNext();
    }
    r.clarisse_setting.images.append(image);
}

void kiln_analysis_result::readClarisseLayer(QXmlStreamReader& reader, SceneLayer& image)
{
    SceneSubLayer layer;
    RenderSetting& rs = layer.render_setting;
    const QString imageName = image.render_setting.renderer_full_name;
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement()) {
            reader.readNext();
            break;
        }
        if (reader.isStartElement()) {
            const QStringRef name = reader.name();
            if (name == QLatin1String("name")) {
                rs.renderer_full_name = elementText(reader);
                rs.pure_name = rs.renderer_full_name.startsWith(imageName)
                                   ? rs.renderer_full_name.mid(imageName.size() + 1)
                                   : rs.renderer_full_name;
            } else if (name == QLatin1String("output")) {
                rs.output = elementText(reader);
                rs.output_name = afterLastSlash(rs.output);
            } else if (!readSharedField(reader, name, rs)) {
                skipXmlElement(reader);
            }
        }
        reader.readNext();
    }
    image.layers.append(layer);
}

void kiln_analysis_result::readClarisseSettings(QXmlStreamReader& reader, SceneResult& r)
{
    auto& settings = r.clarisse_setting;
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement()) {
            reader.readNext();
            break;
        }
        if (reader.isStartElement()) {
            const QStringRef name = reader.name();
            if (name == QLatin1String("fps"))
                settings.fps = elementText(reader);
            else if (name == QLatin1String("motion_blur_sample"))
                settings.motion_blur_sample = elementText(reader);
            else if (name == QLatin1String("motion_blur_direction"))
                settings.motion_blur_direction = elementText(reader);
            else if (name == QLatin1String("motion_blur_length"))
                settings.motion_blur_length = elementText(reader);
            else if (name == QLatin1String("texture_cache"))
                settings.texture_cache = elementText(reader);
            else
                skipXmlElement(reader);
        }
        reader.readNext();
    }
}

void kiln_analysis_result::skipXmlElement(QXmlStreamReader& reader)
{
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement()) {
            reader.readNext();
            return;
        }
        if (reader.isStartElement())
            skipXmlElement(reader);
        else
            reader.readNext();
    }
}

void kiln_analysis_result::readClarisseDeepOutput(SceneResult& r, const QString& projectText)
{
    auto& images = r.clarisse_setting.images;
    for (int i = 0; i < images.size(); ++i) {
        SceneLayer& image = images[i];
        const QString* nextImage = i + 1 < images.size() ? &images.at(i + 1).render_setting.pure_name : nullptr;
        const QString imageText = block(projectText, image.render_setting.pure_name, nextImage);
        for (int j = 0; j < image.layers.size(); ++j) {
            RenderSetting& layer = image.layers[j].render_setting;
            const QString* nextLayer =
                j + 1 < image.layers.size() ? &image.layers.at(j + 1).render_setting.pure_name : nullptr;
            const QString layerText = block(imageText, layer.pure_name, nextLayer);
            if (layerText.contains(QLatin1String("enable_deep_output")))
                layer.enable_deep_output = valueAfter(layerText, QStringLiteral("enable_deep_output"));
            if (layerText.contains(QLatin1String("save_deep_data_as"))) {
                QString value = valueAfter(layerText, QStringLiteral("save_deep_data_as"));
                value = value.mid(1, value.size() - 2);
                layer.save_deep_data_as = value.contains(QLatin1String("$PDIR")) ? r.directory + value.mid(5) : value;
                layer.save_deep_data_as_name = afterLastSlash(layer.save_deep_data_as);
            }
        }
    }
}

void kiln_analysis_result::removeClarisseOutputs(SceneResult& r)
{
    QStringList outputs;
    const auto collect = [&outputs](const QString& path) {
        const QString trimmed = path.trimmed();
        if (!trimmed.isEmpty())
            outputs.append(trimmed);
    };
    for (const SceneLayer& image : qAsConst(r.clarisse_setting.images)) {
        collect(image.render_setting.output);
        for (const SceneSubLayer& layer : image.layers) {
            collect(layer.render_setting.output);
            collect(layer.render_setting.save_deep_data_as);
        }
    }
    for (const QString& d : qAsConst(outputs)) {
        const QList<SceneFile> references = r.reference_file;
        for (const SceneFile& entry : references) {
            if (entry.path == d)
                kiln_scenefile_ops::removeAll(r.reference_file, entry);
        }
        r.missing_file.removeAll(d);
        r.missing_file.removeAll(QString(d).replace(QLatin1Char('/'), QLatin1Char('\\')));
    }
}

void kiln_analysis_result::readClarisseJson(const QJsonObject& document, SceneResult& result)
{
    const auto readText = [&document](const char* key, QString& field) {
        if (document.contains(QLatin1String(key)))
            field = document.value(QLatin1String(key)).toString();
    };
    readText("application", result.application);
    readText("version", result.version);
    readText("name", result.name);
    readText("project_dir", result.directory);
    for (const QJsonValue& entry : document.value(QStringLiteral("reference_file")).toArray()) {
        SceneFile file;
        file.path = entry.toObject().value(QStringLiteral("path")).toString();
        result.reference_file.append(file);
    }
    const QJsonObject settings = document.value(QStringLiteral("settings")).toObject();
    auto& s = result.clarisse_setting;
    const auto readSetting = [&settings](const char* key, QString& field) {
        if (settings.contains(QLatin1String(key)))
            field = settings.value(QLatin1String(key)).toString();
    };
    readSetting("fps", s.fps);
    readSetting("motion_blur_sample", s.motion_blur_sample);
    readSetting("motion_blur_direction", s.motion_blur_direction);
    readSetting("motion_blur_length", s.motion_blur_length);
    readSetting("texture_cache", s.texture_cache);
    if (!document.contains(QStringLiteral("images")))
        return;
    QList<SceneLayer> images;
    for (const QJsonValue& value : document.value(QStringLiteral("images")).toArray()) {
        const QJsonObject o = value.toObject();
        SceneLayer image;
        image.render_setting = entryFrom(o);
        for (const QJsonValue& layerValue : o.value(QStringLiteral("layers")).toArray()) {
            SceneSubLayer layer;
            layer.render_setting = entryFrom(layerValue.toObject());
            image.layers.append(layer);
        }
        images.append(image);
    }
    s.images = images;
}

void kiln_analysis_result::writeClarisseJson()
{
    SceneResult& r = m_scene->AnalysisResult;
    bool& hasDiskOutput = r.render_setting.save_to_disk_found;
    hasDiskOutput = false;

    QJsonArray images;
    bool diskOutput = false;
    for (const SceneLayer& image : qAsConst(r.clarisse_setting.images)) {
        QJsonObject o = entryObject(image.render_setting, false);
        diskOutput = diskOutput || image.render_setting.save_to_disk == QLatin1String("1");
        QJsonArray layers;
        for (const SceneSubLayer& layer : image.layers) {
            layers.append(entryObject(layer.render_setting, true));
            diskOutput = diskOutput || layer.render_setting.save_to_disk == QLatin1String("1")
                         || layer.render_setting.enable_deep_output == QLatin1String("yes");
        }
        o.insert(QStringLiteral("layers"), layers);
        images.append(o);
    }
    const auto& s = r.clarisse_setting;
    const QJsonObject document{
        {QStringLiteral("application"), QStringLiteral("clarisse")},
        {QStringLiteral("version"), m_clarisseVersion},
        {QStringLiteral("name"), r.renderer_version},
        {QStringLiteral("project_dir"), r.directory},
        {QStringLiteral("reference_file"), QJsonArray()},
        {QStringLiteral("missing_file"), QJsonArray()},
        {QStringLiteral("settings"), QJsonObject{{QStringLiteral("fps"), s.fps},
                                                 {QStringLiteral("motion_blur_direction"), s.motion_blur_direction},
                                                 {QStringLiteral("motion_blur_length"), s.motion_blur_length},
                                                 {QStringLiteral("motion_blur_sample"), s.motion_blur_sample},
                                                 {QStringLiteral("texture_cache"), s.texture_cache}}},
        {QStringLiteral("images"), images},
    };

    // Written whole, so that a failed write leaves the earlier text and the scene reads "Missing outputs".
    QSaveFile out(m_scene->ResultFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    out.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
    if (kiln_privatefiles::commit(out))
        hasDiskOutput = diskOutput;
}
