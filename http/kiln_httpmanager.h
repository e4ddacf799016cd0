#pragma once

#include "kiln_http_export.h"
#include "kiln_httpparam.h"

#include <QAtomicInt>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QReadWriteLock>

#include <memory>

class QNetworkReply;
class kiln_httpreqrep;

/**
 * The engine's request queues, on the manager thread: records wait by class (repeated, limited, no-repeat, and
 * the five allowed before log-in) until a dispatch tick sends them, then sit in the in-flight map under their
 * reply until the reply is handled.
 */
class KILN_HTTP_EXPORT kiln_httpmanager : public QObject
{
    Q_OBJECT

public:
    /// At most this many REQ_LIMITED requests are in flight.
    static constexpr int kLimitedInFlight = 5;

    kiln_httpmanager();
    ~kiln_httpmanager() override;

    kiln_httpreqrep* requestSender() const { return m_reqrep.get(); }

    // In-flight bookkeeping for the sender.
    void addReply(QNetworkReply* reply, const kiln_httpparam& params);
    bool containsReply(QNetworkReply* reply);
    kiln_httpparam takeReply(QNetworkReply* reply);
    /// Answers every request still in flight with {"ret": 1, "msg": "reset QNetworkAccessManager"}.
    void resetReplies();

    int limitedInFlight() const { return m_limitedInFlight.loadAcquire(); }
    void setExpiration(int seconds) { m_expiration = seconds; }

public Q_SLOTS:
    void slotAdd(kiln_httpparam params, int nPos = -1);
    void slotAbortReq(QString strReqUid);
    void slotCheckExpiredRequest();
    void slotDispatchRepeatedReqs();
    void slotDispatchNoRepeatReqs();

private:
    static bool isPreLogin(int req);

    QList<kiln_httpparam> m_repeated;
    QList<kiln_httpparam> m_limited;
    QMap<int, kiln_httpparam> m_preLogin;
    QMap<int, kiln_httpparam> m_noRepeat;
    int m_expiration = 0;

    QReadWriteLock m_inFlightLock;
    QHash<QNetworkReply*, kiln_httpparam> m_inFlight;
    QAtomicInt m_limitedInFlight = 0;

    std::unique_ptr<kiln_httpreqrep> m_reqrep;
};
