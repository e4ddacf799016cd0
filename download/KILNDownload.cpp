#include "KILNDownload.h"

#include "DownloadTaskOrder.h"
#include "DownloadTaskState.h"
#include "kiln_download_log.h"
#include "kiln_paths.h"
#include "kiln_types.h"

#include <algorithm>

#include <QTimer>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

const int kCacheIntervalMs = 5000;
const int kJobRequestIntervalMs = 60000;
const qint64 kRecentFinishedMs = 172800000; // finished tasks of the last 48 hours load their files at start
const int kBatchFiles = 10000;
const int kBatchKeys = 100;

bool isDone(int status)
{
    return status == kiln_download::Finished || status == kiln_download::Failed;
}

int fileCount(const DownloadTask& t)
{
    return t.WaitFiles + t.RunFiles + t.PauseFiles + t.FinishFiles + t.FailedFiles;
}

/// Equal texts of stored files made one: the store gives every row texts of its own, while a task's files mostly
/// share a few folders and one sub-center.
class SharedTexts
{
public:
    void share(DownloadFile& file, const QString& taskKey)
    {
        file.TaskUId = taskKey;
        share(file.SubCenterId);
        share(file.FileSrc);
        share(file.FileDest);
    }

private:
    void share(QString& text)
    {
        const auto found = m_texts.constFind(text);
        if (found == m_texts.constEnd())
            m_texts.insert(text);
        else
            text = *found;
    }

    QSet<QString> m_texts;
};

} // namespace

KILNDownload::KILNDownload()
{
    kiln_download::registerMetaTypes();
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);

    m_cacheTimer = new QTimer;
    m_cacheTimer->setSingleShot(true);
    m_cacheTimer->setInterval(kCacheIntervalMs);
    m_cacheTimer->moveToThread(&m_timerThread);
    connect(this, &KILNDownload::sigTimerStart, m_cacheTimer, QOverload<>::of(&QTimer::start));
    connect(this, &KILNDownload::sigTimerStop, m_cacheTimer, &QTimer::stop);
    connect(&m_timerThread, &QThread::finished, m_cacheTimer, &QTimer::stop);
    connect(m_cacheTimer, &QTimer::timeout, this, &KILNDownload::onCacheTimer, Qt::QueuedConnection);
    m_timerThread.start(QThread::InheritPriority);
    Q_EMIT sigTimerStart();

    m_jobTimer = new QTimer;
    m_jobTimer->setInterval(kJobRequestIntervalMs);
    connect(m_jobTimer, &QTimer::timeout, this, &KILNDownload::onJobRequest);
    m_jobTimer->start();

    connect(this, &KILNDownload::sigAddFile, this, &KILNDownload::onAddFile, Qt::QueuedConnection);

    const QString ini = kiln_paths::defaultIniFile();
    m_customerType = kiln_types::getValue(QStringLiteral("kiln.general/customertype"), ini).toInt();
    m_emptyMemInterval = kiln_types::getValue(QStringLiteral("kiln.general/emptyMemInterval"), ini).toInt();
}

KILNDownload::~KILNDownload()
{
    m_timerThread.quit();
    m_timerThread.wait();
    m_thread.quit();
    m_thread.wait();
    qCDebug(lcDownload) << "KILNDownload::~KILNDownload";
    delete m_jobTimer;
    delete m_cacheTimer;
}

void KILNDownload::setCacheInterval(int ms)
{
    QTimer* timer = m_cacheTimer;
    QMetaObject::invokeMethod(
        timer, [timer, ms] { timer->start(ms); }, Qt::BlockingQueuedConnection);
}

void KILNDownload::setJobRequestInterval(int ms)
{
    m_jobTimer->start(ms);
}

void KILNDownload::log(const QString& text, int line)
{
    Q_EMIT sigWriterLog(m_loggerId, 600, text, L"kiln_download", line);
}

QVariant KILNDownload::generalConfig(const QString& key, const QVariant& fallback)
{
    QVariant value = fallback;
    Q_EMIT sigGetGeneralConfig(key, value);
    return value.isValid() ? value : fallback;
}

