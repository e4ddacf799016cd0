#include "kiln_transfer.h"

#include "TarnTransCore.h"

namespace {
const int kWarning = 400;
const wchar_t* const kLogSource = L"kiln_transfer";
} // namespace

kiln_transfer::kiln_transfer(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<TARNCMDTYPE>("TARNCMDTYPE");
    qRegisterMetaType<FileInfo>("FileInfo");
    qRegisterMetaType<QList<FileInfo>>("QList<FileInfo>");
    qRegisterMetaType<QStringList>("QStringList");
    qRegisterMetaType<TarnClientSysStatus>("TarnClientSysStatus");
    qRegisterMetaType<TransferState>("TransferState");
    qRegisterMetaType<TarnTransTask>("TarnTransTask");
    qRegisterMetaType<QList<TarnTransTask>>("QList<TarnTransTask>");
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString, QString>");
    qRegisterMetaType<TarnProgress>("TarnProgress");
    qRegisterMetaType<TarnConfig>("TarnConfig");
    qRegisterMetaType<TarnTransConfig>("TarnTransConfig");
    qRegisterMetaType<TarnConnectionInfo>("TarnConnectionInfo");
    qRegisterMetaType<QList<TarnConnectionInfo>>("QList<TarnConnectionInfo>");
    qRegisterMetaType<const wchar_t*>("const wchar_t*");

    // A parent cannot follow the facade into its thread: the parent only decides when it is deleted.
    if (parent)
        setParent(nullptr);
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
    connect(this, &kiln_transfer::SigConstructor, this, &kiln_transfer::SlotConstructor, Qt::BlockingQueuedConnection);
    Q_EMIT SigConstructor();
    if (parent)
        connect(
            parent, &QObject::destroyed, this, [this] { delete this; }, Qt::DirectConnection);
}

kiln_transfer::~kiln_transfer()
{
    connect(this, &kiln_transfer::SigDestructor, this, &kiln_transfer::SlotDestructor, Qt::BlockingQueuedConnection);
    Q_EMIT SigDestructor();
    m_thread.quit();
    m_thread.wait();
}

void kiln_transfer::SetUploadMode(transfer_space::Mode mode)
{
    setModeOnThread(TARN_UPLOAD, mode);
}

void kiln_transfer::SetDownloadMode(transfer_space::Mode mode)
{
    setModeOnThread(TARN_DOWNLOAD, mode);
}

void kiln_transfer::setModeOnThread(TARNCMDTYPE type, transfer_space::Mode mode)
{
    // The queues live on the facade's thread: a caller elsewhere queues the change behind what it sent before.
    QMetaObject::invokeMethod(this, [this, type, mode] {
        if (m_core)
            m_core->SetMode(type, mode);
    });
}

void kiln_transfer::warn(const QString& text, int line)
{
    Q_EMIT SigWriteLog(m_loggerId, kWarning, text, kLogSource, line);
}

bool kiln_transfer::hasConfigFor(const FileInfo& file)
{
    if (m_configs.contains(file.subCenterId))
        return true;
    warn(QStringLiteral("TarnTransConfig of subCenterId %1 not exist, set first!").arg(file.subCenterId), __LINE__);
    return false;
}

bool kiln_transfer::checkList(const QList<FileInfo>& files, const char* emptyText)
{
    if (files.isEmpty()) {
        warn(QString::fromLatin1(emptyText), __LINE__);
        return false;
    }
    return true;
}

TarnTransTask kiln_transfer::taskOf(const FileInfo& file, TARNCMDTYPE type, Build build)
{
    TarnTransTask task = transfer_space::newTask();
    task.type = type;
    task.fileId = file.fileId;
    task.jobId = file.taskUId;
    if (build == Build::Control) {
        task.id = file.transferId;
        task.userData = file.gateKey;
        return task;
    }
    // A sub-center that has no configuration yet takes the default one, and keeps it until a real one arrives.
    task.config = m_configs[file.subCenterId];
    task.name = file.fileName;
    task.srcPath = file.fileSrc;
    task.destPath = file.fileDest;
    switch (build) {
    case Build::Start:
        task.id = file.transferId;
        task.userData = file.gateKey;
        break;
    case Build::ReUploadOne:
        task.config.bReplace = true;
        task.userData = file.gateKey;
        break;
    case Build::ReUploadList:
        task.config.bReplace = true;
        break;
    case Build::ReDownload:
        task.userData = file.gateKey;
        break;
    default:
        break;
    }
    return task;
}

