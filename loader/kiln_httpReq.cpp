#include "kiln_httpReq.h"

#include "CheckUpdateReply.h"
#include "kiln_httpurl.h"
#include "kiln_loader_logging.h"

#include <QDebug>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

kiln_httpReq::kiln_httpReq(QObject* parent)
    : QObject(parent)
    , m_url(new kiln_httpurl(this))
{
}

kiln_httpReq::~kiln_httpReq() = default;

void kiln_httpReq::sendRequest(kiln_httpparam param)
{
    // A fresh manager per request; the previous one goes with its finished replies.
    if (m_network)
        m_network->deleteLater();
    m_network = new QNetworkAccessManager(this);

    const QString url = m_url->getUrl(QString::number(param.getReq()));
    const QByteArray body = param.formatParams();
    QNetworkRequest request;
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = nullptr;
    if (param.getReqMode() == 1) {
        request.setUrl(QUrl(url));
        reply = m_network->post(request, body);
    } else {
        request.setUrl(QUrl(url + QLatin1Char('?') + QString::fromUtf8(body)));
        reply = m_network->get(request);
    }
    connect(reply, &QNetworkReply::finished, this, &kiln_httpReq::slotReplyReqFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &kiln_httpReq::slotError);
}

void kiln_httpReq::slotReplyReqFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    slotReqFinished(reply);
    reply->deleteLater();
}

void kiln_httpReq::slotError(QNetworkReply::NetworkError code)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) {
        qCWarning(lcLoader) << "network error" << code;
        return;
    }
    slotReqFinished(reply);
}

void kiln_httpReq::slotReqFinished(QNetworkReply* reply)
{
    const QNetworkReply::NetworkError code = reply->error();
    const QString errorText = reply->errorString();
    QJsonObject answer;
    if (code != QNetworkReply::NoError) {
        answer.insert(QStringLiteral("ret"), static_cast<int>(code));
        answer.insert(QStringLiteral("errMsg"), errorText);
        qCWarning(lcLoader).noquote() << "connect to web error" << errorText;
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
        if (document.isObject())
            answer = document.object();
        else
            qCWarning(lcLoader).noquote() << parseError.errorString();
    }
    storeReply(answer);
}

void kiln_httpReq::storeReply(const QJsonObject& answer)
{
    CheckUpdateReply& reply = CheckUpdateReply::instance();
    const QJsonValue ret = answer.value(QStringLiteral("ret"));
    reply.ret = ret.isDouble() ? ret.toInt() : 0;
    reply.ver = answer.value(QStringLiteral("ver")).toString();
    reply.data = answer.value(QStringLiteral("data")).toObject().toVariantMap();
    reply.received = true;
}
