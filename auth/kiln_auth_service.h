#pragma once

#include "kiln_auth_export.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "kiln_ad_types.h"
#include "kiln_auth_types.h"
#include "kiln_httpparam.h"

class QWidget;
class kiln_http;

/**
 * The login library's link to the service API: builds the log-in, log-out, server-list and advertisement requests,
 * hands them to the one request engine and passes on only the replies of its own requests. Lives in the
 * user-interface thread; the engine's replies arrive queued.
 *
 * It has no QObject parent: the login dialog that creates it deletes it.
 */
class KILN_AUTH_EXPORT kiln_auth_service : public QObject
{
    Q_OBJECT

public:
    /// @p parent is the dialog that uses the service; it does not become the QObject parent.
    explicit kiln_auth_service(QWidget* parent);
    ~kiln_auth_service() override;

    /// Sends the log-in of @p loginSet to its server; a later login() replaces the pending one.
    void login(const kiln_general_types::AuthSet::LoginSet& loginSet);
    void logout();
    void getSubcenter();
    /// Drops the pending log-in: the engine aborts it if it is on the wire, and sigLoginRep() carries an empty map
    /// at once. Nothing happens when no log-in is pending.
    void abortLogin();

    /// JSON object texts {"zh_cn": url, "en_us": url, "zh_tw": url} of the register and password-reset pages.
    QString getRegisterSite() const;
    QString getResetSite() const;

    /// Addresses that come from the service are fetched or opened only when they are http or https.
    static bool isWebAddress(const QString& address);

public Q_SLOTS:
    void getAdInfo(QString adId, QString language, QVariant userData);
    /// Downloads one advertisement image into memory; only http and https addresses are fetched.
    void getAdData(QString src, QVariant userData);

Q_SIGNALS:
    /// The log-in reply as a map, with "srcData" {"clientId": the request's client id} added; empty after an abort.
    void sigLoginRep(QVariantMap data);
    /// The "data" object of a successful server-list reply, else an empty object.
    void sigSubcenterRep(QJsonObject data);
    /// One record per image of the advertisement reply (one bare record when the language lists none).
    void sigOnGetAdInfo(QList<kiln_general_types::AdInfo> infos);
    /// Zero or one record: the image's address and the image.
    void sigOnGetAdData(QList<kiln_general_types::AdInfo> infos);

private Q_SLOTS:
    void slotLogin(kiln_httpparam params, QJsonDocument doc);
    void slotGetSubcenter(kiln_httpparam params, QJsonDocument doc);
    void slotGetAdInfo(kiln_httpparam params, QJsonDocument doc);
    void slotGetAdData(kiln_httpparam params, QByteArray bytes);

private:
    void send(const kiln_httpparam& params);

    QString m_loginUid;
    kiln_http* m_http;
    QString m_registerSite;
    QString m_resetSite;
};
