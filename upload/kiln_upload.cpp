#include "kiln_upload.h"

#include "KNRetFileSender.h"
#include "kiln_pending_handovers.h"
#include "UploadAnalysisFile.h"
#include "UploadJobTally.h"
#include "UploadSubmittedMarks.h"
#include "kiln_scenetemp.h"
#include "kiln_http.h"
#include "kiln_localsocket_name.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_types.h"
#include "kiln_upload_logging.h"

#include <QTimer>

using namespace kiln_upload_types;

namespace {

// Every line of the upload library has this level.
const int kLogLevel = 1;
const int kDefaultCheckBatch = 200;
const int kSmallestCheckBatch = 50;
const int kDefaultPageSize = 20;
const int kMaxRetries = 3;

bool isOpenFile(int status)
{
    return status == Waiting || status == Running || status == WaitForRetry;
}

/// A finished file is whole on the storage: a late report of one of its transfers does not reopen it.
bool isFinishedFile(const File& file)
{
    return file.FileStatus == Finished;
}

} // namespace

kiln_upload::kiln_upload(kiln_http* http)
    : m_handOverChannel(KILN_LOCAL_CHANNEL_NAME)
    , m_http(http)
{
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
    connect(this, &kiln_upload::SigInitial, this, &kiln_upload::SlotInitial);
    Q_EMIT SigInitial();
}

