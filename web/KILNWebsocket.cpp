#include "KILNWebsocket.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>
#include <QWebSocket>
#include <QtConcurrent>

#include "kiln_log.h"
#include "kiln_logmask.h"
#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_types.h"
#include "kiln_web_logging.h"

using kiln_general_types::WebInfo;

namespace {

const QString kEventOutputCached = QStringLiteral("output_cached");
const QString kEventJobFinished = QStringLiteral("job_finished");
const QString kEventTaskFinished = QStringLiteral("task_finished");
const QString kTaskIds = QStringLiteral("task_ids");
const QString kDownloadIds = QStringLiteral("download_ids");
const QString kLastJobIdKey = QStringLiteral("kiln.general/jobId");

/// A job that finished rendering. The render-job page knows a finished job by this status only.
const int kJobStatusFinished = 4;
/// The service's second status for a finished job; it is delivered to the page as kJobStatusFinished.
const int kJobStatusFinishedToo = 46;

// The received-count rule: the service sends a job's events as a run of messages. A run of kCompleteRun messages
// for the job last seen means the channel is in step with the service; a message for another job after a shorter
// run (kShortRunMin..kCompleteRun - 1, or at most kShortRunMin - 1 messages) means part of a run went missing, so
// the next ping tick reconnects and the service sends what is outstanding again.
const int kCompleteRun = 6;
const int kShortRunMin = 2;

// Event fields are read leniently: a missing key is empty or 0, and numbers and texts stand in for each other.
QString textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

int intOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toInt();
    if (value.isString())
        return value.toString().toInt();
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

QJsonArray appended(QJsonArray array, const QString& id)
{
    if (!id.isEmpty())
        array.append(id);
    return array;
}

// The log copy of a message: indented JSON with credentials masked.
QString maskedJson(const QJsonObject& message)
{
    return QString::fromUtf8(QJsonDocument(kiln_logmask::maskJson(message).toObject()).toJson(QJsonDocument::Indented));
}

} // namespace

KILNWebsocket::KILNWebsocket(const QString& url, const QString& userName, const QString& token, const QString& clientId,
                             const QString& serverName, QObject* parent)
    : QObject(nullptr)
    , m_url(url)
    , m_userName(userName)
    , m_token(token)
    , m_serverName(serverName)
    , m_clientId(clientId)
{
    loadMessages();

    qRegisterMetaType<QMap<QString, int>>("QMap<QString, int>");
    qRegisterMetaType<quint64>("quint64");
    qRegisterMetaType<QByteArray>("QByteArray");
    qRegisterMetaType<QList<WebInfo>>("QList<kiln_general_types::WebInfo>");

    // An object with a parent cannot move to the channel thread: the owner deletes the channel itself.
    if (parent)
        qWarning("KILNWebsocket: the parent is ignored; delete the channel from its owner");
    moveToThread(&m_thread);
    m_pingTimer.moveToThread(&m_thread);
    m_reconnectTimer.moveToThread(&m_thread);
    m_tickTimer.moveToThread(&m_thread);
    m_connectTimeoutTimer.moveToThread(&m_thread);
    m_pongTimeoutTimer.moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("kiln_websocket"));
    m_thread.start(QThread::InheritPriority);

    connect(this, &KILNWebsocket::sigInit, this, &KILNWebsocket::slotInit, Qt::QueuedConnection);
    connect(this, &KILNWebsocket::sigClose, this, &KILNWebsocket::slotClose, Qt::BlockingQueuedConnection);
    m_constructing = false;
}

KILNWebsocket::~KILNWebsocket()
{
    disconnect(this, &KILNWebsocket::sigInit, this, &KILNWebsocket::slotInit);
    m_stopping = true;
    m_running = false;
    Q_EMIT sigClose();
    m_thread.quit();
    // Nothing but the thread's event loop is left after slotClose, and the delivery task ended there.
    m_thread.wait();
    saveMessages();
}

void KILNWebsocket::setLogger(int loggerId)
{
    m_loggerId = loggerId;
    log(kiln_log::Info, QStringLiteral("Websocket log start: id-%1; url-%2;").arg(m_clientId, m_url), KILN_LOG_HERE);
    // The message store is read before anyone can listen; its lines go out now.
    const QList<EarlyLine> early = m_earlyLines;
    m_earlyLines.clear();
    for (const EarlyLine& line : early)
        Q_EMIT sigWriteLog(m_loggerId, line.level, line.text, line.file, line.line);
}

