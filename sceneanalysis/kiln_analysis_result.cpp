#include "kiln_analysis_result.h"

#include "kiln_asshelper.h"
#include "kiln_rendersetting_reader.h"
#include "kiln_rshelper.h"
#include "kiln_scenefile_ops.h"

#include "kiln_pathform.h"
#include "kiln_paths.h"
#include "kiln_render_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QTextCodec>
#include <QtConcurrent>

using kiln_general_types::ProjectSetting;
using kiln_scene_types::SceneFile;
using kiln_scene_types::SceneNode;
using kiln_scene_types::SceneResult;
using kiln_scene_types::SceneSubLayer;

namespace {

const wchar_t kLogUnit[] = L"kiln_analysisresult";
constexpr int kCinema4d = 0x8000;
constexpr int kHoudini = 0x4000;

// Stands in for backslash-quote while every other backslash becomes "/"; a registry-form GUID cannot occur in a
// result file.
const char kQuotePlaceholder[] = "{5B0E8D6C-3F1A-4C52-9E27-7A4D1B6F0C93}";

QString textOf(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

bool flagOf(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    if (value.isString()) {
        const QString text = value.toString();
        return !text.isEmpty() && text != QLatin1String("0")
               && text.compare(QLatin1String("false"), Qt::CaseInsensitive);
    }
    return false;
}

bool hasCyrillic(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F)
            return true;
    }
    return false;
}

/// Backslash-quote survives; every other backslash becomes "/".
QByteArray protectBackslashes(QByteArray bytes)
{
    const QByteArray placeholder(kQuotePlaceholder);
    bytes.replace("\\\"", placeholder);
    bytes.replace('\\', '/');
    bytes.replace(placeholder, "\\\"");
    return bytes;
}

/// Whether a path names something on this computer; a functor, as the pool's map wants one.
struct ExistsOnDisk
{
    using result_type = bool;
    bool operator()(const QString& path) const { return !path.isEmpty() && QFileInfo::exists(path); }
};

/// Collects files by the add-file rule: existing ones into analysis_file and the ordered map, the others once
/// into missing_file.
class FileCollector
{
public:
    explicit FileCollector(SceneResult& result)
        : m_result(result)
    {
    }

    /// Looks every path up on disk at once, on the pool: the look-ups wait for the file system, not the processor.
    void checkExistence(const QStringList& texts)
    {
        QStringList paths;
        paths.reserve(texts.size());
        for (const QString& text : texts)
            paths.append(kiln_scenefile_ops::fromPath(text).path);
        const QList<bool> exists = QtConcurrent::blockingMapped(paths, ExistsOnDisk());
        m_exists.reserve(paths.size());
        for (int i = 0; i < paths.size(); ++i)
            m_exists.insert(paths.at(i), exists.at(i));
    }

    void add(const QString& text)
    {
        const SceneFile file = kiln_scenefile_ops::fromPath(text);
        const auto known = m_exists.constFind(file.path);
        const bool exists = known != m_exists.cend() ? known.value() : QFileInfo::exists(file.path);
        if (!file.path.isEmpty() && exists) {
            m_result.analysis_file.append(file.path);
            if (!m_files.contains(file.path))
                m_files.insert(file.path, file);
        } else if (!m_missing.contains(file.path)) {
            m_missing.insert(file.path);
            m_result.missing_file.append(file.path);
        }
    }
    void remove(const QString& path) { m_files.remove(path); }
    QList<SceneFile> files() const { return m_files.values(); }

private:
    SceneResult& m_result;
    QMap<QString, SceneFile> m_files;
    QSet<QString> m_missing;
    QHash<QString, bool> m_exists;
};

QString defaultImageFormat(const QString& outputFile)
{
    if (outputFile.endsWith(QLatin1String("bgeo.sc")))
        return QStringLiteral("bgeo.sc");
    if (outputFile.endsWith(QLatin1String("sim")))
        return QStringLiteral("sim");
    if (outputFile.endsWith(QLatin1String("bgeo")))
        return QStringLiteral("bgeo");
    return QStringLiteral("exr");
}

SceneNode readNode(const QJsonObject& o)
{
    SceneNode n;
    n.node_name = textOf(o.value(QStringLiteral("name")));
    n.start_frame = frameNumberText(o.value(QStringLiteral("start_frame")).toVariant());
    n.end_frame = frameNumberText(o.value(QStringLiteral("end_frame")).toVariant());
    n.by_frame_step = frameNumberText(o.value(QStringLiteral("by_frame")).toVariant());
    n.is_gpu = frameNumberText(o.value(QStringLiteral("is_gpu")).toVariant());
    n.type_name = textOf(o.value(QStringLiteral("type_name")));
    n.output_file = textOf(o.value(QStringLiteral("output_file")));
    n.render_type = frameNumberText(o.value(QStringLiteral("render_type")).toVariant());
    n.output_path = textOf(o.value(QStringLiteral("output_path")));
    n.attr = textOf(o.value(QStringLiteral("attr")));
    n.image_format = o.contains(QStringLiteral("image_format")) ? textOf(o.value(QStringLiteral("image_format")))
                                                                : defaultImageFormat(n.output_file);
    n.renderable = QStringLiteral("1");
    return n;
}

