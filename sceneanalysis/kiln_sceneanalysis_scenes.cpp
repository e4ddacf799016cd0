// The scene lifecycle slots of the analysis service: restore, intake, the engine's reports and the user's
// commands from the scene list.
#include "kiln_sceneanalysis.h"

#include "kiln_analysercmd.h"
#include "kiln_log.h"
#include "kiln_result_backend.h"
#include "kiln_resultcheck.h"
#include "kiln_safename.h"
#include "kiln_scenebase.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

using kiln_scene_types::Scene;
using kiln_scene_types::SceneQueue;

namespace {
enum QueueNumber { QueueA = 0, QueueD = 1, QueueB = 2, QueueE = 3, QueueC = 4 };
/// Files of a drop taken in and handed to the store at a time.
constexpr int kTakeInSlice = 250;
} // namespace

bool kiln_sceneanalysis::queueHolds(int number, const QString& sceneId)
{
    SceneQueue* queue = m_data.queue(number);
    if (!queue)
        return false;
    const QMutexLocker lock(&queue->sync.mutex);
    return queue->scenes.contains(sceneId);
}

bool kiln_sceneanalysis::queueCopy(int number, const QString& sceneId, Scene* copy)
{
    SceneQueue* queue = m_data.queue(number);
    if (!queue)
        return false;
    const QMutexLocker lock(&queue->sync.mutex);
    const int index = queue->scenes.indexOf(sceneId);
    if (index < 0)
        return false;
    *copy = queue->scenes.at(index);
    return true;
}

bool kiln_sceneanalysis::anyQueueCopy(const QString& sceneId, Scene* copy)
{
    for (const int number : {QueueE, QueueA, QueueD, QueueB, QueueC}) {
        if (queueCopy(number, sceneId, copy))
            return true;
    }
    return false;
}

void kiln_sceneanalysis::onInsertQueue(QList<Scene> scenes, int number, bool append)
{
    SceneQueue* queue = m_data.queue(number);
    if (!queue)
        return;
    const QMutexLocker lock(&queue->sync.mutex);
    if (append)
        queue->scenes.append(scenes);
    else
        queue->scenes.prepend(scenes);
    if (number == QueueA)
        queue->sync.condition.wakeAll();
}

void kiln_sceneanalysis::onUpdateQueue(QList<Scene> scenes, int number)
{
    SceneQueue* queue = m_data.queue(number);
    if (!queue)
        return;
    const QMutexLocker lock(&queue->sync.mutex);
    for (const Scene& scene : qAsConst(scenes)) {
        const int index = queue->scenes.indexOf(scene.SceneId);
        if (index >= 0)
            queue->scenes[index] = scene;
    }
}

void kiln_sceneanalysis::onRemoveQueue(QList<Scene> scenes, int number)
{
    SceneQueue* queue = m_data.queue(number);
    if (!queue)
        return;
    const QMutexLocker lock(&queue->sync.mutex);
    for (const Scene& scene : qAsConst(scenes))
        queue->scenes.removeAll(scene.SceneId);
}

void kiln_sceneanalysis::writeResultJson(const Scene& scene)
{
    kiln_result_backend* backend = m_backend;
    if (!backend)
        return;
    const kiln_general_types::GeneralSet settings = general();
    const bool sceneOnly = settings.uploadsenceonly;
    const int packageType = settings.maxpackagetype;
    m_resultWriter.run(
        [backend, scene, sceneOnly, packageType] { backend->writeResultJson(scene, sceneOnly, packageType); });
}

bool kiln_sceneanalysis::isPluginPath(const QString& path) const
{
    const QString root = QFileInfo(pluginFolder()).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !file.isEmpty() && kiln_safename::isUnder(root, file);
}

void kiln_sceneanalysis::removeOwnedFile(const Scene& scene, const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QString work = QFileInfo(kiln_analysercmd::workFolder(scene)).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    if ((!work.isEmpty() && kiln_safename::isUnder(work, file)) || isPluginPath(path))
        QFile::remove(path);
}

