#include "TarnTransCore.h"

#include "tarn_c.h"

#include <QDateTime>

#include <functional>

namespace {

const int kDispatchIntervalMs = 100;
const int kDefaultConcurrence = 5;
const int kMaxConcurrence = 10;
const wchar_t* const kLogSource = L"TarnTransCore";

enum Level { Error = 300, Warning = 400, Notice = 500, Info = 600, Debug = 700 };

bool isFileTransfer(int type)
{
    return type == TARN_DOWNLOAD || type == TARN_UPLOAD;
}

// "[method] [Upload Finish] [File='name' ]  [Local='..'] [Remote='..']" and its kin: the local side of a
// download is its target.
QString transferLine(const QString& method, const QString& event, const TarnTransTask& task, bool withReason)
{
    const bool upload = task.type == TARN_UPLOAD;
    QString line = QStringLiteral("[%1] [%2 %3] [File='%4' ]  [Local='%5'] [Remote='%6']")
                       .arg(method, upload ? QStringLiteral("Upload") : QStringLiteral("Download"), event, task.name,
                            upload ? task.srcPath : task.destPath, upload ? task.destPath : task.srcPath);
    if (withReason)
        line += QStringLiteral(" [Reason='%1']").arg(task.errorText);
    return line;
}

} // namespace

TarnTransCore::TarnTransCore()
    : m_client(std::make_unique<TarnClient>(QString()))
{
    qRegisterMetaType<QList<qint64>>("QList<qint64>");
    for (TARNCMDTYPE type : {TARN_DOWNLOAD, TARN_UPLOAD, TARN_DOWNLOAD_DIR, TARN_UPLOAD_DIR})
        m_startRegistry[type].insert(-1, {});
    m_client->SetMaxConcurrence(TARN_DOWNLOAD, kDefaultConcurrence);
    m_client->SetMaxConcurrence(TARN_UPLOAD, kDefaultConcurrence);

    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);

    TarnClient* client = m_client.get();
    connect(client, &TarnClient::SigCreate, this, &TarnTransCore::SlotCreate, Qt::QueuedConnection);
    connect(client, &TarnClient::SigStart, this, &TarnTransCore::SlotStart, Qt::QueuedConnection);
    connect(client, &TarnClient::SigFinish, this, &TarnTransCore::SlotFinished, Qt::QueuedConnection);
    connect(client, &TarnClient::SigRetrans, this, &TarnTransCore::SlotRetrans, Qt::QueuedConnection);
    connect(client, &TarnClient::SigCancelEnd, this, &TarnTransCore::SlotCancelEnd, Qt::QueuedConnection);
    connect(client, &TarnClient::SigPauseEnd, this, &TarnTransCore::SlotPauseEnd, Qt::QueuedConnection);
    connect(client, &TarnClient::SigTaskProgress, this, &TarnTransCore::SlotProgressChanged, Qt::QueuedConnection);
    connect(client, &TarnClient::SigSysStatus, this, &TarnTransCore::SysStatusChanged, Qt::QueuedConnection);
    connect(client, &TarnClient::SigConnectionInfo, this, &TarnTransCore::ConnectionInfoChanged, Qt::QueuedConnection);
    connect(client, &TarnClient::SigExistTasks, this, &TarnTransCore::SlotExistTasks);
    connect(client, &TarnClient::SigFailure, this, &TarnTransCore::SlotFailure);
    connect(client, &TarnClient::SigPriorityFinish, this, &TarnTransCore::SlotPriorityFinish);
    connect(this, &TarnTransCore::SigRegisterPausedTask, this, &TarnTransCore::RegisterPausedTask,
            Qt::DirectConnection);
    connect(this, &TarnTransCore::SigUnRegisterPausedTask, this, &TarnTransCore::UnRegisterPausedTask,
            Qt::DirectConnection);
    // The timer stays in the facade's thread; its ticks reach the core's thread queued.
    m_dispatchTimer.setInterval(kDispatchIntervalMs);
    connect(&m_dispatchTimer, &QTimer::timeout, this, &TarnTransCore::DispatchSignal, Qt::QueuedConnection);
    m_dispatchTimer.start();
}