// ---- files, buckets, holders -------------------------------------------------------------------------------

void KILNDownload::setFileStatus(DownloadFile& file, const FileKey& key, int status)
{
    m_buckets[file.TaskUId].place(key, status);
    file.Status = status;
}

void KILNDownload::reserveFiles(const QString& uId, int files)
{
    const auto table = m_files.find(uId);
    if (table != m_files.end() && table->capacity() < table->size() + files)
        table->reserve(table->size() + files);
    if (m_fileTasks.capacity() < m_fileTasks.size() + files)
        m_fileTasks.reserve(m_fileTasks.size() + files);
    const auto buckets = m_buckets.find(uId);
    if (buckets != m_buckets.end())
        buckets->reserve(files);
}

void KILNDownload::addFileTaskId(const FileKey& fileKey, const QString& uId)
{
    const auto latest = m_fileTasks.constFind(fileKey);
    if (latest != m_fileTasks.constEnd() && latest.value() == uId)
        return;
    if (latest != m_fileTasks.constEnd())
        m_fileTasks.remove(fileKey, uId);
    m_fileTasks.insert(fileKey, uId);
}

void KILNDownload::delFileTaskId(const FileKey& fileKey, const QString& uId)
{
    if (uId.isEmpty()) {
        m_fileTasks.remove(fileKey);
        return;
    }
    m_fileTasks.remove(fileKey, uId);
}

KILNDownload::Holders KILNDownload::holdersOf(const FileKey& fileKey) const
{
    Holders holders;
    for (auto it = m_fileTasks.constFind(fileKey); it != m_fileTasks.constEnd() && it.key() == fileKey; ++it)
        holders.append(it.value()); // the latest first
    std::reverse(holders.begin(), holders.end());
    return holders;
}

bool KILNDownload::isKnownFile(const QString& taskKey, const FileKey& fileKey) const
{
    return knownFile(taskKey, fileKey) != nullptr;
}

const DownloadFile* KILNDownload::knownFile(const QString& taskKey, const FileKey& fileKey) const
{
    const auto files = m_files.constFind(taskKey);
    if (files == m_files.constEnd() || !m_tasks.contains(taskKey))
        return nullptr;
    const auto file = files->constFind(fileKey);
    return file == files->constEnd() ? nullptr : &file.value();
}

DownloadFile* KILNDownload::knownFile(const QString& taskKey, const FileKey& fileKey)
{
    return const_cast<DownloadFile*>(qAsConst(*this).knownFile(taskKey, fileKey));
}

namespace {

template <typename Keyed> void sortByKeyText(QVector<Keyed>& records)
{
    std::sort(records.begin(), records.end(), [](const Keyed& a, const Keyed& b) {
        return kiln_download::held_key::textBefore(a.key, *a.file, b.key, *b.file);
    });
}

template <typename Keyed, typename Table> QVector<Keyed> recordsInKeyOrder(Table& files)
{
    QVector<Keyed> records;
    records.reserve(files.size());
    for (auto it = files.begin(); it != files.end(); ++it)
        records.append({it.key(), &it.value()});
    sortByKeyText(records);
    return records;
}

template <typename Keyed> QList<DownloadFile> handedOut(const QVector<Keyed>& records)
{
    QList<DownloadFile> list;
    list.reserve(records.size());
    for (const Keyed& record : records)
        list.append(kiln_download::held_key::handedOut(record.key, *record.file));
    return list;
}

} // namespace

QVector<KILNDownload::Keyed<DownloadFile>> KILNDownload::orderedRecords(FileTable& files)
{
    return recordsInKeyOrder<Keyed<DownloadFile>>(files);
}

QVector<KILNDownload::Keyed<const DownloadFile>> KILNDownload::orderedRecords(const FileTable& files)
{
    return recordsInKeyOrder<Keyed<const DownloadFile>>(files);
}

KILNDownload::FileMap KILNDownload::ordered(const FileTable& files)
{
    FileMap map;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const DownloadFile file = kiln_download::held_key::handedOut(it.key(), it.value());
        map.insert(file.FileId, file);
    }
    return map;
}

