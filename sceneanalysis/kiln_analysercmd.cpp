#include "kiln_analysercmd.h"

#include "kiln_privatefiles.h"
#include "kiln_safename.h"
#include "kiln_scenetemp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>
#include <QTextStream>

using kiln_general_types::GeneralSet;
using kiln_general_types::RENDERTYPE;
using kiln_scene_types::Scene;

namespace {

QString installedProgram(const GeneralSet::RenderList& list, const QString& version)
{
    return list.contains(version) ? list.value(version).first : QString();
}

} // namespace

bool kiln_analysercmd::isUsableSceneName(const QString& name)
{
    return kiln_safename::isSafeName(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\''));
}

QString kiln_analysercmd::workFolder(const Scene& scene)
{
    if (!isUsableSceneName(scene.SceneName))
        return QString();
    return kiln_scenetemp::sceneFolder(scene.SceneName);
}

QString kiln_analysercmd::resultFileName(const Scene& scene, const QString& softVersion)
{
    const QByteArray digest =
        QCryptographicHash::hash(scene.SceneId.toLatin1() + softVersion.toLatin1(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()) + QStringLiteral(".ret");
}

QString kiln_analysercmd::toSlashPath(const QString& path)
{
    QString text = path;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString joined = text.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    if (path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")))
        return QStringLiteral("//") + joined;
    if (text.startsWith(QLatin1Char('/')))
        return QLatin1Char('/') + joined;
    return joined;
}

QString kiln_analysercmd::escapeCjk(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5)
            out += QStringLiteral("\\u") + QString::number(c.unicode(), 16);
        else
            out += c;
    }
    return out;
}

