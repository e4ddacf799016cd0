#include "DownloadHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutexLocker>

using kiln_download::DownloadFile;

namespace {

FileInfo toRecord(const DownloadFile& file, bool cover)
{
    FileInfo record;
    record.fileId = file.FileId;
    record.taskUId = file.TaskUId;
    record.fileName = file.FileName;
    record.fileSrc = file.FileSrc;
    record.fileDest = file.FileDest;
    record.subCenterId = file.SubCenterId;
    record.transferId = file.TransferId;
    record.totalSize = file.TotalSize;
    record.cmdType = TARN_DOWNLOAD;
    record.cover = cover;
    return record;
}

QList<FileInfo> toRecords(const QList<DownloadFile>& files, bool cover = false)
{
    QList<FileInfo> records;
    for (const DownloadFile& file : files)
        records << toRecord(file, cover);
    return records;
}

DownloadFile fromRecord(const FileInfo& record)
{
    DownloadFile file;
    file.FileId = record.fileId;
    file.TaskUId = record.taskUId;
    file.FileName = record.fileName;
    file.TransferId = record.transferId;
    file.TotalSize = record.totalSize;
    file.CurSize = record.totalSize;
    file.Reason = record.reason;
    return file;
}

QList<DownloadFile> fromRecords(const QList<FileInfo>& records)
{
    QList<DownloadFile> files;
    for (const FileInfo& record : records)
        files << fromRecord(record);
    return files;
}

} // namespace

kiln_download::DownloadTask DownloadHarness::wholeJobTask(const QString& jobId, const QString& scene,
                                                          const QString& server, const QString& subCenter)
{
    kiln_download::DownloadTask task;
    task.TaskId = jobId;
    task.SceneName = scene;
    task.ServerName = server;
    task.SubCenterId = subCenter;
    task.WholeJob = true;
    task.RenderStatus = 4;
    return task;
}

DownloadHarness::DownloadHarness()
    : m_worker(std::make_unique<KILNDownload>())
    , m_proxy(std::make_unique<KILNDownloadProxy>(m_worker.get()))
{
    connect(
        m_proxy.get(), &KILNDownloadProxy::sigGetGeneralConfig, this,
        [this](const QString& key, QVariant& value) {
            QMutexLocker lock(&m_mutex);
            if (m_settings.contains(key))
                value = m_settings.value(key);
        },
        Qt::DirectConnection);
    connect(m_proxy.get(), &KILNDownloadProxy::sigWriterLog, this,
            [this](int, int, const QString& text, const wchar_t*, int) {
                QMutexLocker lock(&m_mutex);
                m_log << text;
            });
}

DownloadHarness::~DownloadHarness()
{
    m_proxy.reset();
    m_worker.reset();
}

void DownloadHarness::setSetting(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    m_settings.insert(key, value);
}

void DownloadHarness::inWorker(const std::function<void(KILNDownload*)>& call)
{
    KILNDownload* worker = m_worker.get();
    QMetaObject::invokeMethod(
        worker, [worker, call] { call(worker); }, Qt::BlockingQueuedConnection);
}

QStringList DownloadHarness::log() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

void DownloadHarness::serveOutputFrom(const QString& userFolder)
{
    m_userFolder = userFolder;
    connect(m_proxy.get(), QOverload<QString, QVariant>::of(&KILNDownloadProxy::sigGetDownloadFiles), this,
            &DownloadHarness::answerRequest);
}

// The stand-in lists "<user folder>/<job>/..." as the service lists a job's output: source folder on the server,
// the folder below the output root (so it starts with the job's output folder), name and modification time.
void DownloadHarness::answerRequest(const QString& jobId, const QVariant& data)
{
    QList<DownloadFile> files;
    const QString root = m_userFolder + QLatin1Char('/') + jobId;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = QDir(root).relativeFilePath(info.path());
        DownloadFile file;
        file.TaskUId = data.toMap().value(QStringLiteral("strTaskUId")).toString();
        file.FileName = info.fileName();
        file.FileSrc =
            QLatin1Char('/') + jobId + (relative == QLatin1String(".") ? QString() : QLatin1Char('/') + relative);
        file.FileDest = file.FileSrc.mid(1); // relative to the user's output root: "<job>/<folder>"
        file.FileTime = info.lastModified();
        file.ReStart = data.toMap().value(QStringLiteral("bReStart")).toBool() ? 1 : 0;
        files << file;
    }
    QVariantMap reply = data.toMap();
    reply.insert(QStringLiteral("ret"), true);
    reply.insert(QStringLiteral("output"), jobId);
    reply.insert(QStringLiteral("nTotalFiles"), files.size());
    Q_EMIT m_proxy->sigAddFile(files, reply);
}

void DownloadHarness::joinTransfer(KILNDownloadProxy* proxy, kiln_transfer* facade)
{
    QObject::connect(proxy, &KILNDownloadProxy::sigCreate, facade, [facade](const QList<DownloadFile>& files) {
        QMetaObject::invokeMethod(facade, "SlotDownloadFiles", Q_ARG(QList<FileInfo>, toRecords(files)));
    });
    QObject::connect(proxy, &KILNDownloadProxy::sigReStart, facade, [facade](const QList<DownloadFile>& files) {
        QMetaObject::invokeMethod(facade, "SlotReDownloadFiles", Q_ARG(QList<FileInfo>, toRecords(files, true)));
    });
    QObject::connect(proxy, &KILNDownloadProxy::sigPause, facade, [facade](const QList<DownloadFile>& files) {
        QMetaObject::invokeMethod(facade, "SlotPauseDownloadFiles", Q_ARG(QList<FileInfo>, toRecords(files)));
    });
    QObject::connect(proxy, &KILNDownloadProxy::sigCancel, facade, [facade](const QList<DownloadFile>& files) {
        QMetaObject::invokeMethod(facade, "SlotCancelDownloadFiles", Q_ARG(QList<FileInfo>, toRecords(files)));
    });
    QObject::connect(proxy, &KILNDownloadProxy::sigPrior, facade, [facade](const QList<DownloadFile>& files) {
        QMetaObject::invokeMethod(facade, "SlotPriorityDownloadFiles", Q_ARG(QList<FileInfo>, toRecords(files)));
    });
    QObject::connect(facade, &kiln_transfer::SigDownloadTaskPriorityFinish, proxy,
                     [proxy](const QList<FileInfo>& records) { Q_EMIT proxy->sigPriorEnd(fromRecords(records)); });
    QObject::connect(facade, &kiln_transfer::SigTransConfigReady, proxy, &KILNDownloadProxy::sigInitTransfer);
    QObject::connect(facade, &kiln_transfer::SigDownloadTaskCreated, proxy,
                     [proxy](const QList<FileInfo>& records) { Q_EMIT proxy->sigCreateEnd(fromRecords(records)); });
    QObject::connect(facade, &kiln_transfer::SigDownloadTaskFinished, proxy,
                     [proxy](const QList<FileInfo>& records) { Q_EMIT proxy->sigFinished(fromRecords(records)); });
    QObject::connect(facade, &kiln_transfer::SigDownloadTaskFailure, proxy,
                     [proxy](const FileInfo& record) { Q_EMIT proxy->sigFailure(fromRecord(record)); });
    QObject::connect(facade, &kiln_transfer::SigDownloadTaskProgressChanged, proxy,
                     [proxy](const TarnProgress& progress) {
                         DownloadFile file;
                         file.FileId = progress.fileId;
                         file.CurSize = progress.bytesDone;
                         file.TotalSize = progress.bytesTotal;
                         file.Rate = progress.rate;
                         Q_EMIT proxy->sigProgress(file);
                     });
}