QList<DownloadFile> KILNDownload::orderedFiles(const FileTable& files)
{
    return handedOut(orderedRecords(files));
}

QList<DownloadFile> KILNDownload::orderedFiles(const QString& uId, const QVector<FileKey>& keys) const
{
    QVector<Keyed<const DownloadFile>> chosen;
    chosen.reserve(keys.size());
    for (const FileKey& key : keys) {
        if (const DownloadFile* file = knownFile(uId, key))
            chosen.append({key, file});
    }
    sortByKeyText(chosen);
    // A key queued twice, one record.
    chosen.erase(
        std::unique(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.file == b.file; }),
        chosen.end());
    return handedOut(chosen);
}

kiln_download::StatusBuckets KILNDownload::bucketsOf(const QString& uId) const
{
    const FileTable files = m_files.value(uId);
    return m_buckets.value(uId).toMap([&files](const FileKey& key) {
        const auto file = files.constFind(key);
        return file == files.constEnd() ? key.toText() : kiln_download::held_key::text(key, *file);
    });
}

bool KILNDownload::hasActiveHolder(const FileKey& fileKey, const QString& except) const
{
    for (const QString& holder : holdersOf(fileKey)) {
        const DownloadFile* file = holder == except ? nullptr : knownFile(holder, fileKey);
        if (!file)
            continue;
        const int s = file->Status;
        if (s == kiln_download::Downloading || s == kiln_download::Waiting || s == kiln_download::Connecting
            || s == kiln_download::Checking)
            return true;
    }
    return false;
}

// Takes the task's files out of the worker; those no other task still downloads are cancelled on the transfer side.
QList<DownloadFile> KILNDownload::takeTaskFiles(const QString& uId, bool cancelUnheld)
{
    QList<DownloadFile> cancel;
    if (!m_files.contains(uId))
        return cancel;
    for (const DownloadFile& file : orderedFiles(m_files.take(uId))) {
        const FileKey key = FileKey::fromText(file.FileId);
        delFileTaskId(key, uId);
        if (cancelUnheld && !hasActiveHolder(key, uId))
            cancel << file;
    }
    if (cancelUnheld)
        Q_EMIT sigCancel(cancel);
    return cancel;
}

void KILNDownload::dropTaskState(const QString& uId)
{
    {
        QMutexLocker lock(&m_cacheMutex);
        for (int i = m_cache.retryList.size() - 1; i >= 0; --i) {
            if (m_cache.retryList.at(i).first == uId)
                m_cache.retryList.removeAt(i);
        }
    }
    leaveHandOver(uId);
    m_intakes.remove(uId);
    m_failedRequests.remove(uId);
    m_sorted.removeAll(uId);
    m_filtered.removeAll(uId);
    m_tasks.remove(uId);
    m_buckets.remove(uId);
    m_reRequest.remove(uId);
}

// ---- saving ----------------------------------------------------------------------------------------------------

void KILNDownload::saveTouched(const Touched& pairs)
{
    QList<QString> keys;
    QList<DownloadFile> files;
    for (const auto& pair : pairs) {
        const DownloadFile* file = knownFile(pair.first, pair.second);
        if (!file)
            continue;
        if (!keys.contains(pair.first))
            keys << pair.first;
        files << kiln_download::held_key::handedOut(pair.second, *file);
        markFileRefresh(pair.first, files.last().FileId);
    }
    updateTasks(keys, false);
    if (!files.isEmpty())
        Q_EMIT sigSaveFileData(files);
}

void KILNDownload::updateTasks(const QList<QString>& keys, bool force)
{
    QList<DownloadTask> changed;
    QList<QString> changedKeys;
    bool rebuild = false;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& key : keys) {
        auto task = m_tasks.find(key);
        if (task == m_tasks.end())
            continue;
        const DownloadTask before = *task;
        const auto outcome = DownloadTaskState::derive(*task, m_buckets.value(key).counts(), now);
        if (outcome.retry)
            markRetry(key);
        if (!outcome.changed && !force)
            continue;
        changed << *task;
        changedKeys << key;
        if (sortKeyChanged(before, *task) || m_filtered.contains(key) != DownloadTaskOrder::passes(*task, m_filters))
            rebuild = true;
    }
    if (rebuild)
        refreshView();
    else
        markRefresh(changedKeys);
    if (!changed.isEmpty())
        Q_EMIT sigSaveTaskData(changed);
}