void kiln_sceneanalysis::completeScene(Scene& scene)
{
    writeResultJson(scene);
    scene.AnalysisStatus = 3;
    log(kiln_log::Database,
        QStringLiteral("onEnd--state:%1, compress:%2, scene:%3")
            .arg(scene.AnalysisStatus)
            .arg(scene.CompressState)
            .arg(scene.SceneName),
        KILN_LOG_HERE);
    Q_EMIT sigAnalysisEnd(scene);
}

void kiln_sceneanalysis::resetScene(Scene& scene)
{
    scene.AnalysisStatus = 1;
    scene.CompressState = 0;
    removeOwnedFile(scene, scene.CompressFile);
    scene.CompressFile.clear();
    scene.AnalysisResult = kiln_scene_types::SceneResult();
    scene.ErrorMsg.clear();
    scene.ErrorCode = 0;
    scene.SetParam = false;
    removeOwnedFile(scene, scene.ResultFile);
    removeOwnedFile(scene, scene.ResultFile + QStringLiteral(".log"));
    scene.ResultFile.clear();
}

void kiln_sceneanalysis::removeFromRunning(const QList<Scene>& scenes)
{
    const QMutexLocker lock(&m_engine->runningLock());
    for (const Scene& scene : scenes)
        m_engine->runningList().removeAll(scene.SceneId);
}

void kiln_sceneanalysis::onScanDrop(QStringList files, QString projId)
{
    // The files the user handed over are scenes on the disk before this returns: a client killed a moment after
    // the project was chosen finds them at its next start. The scan loop then shows and queues them at its pace.
    // They go to the store a slice at a time, so that it converts and writes the first while the rest are taken in.
    QList<Scene> scenes;
    QStringList stored;
    for (int from = 0; from < files.size(); from += kTakeInSlice) {
        const QList<Scene> slice = m_engine->takeIn(files.mid(from, kTakeInSlice), projId);
        stored += queueForStore(slice);
        scenes += slice;
    }
    if (!stored.isEmpty()) {
        Q_EMIT sigFlushDb();
        // One line a scene, written at once: thousands of log writes would hold the window as long as the store.
        log(kiln_log::Database, stored.join(QLatin1Char('\n')), KILN_LOG_HERE);
    }
    const QMutexLocker lock(&m_scan.sync.mutex);
    m_scan.requests.append(kiln_scene_types::ScanRequest(files, projId, scenes));
    m_scan.sync.condition.wakeAll();
}

QStringList kiln_sceneanalysis::queueForStore(const QList<Scene>& scenes)
{
    QList<Scene> taken;
    QStringList lines;
    for (const Scene& scene : scenes) {
        if (scene.SceneId.isEmpty())
            continue;
        taken.append(scene);
        lines.append(QStringLiteral("onCreate-stored: %1- %2").arg(scene.SceneId, scene.SceneName));
    }
    if (!taken.isEmpty())
        Q_EMIT sigInsertIntoDb(taken);
    return lines;
}

void kiln_sceneanalysis::onLoadScene(QList<Scene> scenes)
{
    log(kiln_log::Database, QStringLiteral("onLoadScene--Begin--count:%1").arg(scenes.size()), KILN_LOG_HERE);
    const StoredScenes stored = sortStored(scenes);
    if (stored.handedOver.isEmpty()) {
        placeStored(stored);
        return;
    }
    // Stored as handed over before the upload side sees them, as a commit from the page is. The whole load waits
    // for the store with them, so the engine, the page and the upload side hear of the stored scenes in the same
    // order as ever.
    Q_EMIT sigUpdateFromDb(stored.handedOver);
    afterStoreFlush([this, stored] { placeStored(stored); });
}