kiln_upload::~kiln_upload()
{
    QMetaObject::invokeMethod(this, &kiln_upload::shutdown, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void kiln_upload::shutdown()
{
    // Timers and the hand-over client belong to this thread; the records go with the manager.
    delete m_speedTimer;
    m_speedTimer = nullptr;
    delete m_stallTimer;
    m_stallTimer = nullptr;
    qDeleteAll(m_checkDeadlines);
    m_checkDeadlines.clear();
    m_retFileSender.reset();
    for (Job* job : qAsConst(m_jobs)) {
        qDeleteAll(job->JobFiles);
        delete job;
    }
    m_jobs.clear();
    m_jobTable.clear();
    m_fileTable.clear();
    m_modified.clear();
    m_knownIds.clear();
    m_viewJobs.clear();
    m_current.clear();
}

void kiln_upload::SetSpeedInterval(int ms)
{
    QMetaObject::invokeMethod(this, [this, ms] {
        m_speedIntervalMs = ms;
        if (m_speedTimer)
            m_speedTimer->setInterval(ms);
    });
}

void kiln_upload::SetStallInterval(int ms)
{
    QMetaObject::invokeMethod(this, [this, ms] {
        m_stallIntervalMs = ms;
        if (m_stallTimer)
            m_stallTimer->setInterval(ms);
    });
}

void kiln_upload::SetCheckDeadline(int ms)
{
    QMetaObject::invokeMethod(this, [this, ms] { m_checkDeadlineMs = ms; });
}

void kiln_upload::SetHandOverChannel(const QString& name)
{
    QMetaObject::invokeMethod(this, [this, name] {
        m_handOverChannel = name;
        m_retFileSender.reset();
        // What still waits goes to the program on the new channel.
        resumeHandOvers();
    });
}

void kiln_upload::SetSubmittedMarksFile(const QString& path)
{
    QMetaObject::invokeMethod(this, [this, path] {
        m_submittedMarksFile = path;
        m_submittedMarks.reset();
    });
}

void kiln_upload::NameHandOverOfAccepted(const QString& jobId, const QString& analysisFile)
{
    // Read as withoutSubmitted reads it: the stored job keeps neither the result file nor the package type.
    const UploadAnalysisFile::Content analysis = UploadAnalysisFile::readHeader(analysisFile);
    if (!analysis.ok || analysis.maxPackageType != 0 || analysis.retFile.isEmpty())
        return;
    QString error;
    if (!KNRetFileSender::nameOnDisk(KNRetFileSender::handOverMessage(analysis.retFile), &error))
        qCWarning(lcUpload).noquote() << QStringLiteral("cannot name the hand-over of accepted job %1 in %2: %3")
                                             .arg(jobId, kiln_pending_handovers::waitingFile(), error);
}

UploadSubmittedMarks& kiln_upload::submittedMarks()
{
    if (!m_submittedMarks) {
        m_submittedMarks = std::make_unique<UploadSubmittedMarks>(
            m_submittedMarksFile.isEmpty() ? UploadSubmittedMarks::defaultPath() : m_submittedMarksFile);
        if (m_submittedMarks->wasDamaged()) {
            log(QStringLiteral("accepted-submit marks damaged, kept as %1; the marks still whole in it are kept")
                    .arg(m_submittedMarks->setAsidePath()),
                KILN_LOG_HERE);
            Q_EMIT SigAcceptedMarksDamaged(m_submittedMarks->path(), m_submittedMarks->setAsidePath());
        }
    }
    return *m_submittedMarks;
}

QList<kiln_upload::Job*> kiln_upload::withoutSubmitted(const QList<Job*>& jobs)
{
    QList<Job*> open;
    QStringList stored;
    QStringList submitted;
    for (Job* job : jobs) {
        if (!job)
            continue;
        stored << job->JobId;
        if (!submittedMarks().contains(job->JobId)) {
            open << job;
            continue;
        }
        const QString analysisFile = UploadAnalysisFile::pathFor(job->JobName, job->JobId);
        const UploadAnalysisFile::Content analysis = UploadAnalysisFile::readHeader(analysisFile);
        if (!submittedMarks().containsRender(job->JobId, analysis.renderKey)) {
            // The scene rendered again: the mark is the earlier render's, whose row the store no longer holds.
            log(QStringLiteral("job %1 is a new render of a scene submitted before").arg(job->JobId), KILN_LOG_HERE);
            submittedMarks().unmark(job->JobId);
            open << job;
            continue;
        }
        // Accepted before the last run ended, but its removal never reached the store: finish it, once.
        log(QStringLiteral("job %1 was submitted before, not submitted again").arg(job->JobId), KILN_LOG_HERE);
        submitted << job->JobId;
        // The stored row keeps neither the result file nor the package type: the analysis file has them. The
        // hand-over is on the disk before the row that names it goes.
        if (analysis.ok && analysis.maxPackageType == 0)
            UploadRetFile(analysis.retFile);
        Q_EMIT SigDelUploadJobDB(detachedCopy(*job, true));
        if (analysis.ok && analysis.maxPackageType != 0)
            removeUsed({analysisFile, analysis.retFile});
        qDeleteAll(job->JobFiles);
        delete job;
    }
    submittedMarks().keepOnly(stored);
    if (!submitted.isEmpty())
        Q_EMIT SigSubmittedBefore(submitted);
    return open;
}

void kiln_upload::log(const QString& text, const wchar_t* file, int line)
{
    qCDebug(lcUpload).noquote() << text;
    Q_EMIT SigWriteLog(kLogLevel, text, file, line);
}

kiln_upload::Job* kiln_upload::jobOf(const QString& jobId) const
{
    return m_jobTable.value(jobId, nullptr);
}

kiln_upload::File* kiln_upload::fileOf(const QString& jobId, const QString& fileId) const
{
    const auto job = m_fileTable.constFind(jobId);
    return job == m_fileTable.constEnd() ? nullptr : job->value(fileId, nullptr);
}

void kiln_upload::emitJob(const Job* job, Update_Type type)
{
    Q_EMIT SigUpdateUploadJob(detachedCopy(*job, false), type);
}

void kiln_upload::saveJob(const Job* job)
{
    // The store gets a copy made here, never a record this thread goes on changing.
    Q_EMIT SigSaveUploadJobDB(detachedCopy(*job, false));
}

void kiln_upload::SlotInitial()
{
    m_speedTimer = new QTimer;
    m_speedTimer->setInterval(m_speedIntervalMs);
    connect(m_speedTimer, &QTimer::timeout, this, &kiln_upload::OnJobSpeedCollectTimeout);
    m_speedTimer->start();
    m_stallTimer = new QTimer;
    m_stallTimer->setInterval(m_stallIntervalMs);
    connect(m_stallTimer, &QTimer::timeout, this, &kiln_upload::OnUpdateJobTimeout);
    m_stallTimer->start();

    const QString ini = kiln_paths::applicationDir() + QStringLiteral("/data/kiln_default.ini");
    const int pageSize = kiln_types::getValue(QStringLiteral("kiln.general/countperpage"), ini).toInt();
    m_pageSize = pageSize >= 1 ? pageSize : kDefaultPageSize;
    const int batch = kiln_types::getValue(QStringLiteral("kiln.general/httpcount"), ini).toInt();
    m_checkBatchSize = batch >= kSmallestCheckBatch ? batch : kDefaultCheckBatch;
    if (m_http)
        connect(m_http, &kiln_http::sigFileAsyncCheckDoneRep, this, &kiln_upload::OnAsyFileCheckResp);
    resumeHandOvers();
}

void kiln_upload::resumeHandOvers()
{
    // Hand-overs that an earlier run gave and the background program never answered (a kill in between).
    if (!m_retFileSender && !kiln_pending_handovers::read(kiln_pending_handovers::waitingFile()).isEmpty())
        retFileSender();
}

void kiln_upload::OnUpload(QList<Job*> jobs)
{
    for (Job* job : qAsConst(jobs)) {
        if (!job)
            continue;
        const bool known = m_knownIds.contains(job->JobId) || m_jobTable.contains(job->JobId);
        if (known) {
            // A second job of a known id is not taken in; it is ours to free.
            qDeleteAll(job->JobFiles);
            delete job;
            continue;
        }
        // A paused job or a refused submit waits for the user; every other job is checked (again).
        if (job->JobStatus != Paused && job->JobStatus != FinishedNotSubmitted)
            job->JobStatus = WaitForCheck;
        m_jobs.append(job);
        m_knownIds.append(job->JobId);
        m_jobTable.insert(job->JobId, job);
        log(QStringLiteral("get upload job %1").arg(job->JobName), KILN_LOG_HERE);
        if (!m_filters.contains(4) || m_filters.value(4).toInt() == Waiting)
            emitJob(job, JobAdded);
        saveJob(job);
    }
    UpdateCount();
    StartNextJob();
}

void kiln_upload::OnLoadJobDBFinish(QList<Job*> jobs)
{
    log(QStringLiteral("Onupload job from db file total jobs %1").arg(jobs.size()), KILN_LOG_HERE);
    OnUpload(withoutSubmitted(jobs));
}

void kiln_upload::OnLoadFileDBFinish(FileTree files)
{
    // A stored job's files are rebuilt from its analysis file when it starts; the loaded records go.
    for (const auto& ofJob : qAsConst(files))
        qDeleteAll(ofJob);
}

void kiln_upload::StartNextJob()
{
    if (!m_current.isEmpty()) {
        const int status = m_current.first()->JobStatus;
        if (status == CheckingFiles || status == Running || status == Waiting)
            return;
    }
    m_current.clear();
    for (Job* job : qAsConst(m_jobs)) {
        if (job->JobStatus == WaitForCheck) {
            log(QStringLiteral("StartNextJob id:%1 %2 status %3").arg(job->JobId, job->JobName).arg(job->JobStatus),
                KILN_LOG_HERE);
            m_current.append(job);
            InitialJobs(job);
            return;
        }
        if (job->JobStatus == Waiting) {
            log(QStringLiteral("StartNextJob %1 status %2").arg(job->JobName).arg(job->JobStatus), KILN_LOG_HERE);
            m_current.append(job);
            return;
        }
    }
}

void kiln_upload::InitialJobs(Job*& job)
{
    if (job->JobStatus == WaitForRetry)
        job->JobStatus = Waiting;
    job->JobTime = QDateTime::currentDateTime();
    if (job->JobFiles.isEmpty()) {
        job->JobStatus = WaitForCheck;
        job->JobFiles = GetSceneFiles(job->JobName, job->JobId);
        saveJob(job);
        if (job->JobFiles.isEmpty()) {
            log(QStringLiteral("re-get %1 files").arg(job->JobName), KILN_LOG_HERE);
            job->JobFiles = GetSceneFiles(job->JobName, job->JobId);
        }
    }
    if (job->JobFiles.isEmpty()) {
        failWithoutFiles(job);
        return;
    }
    if (job->JobTotalCount != job->JobFiles.size()) {
        job->JobTotalCount = job->JobFiles.size();
        emitJob(job, JobChanged);
    }
    // Rebuilt or kept, the files say what is up: a stored count never adds to them.
    UploadJobTally::recount(*job);
    if (job->MaxPackageType == 1) {
        job->JobStatus = Waiting;
        Q_EMIT SigStartUploadJob(detachedCopy(*job, true));
        return;
    }
    job->CheckedCount = 0;
    FileCheck(job->JobId, job->JobFiles);
}

void kiln_upload::failWithoutFiles(Job* job)
{
    log(QStringLiteral("[job:%1] %2 upload failed: no files").arg(job->JobId, job->JobName), KILN_LOG_HERE);
    job->JobStatus = Failed;
    emitJob(job, JobChanged);
    saveJob(job);
    StartNextJob();
}

void kiln_upload::onInitialJobs(const Job& job)
{
    Job* known = jobOf(job.JobId);
    if (known && m_jobs.contains(known))
        InitialJobs(known);
}

void kiln_upload::OnFileCheckFinished(QString strJobId, bool bNeedUpload)
{
    Job* job = jobOf(strJobId);
    if (!job) {
        log(QStringLiteral("OnFileCheckFinished job not exists"), KILN_LOG_HERE);
        return;
    }
    log(QStringLiteral("OnFileCheckFinished job:%1, jobstatus %2").arg(strJobId).arg(job->JobStatus), KILN_LOG_HERE);
    if (isHeld(job) || job->JobStatus == Running || job->JobStatus == Finished) {
        log(QStringLiteral("OnFileCheckFinished job:%1 skipped ").arg(strJobId), KILN_LOG_HERE);
        return;
    }
    const int files = job->JobFiles.size();
    const int checked = job->CheckedCount.loadRelaxed();
    if (checked < files) {
        log(QStringLiteral("%1 / %2 ").arg(checked).arg(files), KILN_LOG_HERE);
        armCheckDeadline(strJobId);
        return;
    }
    stopCheckDeadline(strJobId);
    log(QStringLiteral("[joid=%1] check finish, upload %2, check count %3, file size: %4, needupload=%5")
            .arg(strJobId, job->JobName)
            .arg(checked)
            .arg(files)
            .arg(bNeedUpload ? 1 : 0),
        KILN_LOG_HERE);
    // Submitted only when every file is finished, whatever the answers said.
    if (!UploadJobTally::isComplete(*job)) {
        job->JobStatus = Running;
        Q_EMIT SigStartUploadJob(detachedCopy(*job, true));
    } else {
        job->JobStatus = Finished;
        emitJob(job, JobChanged);
        Q_EMIT SigSubmit(strJobId);
    }
}

bool kiln_upload::isHeld(const Job* job)
{
    return job->JobStatus == Paused || job->JobStatus == Stopping;
}

void kiln_upload::OnUploadFileCreate(QList<File> files)
{
    if (m_speedTimer && !m_speedTimer->isActive())
        m_speedTimer->start();
    if (files.isEmpty())
        return;
    // The stop or delete came before the transfer had its id: it reaches the transfer now.
    QList<File> toPause;
    QList<File> toCancel;
    for (const File& given : qAsConst(files)) {
        const Job* job = jobOf(given.JobId);
        File* file = fileOf(given.JobId, given.FileId);
        if (!job || !file) {
            toCancel << given;
            continue;
        }
        file->TransferId = given.TransferId;
        if (isHeld(job))
            toPause << *file;
    }
    if (!toPause.isEmpty())
        Q_EMIT SigPauseFiles(toPause);
    if (!toCancel.isEmpty())
        Q_EMIT SigCancelFiles(toCancel);
    Job* job = jobOf(files.first().JobId);
    if (job && !isHeld(job))
        job->JobStatus = Waiting;
}

void kiln_upload::OnStartJobEnd(QList<File> files)
{
    if (files.isEmpty())
        return;
    Job* job = jobOf(files.first().JobId);
    if (!job)
        return;
    log(QStringLiteral("OnStartJobEnd job:%1").arg(job->JobId), KILN_LOG_HERE);
    job->JobStatus = Waiting;
    emitJob(job, JobChanged);
    for (const File& given : qAsConst(files)) {
        File* file = fileOf(given.JobId, given.FileId);
        if (!file)
            continue;
        if (file->FileStatus != Finished) {
            file->TransferId = given.TransferId;
            file->FileStatus = Waiting;
            Q_EMIT SigUpdateFileData(*file);
        }
    }
    UploadJobTally::recount(*job);
}

void kiln_upload::OnUploadFileProgress(File given)
{
    Job* job = jobOf(given.JobId);
    File* file = fileOf(given.JobId, given.FileId);
    if (!job || !file || isHeld(job))
        return;
    if (!isOpenFile(file->FileStatus))
        return;
    file->FileProgress = given.FileProgress;
    file->FileSpeed = given.FileSpeed;
    file->FileStatus = Running;
    Q_EMIT SigUpdateFileData(*file);
    job->JobStatus = Running;
    m_speeds[job->JobId] += given.FileSpeed;
}

void kiln_upload::OnUploadFileFinish(QList<File> files)
{
    log(QStringLiteral("OnUploadFileFinish received with %1 files").arg(files.size()), KILN_LOG_HERE);
    for (const File& given : qAsConst(files)) {
        log(QStringLiteral("OnUploadFileFinish job %1").arg(given.JobId), KILN_LOG_HERE);
        Job* job = jobOf(given.JobId);
        File* file = fileOf(given.JobId, given.FileId);
        if (!job || !file)
            continue;
        if (job->JobStatus == Finished) {
            log(QStringLiteral("OnUploadFileFinish job:%1 skipped ").arg(job->JobId), KILN_LOG_HERE);
            continue;
        }
        // A file that ended as its job was stopped counts, but the job stays stopped and is not submitted.
        const bool held = isHeld(job);
        if (!held)
            job->JobStatus = Running;
        if (file->FileStatus != Finished) {
            file->FileStatus = Finished;
            file->FileProgress = 100;
            UploadJobTally::recount(*job);
            Q_EMIT SigUpdateFileData(*file);
            log(QStringLiteral("%1 finish, finish count: %2, job %3")
                    .arg(file->FileSrc + QStringLiteral("==>") + file->FileDest)
                    .arg(job->JobFinishCount)
                    .arg(job->JobId),
                KILN_LOG_HERE);
        }
        if (held)
            continue;
        if (UploadJobTally::isComplete(*job)) {
            job->JobStatus = Finished;
            emitJob(job, JobChanged);
            log(QStringLiteral("Submit job after upload finished %1,job total files %2")
                    .arg(job->JobId)
                    .arg(job->JobTotalCount),
                KILN_LOG_HERE);
            Q_EMIT SigSubmit(job->JobId);
            StartNextJob();
        } else {
            endIfAllDone(job, file->FileSrc,
                         QStringLiteral("Job %1 upload failed and skip, total= %2, failed=%3, the last file uploaded "
                                        "is %4"));
        }
    }
}

bool kiln_upload::endIfAllDone(Job* job, const QString& lastSource, const QString& text)
{
    if (!UploadJobTally::endedWithFailure(*job))
        return false;
    log(text.arg(job->JobId).arg(job->JobTotalCount).arg(job->JobFailedCount).arg(lastSource), KILN_LOG_HERE);
    job->JobStatus = Failed;
    emitJob(job, JobChanged);
    StartNextJob();
    return true;
}

void kiln_upload::OnUploadFileFailed(File given)
{
    Job* job = jobOf(given.JobId);
    File* file = fileOf(given.JobId, given.FileId);
    if (!job || !file || isFinishedFile(*file))
        return;
    if (file->FileRetries >= kMaxRetries) {
        log(QStringLiteral("[job:%1] file %2 failed").arg(job->JobId, file->FileSrc), KILN_LOG_HERE);
        file->FileStatus = Failed;
        file->FailReason = given.FailReason;
        UploadJobTally::recount(*job);
    } else {
        log(QStringLiteral("[job:%1] file %2 failed, retry %3")
                .arg(job->JobId, file->FileSrc)
                .arg(file->FileRetries + 1),
            KILN_LOG_HERE);
        ++file->FileRetries;
        file->FileStatus = Waiting;
        Q_EMIT SigRetryFailedFile(*file);
    }
    Q_EMIT SigUpdateFileData(*file);
    endIfAllDone(job, file->FileSrc,
                 QStringLiteral("[job:%1] upload failed and skip, total= %2, failed=%3, the last file uploaded is %4"));
}

void kiln_upload::OnUploadFileRetrans(File given)
{
    log(QStringLiteral("OnUploadFileRetrans job:%1").arg(given.JobId), KILN_LOG_HERE);
    const Job* job = jobOf(given.JobId);
    File* file = fileOf(given.JobId, given.FileId);
    // A stopped job's transfer sent again is being paused: its file keeps the stop's state.
    if (!job || !file || isFinishedFile(*file) || isHeld(job))
        return;
    file->FileStatus = WaitForRetry;
    Q_EMIT SigUpdateFileData(*file);
}

void kiln_upload::OnRestartJobEnd(QList<File> lstTmpFiles)
{
    if (lstTmpFiles.isEmpty())
        return;
    Job* job = jobOf(lstTmpFiles.first().JobId);
    if (!job)
        return;
    log(QStringLiteral("OnRestartJobEnd job %1").arg(job->JobId), KILN_LOG_HERE);
    const QDateTime now = QDateTime::currentDateTime();
    job->JobStatus = Waiting;
    job->JobTime = now;
    job->JobFinishCount = 0;
    job->JobFailedCount = 0;
    job->JobSpeed = 0;
    for (File* file : qAsConst(job->JobFiles)) {
        file->FileStatus = Waiting;
        file->FileSpeed = 0;
        file->FileProgress = 0;
        file->FileRetries = 0;
        file->FailReason.clear();
        file->FileTime = now;
    }
    emitJob(job, JobChanged);
    saveJob(job);
    OnReqUploadJobFiles(job->JobId);
}

void kiln_upload::OnSubmitFinish(QString jobId, bool ok)
{
    Job* job = jobOf(jobId);
    // Without the job in hand (a window on its way out) nothing is recorded: its stored row may still come back,
    // and its submit mark with it.
    if (!job)
        return;
    log(QStringLiteral("submit %1 [%2], job id %3").arg(job->JobName).arg(ok ? 1 : 0).arg(jobId), KILN_LOG_HERE);
    if (!ok) {
        job->JobStatus = FinishedNotSubmitted;
        emitJob(job, JobChanged);
        // Stored as refused, a restart shows it so and leaves the next submit to the user.
        saveJob(job);
        StartNextJob();
        return;
    }
    const QString retFile = job->RetFile;
    const int maxPackageType = job->MaxPackageType;
    const QString analysisFile = UploadAnalysisFile::pathFor(job->JobName, jobId);
    // Handed over first, so that from here on the hand-over is on the disk, before the mark and before the job
    // that names it leaves the store (its scene may be gone from its store already); the background program
    // removes the result once it is up.
    if (maxPackageType == 0)
        UploadRetFile(retFile);
    // The mark reaches the disk before the removal is queued for the store, so a restart never submits it again.
    if (submittedMarks().mark(jobId, job->RenderKey))
        Q_EMIT SigSubmitRecorded(jobId);
    else
        log(QStringLiteral("cannot keep the submit mark of job %1").arg(jobId), KILN_LOG_HERE);
    Q_EMIT SigRefreshRenderTask();
    OnDeleteJobEnd({jobId});
    if (maxPackageType != 0)
        removeUsed({analysisFile, retFile});
}

void kiln_upload::removeUsed(const QStringList& files)
{
    // A hand-over of an earlier render may name the same result file, or lie in the same scene folder.
    kiln_scenetemp::removeUsed(files, m_retFileSender ? m_retFileSender->waitingFiles() : QStringList());
}

void kiln_upload::OnResubmitOption(QList<Job> jobs)
{
    for (const Job& given : qAsConst(jobs)) {
        log(QStringLiteral("OnResubmitOption job:%1").arg(given.JobId), KILN_LOG_HERE);
        Job* job = jobOf(given.JobId);
        if (!job)
            continue;
        job->JobStatus = Finished;
        Q_EMIT SigSubmit(job->JobId);
        emitJob(job, JobChanged);
    }
}

void kiln_upload::UploadRetFile(QString retFile)
{
    if (retFile.isEmpty()) {
        // The program refuses a hand-over without a file; nothing of this job is left to hand over.
        log(QStringLiteral("no analysis result file to hand over"), KILN_LOG_HERE);
        return;
    }
    retFileSender();
    Q_EMIT SigSendRetFile(KNRetFileSender::handOverMessage(retFile));
}

KNRetFileSender& kiln_upload::retFileSender()
{
    if (!m_retFileSender) {
        m_retFileSender = std::make_unique<KNRetFileSender>(m_handOverChannel);
        // Direct: the hand-over is on the disk and counts as waiting from the moment it is given (removeUsed).
        connect(this, &kiln_upload::SigSendRetFile, m_retFileSender.get(), &KNRetFileSender::handOver,
                Qt::DirectConnection);
        connect(m_retFileSender.get(), &KNRetFileSender::SigLog, this,
                [this](const QString& text) { log(text, KILN_LOG_HERE); });
        m_retFileSender->resume();
    }
    return *m_retFileSender;
}

void kiln_upload::OnPreStopJob(QList<Job> jobs)
{
    QList<Job> stopping;
    QStringList stopHere;
    for (const Job& given : qAsConst(jobs)) {
        Job* job = jobOf(given.JobId);
        if (!job)
            continue;
        // The request keeps the status the page saw, so the bridge knows what was moving, and the files by value.
        Job copy = detachedCopy(*job, true);
        copy.JobStatus = given.JobStatus;
        stopping.append(copy);
        if (job->JobStatus == WaitForCheck || job->JobStatus == CheckingFiles)
            stopHere << job->JobId;
        job->JobStatus = Stopping;
    }
    Q_EMIT SigJobStopOption(stopping);
    // A job in its file check has no transfer that could answer the stop: it is stopped here.
    for (const QString& jobId : qAsConst(stopHere))
        OnStopJobEnd(jobId);
}

void kiln_upload::OnResumeJobs(QList<Job> jobs)
{
    for (const Job& given : qAsConst(jobs)) {
        Job* job = jobOf(given.JobId);
        if (!job || job->JobStatus != Paused)
            continue;
        // Transfers built from now on belong to the start, not to the stop before it; its files report again.
        job->JobStatus = Waiting;
        for (File* file : qAsConst(job->JobFiles)) {
            if (file->FileStatus == Paused) {
                file->FileStatus = Waiting;
                Q_EMIT SigUpdateFileData(*file);
            }
        }
        emitJob(job, JobChanged);
        // The user's start outlives this run: the stored job is no longer paused.
        saveJob(job);
    }
}

void kiln_upload::OnAttachJobFiles(QList<Job> jobs, int command)
{
    for (Job& given : jobs) {
        if (const Job* job = jobOf(given.JobId)) {
            // The command keeps the status the page saw, as a stop does.
            const int seen = given.JobStatus;
            given = detachedCopy(*job, true);
            given.JobStatus = seen;
        }
    }
    Q_EMIT SigJobsWithFiles(jobs, command);
}

void kiln_upload::OnStopJobEnd(QString jobId)
{
    log(QStringLiteral("OnStopJobEnd job:%1").arg(jobId), KILN_LOG_HERE);
    Job* job = jobOf(jobId);
    if (!job || job->JobStatus == Paused)
        return;
    // Without a stop of the user's (the storage paused a transfer), the job's other transfers are still queued or
    // running: they are paused with it, so nothing of a paused job moves until the user starts it.
    const bool unasked = job->JobStatus != Stopping;
    QList<File> toPause;
    for (File* file : qAsConst(job->JobFiles)) {
        if (isOpenFile(file->FileStatus)) {
            file->FileStatus = Paused;
            Q_EMIT SigUpdateFileData(*file);
            toPause << *file;
        }
    }
    job->JobStatus = Paused;
    emitJob(job, JobChanged);
    saveJob(job);
    if (unasked && !toPause.isEmpty())
        Q_EMIT SigPauseFiles(toPause);
    StartNextJob();
}

void kiln_upload::removeJob(Job* job, bool* wasCurrent)
{
    log(QStringLiteral("delete %1 [%2]").arg(job->JobName, job->JobId), KILN_LOG_HERE);
    job->JobStatus = Deleting;
    m_jobs.removeOne(job);
    m_knownIds.removeOne(job->JobId);
    m_fileTable.remove(job->JobId);
    m_jobTable.remove(job->JobId);
    m_speeds.remove(job->JobId);
    stopCheckDeadline(job->JobId);
    if (m_viewActive)
        m_viewJobs.removeOne(job);
    if (m_current.removeOne(job))
        *wasCurrent = true;
    Q_EMIT SigTotalCountChanged(m_jobs.size());
    emitJob(job, JobRemoved);
    // The store gets the job and its files by value; the records are freed here, where they were used.
    Q_EMIT SigDelUploadJobDB(detachedCopy(*job, true));
    for (const File* file : qAsConst(job->JobFiles))
        m_modified.remove(file);
    qDeleteAll(job->JobFiles);
    delete job;
}

void kiln_upload::OnDeleteJobEnd(QStringList jobIds)
{
    const int pagesBefore = pageCount();
    bool currentRemoved = false;
    for (const QString& id : qAsConst(jobIds)) {
        Job* job = jobOf(id);
        if (job && m_jobs.contains(job))
            removeJob(job, &currentRemoved);
    }
    if (currentRemoved)
        StartNextJob();
    QList<Job*> filtered;
    GetFilterJobs(filtered);
    if (m_currentPage < pagesBefore) {
        // The jobs that move up onto the current page are new rows there.
        const int from = qMax(0, m_currentPage * m_pageSize - jobIds.size());
        for (int i = from; i < filtered.size() && i < from + jobIds.size(); ++i)
            emitJob(filtered.at(i), JobAdded);
    }
    Q_EMIT SigFilterTotalCountChanged(filtered.size());
}

void kiln_upload::OnPriorityWaitForCheckJobs(QList<Job> lstJobs)
{
    for (const Job& given : qAsConst(lstJobs)) {
        Job* job = jobOf(given.JobId);
        if (given.JobStatus != WaitForCheck || !job)
            continue;
        m_jobs.removeOne(job);
        int head = m_jobs.size();
        for (int i = 0; i < m_jobs.size(); ++i) {
            if (m_jobs.at(i)->JobStatus == WaitForCheck) {
                head = i;
                break;
            }
        }
        m_jobs.insert(head, job);
    }
    OnShowUploadJobsAccordingPage(m_currentPage);
}

void kiln_upload::OnSetJobPriorityEnd(QString jobId)
{
    Job* job = jobOf(jobId);
    if (job && m_jobs.removeOne(job))
        m_jobs.prepend(job);
    OnShowUploadJobsAccordingPage(m_currentPage);
}

void kiln_upload::OnJobSpeedCollectTimeout()
{
    for (auto it = m_speeds.constBegin(); it != m_speeds.constEnd(); ++it) {
        Job* job = jobOf(it.key());
        if (!job)
            continue;
        job->JobSpeed = it.value();
        emitJob(job, JobChanged);
    }
    m_speeds.clear();
}

void kiln_upload::OnUpdateJobTimeout()
{
    const int count = qMin(m_pageSize, m_jobs.size());
    for (int i = 0; i < count; ++i) {
        Job* job = m_jobs.at(i);
        if (job->JobStatus != Running || m_speeds.contains(job->JobId))
            continue;
        for (File* file : qAsConst(job->JobFiles)) {
            if (file->FileStatus == Running)
                file->FileStatus = WaitForRetry;
            Q_EMIT SigUpdateFileData(*file);
        }
        job->JobStatus = WaitForRetry;
        job->JobSpeed = 0;
        emitJob(job, JobChanged);
    }
}