QString kiln_analysercmd::pythonLiteral(const QString& text)
{
    QString out = QStringLiteral("u'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            out += QStringLiteral("\\u") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('\'');
}

QString kiln_analysercmd::quotedStringBody(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return out;
}

QString kiln_analysercmd::probeModuleFolder(const GeneralSet& general, const QString& softVersion)
{
    for (auto it = general.pyVersions.cbegin(); it != general.pyVersions.cend(); ++it) {
        if (it.value().contains(softVersion))
            return general.scriptPath + QStringLiteral("/pyd/") + it.key();
    }
    return QString();
}

QString kiln_analysercmd::c4dRequestFile(const QString& runFolder)
{
    return QDir(runFolder).filePath(QStringLiteral("c4d.dat"));
}

bool kiln_analysercmd::writeMaxScript(const QString& scriptFile, const Input& input, const QString& resultFile,
                                      const QString& sceneFile)
{
    const GeneralSet& general = input.general;
    const QString templateFile =
        general.scriptPath + QStringLiteral("/max/") + general.parserScripts.value(kiln_general_types::RENDER_MAX);
    kiln_privatefiles::copyFile(templateFile, scriptFile);
    QString text;
    QFile copied(scriptFile);
    if (copied.open(QIODevice::ReadOnly | QIODevice::Text)) {
        text = QString::fromUtf8(copied.readAll());
        copied.close();
    }
    QFile out(scriptFile);
    if (!kiln_privatefiles::open(out, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream stream(&out);
    const bool oldMax = general.oldMaxVersions.contains(input.project.ProjSetting.soft_version);
    stream.setCodec(oldMax ? QTextCodec::codecForLocale() : QTextCodec::codecForName("UTF-8"));
    // MAXScript reads the result path in the platform's own form (backslashes on Windows), escaped.
    const QString resultNative = QDir::toNativeSeparators(resultFile);
    stream << text;
    stream << QStringLiteral("filein \"%1\"\n")
                  .arg(quotedStringBody(general.scriptPath + QStringLiteral("/max/MaxRenderGlobalsParser.mse")));
    stream << QStringLiteral("gMax.analysis \"%1\" \"%2\"\n")
                  .arg(quotedStringBody(resultNative), quotedStringBody(sceneFile));
    return stream.status() == QTextStream::Ok;
}

kiln_analysercmd::Result kiln_analysercmd::build(Scene& scene, const Input& input, QString& program,
                                                 QStringList& arguments)
{
    const kiln_general_types::Project& project = input.project;
    const GeneralSet& general = input.general;
    if (project.ProjId.isEmpty())
        return Failed;
    const QString folder = workFolder(scene);
    if (folder.isEmpty())
        return Failed;
    kiln_scenetemp::makeSceneFolder(scene.SceneName);
    const QString version = project.ProjSetting.soft_version;
    const QString scriptName = general.parserScripts.value(static_cast<RENDERTYPE>(scene.SceneType));
    const QString scriptFile = scriptName.isEmpty() ? QString() : QDir(folder).filePath(scriptName);
    scene.ResultFile = QDir(folder).filePath(resultFileName(scene, version));

    const QFileInfo result(scene.ResultFile);
    // A Clarisse result is rewritten into the form the job takes (kiln_analysis_result::writeClarisseJson), which
    // the analyser's reader cannot read back: read again, it would tell "Missing outputs".
    const bool readable = scene.SceneType != kiln_general_types::RENDER_CLARISSE;
    if (input.allowReuse && readable && !general.reanalysis && result.exists() && result.size() > 0)
        return Reuse;
    if (input.allowReuse) {
        for (const QString& stale :
             QStringList{scriptFile, scene.ResultFile, scene.ResultFile + QStringLiteral(".log")}) {
            if (!stale.isEmpty())
                QFile::remove(stale);
        }
    }

    const QString sceneFile = toSlashPath(scene.SceneFile.path);
    const QString resultFile = toSlashPath(scene.ResultFile);
    const QString probe = toSlashPath(probeModuleFolder(general, version));
    switch (scene.SceneType) {
    case kiln_general_types::RENDER_MAX:
        program = installedProgram(general.renderListMax, version);
        if (program.isEmpty()) {
            scene.ErrorCode |= noSoftwareBits;
            return Failed;
        }
        writeMaxScript(scriptFile, input, resultFile, sceneFile);
        arguments << QStringLiteral("-silent");
        if (input.mipSwitch)
            arguments << QStringLiteral("-mip");
        arguments << QStringLiteral("-mxs") << QStringLiteral("filein \"%1\"").arg(quotedStringBody(scriptFile));
        return Built;
    case kiln_general_types::RENDER_MAYA: {
        program = installedProgram(general.renderListMaya, version);
        if (program.isEmpty() || probe.isEmpty())
            return Failed;
        const QString python = QStringLiteral("import sys;sys.path.append(%1);from MayaProbe import *;"
                                              "obj = MayaProbe();obj.analyse(%2);")
                                   .arg(pythonLiteral(probe), pythonLiteral(resultFile));
        arguments << QStringLiteral("-proj") << project.ProjSetting.proj_dir;
        if (!project.ProjSetting.autoload_plugin)
            arguments << QStringLiteral("-noAutoloadPlugins");
        arguments << QStringLiteral("-command") << QStringLiteral("python \"%1\"").arg(quotedStringBody(python))
                  << QStringLiteral("-file") << sceneFile;
        return Built;
    }
    case kiln_general_types::RENDER_HOUDINI:
        program = installedProgram(general.renderListHoudini, version);
        if (program.isEmpty() || probe.isEmpty())
            return Failed;
        arguments << sceneFile << QStringLiteral("-c")
                  << QStringLiteral("import sys;sys.path.append(%1);from HoudiniProbe import *;"
                                    "obj = HoudiniProbe();obj.analyse(%2)")
                         .arg(pythonLiteral(probe), pythonLiteral(resultFile));
        return Built;
    case kiln_general_types::RENDER_C4D: {
        program = installedProgram(general.renderListC4d, version);
        if (program.isEmpty() || probe.isEmpty())
            return Failed;
        QJsonObject request;
        request.insert(QStringLiteral("ret"), resultFile);
        request.insert(QStringLiteral("scene"), sceneFile);
        QFile handOver(c4dRequestFile(input.runFolder));
        if (kiln_privatefiles::open(handOver, QIODevice::WriteOnly | QIODevice::Truncate))
            handOver.write(QJsonDocument(request).toJson(QJsonDocument::Indented));
        arguments << QStringLiteral("-nogui");
        return Built;
    }
    case kiln_general_types::RENDER_ELARA:
        program = input.elaraAnalyser;
        arguments << QStringLiteral("-f") << sceneFile << QStringLiteral("-o") << resultFile;
        return Built;
    case kiln_general_types::RENDER_CLARISSE:
        program = installedProgram(general.renderListClarisse, version);
        arguments << sceneFile << QStringLiteral("-info") << QStringLiteral(">") << resultFile;
        return Built;
    default:
        return Failed;
    }
}