QList<TarnTransTask> kiln_transfer::tasksOf(const QList<FileInfo>& files, TARNCMDTYPE type, Build build)
{
    QList<TarnTransTask> tasks;
    tasks.reserve(files.size());
    for (const FileInfo& file : files)
        tasks.append(taskOf(file, type, build));
    return tasks;
}

void kiln_transfer::SlotUploadFile(const FileInfo& file)
{
    if (hasConfigFor(file))
        Q_EMIT SigTransferFile(taskOf(file, TARN_UPLOAD, Build::Transfer));
}

void kiln_transfer::SlotDownloadFile(const FileInfo& file)
{
    if (hasConfigFor(file))
        Q_EMIT SigTransferFile(taskOf(file, TARN_DOWNLOAD, Build::Transfer));
}

void kiln_transfer::SlotUploadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Upload files not exist!") && hasConfigFor(files.first()))
        Q_EMIT SigTransferFiles(tasksOf(files, TARN_UPLOAD, Build::Transfer));
}

void kiln_transfer::SlotDownloadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Download files not exist!") && hasConfigFor(files.first()))
        Q_EMIT SigTransferFiles(tasksOf(files, TARN_DOWNLOAD, Build::Transfer));
}

void kiln_transfer::SlotPriorityUploadFile(const FileInfo& file)
{
    SlotPriorityUploadFiles({file});
}
void kiln_transfer::SlotPriorityDownloadFile(const FileInfo& file)
{
    SlotPriorityDownloadFiles({file});
}

void kiln_transfer::SlotPriorityUploadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Priority upload files not exist!") && hasConfigFor(files.first()))
        Q_EMIT SigPriorityUpload(tasksOf(files, TARN_UPLOAD, Build::Transfer));
}

void kiln_transfer::SlotPriorityDownloadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Priority download files not exist!") && hasConfigFor(files.first()))
        Q_EMIT SigPriorityDownload(tasksOf(files, TARN_DOWNLOAD, Build::Transfer));
}

void kiln_transfer::SlotStartUploadFile(const FileInfo& file)
{
    if (hasConfigFor(file))
        Q_EMIT SigStartTask(taskOf(file, TARN_UPLOAD, Build::Start));
}

void kiln_transfer::SlotStartDownloadFile(const FileInfo& file)
{
    if (hasConfigFor(file))
        Q_EMIT SigStartTask(taskOf(file, TARN_DOWNLOAD, Build::Start));
}

void kiln_transfer::SlotStartUploadFiles(const QList<FileInfo>& files)
{
    if (!checkList(files, "Start upload files not exist!") || !hasConfigFor(files.first()))
        return;
    const QList<TarnTransTask> tasks = tasksOf(files, TARN_UPLOAD, Build::Start);
    // Records the client never gave an id are new transfers, not paused ones.
    if (tasks.first().id != -1)
        Q_EMIT SigStartAll(tasks, TARN_UPLOAD);
    else
        Q_EMIT SigTransferFiles(tasks);
}

void kiln_transfer::SlotStartDownloadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Start download files not exist!") && hasConfigFor(files.first()))
        Q_EMIT SigStartAll(tasksOf(files, TARN_DOWNLOAD, Build::Start), TARN_DOWNLOAD);
}

void kiln_transfer::SlotReUploadFile(const FileInfo& file)
{
    if (hasConfigFor(file))
        Q_EMIT SigTransferFile(taskOf(file, TARN_UPLOAD, Build::ReUploadOne));
}

void kiln_transfer::SlotReDownloadFile(const FileInfo& file)
{
    if (hasConfigFor(file))
        Q_EMIT SigTransferFile(taskOf(file, TARN_DOWNLOAD, Build::ReDownload));
}

void kiln_transfer::SlotReUploadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Upload files not exist!") && hasConfigFor(files.first()))
        Q_EMIT SigTransferFiles(tasksOf(files, TARN_UPLOAD, Build::ReUploadList));
}

void kiln_transfer::SlotReDownloadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Download files not exist!") && hasConfigFor(files.first()))
        Q_EMIT SigTransferFiles(tasksOf(files, TARN_DOWNLOAD, Build::ReDownload));
}

void kiln_transfer::SlotPauseUploadFile(const FileInfo& file)
{
    Q_EMIT SigPauseTask(TARN_UPLOAD, file.transferId);
}
void kiln_transfer::SlotPauseDownloadFile(const FileInfo& file)
{
    Q_EMIT SigPauseTask(TARN_DOWNLOAD, file.transferId);
}

void kiln_transfer::SlotPauseUploadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Pause upload files not exist!"))
        Q_EMIT SigPauseList(tasksOf(files, TARN_UPLOAD, Build::Control), TARN_UPLOAD);
}

