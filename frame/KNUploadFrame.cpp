#include "KNUploadFrame.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "KNUploadWidget.h"
#include "kiln_sceneanalysis.h"
#include "kiln_transfer.h"
#include "kiln_upload.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;
using transfer_space::FileInfo;

namespace {

/// Job states whose files are still with the facade and must be cancelled when the job is deleted. Besides waiting
/// and running, a job waiting for a retry or with a stop pending still has files in flight, and so may one the page
/// last saw in its file check: the upload begins when the check ends, before the page hears of it.
bool hasFilesInFlight(int status)
{
    using namespace kiln_upload_types;
    return status == Waiting || status == Running || status == WaitForRetry || status == Stopping
           || status == WaitForCheck || status == CheckingFiles;
}

File fileOf(const FileInfo& info, bool withTransferId)
{
    File file;
    file.FileId = info.fileId;
    file.JobId = info.taskUId;
    if (withTransferId)
        file.TransferId = info.transferId;
    return file;
}

QList<File> filesOf(const QList<FileInfo>& infos, bool withTransferId)
{
    QList<File> files;
    files.reserve(infos.size());
    for (const FileInfo& info : infos)
        files.append(fileOf(info, withTransferId));
    return files;
}

} // namespace

KNUploadFrame::KNUploadFrame(kiln_general_types::GeneralSet* generalSet, kiln_sceneanalysis* service,
                             KNUploadWidget* page, kiln_transfer* transfer, kiln_http* http)
    : QObject(nullptr)
    , m_generalSet(generalSet)
    , m_service(service)
    , m_page(page)
    , m_transfer(transfer)
    , m_http(http)
{
    qRegisterMetaType<Job>("kiln_upload_types::Job");
    qRegisterMetaType<File>("kiln_upload_types::File");
    qRegisterMetaType<QList<Job>>("QList<kiln_upload_types::Job>");
    qRegisterMetaType<QList<File>>("QList<kiln_upload_types::File>");
    qRegisterMetaType<QList<Job*>>("QList<kiln_upload_types::Job*>");
    qRegisterMetaType<QList<kiln_scene_types::Scene>>("QList<kiln_scene_types::Scene>");
    m_thread.setObjectName(QStringLiteral("KNUploadFrame"));
    moveToThread(&m_thread);
    m_thread.start();
    if (transfer)
        connectTransfer(transfer);
    connectUploadSide(service, page);
}

KNUploadFrame::~KNUploadFrame()
{
    m_thread.quit();
    m_thread.wait();
}

QString KNUploadFrame::subCenterId() const
{
    return m_subCenterId;
}

void KNUploadFrame::connectTransfer(kiln_transfer* transfer)
{
    connect(this, &KNUploadFrame::SigStartUploadFiles, transfer, &kiln_transfer::SlotUploadFiles);
    connect(this, &KNUploadFrame::SigSetJobFilesPriority, transfer, &kiln_transfer::SlotPriorityUploadFiles);
    connect(this, &KNUploadFrame::SigStopJobFiles, transfer, &kiln_transfer::SlotPauseUploadFiles);
    connect(this, &KNUploadFrame::SigRestartJobFiles, transfer, &kiln_transfer::SlotReUploadFiles);
    connect(this, &KNUploadFrame::SigDeleteJobFiles, transfer, &kiln_transfer::SlotCancelUploadFiles);
    connect(transfer, &kiln_transfer::SigUploadTaskCreated, this, &KNUploadFrame::OnUploadTaskCreated);
    connect(transfer, &kiln_transfer::SigUploadTaskProgressChanged, this, &KNUploadFrame::OnUploadTaskProgress);
    connect(transfer, &kiln_transfer::SigUploadTaskFailure, this, &KNUploadFrame::OnUploadTaskFailure);
    connect(transfer, &kiln_transfer::SigUploadTaskRetrans, this, &KNUploadFrame::OnUploadTaskRetrans);
    connect(transfer, &kiln_transfer::SigUploadTaskFinished, this, &KNUploadFrame::OnUploadTaskFinish);
    connect(transfer, &kiln_transfer::SigUploadTaskStarted, this, &KNUploadFrame::OnUploadTaskStarted);
    connect(transfer, &kiln_transfer::SigUploadTaskRestart, this, &KNUploadFrame::OnUploadTaskRestarted);
    connect(transfer, &kiln_transfer::SigUploadTaskPauseEnd, this, &KNUploadFrame::OnUploadTaskPauseEnd);
    connect(transfer, &kiln_transfer::SigUploadTaskPriorityFinish, this, &KNUploadFrame::OnUploadTaskPriorityFinish);
    connect(transfer, &kiln_transfer::SigUploadTaskCancelEnd, this, &KNUploadFrame::OnUploadTaskCancelEnd);
}

