// Task actions of the download worker: start, pause, restart, remove, prior, download again, clear.

#include "KILNDownload.h"

#include "DownloadTaskOrder.h"
#include "DownloadTaskState.h"

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

bool isDone(int status)
{
    return status == kiln_download::Finished || status == kiln_download::Failed;
}

} // namespace

QString KILNDownload::actionText(const char* verb, const DownloadTask& task) const
{
    return QStringLiteral("%1 task[(%2)(%3)(%4)(%5)] by %6.")
        .arg(QLatin1String(verb), task.TaskId, task.TaskIncId, task.SceneName)
        .arg(task.AutoDownload ? 1 : 0)
        .arg(task.UniqueId);
}

void KILNDownload::startOne(const QString& uId)
{
    auto task = m_tasks.find(uId);
    if (task != m_tasks.end()) {
        if (task->Status != kiln_download::Paused)
            return;
        log(actionText("start", *task), __LINE__);
        task->Status = kiln_download::Waiting;
        if (task->AutoDownload)
            webStart(task->TaskId);
        {
            QMutexLocker lock(&m_cacheMutex);
            m_cache.handOver.prependNew(uId);
        }
        // Without files its list never came (its request failed, or the client ended first): ask for it now.
        if (m_files.value(uId).isEmpty())
            getDownloadFile(*task, false, !task->WholeJob);
    }
    Touched touched;
    for (const auto& held : orderedRecords(m_files[uId])) {
        if (isDone(held.file->Status))
            continue;
        setFileStatus(*held.file, held.key, kiln_download::Waiting);
        queueFile(uId, held.key, false);
        touched << qMakePair(uId, held.key);
    }
    if (m_files.value(uId).isEmpty())
        m_files.remove(uId);
    saveTouched(touched);
    updateTasks({uId}, true);
}

void KILNDownload::onStartTask(QString uId)
{
    startOne(uId);
}

void KILNDownload::onStartTask(QList<QString> list)
{
    for (const DownloadTask& task : DownloadTaskOrder::batchOrder(tasksForKeys(list)))
        startOne(task.UniqueId);
}

void KILNDownload::onPauseTask(QString uId)
{
    auto task = m_tasks.find(uId);
    if (task != m_tasks.end()) {
        if (isDone(task->Status))
            return;
        log(actionText("pause", *task), __LINE__);
        task->Status = kiln_download::Paused;
        if (task->AutoDownload)
            webPause(task->TaskId);
        m_failedRequests.remove(uId);
        leaveHandOver(uId);
    }
    if (!m_files.contains(uId)) {
        updateTasks({uId}, true);
        return;
    }
    Touched touched;
    QList<DownloadFile> pause;
    for (const auto& held : orderedRecords(m_files[uId])) {
        if (isDone(held.file->Status))
            continue;
        setFileStatus(*held.file, held.key, kiln_download::Paused);
        touched << qMakePair(uId, held.key);
        if (!hasActiveHolder(held.key, uId))
            pause << kiln_download::held_key::handedOut(held.key, *held.file);
    }
    Q_EMIT sigPause(pause);
    saveTouched(touched);
    updateTasks({uId}, true);
}

void KILNDownload::onPauseTask(QList<QString> list)
{
    for (const QString& uId : list)
        onPauseTask(uId);
}

void KILNDownload::restartPrepare(const QString& uId)
{
    log(actionText("restart", m_tasks.value(uId)), __LINE__);
    takeTaskFiles(uId, true);
    Q_EMIT sigDelTaskFile(uId);
    dropTaskState(uId);
}

void KILNDownload::restartAdd(QList<DownloadTask> copies)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (DownloadTask& copy : copies) {
        initTask(copy);
        copy.BeginTime = now;
    }
    QList<DownloadTask> saved;
    for (DownloadTask copy : DownloadTaskOrder::batchOrder(copies)) {
        m_tasks.insert(copy.UniqueId, copy);
        {
            QMutexLocker lock(&m_cacheMutex);
            m_cache.handOver.prependNew(copy.UniqueId);
        }
        DownloadTask& stored = m_tasks[copy.UniqueId];
        getDownloadFile(stored, true, !stored.WholeJob);
        saved << stored;
    }
    Q_EMIT sigSaveTaskData(saved);
    refreshView();
}