TarnTransCore::~TarnTransCore()
{
    m_client->disconnect(this);
    for (TARNCMDTYPE type : {TARN_DOWNLOAD_DIR, TARN_UPLOAD_DIR, TARN_DOWNLOAD, TARN_UPLOAD})
        m_client->PauseAll(type);
    m_dispatchTimer.stop();
    // No slot may run once the client is gone: commands still queued to the core's thread are dropped with it.
    m_thread.quit();
    m_thread.wait();
    m_client.reset();
}

void TarnTransCore::log(int level, const QString& text, int line)
{
    Q_EMIT SigWriteLog(level, text, kLogSource, line);
}

void TarnTransCore::logLines(int level, const QStringList& lines, int line)
{
    for (const QString& text : lines)
        log(level, text, line);
}

QString TarnTransCore::methodName(const TarnTransTask& task)
{
    const int method = task.type == TARN_UPLOAD ? task.config.uploadMethod : task.config.downloadMethod;
    return method == TARN_METHOD_OWN      ? QStringLiteral("TARN")
           : method == TARN_METHOD_ASPERA ? QStringLiteral("ASPERA")
                                          : QStringLiteral("FTP");
}

QList<FileInfo> TarnTransCore::recordsOf(const QList<TarnTransTask>& tasks)
{
    QList<FileInfo> records;
    records.reserve(tasks.size());
    for (const TarnTransTask& task : tasks)
        records.append(transfer_space::fromTask(task));
    return records;
}

void TarnTransCore::SetTarnParams(TarnTransConfig config)
{
    m_uploadQueue.replaceWaitingConfig(config);
    m_downloadQueue.replaceWaitingConfig(config);
    // The FTP password never reaches a log line.
    log(Debug,
        QStringLiteral("SetTarnParams: uploadMethod %1, ftp server %2, ftp port %3, ftp user %4")
            .arg(config.uploadMethod)
            .arg(config.ftpHost, config.ftpPort, config.ftpUser),
        __LINE__);
    m_client->SetTarnParams(config);
}

void TarnTransCore::SetMaxConcurrence(TARNCMDTYPE type, int count)
{
    if (count < 1 || count > kMaxConcurrence)
        count = kDefaultConcurrence;
    m_client->SetMaxConcurrence(type, count);
}

void TarnTransCore::SetMode(TARNCMDTYPE type, transfer_space::Mode mode)
{
    (type == TARN_UPLOAD ? m_uploadQueue : m_downloadQueue).setMode(mode);
}

void TarnTransCore::TransferFile(TarnTransTask task)
{
    TransferFiles({task});
}
void TarnTransCore::TransferFolder(TarnTransTask task)
{
    TransferFiles({task});
}

void TarnTransCore::TransferFiles(QList<TarnTransTask> tasks)
{
    if (tasks.isEmpty())
        return;
    const TARNCMDTYPE type = tasks.first().type;
    if (isFileTransfer(type) && queueOf(type).isSerial()) {
        QStringList lines;
        const SerialQueue::Outcome outcome = queueOf(type).EnqueueGroup(tasks, lines);
        logLines(Debug, lines, __LINE__);
        apply(outcome, tasks, type);
        return;
    }
    m_client->BuildTransferTasks(tasks);
}

