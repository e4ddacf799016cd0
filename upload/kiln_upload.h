#pragma once

#include "kiln_httpparam.h"
#include "kiln_upload_export.h"
#include "kiln_upload_types.h"

#include <QJsonDocument>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <memory>

class QTimer;
class kiln_http;
class KNRetFileSender;
class UploadSubmittedMarks;

/**
 * The upload job manager: owns every upload job of the current user on a thread of its own and works through
 * them one at a time: file list from the job's analysis file, server check of the files the storage already
 * holds, upload through the upload bridge with up to three retries per file, speed each second, the stall check,
 * the submit request once every file is up, and finally the hand-over of the analysis result file to the
 * background transfer program. It also carries out the upload page's commands and serves its list views.
 *
 * Every slot runs on the manager's thread (callers queue them); its lists and tables are touched by that thread
 * only. Jobs and files leave the thread as copies without pointers (kiln_upload_types::detachedCopy); pointers
 * arrive only where ownership passes to the manager (OnUpload, OnLoadJobDBFinish, OnLoadFileDBFinish).
 */
class KILN_UPLOAD_EXPORT kiln_upload : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_upload)

public:
    using Job = kiln_upload_types::Job;
    using File = kiln_upload_types::File;

    /// @p http: the service client for the server file check; not owned, may be null (no check is sent then).
    explicit kiln_upload(kiln_http* http);
    ~kiln_upload() override;

    // Intervals and channel; the defaults are the production values. Safe from any thread.
    void SetSpeedInterval(int ms);                ///< 1000 ms speed tick
    void SetStallInterval(int ms);                ///< 30000 ms stall check
    void SetCheckDeadline(int ms);                ///< 300000 ms after a check's last answer, its missing entries count
    void SetHandOverChannel(const QString& name); ///< local socket of the background program, "AMFCLIENT"
    /// The file of the accepted submits (UploadSubmittedMarks::defaultPath()); set before the first job arrives.
    void SetSubmittedMarksFile(const QString& path);
    /// The service accepted the submit of @p jobId, whose analysis file is @p analysisFile: a result to be handed
    /// over is named in the waiting file now, before the acceptance's records change, so that no kill from here
    /// on loses it (OnSubmitFinish gives it). Safe from any thread.
    static void NameHandOverOfAccepted(const QString& jobId, const QString& analysisFile);