kiln_sceneanalysis::StoredScenes kiln_sceneanalysis::sortStored(const QList<Scene>& scenes)
{
    const kiln_general_types::GeneralSet settings = general();
    StoredScenes stored;
    for (Scene scene : scenes) {
        if (scene.AnalysisStatus == 11) {
            Q_EMIT sigRemoveFromDb({scene});
            continue;
        }
        if (scene.SceneId.isEmpty())
            continue;
        const bool projectMissing = project(scene.ProjId).ProjId.isEmpty() || scene.ProjId.isEmpty();
        if (projectMissing) {
            scene.AnalysisStatus = 4;
            log(kiln_log::Error, QStringLiteral("miss project %1!").arg(scene.ProjId), KILN_LOG_HERE);
            scene.ErrorCode = kiln_resultcheck::projectMissingCode;
            stored.queued[QueueC].append(scene);
        } else if (scene.AnalysisStatus == 10) {
            stored.queued[QueueE].append(scene);
            continue;
        } else if (scene.AnalysisStatus == 3 || (scene.AnalysisStatus == 7 && !settings.analysiserror)) {
            if (!settings.setargument) {
                scene.AnalysisStatus = 10;
                stored.handedOver.append(scene);
                continue;
            }
            stored.queued[QueueB].append(scene);
        } else if (scene.AnalysisStatus == 4 || scene.AnalysisStatus == 5 || scene.AnalysisStatus == 7) {
            stored.queued[QueueC].append(scene);
        } else if (scene.AnalysisStatus == 6) {
            stored.queued[QueueD].append(scene);
        } else if (scene.AnalysisStatus == 1) {
            stored.queued[QueueA].append(scene);
        } else if (scene.AnalysisStatus == 2 || scene.AnalysisStatus == 8 || scene.AnalysisStatus == 9) {
            scene.AnalysisStatus = 1;
            scene.ErrorCode = 0;
            scene.ErrorMsg.clear();
            scene.ResultFile.clear();
            scene.AnalysisResult = kiln_scene_types::SceneResult();
            scene.CompressState = 0;
            scene.CompressFile.clear();
            stored.queued[QueueA].append(scene);
        }
        if (!stored.shown.contains(scene)) {
            log(kiln_log::Database, QStringLiteral("onLoadScene--load: %1- %2").arg(scene.SceneId, scene.SceneName),
                KILN_LOG_HERE);
            stored.shown.append(scene);
        }
    }
    return stored;
}

void kiln_sceneanalysis::placeStored(const StoredScenes& stored)
{
    for (const int number : {QueueA, QueueD, QueueB, QueueE, QueueC}) {
        if (!stored.queued[number].isEmpty())
            onInsertQueue(stored.queued[number], number, true);
    }
    if (!stored.handedOver.isEmpty()) {
        onInsertQueue(stored.handedOver, QueueE, true);
        Q_EMIT sigUpload(stored.handedOver);
    }
    log(kiln_log::Database, QStringLiteral("onLoadScene--End--count:%1").arg(stored.shown.size()), KILN_LOG_HERE);
    Q_EMIT sigLoadSceneForUi(stored.shown.toList());
    const QMutexLocker lock(&m_data.waiting.sync.mutex);
    m_data.waiting.sync.condition.wakeAll();
}

void kiln_sceneanalysis::onUpdate(Scene scene)
{
    Q_EMIT sigUpdateFromDb({scene});
}

void kiln_sceneanalysis::onChanged(Scene scene)
{
    const QString line = QStringLiteral("onChanged--state:%1, compress:%2, scene:%3");
    log(kiln_log::Database, line.arg(scene.AnalysisStatus).arg(scene.CompressState).arg(scene.SceneName),
        KILN_LOG_HERE);
    if (scene.CompressState == 2)
        scene.AnalysisStatus = queueHolds(QueueB, scene.SceneId) || queueHolds(QueueC, scene.SceneId) ? 9 : 2;
    log(kiln_log::Database, line.arg(scene.AnalysisStatus).arg(scene.CompressState).arg(scene.SceneName),
        KILN_LOG_HERE);
    Q_EMIT sigAnalysisUpdate(scene);
}

void kiln_sceneanalysis::onError(Scene scene)
{
    log(kiln_log::Database,
        QStringLiteral("onError--state:%1, compress:%2, scene:%3")
            .arg(scene.AnalysisStatus)
            .arg(scene.CompressState)
            .arg(scene.SceneName),
        KILN_LOG_HERE);
    if (scene.AnalysisStatus == 11)
        return;
    if (scene.CompressState != 0 && scene.AnalysisStatus != 4 && scene.AnalysisStatus != 5) {
        bool packing = false;
        {
            const QMutexLocker lock(&m_compress.packingSync.mutex);
            packing = m_compress.packing.contains(scene.SceneId);
        }
        Scene ended;
        if (queueCopy(QueueB, scene.SceneId, &ended)) {
            scene.CompressState = ended.CompressState;
            scene.CompressFile = ended.CompressFile;
        } else {
            onInsertQueue({scene}, QueueC, true);
            scene.AnalysisStatus = packing ? 9 : 8;
            Q_EMIT sigAnalysisUpdate(scene);
            return;
        }
    }
    writeResultJson(scene);
    onInsertQueue({scene}, QueueC, true);
    Q_EMIT sigAnalysisError(scene);
}