void TarnTransCore::apply(const SerialQueue::Outcome& outcome, const QList<TarnTransTask>& tasks, TARNCMDTYPE type)
{
    if (!outcome.build.isEmpty())
        m_client->BuildTransferTasks(outcome.build);
    if (outcome.pauseClient)
        m_client->PauseAll(type);
    if (outcome.cancelClient)
        m_client->CancelAll(type);
    switch (outcome.report) {
    case SerialQueue::Report::None:
        break;
    case SerialQueue::Report::Started:
    case SerialQueue::Report::Restart: {
        QList<FileInfo> records;
        for (const TarnTransTask& task : tasks) {
            if (outcome.report == SerialQueue::Report::Started && outcome.build.isEmpty() && task.id != -1) {
                records.append(transfer_space::fromTask(task));
                continue;
            }
            FileInfo record;
            record.fileId = task.fileId;
            record.taskUId = task.jobId;
            record.transferId = task.id;
            record.cover = true;
            records.append(record);
        }
        if (outcome.report == SerialQueue::Report::Restart)
            Q_EMIT TaskRestart(records, type);
        else
            Q_EMIT TaskStarted(records, type);
        break;
    }
    case SerialQueue::Report::PauseEnd:
        Q_EMIT TaskPauseEnd(recordsOf(tasks), type);
        break;
    case SerialQueue::Report::CancelEnd:
        Q_EMIT TaskCancelEnd(recordsOf(tasks), type);
        break;
    case SerialQueue::Report::PriorityFinish:
        Q_EMIT TaskPriorityFinish(recordsOf(tasks), type);
        break;
    }
}

void TarnTransCore::PriorityUpload(QList<TarnTransTask> tasks)
{
    if (tasks.isEmpty())
        return;
    if (m_uploadQueue.isSerial())
        apply(m_uploadQueue.priorityStep(tasks), tasks, TARN_UPLOAD);
    else
        m_client->PriorityTransfer(tasks, TARN_UPLOAD);
}

void TarnTransCore::PriorityDownload(QList<TarnTransTask> tasks)
{
    if (tasks.isEmpty())
        return;
    if (m_downloadQueue.isSerial())
        apply(m_downloadQueue.priorityStep(tasks), tasks, TARN_DOWNLOAD);
    else
        m_client->PriorityTransfer(tasks, TARN_DOWNLOAD);
}

void TarnTransCore::StartTask(TarnTransTask task)
{
    StartAll({task}, task.type);
}

void TarnTransCore::StartAll(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    if (tasks.isEmpty())
        return;
    if (isFileTransfer(type) && queueOf(type).isSerial()) {
        const SerialQueue::Outcome outcome = queueOf(type).StartGroup(tasks);
        if (!outcome.build.isEmpty())
            m_client->BuildTransferTasks(outcome.build);
        if (outcome.report == SerialQueue::Report::Started)
            Q_EMIT TaskStarted(recordsOf(tasks), type);
        return;
    }
    m_client->StartPausedTask(tasks, type);
}

void TarnTransCore::PauseTask(TARNCMDTYPE type, qint64 id)
{
    m_client->Pause(id, type);
}
void TarnTransCore::PauseAll(TARNCMDTYPE type)
{
    m_client->PauseAll(type);
}
void TarnTransCore::CancelTask(TARNCMDTYPE type, qint64 id)
{
    m_client->Cancel(id, type);
}
void TarnTransCore::CancelAll(TARNCMDTYPE type)
{
    m_client->CancelAll(type);
}

void TarnTransCore::PauseList(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    if (tasks.isEmpty())
        return;
    if (isFileTransfer(type) && queueOf(type).isSerial()) {
        apply(queueOf(type).PauseGroup(tasks), tasks, type);
        return;
    }
    QList<qint64> ids;
    for (const TarnTransTask& task : tasks)
        ids.append(task.id);
    m_client->PauseList(ids, type);
}

void TarnTransCore::CancelList(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    if (tasks.isEmpty())
        return;
    if (isFileTransfer(type) && queueOf(type).isSerial()) {
        apply(queueOf(type).CancelGroup(tasks), tasks, type);
        return;
    }
    QList<qint64> ids;
    for (const TarnTransTask& task : tasks)
        ids.append(task.id);
    m_client->CancelList(ids, type);
}

