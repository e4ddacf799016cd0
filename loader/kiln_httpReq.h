#pragma once

#include "kiln_httpparam.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>

class QNetworkAccessManager;
class kiln_httpurl;

/**
 * The loader's request sender. Each request gets a network access manager of its own; every answer, including
 * a network failure ({"ret": Qt's error code, "errMsg": its text}), goes into CheckUpdateReply.
 */
class kiln_httpReq : public QObject
{
    Q_OBJECT

public:
    explicit kiln_httpReq(QObject* parent = nullptr);
    ~kiln_httpReq() override;

    void sendRequest(kiln_httpparam param);

Q_SIGNALS:
    /// Declared for the client's interface; answers go into CheckUpdateReply instead.
    void sigCheckUpdate(QJsonDocument document);

public Q_SLOTS:
    void slotReplyReqFinished();
    void slotReqFinished(QNetworkReply* reply);
    void slotError(QNetworkReply::NetworkError code);

private:
    static void storeReply(const QJsonObject& answer);

    kiln_httpurl* m_url = nullptr;
    QNetworkAccessManager* m_network = nullptr;
};