void KILNDownload::onReStartTask(QString uId)
{
    onReStartTask(QList<QString>{uId});
}

void KILNDownload::onReStartTask(QList<QString> list)
{
    QList<DownloadTask> copies;
    for (const QString& uId : list) {
        if (!m_tasks.contains(uId))
            continue;
        copies << m_tasks.value(uId);
        restartPrepare(uId);
    }
    if (!copies.isEmpty())
        restartAdd(copies);
}

void KILNDownload::onRemoveTask(QString uId, bool refresh)
{
    const auto task = m_tasks.constFind(uId);
    if (task != m_tasks.constEnd()) {
        log(actionText("remove", *task), __LINE__);
        if (task->AutoDownload) {
            webRemove(task->TaskId);
            Q_EMIT sigRemoveAutodownload(task->TaskId, QVariantList());
            Q_EMIT sigRefreshJobs();
        }
        Q_EMIT sigDelTaskData({*task});
    }
    takeTaskFiles(uId, true);
    Q_EMIT sigDelTaskFile(uId);
    dropTaskState(uId);
    if (refresh) {
        onShowPage(m_curPage);
        onShowTask();
    }
}

void KILNDownload::onRemoveTask(QList<QString> list)
{
    for (const QString& uId : list)
        onRemoveTask(uId, false);
    onShowPage(m_curPage);
    onShowTask();
}

void KILNDownload::onPriorTask(QString tkId)
{
    const auto task = m_tasks.constFind(tkId);
    if (task == m_tasks.constEnd())
        return;
    log(actionText("prior", *task), __LINE__);
    if (!m_files.contains(tkId))
        return;
    {
        QMutexLocker lock(&m_cacheMutex);
        if (m_cache.handOver.moveToServingEnd(tkId))
            return;
    }
    Q_EMIT sigPrior(orderedFiles(m_files.value(tkId)));
}

void KILNDownload::onPriorTask(QList<QString> list)
{
    for (const QString& uId : list)
        onPriorTask(uId);
}

void KILNDownload::onStartFile(QString uId, QList<QString> fileIds)
{
    if (!m_tasks.contains(uId) || !m_files.contains(uId))
        return;
    Touched touched;
    FileTable& files = m_files[uId];
    for (const QString& id : fileIds) {
        const FileKey key = FileKey::fromText(id);
        auto file = files.find(key);
        if (file == files.end())
            continue;
        setFileStatus(*file, key, kiln_download::Waiting);
        addFileTaskId(key, uId); // a finished file left the map; its new events must find this task again
        queueFile(uId, key, false);
        touched << qMakePair(uId, key);
    }
    // A finished or failed task ignores transfer events; downloading files again reopens it, so their events count.
    DownloadTask& task = m_tasks[uId];
    if (!touched.isEmpty() && isDone(task.Status)) {
        task.Status = kiln_download::Waiting;
        task.EndTime = QDateTime();
    }
    saveTouched(touched);
}

void KILNDownload::onClearAllTask()
{
    log(QStringLiteral("clear tasks (total:%1, filter:%2).").arg(m_sorted.size()).arg(m_filtered.size()), __LINE__);
    m_failedRequests.clear();
    {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.retryList.clear();
        m_cache.handOver.clear();
        m_cache.createMap.clear();
        m_cache.restartMap.clear();
    }
    m_intakes.clear();
    m_filtered.clear();
    m_sorted.clear();
    m_buckets.clear();
    m_fileTasks.clear();
    for (const DownloadTask& task : qAsConst(m_tasks)) {
        if (task.AutoDownload)
            webRemove(task.TaskId);
    }
    Q_EMIT sigClearDownloadData();
    m_tasks.clear();
    m_reRequest.clear();
    m_files.clear();
    onShowPage(m_curPage);
    onShowTask();
}