void kiln_transfer::SlotPauseDownloadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Pause download files not exist!"))
        Q_EMIT SigPauseList(tasksOf(files, TARN_DOWNLOAD, Build::Control), TARN_DOWNLOAD);
}

void kiln_transfer::SlotPauseUploadAll()
{
    Q_EMIT SigPauseAll(TARN_UPLOAD);
}
void kiln_transfer::SlotPauseDownloadAll()
{
    Q_EMIT SigPauseAll(TARN_DOWNLOAD);
}
void kiln_transfer::SlotCancelUploadFile(const FileInfo& file)
{
    Q_EMIT SigCancelTask(TARN_UPLOAD, file.transferId);
}
void kiln_transfer::SlotCancelDownloadFile(const FileInfo& file)
{
    Q_EMIT SigCancelTask(TARN_DOWNLOAD, file.transferId);
}

void kiln_transfer::SlotCancelUploadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Cancel upload files not exist!"))
        Q_EMIT SigCancelList(tasksOf(files, TARN_UPLOAD, Build::Control), TARN_UPLOAD);
}

void kiln_transfer::SlotCancelDownloadFiles(const QList<FileInfo>& files)
{
    if (checkList(files, "Cancel download files not exist!"))
        Q_EMIT SigCancelList(tasksOf(files, TARN_DOWNLOAD, Build::Control), TARN_DOWNLOAD);
}

void kiln_transfer::SlotCancelUploadAll()
{
    Q_EMIT SigCancelAll(TARN_UPLOAD);
}
void kiln_transfer::SlotCancelDownloadAll()
{
    Q_EMIT SigCancelAll(TARN_DOWNLOAD);
}

void kiln_transfer::SlotSetTarnParams(TarnTransConfig stConfig)
{
    m_configs.insert(stConfig.serverId, stConfig);
    if (m_core)
        m_core->SetTarnParams(stConfig);
    if (!m_configReady) {
        m_configReady = true;
        Q_EMIT SigTransConfigReady();
    }
}

void kiln_transfer::SlotSetMaxConcurrence(TARNCMDTYPE type, int count)
{
    if (m_core)
        m_core->SetMaxConcurrence(type, count);
}

#define KILN_TRANSFER_SPLIT(slotName, uploadSignal, downloadSignal)                                                    \
    void kiln_transfer::slotName(QList<FileInfo> files, TARNCMDTYPE type)                                              \
    {                                                                                                                  \
        if (type == TARN_DOWNLOAD)                                                                                     \
            Q_EMIT downloadSignal(files);                                                                              \
        else                                                                                                           \
            Q_EMIT uploadSignal(files);                                                                                \
    }

KILN_TRANSFER_SPLIT(SlotTaskCreated, SigUploadTaskCreated, SigDownloadTaskCreated)
KILN_TRANSFER_SPLIT(SlotTaskRestart, SigUploadTaskRestart, SigDownloadTaskRestart)
KILN_TRANSFER_SPLIT(SlotTaskStarted, SigUploadTaskStarted, SigDownloadTaskStarted)
KILN_TRANSFER_SPLIT(SlotTaskFinished, SigUploadTaskFinished, SigDownloadTaskFinished)
KILN_TRANSFER_SPLIT(SlotTaskPauseEnd, SigUploadTaskPauseEnd, SigDownloadTaskPauseEnd)
KILN_TRANSFER_SPLIT(SlotTaskCancelEnd, SigUploadTaskCancelEnd, SigDownloadTaskCancelEnd)
KILN_TRANSFER_SPLIT(SlotTaskPriorityFinish, SigUploadTaskPriorityFinish, SigDownloadTaskPriorityFinish)
#undef KILN_TRANSFER_SPLIT

void kiln_transfer::SlotTaskCreateCount(qint64 count, TARNCMDTYPE type)
{
    if (type == TARN_DOWNLOAD)
        Q_EMIT SigDownloadTaskCreateCount(count);
    else
        Q_EMIT SigUploadTaskCreateCount(count);
}

void kiln_transfer::SlotTaskCreatePausedCount(qint64 count, TARNCMDTYPE type)
{
    if (type == TARN_DOWNLOAD)
        Q_EMIT SigDownloadTaskCreatePausedCount(count);
    else
        Q_EMIT SigUploadTaskCreatePausedCount(count);
}

void kiln_transfer::SlotTaskRetrans(FileInfo file)
{
    if (file.cmdType == TARN_DOWNLOAD)
        Q_EMIT SigDownloadTaskRetrans(file);
    else
        Q_EMIT SigUploadTaskRetrans(file);
}

