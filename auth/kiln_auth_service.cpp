#include "kiln_auth_service.h"

#include <QDebug>
#include <QImage>
#include <QJsonArray>
#include <QSettings>
#include <QUrl>

#include "kiln_http.h"
#include "kiln_logmask.h"
#include "kiln_paths.h"
#include "kiln_auth_logging.h"

namespace {

/// A JSON member as text: a string gives itself, anything else an empty text.
QString stringOf(const QJsonObject& object, const QString& key)
{
    return object.value(key).toString();
}

} // namespace

bool kiln_auth_service::isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

kiln_auth_service::kiln_auth_service(QWidget* /*parent*/)
    : m_http(kiln_http::getInstance())
{
    if (m_http) {
        connect(m_http, &kiln_http::sigLoginRep, this, &kiln_auth_service::slotLogin);
        connect(m_http, &kiln_http::sigSubcenterRep, this, &kiln_auth_service::slotGetSubcenter);
        connect(m_http, &kiln_http::sigAdInfoRep, this, &kiln_auth_service::slotGetAdInfo);
        connect(m_http, &kiln_http::sigDownloadDoneRep, this, &kiln_auth_service::slotGetAdData);
    } else {
        qWarning() << "kiln_auth_service: no request engine, nothing will be sent";
    }
    const QSettings settings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    m_registerSite = settings.value(QStringLiteral("kiln.web/register")).toString();
    m_resetSite = settings.value(QStringLiteral("kiln.web/reset")).toString();
    qCDebug(lcAuth) << "kiln_auth_service::kiln_auth_service";
}

kiln_auth_service::~kiln_auth_service()
{
    qCDebug(lcAuth) << "kiln_auth_service::~kiln_auth_service";
}

void kiln_auth_service::send(const kiln_httpparam& params)
{
    if (!m_http)
        return;
    bool accepted = false;
    m_http->httpRequest(params, accepted);
}

void kiln_auth_service::login(const kiln_general_types::AuthSet::LoginSet& loginSet)
{
    kiln_httpparam params;
    params.login(loginSet.UserName, loginSet.Password, loginSet.ServerUrl, QStringLiteral("loginData"));
    m_loginUid = params.getParamUid();
    send(params);
}

void kiln_auth_service::logout()
{
    kiln_httpparam params;
    params.logout(QVariant());
    send(params);
}

void kiln_auth_service::getSubcenter()
{
    kiln_httpparam params;
    params.getSubcenter(QVariant());
    send(params);
}

void kiln_auth_service::abortLogin()
{
    if (m_loginUid.isEmpty())
        return;
    if (m_http)
        Q_EMIT m_http->sigAbortReq(m_loginUid);
    m_loginUid.clear();
    Q_EMIT sigLoginRep(QVariantMap());
}

QString kiln_auth_service::getRegisterSite() const
{
    return m_registerSite;
}

QString kiln_auth_service::getResetSite() const
{
    return m_resetSite;
}

void kiln_auth_service::getAdInfo(QString adId, QString language, QVariant userData)
{
    QVariantMap data = userData.toMap();
    data.insert(QStringLiteral("ad_id"), adId);
    data.insert(QStringLiteral("language"), language);
    kiln_httpparam params;
    params.getAdInfo(data);
    send(params);
}

void kiln_auth_service::getAdData(QString src, QVariant userData)
{
    if (!isWebAddress(src)) {
        qWarning() << "kiln_auth_service: advertisement image address refused (not http/https)";
        return;
    }
    QVariantMap data = userData.toMap();
    data.insert(QStringLiteral("GetAdData"), QString());
    data.insert(QStringLiteral("src"), src);
    kiln_httpparam params;
    params.downloadFile(src, QString(), data);
    if (m_http)
        m_http->downloadRequest(params);
}

void kiln_auth_service::slotLogin(kiln_httpparam params, QJsonDocument doc)
{
    if (m_loginUid.isEmpty() || params.getParamUid() != m_loginUid)
        return;
    m_loginUid.clear();
    QVariantMap map = doc.object().toVariantMap();
    QVariantMap srcData;
    srcData.insert(QStringLiteral("clientId"), params.getClientId());
    map.insert(QStringLiteral("srcData"), srcData);
    Q_EMIT sigLoginRep(map);
}

void kiln_auth_service::slotGetSubcenter(kiln_httpparam, QJsonDocument doc)
{
    QJsonObject result;
    const QJsonObject reply = doc.object();
    if (reply.value(QStringLiteral("ret")).toInt(0) == 0)
        result = reply.value(QStringLiteral("data")).toObject();
    Q_EMIT sigSubcenterRep(result);
}

void kiln_auth_service::slotGetAdInfo(kiln_httpparam params, QJsonDocument doc)
{
    qCDebug(lcAuth).noquote() << "kiln_auth_service: advertisement"
                              << kiln_logmask::maskFreeText(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
    const QVariantMap userData = params.getUserData().toMap();
    kiln_general_types::AdInfo base;
    base.Id = userData.value(QStringLiteral("ad_id")).toString();
    base.Language = userData.value(QStringLiteral("language")).toString();

    const QJsonObject reply = doc.object();
    const QJsonValue ret = reply.value(QStringLiteral("ret"));
    if (!doc.isObject() || !ret.isDouble() || ret.toDouble() != 0.0)
        return;

    QList<kiln_general_types::AdInfo> infos;
    if (reply.contains(QStringLiteral("data"))) {
        const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
        if (data.contains(QStringLiteral("title")))
            base.Title = stringOf(data, QStringLiteral("title"));
        if (data.contains(QStringLiteral("version")))
            base.Version = stringOf(data, QStringLiteral("version"));
        if (data.contains(QStringLiteral("type")))
            base.Type = stringOf(data, QStringLiteral("type"));
        const QJsonArray images = data.value(base.Language).toObject().value(QStringLiteral("images")).toArray();
        for (const QJsonValue& value : images) {
            const QJsonObject image = value.toObject();
            kiln_general_types::AdInfo info = base;
            info.Name = stringOf(image, QStringLiteral("name"));
            info.Src = stringOf(image, QStringLiteral("src"));
            info.Link = stringOf(image, QStringLiteral("action"));
            infos.append(info);
        }
        if (infos.isEmpty())
            infos.append(base);
    }
    Q_EMIT sigOnGetAdInfo(infos);
}

void kiln_auth_service::slotGetAdData(kiln_httpparam params, QByteArray bytes)
{
    const QVariantMap userData = params.getUserData().toMap();
    if (!userData.contains(QStringLiteral("GetAdData")))
        return;
    kiln_general_types::AdInfo info;
    info.Src = userData.value(QStringLiteral("src")).toString();
    QList<kiln_general_types::AdInfo> infos;
    info.Image = QImage::fromData(bytes);
    if (!info.Image.isNull())
        infos.append(info);
    Q_EMIT sigOnGetAdData(infos);
}