void KILNWebsocket::setPingInterval(int ms)
{
    m_pingIntervalMs = ms;
}

void KILNWebsocket::setPongTimeout(int ms)
{
    m_pongTimeoutMs = ms;
}

void KILNWebsocket::setReconnectInterval(int ms)
{
    m_reconnectIntervalMs = ms;
}

void KILNWebsocket::setConnectTimeout(int ms)
{
    m_connectTimeoutMs = ms;
}

void KILNWebsocket::setDeliveryInterval(int ms)
{
    m_deliveryIntervalMs = ms;
}

quint64 KILNWebsocket::deliveryTick() const
{
    return m_deliveryTick;
}

void KILNWebsocket::log(int level, const QString& text, const wchar_t* file, int line)
{
    if (m_constructing) {
        m_earlyLines.append(EarlyLine{level, text, file, line});
        return;
    }
    Q_EMIT sigWriteLog(m_loggerId, level, text, file, line);
}

void KILNWebsocket::onInit()
{
    if (m_initRequested.exchange(true))
        return;
    Q_EMIT sigInit();
}

void KILNWebsocket::slotInit()
{
    if (m_socket || m_stopping)
        return;
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13);
    connect(m_socket, &QWebSocket::connected, this, &KILNWebsocket::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &KILNWebsocket::onClosed);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, &KILNWebsocket::onError);
    connect(m_socket, &QWebSocket::pong, this, &KILNWebsocket::slotOnPong, Qt::UniqueConnection);

    m_pongTimeoutTimer.setInterval(m_pongTimeoutMs);
    connect(&m_pongTimeoutTimer, &QTimer::timeout, this, &KILNWebsocket::closeSocket);

    m_pingTimer.setInterval(m_pingIntervalMs);
    connect(&m_pingTimer, &QTimer::timeout, this, &KILNWebsocket::slotOnPing);
    m_pingTimer.start();

    m_running = true;
    m_delivery = QtConcurrent::run([this]() { queueMessage(); });

    m_reconnectTimer.setInterval(m_reconnectIntervalMs);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &KILNWebsocket::sigConnect);

    m_tickTimer.setInterval(m_deliveryIntervalMs);
    connect(&m_tickTimer, &QTimer::timeout, this, [this]() {
        const QMutexLocker lock(&m_tickMutex);
        ++m_tickCount;
        m_tickCondition.wakeAll();
    });
    m_tickTimer.start();

    m_connectTimeoutTimer.setInterval(m_connectTimeoutMs);
    connect(&m_connectTimeoutTimer, &QTimer::timeout, this, &KILNWebsocket::onConnectTimeout);

    connect(this, &KILNWebsocket::sigConnect, this, &KILNWebsocket::connectHost);
    Q_EMIT sigConnect();
}

bool KILNWebsocket::isConnected()
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void KILNWebsocket::connectHost()
{
    const QUrl url(m_url);
    if (!url.isValid() || m_userName.isEmpty() || m_token.isEmpty() || isConnected() || !m_socket)
        return;
    closeSocket();

    QJsonObject credentials;
    credentials.insert(QStringLiteral("username"), m_userName);
    credentials.insert(QStringLiteral("token"), m_token);
    credentials.insert(QStringLiteral("client_id"), m_clientId);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ServerHeader, QJsonDocument(credentials).toJson(QJsonDocument::Compact));
    m_socket->open(request);
    // Closing the previous attempt above may have scheduled a reconnection; this attempt replaces it, so that it is
    // not abandoned a reconnect interval later.
    m_reconnectTimer.stop();
    m_connectTimeoutTimer.start();
}

void KILNWebsocket::onConnectTimeout()
{
    log(kiln_log::Error, QStringLiteral("Websocket connect timeout"), KILN_LOG_HERE);
    closeSocket();
    Q_EMIT sigConnect();
}

