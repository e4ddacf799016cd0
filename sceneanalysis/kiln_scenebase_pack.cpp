// Packing scene files with 7-Zip through the runner, and stopping a scene's analysis or packing.
#include "kiln_scenebase.h"

#include "kiln_analysercmd.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"
#include "kiln_result_backend.h"
#include "kiln_runner.h"
#include "kiln_sceneanalysis.h"
#include "kiln_scenetemp.h"
#include "kiln_tools.h"

#include <QDir>
#include <QFile>
#include <QThread>

using kiln_scene_types::Scene;

int kiln_scenebase::makeCompressArgs(Scene& scene, QStringList& arguments)
{
    const QString folder = kiln_analysercmd::workFolder(scene);
    if (folder.isEmpty())
        return -1;
    kiln_scenetemp::makeSceneFolder(scene.SceneName);
    scene.CompressFile = QDir(folder).filePath(scene.SceneId + QStringLiteral(".7z"));
    arguments << QStringLiteral("a") << QStringLiteral("-mx=3") << QStringLiteral("-mmt=2") << QStringLiteral("-t7z")
              << scene.CompressFile << scene.SceneFile.path;
    QFile::remove(scene.CompressFile);
    return 6;
}

int kiln_scenebase::runCompressProcess(const QString& program, const QString& arguments)
{
    kiln_scene_types::SceneQueueSync& packing = m_service->compress().packingSync;
    const QString statusFile = kiln_runner::newFileName(QStringLiteral(".ret"));
    const QString paramFile = kiln_runner::writeParamFile(m_runFolder, program, arguments, -1, statusFile);
    qint64 pid = 0;
    {
        const QMutexLocker lock(&packing.mutex);
        if (m_compressScene.AnalysisStatus == 11)
            return -1;
        if (!kiln_runner::start(m_runnerProgram, m_runFolder, paramFile, &pid)) {
            m_compressProcessId = -1;
            return -1;
        }
        m_compressProcessId = pid;
    }
    for (;;) {
        QThread::msleep(static_cast<unsigned long>(m_packingPollMs.load()));
        const QMutexLocker lock(&packing.mutex);
        if (m_compressProcessId != -1 && kiln_runner::isRunnerProcess(m_compressProcessId) && m_running)
            continue;
        m_compressProcessId = -1;
        break;
    }
    QStringList problems;
    const int status = kiln_runner::readProcessResult(m_runFolder, statusFile, &problems);
    for (const QString& problem : qAsConst(problems))
        log(kiln_log::Info, problem, KILN_LOG_HERE);
    // Only a 7-Zip that ran to its end with exit code 0 packed the scene; a cut-off archive may be partial.
    return status == kiln_runner::Ended ? 6 : -1;
}

void kiln_scenebase::compressSceneFile(Scene scene)
{
    kiln_scene_types::SceneCompress& compress = m_service->compress();
    QStringList argumentList;
    const int prepared = makeCompressArgs(scene, argumentList);
    scene.CompressState = 2;
    Q_EMIT sigAnalysisUpdate(scene);
    {
        const QMutexLocker lock(&compress.packingSync.mutex);
        compress.packing.append(scene);
        m_compressScene.CompressFile = scene.CompressFile;
        m_compressScene.CompressState = 2;
    }
    const int result = prepared == 6 ? runCompressProcess(kiln_tools::sevenZipProgram(kiln_paths::applicationDir()),
                                                          kiln_runner::joinArguments(argumentList))
                                     : -1;
    bool stopped = false;
    {
        const QMutexLocker lock(&compress.packingSync.mutex);
        compress.packing.removeAll(scene.SceneId);
        stopped = m_compressScene.AnalysisStatus == 11;
        m_compressScene = Scene();
    }
    if (stopped) {
        QFile::remove(scene.CompressFile);
        return;
    }
    scene.CompressState = 3;
    if (result == -1 || !QFile::exists(scene.CompressFile)) {
        QFile::remove(scene.CompressFile);
        scene.CompressFile.clear();
    } else {
        // 7-Zip made it with the umask's modes.
        kiln_privatefiles::restrictFile(scene.CompressFile);
    }
    Q_EMIT sigCompressEnd(scene);
}

void kiln_scenebase::stop(const QString& sceneId)
{
    QList<Scene> running;
    {
        const QMutexLocker lock(&m_runningLock);
        running = m_runningScenes.toList();
    }
    for (const Scene& scene : qAsConst(running)) {
        if (scene.SceneId == sceneId)
            stopAnalysis(scene);
    }
    bool packing = false;
    {
        const QMutexLocker lock(&m_service->compress().packingSync.mutex);
        packing = !sceneId.isEmpty() && m_compressScene.SceneId == sceneId;
    }
    if (packing)
        stopCompress();
}

void kiln_scenebase::stopAnalysis(const Scene& scene)
{
    {
        const QMutexLocker lock(&m_processLock);
        bool found = false;
        for (auto it = m_processMap.begin(); it != m_processMap.end(); ++it) {
            if (it.value().scene.SceneId == scene.SceneId) {
                kiln_runner::killProcessTree(it.key());
                QFile::remove(QDir(m_runFolder).filePath(it.value().statusFile));
                m_processMap.erase(it);
                found = true;
                break;
            }
        }
        // Its runner may be starting right now on the scheduler's thread: that start ends it.
        if (!found)
            m_stoppedStarts.insert(scene.SceneId);
        if (m_c4dSceneId == scene.SceneId) {
            m_c4dSceneId.clear();
            QFile::remove(kiln_analysercmd::c4dRequestFile(m_runFolder));
        }
    }
    {
        // Only the reader of this scene: another scene's evaluation goes on.
        const QMutexLocker lock(&m_readerLock);
        if (m_resultReader && m_readerSceneId == scene.SceneId) {
            m_readerStopped = true;
            m_resultReader->stop();
        }
    }
    {
        kiln_scene_types::SceneQueue& waiting = m_service->data().waiting;
        const QMutexLocker lock(&waiting.sync.mutex);
        waiting.sync.condition.wakeAll();
    }
    log(kiln_log::Info, QStringLiteral("Analysis stopped: sceneId %1!").arg(scene.SceneId), KILN_LOG_HERE);
}

void kiln_scenebase::stopCompress()
{
    kiln_scene_types::SceneCompress& compress = m_service->compress();
    QString sceneId;
    {
        const QMutexLocker lock(&compress.packingSync.mutex);
        sceneId = m_compressScene.SceneId;
        m_compressScene.AnalysisStatus = 11;
        if (m_compressProcessId != -1) {
            kiln_runner::killProcessTree(m_compressProcessId);
            m_compressProcessId = -1;
            if (!m_compressScene.CompressFile.isEmpty())
                QFile::remove(m_compressScene.CompressFile);
            m_compressScene.CompressFile.clear();
        }
    }
    {
        const QMutexLocker lock(&compress.pendingSync.mutex);
        compress.pendingSync.condition.wakeAll();
    }
    log(kiln_log::Info, QStringLiteral("Compress stopped: sceneId %1!").arg(sceneId), KILN_LOG_HERE);
}