FileInfo KNUploadFrame::toFileInfo(const File& file, const QString& subCenterId)
{
    const QFileInfo source(file.FileSrc);
    FileInfo info;
    info.fileId = file.FileId;
    info.taskUId = file.JobId;
    info.fileName = source.fileName();
    info.fileSrc = file.FileSrc.isEmpty() ? QString() : source.absolutePath();
    // The analysis writes destinations with the platform's separators; a backslash always separates.
    const int cut = qMax(file.FileDest.lastIndexOf(QLatin1Char('\\')), file.FileDest.lastIndexOf(QDir::separator()));
    info.fileDest = cut < 0 ? file.FileDest : file.FileDest.left(cut);
    info.subCenterId = subCenterId;
    info.cmdType = TARN_UPLOAD;
    info.transferId = file.TransferId;
    info.gateKey = qint64(file.FileExtra);
    return info;
}

int KNUploadFrame::progressPercent(qint64 done, qint64 total)
{
    if (total == 0)
        return 0;
    return qMin(99, int(double(done) / double(total) * 100.0));
}

QList<FileInfo> KNUploadFrame::fileInfos(const QList<File>& files) const
{
    QList<FileInfo> infos;
    infos.reserve(files.size());
    for (const File& file : files)
        infos.append(toFileInfo(file, m_subCenterId));
    return infos;
}

void KNUploadFrame::OnConfigureChanged(TarnTransConfig config)
{
    m_config = config;
    m_subCenterId = config.serverId;
}

void KNUploadFrame::OnSceneFileUpload(QList<kiln_scene_types::Scene> scenes)
{
    const bool sceneOnly = m_generalSet && m_generalSet->uploadsenceonly;
    QList<Job*> jobs;
    for (const kiln_scene_types::Scene& scene : qAsConst(scenes)) {
        auto* job = new Job;
        job->JobId = scene.SceneId;
        job->JobName = QFileInfo(scene.SceneFile.path).fileName();
        job->ProjId = scene.ProjId;
        job->ProjName = scene.ProjName;
        job->RetFile = scene.ResultFile;
        job->JobTotalCount = sceneOnly ? 1 : scene.AnalysisResult.reference_file.size() + 1;
        job->JobTime = QDateTime::currentDateTime();
        jobs.append(job);
    }
    // The jobs belong to the upload manager from here on.
    Q_EMIT SigSceneFileUpload(jobs);
}

void KNUploadFrame::OnStartUploadJobFiles(Job job)
{
    QList<File> pending;
    for (const File& file : qAsConst(job.JobFileCopies)) {
        if (file.FileStatus != kiln_upload_types::Finished)
            pending.append(file);
    }
    if (pending.isEmpty())
        Q_EMIT sigInitialJobs(job);
    else
        Q_EMIT SigStartUploadFiles(fileInfos(pending));
}

void KNUploadFrame::OnStartJobOption(QList<Job> jobs)
{
    for (const Job& job : qAsConst(jobs))
        OnStartUploadJobFiles(job);
}

void KNUploadFrame::OnSetJobFilesPriorityOption(QList<Job> jobs)
{
    for (const Job& job : qAsConst(jobs)) {
        if (job.JobStatus != kiln_upload_types::Waiting)
            continue;
        File marker;
        marker.JobId = job.JobId;
        Q_EMIT SigSetJobFilesPriority({toFileInfo(marker, m_subCenterId)});
    }
}

void KNUploadFrame::OnStopJobOption(QList<Job> jobs)
{
    using namespace kiln_upload_types;
    for (const Job& job : qAsConst(jobs)) {
        const int status = job.JobStatus;
        if (status != Running && status != Waiting && status != WaitForRetry && status != WaitForCheck
            && status != CheckingFiles)
            continue;
        const bool everyFile = status == WaitForCheck || status == CheckingFiles;
        QList<File> files;
        for (const File& file : job.JobFileCopies) {
            const int fileStatus = file.FileStatus;
            if (everyFile || fileStatus == Running || fileStatus == Waiting || fileStatus == WaitForRetry)
                files.append(file);
        }
        if (files.isEmpty())
            Q_EMIT SigStopJobEnd(job.JobId);
        else
            Q_EMIT SigStopJobFiles(fileInfos(files));
    }
}

