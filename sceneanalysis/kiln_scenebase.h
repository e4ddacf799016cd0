#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <atomic>

#include "kiln_scene_queues.h"
#include "kiln_scene_types.h"

class kiln_sceneanalysis;
class kiln_result_reader;

/**
 * The engine of the scene analysis. Three loops on the global thread pool: the scan loop turns dropped files into
 * waiting scenes, the scheduler moves waiting scenes into the running list (never more than
 * "kiln.sceneanalysis/concurrentnum", read in every pass) and starts their analysers through the process runner,
 * and the packing loop packs scene files with 7-Zip through the runner. A watchdog in the engine's own thread
 * notices once a second which runners have ended and has their runs evaluated; that thread is not the
 * user-interface thread, so reading results never holds up the window, nor a busy window the analyses.
 *
 * The engine reaches the service's shared records through its accessors and reports every change of a scene by a
 * queued signal. Its intervals are the defaults below; tests shorten them through the setters.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_scenebase : public QObject
{
    Q_OBJECT
public:
    /// The runner's entry for one analysis run: the scene as it was at the start and the runner's status file.
    struct ProcessEntry
    {
        kiln_scene_types::Scene scene;
        QString statusFile;
    };

    kiln_scenebase(kiln_sceneanalysis* service, QObject* parent = nullptr);
    ~kiln_scenebase() override;

    /// 6 with program and arguments set, 5 when an earlier result can be read again, -1 when no command can be
    /// built. @p reuse allows the reuse and the deletion of stale files (the start of an analysis).
    int buildCmd(kiln_scene_types::Scene& scene, QString& program, QString& arguments, bool reuse);
    /**
     * The checks and the identity of dropped files, on the caller's thread: one scene per file, an empty SceneId
     * where the file is refused (told to the user as the checks say) or its scene is known already. The scenes
     * count as known from now on, so a second drop of a file before the scan loop queues it takes nothing in.
     */
    QList<kiln_scene_types::Scene> takeIn(const QStringList& files, const QString& projId);
    /// Ends the analysis of that scene if it runs, and its packing if it is being packed.
    void stop(const QString& sceneId);

    /// The running list and its lock; the service removes scenes from it holding the lock.
    kiln_scene_types::SceneList& runningList() { return m_runningScenes; }
    QMutex& runningLock() { return m_runningLock; }

    /// The folder where runner files, `c4d.dat` and the runners' working folder are; created 0700 by default.
    QString runFolder() const { return m_runFolder; }
    void setRunFolder(const QString& folder);
    void setRunnerProgram(const QString& program) { m_runnerProgram = program; }
    QString runnerProgram() const { return m_runnerProgram; }
    /// Before the first run: the watchdog's timer lives on the engine's thread.
    void setWatchdogInterval(int ms) { m_processTimer.setInterval(ms); }
    void setPackingPollInterval(int ms) { m_packingPollMs = ms; }
    void setSchedulerPause(int ms) { m_schedulerPauseMs = ms; }
    void setScanPause(int ms) { m_scanPauseMs = ms; }
    /// Milliseconds per minute of the analysis time-out setting.
    void setTimeoutMinute(qint64 ms) { m_timeoutMinuteMs = ms; }
    /// Number of scan pauses made since the program started.
    static int scanPauses();

Q_SIGNALS:
    void sigGetGeneralConfig(QString key, QVariant& value);
    void sigAnalysisCreate(kiln_scene_types::Scene scene);
    void sigAnalysisUpdate(kiln_scene_types::Scene scene);
    void sigAnalysisEnd(kiln_scene_types::Scene scene);
    void sigAnalysisError(kiln_scene_types::Scene scene);
    void sigCompressEnd(kiln_scene_types::Scene scene);
    void sigRaiseErrorMsgBox(QString text);
    void sigLog(QString text, const wchar_t* file, int line);
    void sigAnalysisHelperProgress(kiln_scene_types::Scene scene);
    void sigAnalysisProcessStartTimer();
    void sigAnalysisProcessStopTimer();

public Q_SLOTS:
    void slotCheckAnalysisProcess();

private:
    int scanLoop();
    int scheduleLoop();
    int compressLoop();

    /// One file of takeIn; false when it is refused.
    bool takeInFile(const QString& path, const QString& projId, kiln_scene_types::Scene& scene);
    /// Shows a scene taken in and puts it on the waiting queue.
    void addScene(const kiln_scene_types::Scene& scene);
    bool isKnownScene(const QString& sceneId);
    void startAnalysis(kiln_scene_types::Scene scene);
    void startProcess(const QString& program, const QString& arguments, kiln_scene_types::Scene& scene);
    void analysisEnd(kiln_scene_types::Scene& scene, int code);
    void readResult(kiln_scene_types::Scene& scene);
    void checkResult(kiln_scene_types::Scene& scene, int code);
    void updateRunning(const kiln_scene_types::Scene& scene);
    void removeRunning(const QString& sceneId);
    qint64 timeoutMs() const;

    void compressSceneFile(kiln_scene_types::Scene scene);
    int makeCompressArgs(kiln_scene_types::Scene& scene, QStringList& arguments);
    int runCompressProcess(const QString& program, const QString& arguments);
    void stopAnalysis(const kiln_scene_types::Scene& scene);
    void stopCompress();
    void stopWatchdog();

    void log(int level, const QString& text, const wchar_t* file, int line);

    kiln_sceneanalysis* const m_service;
    QMutex m_readerLock; ///< guards the reader and its scene id
    kiln_result_reader* m_resultReader = nullptr;
    QString m_readerSceneId;
    bool m_readerStopped = false;
    kiln_scene_types::SceneList m_runningScenes;
    kiln_scene_types::Scene m_compressScene; ///< guarded by the lock of the packing list
    QMutex m_runningLock;
    QMutex m_takenInLock;
    QSet<QString> m_takenIn; ///< scenes taken in and not yet queued; guarded by m_takenInLock
    QMutex m_processLock;
    QMap<qint64, ProcessEntry> m_processMap;
    qint64 m_compressProcessId = -1; ///< guarded by the lock of the packing list
    QString m_c4dSceneId;            ///< the one Cinema 4D run; guarded by m_processLock
    QSet<QString> m_stoppedStarts;   ///< scenes stopped while their start was under way; guarded by m_processLock
    std::atomic<bool> m_running{true};
    QThread m_watchdogThread;
    QTimer m_processTimer; ///< lives on m_watchdogThread
    QString m_runFolder;
    QString m_runnerProgram;
    std::atomic<int> m_packingPollMs{1000};
    std::atomic<int> m_schedulerPauseMs{200};
    std::atomic<int> m_scanPauseMs{1000};
    std::atomic<qint64> m_timeoutMinuteMs{60000};
};
