// Output-file lists, automatic download and the folder rule of the download worker.

#include "KILNDownload.h"

#include "DownloadOutputCheck.h"
#include "DownloadTaskOrder.h"
#include "DownloadTaskState.h"
#include "kiln_download_keys.h"
#include "kiln_download_log.h"
#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_types.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;
using kiln_download::normalFolder;

namespace {

const int kRoundFiles = 1000;
const int kMaxRequestDays = 15;
const int kServiceRemovedCode = 11313;

/// Removes the local copy of @p file (its FileDest followed by its FileName); false when there was none to remove.
bool removeLocalCopy(const DownloadFile& file)
{
    const QString path = file.FileDest + file.FileName;
    return QFileInfo(path).isFile() && QFile::remove(path);
}

QString threadText()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

} // namespace

DownloadFolderRule KILNDownload::folderRule()
{
    return DownloadFolderRule(
        m_customerType, [this](const QString& key, const QVariant& fallback) { return generalConfig(key, fallback); });
}

void KILNDownload::initTask(DownloadTask& task)
{
    const auto project = m_projects.constFind(task.ProjId);
    if (project != m_projects.constEnd())
        task.ProjName = project->ProjName;
    // A task that has its folder keeps it, as a restarted one does (the rule gives it back).
    task.Dest = folderRule().destination(task, m_projects);
    task.UniqueId = kiln_download::taskKey(task.TaskId, task.AutoDownload);
    task.Status = kiln_download::WaitingRender;
    task.WaitFiles = task.RunFiles = task.PauseFiles = task.FinishFiles = task.FailedFiles = 0;
    task.Requesting = false;
    task.TotalFiles = 0;
}

QString KILNDownload::getDownloadPath(DownloadTask& task)
{
    const DownloadFolderRule rule = folderRule();
    return rule.suffix(task);
}

void KILNDownload::getDownloadFile(DownloadTask& task, bool restart, bool bFrameRequest)
{
    QVariantMap data{{QStringLiteral("strTaskUId"), task.UniqueId},
                     {QStringLiteral("bReStart"), restart},
                     {QStringLiteral("strTkId"), task.TaskId},
                     {QStringLiteral("task_source"), task.TaskSource}};
    if (!task.AutoDownload) {
        requestDownloadFile(task, data, bFrameRequest);
    } else if (task.CompressDownload) {
        const int files = task.WaitFiles + task.RunFiles + task.PauseFiles + task.FailedFiles + task.FinishFiles;
        if (task.Status != kiln_download::Paused && files == 0) {
            task.Status = kiln_download::Compressing;
            requestDownloadFile(task, data, bFrameRequest);
        }
    } else if (task.BeginTime.secsTo(QDateTime::currentDateTime()) / 86400 < kMaxRequestDays) {
        requestDownloadFile(task, data, bFrameRequest);
    }
}

void KILNDownload::requestDownloadFile(DownloadTask& task, QVariant data, bool bFrameRequest)
{
    const QString who = QStringLiteral("(%1)(%2)(%3)").arg(task.TaskId, task.TaskIncId, task.SceneName);
    log(QStringLiteral("Start request file for task[%1] [%2].").arg(who, threadText()), __LINE__);
    if (task.Requesting) {
        // The reply in flight may predate what this request was for (frames finished since it left).
        task.AskAgain = true;
        log(QStringLiteral("Skip request file for task[%1] [%2].").arg(who, threadText()), __LINE__);
        return;
    }
    task.Requesting = true;
    if (task.CompressDownload) {
        log(QStringLiteral("compress file for task[%1].").arg(who), __LINE__);
        Q_EMIT sigCompressDownload(task.TaskId, data);
        return;
    }
    log(QStringLiteral("request file for task[%1] [%2].").arg(who, threadText()), __LINE__);
    // The frame ids are not stored: a reloaded task whose list never came takes its job's whole output.
    if (bFrameRequest && !task.FrameTaskIds.isEmpty())
        Q_EMIT sigGetDownloadFiles(task.FrameTaskIds, data);
    else
        Q_EMIT sigGetDownloadFiles(task.TaskId, data);
}

