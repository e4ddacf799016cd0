// Transfer events, the refresh cache and its tick.

#include "KILNDownload.h"

#include "DownloadTaskState.h"

#include <QtMath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

const qint64 kPageGapMs = 1000;

bool isSettled(int status)
{
    return status == kiln_download::Paused || status == kiln_download::Finished || status == kiln_download::Failed;
}

} // namespace

// ---- marking ---------------------------------------------------------------------------------------------------

void KILNDownload::markRetry(const QString& uId)
{
    QMutexLocker lock(&m_cacheMutex);
    for (const auto& entry : m_cache.retryList) {
        if (entry.first == uId)
            return;
    }
    m_cache.retryList.append(qMakePair(uId, QDateTime::currentDateTime()));
}

void KILNDownload::queueFile(const QString& uId, const FileKey& key, bool restart)
{
    QMutexLocker lock(&m_cacheMutex);
    // A key queued twice is handed over once: the hand-over sorts the keys and takes each file once.
    (restart ? m_cache.restartMap : m_cache.createMap)[uId].append(key);
    m_cache.handOver.prependNew(uId);
}

void KILNDownload::leaveHandOver(const QString& uId)
{
    QMutexLocker lock(&m_cacheMutex);
    m_cache.handOver.remove(uId);
    m_cache.createMap.remove(uId);
    m_cache.restartMap.remove(uId);
}

void KILNDownload::webList(QList<QString>& list, const QString& jobId)
{
    if (!list.contains(jobId))
        list.append(jobId);
}

void KILNDownload::webStart(const QString& jobId)
{
    QMutexLocker lock(&m_cacheMutex);
    webList(m_cache.webStart, jobId);
    m_cache.webPause.removeAll(jobId);
    m_cache.webRemove.removeAll(jobId);
}

void KILNDownload::webPause(const QString& jobId)
{
    QMutexLocker lock(&m_cacheMutex);
    webList(m_cache.webPause, jobId);
    m_cache.webStart.removeAll(jobId);
}

void KILNDownload::webRemove(const QString& jobId)
{
    QMutexLocker lock(&m_cacheMutex);
    webList(m_cache.webRemove, jobId);
    m_cache.webStart.removeAll(jobId);
    m_cache.webPause.removeAll(jobId);
}

void KILNDownload::markRefresh(const QList<QString>& keys)
{
    QMutexLocker lock(&m_cacheMutex);
    if (m_cache.refreshKeys.isEmpty()) // the tick took them
        m_cache.refreshKeySet.clear();
    for (const QString& key : keys) {
        if (!m_cache.refreshKeySet.contains(key)) {
            m_cache.refreshKeySet.insert(key);
            m_cache.refreshKeys.append(key);
        }
    }
}

void KILNDownload::markFileRefresh(const QString& uId, const QString& fileId)
{
    QMutexLocker lock(&m_cacheMutex);
    if (uId != m_cache.fileViewKey)
        return;
    const int before = m_cache.refreshFileKeySet.size();
    m_cache.refreshFileKeySet.insert(fileId);
    if (m_cache.refreshFileKeySet.size() != before)
        m_cache.refreshFileKeys.append(fileId);
}

// ---- transfer events -------------------------------------------------------------------------------------------

void KILNDownload::onInitTransfer()
{
    log(QStringLiteral("onInitTransfer."), __LINE__);
    QMutexLocker lock(&m_cacheMutex);
    m_cache.handOverGate = true;
}

void KILNDownload::onInitAutoTask()
{
    QMutexLocker lock(&m_cacheMutex);
    m_cache.webGate = true;
}

void KILNDownload::onCreateEnd(QList<DownloadFile> list)
{
    for (const DownloadFile& reported : list) {
        const FileKey key = FileKey::fromText(reported.FileId);
        for (const QString& holder : holdersOf(key)) {
            if (DownloadFile* file = knownFile(holder, key))
                file->TransferId = reported.TransferId;
        }
    }
}

void KILNDownload::applyToHolders(const QList<DownloadFile>& list, bool openTasksOnly, const FileChange& change)
{
    Touched touched;
    for (const DownloadFile& reported : list) {
        const FileKey key = FileKey::fromText(reported.FileId);
        for (const QString& holder : holdersOf(key)) {
            DownloadFile* file = knownFile(holder, key);
            if (!file || (openTasksOnly && isSettled(m_tasks.value(holder).Status)))
                continue;
            if (change(holder, key, *file, reported))
                touched << qMakePair(holder, key);
        }
    }
    saveTouched(touched);
}

void KILNDownload::onStartEnd(QList<DownloadFile> list)
{
    applyToHolders(list, false,
                   [this](const QString& holder, const FileKey& key, DownloadFile& file, const DownloadFile& reported) {
                       file.TransferId = reported.TransferId;
                       if (isSettled(m_tasks.value(holder).Status))
                           return false;
                       setFileStatus(file, key, kiln_download::Waiting);
                       return true;
                   });
}

