#include "FarmState.h"

#include <QJsonDocument>

namespace localfarm {

namespace {
/// The service's answer to a request whose token it does not know.
const int kBadTokenRet = 10006;
} // namespace

QString FarmState::userOf(const HttpRequest& request) const
{
    const QMutexLocker lock(&mutex);
    const QString user = tokens.value(request.param(QStringLiteral("token")));
    if (user.isEmpty() || user != request.param(QStringLiteral("username")))
        return QString();
    return user;
}

QString FarmState::storageFolder(const QString& user) const
{
    std::function<QString(const QString&)> folderOf;
    {
        const QMutexLocker lock(&mutex);
        folderOf = storageFolderOf;
    }
    return user.isEmpty() || !folderOf ? QString() : folderOf(user);
}

HttpServer::Handler FarmState::guarded(HttpServer::Handler handler) const
{
    return [this, handler](const HttpRequest& request) {
        if (userOf(request).isEmpty())
            return refusal(kBadTokenRet, QStringLiteral("invalid token"));
        return handler(request);
    };
}

HttpResponse FarmState::ok(const QJsonValue& data)
{
    QJsonObject object;
    object.insert(QStringLiteral("ret"), 0);
    object.insert(QStringLiteral("msg"), QStringLiteral("success"));
    object.insert(QStringLiteral("data"), data);
    return HttpResponse::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HttpResponse FarmState::refusal(int ret, const QString& message)
{
    QJsonObject object;
    object.insert(QStringLiteral("ret"), ret);
    object.insert(QStringLiteral("msg"), message);
    return HttpResponse::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace localfarm