void KILNDownload::onAddTask(QList<DownloadTask> list)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (DownloadTask& task : list) {
        initTask(task);
        task.BeginTime = now;
    }
    list = DownloadTaskOrder::batchOrder(list);
    QList<QString> existing, toLoad;
    bool added = false;
    for (DownloadTask& incoming : list) {
        const QString key = incoming.UniqueId;
        const bool isNew = !m_tasks.contains(key);
        if (!isNew) {
            if (!incoming.AutoDownload && incoming.WholeJob)
                existing << incoming.TaskIncId;
        } else {
            {
                QMutexLocker lock(&m_cacheMutex);
                m_cache.handOver.prependNew(key);
            }
            m_tasks.insert(key, incoming);
            added = true;
            log(QStringLiteral("add task[(%1)(%2)(%3)(%4)(%5)].")
                    .arg(incoming.TaskId, incoming.TaskIncId, incoming.SceneName)
                    .arg(incoming.AutoDownload ? 1 : 0)
                    .arg(key),
                __LINE__);
        }
        DownloadTask& stored = m_tasks[key];
        if (!isNew)
            takeJobRecord(stored, incoming);
        if (!incoming.FrameTaskIds.isEmpty() || incoming.WholeJob) {
            if (!isNew) {
                for (const QString& id : incoming.FrameTaskIds) {
                    if (!stored.FrameTaskIds.contains(id))
                        stored.FrameTaskIds << id;
                }
                stored.WholeJob = incoming.WholeJob;
                if (stored.RenderStatus != 4)
                    stored.RenderStatus = incoming.RenderStatus;
            }
            // A known automatic task whose files are still in the store asks for its list once they are in.
            if (stored.AutoDownload && !m_files.contains(key) && !isNew)
                toLoad << key;
            else
                getDownloadFile(stored, false, !stored.WholeJob);
        }
        incoming = stored;
    }
    loadTaskFile(toLoad, true);
    if (added)
        Q_EMIT sigStoreNewTasks(list);
    else
        Q_EMIT sigSaveTaskData(list);
    if (added)
        refreshView();
    if (!existing.isEmpty())
        Q_EMIT sigShowExistTask(existing);
}

// A task made when its job was accepted knows only the job's id: the job number and output folder come with the
// job's first event. The folder rule may name either, so a task that holds no file yet takes its folder again.
void KILNDownload::takeJobRecord(DownloadTask& stored, const DownloadTask& incoming)
{
    if (!stored.TaskIncId.isEmpty() || incoming.TaskIncId.isEmpty())
        return;
    stored.TaskIncId = incoming.TaskIncId;
    // The store does not keep the server's name: a task loaded from it takes the one of this log-in, or its folder
    // would lose the server's part.
    if (stored.ServerName.isEmpty())
        stored.ServerName = incoming.ServerName;
    if (stored.RenderPath.isEmpty()) {
        stored.OutputDir = incoming.OutputDir;
        stored.RenderPath = incoming.RenderPath;
    }
    placeAgainWhileEmpty(stored);
    markRefresh({stored.UniqueId});
}

void KILNDownload::placeAgainWhileEmpty(DownloadTask& task)
{
    // A task loaded from the store has no server name, which its folder was made with: it keeps that folder, so a
    // restart brings its files down where the earlier ones are.
    if (!m_files.value(task.UniqueId).isEmpty() || task.ServerName.isEmpty())
        return;
    task.Dest.clear();
    task.Dest = folderRule().destination(task, m_projects);
}

void KILNDownload::askAgainIfWanted(const QString& uId)
{
    auto task = m_tasks.find(uId);
    if (task == m_tasks.end() || task->Requesting || !task->AskAgain)
        return;
    task->AskAgain = false;
    getDownloadFile(*task, false, !task->WholeJob);
}

void KILNDownload::failedRequest(const QString& uId, int code)
{
    auto task = m_tasks.find(uId);
    if (task == m_tasks.end()) {
        log(QStringLiteral("resquest file failed for not exist task[%1]").arg(uId), __LINE__);
        return;
    }
    task->Requesting = false;
    task->AskAgain = false; // the retry asks for the task's whole current list
    log(QStringLiteral("resquest file failed for task[(%1)(%2)(%3)], ret code[%4]")
            .arg(task->TaskId, task->TaskIncId, task->SceneName)
            .arg(code),
        __LINE__);
    if (code == kServiceRemovedCode) {
        onRemoveTask(uId, true);
        return;
    }
    m_failedRequests.insert(uId);
    demote(uId);
    markRetry(uId);
}