Q_SIGNALS:
    void SigInitial();
    /// The jobs of one page, as copies without files, and the page number.
    void SigUploadJobUpdate(QList<kiln_upload_types::Job> jobs, int nCurrentPage);
    /// One job's files split for the detail pane: waiting and running, failed, finished; and the job.
    void SigUploadJobFiles(QList<kiln_upload_types::File> waiting, QList<kiln_upload_types::File> failed,
                           QList<kiln_upload_types::File> finished, kiln_upload_types::Job job);
    /// Upload this job's files: the job carries them by value in JobFileCopies.
    void SigStartUploadJob(kiln_upload_types::Job job);
    void SigUpdateFileData(kiln_upload_types::File file);
    /// Number of jobs after search and filters.
    void SigFilterTotalCountChanged(int count);
    /// Number of jobs in the job list.
    void SigTotalCountChanged(int count);
    /// Every line has level 1.
    void SigWriteLog(int logLevel, QString log, const wchar_t* fileName, int lineNum);
    /// Every file of the job is on the server: submit it; answered by OnSubmitFinish.
    void SigSubmit(QString jobId);
    /**
     * Stored jobs the service had accepted before the last run ended: dropped without a new submit, so their
     * scenes, still handed over, are done with too.
     */
    void SigSubmittedBefore(QStringList jobIds);
    /**
     * The file of accepted submits did not parse and was set aside as @p aside (empty when it could not be
     * moved): a mark lost with it may name any waiting job, so the submitting side looks each one up first.
     */
    void SigAcceptedMarksDamaged(QString path, QString aside);
    /**
     * The acceptance of job @p jobId is on the disk: a restart no longer submits it, so the submitting side may
     * forget that its request went out.
     */
    void SigSubmitRecorded(QString jobId);
    /// Store this job row (a copy made on the manager's thread).
    void SigSaveUploadJobDB(kiln_upload_types::Job job);
    /// Declared for the store's wiring; never emitted.
    void SigSaveUploadFilesDB(QList<kiln_upload_types::File> files);
    /// Delete the job row and its file rows (the job carries its files by value); the manager has freed it.
    void SigDelUploadJobDB(kiln_upload_types::Job job);
    /// Clear the file detail pane (always an empty list).
    void SigClearUploadDetails(QList<kiln_upload_types::Job> jobs);
    /// A job was submitted: refresh the render job list.
    void SigRefreshRenderTask();
    /// Send this failed file again (a retry).
    void SigRetryFailedFile(kiln_upload_types::File file);
    void SigUpdateUploadJob(kiln_upload_types::Job job, kiln_upload_types::Update_Type type);
    /// Stop these jobs' transfers; each job carries its files by value.
    void SigJobStopOption(QList<kiln_upload_types::Job> jobs);
    /// Transfers built after their job was stopped (pause them) or removed (cancel them).
    void SigPauseFiles(QList<kiln_upload_types::File> files);
    void SigCancelFiles(QList<kiln_upload_types::File> files);
    /// A page command (@p command as the caller numbers it) on jobs that now carry their files by value.
    void SigJobsWithFiles(QList<kiln_upload_types::Job> jobs, int command);
    /// The hand-over message for the background transfer program.
    void SigSendRetFile(QJsonDocument message);

public Q_SLOTS:
    void SlotInitial();
    /// Transfers were built for these files: each carries its transfer id, which a stop or delete names.
    void OnUploadFileCreate(QList<kiln_upload_types::File> files);
    void OnRestartJobEnd(QList<kiln_upload_types::File> lstTmpFiles);
    void OnUploadFileProgress(kiln_upload_types::File file);
    void OnUploadFileFinish(QList<kiln_upload_types::File> files);
    void OnUploadFileFailed(kiln_upload_types::File file);
    void OnUploadFileRetrans(kiln_upload_types::File file);
    void OnReqUploadJobFiles(QString strJobId);
    void OnStartJobEnd(QList<kiln_upload_types::File> files);
    void OnPreStopJob(QList<kiln_upload_types::Job> jobs);
    /// The page starts or restarts these jobs: a paused one waits from now on, so its new transfers are not paused.
    void OnResumeJobs(QList<kiln_upload_types::Job> jobs);
    /// The page's jobs of a command, with this manager's files by value, for receivers on other threads; a job
    /// this manager no longer holds goes on without files.
    void OnAttachJobFiles(QList<kiln_upload_types::Job> jobs, int command);
    void OnStopJobEnd(QString jobId);
    void OnDeleteJobEnd(QStringList jobIds);
    void OnPriorityWaitForCheckJobs(QList<kiln_upload_types::Job> lstJobs);
    void OnSetJobPriorityEnd(QString jobId);
    void OnResubmitOption(QList<kiln_upload_types::Job> jobs);
    void OnJobFilterResponse(int column, QVariant value);
    void OnJobSortResponse(bool bDesc, kiln_upload_types::SortType type);
    void OnSearch(QString strSearch);
    void OnJobSpeedCollectTimeout();
    void OnUpdateJobTimeout();
    void OnShowUploadJobsAccordingPage(int nPage);
    void OnSubmitFinish(QString jobId, bool ok);
    /// Stored jobs; the manager owns them from now on.
    void OnLoadJobDBFinish(QList<kiln_upload_types::Job*> jobs);
    /// Stored files: freed unread, since a job's files are rebuilt from its analysis file.
    void OnLoadFileDBFinish(kiln_upload_types::FileTree files);
    void OnFileCheckFinished(QString strJobId, bool bNeedUpload);
    void OnFileCheckResp(kiln_httpparam param, QJsonDocument doc);
    void OnAsyFileCheckResp(QVariant userData, QJsonDocument doc);
    /// New jobs; the manager owns them from now on.
    void OnUpload(QList<kiln_upload_types::Job*> jobs);
    /// A job came back from the upload bridge without files to start: set it up again.
    void onInitialJobs(const kiln_upload_types::Job& job);