void KILNWebsocket::closeSocket()
{
    // Closing a socket that is already closed would only write to a device that is not open.
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void KILNWebsocket::onConnected()
{
    m_reconnectRequested = false;
    m_connectTimeoutTimer.stop();
    connect(m_socket, &QWebSocket::textMessageReceived, this, &KILNWebsocket::onReceived, Qt::UniqueConnection);
    Q_EMIT sigConnected();
    log(kiln_log::Info, QStringLiteral("Websocket %1 connected").arg(m_clientId), KILN_LOG_HERE);
    m_reconnectTimer.stop();
}

void KILNWebsocket::onClosed()
{
    const QString reason = m_socket ? m_socket->closeReason() : QString();
    qCDebug(lcWeb) << "Websocket closed:" << reason;
    log(kiln_log::Info, QStringLiteral("Websocket closed: reason-%1").arg(reason), KILN_LOG_HERE);
    if (m_running)
        m_reconnectTimer.start();
    else
        Q_EMIT sigDisConnected();
}

void KILNWebsocket::onError(QAbstractSocket::SocketError error)
{
    const QString text = m_socket ? m_socket->errorString() : QString();
    qCDebug(lcWeb) << "Websocket error:" << text;
    log(kiln_log::Info, QStringLiteral("Websocket connect retry: errorcode %1, errorstr %2").arg(int(error)).arg(text),
        KILN_LOG_HERE);
    // The owner counts it toward a lost connection.
    Q_EMIT sigError(error, text);
    m_reconnectTimer.start();
}

void KILNWebsocket::slotOnPing()
{
    const QString payload = QStringLiteral("ClientId:%1 Url:%2").arg(m_clientId, m_url);
    log(kiln_log::Info, QStringLiteral("Ping msg: %1").arg(payload), KILN_LOG_HERE);
    // A socket that is not open has nowhere to send the ping.
    if (isConnected())
        m_socket->ping(payload.toUtf8());
    if (!m_pongTimeoutTimer.isActive() && isConnected())
        m_pongTimeoutTimer.start();
    if (m_reconnectRequested)
        Q_EMIT sigConnect();
}

void KILNWebsocket::slotOnPong(quint64 elapsedTime, const QByteArray& payload)
{
    log(kiln_log::Info, QStringLiteral("Pong msg: %1, ttl: %2").arg(QString::fromUtf8(payload)).arg(elapsedTime),
        KILN_LOG_HERE);
    qCDebug(lcWeb) << "Pong ttl: " << elapsedTime << " ,Pong msg :" << payload;
    m_pongTimeoutTimer.stop();
}

void KILNWebsocket::slotClose()
{
    m_running = false;
    m_pongTimeoutTimer.stop();
    m_pingTimer.stop();
    m_reconnectTimer.stop();
    m_connectTimeoutTimer.stop();
    m_tickTimer.stop();
    // The delivery task checks the running flag under each mutex before it waits, so these wake-ups cannot be
    // missed and the task ends here.
    {
        const QMutexLocker lock(&m_tickMutex);
        m_tickCondition.wakeAll();
    }
    {
        const QMutexLocker lock(&m_messageMutex);
        m_messageCondition.wakeAll();
    }
    m_delivery.waitForFinished();
    if (m_socket) {
        // An open socket reports its close now, while the object is whole: that is sigDisConnected.
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->abort();
        m_socket->disconnect(this);
        delete m_socket;
        m_socket = nullptr;
    }
}

void KILNWebsocket::onReceived(const QString& text)
{
    ++m_receivedCount;
    const QString lastJobId = kiln_types::getValue(kLastJobIdKey, kiln_paths::defaultIniFile());

    const QString masked = kiln_logmask::maskFreeText(text);
    log(kiln_log::Info, QStringLiteral("Websocket receive: %1").arg(masked), KILN_LOG_HERE);
    qCDebug(lcWeb).noquote() << QDateTime::currentMSecsSinceEpoch() << ":" << masked;

    QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString event = textOf(message.value(QStringLiteral("event")));
    QJsonObject data = message.value(QStringLiteral("data")).toObject();

    if (textOf(data.value(QStringLiteral("client_id"))) != m_clientId) {
        log(kiln_log::Info, QStringLiteral("client id does not match this machine"), KILN_LOG_HERE);
        return;
    }

    const QString jobId = textOf(data.value(QStringLiteral("job_id")));
    if (jobId == lastJobId && m_receivedCount == kCompleteRun) {
        m_receivedCount = 0;
        m_reconnectRequested = false;
    } else if (jobId != lastJobId && m_receivedCount >= kShortRunMin && m_receivedCount < kCompleteRun) {
        m_receivedCount = 0;
        m_reconnectRequested = true;
    } else if (jobId != lastJobId && m_receivedCount < kShortRunMin) {
        m_reconnectRequested = true;
    }

    const QString callbackData = textOf(data.value(QStringLiteral("callback_data")));
    const int autoDownload = intOf(data.value(QStringLiteral("auto_download")));
    const int jobStatus = intOf(data.value(QStringLiteral("job_status")));
    const QString taskId = textOf(data.value(QStringLiteral("task_id")));
    const QString downloadId = textOf(data.value(QStringLiteral("download_id")));

    // An id that is stored already needs no write of the defaults file.
    if (jobId != lastJobId)
        storeLastJobId(jobId);

    if (event == kEventOutputCached && callbackData.isEmpty() && autoDownload == 1) {
        WebInfo watched;
        bool found = false;
        {
            const QReadLocker lock(&m_watchedLock);
            const int index = m_watchedJobs.indexOf(WebInfo{jobId, 0, 0});
            if (index >= 0) {
                watched = m_watchedJobs.at(index);
                found = true;
            }
        }
        if (!found) {
            log(kiln_log::Info, QStringLiteral("%1 not submit by this client").arg(jobId), KILN_LOG_HERE);
            return;
        }
        WebInfo update = watched;
        update.JobStatus = jobStatus;
        Q_EMIT sigUpdateSubmittedJobs(QList<WebInfo>{update});
        if (watched.State != 0) {
            log(kiln_log::Info, QStringLiteral("%1 stopped or deleted").arg(jobId), KILN_LOG_HERE);
            return;
        }
        enqueue(jobId, event, taskId, downloadId, message);
        return;
    }
    if (event == kEventJobFinished && autoDownload == 1) {
        log(kiln_log::Info, QStringLiteral("jobId:%1, render finished, status:%2").arg(jobId).arg(jobStatus),
            KILN_LOG_HERE);
        if (jobStatus == kJobStatusFinished || jobStatus == kJobStatusFinishedToo)
            Q_EMIT sigRenderEnd(QMap<QString, int>{{jobId, kJobStatusFinished}});
        if (jobStatus == kJobStatusFinishedToo) {
            data.insert(QStringLiteral("job_status"), kJobStatusFinished);
            message.insert(QStringLiteral("data"), data);
            enqueue(jobId, event, taskId, downloadId, message);
        }
        return;
    }
    if (event == kEventJobFinished && autoDownload == 2 && jobStatus != kJobStatusFinished) {
        log(kiln_log::Info,
            QStringLiteral("compress download job:%1, render exception, status:%2").arg(jobId).arg(jobStatus),
            KILN_LOG_HERE);
        return;
    }
    const bool queued =
        (event == kEventOutputCached && (autoDownload == 0 || autoDownload == 2) && !callbackData.isEmpty())
        || (event == kEventOutputCached && autoDownload == 1) || (event == kEventJobFinished && autoDownload == 2)
        || (event == kEventTaskFinished && (autoDownload == 1 || autoDownload == 2));
    if (queued) {
        enqueue(jobId, event, taskId, downloadId, message);
        return;
    }
    log(kiln_log::Info, QStringLiteral("jobId:%1, ignore this state").arg(jobId), KILN_LOG_HERE);
}

void KILNWebsocket::storeLastJobId(const QString& jobId)
{
    if (!kiln_types::setValue(kLastJobIdKey, jobId, kiln_paths::defaultIniFile()))
        log(kiln_log::Error, QStringLiteral("last job id not stored in the defaults file"), KILN_LOG_HERE);
}

void KILNWebsocket::enqueue(const QString& jobId, const QString& event, const QString& taskId,
                            const QString& downloadId, QJsonObject message)
{
    const QMutexLocker lock(&m_messageMutex);
    const QString key = jobId + event;
    const auto pending = m_pendingByKey.constFind(key);
    // A message that takes in a pending one keeps its place: sent to the back, the first job's stream of events
    // would hold every other job's messages back for as long as it renders.
    int place = -1;
    if (pending != m_pendingByKey.constEnd()) {
        place = m_pendingMessages.indexOf(pending.value());
        m_pendingMessages.removeAll(pending.value());
        const QJsonObject earlier = QJsonDocument::fromJson(pending.value().toUtf8()).object();
        // The ids gathered so far survive the replacement: an event that brings no id of its own (a task event
        // without a task id) must not lose the tasks whose outputs are still to be downloaded.
        const QJsonArray earlierTasks = earlier.value(kTaskIds).toArray();
        const QJsonArray earlierDownloads = earlier.value(kDownloadIds).toArray();
        if (event == kEventTaskFinished)
            message.insert(kTaskIds, appended(earlierTasks, taskId));
        else if (!message.contains(kTaskIds) && earlier.contains(kTaskIds))
            message.insert(kTaskIds, earlierTasks);
        if (event == kEventOutputCached)
            message.insert(kDownloadIds, appended(earlierDownloads, downloadId));
        else if (!message.contains(kDownloadIds) && earlier.contains(kDownloadIds))
            message.insert(kDownloadIds, earlierDownloads);
    } else {
        message.insert(kTaskIds, appended(QJsonArray(), taskId));
        message.insert(kDownloadIds, appended(QJsonArray(), downloadId));
    }
    const QString text = QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Indented));
    log(kiln_log::Info, QStringLiteral("Rebuild received json: %1").arg(maskedJson(message)), KILN_LOG_HERE);
    m_pendingMessages.insert(place < 0 ? m_pendingMessages.size() : place, text);
    m_pendingByKey.insert(key, text);
    m_messageCondition.wakeAll();
}