// ---- loading ---------------------------------------------------------------------------------------------------

void KILNDownload::onLoadTask(QList<DownloadTask> list)
{
    QList<QString> toLoad;
    QSet<QString> toHandOver;
    const QDateTime now = QDateTime::currentDateTime();
    for (DownloadTask task : list) {
        if (task.UniqueId.isEmpty() || m_tasks.contains(task.UniqueId))
            continue;
        task.Requesting = false;
        // The listed total as stored, unless more files are stored: files of a list cut short by a crash are
        // then still missing, and the task asks for its list again instead of finishing without them.
        task.TotalFiles = task.AutoDownload && task.CompressDownload ? 0 : qMax(task.TotalFiles, fileCount(task));
        const bool resumed = !isDone(task.Status) || finishedBeforeItsRender(task);
        if (resumed || task.BeginTime.msecsTo(now) < kRecentFinishedMs)
            toLoad << task.UniqueId;
        if (resumed)
            resumeLoaded(task, toHandOver);
        m_tasks.insert(task.UniqueId, task);
    }
    log(QStringLiteral("load %1 task.").arg(list.size()), __LINE__);
    if (toLoad.isEmpty()) {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.retryGate = true;
        Q_EMIT sigLoadDataEnd();
    } else {
        loadBatches(toLoad);
    }
    sortTasks();
    {
        QMutexLocker lock(&m_cacheMutex);
        for (const QString& key : m_sorted) {
            if (toHandOver.contains(key))
                m_cache.handOver.appendNew(key);
        }
    }
    refreshView();
}

// An automatic task finishes whenever the files listed so far are down; frames its job rendered while the client
// was not running reach it by no event, so its list is asked again.
bool KILNDownload::finishedBeforeItsRender(const DownloadTask& task)
{
    return task.Status == kiln_download::Finished && task.AutoDownload && !task.CompressDownload
           && task.RenderStatus != 4;
}

void KILNDownload::resumeLoaded(DownloadTask& task, QSet<QString>& toHandOver)
{
    task.EndTime = QDateTime();
    if (!task.AutoDownload) {
        task.Status = kiln_download::Paused;
    } else if (task.Status == kiln_download::Paused) {
        webPause(task.TaskId);
    } else {
        markRetry(task.UniqueId);
        if (task.Status != kiln_download::WaitingRender)
            toHandOver.insert(task.UniqueId);
        task.Status = kiln_download::WaitingRender;
        webStart(task.TaskId);
    }
}

void KILNDownload::loadBatches(const QList<QString>& keys)
{
    QList<QString> batch;
    int files = 0;
    for (const QString& key : keys) {
        batch << key;
        files += fileCount(m_tasks.value(key));
        if (files > kBatchFiles || batch.size() > kBatchKeys) {
            ++m_outstandingLoads;
            Q_EMIT sigLoadFiles(batch);
            batch.clear();
            files = 0;
        }
    }
    if (!batch.isEmpty()) {
        ++m_outstandingLoads;
        Q_EMIT sigLoadFiles(batch);
    }
}