void KNUploadFrame::OnRestartJobOption(QList<Job> jobs)
{
    for (const Job& job : qAsConst(jobs)) {
        if (job.JobStatus != kiln_upload_types::Paused && job.JobStatus != kiln_upload_types::Failed)
            continue;
        if (!job.JobFileCopies.isEmpty())
            Q_EMIT SigRestartJobFiles(fileInfos(job.JobFileCopies));
    }
}

void KNUploadFrame::OnDeleteJobOption(QList<Job> jobs)
{
    if (jobs.isEmpty())
        return;
    QStringList ids;
    for (const Job& job : qAsConst(jobs)) {
        ids.append(job.JobId);
        if (hasFilesInFlight(job.JobStatus))
            OnCancelFiles(job.JobFileCopies);
    }
    Q_EMIT SigDeleteJobEnd(ids);
}

void KNUploadFrame::OnFailedFileReupload(File file)
{
    Q_EMIT SigStartUploadFiles({toFileInfo(file, m_subCenterId)});
}

void KNUploadFrame::OnPauseFiles(QList<File> files)
{
    if (!files.isEmpty())
        Q_EMIT SigStopJobFiles(fileInfos(files));
}

void KNUploadFrame::OnCancelFiles(QList<File> files)
{
    if (!files.isEmpty())
        Q_EMIT SigDeleteJobFiles(fileInfos(files));
}

void KNUploadFrame::OnUploadTaskCreated(QList<FileInfo> files)
{
    if (!files.isEmpty())
        Q_EMIT SigUploadFileCreate(filesOf(files, true));
}

void KNUploadFrame::OnUploadTaskProgress(TarnProgress progress)
{
    File file;
    file.FileId = progress.fileId;
    file.JobId = progress.text;
    file.FileProgress = progressPercent(progress.bytesDone, progress.bytesTotal);
    file.FileSpeed = progress.rate;
    Q_EMIT SigUploadFileProgress(file);
}

void KNUploadFrame::OnUploadTaskFailure(FileInfo info)
{
    File file = fileOf(info, false);
    file.FailReason = info.reason;
    Q_EMIT SigUploadFileFailed(file);
}

void KNUploadFrame::OnUploadTaskRetrans(FileInfo info)
{
    Q_EMIT SigUploadFileRetrans(fileOf(info, false));
}

void KNUploadFrame::OnUploadTaskFinish(QList<FileInfo> files)
{
    if (!files.isEmpty())
        Q_EMIT SigUploadFileFinish(filesOf(files, false));
}

void KNUploadFrame::OnUploadTaskStarted(QList<FileInfo> files)
{
    if (!files.isEmpty())
        Q_EMIT SigStartJobEnd(filesOf(files, true));
}

void KNUploadFrame::OnUploadTaskRestarted(QList<FileInfo> files)
{
    if (!files.isEmpty())
        Q_EMIT SigRestartJobEnd(filesOf(files, true));
}

void KNUploadFrame::OnUploadTaskPauseEnd(QList<FileInfo> files)
{
    if (!files.isEmpty())
        Q_EMIT SigStopJobEnd(files.first().taskUId);
}

void KNUploadFrame::OnUploadTaskPriorityFinish(QList<FileInfo> files)
{
    if (!files.isEmpty())
        Q_EMIT SigSetJobPriorityEnd(files.first().taskUId);
}

void KNUploadFrame::OnUploadTaskCancelEnd(QList<FileInfo> files)
{
    // A deletion reaches the upload manager from OnDeleteJobOption itself.
    Q_UNUSED(files)
}

void KNUploadFrame::OnJobCommandWithFiles(QList<Job> jobs, int command)
{
    if (command == StartJobs)
        OnStartJobOption(jobs);
    else if (command == RestartJobs)
        OnRestartJobOption(jobs);
    else if (command == DeleteJobs)
        OnDeleteJobOption(jobs);
}

