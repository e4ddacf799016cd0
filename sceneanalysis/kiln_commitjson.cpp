#include "kiln_commitjson.h"

#include "kiln_commitblocks.h"

#include "kiln_ini_snapshot.h"
#include "kiln_pathform.h"
#include "kiln_paths.h"
#include "kiln_render_folder.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

using kiln_general_types::GeneralSet;
using kiln_scene_types::Scene;

namespace {

constexpr int kMax = 0x1000;
constexpr int kMaya = 0x2000;
constexpr int kHoudini = 0x4000;
constexpr int kC4d = 0x8000;
constexpr int kElara = 0x10000;
constexpr int kClarisse = 0x10001;

bool isDrivePath(const QString& path)
{
    static const QRegularExpression drive(QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z]:.*")),
                                          QRegularExpression::DotMatchesEverythingOption);
    return drive.match(path).hasMatch();
}

/// Asked for at each commit on the GUI thread: from the snapshot, not a QSettings of the defaults file, which
/// would wait for (or write) the push channel's write of the last job id.
QString softIdSetting(const char* key, const char* fallback)
{
    const QVariant value = kiln_ini_snapshot::value(kiln_paths::defaultIniFile(), QLatin1String(key));
    return value.isValid() ? value.toString() : QString::fromLatin1(fallback);
}

QString guidOf(const Scene& scene)
{
    const QString softId = scene.ParamSet.soft_id;
    if (softId == localizedSoftId())
        return standardSoftId();
    if (scene.SceneType == kHoudini)
        return QString(softId).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    if (scene.SceneType == kElara)
        return QStringLiteral("Elara");
    return softId;
}

} // namespace

QString localizedSoftId()
{
    return softIdSetting("kiln.commit/LocalizedSoftId", "{6D8C3F21-9B4A-0804-A1C7-5E2F8B3D0A19}");
}

QString standardSoftId()
{
    return softIdSetting("kiln.commit/StandardSoftId", "{6D8C3F21-9B4A-0409-A1C7-5E2F8B3D0A19}");
}

QString stripDrive(const QString& path)
{
    QString result = isDrivePath(path) ? path.mid(2) : path;
    return result.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString toServerPath(const QString& path, bool keepNetworkPrefix)
{
    static const QRegularExpression runs(QStringLiteral("\\\\+|/+"));
    const QString s = QString(path).replace(runs, QStringLiteral("/"));
    if (isDrivePath(path) || !keepNetworkPrefix)
        return s;
    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//")))
        return QLatin1Char('\\') + s;
    return s;
}

QString referenceDirsJson(const Scene& scene)
{
    QStringList paths;
    for (const auto& file : scene.AnalysisResult.reference_file)
        paths.append(file.path);
    paths.append(scene.AnalysisResult.missing_file);

    QVariantList folders;
    for (const QString& path : qAsConst(paths)) {
        QString folder = kiln_pathform::parentPath(path);
        if (!kiln_pathform::isAbsolute(folder))
            folder = QFileInfo(folder).absoluteFilePath();
        folder = kiln_pathform::toForwardSlashes(folder);
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        const QVariantMap element{{QStringLiteral("path"), QVariant(folder + QLatin1Char('/'))}};
        if (!folders.contains(element))
            folders.append(element);
    }
    const QVariantMap document{{QStringLiteral("reference_file"), folders}};
    return QString::fromUtf8(QJsonDocument::fromVariant(document).toJson(QJsonDocument::Compact));
}

void writeCommonKeys(const Scene& scene, const GeneralSet& general, int maxPackageType, QVariantMap& document)
{
    const int type = scene.SceneType;
    document.insert(QStringLiteral("guid"), guidOf(scene));

    const QString imagesDir =
        scene.stype == 1 ? QStringLiteral("/images/") + kiln_render_folder::name(scene.SceneName, scene.OutputKey)
                         : QStringLiteral("/images/%1").arg(scene.SceneName);
    const QString outputDir = toServerPath(scene.SceneFile.dest_path + imagesDir, true);
    QString projectDir;
    bool writeOutput = false;
    if (type == kMaya || type == kHoudini || type == kC4d || type == kElara || type == kClarisse) {
        projectDir = toServerPath(stripDrive(scene.ParamSet.proj_dir), true);
        writeOutput = true;
    } else if (type == kMax) {
        if (maxPackageType == 0) {
            projectDir = QStringLiteral("/%1/").arg(scene.ProjName);
            writeOutput = true;
        } else if (maxPackageType == 1) {
            projectDir = toServerPath(scene.SceneFile.dest_path, true);
            writeOutput = true;
        }
        document.insert(QStringLiteral("model"), maxPackageType);
    }
    document.insert(QStringLiteral("project_dir"), projectDir);
    if (writeOutput)
        document.insert(QStringLiteral("output_dir"), outputDir);

    document.insert(QStringLiteral("scene_file"), toServerPath(scene.SceneFile.dest_file, false));
    document.insert(QStringLiteral("do_analysis"), true);
    document.insert(QStringLiteral("job_name"), scene.SceneName);
    document.insert(QStringLiteral("priority"), 50);
    document.insert(QStringLiteral("prerender_priority"), general.priorityrendering ? 100 : 0);
    document.insert(QStringLiteral("pool_id"), scene.ParamSet.node_pool);
    document.insert(QStringLiteral("tag_id"), scene.ProjId);
    document.insert(QStringLiteral("send_mail"), false);
    document.insert(QStringLiteral("skip_rendered_frame"), false);
    document.insert(QStringLiteral("job_load"), maxPackageType);
    document.insert(QStringLiteral("auto_download"), scene.AutoDownload);
    document.insert(QStringLiteral("download_type"), scene.HoudiniCal ? 0 : 1);
    document.insert(QStringLiteral("render_path"), scene.AnalysisResult.render_setting.render_path);
    if (scene.stype == 1) {
        document.insert(QStringLiteral("stype"), 1);
        document.insert(QStringLiteral("analysis_id"), scene.analysis_id);
    } else {
        document.insert(QStringLiteral("analysis_id"), QFileInfo(scene.ResultFile).completeBaseName());
    }
    if (maxPackageType == 0)
        document.insert(QStringLiteral("analysis_path"), referenceDirsJson(scene));
    document.insert(QStringLiteral("timeout_remind"),
                    general.renderTimeout.enabled ? general.renderTimeout.time : qint64(0));
}

QString makeCommitJson(const Scene& scene, GeneralSet general, int maxPackageType, bool gpu, int gpuNum,
                       const QString& gpuRenderer)
{
    using namespace kiln_commitblocks;
    QVariantMap document;
    switch (scene.SceneType) {
    case kMax:
        writeMaxBlock(scene, document, gpu, gpuNum);
        break;
    case kMaya:
        writeMayaBlock(scene, general, document, gpu, gpuNum);
        break;
    case kHoudini:
        writeHoudiniBlock(scene, general, document, gpu, gpuNum);
        break;
    case kC4d:
        writeC4dBlock(scene, general, document, gpu, gpuNum, gpuRenderer);
        break;
    case kElara:
        writeElaraBlock(scene, general, document);
        break;
    case kClarisse:
        writeClarisseBlock(scene, general, document);
        break;
    default:
        break;
    }
    writeCommonKeys(scene, general, maxPackageType, document);
    return QString::fromUtf8(QJsonDocument::fromVariant(document).toJson(QJsonDocument::Compact));
}
