// Prints each figure next to its comparison, as a ratio from one run. Optional argument: the size of the packed
// scene in MB (default 1024).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>

#include "kiln_paths.h"
#include "kiln_resultcheck.h"
#include "kiln_scenebase.h"
#include "kiln_sceneanalysis.h"
#include "kiln_tools.h"

using namespace kiln_general_types;
using kiln_scene_types::Scene;

namespace {

Project mayaProject()
{
    Project p;
    p.ProjId = QStringLiteral("p1");
    p.ProjName = QStringLiteral("bench");
    p.ProjType = RENDER_MAYA;
    p.Suffixs = QStringList{QStringLiteral("ma"), QStringLiteral("mb")};
    p.ProjSetting.soft_version = QStringLiteral("2018");
    return p;
}

void setConcurrency(int count)
{
    QSettings settings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("kiln.sceneanalysis/concurrentnum"), count);
}

void waitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

/// Microseconds per dropped file when @p count files meet @p count existing scenes.
double intakeMicrosPerFile(const QString& folder, int count)
{
    kiln_sceneanalysis service;
    service.engine()->setScanPause(0);
    service.onLoadProjects({mayaProject()});
    QList<Scene> existing;
    for (int i = 0; i < count; ++i) {
        Scene scene;
        scene.SceneId = QStringLiteral("existing-%1").arg(i);
        existing.append(scene);
    }
    service.onInsertQueue(existing, 4, true);
    QStringList files;
    const QString dir = folder + QStringLiteral("/drop%1").arg(count);
    QDir().mkpath(dir);
    for (int i = 0; i < count; ++i) {
        const QString path = dir + QStringLiteral("/s%1.ma").arg(i);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
        files.append(path);
    }
    std::atomic<int> created{0};
    QObject::connect(
        service.engine(), &kiln_scenebase::sigAnalysisCreate, service.engine(), [&created] { ++created; },
        Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    service.onScanDrop(files, mayaProject().ProjId);
    waitUntil([&] { return created == count; });
    return timer.nsecsElapsed() / 1000.0 / count;
}

QString writeResult(const QString& folder, qint64 bytes)
{
    const QString path = folder + QStringLiteral("/result%1.ret").arg(bytes);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("{\"application\": \"maya\", \"layers\": [\n");
    const QByteArray layer =
        "{\"layer_name\": \"layer\", \"renderable\": \"1\", \"cameras\": [{\"renderable\": \"0\"}]},\n";
    while (file.size() < bytes)
        file.write(layer);
    file.write("{\"layer_name\": \"masterLayer\", \"renderable\": \"1\"}]}\n");
    return path;
}

double secondsOf(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    process.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

/// grep -c with its count read back: grep whose output goes to the null device stops at the first match, so its
/// output comes through a pipe.
double grepCountSeconds(const QString& pattern, const QString& path, QByteArray* count)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("grep"), {QStringLiteral("-c"), pattern, path});
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    *count = process.readAllStandardOutput().trimmed();
    return seconds;
}

double textCheckSeconds(const QString& path)
{
    Scene scene;
    scene.SceneType = RENDER_MAYA;
    kiln_scene_types::SceneSubLayer master;
    master.layer_name = QStringLiteral("masterLayer");
    master.renderable = QStringLiteral("1");
    scene.AnalysisResult.layers = {master};
    QElapsedTimer timer;
    timer.start();
    kiln_resultcheck::TextFigures figures;
    kiln_resultcheck::readTextFigures(path, &figures);
    kiln_resultcheck::evaluate(scene, figures);
    return timer.nsecsElapsed() / 1e9;
}

QString writeScene(const QString& path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 i = 0; i < megabytes; ++i) {
        // Half random, half repeated text: a scene is neither noise nor all zeros.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 8);
        for (int j = block.size() / 2; j < block.size(); ++j)
            block[j] = "scene geometry "[j % 15];
        file.write(block);
    }
    return path;
}

