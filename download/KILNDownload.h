#pragma once

#include "kiln_download_export.h"
#include "kiln_download_params.h"
#include "kiln_project_types.h"

#include "DownloadFileBuckets.h"
#include "DownloadFolderRule.h"
#include "DownloadHandOverQueue.h"
#include "DownloadKeyList.h"
#include "kiln_download_keys.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QThread>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>

#include <functional>

class QTimer;

/**
 * The download worker: every download task and its output files, their file lists from the service, the hand-over
 * of files to the transfer side, the transfer events, the database rows and the page's view. It lives on a thread
 * of its own; the page reaches it by signal connections and the rest of the client through KILNDownloadProxy.
 * The refresh cache (page updates, the hand-over queue, the web lists, the retry list) is flushed by a single-shot
 * cache timer on a second thread.
 */
class KILN_DOWNLOAD_EXPORT KILNDownload : public QObject
{
    Q_OBJECT

public:
    KILNDownload();
    ~KILNDownload() override;

    /// Intervals of the cache tick (5000 ms) and the job pass (60000 ms); for tests.
    void setCacheInterval(int ms);
    void setJobRequestInterval(int ms);
    /// Installation values read from the defaults file at construction; for tests.
    void setCustomerType(int type) { m_customerType = type; }
    void setEmptyMemInterval(int value) { m_emptyMemInterval = value; }
    void setLogger(int id) { m_loggerId = id; }

Q_SIGNALS:
    void sigTimerStart();
    void sigTimerStop();
    void sigWriterLog(int logId, int level, QString text, const wchar_t* _fileName, int _lineNum);
    void sigLoadDataEnd();
    void sigLoadFile(QString uId);
    void sigLoadFiles(QList<QString> uIds);
    void sigDelTaskFile(QString uId);
    void sigSaveTaskData(QList<kiln_download::DownloadTask> tasks);
    /// Like sigSaveTaskData, for a batch that holds new tasks: stored at once, so a crash right after loses none.
    void sigStoreNewTasks(QList<kiln_download::DownloadTask> tasks);
    void sigSaveFileData(QList<kiln_download::DownloadFile> files);
    void sigDelTaskData(QList<kiln_download::DownloadTask> tasks);
    void sigDelFileData(QList<kiln_download::DownloadFile> files);
    void sigClearDownloadData();
    void sigGetGeneralConfig(QString key, QVariant& value);
    void sigGetDownloadFiles(QString jobId, QVariant data);
    void sigGetDownloadFiles(QStringList taskIds, QVariant data);
    void sigCompressDownload(QString jobId, QVariant data);
    void sigAddFile(QList<kiln_download::DownloadFile> list, QVariant data);
    void sigTaskCountChanged(int taskCount);
    void sigShowPage(int curPage, int totalPage);
    void sigShowTask(QList<kiln_download::DownloadTask> list);
    void sigPrepareShowFile(QString uId, QMap<int, QList<QString>> buckets,
                            QMap<QString, kiln_download::DownloadFile> files);
    void sigRefreshTask(QList<kiln_download::DownloadTask> tasks);
    void sigRefreshFile(QString uId, QMap<int, QList<QString>> buckets, QList<QString> fileIds,
                        QMap<QString, kiln_download::DownloadFile> files);
    void sigShowExistTask(QList<QString> list);
    void sigFailed(QVariantMap info);
    void sigStartAutoTask(QString jobId);
    void sigPauseAutoTask(QString jobId);
    void sigRemoveAutoTask(QString jobId);
    void sigCreate(QList<kiln_download::DownloadFile> files);
    void sigStart(QList<kiln_download::DownloadFile> files);
    void sigReStart(QList<kiln_download::DownloadFile> files);
    void sigPause(QList<kiln_download::DownloadFile> files);
    void sigPrior(QList<kiln_download::DownloadFile> files);
    void sigCancel(QList<kiln_download::DownloadFile> files);
    void sigReturnProjects(QList<kiln_general_types::Project> projects);
    void sigReturnTask(kiln_download::DownloadTask task);
    void sigReturnFile(kiln_download::DownloadFile file);
    void sigRemoveAutodownload(QString jobId, QVariantList data);
    void sigRefreshJobs();

public Q_SLOTS:
    // Loading, projects and getters.
    void onLoadTask(QList<kiln_download::DownloadTask> list);
    void onLoadFile(QList<kiln_download::DownloadFile> list);
    void onLoadFileEnd(QString uId, QList<kiln_download::DownloadFile> list);
    void onAddProject(QList<kiln_general_types::Project> list);
    void onRefreshProject(kiln_general_types::Project proj);
    void onRemoveProject(kiln_general_types::Project proj);
    void onGetProjects();
    void onGetTask(QString uId);
    void onGetFile(QString uId, QString fileId);

