#include "SerialQueue.h"

#include <QMutexLocker>

TaskGroup SerialQueue::groupOf(const QList<TarnTransTask>& tasks)
{
    TaskGroup group;
    group.groupId = tasks.isEmpty() ? QString() : tasks.first().jobId;
    group.tasks = tasks;
    return group;
}

SerialQueue::Outcome SerialQueue::EnqueueGroup(const QList<TarnTransTask>& tasks, QStringList& debugLines)
{
    Outcome outcome;
    if (tasks.isEmpty())
        return outcome;
    const TaskGroup group = groupOf(tasks);
    const bool cover = tasks.first().config.bReplace;
    debugLines << QStringLiteral("running queue task group id %1, size %2").arg(group.groupId).arg(tasks.size());
    {
        QMutexLocker running(&m_runningLock);
        QMutexLocker waiting(&m_waitingLock);
        const int runningIndex = m_running.indexOf(group);
        const int waitingIndex = m_waiting.indexOf(group);
        if (m_running.isEmpty()) {
            m_running.append(group);
            outcome.build = tasks;
        } else if (runningIndex >= 0) {
            m_running[runningIndex].tasks.append(tasks);
            outcome.build = tasks;
        } else if (waitingIndex >= 0) {
            TaskGroup& existing = m_waiting[waitingIndex];
            existing.state = 0;
            if (cover)
                existing.tasks = tasks;
            else
                existing.tasks.append(tasks);
        } else {
            m_waiting.append(group);
        }
    }
    outcome.report = cover ? Report::Restart : Report::Started;
    return outcome;
}

SerialQueue::Outcome SerialQueue::StartGroup(const QList<TarnTransTask>& tasks)
{
    Outcome outcome;
    if (tasks.isEmpty())
        return outcome;
    const TaskGroup group = groupOf(tasks);
    QMutexLocker running(&m_runningLock);
    QMutexLocker waiting(&m_waitingLock);
    const int runningIndex = m_running.indexOf(group);
    const int waitingIndex = m_waiting.indexOf(group);
    if (m_running.isEmpty()) {
        m_running.append(group);
        outcome.build = tasks;
        return outcome;
    }
    if (runningIndex >= 0) {
        m_running[runningIndex].tasks.append(tasks);
        outcome.build = tasks;
    } else if (waitingIndex >= 0) {
        m_waiting[waitingIndex].state = 0;
        m_waiting[waitingIndex].tasks.append(tasks);
    } else {
        m_waiting.append(group);
    }
    outcome.report = Report::Started;
    return outcome;
}

SerialQueue::Outcome SerialQueue::PauseGroup(const QList<TarnTransTask>& tasks)
{
    Outcome outcome;
    const TaskGroup group = groupOf(tasks);
    {
        QMutexLocker running(&m_runningLock);
        outcome.pauseClient = m_running.contains(group);
    }
    QMutexLocker waiting(&m_waitingLock);
    const int index = m_waiting.indexOf(group);
    if (index >= 0) {
        m_waiting.removeAt(index);
        outcome.report = Report::PauseEnd;
    }
    return outcome;
}

SerialQueue::Outcome SerialQueue::CancelGroup(const QList<TarnTransTask>& tasks)
{
    Outcome outcome;
    const TaskGroup group = groupOf(tasks);
    {
        QMutexLocker waiting(&m_waitingLock);
        const int index = m_waiting.indexOf(group);
        if (index >= 0) {
            m_waiting.removeAt(index);
            outcome.report = Report::CancelEnd;
        }
    }
    QMutexLocker running(&m_runningLock);
    outcome.cancelClient = m_running.contains(group);
    return outcome;
}

SerialQueue::Outcome SerialQueue::priorityStep(const QList<TarnTransTask>& tasks)
{
    Outcome outcome;
    const TaskGroup group = groupOf(tasks);
    {
        QMutexLocker waiting(&m_waitingLock);
        const int index = m_waiting.lastIndexOf(group);
        if (index >= 0)
            m_waiting.move(index, 0);
    }
    outcome.report = Report::PriorityFinish;
    return outcome;
}

void SerialQueue::markFailed(const FileInfo& record)
{
    TaskGroup probe;
    probe.groupId = record.taskUId;
    QMutexLocker running(&m_runningLock);
    const int index = m_running.indexOf(probe);
    if (index >= 0)
        m_running[index].state = transfer_space::Failed;
}

QList<TarnTransTask> SerialQueue::taskEnded(const FileInfo& record, QStringList& debugLines)
{
    TaskGroup probe;
    probe.groupId = record.taskUId;
    QMutexLocker running(&m_runningLock);
    const int index = m_running.indexOf(probe);
    if (index < 0)
        return {};
    TaskGroup& group = m_running[index];
    debugLines << QStringLiteral("Task group id %1, size %2").arg(group.groupId).arg(group.tasks.size());
    const int status = record.status;
    if (status == transfer_space::Finished || status == transfer_space::Failed || status == transfer_space::Cancelled
        || status == transfer_space::Paused) {
        TarnTransTask ended;
        ended.fileId = record.fileId;
        ended.id = record.transferId;
        const int taskIndex = group.tasks.indexOf(ended);
        if (taskIndex >= 0)
            group.tasks.removeAt(taskIndex);
    }
    debugLines << QStringLiteral("Current task group size %1").arg(group.tasks.size());
    if (!group.tasks.isEmpty())
        return {};
    m_running.removeAt(index);
    if (!m_running.isEmpty())
        return {};
    QMutexLocker waiting(&m_waitingLock);
    for (int i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).state != 0)
            continue;
        const TaskGroup next = m_waiting.takeAt(i);
        debugLines << QStringLiteral("next task %1, size: %2 ").arg(next.groupId).arg(next.tasks.size());
        m_running.append(next);
        return next.tasks;
    }
    debugLines << QStringLiteral("no more task");
    return {};
}

void SerialQueue::replaceWaitingConfig(const TarnTransConfig& config)
{
    QMutexLocker waiting(&m_waitingLock);
    for (TaskGroup& group : m_waiting) {
        for (TarnTransTask& task : group.tasks) {
            // The configuration a task was given for its sub-center stays its own (the tasks of other sub-centers
            // keep theirs); a task's remaining retries and its retransmission flag are never reset.
            if (task.config.serverId != config.serverId)
                continue;
            const qint64 retries = task.config.retryNum;
            const bool retrans = task.config.bRetrans;
            const bool replace = task.config.bReplace;
            task.config = config;
            task.config.retryNum = retries;
            task.config.bRetrans = retrans;
            task.config.bReplace = replace;
        }
    }
}

int SerialQueue::waitingCount() const
{
    QMutexLocker waiting(&m_waitingLock);
    return m_waiting.size();
}

int SerialQueue::runningCount() const
{
    QMutexLocker running(&m_runningLock);
    return m_running.size();
}