void TarnTransCore::RegisterPausedTask(QList<FileInfo> files)
{
    for (const FileInfo& file : files) {
        const QString key = transfer_space::taskKey(file);
        if (!m_pausedRegistry.contains(key))
            m_pausedRegistry.insert(key, file);
    }
}

void TarnTransCore::UnRegisterPausedTask(QList<FileInfo> files)
{
    for (const FileInfo& file : files)
        m_pausedRegistry.remove(transfer_space::taskKey(file));
}

void TarnTransCore::UpdateSubcenterPath(QMap<QString, QString> paths)
{
    m_client->ActivateUnreadyTasks(paths);
}

void TarnTransCore::SlotCreate(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    if (isFileTransfer(type)) {
        QList<FileInfo> records;
        for (TarnTransTask& task : tasks) {
            FileInfo record = transfer_space::fromTask(task);
            record.beginTime = QDateTime::currentDateTime();
            record.cover = task.config.bReplace;
            if (task.config.rootPath.isEmpty())
                task.config.rootPath = QStringLiteral("/");
            log(Debug,
                QStringLiteral("DispatchTransTask in SlotCreate: ftp user %1, ftp host %2, ftp port %3, upload "
                               "method %4, file %5, src %6, dest %7, root %8, jobid %9")
                    .arg(task.config.ftpUser, task.config.ftpHost, task.config.ftpPort)
                    .arg(task.config.uploadMethod)
                    .arg(task.name, task.srcPath, task.destPath, task.config.rootPath, task.jobId),
                __LINE__);
            records.append(record);
        }
        m_created.append(records);
    }
    m_client->DispatchTransTask(tasks, type);
}

void TarnTransCore::SlotStart(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    QList<TarnTransTask> handedOn;
    if (isFileTransfer(type)) {
        QList<FileInfo> started;
        // A restarted task passes only with the gate key the registry holds (-1): others are dropped unreported.
        const QMap<qint64, QList<qint64>> gates = m_startRegistry.value(type);
        for (const TarnTransTask& task : tasks) {
            if (!gates.contains(task.userData) || !gates.value(task.userData).isEmpty())
                continue;
            FileInfo record = transfer_space::fromTask(task);
            record.beginTime = QDateTime::currentDateTime();
            started.append(record);
            handedOn.append(task);
        }
        if (handedOn.size() != tasks.size())
            log(Warning,
                QStringLiteral("%1 restarted tasks dropped by the start gate").arg(tasks.size() - handedOn.size()),
                __LINE__);
        Q_EMIT TaskStarted(started, type);
    } else {
        handedOn = tasks;
    }
    log(Debug, QStringLiteral("DispatchTransTask in SlotStart"), __LINE__);
    m_client->DispatchTransTask(handedOn, type);
}

void TarnTransCore::SlotFinished(TarnTransTask task)
{
    if (isFileTransfer(task.type)) {
        FileInfo record = transfer_space::fromTask(task);
        record.endTime = QDateTime::currentDateTime();
        m_finished.append(record);
        log(Debug, transferLine(methodName(task), QStringLiteral("Finish"), task, false), __LINE__);
    } else if (task.type == TARN_CREATEDIR) {
        QString folder = task.destPath;
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        Q_EMIT TaskDirCreated({folder});
    }
}

void TarnTransCore::SlotRetrans(TarnTransTask task)
{
    Q_EMIT TaskRetrans(transfer_space::fromTask(task));
    log(Notice, transferLine(methodName(task), QStringLiteral("Retrans"), task, true), __LINE__);
}

void TarnTransCore::SlotFailure(TarnTransTask task)
{
    FileInfo record = transfer_space::fromTask(task);
    if (isFileTransfer(task.type) && queueOf(task.type).isSerial()) {
        record.status = transfer_space::Failed;
        queueOf(task.type).markFailed(record);
        ProcessSerialModeTask(record, task.type);
    }
    Q_EMIT TaskFailure(record);
    log(Error, transferLine(methodName(task), QStringLiteral("Failed"), task, true), __LINE__);
}