    // File lists and automatic download.
    void onAddTask(QList<kiln_download::DownloadTask> list);
    void onAddFile(QList<kiln_download::DownloadFile> list, QVariant data);
    void onUpdateAutoTaskStatus(QMap<QString, int> map);
    void onUpdateAutoTaskRenderStatus(QMap<QString, int> map);
    void onJobRequest();

    // Transfer events.
    void onInitTransfer();
    void onInitAutoTask();
    void onCreateEnd(QList<kiln_download::DownloadFile> list);
    void onStartEnd(QList<kiln_download::DownloadFile> list);
    void onPauseEnd(QList<kiln_download::DownloadFile> list);
    void onCancelEnd(QList<kiln_download::DownloadFile> list);
    void onPriorEnd(QList<kiln_download::DownloadFile> list);
    void onExist(QList<kiln_download::DownloadFile> list);
    void onProgress(kiln_download::DownloadFile file);
    void onFinished(QList<kiln_download::DownloadFile> list);
    void onRetrans(QList<kiln_download::DownloadFile> list);
    void onFailure(kiln_download::DownloadFile file);

    // Filters, sort and paging.
    void onShowPage(int curPage);
    void onShowTask();
    void onShowFile(QString uId);
    void onSetSortParam(kiln_download::SortParam param);
    void onAddFilterParam(QString key, kiln_download::FilterParam param);
    void onAddFilterParam(QList<QPair<QString, kiln_download::FilterParam>> params);
    void onReplaceFilterParam(QList<QString> keys, QList<QPair<QString, kiln_download::FilterParam>> params);
    void onRemoveFilterParam(QString key);
    void onRemoveFilterParam(QList<QString> keys);
    void onSetNumPerPage(int num);

    // Task actions.
    void onStartTask(QString uId);
    void onStartTask(QList<QString> list);
    void onPauseTask(QString uId);
    void onPauseTask(QList<QString> list);
    void onReStartTask(QString uId);
    void onReStartTask(QList<QString> list);
    void onRemoveTask(QString uId, bool refresh = true);
    void onRemoveTask(QList<QString> list);
    void onPriorTask(QString tkId);
    void onPriorTask(QList<QString> list);
    void onStartFile(QString uId, QList<QString> fileIds);
    void onClearAllTask();

private Q_SLOTS:
    void onCacheTimer();

private:
    using FileKey = kiln_download::FileKey;
    using FileMap = QMap<QString, kiln_download::DownloadFile>;
    /// A task's files by key, the one copy of each: looked up for every listed file and every event, so hashed;
    /// FileMap where the order of keys shows (views, the transfer side, the file buckets). The records are held as
    /// kiln_download::held_key describes: what leaves the worker goes through held_key::handedOut().
    using FileTable = QHash<FileKey, kiln_download::DownloadFile>;
    /// A held record and its key, which the record may not spell.
    template <typename Record> struct Keyed
    {
        FileKey key;
        Record* file;
    };
    using Touched = QVector<QPair<QString, FileKey>>; // (task key, file key)
    /// A file's holders: mostly one, so kept without a heap block of their own.
    using Holders = QVarLengthArray<QString, 4>;

    /// Where a listed folder goes below its task's Dest.
    struct ListedFolder
    {
        enum Verdict { Placed, Unsafe, Outside } verdict = Unsafe;
        QString dest; ///< normal form, when placed
    };