void KILNDownload::onPauseEnd(QList<DownloadFile> list)
{
    applyToHolders(list, false,
                   [this](const QString& holder, const FileKey& key, DownloadFile& file, const DownloadFile&) {
                       if (m_tasks.value(holder).Status != kiln_download::Paused
                           || file.Status == kiln_download::Finished || file.Status == kiln_download::Failed)
                           return false;
                       setFileStatus(file, key, kiln_download::Paused);
                       return true;
                   });
}

void KILNDownload::onCancelEnd(QList<DownloadFile>) {}

void KILNDownload::onPriorEnd(QList<DownloadFile>) {}

void KILNDownload::onExist(QList<DownloadFile>) {}

void KILNDownload::onProgress(DownloadFile reported)
{
    applyToHolders({reported}, true,
                   [this](const QString&, const FileKey& key, DownloadFile& file, const DownloadFile& reported) {
                       const bool unchanged = file.CurSize == reported.CurSize && file.TotalSize == reported.TotalSize
                                              && qAbs(file.Rate - reported.Rate) <= 0.001;
                       const int s = file.Status;
                       if (s == kiln_download::Waiting && unchanged) {
                           setFileStatus(file, key, kiln_download::Connecting);
                           return true;
                       }
                       const bool moving = s == kiln_download::Waiting || s == kiln_download::Connecting
                                           || s == kiln_download::Downloading || s == kiln_download::Checking;
                       if (!moving || unchanged)
                           return false;
                       file.CurSize = reported.CurSize;
                       file.TotalSize = reported.TotalSize;
                       file.Rate = reported.Rate;
                       setFileStatus(file, key, kiln_download::Downloading);
                       return true;
                   });
}

void KILNDownload::onFinished(QList<DownloadFile> list)
{
    const QDateTime now = QDateTime::currentDateTime();
    applyToHolders(
        list, true,
        [this, now](const QString& holder, const FileKey& key, DownloadFile& file, const DownloadFile& reported) {
            delFileTaskId(key, holder);
            file.CurSize = file.TotalSize = reported.TotalSize;
            file.EndTime = now;
            setFileStatus(file, key, kiln_download::Finished);
            return true;
        });
}

void KILNDownload::onRetrans(QList<DownloadFile> list)
{
    applyToHolders(list, true,
                   [this](const QString& holder, const FileKey& key, DownloadFile& file, const DownloadFile& reported) {
                       file.TaskUId = holder;
                       file.CurSize = reported.CurSize;
                       file.TotalSize = reported.TotalSize;
                       file.TransferId = reported.TransferId;
                       setFileStatus(file, key, kiln_download::Waiting);
                       return true;
                   });
}

void KILNDownload::onFailure(DownloadFile reported)
{
    log(QStringLiteral("failure file[(%1)].").arg(reported.FileId), __LINE__);
    applyToHolders({reported}, true,
                   [this](const QString&, const FileKey& key, DownloadFile& file, const DownloadFile& reported) {
                       setFileStatus(file, key, kiln_download::Failed);
                       file.Reason = reported.Reason;
                       return true;
                   });
}

// ---- the tick --------------------------------------------------------------------------------------------------

void KILNDownload::trimMemory()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (m_emptyMemInterval <= 0
        || (m_cache.lastTrim.isValid() && m_cache.lastTrim.msecsTo(now) <= qint64(m_emptyMemInterval) * 10000))
        return;
    m_cache.lastTrim = now;
#ifdef __GLIBC__
    malloc_trim(0); // hands freed heap pages back to the system
#endif
}

void KILNDownload::serveRetryList()
{
    if (!m_cache.retryGate)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    while (!m_cache.retryList.isEmpty()) {
        const auto entry = m_cache.retryList.first();
        if (entry.second.msecsTo(now) < qint64(m_emptyMemInterval) * 4000)
            break;
        m_cache.retryList.removeFirst();
        auto task = m_tasks.find(entry.first);
        if (task != m_tasks.end())
            getDownloadFile(*task, false, !task->WholeJob);
    }
}