void KILNWebsocket::queueMessage()
{
    while (m_running) {
        {
            QMutexLocker lock(&m_tickMutex);
            const quint64 seen = m_tickCount;
            while (m_running && m_tickCount == seen)
                m_tickCondition.wait(&m_tickMutex);
            m_deliveryTick = m_tickCount;
        }
        if (!m_running)
            return;

        QString text;
        QString event;
        QString jobId;
        QString increment;
        int taskCount = 0;
        int downloadCount = 0;
        {
            QMutexLocker lock(&m_messageMutex);
            while (m_running && m_pendingMessages.isEmpty())
                m_messageCondition.wait(&m_messageMutex);
            if (!m_running)
                return;
            text = m_pendingMessages.takeFirst();
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            const QJsonObject data = message.value(QStringLiteral("data")).toObject();
            event = textOf(message.value(QStringLiteral("event")));
            jobId = textOf(data.value(QStringLiteral("job_id")));
            increment = textOf(data.value(QStringLiteral("job_increasement")));
            taskCount = message.value(kTaskIds).toArray().size();
            downloadCount = message.value(kDownloadIds).toArray().size();
            const QString key = jobId + event;
            if (m_pendingByKey.value(key) == text)
                m_pendingByKey.remove(key);
        }

        if (event == kEventTaskFinished && taskCount == 0)
            continue;
        if (event != kEventOutputCached)
            Q_EMIT sigStatusChanged(text);
        Q_EMIT sigReceived(text);
        if (taskCount > 0) {
            log(kiln_log::Info,
                QStringLiteral("Send queued msg for job [%1][%2] task [%3]").arg(jobId, increment).arg(taskCount),
                KILN_LOG_HERE);
        }
        if (downloadCount > 0) {
            log(kiln_log::Info,
                QStringLiteral("Send queued msg for job [%1][%2] download [%3]")
                    .arg(jobId, increment)
                    .arg(downloadCount),
                KILN_LOG_HERE);
        }
    }
}

