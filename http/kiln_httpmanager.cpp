#include "kiln_httpmanager.h"

#include "kiln_http.h"
#include "kiln_httpreqrep.h"

#include <QDebug>
#include <QJsonObject>
#include <QNetworkReply>
#include <QReadLocker>
#include <QWriteLocker>

#include "kiln_log.h"
#include "kiln_http_logging.h"

kiln_httpmanager::kiln_httpmanager()
    : m_reqrep(std::make_unique<kiln_httpreqrep>(this))
{
}

kiln_httpmanager::~kiln_httpmanager()
{
    // Every request still in flight is answered before the network access manager (and its replies) goes.
    resetReplies();
    m_reqrep.reset();
}

bool kiln_httpmanager::isPreLogin(int req)
{
    return req == HR_USER_LOGIN || req == HR_SUBCENTER || req == HR_CHECKUPDATE || req == HR_ADINFO
           || req == HR_ANNOUNCE;
}

void kiln_httpmanager::slotAdd(kiln_httpparam params, int nPos)
{
    if (nPos < -1 || nPos > m_repeated.size() - 1) {
        qCDebug(lcHttp) << "invalid params";
        return;
    }
    const int req = params.getReq();
    if (isPreLogin(req)) {
        m_preLogin.insert(req, params);
        return;
    }
    // Kept waiting, a log-out would log the next user out right after the next log-in.
    if (req == HR_USER_LOGOUT && !m_reqrep->isLoggedIn()) {
        qCDebug(lcHttp) << "kiln_httpmanager: log-out while logged out dropped";
        return;
    }
    switch (params.getReqType()) {
    case REQ_NOREPEAT:
        m_noRepeat.insert(req, params);
        break;
    case REQ_REPEATED:
        if (nPos == -1)
            m_repeated.append(params);
        else
            m_repeated.insert(nPos, params);
        break;
    case REQ_LIMITED:
        if (nPos == -1 || nPos >= m_limited.size())
            m_limited.append(params);
        else
            m_limited.insert(nPos, params);
        break;
    default:
        qCDebug(lcHttp) << "unknow cmd type";
        break;
    }
}

void kiln_httpmanager::slotAbortReq(QString strReqUid)
{
    if (kiln_http* engine = kiln_http::getInstance())
        Q_EMIT engine->sigWriteLog(engine->getLoggerId(), kiln_log::Info,
                                   QStringLiteral("abort req: %1\n").arg(strReqUid), KILN_LOG_HERE);
    QNetworkReply* found = nullptr;
    {
        const QReadLocker lock(&m_inFlightLock);
        for (auto it = m_inFlight.constBegin(); it != m_inFlight.constEnd(); ++it) {
            if (it.value().getParamUid() == strReqUid) {
                found = it.key();
                break;
            }
        }
    }
    // The abort runs the reply handling at once, which takes the lock for writing.
    if (found)
        found->abort();
}

void kiln_httpmanager::slotCheckExpiredRequest()
{
    // Requests are not aborted for their age: a request ends by its reply, an error, an abort or the reset.
}

void kiln_httpmanager::slotDispatchRepeatedReqs()
{
    if (!m_repeated.isEmpty() && m_reqrep->isLoggedIn()) {
        const QList<kiln_httpparam> due = m_repeated;
        m_repeated.clear();
        for (const kiln_httpparam& params : due)
            m_reqrep->sendRequest(params);
    }
    if (!m_limited.isEmpty() && m_reqrep->isLoggedIn()) {
        while (!m_limited.isEmpty() && m_limitedInFlight.loadAcquire() < kLimitedInFlight) {
            const kiln_httpparam params = m_limited.takeFirst();
            // Raised before the send: a reply that fails at once is taken out (and lowers it) inside the send.
            m_limitedInFlight.ref();
            if (!m_reqrep->sendRequest(params))
                m_limitedInFlight.deref();
        }
    }
    slotDispatchNoRepeatReqs();
}

void kiln_httpmanager::slotDispatchNoRepeatReqs()
{
    if (!m_preLogin.isEmpty()) {
        const QMap<int, kiln_httpparam> due = m_preLogin;
        m_preLogin.clear();
        for (const kiln_httpparam& params : due)
            m_reqrep->sendRequest(params);
    }
    if (!m_noRepeat.isEmpty() && m_reqrep->isLoggedIn()) {
        const QMap<int, kiln_httpparam> due = m_noRepeat;
        m_noRepeat.clear();
        for (const kiln_httpparam& params : due)
            m_reqrep->sendRequest(params);
    }
}

void kiln_httpmanager::addReply(QNetworkReply* reply, const kiln_httpparam& params)
{
    {
        const QWriteLocker lock(&m_inFlightLock);
        m_inFlight.insert(reply, params);
    }
    connect(reply, &QObject::destroyed, this, [this, reply] {
        const QWriteLocker lock(&m_inFlightLock);
        const auto it = m_inFlight.find(reply);
        if (it == m_inFlight.end())
            return;
        if (it.value().getReqType() == REQ_LIMITED)
            m_limitedInFlight.deref();
        m_inFlight.erase(it);
    });
}

bool kiln_httpmanager::containsReply(QNetworkReply* reply)
{
    const QWriteLocker lock(&m_inFlightLock);
    return m_inFlight.contains(reply);
}

kiln_httpparam kiln_httpmanager::takeReply(QNetworkReply* reply)
{
    const QWriteLocker lock(&m_inFlightLock);
    const auto it = m_inFlight.find(reply);
    if (it == m_inFlight.end())
        return kiln_httpparam();
    kiln_httpparam params = it.value();
    if (params.getReqType() == REQ_LIMITED)
        m_limitedInFlight.deref();
    m_inFlight.erase(it);
    return params;
}

void kiln_httpmanager::resetReplies()
{
    const QWriteLocker lock(&m_inFlightLock);
    QJsonObject reset;
    reset.insert(QStringLiteral("ret"), 1);
    reset.insert(QStringLiteral("msg"), QStringLiteral("reset QNetworkAccessManager"));
    const QJsonDocument doc(reset);
    for (auto it = m_inFlight.constBegin(); it != m_inFlight.constEnd(); ++it)
        m_reqrep->emitSigs(it.value().getReq(), it.value(), doc);
    m_limitedInFlight.storeRelease(0);
    m_inFlight.clear();
}
