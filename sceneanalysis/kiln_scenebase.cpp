#include "kiln_scenebase.h"

#include "kiln_analysercmd.h"
#include "kiln_global_setting_frame.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_privatefolder.h"
#include "kiln_result_backend.h"
#include "kiln_resultcheck.h"
#include "kiln_runner.h"
#include "kiln_sceneanalysis.h"
#include "kiln_tools.h"

#include <QSettings>
#include <QThread>
#include <QtConcurrent>

using kiln_scene_types::Scene;

namespace {

/// Files handled by scan loops since the program started; the loop pauses before every 50th.
std::atomic<unsigned> g_scanCounter{1};
std::atomic<int> g_scanPauses{0};

int concurrencyLimit()
{
    const QSettings settings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("kiln.sceneanalysis/concurrentnum")).toInt();
}

} // namespace

int kiln_scenebase::scanPauses()
{
    return g_scanPauses;
}

kiln_scenebase::kiln_scenebase(kiln_sceneanalysis* service, QObject* parent)
    : QObject(parent)
    , m_service(service)
{
    qRegisterMetaType<Scene>("kiln_scene_types::Scene");
    qRegisterMetaType<QList<Scene>>("QList<kiln_scene_types::Scene>");
    qRegisterMetaType<kiln_general_types::Project>("kiln_general_types::Project");
    qRegisterMetaType<QList<kiln_general_types::Project>>("QList<kiln_general_types::Project>");
    qRegisterMetaType<kiln_general_types::GeneralSet>("kiln_general_types::GeneralSet");
    qRegisterMetaType<kiln_scene_types::Global_Setting_Frame>("kiln_scene_types::Global_Setting_Frame");

    m_runnerProgram = kiln_paths::applicationPath(kiln_runner::runnerFileName());
    m_runFolder = kiln_privatefolder::prepare(QStringLiteral("analysis"));

    connect(this, &kiln_scenebase::sigAnalysisCreate, service, &kiln_sceneanalysis::sigAnalysisCreate,
            Qt::QueuedConnection);
    connect(this, &kiln_scenebase::sigAnalysisUpdate, service, &kiln_sceneanalysis::onChanged, Qt::QueuedConnection);
    connect(this, &kiln_scenebase::sigAnalysisHelperProgress, service, &kiln_sceneanalysis::sigAnalysisHelperProgress,
            Qt::QueuedConnection);
    connect(this, &kiln_scenebase::sigAnalysisError, service, &kiln_sceneanalysis::onError, Qt::QueuedConnection);
    connect(this, &kiln_scenebase::sigRaiseErrorMsgBox, service, &kiln_sceneanalysis::sigRaiseErrorMsgBox,
            Qt::QueuedConnection);
    connect(this, &kiln_scenebase::sigAnalysisEnd, service, &kiln_sceneanalysis::onEnd, Qt::QueuedConnection);
    connect(this, &kiln_scenebase::sigCompressEnd, service, &kiln_sceneanalysis::onEnd, Qt::QueuedConnection);

    m_processTimer.setInterval(1000);
    m_watchdogThread.setObjectName(QStringLiteral("kiln_scenebase"));
    m_processTimer.moveToThread(&m_watchdogThread);
    m_watchdogThread.start();
    connect(this, &kiln_scenebase::sigAnalysisProcessStartTimer, &m_processTimer, qOverload<>(&QTimer::start));
    connect(this, &kiln_scenebase::sigAnalysisProcessStopTimer, &m_processTimer, &QTimer::stop);
    // The tick runs where the timer does; everything it reports leaves by queued signals.
    connect(&m_processTimer, &QTimer::timeout, this, &kiln_scenebase::slotCheckAnalysisProcess, Qt::DirectConnection);

    service->scan().sync.watcher.setFuture(QtConcurrent::run(this, &kiln_scenebase::scanLoop));
    service->data().waiting.sync.watcher.setFuture(QtConcurrent::run(this, &kiln_scenebase::scheduleLoop));
    service->compress().pendingSync.watcher.setFuture(QtConcurrent::run(this, &kiln_scenebase::compressLoop));
}

kiln_scenebase::~kiln_scenebase()
{
    m_running = false;
    const auto killRunners = [this] {
        {
            const QMutexLocker lock(&m_processLock);
            for (auto it = m_processMap.cbegin(); it != m_processMap.cend(); ++it)
                kiln_runner::killProcessTree(it.key());
            m_processMap.clear();
        }
        const QMutexLocker lock(&m_service->compress().packingSync.mutex);
        if (m_compressProcessId != -1) {
            kiln_runner::killProcessTree(m_compressProcessId);
            m_compressProcessId = -1;
        }
    };
    killRunners();
    stopWatchdog();
    for (kiln_scene_types::SceneQueueSync* sync :
         {&m_service->scan().sync, &m_service->data().waiting.sync, &m_service->compress().pendingSync}) {
        {
            const QMutexLocker lock(&sync->mutex);
            sync->condition.wakeAll();
        }
        sync->watcher.cancel();
        sync->watcher.waitForFinished();
    }
    // A loop that was starting a runner while we stopped may have added one.
    killRunners();
}