void TarnTransCore::SlotPauseEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool)
{
    if (tasks.isEmpty())
        return;
    const QList<FileInfo> records = recordsOf(tasks);
    if (isFileTransfer(type) && queueOf(type).isSerial()) {
        for (FileInfo record : records) {
            record.status = transfer_space::Paused;
            ProcessSerialModeTask(record, type);
        }
    }
    Q_EMIT TaskPauseEnd(records, type);
}

void TarnTransCore::SlotCancelEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool)
{
    if (tasks.isEmpty())
        return;
    const QList<FileInfo> records = recordsOf(tasks);
    if (isFileTransfer(type) && queueOf(type).isSerial()) {
        for (FileInfo record : records) {
            record.status = transfer_space::Cancelled;
            ProcessSerialModeTask(record, type);
        }
    }
    Q_EMIT TaskCancelEnd(records, type);
}

void TarnTransCore::SlotProgressChanged(TarnTransTask task, TarnProgress progress)
{
    progress.fileId = task.fileId;
    progress.text = task.jobId;
    Q_EMIT TaskProgressChanged(progress);
}

void TarnTransCore::SlotExistTasks(QList<TarnTransTask> tasks)
{
    if (!tasks.isEmpty())
        Q_EMIT TaskExist(recordsOf(tasks));
}

void TarnTransCore::SlotPriorityFinish(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    if (!tasks.isEmpty())
        Q_EMIT TaskPriorityFinish(recordsOf(tasks), type);
}

void TarnTransCore::ProcessSerialModeTask(const FileInfo& record, int type)
{
    log(Debug,
        QStringLiteral(" [ProcessSerialModeTask] [Type='%1'][File='%2' ][Status='%3'][Local='%4'] [Remote='%5']")
            .arg(type == TARN_UPLOAD ? QStringLiteral("Upoad") : QStringLiteral("Download"), record.fileName)
            .arg(record.status)
            .arg(record.fileSrc, record.fileDest),
        __LINE__);
    QStringList lines;
    const QList<TarnTransTask> next = queueOf(type).taskEnded(record, lines);
    logLines(Debug, lines, __LINE__);
    if (!next.isEmpty())
        m_client->BuildTransferTasks(next);
}

void TarnTransCore::DispatchSignal()
{
    const auto split = [](QList<FileInfo>& pending, QList<FileInfo>& downloads, QList<FileInfo>& uploads,
                          const std::function<void(FileInfo&)>& each) {
        const int count = pending.size();
        for (int i = 0; i < count; ++i) {
            FileInfo record = pending.takeFirst();
            if (each)
                each(record);
            if (record.cmdType == TARN_DOWNLOAD)
                downloads.append(record);
            else if (record.cmdType == TARN_UPLOAD)
                uploads.append(record);
        }
    };
    QList<FileInfo> downloads;
    QList<FileInfo> uploads;
    split(m_created, downloads, uploads, nullptr);
    if (!downloads.isEmpty())
        Q_EMIT TaskCreated(downloads, TARN_DOWNLOAD);
    if (!uploads.isEmpty())
        Q_EMIT TaskCreated(uploads, TARN_UPLOAD);

    downloads.clear();
    uploads.clear();
    split(m_finished, downloads, uploads, [this](FileInfo& record) {
        if ((record.cmdType == TARN_DOWNLOAD || record.cmdType == TARN_UPLOAD) && queueOf(record.cmdType).isSerial()) {
            record.status = transfer_space::Finished;
            ProcessSerialModeTask(record, record.cmdType);
        }
    });
    if (!downloads.isEmpty())
        Q_EMIT TaskFinished(downloads, TARN_DOWNLOAD);
    if (!uploads.isEmpty())
        Q_EMIT TaskFinished(uploads, TARN_UPLOAD);
}