void readErrors(const QJsonObject& o, SceneResult& r)
{
    r.errors.lack_default_layer = textOf(o.value(QStringLiteral("lack_default_layer")));
    for (const QJsonValue& layer : o.value(QStringLiteral("error_layers")).toArray())
        r.errors.layers.append(textOf(layer.toObject().value(QStringLiteral("name"))));
    if (o.contains(QStringLiteral("error_codes"))) {
        for (const QString& part : textOf(o.value(QStringLiteral("error_codes"))).split(QLatin1Char(',')))
            r.errors.codes.append(part.toInt());
    }
}

} // namespace

kiln_analysis_result::kiln_analysis_result(kiln_scene_types::Scene* scene)
    : m_scene(scene)
{
    QSettings settings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    m_sequenceMode = settings.value(QStringLiteral("kiln.general/AssNoorSequence")).toInt() >= 2 ? 2 : 1;
    loadRedshiftSettings(settings);
    m_thread.setObjectName(QStringLiteral("kiln_analysis_result"));
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

kiln_analysis_result::~kiln_analysis_result()
{
    delete m_assHelper;
    delete m_rsHelper;
    m_thread.quit();
    m_thread.wait();
}

void kiln_analysis_result::stop()
{
    m_stopped = true;
    if (m_assHelper)
        m_assHelper->stop();
    if (m_rsHelper)
        m_rsHelper->stop();
}

void kiln_analysis_result::log(const QString& text, int line)
{
    Q_EMIT sigLog(text, kLogUnit, line);
}

QString kiln_analysis_result::redshiftProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("redshiftCmdLine.exe");
#else
    return QStringLiteral("redshiftCmdLine");
#endif
}

void kiln_analysis_result::loadRedshiftSettings(QSettings& settings)
{
    const QString level = QStringLiteral("redshift/RsAnalysisLevel");
    const QString mode = QStringLiteral("redshift/RsCommandSearchMode");
    const QString command = QStringLiteral("redshift/RsCommand");
    const QString args = QStringLiteral("redshift/RsCommandArgs");
    m_rsAnalysisLevel = settings.contains(level) ? settings.value(level).toInt() : -1;
    m_rsCommandSearchMode = settings.contains(mode) ? settings.value(mode).toInt() : 1;
    const QString currentFolder = QDir::currentPath();
    m_rsCommandIsDefault = !settings.contains(command);
    // Without a setting, the program shipped in the application folder: the current folder is wherever the
    // client was started from.
    if (m_rsCommandIsDefault)
        m_rsCommand = kiln_paths::applicationPath(QStringLiteral("rs/") + redshiftProgramName());
    else if (m_rsCommandSearchMode == 1)
        m_rsCommand = currentFolder + settings.value(command).toString();
    else
        m_rsCommand = settings.value(command).toString();
    m_rsCommandArgs = settings.contains(args) ? settings.value(args).toString() : QStringLiteral("printdependencies");
}

QString kiln_analysis_result::keptOutputKey(const kiln_scene_types::Scene& scene)
{
    if (!scene.OutputKey.isEmpty())
        return scene.OutputKey;
    // A scene analysed again (after a restart the store brings back its folder, not its key) keeps its upload
    // folder "/<scene>_<key>/", so its upload continues where the earlier one stopped.
    const QString folder = kiln_pathform::toForwardSlashes(scene.SceneFile.dest_path);
    if (folder.size() < 2 || !folder.startsWith(QLatin1Char('/')) || !folder.endsWith(QLatin1Char('/')))
        return QString();
    return kiln_render_folder::keyOf(folder.mid(1, folder.size() - 2), scene.SceneName);
}

