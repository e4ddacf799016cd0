#include "AuthRoutes.h"

#include "FarmState.h"
#include "LocalFarm.h"

#include <QUuid>

namespace localfarm {

namespace {

/// The service's refusal of a log-in whose user name or password is wrong.
const int kWrongPasswordRet = 10500;

/// One region of the server list; every region's service is this stand-in.
QJsonObject region(const FarmState& s, const QString& id)
{
    QJsonObject region;
    region.insert(QStringLiteral("subcenterid"), id);
    region.insert(QStringLiteral("server"), s.baseUrl);
    region.insert(QStringLiteral("udtserver"), QStringLiteral("127.0.0.1"));
    region.insert(QStringLiteral("udtport"), QString::number(s.tarnPort));
    region.insert(QStringLiteral("ftpserver"), QStringLiteral("127.0.0.1"));
    region.insert(QStringLiteral("asperaserver"), QStringLiteral("127.0.0.1"));
    region.insert(QStringLiteral("asperaport"), LocalFarm::asperaPort());
    // The client opens the push channel at "wsserver" as it stands.
    region.insert(QStringLiteral("wsserver"), s.pushUrl);
    region.insert(QStringLiteral("wsport"), s.pushUrl.section(QLatin1Char(':'), -1));
    // The lines of each method, by name: the transfer settings and the speed test offer them. The Aspera line is
    // served by the `ascp` stand-in on the same storage (LocalFarm::serveAsperaStorage).
    const QJsonObject lines{{QStringLiteral("LOCAL"), QStringLiteral("127.0.0.1")}};
    region.insert(QStringLiteral("ftp"), lines);
    region.insert(QStringLiteral("tarn"), lines);
    region.insert(QStringLiteral("aspera"), lines);
    return region;
}

} // namespace

AuthRoutes::AuthRoutes(HttpServer& server, FarmState& state)
{
    FarmState* s = &state;
    server.route(QStringLiteral("POST"), QStringLiteral("/api/web/v1/user/login"), [s](const HttpRequest& request) {
        const QString user = request.param(QStringLiteral("username"));
        const QString password = request.param(QStringLiteral("password"));
        const QMutexLocker lock(&s->mutex);
        if (user.isEmpty() || !s->passwords.contains(user) || s->passwords.value(user) != password)
            return FarmState::refusal(kWrongPasswordRet, QStringLiteral("Incorrect username or password"));
        const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        s->tokens.insert(token, user);
        QJsonObject data;
        data.insert(QStringLiteral("token"), token);
        data.insert(QStringLiteral("username"), user);
        // The service ends the root path with slashes; the client cuts them.
        data.insert(QStringLiteral("path"), QString(QStringLiteral("/studio_") + user + QStringLiteral("//")));
        return FarmState::ok(data);
    });
    server.route(QStringLiteral("POST"), QStringLiteral("/api/web/v1/user/logout"),
                 s->guarded([s](const HttpRequest& request) {
                     const QMutexLocker lock(&s->mutex);
                     s->tokens.remove(request.param(QStringLiteral("token")));
                     return FarmState::ok(QJsonObject());
                 }));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/web/v1/user/info"),
                 s->guarded([](const HttpRequest& request) {
                     QJsonObject data;
                     data.insert(QStringLiteral("username"), request.param(QStringLiteral("username")));
                     data.insert(QStringLiteral("balance"), QStringLiteral("100.00"));
                     data.insert(QStringLiteral("coupon"), QStringLiteral("0.00"));
                     return FarmState::ok(data);
                 }));
    server.route(
        QStringLiteral("GET"), QStringLiteral("/amberfield/api/user/getAuthKey"), [s](const HttpRequest& request) {
            const QMutexLocker lock(&s->mutex);
            const QString user = request.param(QStringLiteral("username"));
            if (!s->passwords.contains(user) || s->passwords.value(user) != request.param(QStringLiteral("password")))
                return FarmState::refusal(100, QStringLiteral("wrong user name or password"));
            QJsonObject data;
            data.insert(QStringLiteral("url"), QString(s->baseUrl + QStringLiteral("/billing?key=local")));
            return FarmState::ok(data);
        });
    server.route(QStringLiteral("GET"), QStringLiteral("/capi/v1/server/domain"), [s](const HttpRequest&) {
        const QMutexLocker lock(&s->mutex);
        QJsonObject data;
        data.insert(QStringLiteral("Local"), region(*s, QStringLiteral("1")));
        data.insert(QStringLiteral("Backup"), region(*s, QStringLiteral("12")));
        return FarmState::ok(data);
    });
}

} // namespace localfarm
