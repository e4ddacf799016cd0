#include "kiln_httpdownload.h"

#include "kiln_http.h"

#include <QDebug>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QReadLocker>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWriteLocker>

#include "kiln_log.h"
#include "kiln_logmask.h"
#include "kiln_safename.h"
#include "kiln_http_logging.h"

namespace {

/// The file name a URL names: the last segment of its path, fully decoded, without the query.
QString fileNameOf(const QString& url)
{
    return QUrl(url, QUrl::TolerantMode).fileName(QUrl::FullyDecoded);
}

bool isSuccessStatus(const QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

} // namespace

kiln_httpdownload::kiln_httpdownload() = default;

kiln_httpdownload::~kiln_httpdownload()
{
    // An abandoned download leaves no temporary file behind.
    for (InFlight& entry : m_inFlight) {
        if (entry.file) {
            entry.file->cancelWriting();
            delete entry.file;
        }
    }
    delete m_network;
}

void kiln_httpdownload::setTickInterval(int ms)
{
    m_tickInterval = ms;
    if (m_timer)
        m_timer->setInterval(ms);
}

void kiln_httpdownload::init()
{
    if (m_network || m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(m_tickInterval);
    connect(m_timer, &QTimer::timeout, this, &kiln_httpdownload::tick);
}

void kiln_httpdownload::log(const QString& text)
{
    if (kiln_http* engine = kiln_http::getInstance())
        Q_EMIT engine->sigWriteLog(engine->getLoggerId(), kiln_log::Info, text, L"", 0);
}

void kiln_httpdownload::slotDownloadRequest(kiln_httpparam params)
{
    init();
    const QWriteLocker lock(&m_queueLock);
    m_queue.append(params);
    if (!m_timer->isActive())
        m_timer->start();
}

void kiln_httpdownload::initNetworkManager()
{
    if (m_network)
        return;
    m_network = new QNetworkAccessManager;
    connect(m_network, &QNetworkAccessManager::finished, this, &kiln_httpdownload::slotReqFinished);
    qCDebug(lcHttp) << "kiln_httpdownload::initNetworkManager"
                    << "    " << QThread::currentThreadId();
}

void kiln_httpdownload::tick()
{
    {
        const QReadLocker lock(&m_inFlightLock);
        if (!m_inFlight.isEmpty())
            return;
    }
    m_timer->stop();
    // A record that is refused goes at once, so the rest of the queue never stalls behind it.
    for (;;) {
        kiln_httpparam params;
        bool taken = false;
        {
            const QWriteLocker lock(&m_queueLock);
            if (!m_queue.isEmpty()) {
                params = m_queue.takeFirst();
                taken = true;
            }
        }
        if (!taken)
            return;
        initNetworkManager();
        if (params.getReq() != HR_DOWNLOAD)
            continue;
        send(params);
        const QReadLocker lock(&m_inFlightLock);
        if (!m_inFlight.isEmpty())
            return;
    }
}

void kiln_httpdownload::send(const kiln_httpparam& params)
{
    InFlight entry;
    entry.params = params;
    if (!params.getDestPath().isEmpty()) {
        // The name comes from the server's URL: it must stay a plain name inside the destination folder.
        entry.target = kiln_safename::childPath(params.getDestPath(), fileNameOf(params.getSourceFile()));
        if (entry.target.isEmpty()) {
            finish(params, false, QStringLiteral("refused file name in the URL"), QByteArray(), QString());
            return;
        }
    }
    QNetworkRequest request{QUrl(params.getSourceFile(), QUrl::TolerantMode)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    log(QStringLiteral("%0_%1 -->%2 : %3\n")
            .arg(params.getParamUid(), params.getReqString(), QStringLiteral("get"),
                 kiln_logmask::maskFreeText(params.getSourceFile())));
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::readyRead, this, &kiln_httpdownload::slotReadyRead);
    const QWriteLocker lock(&m_inFlightLock);
    m_inFlight.insert(reply, entry);
}

void kiln_httpdownload::slotReadyRead()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    const QWriteLocker lock(&m_inFlightLock);
    const auto it = m_inFlight.find(reply);
    if (it == m_inFlight.end())
        return;
    InFlight& entry = it.value();
    // An error page or a redirect body is never taken for the file; an aborted reply is closed and not read.
    if (!reply->isOpen())
        return;
    const QByteArray bytes = reply->readAll();
    if (entry.failed || !isSuccessStatus(reply))
        return;
    if (entry.target.isEmpty()) {
        entry.bytes += bytes;
        return;
    }
    if (!entry.file) {
        QDir().mkpath(entry.params.getDestPath());
        entry.file = new QSaveFile(entry.target);
        if (!entry.file->open(QIODevice::WriteOnly)) {
            entry.failed = true;
            return;
        }
    }
    if (entry.file->write(bytes) != bytes.size())
        entry.failed = true;
}

void kiln_httpdownload::slotReqFinished(QNetworkReply* reply)
{
    qCDebug(lcHttp) << "kiln_httpdownload::slotReqFinished";
    InFlight entry;
    bool known = false;
    {
        const QWriteLocker lock(&m_inFlightLock);
        const auto it = m_inFlight.find(reply);
        if (it != m_inFlight.end()) {
            entry = it.value();
            m_inFlight.erase(it);
            known = true;
        }
    }
    reply->deleteLater();
    if (!known)
        return;

    bool ok = reply->error() == QNetworkReply::NoError && isSuccessStatus(reply) && !entry.failed;
    // Qt's error text holds the whole URL, token included.
    QString detail = kiln_logmask::maskFreeText(reply->errorString());
    if (reply->error() == QNetworkReply::NoError && !isSuccessStatus(reply))
        detail =
            QStringLiteral("HTTP status %1").arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    else if (entry.failed)
        detail = QStringLiteral("the file could not be written: %1").arg(entry.target);

    QString path;
    if (entry.file) {
        if (ok && entry.file->commit())
            path = entry.target;
        else {
            if (ok)
                detail = QStringLiteral("the file could not be written: %1").arg(entry.target);
            ok = false;
            entry.file->cancelWriting();
        }
        delete entry.file;
        entry.file = nullptr;
    }
    if (ok)
        qCDebug(lcHttp) << "kiln_httpdownload: received" << entry.bytes.size() << "bytes";
    finish(entry.params, ok, detail, ok ? entry.bytes : QByteArray(), ok ? path : QString());

    const QReadLocker lock(&m_queueLock);
    if (!m_queue.isEmpty())
        m_timer->start();
}

void kiln_httpdownload::finish(const kiln_httpparam& params, bool ok, const QString& detail, const QByteArray& bytes,
                               const QString& path)
{
    if (ok)
        log(QStringLiteral("%0_%1 -->%2 : download success\n")
                .arg(params.getParamUid(), params.getReqString(), QStringLiteral("get")));
    else
        log(QStringLiteral("%0_%1 -->%2 : %3\n")
                .arg(params.getParamUid(), params.getReqString(), QStringLiteral("get"), detail));
    if (kiln_http* engine = kiln_http::getInstance())
        Q_EMIT engine->sigDownloadDoneRep(params, bytes, path);
}
