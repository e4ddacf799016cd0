#include "kiln_download_transfer.h"

#include "kiln_transfer.h"

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;
using transfer_space::FileInfo;

namespace {

template <typename To, typename From, typename Convert> QList<To> convertAll(const QList<From>& from, Convert convert)
{
    QList<To> to;
    to.reserve(from.size());
    for (const From& entry : from)
        to.append(convert(entry));
    return to;
}

QList<FileInfo> toFileInfos(const QList<DownloadFile>& files)
{
    return convertAll<FileInfo>(files, &kiln_download_transfer::toFileInfo);
}

QList<DownloadFile> toDownloadFiles(const QList<FileInfo>& files)
{
    return convertAll<DownloadFile>(files, &kiln_download_transfer::toDownloadFile);
}

} // namespace

kiln_download_transfer::kiln_download_transfer(kiln_auth* auth, kiln_transfer* transfer, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_transfer(transfer)
{
    m_thread.setObjectName(QStringLiteral("kiln_download_transfer"));
    moveToThread(&m_thread);
    m_thread.start();
    qRegisterMetaType<FileInfo>("FileInfo");
    qRegisterMetaType<QList<FileInfo>>("QList<FileInfo>");
    qRegisterMetaType<TarnTransConfig>("TarnTransConfig");
    qRegisterMetaType<TARNCMDTYPE>("TARNCMDTYPE");
    qRegisterMetaType<DownloadFile>("DownloadFile");
    qRegisterMetaType<QList<DownloadFile>>("QList<DownloadFile>");
    connectCommands();
    if (transfer)
        connectEvents(transfer);
}

kiln_download_transfer::~kiln_download_transfer()
{
    m_thread.quit();
    m_thread.wait();
}

void kiln_download_transfer::connectCommands()
{
    connect(this, &kiln_download_transfer::sigCreate, this, &kiln_download_transfer::onCreate);
    connect(this, &kiln_download_transfer::sigStart, this, &kiln_download_transfer::onStart);
    connect(this, &kiln_download_transfer::sigReStart, this, &kiln_download_transfer::onReStart);
    connect(this, &kiln_download_transfer::sigPause, this, &kiln_download_transfer::onPause);
    connect(this, &kiln_download_transfer::sigCancel, this, &kiln_download_transfer::onCancel);
    connect(this, &kiln_download_transfer::sigPrior, this, &kiln_download_transfer::onPrior);
    if (!m_transfer)
        return;
    connect(this, &kiln_download_transfer::sigDownloadFiles, m_transfer, &kiln_transfer::SlotDownloadFiles);
    connect(this, &kiln_download_transfer::sigStartDownloadFiles, m_transfer, &kiln_transfer::SlotStartDownloadFiles);
    connect(this, &kiln_download_transfer::sigReDownloadFiles, m_transfer, &kiln_transfer::SlotReDownloadFiles);
    connect(this, &kiln_download_transfer::sigPauseDownloadFiles, m_transfer, &kiln_transfer::SlotPauseDownloadFiles);
    connect(this, &kiln_download_transfer::sigCancelDownloadFiles, m_transfer, &kiln_transfer::SlotCancelDownloadFiles);
    connect(this, &kiln_download_transfer::sigPriorityDownloadFiles, m_transfer,
            &kiln_transfer::SlotPriorityDownloadFiles);
}

void kiln_download_transfer::connectEvents(kiln_transfer* transfer)
{
    connect(transfer, &kiln_transfer::SigDownloadTaskCreated, this, &kiln_download_transfer::onCreateEnd);
    connect(transfer, &kiln_transfer::SigDownloadTaskStarted, this, &kiln_download_transfer::onStartEnd);
    connect(transfer, &kiln_transfer::SigDownloadTaskPauseEnd, this, &kiln_download_transfer::onPauseEnd);
    connect(transfer, &kiln_transfer::SigDownloadTaskCancelEnd, this, &kiln_download_transfer::onCancelEnd);
    connect(transfer, &kiln_transfer::SigDownloadTaskPriorityFinish, this, &kiln_download_transfer::onPriorEnd);
    connect(transfer, &kiln_transfer::SigDownloadTaskProgressChanged, this, &kiln_download_transfer::onProgress);
    connect(transfer, &kiln_transfer::SigDownloadTaskFinished, this, &kiln_download_transfer::onFinished);
    connect(transfer, &kiln_transfer::SigDownloadTaskRetrans, this, &kiln_download_transfer::onRetrans);
    connect(transfer, &kiln_transfer::SigDownloadTaskFailure, this, &kiln_download_transfer::onFailure);
}

FileInfo kiln_download_transfer::toFileInfo(const DownloadFile& file)
{
    FileInfo info;
    info.fileId = file.FileId;
    info.taskUId = file.TaskUId;
    info.fileName = file.FileName;
    info.fileSrc = file.FileSrc;
    info.fileDest = file.FileDest;
    info.subCenterId = file.SubCenterId;
    info.beginTime = file.BeginTime;
    info.endTime = file.EndTime;
    info.cmdType = TARN_DOWNLOAD;
    info.transferId = file.TransferId;
    info.totalSize = file.TotalSize;
    info.gateKey = qint64(file.Extra);
    return info;
}

DownloadFile kiln_download_transfer::toDownloadFile(const FileInfo& info)
{
    DownloadFile file;
    file.FileId = info.fileId;
    file.TaskUId = info.taskUId;
    file.FileName = info.fileName;
    file.FileSrc = info.fileSrc;
    file.FileDest = info.fileDest;
    file.SubCenterId = info.subCenterId;
    file.BeginTime = info.beginTime;
    file.EndTime = info.endTime;
    file.TransferId = info.transferId;
    file.TotalSize = info.totalSize;
    file.Extra = int(info.gateKey);
    file.Reason = info.reason;
    file.CurSize = 0;
    file.Rate = 0.0;
    return file;
}

DownloadTask kiln_download_transfer::toDownloadTask(const kiln_general_types::AuthSet::LoginInfo& info,
                                                    const QVariantMap& job)
{
    DownloadTask task;
    task.TaskSource = -1;
    const int autoDownload = job.value(QStringLiteral("auto_download"), 0).toInt();
    task.AutoDownload = autoDownload != 0;
    task.CompressDownload = autoDownload == 2;
    task.TaskIncId = job.value(QStringLiteral("job_increasement")).toString();
    task.TaskId = job.value(QStringLiteral("job_id")).toString();
    task.ProjId = job.value(QStringLiteral("tag_id")).toString();
    task.ProjName = job.value(QStringLiteral("tag_name")).toString();
    task.SceneName = job.value(QStringLiteral("job_name")).toString();
    task.RenderStatus = job.value(QStringLiteral("job_status"), 0).toInt();
    task.Dest.clear();
    task.SubCenterId = info.server.ServerId;
    task.ServerName = info.server.ServerName;
    task.FrameTaskIds = job.value(QStringLiteral("task_id")).toStringList();
    task.WholeJob = job.value(QStringLiteral("req_job"), false).toBool();
    task.OutputDir = job.value(QStringLiteral("output_dir")).toString();
    task.RenderPath = task.OutputDir; // the folder rule takes the job's sub-folder below "images/" from it
    if (job.contains(QStringLiteral("task_source")))
        task.TaskSource = job.value(QStringLiteral("task_source")).toInt();
    return task;
}

QList<DownloadTask> kiln_download_transfer::withServerName(QList<DownloadTask> tasks,
                                                           const kiln_general_types::AuthSet::Server& server)
{
    for (DownloadTask& task : tasks) {
        if (task.ServerName.isEmpty() && task.SubCenterId == server.ServerId)
            task.ServerName = server.ServerName;
    }
    return tasks;
}

void kiln_download_transfer::onCreate(QList<DownloadFile> files)
{
    Q_EMIT sigDownloadFiles(toFileInfos(files));
}

void kiln_download_transfer::onStart(QList<DownloadFile> files)
{
    Q_EMIT sigStartDownloadFiles(toFileInfos(files));
}

void kiln_download_transfer::onReStart(QList<DownloadFile> files)
{
    Q_EMIT sigReDownloadFiles(toFileInfos(files));
}

void kiln_download_transfer::onPause(QList<DownloadFile> files)
{
    Q_EMIT sigPauseDownloadFiles(toFileInfos(files));
}

void kiln_download_transfer::onCancel(QList<DownloadFile> files)
{
    Q_EMIT sigCancelDownloadFiles(toFileInfos(files));
}

void kiln_download_transfer::onPrior(QList<DownloadFile> files)
{
    Q_EMIT sigPriorityDownloadFiles(toFileInfos(files));
}

void kiln_download_transfer::onCreateEnd(QList<FileInfo> files)
{
    Q_EMIT sigCreateEnd(toDownloadFiles(files));
}

void kiln_download_transfer::onStartEnd(QList<FileInfo> files)
{
    Q_EMIT sigStartEnd(toDownloadFiles(files));
}

void kiln_download_transfer::onPauseEnd(QList<FileInfo> files)
{
    Q_EMIT sigPauseEnd(toDownloadFiles(files));
}

void kiln_download_transfer::onCancelEnd(QList<FileInfo> files)
{
    Q_EMIT sigCancelEnd(toDownloadFiles(files));
}

void kiln_download_transfer::onPriorEnd(QList<FileInfo> files)
{
    Q_EMIT sigPriorEnd(toDownloadFiles(files));
}

void kiln_download_transfer::onProgress(TarnProgress progress)
{
    // Only what the worker needs to find the file and show its progress: no task key.
    DownloadFile file;
    file.FileId = progress.fileId;
    file.CurSize = progress.bytesDone;
    file.TotalSize = progress.bytesTotal;
    file.Rate = progress.rate;
    Q_EMIT sigProgress(file);
}

void kiln_download_transfer::onFinished(QList<FileInfo> files)
{
    Q_EMIT sigFinished(toDownloadFiles(files));
}

void kiln_download_transfer::onRetrans(FileInfo file)
{
    Q_EMIT sigRetrans({toDownloadFile(file)});
}

void kiln_download_transfer::onFailure(FileInfo file)
{
    Q_EMIT sigFailure(toDownloadFile(file));
}

void kiln_download_transfer::onAddTask(kiln_general_types::AuthSet::LoginInfo info, QVariantList jobs)
{
    QList<DownloadTask> tasks;
    tasks.reserve(jobs.size());
    for (const QVariant& job : qAsConst(jobs))
        tasks.append(toDownloadTask(info, job.toMap()));
    Q_EMIT sigAddTask(tasks);
}