// Serves the queue from its serving end. A task whose file list has not arrived stays queued but does not hold
// back the tasks behind it: its own files follow once its list is in.
void KILNDownload::serveHandOver()
{
    if (!m_cache.handOverGate)
        return;
    const QList<QString> queued = m_cache.handOver.takeAll();
    QList<QString> waiting;
    for (auto it = queued.crbegin(); it != queued.crend(); ++it) {
        const QString& key = *it;
        auto task = m_tasks.constFind(key);
        if (task == m_tasks.constEnd())
            continue;
        const QList<DownloadFile> create = orderedFiles(key, m_cache.createMap.take(key));
        const QList<DownloadFile> restart = orderedFiles(key, m_cache.restartMap.take(key));
        if (!create.isEmpty())
            Q_EMIT sigCreate(create);
        if (!restart.isEmpty())
            Q_EMIT sigReStart(restart);
        const int files = task->WaitFiles + task->RunFiles + task->PauseFiles + task->FinishFiles + task->FailedFiles;
        if (files == 0 || task->TotalFiles <= 0)
            waiting.prepend(key);
    }
    for (auto it = waiting.crbegin(); it != waiting.crend(); ++it)
        m_cache.handOver.prependNew(*it);
}

void KILNDownload::serveWebLists()
{
    if (!m_cache.webGate)
        return;
    for (const QString& id : qAsConst(m_cache.webStart))
        Q_EMIT sigStartAutoTask(id);
    for (const QString& id : qAsConst(m_cache.webPause))
        Q_EMIT sigPauseAutoTask(id);
    for (const QString& id : qAsConst(m_cache.webRemove))
        Q_EMIT sigRemoveAutoTask(id);
    m_cache.webStart.clear();
    m_cache.webPause.clear();
    m_cache.webRemove.clear();
}

void KILNDownload::onCacheTimer()
{
    QMutexLocker lock(&m_cacheMutex);
    trimMemory();
    const QDateTime now = QDateTime::currentDateTime();
    int curPage = 0, pageCount = 0;
    bool showList = false, showFile = false, refreshFiles = false;
    QList<DownloadTask> pageTasks, refreshTasks;
    QString fileKey;
    kiln_download::StatusBuckets buckets, refreshBuckets;
    FileMap viewFiles, refreshFileMap;
    QList<QString> refreshFileIds;
    if (!m_cache.lastPageEmit.isValid() || m_cache.lastPageEmit.msecsTo(now) > kPageGapMs) {
        if (m_cache.pendingPage != 0 && m_cache.pendingPageCount != 0) {
            curPage = m_cache.pendingPage;
            pageCount = m_cache.pendingPageCount;
            m_cache.pendingPage = m_cache.pendingPageCount = 0;
        }
        if (m_cache.pageListFlag) {
            pageTasks = tasksForKeys(m_cache.pageKeys);
            m_cache.shownKeys.clear();
            for (const DownloadTask& t : qAsConst(pageTasks))
                m_cache.shownKeys << t.UniqueId;
            showList = true;
            m_cache.pageListFlag = false;
            m_cache.pageKeys.clear();
            m_cache.refreshKeys.clear();
        }
        fileKey = m_cache.fileViewKey;
        if (m_cache.fileViewFlag && !m_loadedFiles.contains(fileKey) && m_tasks.contains(fileKey)) {
            buckets = bucketsOf(fileKey);
            viewFiles = ordered(m_files.value(fileKey));
            showFile = true;
            m_cache.fileViewFlag = false;
            m_cache.refreshFileKeys.clear();
            m_cache.refreshFileKeySet.clear();
        }
        QList<QString> refreshKeys;
        for (const QString& key : qAsConst(m_cache.refreshKeys)) {
            if (m_cache.shownKeys.contains(key))
                refreshKeys << key;
        }
        m_cache.refreshKeys.clear();
        refreshTasks = tasksForKeys(refreshKeys);
        if (!m_cache.refreshFileKeys.isEmpty()) {
            refreshBuckets = bucketsOf(fileKey);
            for (const QString& id : qAsConst(m_cache.refreshFileKeys)) {
                const FileKey key = FileKey::fromText(id);
                if (const DownloadFile* file = knownFile(fileKey, key)) {
                    refreshFileIds << id;
                    refreshFileMap.insert(id, kiln_download::held_key::handedOut(key, *file));
                }
            }
            m_cache.refreshFileKeys.clear();
            m_cache.refreshFileKeySet.clear();
            refreshFiles = !refreshFileMap.isEmpty();
        }
    }
    serveRetryList();
    serveHandOver();
    serveWebLists();
    const auto emitted = [this] { m_cache.lastPageEmit = QDateTime::currentDateTime(); };
    if (curPage != 0) {
        Q_EMIT sigShowPage(curPage, pageCount);
        emitted();
    }
    if (showList) {
        Q_EMIT sigShowTask(pageTasks);
        emitted();
    }
    if (showFile) {
        Q_EMIT sigPrepareShowFile(fileKey, buckets, viewFiles);
        emitted();
    }
    if (!refreshTasks.isEmpty()) {
        Q_EMIT sigRefreshTask(refreshTasks);
        emitted();
    }
    if (refreshFiles) {
        Q_EMIT sigRefreshFile(fileKey, refreshBuckets, refreshFileIds, refreshFileMap);
        emitted();
    }
    Q_EMIT sigTimerStart();
}