void KNUploadFrame::connectUploadSide(kiln_sceneanalysis* service, KNUploadWidget* page)
{
    kiln_upload* manager = page ? page->GetUploadData() : nullptr;
    if (service) {
        connect(service, &kiln_sceneanalysis::sigUpload, this, &KNUploadFrame::OnSceneFileUpload);
        // Direct: the hand-over is named on the disk before the accepted scene leaves its store.
        connect(service, &kiln_sceneanalysis::sigSubmitAccepted, &kiln_upload::NameHandOverOfAccepted);
    }
    if (!manager)
        return;
    connect(this, &KNUploadFrame::SigSceneFileUpload, manager, &kiln_upload::OnUpload);
    connect(this, &KNUploadFrame::sigInitialJobs, manager, &kiln_upload::onInitialJobs);
    connect(manager, &kiln_upload::SigStartUploadJob, this, &KNUploadFrame::OnStartUploadJobFiles);
    connect(manager, &kiln_upload::SigJobStopOption, this, &KNUploadFrame::OnStopJobOption);
    connect(manager, &kiln_upload::SigJobsWithFiles, this, &KNUploadFrame::OnJobCommandWithFiles);
    const auto viaManager = [this, page, manager](void (KNUploadWidget::*signal)(QList<Job>), JobCommand command) {
        connect(page, signal, manager, [manager, command](QList<Job> jobs) {
            if (command == StartJobs || command == RestartJobs)
                manager->OnResumeJobs(jobs);
            manager->OnAttachJobFiles(jobs, command);
        });
    };
    viaManager(&KNUploadWidget::SigJobStartOption, StartJobs);
    viaManager(&KNUploadWidget::SigJobReStartOption, RestartJobs);
    viaManager(&KNUploadWidget::SigJobDeleteOption, DeleteJobs);
    // A priority request names jobs only; a re-upload carries its one file by value.
    connect(page, &KNUploadWidget::SigJobSetPriorityOption, this, &KNUploadFrame::OnSetJobFilesPriorityOption);
    connect(page, &KNUploadWidget::SigFailedFileReupload, this, &KNUploadFrame::OnFailedFileReupload);

    connect(manager, &kiln_upload::SigPauseFiles, this, &KNUploadFrame::OnPauseFiles);
    connect(manager, &kiln_upload::SigCancelFiles, this, &KNUploadFrame::OnCancelFiles);
    connect(this, &KNUploadFrame::SigUploadFileCreate, manager, &kiln_upload::OnUploadFileCreate);
    connect(this, &KNUploadFrame::SigUploadFileProgress, manager, &kiln_upload::OnUploadFileProgress);
    connect(this, &KNUploadFrame::SigUploadFileFinish, manager, &kiln_upload::OnUploadFileFinish);
    connect(this, &KNUploadFrame::SigUploadFileRetrans, manager, &kiln_upload::OnUploadFileRetrans);
    connect(this, &KNUploadFrame::SigUploadFileFailed, manager, &kiln_upload::OnUploadFileFailed);
    connect(this, &KNUploadFrame::SigStartJobEnd, manager, &kiln_upload::OnStartJobEnd);
    connect(this, &KNUploadFrame::SigRestartJobEnd, manager, &kiln_upload::OnRestartJobEnd);
    connect(this, &KNUploadFrame::SigStopJobEnd, manager, &kiln_upload::OnStopJobEnd);
    connect(this, &KNUploadFrame::SigSetJobPriorityEnd, manager, &kiln_upload::OnSetJobPriorityEnd);
    connect(this, &KNUploadFrame::SigDeleteJobEnd, manager, &kiln_upload::OnDeleteJobEnd);
    if (!service)
        return;
    connect(this, &KNUploadFrame::SigDeleteJobEnd, service, &kiln_sceneanalysis::sigClearCommit);
    // Otherwise their scenes would wait for a commit that never comes, and a drop of the same file is refused.
    connect(manager, &kiln_upload::SigSubmittedBefore, service, &kiln_sceneanalysis::sigClearCommit);
    // All files of a job are up: the analysis service submits it and reports the end to the manager.
    connect(manager, &kiln_upload::SigSubmit, service, &kiln_sceneanalysis::onCommit);
    connect(service, &kiln_sceneanalysis::sigCommitEnd, manager, &kiln_upload::OnSubmitFinish);
}
