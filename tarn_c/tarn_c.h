#pragma once

#include "tarn_c_export.h"
#include "tarn_types.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class TarnClientPrivate;

/**
 * The transfer client: the one class of tarn_c that callers use. A transfer goes in two steps: build
 * (BuildTransferTask(s), answered by SigCreate with the new tasks and their ids, and SigExistTasks with tasks the
 * client already holds), then dispatch (DispatchTransTask with the created tasks). Nothing moves before dispatch.
 *
 * The client lives in the thread that creates it, which must run an event loop: most signals are re-emitted
 * queued into it. SigFinish, SigFailure and SigRetrans are emitted on the core's thread, and SigCreate and
 * SigExistTasks of a build on the build loop's thread; receivers in other threads connect them queued.
 * One client per process: it configures the transfer log and shuts it down again.
 */
class TARN_C_EXPORT TarnClient : public QObject
{
    Q_OBJECT

public:
    /// @p logConfigPath: log4cpp properties; empty selects "tarn_c.log4cpp.properties" in the program folder.
    explicit TarnClient(const QString& logConfigPath = QString());
    ~TarnClient() override;

    void ActivateUnreadyTasks(const QMap<QString, QString>& paths);
    void BuildTransferTask(TarnTransTask task);
    void BuildTransferTasks(QList<TarnTransTask> tasks);
    void DispatchTransTask(const QList<TarnTransTask>& tasks, TARNCMDTYPE type);
    void DispatchTransTask(const TarnTransTask& task);
    void Cancel(qint64 id, TARNCMDTYPE type);
    void CancelList(QList<qint64> ids, TARNCMDTYPE type);
    void CancelAll(TARNCMDTYPE type);
    void Pause(qint64 id, TARNCMDTYPE type);
    void PauseList(QList<qint64> ids, TARNCMDTYPE type);
    void PauseAll(TARNCMDTYPE type);
    void PriorityTransfer(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SetTarnParams(TarnTransConfig config);
    /// Type 1: n downloads and 2n listings at once; type 2: n uploads and 2n folder creations.
    void SetMaxConcurrence(TARNCMDTYPE type, int n);
    /// Gives fresh ids to paused tasks the client does not hold: SigStart, then SigExistTasks.
    void StartPausedTask(const QList<TarnTransTask>& tasks, TARNCMDTYPE type);

    /// The core's counters, as SigSysStatus reports them; for tests and the status view.
    TarnClientSysStatus SysStatus() const;

Q_SIGNALS:
    /// New tasks of one type, each with its id (a folder creation the client already holds goes out with id -1).
    void SigCreate(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    /// Paused tasks started again, each with a fresh id in place of its old one.
    void SigStart(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SigFinish(TarnTransTask task);
    /// A task failed for good; its errorText says why.
    void SigFailure(TarnTransTask task);
    /// A failed task was queued again, with one retransmission less.
    void SigRetrans(TarnTransTask task);
    /// A cancel ended; @p ok is false when a single task to cancel was found nowhere.
    void SigCancelEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool ok);
    void SigPauseEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool ok);
    /// Once a second per direction with running requests: the sum of their rates in Mbit/s.
    void SigTotalRate(double rate, TARNCMDTYPE type);
    void SigTaskProgress(TarnTransTask task, TarnProgress progress);
    void SigSysStatus(TarnClientSysStatus status);
    void SigConnectionInfo(QList<TarnConnectionInfo> connections);
    /// Tasks the client already held (queued, parked or running), so not created or started again.
    void SigExistTasks(QList<TarnTransTask> tasks);
    void SigPriorityFinish(QList<TarnTransTask> tasks, TARNCMDTYPE type);

public Q_SLOTS:
    /// Runs on the core's build loop (direct connection only: @p mark is the waiting build request's mark).
    void SlotBuildTransferTasks(QList<TarnTransTask> tasks, int& mark);

private:
    TarnClientPrivate* m_core = nullptr;
};