protected:
    void InitialJobs(Job*& job);
    QList<File*> GetSceneFiles(QString jobName, QString jobId);
    void FileCheck(QString jobId, const QList<File*>& files);
    void FileCheckResp(QMap<QString, QVariant> userData, QJsonDocument reply);
    void StartNextJob();
    void UploadRetFile(QString retFile);
    /// Removes the scene files a finished job no longer needs, keeping what a waiting hand-over names.
    void removeUsed(const QStringList& files);
    void UpdateCount();
    void GetFilterJobs(QList<Job*>& out);
    void FilterJobs(QList<Job*> in, QList<Job*>& out);
    bool IsMatchSearchCondition(Job* job, QString part);

private:
    void log(const QString& text, const wchar_t* file, int line);
    Job* jobOf(const QString& jobId) const;
    File* fileOf(const QString& jobId, const QString& fileId) const;
    void emitJob(const Job* job, kiln_upload_types::Update_Type type);
    /// A stop is pending or done: the job's transfers are to be paused, its files kept until it starts again.
    static bool isHeld(const Job* job);
    void saveJob(const Job* job);
    /// Ends a job that has nothing to upload: failed, and the next job starts.
    void failWithoutFiles(Job* job);
    /// Fails the job when every file is finished or failed and one failed.
    bool endIfAllDone(Job* job, const QString& lastSource, const QString& text);
    void armCheckDeadline(const QString& jobId);
    void stopCheckDeadline(const QString& jobId);
    void onCheckDeadline(const QString& jobId);
    int pageCount();
    void removeJob(Job* job, bool* wasCurrent);
    UploadSubmittedMarks& submittedMarks();
    /// Stored jobs that are not marked submitted; the marked ones leave the store without a second submit.
    QList<Job*> withoutSubmitted(const QList<Job*>& jobs);
    /// The hand-over sender, made on first use; it hands over again what a killed run left waiting.
    KNRetFileSender& retFileSender();
    /// Makes the sender when the waiting file names hand-overs, so that they go again.
    void resumeHandOvers();
    void shutdown();

    QList<Job*> m_jobs;
    QMap<QString, Job*> m_jobTable;
    QMap<QString, QHash<QString, File*>> m_fileTable; ///< job id -> file id -> file
    QHash<const File*, qint64> m_modified;            ///< each file's modification seconds for the server check
    QStringList m_knownIds;
    QList<Job*> m_viewJobs;    ///< the last search or sort
    bool m_viewActive = false; ///< the view replaces the job list as the base of pages and filters
    QList<Job*> m_current;
    QMap<int, QVariant> m_filters; ///< 1: project id, 4: status
    int m_currentPage = 1;
    int m_pageSize = 20;
    int m_checkBatchSize = 200;
    QMap<QString, double> m_speeds;
    QTimer* m_speedTimer = nullptr;
    QTimer* m_stallTimer = nullptr;
    QMap<QString, QTimer*> m_checkDeadlines;
    int m_speedIntervalMs = 1000;
    int m_stallIntervalMs = 30000;
    int m_checkDeadlineMs = 300000;
    QString m_handOverChannel;
    std::unique_ptr<KNRetFileSender> m_retFileSender;
    QString m_submittedMarksFile;
    std::unique_ptr<UploadSubmittedMarks> m_submittedMarks;
    kiln_http* m_http = nullptr;
    QThread m_thread;
};