    /// What one round of a file list gathers: the files to save and the tasks to update; and each listed folder
    /// worked out once, since a long list holds many files in few folders.
    struct ListRound
    {
        Touched touched;
        QSet<QString> tasks;
        QHash<QPair<QString, QString>, ListedFolder> folders; ///< by task key and listed folder
        QHash<QString, QString> sources;                      ///< listed source folder to its normal form
    };

    // The refresh cache; every access holds m_cacheMutex.
    struct RefreshCache
    {
        int pendingPage = 0, pendingPageCount = 0;
        bool pageListFlag = false;
        QList<QString> pageKeys, shownKeys;
        QString fileViewKey;
        bool fileViewFlag = false;
        QList<QString> refreshKeys, refreshFileKeys;
        QSet<QString> refreshKeySet;     ///< the keys of refreshKeys while it holds any, for a quick look-up
        QSet<QString> refreshFileKeySet; ///< the keys of refreshFileKeys, for a quick look-up
        QList<QPair<QString, QDateTime>> retryList;
        bool retryGate = false;
        DownloadHandOverQueue handOver;
        /// The keys of the files each task hands over; the files themselves are read from m_files then.
        QHash<QString, QVector<FileKey>> createMap, restartMap;
        bool handOverGate = false;
        QList<QString> webStart, webPause, webRemove;
        bool webGate = false;
        QDateTime lastTrim, lastPageEmit;
    };

    void log(const QString& text, int line);
    QVariant generalConfig(const QString& key, const QVariant& fallback);

    // Files, buckets and the file-to-tasks map.
    /// Sets the file's status and moves its key to the bucket of @p status.
    void setFileStatus(kiln_download::DownloadFile& file, const FileKey& key, int status);
    /// Makes room in the task's tables for @p files more, so a long list grows them once.
    void reserveFiles(const QString& uId, int files);
    void addFileTaskId(const FileKey& fileKey, const QString& uId);
    void delFileTaskId(const FileKey& fileKey, const QString& uId = QString());
    bool isKnownFile(const QString& taskKey, const FileKey& fileKey) const;
    /// The file of a known task, or null.
    const kiln_download::DownloadFile* knownFile(const QString& taskKey, const FileKey& fileKey) const;
    kiln_download::DownloadFile* knownFile(const QString& taskKey, const FileKey& fileKey);
    /// The files of @p files in the order of their keys' texts, as a FileMap holds them.
    static QVector<Keyed<kiln_download::DownloadFile>> orderedRecords(FileTable& files);
    static QVector<Keyed<const kiln_download::DownloadFile>> orderedRecords(const FileTable& files);
    static FileMap ordered(const FileTable& files);
    static QList<kiln_download::DownloadFile> orderedFiles(const FileTable& files);
    /// The known files of @p keys in the order of their keys' texts, each once.
    QList<kiln_download::DownloadFile> orderedFiles(const QString& uId, const QVector<FileKey>& keys) const;
    bool hasActiveHolder(const FileKey& fileKey, const QString& except) const;
    /// The task's file buckets as the page takes them.
    kiln_download::StatusBuckets bucketsOf(const QString& uId) const;
    /// The tasks that hold @p fileKey, the one that took it last at the end.
    Holders holdersOf(const FileKey& fileKey) const;
    QList<kiln_download::DownloadFile> takeTaskFiles(const QString& uId, bool cancelUnheld);
    void dropTaskState(const QString& uId);

    // Saving and deriving.
    void saveTouched(const Touched& pairs);
    /// What an event does to one held copy of a reported file; true when the copy changed and must be saved.
    using FileChange = std::function<bool(const QString& holder, const FileKey& key, kiln_download::DownloadFile& file,
                                          const kiln_download::DownloadFile& reported)>;
    /// Applies @p change to every known copy of each reported file (of open tasks only, when asked) and saves them.
    void applyToHolders(const QList<kiln_download::DownloadFile>& list, bool openTasksOnly, const FileChange& change);
    void updateTasks(const QList<QString>& keys, bool force);
    void refreshView();
    void loadBatches(const QList<QString>& keys);

