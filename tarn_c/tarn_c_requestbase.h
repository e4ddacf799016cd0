#pragma once

#include "tarn_c_export.h"
#include "tarn_types.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QSet>
#include <QTimer>

#include <atomic>

class TarnClientPrivate;
class TarnRequestBase;

/**
 * Base of the pools of the transfer methods: what the requests of one method share (connections, jobs), a
 * timer for the subclass's own check, and the news that the set of requests working with one server changed.
 */
class TARN_C_EXPORT TarnPoolBase : public QObject
{
    Q_OBJECT

public:
    explicit TarnPoolBase(QObject* parent = nullptr);
    ~TarnPoolBase() override;

    /// Emits TarnConnectionChanged(@p id) and tells every watching request, so it divides its limits anew.
    void NotifyConnectionChanged(const QString& id);
    /// A request that follows the news; a request is told at most once per notice.
    void Watch(TarnRequestBase* request);
    /// After this returns, @p request is not being told and will not be told again.
    void Unwatch(TarnRequestBase* request);

Q_SIGNALS:
    /// The number of requests working with the server @p id changed.
    void TarnConnectionChanged(QString id);

protected:
    std::atomic<bool> m_alive{true};
    QTimer m_timer;
    QMutex m_mutex; ///< guards the subclass's containers

private:
    // Calls run under this lock, so an unwatched request is never called while it is being deleted.
    QMutex m_watchMutex;
    QSet<TarnRequestBase*> m_watchers;
};

/**
 * One transfer stream, run on a thread of Qt's global pool: it works through its first task and further tasks
 * of the same type and method that it takes from the core, then quits with SigQuit. The core owns and deletes
 * it; the thread pool never does. Task and progress are guarded by the request's own lock, since the core and
 * its monitor read them while run() moves on to the next task.
 */
class TARN_C_EXPORT TarnRequestBase : public QObject, public QRunnable
{
    Q_OBJECT

public:
    TarnRequestBase(const TarnTransTask& task, TarnClientPrivate* core, int method);
    ~TarnRequestBase() override;

    virtual void Startup() = 0;
    /// Last call of every run(): gives up what the request holds, reports a pause or cancel, emits SigQuit.
    virtual void Cleanup() = 0;
    virtual void WatchConnectionChanged() = 0;
    virtual TARNCMDTYPE GetType() const;
    virtual TarnTransTask GetTask() const;
    virtual int GetSocket() const;
    virtual TarnProgress GetProgress() const;
    virtual TarnConnectionInfo GetConnectionInfo() const = 0;
    virtual void ResetProgress();
    /// Divides the limits of this request's direction in @p config among @p nCount requests to one server.
    virtual void ApplyTarnParams(TarnTransConfig& config, int nCount);
    virtual void PauseBegin(qint64 nId) = 0;
    virtual void CancelBegin(qint64 nId) = 0;
    virtual bool _applyConnector() = 0;
    virtual bool _freeConnector() = 0;

    /// Base part of every run(): marks the request started and takes it off the start-up check.
    void run() override;

    int GetMethod() const { return m_method; }
    bool IsStarted() const { return m_started; }
    /// True once run() has returned; the core may then delete the request.
    bool IsFinished() const { return m_finished; }
    /**
     * Takes the task from a request that has not started, so a late start does nothing. Start and discard are
     * decided under one lock: false, and nothing changed, when run() has already begun.
     */
    bool DiscardTask(TarnTransTask* discarded);

public Q_SLOTS:
    /// The requests working with server @p id changed: divide the limits anew when it is this task's server.
    void OnTarnConnectionChanged(QString id);

Q_SIGNALS:
    void SigQuit(TarnRequestBase* request);
    /// One task ended; @p ok is true for success.
    void SigFinished(TarnTransTask task, bool ok);
    void SigCancelEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool ok);
    void SigPauseEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool ok);
    /// One page of a folder listing: entry path to kind ("file" or a folder kind).
    void SigListDirEnd(QMap<QString, QString> page, TarnTransTask task);

protected:
    /// True when run() may go on: false when the task was discarded before the start.
    bool BeginRun();
    /// Called by a subclass's run() as its last action, after Cleanup().
    void EndRun() { m_finished = true; }
    void SetTask(const TarnTransTask& task);
    bool IsUploadOrDownload() const { return m_type == TARN_UPLOAD || m_type == TARN_DOWNLOAD; }
    /// The connection record every method reports: its own method number, whether it works on a file, its peer.
    TarnConnectionInfo ConnectionInfoOf(int method, bool working, const QString& host, const QString& port) const;
    /// The last line of a pause or cancel asked of the request: "begin pause end..." or "begin cancel end ...".
    static QString StopAskedLine(bool cancel);

    mutable QMutex m_taskMutex; ///< guards m_task and m_progress
    TarnTransTask m_task;
    TarnProgress m_progress;
    TarnClientPrivate* const m_core;
    const int m_method;
    const TARNCMDTYPE m_type;
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_switchPending{false};

private:
    QMutex m_startMutex;
    bool m_discarded = false;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
};

Q_DECLARE_METATYPE(TarnRequestBase*)

/// @p fresh as a task's new configuration: the task keeps its own remaining retransmissions and its
/// retransmission flag, which a cancel or pause may just have cleared.
inline TarnTransConfig tarnConfigKeepingOwnRetry(TarnTransConfig fresh, const TarnTransConfig& own)
{
    fresh.retryNum = own.retryNum;
    fresh.bRetrans = own.bRetrans;
    return fresh;
}