void KILNWebsocket::slotSubmittedJobs(QList<WebInfo> lstWebInfo)
{
    const QWriteLocker lock(&m_watchedLock);
    for (const WebInfo& info : qAsConst(lstWebInfo)) {
        if (!m_watchedJobs.contains(info))
            m_watchedJobs.append(info);
    }
    Q_EMIT sigAddSubmittedJobs(lstWebInfo);
    Q_EMIT sigLatestWebInfo(m_watchedJobs);
}

void KILNWebsocket::slotUpdateSubmittedJobs(QList<WebInfo> lstWebInfo)
{
    const QWriteLocker lock(&m_watchedLock);
    QList<WebInfo> changed;
    for (const WebInfo& info : qAsConst(lstWebInfo)) {
        const int index = m_watchedJobs.indexOf(info);
        if (index < 0)
            continue;
        m_watchedJobs[index].State = info.State;
        changed.append(info);
    }
    if (changed.isEmpty())
        return;
    Q_EMIT sigUpdateSubmittedJobs(changed);
    Q_EMIT sigLatestWebInfo(m_watchedJobs);
}

void KILNWebsocket::slotLoadWebDataEnd(QList<WebInfo> lstWebInfo)
{
    const QWriteLocker lock(&m_watchedLock);
    m_watchedJobs.append(lstWebInfo);
    Q_EMIT sigLatestWebInfo(m_watchedJobs);
}