    // Folder rule and file lists.
    DownloadFolderRule folderRule();
    void initTask(kiln_download::DownloadTask& task);
    QString getDownloadPath(kiln_download::DownloadTask& task);
    void getDownloadFile(kiln_download::DownloadTask& task, bool restart = false, bool bFrameRequest = false);
    void requestDownloadFile(kiln_download::DownloadTask& task, QVariant data, bool bFrameRequest);
    void loadTaskFile(const QList<QString>& taskIds, bool bGetDownloadFile = false);
    void failedRequest(const QString& uId, int code);
    /// Fills the job number and output folder of a task made before they were known, from a later record of it.
    void takeJobRecord(kiln_download::DownloadTask& stored, const kiln_download::DownloadTask& incoming);
    void listAfterTheRender(kiln_download::DownloadTask& task);
    /// A task that holds no file yet takes its folder again, as the rule may name what it has learnt since.
    void placeAgainWhileEmpty(kiln_download::DownloadTask& task);
    /// Sends the request that was skipped while the task's last one was in flight, once that one has ended.
    void askAgainIfWanted(const QString& uId);
    void takeReplyFolder(kiln_download::DownloadTask& task, const QVariantMap& data);
    void addListedFile(const kiln_download::DownloadFile& listed, const QString& output, const QDateTime& now,
                       ListRound& round);
    ListedFolder listedFolder(const QString& uId, const kiln_download::DownloadTask& task, const QString& listed,
                              const QString& output, ListRound& round) const;
    void placeFile(const QString& holder, const kiln_download::DownloadFile& listed, const FileKey& key,
                   Touched& touched);
    void demote(const QString& uId);

    // Cache marking.
    void markRetry(const QString& uId);
    void queueFile(const QString& uId, const FileKey& key, bool restart);
    void leaveHandOver(const QString& uId);
    void webList(QList<QString>& list, const QString& jobId);
    void webStart(const QString& jobId);
    void webPause(const QString& jobId);
    void webRemove(const QString& jobId);
    void markRefresh(const QList<QString>& keys);
    void markFileRefresh(const QString& uId, const QString& fileId);

    // The tick's parts.
    void trimMemory();
    void serveRetryList();
    void serveHandOver();
    void serveWebLists();

    // Views.
    void sortTasks();
    void filterTasks();
    QList<kiln_download::DownloadTask> tasksForKeys(const QList<QString>& keys) const;
    bool sortKeyChanged(const kiln_download::DownloadTask& before, const kiln_download::DownloadTask& after) const;
    QString actionText(const char* verb, const kiln_download::DownloadTask& task) const;
    void startOne(const QString& uId);
    static bool finishedBeforeItsRender(const kiln_download::DownloadTask& task);
    /// The state a task loaded unfinished takes at the start.
    void resumeLoaded(kiln_download::DownloadTask& task, QSet<QString>& toHandOver);
    void restartPrepare(const QString& uId);
    void restartAdd(QList<kiln_download::DownloadTask> copies);

    QHash<QString, kiln_download::DownloadTask> m_tasks;
    QHash<QString, FileTable> m_files;
    /// The tasks that hold a file key, mostly one: a node per holder, not a list per key.
    QMultiHash<FileKey, QString> m_fileTasks;
    QMap<QString, kiln_general_types::Project> m_projects;
    QList<QString> m_sorted;
    DownloadKeyList m_filtered; ///< the sorted keys that pass the filters
    kiln_download::SortParam m_sort;
    QMap<QString, kiln_download::FilterParam> m_filters;
    int m_rowsPerPage = 50, m_curPage = 1, m_pageCount = 1;
    QHash<QString, DownloadFileBuckets> m_buckets;
    QHash<QString, QDateTime> m_reRequest;
    QSet<QString> m_failedRequests;
    int m_outstandingLoads = 0;
    QSet<QString> m_loadedFiles, m_requestAfterLoad;
    /// The long lists being taken in, round by round, by task key; a task dropped meanwhile takes no more rounds.
    QMultiHash<QString, int> m_intakes;
    int m_intakeCount = 0;

    QRecursiveMutex m_cacheMutex;
    RefreshCache m_cache;

    int m_loggerId = 0;
    int m_customerType = 0;
    int m_emptyMemInterval = 0;

    QThread m_thread, m_timerThread;
    QTimer* m_cacheTimer = nullptr;
    QTimer* m_jobTimer = nullptr;
};