// The reply's folder: an acceptable "render_path" becomes Dest; customer types 2 and 3 append the output folder; a
// task without its job's output folder takes the listed one.
void KILNDownload::takeReplyFolder(DownloadTask& task, const QVariantMap& data)
{
    const QString renderPath = data.value(QStringLiteral("render_path")).toString();
    const QString output = normalFolder(data.value(QStringLiteral("output")).toString());
    if (!renderPath.isEmpty()) {
        if (DownloadOutputCheck::isAcceptableRenderPath(renderPath))
            task.Dest = normalFolder(renderPath);
        else
            log(QStringLiteral("render path of task[%1] refused: not an absolute local folder.").arg(task.TaskId),
                __LINE__);
    } else if ((m_customerType == 2 || m_customerType == 3) && !task.Dest.endsWith(output)) {
        if (DownloadOutputCheck::isSafeRelativeFolder(output))
            task.Dest = normalFolder(task.Dest + output);
        else
            log(QStringLiteral("output folder of task[%1] refused.").arg(task.TaskId), __LINE__);
    } else if (m_customerType != 2 && m_customerType != 3 && task.RenderPath.isEmpty()
               && data.contains(QStringLiteral("output"))) {
        // A task made at the submit may list before its job's record names the output folder: the list names it.
        task.RenderPath = data.value(QStringLiteral("output")).toString();
        placeAgainWhileEmpty(task);
    }
}

void KILNDownload::onAddFile(QList<DownloadFile> list, QVariant data)
{
    const QVariantMap map = data.toMap();
    const QString uId = map.value(QStringLiteral("strTaskUId")).toString();
    if (!map.value(QStringLiteral("ret"), false).toBool()) {
        failedRequest(uId, map.value(QStringLiteral("code")).toInt());
        return;
    }
    const int total = map.value(QStringLiteral("nTotalFiles"), 0).toInt();
    // The first round of a reply reads its keys; later rounds carry the "offset" of their first file (the list
    // itself is passed on whole, so a long list is not copied once per round) and only add files.
    const bool firstRound = !map.contains(QStringLiteral("offset"));
    const int offset = map.value(QStringLiteral("offset"), 0).toInt();
    const int intake = map.value(QStringLiteral("intake"), 0).toInt();
    if (!firstRound && !m_intakes.contains(uId, intake)) {
        // The task was removed or made again since the list began: the rest is of a list no task waits for.
        log(QStringLiteral("rest of a list of task[%1] dropped: the task has changed since.").arg(uId), __LINE__);
        return;
    }
    auto task = m_tasks.find(uId);
    if (firstRound) {
        if (task != m_tasks.end()) {
            task->Requesting = list.size() > kRoundFiles;
            task->TotalFiles = total;
            task->Layer = map.value(QStringLiteral("layer")).toString();
            task->SkippedFiles = map.value(QStringLiteral("skip"), 0).toInt();
            Q_EMIT sigRefreshTask({*task});
            takeReplyFolder(*task, map);
            if (list.isEmpty()) {
                if (map.value(QStringLiteral("status"), 0).toInt() == 0) {
                    m_failedRequests.insert(uId);
                    demote(uId);
                    markRetry(uId);
                }
                askAgainIfWanted(uId);
                updateTasks({uId}, false);
                return;
            }
            log(QStringLiteral("response file %1 for task[(%2)(%3)(%4)], total file %5 [%6].")
                    .arg(list.size())
                    .arg(task->TaskId, task->TaskIncId, task->SceneName)
                    .arg(total)
                    .arg(threadText()),
                __LINE__);
            // An archive reply replaces whatever the compressed task held, once per reply.
            if (task->AutoDownload && task->CompressDownload && m_files.contains(uId)) {
                takeTaskFiles(uId, true);
                Q_EMIT sigDelTaskFile(uId);
                m_buckets.insert(uId, DownloadFileBuckets());
            }
        } else {
            log(QStringLiteral("response file %1 for not exist task[%2], total file %3.")
                    .arg(list.size())
                    .arg(uId)
                    .arg(total),
                __LINE__);
        }
        m_failedRequests.remove(uId);
    }
    ListRound round;
    const QString output = normalFolder(map.value(QStringLiteral("output")).toString());
    const int end = qMin(offset + kRoundFiles, list.size());
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = offset; i < end; ++i)
        addListedFile(list.at(i), output, now, round);
    if (firstRound && list.size() > end)
        reserveFiles(uId, list.size() - end);
    if (list.size() > end) {
        QVariantMap rest = map;
        rest.insert(QStringLiteral("offset"), end);
        if (firstRound) {
            rest.insert(QStringLiteral("intake"), ++m_intakeCount);
            m_intakes.insert(uId, m_intakeCount);
        }
        Q_EMIT sigAddFile(list, rest);
    } else if (!firstRound) {
        m_intakes.remove(uId, intake);
        if (task != m_tasks.end())
            task->Requesting = false; // the last round of a long list
    }
    askAgainIfWanted(uId);
    saveTouched(round.touched);
    updateTasks(round.tasks.values(), false);
}