void KILNDownload::onLoadFile(QList<DownloadFile> list)
{
    Touched touched;
    QSet<QString> tasks;
    SharedTexts texts;
    for (DownloadFile file : list) {
        auto task = m_tasks.constFind(file.TaskUId);
        if (task == m_tasks.constEnd())
            continue;
        texts.share(file, task.key());
        const FileKey key = kiln_download::held_key::hold(file);
        addFileTaskId(key, file.TaskUId);
        FileTable& files = m_files[file.TaskUId];
        if (files.contains(key))
            continue;
        setFileStatus(file, key, file.Status);
        const int s = file.Status;
        const bool active = s == kiln_download::Downloading || s == kiln_download::Waiting
                            || s == kiln_download::Connecting || s == kiln_download::Checking;
        if (task->Status != kiln_download::Paused && active) {
            setFileStatus(file, key, kiln_download::Waiting);
            queueFile(file.TaskUId, key, false);
        } else if (task->Status == kiln_download::Paused && !isDone(s)) {
            setFileStatus(file, key, kiln_download::Paused);
        }
        files.insert(key, file);
        tasks.insert(file.TaskUId);
        if (file.Status != s) // rows that come back unchanged are not written again
            touched << qMakePair(file.TaskUId, key);
    }
    log(QStringLiteral("load %1 file.").arg(list.size()), __LINE__);
    saveTouched(touched);
    updateTasks(tasks.values(), false);
    if (--m_outstandingLoads <= 0) {
        m_outstandingLoads = 0;
        {
            QMutexLocker lock(&m_cacheMutex);
            m_cache.retryGate = true;
        }
        Q_EMIT sigLoadDataEnd();
    }
}

void KILNDownload::loadTaskFile(const QList<QString>& taskIds, bool bGetDownloadFile)
{
    for (const QString& key : taskIds) {
        if (m_loadedFiles.contains(key))
            continue;
        if (bGetDownloadFile)
            m_requestAfterLoad.insert(key);
        m_loadedFiles.insert(key);
        Q_EMIT sigLoadFile(key);
    }
}

void KILNDownload::onLoadFileEnd(QString uId, QList<DownloadFile> list)
{
    if (!m_loadedFiles.contains(uId))
        return;
    auto task = m_tasks.find(uId);
    if (task != m_tasks.end()) {
        m_buckets.insert(uId, DownloadFileBuckets());
        FileTable& files = m_files[uId];
        files.clear();
        QList<DownloadFile> stale;
        SharedTexts texts;
        for (DownloadFile file : list) {
            if (!file.FileDest.startsWith(task->Dest, Qt::CaseSensitive)) {
                stale << file;
                continue;
            }
            texts.share(file, task.key());
            const FileKey key = kiln_download::held_key::hold(file);
            setFileStatus(file, key, file.Status);
            addFileTaskId(key, uId);
            files.insert(key, file);
        }
        if (!stale.isEmpty())
            Q_EMIT sigDelFileData(stale);
        if (m_requestAfterLoad.remove(uId))
            getDownloadFile(*task, false, !task->WholeJob);
        {
            QMutexLocker lock(&m_cacheMutex);
            if (m_cache.fileViewKey == uId)
                m_cache.fileViewFlag = true;
        }
    }
    m_loadedFiles.remove(uId);
}

// ---- projects and getters -------------------------------------------------------------------------------------

void KILNDownload::onAddProject(QList<kiln_general_types::Project> list)
{
    for (const auto& project : list)
        m_projects.insert(project.ProjId, project);
    log(QStringLiteral("add %1 project.").arg(list.size()), __LINE__);
}

void KILNDownload::onRefreshProject(kiln_general_types::Project proj)
{
    m_projects.insert(proj.ProjId, proj);
    log(QStringLiteral("refresh project[(%1)(%2)].").arg(proj.ProjId, proj.ProjName), __LINE__);
}

void KILNDownload::onRemoveProject(kiln_general_types::Project proj)
{
    m_projects.remove(proj.ProjId);
    log(QStringLiteral("remove project[(%1)(%2)].").arg(proj.ProjId, proj.ProjName), __LINE__);
}

void KILNDownload::onGetProjects()
{
    Q_EMIT sigReturnProjects(m_projects.values());
}

void KILNDownload::onGetTask(QString uId)
{
    Q_EMIT sigReturnTask(m_tasks.value(uId));
}

void KILNDownload::onGetFile(QString uId, QString fileId)
{
    const FileKey key = FileKey::fromText(fileId);
    const FileTable files = m_files.value(uId);
    const auto file = files.constFind(key);
    Q_EMIT sigReturnFile(file == files.constEnd() ? DownloadFile() : kiln_download::held_key::handedOut(key, *file));
}
