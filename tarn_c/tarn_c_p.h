#pragma once

#include "tarn_c_export.h"
#include "tarn_c_taskids.h"
#include "tarn_c_tasklist.h"
#include "tarn_types.h"

#include <QFutureWatcher>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <list>
#include <optional>

class TarnConnectorPool;
class TarnPoolBase;
class TarnRequestBase;

enum class TarnStopKind { Cancel, Pause };

/// The tasks of one task type: waiting, parked for a user path, and the requests that run them.
struct TarnTaskQueue
{
    explicit TarnTaskQueue(TARNCMDTYPE queueType, int limit)
        : type(queueType)
        , maxConcurrent(limit)
    {
    }

    const TARNCMDTYPE type;
    QMutex pendingMutex;
    TarnTaskList pending;
    /// Under the pending mutex: the task its loop has taken from the pending list and not yet made a running request
    /// of (-1: none), and a stop asked for it meanwhile, which that loop carries out instead of starting it.
    qint64 startingId = -1;
    std::optional<TarnStopKind> stopAtStart;
    QMutex unreadyMutex;
    QMap<QString, TarnTaskList> unready; ///< by server id, while the configuration's user path is empty
    QMutex runningMutex;
    QList<TarnRequestBase*> runningRequests; ///< owned by the core
    std::atomic<int> maxConcurrent;
    std::atomic<int> pendingCount{0};
    std::atomic<int> runningCount{0};
};

/// Wake-ups of one loop: work arrived, or a place may have become free.
struct TarnLoopControl
{
    QWaitCondition hasWork;
    QWaitCondition slotFree;
    QFutureWatcher<int> watcher;
};

/// A task list waiting to be built, with its mark: 0, 32 (build as paused) or 64 (stop building).
struct TarnBuildRequest
{
    QList<TarnTransTask> tasks;
    int mark = 0; ///< read and written atomically (tarn_mark), handed by reference to the builder
};

/// Atomic access to a build mark, which keeps the builder's int& signature.
namespace tarn_mark {
inline int load(const int& mark)
{
    return __atomic_load_n(&mark, __ATOMIC_ACQUIRE);
}
inline void store(int& mark, int value)
{
    __atomic_store_n(&mark, value, __ATOMIC_RELEASE);
}
} // namespace tarn_mark

/**
 * The transfer client's core: four task queues, the build and queue loops on Qt's global thread pool, the
 * requests of the three methods, outcomes and retransmission, cancel, pause and priority, and the progress
 * monitor. It lives in its own thread, where its slots run; callers reach it through TarnClient.
 */
class TARN_C_EXPORT TarnClientPrivate : public QObject
{
    Q_OBJECT

public:
    /// Makes the request of a task's type and method; null when the method is not available in this build.
    using RequestFactory = std::function<TarnRequestBase*(const TarnTransTask& task, TarnClientPrivate* core)>;

    TarnClientPrivate();
    ~TarnClientPrivate() override;

    // Operations of TarnClient, on the caller's thread.
    int DispatchTransTask(const QList<TarnTransTask>& tasks, TARNCMDTYPE type);
    int DispatchTransTask(const TarnTransTask& task);
    int BuildTransferTasks(const QList<TarnTransTask>& tasks);
    void ActivateUnreadyTasks(const QMap<QString, QString>& paths);
    TarnTransTask FindTask(const TarnTransTask& task);
    /// True when a task with this id is parked, pending or running in any queue.
    bool IsIdHeld(qint64 id);
    /// A new task id (0 to 4294967295) that neither the core nor @p alsoTaken holds.
    qint64 FreshTaskId(const QSet<qint64>& alsoTaken = QSet<qint64>());
    void SetMaxConcurrence(TARNCMDTYPE type, int n);
    void SetTarnParams(TarnTransConfig config);
    void Cancel(qint64 id, TARNCMDTYPE type);
    void CancelList(QList<qint64> ids, TARNCMDTYPE type);
    void CancelAll(TARNCMDTYPE type);
    void Pause(qint64 id, TARNCMDTYPE type);
    void PauseList(QList<qint64> ids, TARNCMDTYPE type);
    void PauseAll(TARNCMDTYPE type);
    void PriorityTransfer(QList<TarnTransTask> tasks, TARNCMDTYPE type);

    // Operations of the requests, on their threads.
    bool TakeNextTask(TARNCMDTYPE type, TarnTransTask& next, int method);
    QString GetLocalMac() const { return m_localMac; }
    void NotifyPools(QString id);
    int CountRunningRequests(QString id, TARNCMDTYPE type);
    void RemoveFromTimeoutCheck(TarnRequestBase* request);

    TarnConnectorPool* connectorPool() const { return m_connectorPool; }
    /// The pools that exist, in the order they are made, told of a changed connection and deleted.
    QList<TarnPoolBase*> pools() const;
    /// Replaces the making of requests; for tests of the core with a stand-in request.
    static void setRequestFactory(RequestFactory factory);
    /// The request that the core makes for @p task by default.
    static TarnRequestBase* createDefaultRequest(const TarnTransTask& task, TarnClientPrivate* core);
    /// The method that serves @p task: own protocol for listings and folder creation, else its direction's.
    static int methodOf(const TarnTransTask& task);
    /// "Type=.. Name=.. ..." as the core's log lines describe a task.
    static QString describe(const TarnTransTask& task);