// One listed file: checked, placed below its task's Dest and given to every task that holds its key.
void KILNDownload::addListedFile(const DownloadFile& listed, const QString& output, const QDateTime& now,
                                 ListRound& round)
{
    auto task = m_tasks.constFind(listed.TaskUId);
    if (task == m_tasks.constEnd())
        return;
    const ListedFolder folder = listedFolder(listed.TaskUId, *task, listed.FileDest, output, round);
    if (!DownloadOutputCheck::isSafeFileName(listed.FileName) || folder.verdict == ListedFolder::Unsafe) {
        log(QStringLiteral("file of task[%1] dropped: unsafe name or folder.").arg(task->TaskId), __LINE__);
        return;
    }
    round.tasks.insert(listed.TaskUId);
    if (folder.verdict == ListedFolder::Outside) {
        log(QStringLiteral("file of task[%1] dropped: outside its folder.").arg(task->TaskId), __LINE__);
        return;
    }
    auto source = round.sources.constFind(listed.FileSrc);
    if (source == round.sources.constEnd())
        source = round.sources.insert(listed.FileSrc, normalFolder(listed.FileSrc));
    DownloadFile file = listed;
    file.FileDest = folder.dest;
    file.SubCenterId = task->SubCenterId;
    file.FileSrc = source.key(); // one text per listed folder, not one per file
    file.FileId = QString();     // a key in its own form is held as its bytes: see kiln_download::held_key
    file.BeginTime = now;
    file.CurSize = file.TotalSize = 0;
    file.Rate = 0;
    file.TransferId = 0;
    const FileKey key = FileKey::ofNormal(file.SubCenterId, source.value(), file.FileDest, file.FileName);
    addFileTaskId(key, file.TaskUId);
    for (const QString& holder : holdersOf(key)) {
        auto other = m_tasks.constFind(holder);
        if (other == m_tasks.constEnd())
            continue;
        if (holder != file.TaskUId
            && (other->Status == kiln_download::Finished || other->Status == kiln_download::Failed))
            continue;
        placeFile(holder, file, key, round.touched);
    }
}

// The place of a listed folder below the task's Dest: the part below any root, joined to Dest (customer types 2
// and 3 take the output folder off Dest first), and refused when it leaves both.
KILNDownload::ListedFolder KILNDownload::listedFolder(const QString& uId, const DownloadTask& task,
                                                      const QString& listed, const QString& output,
                                                      ListRound& round) const
{
    const auto key = qMakePair(uId, listed);
    const auto found = round.folders.constFind(key);
    if (found != round.folders.constEnd())
        return found.value();
    ListedFolder folder;
    const QString below = DownloadOutputCheck::folderBelowRoot(listed);
    if (DownloadOutputCheck::isSafeRelativeFolder(below)) {
        QString base = task.Dest;
        if ((m_customerType == 2 || m_customerType == 3) && output != QLatin1String("/") && base.endsWith(output))
            base.chop(output.size());
        folder.dest = normalFolder(base + QLatin1Char('/') + below);
        const bool inside = kiln_safename::isUnder(task.Dest, folder.dest) || kiln_safename::isUnder(base, folder.dest);
        folder.verdict = inside ? ListedFolder::Placed : ListedFolder::Outside;
    }
    round.folders.insert(key, folder);
    return folder;
}