void kiln_sceneanalysis::onEnd(Scene scene)
{
    const QString line = QStringLiteral("onEnd--state:%1, compress:%2, scene:%3");
    log(kiln_log::Database, line.arg(scene.AnalysisStatus).arg(scene.CompressState).arg(scene.SceneName),
        KILN_LOG_HERE);
    if (scene.CompressState == 0 && scene.AnalysisStatus == 3) {
        onInsertQueue({scene}, QueueB, true);
        completeScene(scene);
        return;
    }
    if (scene.CompressState == 3 && scene.AnalysisStatus != 3) {
        Scene held;
        if (queueCopy(QueueC, scene.SceneId, &held)) {
            held.CompressState = scene.CompressState;
            held.CompressFile = scene.CompressFile;
            onUpdateQueue({held}, QueueC);
            log(kiln_log::Database, line.arg(held.AnalysisStatus).arg(held.CompressState).arg(held.SceneName),
                KILN_LOG_HERE);
            if (held.AnalysisStatus == 7)
                writeResultJson(held);
            Q_EMIT sigAnalysisError(held);
        } else if (queueCopy(QueueB, scene.SceneId, &held)) {
            held.CompressState = scene.CompressState;
            held.CompressFile = scene.CompressFile;
            completeScene(held);
            onUpdateQueue({held}, QueueB);
        } else {
            onInsertQueue({scene}, QueueB, true);
        }
        return;
    }
    if ((scene.CompressState == 1 || scene.CompressState == 2) && scene.AnalysisStatus == 3) {
        Scene held;
        if (queueCopy(QueueB, scene.SceneId, &held)) {
            scene.CompressState = held.CompressState;
            scene.CompressFile = held.CompressFile;
            completeScene(scene);
            onUpdateQueue({scene}, QueueB);
        } else {
            scene.AnalysisStatus = 8;
            onInsertQueue({scene}, QueueB, true);
            Q_EMIT sigAnalysisUpdate(scene);
        }
    }
}

void kiln_sceneanalysis::onRemove(QList<Scene> scenes)
{
    Q_EMIT sigRemoveFromDb(scenes);
    onRemoveQueue(scenes, QueueA);
    {
        const QMutexLocker lock(&m_compress.pendingSync.mutex);
        for (const Scene& scene : qAsConst(scenes))
            m_compress.pending.removeAll(scene.SceneId);
    }
    for (const Scene& scene : qAsConst(scenes))
        m_engine->stop(scene.SceneId);
    for (const int number : {QueueD, QueueC, QueueB, QueueE})
        onRemoveQueue(scenes, number);
    removeFromRunning(scenes);
}

void kiln_sceneanalysis::onStartScene(QList<Scene> scenes)
{
    QList<Scene> started;
    for (Scene scene : qAsConst(scenes)) {
        if (scene.AnalysisStatus != 6)
            continue;
        resetScene(scene);
        log(kiln_log::Database,
            QStringLiteral("onStartScene--sceneName:%1, sceneId:%2").arg(scene.SceneName, scene.SceneId),
            KILN_LOG_HERE);
        Q_EMIT sigAnalysisUpdate(scene);
        started.append(scene);
    }
    onRemoveQueue(started, QueueB);
    onRemoveQueue(started, QueueD);
    onInsertQueue(started, QueueA, true);
}

