#include "kiln_http.h"

#include "kiln_httpchecker.h"
#include "kiln_httpdownload.h"
#include "kiln_httpmanager.h"
#include "kiln_httpreqrep.h"

#include <QDebug>
#include <QJsonObject>
#include <QMetaObject>
#include <QThread>
#include <QTimerEvent>

#include "kiln_log.h"
#include "kiln_http_logging.h"

namespace {

/// Set in the error replies of requests that met a connection failure; the service never sends it.
const char* const kConnectionFailureKey = "connection_failed";
const int kExpiryTickMs = 1000;
const int kStopWaitMs = 3000;
} // namespace

kiln_http* kiln_http::m_instance = nullptr;

kiln_http::kiln_http()
    : m_managerThread(std::make_unique<QThread>())
    , m_checkerThread(std::make_unique<QThread>())
    , m_downloadThread(std::make_unique<QThread>())
{
    m_instance = this;
    qRegisterMetaType<kiln_httpparam>("kiln_httpparam");
    qRegisterMetaType<kiln_file_stat>("kiln_file_stat");
    qRegisterMetaType<QList<kiln_file_stat>>("QList<kiln_file_stat>");
    qRegisterMetaType<kiln_file_check_info>("kiln_file_check_info");
    kiln_log::registerMetaTypes();

    m_manager = new kiln_httpmanager;
    m_manager->moveToThread(m_managerThread.get());
    connect(this, &kiln_http::sigAdInfoRep, this, &kiln_http::slotAdInfoRep);
    m_dispatchTimer = startTimer(m_dispatchInterval);

    connect(this, &kiln_http::sigCheckExpired, m_manager, &kiln_httpmanager::slotCheckExpiredRequest,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigDispatchReqs, m_manager, &kiln_httpmanager::slotDispatchRepeatedReqs,
            Qt::QueuedConnection);
    kiln_httpmanager* manager = m_manager;
    connect(
        m_managerThread.get(), &QThread::finished, manager,
        [this, manager] {
            Q_EMIT sigWriteLog(m_loggerId, kiln_log::Info, QStringLiteral("kiln_httpmanager thread finished"),
                               KILN_LOG_HERE);
            manager->deleteLater();
        },
        Qt::DirectConnection);
    connect(this, &kiln_http::sigAddRequest, m_manager, &kiln_httpmanager::slotAdd, Qt::QueuedConnection);
    connect(this, &kiln_http::sigAbortReq, m_manager, &kiln_httpmanager::slotAbortReq, Qt::QueuedConnection);
    m_managerThread->start();

    m_checker = new kiln_httpchecker;
    m_checker->moveToThread(m_checkerThread.get());
    connect(m_checkerThread.get(), &QThread::finished, m_checker, &QObject::deleteLater);
    connect(m_checker, &kiln_httpchecker::sigSetExtractEnabled, this, &kiln_http::slotSetExtractEnabled,
            Qt::QueuedConnection);
    connect(m_checker, &kiln_httpchecker::sigSetArchiveEnabled, this, &kiln_http::slotSetArchiveEnabled,
            Qt::QueuedConnection);
    connect(m_checker, &kiln_httpchecker::sigSetFileCheckEnabled, this, &kiln_http::slotSetFileCheckEnabled,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigFileAsyncExtractRep, m_checker, &kiln_httpchecker::slotFileAsyncExtractRep,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigFileAsyncRextractStatusRep, m_checker,
            &kiln_httpchecker::slotFileAsyncRextractStatusRep, Qt::QueuedConnection);
    connect(this, &kiln_http::sigFileAsyncArchiveRep, m_checker, &kiln_httpchecker::slotFileAsyncArchiveRep,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigFileAsyncArchiveStatusRep, m_checker, &kiln_httpchecker::slotFileAsyncArchiveStatusRep,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigAsyFilesCheckRep, m_checker, &kiln_httpchecker::slotFileAsyncCheckRep,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigAsyFilesCheckStatusRep, m_checker, &kiln_httpchecker::slotFileAsyncCheckStatusRep,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigExtractDispather, m_checker, &kiln_httpchecker::slotExtractDispather,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigArchiveDispather, m_checker, &kiln_httpchecker::slotArchiveDispather,
            Qt::QueuedConnection);
    connect(this, &kiln_http::sigFileCheckDispather, m_checker, &kiln_httpchecker::slotFileCheckDispather,
            Qt::QueuedConnection);
    m_checkerThread->start();

    m_download = new kiln_httpdownload;
    m_download->moveToThread(m_downloadThread.get());
    connect(this, &kiln_http::sigDownloadRequest, m_download, &kiln_httpdownload::slotDownloadRequest);
    connect(m_downloadThread.get(), &QThread::finished, m_download, &QObject::deleteLater);
    connect(m_downloadThread.get(), &QThread::started, m_download, &kiln_httpdownload::init);
    m_downloadThread->start();
}