    /// Counters for tests and the status signal.
    TarnClientSysStatus sysStatus();

Q_SIGNALS:
    void SigCreate(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SigFinish(TarnTransTask task);
    void SigFailure(TarnTransTask task);
    void SigRetrans(TarnTransTask task);
    void SigCancelBegin(qint64 nId, TARNCMDTYPE eType);
    void SigCancelListBegin(QList<qint64> ids, TARNCMDTYPE type);
    void SigCancelAllBegin(TARNCMDTYPE type);
    void SigPauseBegin(qint64 nId, TARNCMDTYPE eType);
    void SigPauseListBegin(QList<qint64> ids, TARNCMDTYPE type);
    void SigPauseAllBegin(TARNCMDTYPE type);
    void SigCancelEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool ok);
    void SigPauseEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool ok);
    void SigTotalRate(double rate, TARNCMDTYPE type);
    void SigTaskProgress(TarnTransTask task, TarnProgress progress);
    void SigSysStatus(TarnClientSysStatus status);
    void SigConnectionInfo(QList<TarnConnectionInfo> connections);
    void SigInitTasks(QList<TarnTransTask> tasks, int& mark);
    void SigExistTasks(QList<TarnTransTask> tasks);
    void SigPriorityFinish(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SigTarnConfig(TarnTransConfig config);

public Q_SLOTS:
    void SlotQuit(TarnRequestBase* request);
    void SlotFinished(TarnTransTask task, bool ok);
    void SlotRetrans(TarnTransTask task, QString by);
    void SlotCancelBegin(qint64 nId, TARNCMDTYPE eType);
    void SlotCancelListBegin(QList<qint64> ids, TARNCMDTYPE type);
    void SlotCancelAllBegin(TARNCMDTYPE type);
    void SlotPauseBegin(qint64 nId, TARNCMDTYPE eType);
    void SlotPauseListBegin(QList<qint64> ids, TARNCMDTYPE type);
    void SlotPauseAllBegin(TARNCMDTYPE type);
    void SlotListDirEnd(QMap<QString, QString> page, TarnTransTask task);
    void SlotTarnConfig(TarnTransConfig config);
    void CheckRunnableThreadStartupTimeout();

private:
    void activateUnreadyNow(const QMap<QString, QString>& paths);
    struct ProgressEntry;
    using StopKind = TarnStopKind;

    TarnTaskQueue* queueOf(TARNCMDTYPE type);
    TarnLoopControl* loopOf(TARNCMDTYPE type);
    int RunQueue(TarnTaskQueue& queue, TarnLoopControl& control);
    int BuildLoop();
    int ProgressMonitor();
    void CollectProgress(TarnTaskQueue& queue, QList<ProgressEntry>& entries);
    void MeasureConnection(ProgressEntry& entry);
    void Park(TarnTaskQueue& queue, const TarnTransTask& task);
    void StartRequest(TarnTaskQueue& queue, const TarnTransTask& task);
    /// Ends the start of the task its loop took: @p request, when there is one, joins the running list unless the
    /// core stops or a stop was asked for the task meanwhile; that stop is returned.
    std::optional<StopKind> EndStarting(TarnTaskQueue& queue, TarnRequestBase* request);
    void ReleaseRequest(TarnTaskQueue& queue, TarnRequestBase* request);
    TarnTransTask TakeQueuedTask(qint64 id, TARNCMDTYPE type);
    /// Asks the loop of @p queue to stop the task it is starting, when that is @p id (-1: whichever it is).
    static bool StopAtStart(TarnTaskQueue& queue, qint64 id, StopKind kind);
    void ReportStopped(const QList<TarnTransTask>& tasks, TARNCMDTYPE type, StopKind kind, bool ok);
    TarnRequestBase* FindRunningRequest(qint64 id, TARNCMDTYPE type);
    QList<TarnTransTask> TakeAllQueued(TarnTaskQueue& queue);
    void MarkBuildRequests(TARNCMDTYPE type, int mark);
    void StopOne(qint64 id, TARNCMDTYPE type, StopKind kind);
    void StopList(QList<qint64> ids, TARNCMDTYPE type, StopKind kind);
    void StopAll(TARNCMDTYPE type, StopKind kind);
    static void AskToStop(TarnRequestBase* request, qint64 id, StopKind kind);
    static QString ReadLocalMac();

    std::atomic<bool> m_active{false};
    QThread m_thread;
    QString m_localMac;
    TarnConnectorPool* m_connectorPool = nullptr;
    TarnPoolBase* m_asperaPool = nullptr; ///< the Aspera method's pool, when that method is built in
    TarnPoolBase* m_ftpPool = nullptr;    ///< the FTP method's pool, when that method is built in
    QMutex m_buildMutex;
    std::list<TarnBuildRequest> m_buildRequests; ///< a list, so the mark being built keeps its address
    TarnTaskQueue m_downloadQueue{TARN_DOWNLOAD, 1};
    TarnTaskQueue m_listQueue{TARN_LIST, 2};
    TarnTaskQueue m_uploadQueue{TARN_UPLOAD, 1};
    TarnTaskQueue m_createDirQueue{TARN_CREATEDIR, 2};
    /// From a random start, so that ids kept from an earlier run seldom lie ahead of the draw.
    TarnTaskIds m_ids{QRandomGenerator::global()->generate()};
    TarnLoopControl m_buildLoop;
    TarnLoopControl m_downloadLoop;
    TarnLoopControl m_listLoop;
    TarnLoopControl m_uploadLoop;
    TarnLoopControl m_createDirLoop;
    TarnLoopControl m_monitorLoop;
    QMutex m_monitorMutex; ///< for the monitor's wait between reports, so the destructor can end it at once
    QMutex m_timeoutMutex;
    QMap<TarnRequestBase*, qint64> m_timeoutCheckQueue;
    QTimer* m_checkTimer = nullptr; ///< a child, so it lives in the core's thread
};