// The holder's one copy of a listed file: taken when new, replaced when the listed one is newer.
void KILNDownload::placeFile(const QString& holder, const DownloadFile& listed, const FileKey& key, Touched& touched)
{
    DownloadTask& task = m_tasks[holder];
    FileTable& files = m_files[holder];
    const int status = task.Status == kiln_download::Paused ? kiln_download::Paused : kiln_download::Waiting;
    const int held = files.size();
    DownloadFile& stored = files[key];
    const bool isNew = files.size() != held;
    if (isNew) {
        stored = listed;
    } else if (status == kiln_download::Waiting && !task.CompressDownload && stored.FileTime < listed.FileTime) {
        const int was = stored.Status;
        // The transfer keeps a target that is present (a download that found its file is done at once): the copy
        // fetched before is older than the service's file, so it goes, and the newer one comes down in its place.
        if (was == kiln_download::Finished && removeLocalCopy(stored))
            log(QStringLiteral("file %1 of task[%2] listed newer than its copy: fetched again.")
                    .arg(stored.FileName, task.TaskId),
                __LINE__);
        stored = listed;
        stored.Status = was;
    } else {
        return;
    }
    stored.TaskUId = holder;
    setFileStatus(stored, key, status);
    if (status == kiln_download::Waiting) {
        task.Status = kiln_download::Waiting;
        queueFile(holder, key, !isNew || stored.ReStart != 0);
    }
    touched << qMakePair(holder, key);
}

void KILNDownload::demote(const QString& uId)
{
    QMutexLocker lock(&m_cacheMutex);
    m_cache.handOver.moveBack(uId, m_failedRequests.size());
}

void KILNDownload::onUpdateAutoTaskStatus(QMap<QString, int> map)
{
    QList<QString> keys;
    QList<DownloadTask> save;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value() != 0)
            continue;
        const QString key = kiln_download::taskKey(it.key(), true);
        auto task = m_tasks.find(key);
        if (task == m_tasks.end())
            continue;
        if (task->CompressDownload && task->TotalFiles < 1)
            getDownloadFile(*task, false, false);
        keys << key;
        save << *task;
    }
    if (!save.isEmpty())
        Q_EMIT sigSaveTaskData(save);
    updateTasks(keys, false);
}

void KILNDownload::onUpdateAutoTaskRenderStatus(QMap<QString, int> map)
{
    QList<QString> keys;
    QList<DownloadTask> save;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString key = kiln_download::taskKey(it.key(), true);
        auto task = m_tasks.find(key);
        if (task == m_tasks.end() || task->RenderStatus == it.value())
            continue;
        task->RenderStatus = it.value();
        if (task->RenderStatus == 4)
            listAfterTheRender(*task);
        keys << key;
        save << *task;
    }
    if (!save.isEmpty())
        Q_EMIT sigSaveTaskData(save);
    updateTasks(keys, false);
}

// The job's events may not have named every frame (some are lost while the client is away, or still queued when
// it ends): once the render has ended the whole output is listed, and a finished task is open again, also in the
// store, until that list is down.
void KILNDownload::listAfterTheRender(DownloadTask& task)
{
    if (task.CompressDownload || task.Status == kiln_download::Paused || task.Status == kiln_download::Failed)
        return;
    if (task.Status == kiln_download::Finished) {
        task.Status = kiln_download::WaitingRender;
        task.EndTime = QDateTime();
    }
    getDownloadFile(task, false, false);
}

void KILNDownload::onJobRequest()
{
    const QString ini = kiln_paths::defaultIniFile();
    const qint64 maxHours = kiln_types::getValue(QStringLiteral("kiln.download/reqmaxtime"), ini).toInt();
    const qint64 maxNum = kiln_types::getValue(QStringLiteral("kiln.download/reqmaxnum"), ini).toInt();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto task = m_tasks.begin(); task != m_tasks.end(); ++task) {
        if (!task->AutoDownload || task->Status == kiln_download::Paused || task->Status == kiln_download::Failed
            || task->FinishFiles + task->SkippedFiles == task->TotalFiles)
            continue;
        const auto first = m_reRequest.constFind(task.key());
        if (task->RenderStatus == 4) {
            if (first != m_reRequest.constEnd() && first->msecsTo(now) > maxHours * 3600000)
                continue;
        } else if (task->RenderStatus == 6) {
            if (first != m_reRequest.constEnd() && first->msecsTo(now) >= (maxNum - 1) * 60000)
                continue;
        } else {
            continue;
        }
        if (first == m_reRequest.constEnd())
            m_reRequest.insert(task.key(), now);
        getDownloadFile(*task, false, false);
    }
}