/// Seconds from the drop of a scene until its package is reported, with the engine's own intervals.
double packingThroughEngineSeconds(const QString& folder, const QString& scene, const QString& runner)
{
    const QString analyser = folder + QStringLiteral("/slow_analyser.sh");
    QFile script(analyser);
    if (script.open(QIODevice::WriteOnly))
        script.write("#!/bin/sh\nexec sleep 3600\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    GeneralSet general;
    general.compressscene = true;
    general.scriptPath = folder + QStringLiteral("/script");
    general.scriptTempPath = kiln_paths::applicationPath(QStringLiteral("script/temp"));
    general.pyVersions.insert(QStringLiteral("py"), {QStringLiteral("2018")});
    general.renderListMaya.insert(QStringLiteral("2018"), {analyser, QString()});
    setConcurrency(1);
    kiln_sceneanalysis service;
    service.engine()->setRunnerProgram(runner);
    service.onGeneralSetChanged(general);
    service.onLoadProjects({mayaProject()});
    std::atomic<bool> packed{false};
    QObject::connect(
        service.engine(), &kiln_scenebase::sigCompressEnd, service.engine(), [&packed] { packed = true; },
        Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    service.onScanDrop({scene}, mayaProject().ProjId);
    waitUntil([&] { return packed.load(); });
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    const qint64 sceneMegabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath(QStringLiteral("app/data")));
    kiln_paths::setApplicationDir(folder.filePath(QStringLiteral("app")));
    const QString runner = QCoreApplication::applicationDirPath() + QStringLiteral("/kiln_process");
    setConcurrency(0);

    const double small = intakeMicrosPerFile(folder.path(), 1000);
    const double large = intakeMicrosPerFile(folder.path(), 10000);
    std::printf("intake, 1000 files against 1000 scenes:   %8.1f us per file\n", small);
    std::printf(
        "intake, 10000 files against 10000 scenes: %8.1f us per file (ratio %.2f to the 1000 case; flat is 1)\n", large,
        large / small);

    for (const qint64 size : {qint64(1) << 20, qint64(100) << 20}) {
        const QString result = writeResult(folder.path(), size);
        const double ours = textCheckSeconds(result);
        QByteArray lines;
        const double grep = grepCountSeconds(QStringLiteral("renderable"), result, &lines);
        std::printf("result text checks, %4lld MB: %.3f s, grep -c (%s lines) %.3f s: %.2f of grep (goal >= 0.5)\n",
                    size >> 20, ours, lines.constData(), grep, grep / ours);
    }
    const QString big = writeResult(folder.path(), qint64(100) << 20);
    QElapsedTimer timer;
    timer.start();
    kiln_sceneanalysis::pluginSceneId(QStringLiteral("/s/a.max"), big, big);
    const double ours = timer.nsecsElapsed() / 1e9;
    const double md5sum = secondsOf(QStringLiteral("md5sum"), {big});
    std::printf("scene id MD5, 100 MB: %.3f s, md5sum %.3f s: %.2f of md5sum\n", ours, md5sum, md5sum / ours);
    QFile::remove(big);

    const QString scene = writeScene(folder.filePath(QStringLiteral("big.mb")), sceneMegabytes);
    const QString archive = folder.filePath(QStringLiteral("direct.7z"));
    const double direct = secondsOf(kiln_tools::sevenZipProgram(QString()),
                                    {QStringLiteral("a"), QStringLiteral("-mx=3"), QStringLiteral("-mmt=2"),
                                     QStringLiteral("-t7z"), archive, scene});
    QFile::remove(archive);
    const double engine = packingThroughEngineSeconds(folder.path(), scene, runner);
    std::printf("packing %lld MB: through kiln_process %.1f s, 7zz a directly %.1f s: %.2f times + %.1f s "
                "(goal at most 1.1 times + 1 s)\n",
                sceneMegabytes, engine, direct, engine / direct, engine - direct * 1.1);
    return 0;
}