void kiln_scenebase::stopWatchdog()
{
    {
        // A tick that is reading a result ends it early.
        const QMutexLocker lock(&m_readerLock);
        if (m_resultReader)
            m_resultReader->stop();
    }
    QMetaObject::invokeMethod(&m_processTimer, [this] {
        m_processTimer.stop();
        m_watchdogThread.quit();
    });
    m_watchdogThread.wait();
}

void kiln_scenebase::setRunFolder(const QString& folder)
{
    m_runFolder = folder;
}

void kiln_scenebase::log(int level, const QString& text, const wchar_t* file, int line)
{
    m_service->log(level, text, file, line);
}

int kiln_scenebase::scanLoop()
{
    kiln_scene_types::SceneScan& scan = m_service->scan();
    while (m_running) {
        QList<kiln_scene_types::ScanRequest> requests;
        {
            QMutexLocker lock(&scan.sync.mutex);
            while (scan.requests.isEmpty()) {
                if (!m_running)
                    return -2;
                scan.sync.condition.wait(&scan.sync.mutex);
            }
            // Taken out whole, so that new drops do not wait for this batch and its pauses.
            requests.swap(scan.requests);
        }
        for (const kiln_scene_types::ScanRequest& request : qAsConst(requests)) {
            for (const Scene& scene : request.scenes) {
                if (!m_running)
                    return -2;
                if (g_scanCounter % 50 == 0) {
                    ++g_scanPauses;
                    QThread::msleep(static_cast<unsigned long>(m_scanPauseMs.load()));
                }
                ++g_scanCounter;
                if (!scene.SceneId.isEmpty())
                    addScene(scene);
            }
        }
    }
    return -2;
}

int kiln_scenebase::scheduleLoop()
{
    kiln_scene_types::SceneData& data = m_service->data();
    while (m_running) {
        QThread::msleep(static_cast<unsigned long>(m_schedulerPauseMs.load()));
        {
            QMutexLocker lock(&data.waiting.sync.mutex);
            while (data.waiting.scenes.isEmpty()) {
                if (!m_running)
                    return -2;
                data.waiting.sync.condition.wait(&data.waiting.sync.mutex);
            }
            const int limit = concurrencyLimit();
            const int waiting = data.waiting.scenes.size();
            const QMutexLocker runningLock(&m_runningLock);
            // The Cinema 4D probe reads one fixed hand-over file: one such scene runs at a time, the others
            // keep their places in the queue.
            bool c4dRunning = false;
            for (const Scene& scene : m_runningScenes.toList())
                c4dRunning = c4dRunning || scene.SceneType == kiln_general_types::RENDER_C4D;
            int next = 0;
            for (int i = 0; i < waiting && next < data.waiting.scenes.size(); ++i) {
                if (m_runningScenes.size() >= limit)
                    break;
                if (data.waiting.scenes.at(next).SceneType == kiln_general_types::RENDER_C4D) {
                    if (c4dRunning) {
                        ++next;
                        continue;
                    }
                    c4dRunning = true;
                }
                m_runningScenes.append(data.waiting.scenes.takeAt(next));
            }
        }
        QList<Scene> running;
        {
            const QMutexLocker lock(&m_runningLock);
            running = m_runningScenes.toList();
        }
        for (const Scene& scene : qAsConst(running)) {
            if (m_service->project(scene.ProjId).ProjId != scene.ProjId) {
                log(kiln_log::Error, QStringLiteral("Miss project: %1").arg(scene.ProjId), KILN_LOG_HERE);
                // Marked here and reported once, by the failed start of this pass.
                const QMutexLocker lock(&m_runningLock);
                const int index = m_runningScenes.indexOf(scene.SceneId);
                if (index >= 0)
                    m_runningScenes[index].ErrorCode = kiln_resultcheck::projectMissingCode;
            }
        }
        if (m_service->general().compressscene) {
            kiln_scene_types::SceneCompress& compress = m_service->compress();
            const QMutexLocker lock(&compress.pendingSync.mutex);
            {
                const QMutexLocker runningLock(&m_runningLock);
                for (int i = 0; i < m_runningScenes.size(); ++i) {
                    Scene& scene = m_runningScenes[i];
                    if (scene.AnalysisStatus != 2 && scene.CompressState == 0) {
                        scene.AnalysisStatus = 1;
                        scene.CompressState = 1;
                        compress.pending.append(scene);
                    }
                }
            }
            compress.pendingSync.condition.wakeAll();
        }
        {
            const QMutexLocker lock(&m_runningLock);
            running = m_runningScenes.toList();
        }
        for (int i = running.size() - 1; i >= 0 && m_running; --i) {
            if (running.at(i).AnalysisStatus != 2)
                startAnalysis(running.at(i));
        }
    }
    return -2;
}

int kiln_scenebase::compressLoop()
{
    kiln_scene_types::SceneCompress& compress = m_service->compress();
    while (m_running) {
        Scene scene;
        {
            QMutexLocker lock(&compress.pendingSync.mutex);
            while (compress.pending.isEmpty()) {
                if (!m_running)
                    return -2;
                compress.pendingSync.condition.wait(&compress.pendingSync.mutex);
            }
            scene = compress.pending.takeFirst();
        }
        {
            const QMutexLocker lock(&compress.packingSync.mutex);
            m_compressScene = scene;
        }
        compressSceneFile(scene);
    }
    return -2;
}
