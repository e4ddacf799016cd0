#pragma once

#include "kiln_http_export.h"
#include "kiln_httpparam.h"
#include "kiln_httpurl.h"

#include <QJsonDocument>
#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class kiln_httpmanager;

/**
 * The engine's request sender, on the manager thread: turns a record into a network request (with the user's
 * token once logged in), handles each reply exactly once, and emits the engine's reply signal of the request id.
 */
class KILN_HTTP_EXPORT kiln_httpreqrep : public QObject
{
    Q_OBJECT

public:
    explicit kiln_httpreqrep(kiln_httpmanager* manager);
    ~kiln_httpreqrep() override;

    /// Sends one record; false when the record is refused (no id, a download, a log-out while logged out).
    bool sendRequest(kiln_httpparam params);
    /// Emits the engine's reply signal of @p id.
    void emitSigs(int id, kiln_httpparam params, QJsonDocument doc);

    void setLoginData(const QString& username, const QString& password, const QString& token, const QString& clientId,
                      const QString& serverUrl);
    QString username() const;
    QString password() const;
    bool isLoggedIn() const;

    /**
     * The answer document of a reply body without a network error, and the text to log for it: 1001 and 1005
     * log the count of jobs or files instead of the list, and secrets are masked. A body that is not a JSON object
     * is answered with an error document ({"ret": -1, "errMsg": ...}).
     */
    static QJsonDocument replyDocument(int id, const QByteArray& body, QString* logText);
    /// The error document of a failed reply.
    static QJsonDocument errorDocument(int code, const QString& text);

private Q_SLOTS:
    void slotReplyReqFinished();
    void slotReqFinished(QNetworkReply* reply);
    void slotError(QNetworkReply::NetworkError code);

private:
    void initNetworkManager();
    void log(int level, const QString& text);
    static bool showsLoading(int id);

    kiln_httpmanager* m_manager;
    QNetworkAccessManager* m_network = nullptr;
    kiln_httpurl m_url;

    // Written by the engine's setUserLoginData on the user-interface thread, read here on every send.
    mutable QMutex m_loginLock;
    QString m_token;
    QString m_username;
    QString m_clientId;
    QString m_password;
    bool m_loggedIn = false;
};