void kiln_analysis_result::parseResult(ProjectSetting ps)
{
    if (m_stopped || !QFileInfo::exists(m_scene->ResultFile))
        return;
    if (ps.soft_version.contains(QLatin1String("Clarisse"), Qt::CaseInsensitive)) {
        convertClarisseResult(ps);
        return;
    }

    QFile file(m_scene->ResultFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QByteArray bytes = protectBackslashes(file.readAll());
    file.close();
    if (m_scene->ParamSet.from == 0 && m_scene->SceneType != kCinema4d)
        bytes = QTextCodec::codecForLocale()->toUnicode(bytes).toUtf8();

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject() || m_stopped)
        return;
    const QJsonObject root = document.object();

    m_scene->OutputKey = keptOutputKey(*m_scene);
    if (m_scene->OutputKey.isEmpty())
        m_scene->OutputKey = kiln_render_folder::newKey();
    m_scene->stype = 0;

    SceneResult r;
    r.application = textOf(root.value(QStringLiteral("application")));
    r.product = textOf(root.value(QStringLiteral("product")));
    r.version = textOf(root.value(QStringLiteral("version")));
    r.customer_identifier = textOf(root.value(QStringLiteral("customer_identifier")));
    r.name = textOf(root.value(QStringLiteral("name")));
    r.unresolved_name = textOf(root.value(QStringLiteral("unresolved_name")));
    r.short_name = textOf(root.value(QStringLiteral("short_name")));
    r.directory = textOf(root.value(QStringLiteral("directory")));
    r.image_directory = textOf(root.value(QStringLiteral("image_directory")));
    r.renderer_version = textOf(root.value(QStringLiteral("renderer_full_name")));
    const QString projectPath = textOf(root.value(QStringLiteral("project_path")));
    if (root.contains(QStringLiteral("enable_blocking")))
        m_scene->ParamSet.split_render = flagOf(root.value(QStringLiteral("enable_blocking")));
    if (root.contains(QStringLiteral("num_blocks"))) {
        const QJsonValue blocks = root.value(QStringLiteral("num_blocks"));
        m_scene->ParamSet.blocks = blocks.isDouble() ? blocks.toInt() : 0;
    }

    const auto pathsOf = [&root](const char* key) {
        QStringList paths;
        for (const QJsonValue& element : root.value(QLatin1String(key)).toArray())
            paths.append(QDir::toNativeSeparators(textOf(element.toObject().value(QStringLiteral("path")))));
        return paths;
    };
    const QStringList referencePaths = pathsOf("reference_file");
    const QStringList analysisPaths = pathsOf("analysis_file");
    const QStringList missingPaths = pathsOf("missing_file");
    FileCollector files(r);
    files.checkExistence(referencePaths + analysisPaths + missingPaths);
    if (root.contains(QStringLiteral("reference_file"))) {
        for (const QString& path : referencePaths) {
            if (m_stopped)
                return;
            files.add(path);
            if (hasCyrillic(path))
                r.russian_file.append(path);
        }
        m_scene->SceneFile.path = QDir::toNativeSeparators(m_scene->SceneFile.path);
        files.remove(m_scene->SceneFile.path);
    }
    for (const QString& path : analysisPaths) {
        if (m_stopped)
            return;
        files.add(path);
    }
    r.reference_file = files.files();
    for (const QString& path : missingPaths)
        files.add(path);

    const kiln_rendersetting_context context{m_scene->ParamSet.from, ps.design_sketch};
    readRenderSetting(context, root, r.render_setting);

    const QJsonObject corona = root.value(QStringLiteral("corona_setting")).toObject();
    r.corona_setting.time_limit = textOf(corona.value(QStringLiteral("time_limit")));
    r.corona_setting.pass_limit = textOf(corona.value(QStringLiteral("pass_limit")));

    const QJsonObject vray = root.value(QStringLiteral("vray_setting")).toObject();
    auto& v = r.vray_setting;
    v.dont_render_image = textOf(vray.value(QStringLiteral("dont_render_image")));
    v.gi_on = textOf(vray.value(QStringLiteral("gi_on")));
    v.gi_primary_type = textOf(vray.value(QStringLiteral("gi_primary_type")));
    v.gi_secondary_type = textOf(vray.value(QStringLiteral("gi_secondary_type")));
    v.irradmap_mode = textOf(vray.value(QStringLiteral("irradmap_mode")));
    v.irradmap_load_filename = QDir::toNativeSeparators(textOf(vray.value(QStringLiteral("irradmap_load_filename"))));
    v.lightcache_mode = textOf(vray.value(QStringLiteral("lightcache_mode")));
    v.lightcache_load_filename =
        QDir::toNativeSeparators(textOf(vray.value(QStringLiteral("lightcache_load_filename"))));
    v.photonmap_mode = textOf(vray.value(QStringLiteral("photonmap_mode")));
    v.photonmap_load_filename = QDir::toNativeSeparators(textOf(vray.value(QStringLiteral("photonmap_load_filename"))));

    for (const QJsonValue& element : root.value(QStringLiteral("layers")).toArray()) {
        const QJsonObject o = element.toObject();
        SceneSubLayer layer;
        readRenderSetting(context, o, layer.render_setting);
        layer.layer_name = textOf(o.value(QStringLiteral("layer_name")));
        layer.renderable = textOf(o.value(QStringLiteral("renderable")));
        r.layers.append(layer);
    }
    readErrors(root.value(QStringLiteral("errors")).toObject(), r);

    for (const QJsonValue& element : root.value(QStringLiteral("nodes")).toArray()) {
        if (!element.isObject())
            continue;
        const SceneNode node = readNode(element.toObject());
        if (node.is_gpu.toInt() == (ps.gpu ? 1 : 0) && node.render_type == QLatin1String("1"))
            r.nodes.prepend(node);
        else
            r.nodes.append(node);
    }

    if (m_scene->SceneType == kHoudini)
        m_scene->ParamSet.proj_dir = projectPath;
    m_scene->AnalysisResult = r;
}