void KILNWebsocket::slotJobStatus(QString strJobId)
{
    const QReadLocker lock(&m_watchedLock);
    const int index = m_watchedJobs.indexOf(WebInfo{strJobId, 0, 0});
    Q_EMIT sigJobStatus(QMap<QString, int>{{strJobId, index >= 0 ? m_watchedJobs.at(index).JobStatus : -1}});
}

QString KILNWebsocket::getMsgPath(const QString& serverName) const
{
    // Both names come from the service: they must stay single names under the data folder.
    const QString dataDir = kiln_paths::userConfigDir() + QStringLiteral("/data");
    const QString userDir = kiln_safename::childPath(dataDir, m_userName);
    if (userDir.isEmpty())
        return QString();
    const QString path =
        kiln_safename::childPath(userDir, QStringLiteral("msg_") + serverName + QStringLiteral(".dat"));
    if (path.isEmpty() || !kiln_safename::isUnder(dataDir, path))
        return QString();
    return path;
}

void KILNWebsocket::loadMessages()
{
    const QString path = getMsgPath(m_serverName);
    if (path.isEmpty()) {
        log(kiln_log::Error, QStringLiteral("message store not used: user name or server name is not a safe file name"),
            KILN_LOG_HERE);
        return;
    }
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        log(kiln_log::Error, QStringLiteral("fail to open file %1").arg(path), KILN_LOG_HERE);
        return;
    }
    QByteArray bytes;
    QDataStream in(&file);
    in >> bytes;
    const bool readable = in.status() == QDataStream::Ok && !bytes.isEmpty();
    file.close();

    QStringList loaded;
    bool valid = false;
    if (readable) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        // The store's format is Qt's binary JSON; older stores must stay readable.
        const QJsonDocument document = QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
        QT_WARNING_POP
        valid = document.isArray();
        const QJsonArray array = document.array();
        for (const QJsonValue& value : array) {
            if (!value.isString()) {
                valid = false;
                break;
            }
            loaded.append(value.toString());
        }
    }
    if (!valid) {
        // Kept for inspection instead of being deleted: the channel starts without stored messages.
        const QString aside = path + QStringLiteral(".corrupt-")
                              + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        const bool moved = QFile::rename(path, aside);
        log(kiln_log::Error,
            QStringLiteral("message store %1 is empty or damaged; %2")
                .arg(path, moved ? QStringLiteral("set aside as ") + aside : QStringLiteral("could not be set aside")),
            KILN_LOG_HERE);
        return;
    }

    {
        const QMutexLocker lock(&m_messageMutex);
        m_pendingMessages = loaded;
        for (const QString& text : qAsConst(loaded)) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString key = textOf(message.value(QStringLiteral("data")).toObject().value(QStringLiteral("job_id")))
                                + textOf(message.value(QStringLiteral("event")));
            const auto earlier = m_pendingByKey.constFind(key);
            if (earlier != m_pendingByKey.constEnd())
                m_pendingMessages.removeAll(earlier.value());
            m_pendingByKey.insert(key, text);
        }
        m_messageCondition.wakeAll();
    }
    if (!QFile::remove(path))
        log(kiln_log::Error, QStringLiteral("fail to remove file %1").arg(path), KILN_LOG_HERE);
}

void KILNWebsocket::saveMessages()
{
    const QMutexLocker lock(&m_messageMutex);
    if (m_pendingMessages.isEmpty())
        return;
    const QString path = getMsgPath(m_serverName);
    if (path.isEmpty()) {
        log(kiln_log::Error,
            QStringLiteral("%1 pending messages not stored: user name or server name is not a safe file name")
                .arg(m_pendingMessages.size()),
            KILN_LOG_HERE);
        return;
    }
    // Without the user's data folder the pending messages would be lost.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        log(kiln_log::Error, QStringLiteral("fail to open file %1").arg(path), KILN_LOG_HERE);
        return;
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QByteArray bytes = QJsonDocument(QJsonArray::fromStringList(m_pendingMessages)).toBinaryData();
    QT_WARNING_POP
    QDataStream out(&file);
    out << bytes;
    if (!file.commit())
        log(kiln_log::Error, QStringLiteral("fail to write file %1").arg(path), KILN_LOG_HERE);
}