void kiln_transfer::SlotTaskExist(QList<FileInfo> files)
{
    QList<FileInfo> uploads;
    QList<FileInfo> downloads;
    for (const FileInfo& file : files)
        (file.cmdType == TARN_UPLOAD ? uploads : downloads).append(file);
    if (!downloads.isEmpty())
        Q_EMIT SigDownloadTaskExist(downloads);
    if (!uploads.isEmpty())
        Q_EMIT SigUploadTaskExist(uploads);
}

void kiln_transfer::SlotTaskProgressChanged(TarnProgress progress)
{
    if (progress.type == TARN_DOWNLOAD)
        Q_EMIT SigDownloadTaskProgressChanged(progress);
    else
        Q_EMIT SigUploadTaskProgressChanged(progress);
}

void kiln_transfer::SlotTaskFailure(FileInfo file)
{
    // The transfer library reports a timed-out connection as "Success".
    if (file.reason == QLatin1String("Success"))
        file.reason = QStringLiteral("Connection timeout!");
    if (file.cmdType == TARN_DOWNLOAD)
        Q_EMIT SigDownloadTaskFailure(file);
    else
        Q_EMIT SigUploadTaskFailure(file);
}

void kiln_transfer::SlotWriteLog(int logLevel, QString text, const wchar_t* fileName, int lineNum)
{
    Q_EMIT SigWriteLog(m_loggerId, logLevel, text, fileName, lineNum);
}

void kiln_transfer::SlotConstructor()
{
    m_core = new TarnTransCore;
    TarnTransCore* core = m_core;
    connect(core, &TarnTransCore::TaskCreated, this, &kiln_transfer::SlotTaskCreated, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskRestart, this, &kiln_transfer::SlotTaskRestart, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskStarted, this, &kiln_transfer::SlotTaskStarted, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskExist, this, &kiln_transfer::SlotTaskExist, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskCreateCount, this, &kiln_transfer::SlotTaskCreateCount, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskCreatePausedCount, this, &kiln_transfer::SlotTaskCreatePausedCount,
            Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskFinished, this, &kiln_transfer::SlotTaskFinished, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskRetrans, this, &kiln_transfer::SlotTaskRetrans, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskPauseEnd, this, &kiln_transfer::SlotTaskPauseEnd, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskCancelEnd, this, &kiln_transfer::SlotTaskCancelEnd, Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskProgressChanged, this, &kiln_transfer::SlotTaskProgressChanged,
            Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskPriorityFinish, this, &kiln_transfer::SlotTaskPriorityFinish,
            Qt::QueuedConnection);
    connect(core, &TarnTransCore::TaskFailure, this, &kiln_transfer::SlotTaskFailure);
    connect(core, &TarnTransCore::SigWriteLog, this, &kiln_transfer::SlotWriteLog);

    connect(this, &kiln_transfer::SigTransferFile, core, &TarnTransCore::TransferFile, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigTransferFiles, core, &TarnTransCore::TransferFiles, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigTransferFolder, core, &TarnTransCore::TransferFolder, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigPriorityUpload, core, &TarnTransCore::PriorityUpload, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigPriorityDownload, core, &TarnTransCore::PriorityDownload, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigStartTask, core, &TarnTransCore::StartTask, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigPauseTask, core, &TarnTransCore::PauseTask, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigPauseAll, core, &TarnTransCore::PauseAll, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigCancelTask, core, &TarnTransCore::CancelTask, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigCancelAll, core, &TarnTransCore::CancelAll, Qt::DirectConnection);
    connect(this, &kiln_transfer::SigStartAll, core, &TarnTransCore::StartAll, Qt::QueuedConnection);
    connect(this, &kiln_transfer::SigPauseList, core, &TarnTransCore::PauseList);
    connect(this, &kiln_transfer::SigCancelList, core, &TarnTransCore::CancelList);
    connect(this, &kiln_transfer::SigRegisterPausedTask, core, &TarnTransCore::SigRegisterPausedTask,
            Qt::DirectConnection);
    connect(this, &kiln_transfer::SigUnRegisterPausedTask, core, &TarnTransCore::SigUnRegisterPausedTask,
            Qt::DirectConnection);
    connect(this, &kiln_transfer::UpdateSubcenterPath, core, &TarnTransCore::UpdateSubcenterPath, Qt::QueuedConnection);
}

void kiln_transfer::SlotDestructor()
{
    delete m_core;
    m_core = nullptr;
}
