#pragma once

// Serial mode of one direction: the tasks of one render job form a group, and only one group at a time is in the
// transfer client; the others wait in order. The queue decides; the core then calls the client and reports,
// with both locks released, so the facade's queued slots never wait on them. Lock order: running, then waiting.

#include "kiln_transfer_types.h"

#include <QMutex>
#include <QStringList>

struct TaskGroup
{
    QString groupId;
    QList<TarnTransTask> tasks;
    int state = 0;
    bool operator==(const TaskGroup& other) const { return groupId == other.groupId; }
};

class KILN_TRANSFER_EXPORT SerialQueue
{
public:
    enum class Report { None, Started, Restart, PauseEnd, CancelEnd, PriorityFinish };

    // What the core does once the queue has decided.
    struct Outcome
    {
        QList<TarnTransTask> build; ///< hand these to the client's BuildTransferTasks
        bool pauseClient = false;   ///< pause the whole direction in the client
        bool cancelClient = false;  ///< cancel the whole direction in the client
        Report report = Report::None;
    };

    transfer_space::Mode mode() const { return m_mode; }
    void setMode(transfer_space::Mode mode) { m_mode = mode; }
    bool isSerial() const { return m_mode == transfer_space::SerialMode; }

    Outcome EnqueueGroup(const QList<TarnTransTask>& tasks, QStringList& debugLines);
    Outcome StartGroup(const QList<TarnTransTask>& tasks);
    Outcome PauseGroup(const QList<TarnTransTask>& tasks);
    Outcome CancelGroup(const QList<TarnTransTask>& tasks);
    Outcome priorityStep(const QList<TarnTransTask>& tasks);
    // A task of the running group failed: the group is marked, so it is never picked from the waiting list again.
    void markFailed(const FileInfo& record);
    // A task ended (finished, failed, paused, cancelled): it leaves its running group, and when that group is empty
    // the next waiting one comes in; its tasks are returned for building.
    QList<TarnTransTask> taskEnded(const FileInfo& record, QStringList& debugLines);
    // Waiting groups take a new configuration; running ones keep the one they were built with.
    void replaceWaitingConfig(const TarnTransConfig& config);

    int waitingCount() const;
    int runningCount() const;

private:
    static TaskGroup groupOf(const QList<TarnTransTask>& tasks);

    transfer_space::Mode m_mode = transfer_space::NormalMode;
    mutable QMutex m_runningLock;
    mutable QMutex m_waitingLock;
    QList<TaskGroup> m_running;
    QList<TaskGroup> m_waiting;
};