kiln_http::~kiln_http()
{
    disconnect(this, nullptr, this, nullptr);
    for (int* timer : {&m_expiryTimer, &m_dispatchTimer, &m_extractTimer, &m_archiveTimer, &m_fileCheckTimer}) {
        if (*timer > 0)
            killTimer(*timer);
        *timer = 0;
    }
    stopThread(m_managerThread);
    stopThread(m_checkerThread);
    stopThread(m_downloadThread);
    // The workers answered their last requests through the engine; from now on getInstance() hands out no engine
    // that is gone.
    if (m_instance == this)
        m_instance = nullptr;
}

void kiln_http::stopThread(std::unique_ptr<QThread>& thread)
{
    thread->quit();
    if (!thread->wait(kStopWaitMs)) {
        // Destroying a running thread would end the process; leave it behind instead.
        qWarning() << "kiln_http: a worker thread did not stop in time and is left running";
        thread.release();
    }
}

kiln_http* kiln_http::getInstance()
{
    return m_instance;
}

void kiln_http::setLogger(int id)
{
    m_loggerId = id;
}

int kiln_http::getLoggerId()
{
    return m_loggerId;
}

void kiln_http::setUserLoginData(QString username, QString password, QString token, QString clientId, QString serverUrl)
{
    m_manager->requestSender()->setLoginData(username, password, token, clientId, serverUrl);
}

QString kiln_http::getUsername() const
{
    return m_manager->requestSender()->username();
}

QString kiln_http::getPasword() const
{
    return m_manager->requestSender()->password();
}

void kiln_http::setDispatchInterval(int ms)
{
    m_dispatchInterval = ms;
    if (m_dispatchTimer > 0)
        killTimer(m_dispatchTimer);
    m_dispatchTimer = startTimer(ms);
}

void kiln_http::setCheckerInterval(int ms)
{
    m_checkerInterval = ms;
}

void kiln_http::setDownloadInterval(int ms)
{
    kiln_httpdownload* download = m_download;
    QMetaObject::invokeMethod(
        download, [download, ms] { download->setTickInterval(ms); }, Qt::BlockingQueuedConnection);
}

void kiln_http::httpRequest(kiln_httpparam params, bool& bAdded)
{
    bAdded = params.isValid();
    if (bAdded)
        Q_EMIT sigAddRequest(params, -1);
}

void kiln_http::downloadRequest(kiln_httpparam params)
{
    if (params.isValid())
        Q_EMIT sigDownloadRequest(params);
}

void kiln_http::setExpiration(int seconds)
{
    if (seconds > 0) {
        kiln_httpmanager* manager = m_manager;
        QMetaObject::invokeMethod(manager, [manager, seconds] { manager->setExpiration(seconds); });
        if (m_expiryTimer <= 0)
            m_expiryTimer = startTimer(kExpiryTickMs);
    } else if (m_expiryTimer > 0) {
        killTimer(m_expiryTimer);
        m_expiryTimer = 0;
    }
}

void kiln_http::incSuccessTimes()
{
    Q_EMIT sigServiceReached();
    if (m_errorCount > 0)
        ++m_successCount;
}

void kiln_http::doWithErrorHttpRsp()
{
    Q_EMIT sigServiceUnreachable();
    ++m_errorCount;
    if (m_successCount > 5) {
        m_successCount = 0;
        m_errorCount = 0;
    }
    if (m_errorCount > m_lostConnectionLimit)
        Q_EMIT sigHttpError();
}

bool kiln_http::isConnectionFailure(const QJsonDocument& reply)
{
    return reply.object().value(QLatin1String(kConnectionFailureKey)).toBool();
}

QJsonDocument kiln_http::markedAsConnectionFailure(const QJsonDocument& reply)
{
    QJsonObject object = reply.object();
    object.insert(QLatin1String(kConnectionFailureKey), true);
    return QJsonDocument(object);
}

void kiln_http::setLostConnectionLimit(int failures)
{
    m_lostConnectionLimit = failures;
}

void kiln_http::doWithRefusedToken()
{
    Q_EMIT sigSessionLost();
}

void kiln_http::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == m_archiveTimer)
        Q_EMIT sigArchiveDispather();
    else if (id == m_extractTimer)
        Q_EMIT sigExtractDispather();
    else if (id == m_expiryTimer)
        Q_EMIT sigCheckExpired();
    else if (id == m_dispatchTimer)
        Q_EMIT sigDispatchReqs();
    else if (id == m_fileCheckTimer)
        Q_EMIT sigFileCheckDispather();
}

void kiln_http::setTimerEnabled(bool enable, int& timerId)
{
    if (enable && timerId <= 0) {
        timerId = startTimer(m_checkerInterval);
    } else if (!enable && timerId > 0) {
        killTimer(timerId);
        timerId = 0;
    }
}

void kiln_http::slotSetExtractEnabled(bool enable)
{
    setTimerEnabled(enable, m_extractTimer);
}

void kiln_http::slotSetArchiveEnabled(bool enable)
{
    setTimerEnabled(enable, m_archiveTimer);
}

void kiln_http::slotSetFileCheckEnabled(bool enable)
{
    setTimerEnabled(enable, m_fileCheckTimer);
}

void kiln_http::slotAdInfoRep(kiln_httpparam, QJsonDocument doc)
{
    qCDebug(lcHttp).noquote() << "kiln_http: ad info" << QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}