void kiln_sceneanalysis::onPauseScene(QList<Scene> scenes)
{
    QList<Scene> paused;
    for (Scene scene : qAsConst(scenes)) {
        const int status = scene.AnalysisStatus;
        if (status != 1 && status != 2 && status != 8 && status != 9)
            continue;
        scene.AnalysisStatus = 6;
        m_engine->stop(scene.SceneId);
        log(kiln_log::Database,
            QStringLiteral("onPauseScene--sceneName:%1, sceneId:%2").arg(scene.SceneName, scene.SceneId),
            KILN_LOG_HERE);
        Q_EMIT sigAnalysisUpdate(scene);
        paused.append(scene);
    }
    removeFromRunning(paused);
    onRemoveQueue(paused, QueueB);
    onRemoveQueue(paused, QueueA);
    onInsertQueue(paused, QueueD, true);
}

void kiln_sceneanalysis::onRestartScene(QList<Scene> scenes)
{
    QList<Scene> restarted;
    for (Scene scene : qAsConst(scenes)) {
        const int status = scene.AnalysisStatus;
        if (status < 3 || status > 7)
            continue;
        resetScene(scene);
        scene.ProgressText.clear();
        log(kiln_log::Database,
            QStringLiteral("onRestartScene--sceneName:%1, sceneId:%2").arg(scene.SceneName, scene.SceneId),
            KILN_LOG_HERE);
        Q_EMIT sigAnalysisUpdate(scene);
        restarted.append(scene);
    }
    for (const int number : {QueueC, QueueB, QueueE, QueueD})
        onRemoveQueue(restarted, number);
    onInsertQueue(restarted, QueueA, true);
}

void kiln_sceneanalysis::onPriority(QList<Scene> scenes)
{
    const QMutexLocker lock(&m_data.waiting.sync.mutex);
    QList<Scene> kept;
    for (const Scene& scene : qAsConst(scenes)) {
        if (scene.AnalysisStatus != 1)
            continue;
        const int index = m_data.waiting.scenes.indexOf(scene.SceneId);
        if (index < 0)
            continue;
        kept.append(m_data.waiting.scenes.at(index));
        m_data.waiting.scenes.removeAll(scene.SceneId);
    }
    m_data.waiting.scenes.prepend(kept);
    m_data.waiting.sync.condition.wakeAll();
}

void kiln_sceneanalysis::onReset(Scene scene)
{
    Scene held;
    if (queueCopy(QueueC, scene.SceneId, &held)) {
        log(kiln_log::Database, QStringLiteral("onReset:%1 -ok").arg(held.SceneId), KILN_LOG_HERE);
        Q_EMIT sigAnalysisUpdate(held);
        onInsertQueue({held}, QueueB, true);
    } else {
        log(kiln_log::Database, QStringLiteral("onReset:%1 -no").arg(scene.SceneId), KILN_LOG_HERE);
    }
}

void kiln_sceneanalysis::onBuildCmd(Scene scene)
{
    QString program;
    QString arguments;
    m_engine->buildCmd(scene, program, arguments, false);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QLatin1Char('"') + program + QStringLiteral("\" ") + arguments);
}

void kiln_sceneanalysis::onClear()
{
    Q_EMIT sigClearAnalysisDb();
    {
        const QMutexLocker lock(&m_data.waiting.sync.mutex);
        m_data.waiting.scenes.clear();
    }
    QList<Scene> running;
    {
        const QMutexLocker lock(&m_engine->runningLock());
        running = m_engine->runningList().toList();
    }
    for (const Scene& scene : qAsConst(running))
        removeOwnedFile(scene, scene.CompressFile);
    for (const Scene& scene : qAsConst(running))
        m_engine->stop(scene.SceneId);
    {
        const QMutexLocker lock(&m_compress.pendingSync.mutex);
        m_compress.pending.clear();
    }
    for (SceneQueue* queue : {&m_data.paused, &m_data.failed}) {
        QList<Scene> held;
        {
            const QMutexLocker lock(&queue->sync.mutex);
            held = queue->scenes.toList();
            queue->scenes.clear();
        }
        for (const Scene& scene : qAsConst(held))
            removeOwnedFile(scene, scene.CompressFile);
    }
    {
        const QMutexLocker lock(&m_data.ended.sync.mutex);
        m_data.ended.scenes.clear();
    }
    {
        const QMutexLocker lock(&m_engine->runningLock());
        m_engine->runningList().clear();
    }
    Q_EMIT sigClearEnd();
}
