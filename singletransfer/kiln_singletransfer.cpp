#include "kiln_singletransfer.h"

#include "kiln_localserver.h"
#include "kiln_logger.h"
#include "kiln_paths.h"
#include "kiln_processes.h"
#include "kiln_safename.h"
#include "kiln_transferworker.h"
#include "kiln_types.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSingleTransfer, "kiln.singletransfer", QtWarningMsg)

namespace {

enum Level { Error = 300, Info = 600 };
const int kCheckIntervalMs = 5000;

// Handed-over files live in the client's own temporary analysis folder, and nowhere else.
QString handOverRoot()
{
    return QDir::cleanPath(kiln_paths::applicationDir() + QStringLiteral("/script/temp"));
}

} // namespace

kiln_singletransfer::kiln_singletransfer(kiln_localserver* server)
    : m_server(server)
{
}

kiln_singletransfer::~kiln_singletransfer()
{
    // A timer is stopped in its own thread.
    if (m_checkTimer && m_checkThread.isRunning())
        QMetaObject::invokeMethod(m_checkTimer, &QTimer::stop, Qt::BlockingQueuedConnection);
    m_checkThread.quit();
    m_checkThread.wait();
    delete m_checkTimer;
}

void kiln_singletransfer::initial()
{
    m_worker = std::make_unique<kiln_transferworker>();
    m_logger = std::make_unique<kiln_logger>();
    m_loggerId = m_logger->RegisterLogger(QStringLiteral("retUpload"));
    connect(this, &kiln_singletransfer::sigWriteLog, m_logger.get(), &kiln_logger::SlotWriteLog);
    // Blocking, so that a hand-over is in "ret.json" before the client is told it was taken.
    connect(this, &kiln_singletransfer::sigSendToTransfer, m_worker.get(), &kiln_transferworker::onUploadRet,
            Qt::BlockingQueuedConnection);
    connect(m_server, &kiln_localserver::sigGetMsgFromClient, this, &kiln_singletransfer::onGetDataFromClient);
    connect(this, &kiln_singletransfer::sigReplyToClient, m_server, &kiln_localserver::onSendData);
    connect(m_worker.get(), &kiln_transferworker::sigWriteLog, this, &kiln_singletransfer::onWriteLog);
    connect(this, &kiln_singletransfer::sigAppQuit, m_worker.get(), &kiln_transferworker::onQuitSave,
            Qt::BlockingQueuedConnection);
    Q_EMIT sigWriteLog(m_loggerId, Info, QStringLiteral("[Start]"), L"kiln_singletransfer", __LINE__);
    m_worker->start();

    m_checkTimer = new QTimer;
    bool ok = false;
    const int interval = kiln_types::getValue(QStringLiteral("kiln.singletransfer/check-interval-ms"),
                                              kiln_paths::applicationDir() + QStringLiteral("/data/kiln_default.ini"))
                             .toInt(&ok);
    m_checkTimer->setInterval(ok && interval > 0 ? interval : kCheckIntervalMs);
    m_checkTimer->moveToThread(&m_checkThread);
    connect(m_checkTimer, &QTimer::timeout, this, &kiln_singletransfer::onCheckAMFClient, Qt::DirectConnection);
    connect(&m_checkThread, &QThread::started, m_checkTimer, qOverload<>(&QTimer::start));
    m_checkThread.start();
}

bool kiln_singletransfer::uploadFromMessage(const QJsonObject& message, TarnTransTask& task, QString& refusal)
{
    const QJsonObject data = message.value(QStringLiteral("data")).toObject();
    const QString name = data.value(QStringLiteral("name")).toString();
    const QString src = QDir::cleanPath(data.value(QStringLiteral("src")).toString());
    const QString root = handOverRoot();
    if (!kiln_safename::isSafeName(name)) {
        refusal = QStringLiteral("refused hand-over: the name is not one plain file name");
        return false;
    }
    const QFileInfo folder(src);
    const QString canonicalFolder = folder.canonicalFilePath();
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (!folder.isAbsolute() || !folder.isDir() || canonicalRoot.isEmpty()
        || !kiln_safename::isUnder(canonicalRoot, canonicalFolder)) {
        refusal = QStringLiteral("refused hand-over: the folder is not inside %1").arg(root);
        return false;
    }
    const QFileInfo file(canonicalFolder + QLatin1Char('/') + name);
    if (!file.isFile() || file.isSymLink()) {
        refusal = QStringLiteral("refused hand-over: %1 is not a regular file").arg(name);
        return false;
    }
    task.name = name;
    task.srcPath = canonicalFolder;
    task.destPath = QLatin1Char('/')
                    + kiln_types::getValue(QStringLiteral("kiln.web/current-user"),
                                           kiln_paths::applicationDir() + QStringLiteral("/data/kiln_default.ini"));
    task.type = TARN_UPLOAD;
    return true;
}

QJsonDocument kiln_singletransfer::handOverReply(const QJsonObject& message, bool taken)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), message.value(QStringLiteral("data"))},
                                     {QStringLiteral("taken"), taken},
                                     {QStringLiteral("type"), 0}});
}

void kiln_singletransfer::onGetDataFromClient(QJsonDocument document)
{
    QString text;
    if (!document.isObject()) {
        qCDebug(lcSingleTransfer) << "json value is invalid";
    } else {
        text = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
        const QJsonObject message = document.object();
        if (message.value(QStringLiteral("type")).toInt(0) == 0) {
            TarnTransTask task;
            QString refusal;
            const bool taken = uploadFromMessage(message, task, refusal);
            if (taken)
                Q_EMIT sigSendToTransfer(task);
            else
                Q_EMIT sigWriteLog(m_loggerId, Error, refusal, L"kiln_singletransfer", __LINE__);
            Q_EMIT sigReplyToClient(handOverReply(message, taken));
        }
    }
    Q_EMIT sigWriteLog(m_loggerId, Info, text, L"kiln_singletransfer", __LINE__);
}

void kiln_singletransfer::onWriteLog(int logLevel, QString log, const wchar_t* fileName, int lineNum)
{
    Q_EMIT sigWriteLog(m_loggerId, logLevel, log, fileName, lineNum);
}

bool kiln_singletransfer::isProgramRunning(const QString& baseName)
{
    // The executable's own name (a process's short name is cut at 15 characters), and only the client of this
    // installation and this user: another user's client, or another installation's, is not the one we serve.
    const bool running = !kiln_processes::find(kiln_paths::applicationDir(), {baseName}).isEmpty();
    if (running)
        qCDebug(lcSingleTransfer).noquote() << baseName << ": exist";
    return running;
}

void kiln_singletransfer::onCheckAMFClient()
{
    if (!isProgramRunning(QStringLiteral("kiln_render_farm")))
        Q_EMIT sigAppQuit();
}
