#include "FrameRoutes.h"

#include "FarmState.h"
#include "HttpServer.h"
#include "LocalFarm.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

namespace localfarm {

namespace {

QJsonObject combo(const QString& name, double used, double total)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("combo_name"), name);
    entry.insert(QStringLiteral("used"), used);
    entry.insert(QStringLiteral("total"), total);
    entry.insert(QStringLiteral("progress"), total > 0 ? used / total : 0.0);
    return entry;
}

QJsonObject announcements()
{
    auto language = [](std::initializer_list<QString> texts) {
        QJsonArray list;
        for (const QString& text : texts)
            list.append(QJsonObject{{QStringLiteral("content"), text}});
        return QJsonObject{{QStringLiteral("announces"), list}};
    };
    QJsonObject data;
    data.insert(QStringLiteral("zh-CN"),
                language({QStringLiteral("本地农场已启动。"), QStringLiteral("演示账户: demo")}));
    data.insert(QStringLiteral("en-US"),
                language({QStringLiteral("The local farm is running."), QStringLiteral("Demo account: demo")}));
    data.insert(QStringLiteral("zh-TW"), language({QStringLiteral("本地農場已啟動。")}));
    return data;
}

QJsonArray errorCodes()
{
    auto code = [](int number, const QString& en, const QString& cn) {
        return QJsonObject{
            {QStringLiteral("code"), number},
            {QStringLiteral("msg"), QJsonObject{{QStringLiteral("en"), en}, {QStringLiteral("cn"), cn}}}};
    };
    return QJsonArray{code(1, QStringLiteral("The scene file is missing"), QStringLiteral("场景文件丢失")),
                      code(2, QStringLiteral("Out of memory on the render node"), QStringLiteral("渲染节点内存不足")),
                      code(139, QStringLiteral("The renderer crashed"), QStringLiteral("渲染器崩溃"))};
}

} // namespace

FrameRoutes::FrameRoutes(HttpServer& server, FarmState& state)
{
    FarmState* s = &state;
    const QString get = QStringLiteral("GET");

    server.route(get, QStringLiteral("/api/web/v1/user/info"), s->guarded([](const HttpRequest& request) {
        QJsonObject data;
        data.insert(QStringLiteral("username"), request.param(QStringLiteral("username")));
        data.insert(QStringLiteral("balance"), QStringLiteral("100.00"));
        data.insert(QStringLiteral("coupon"), QStringLiteral("0.00"));
        data.insert(QStringLiteral("credit_balance"), 12000.0);
        data.insert(QStringLiteral("rmb_balance"), 100.0);
        data.insert(QStringLiteral("usd_balance"), 15.5);
        data.insert(QStringLiteral("total_balance"), 220.0);
        QJsonObject freeTime;
        freeTime.insert(QStringLiteral("current"), combo(QStringLiteral("Starter hours"), 3.0, 10.0));
        freeTime.insert(QStringLiteral("all"), combo(QStringLiteral("All packages"), 3.0, 40.0));
        data.insert(QStringLiteral("combo_usage_info"), QJsonObject{{QStringLiteral("BILLING_FREE_TIME"), freeTime}});
        return FarmState::ok(data);
    }));

    // Announcements share "api.php" with the advertisements: answer "get_announce", leave every other op to the
    // route registered before.
    const HttpServer::Handler previous = server.handler(get, QStringLiteral("/api.php"));
    server.route(get, QStringLiteral("/api.php"), [previous](const HttpRequest& request) {
        if (request.param(QStringLiteral("op")) == QLatin1String("get_announce") || !previous)
            return FarmState::ok(announcements());
        return previous(request);
    });

    server.route(get, QStringLiteral("/amberfield/api/user/getAuthKey"), [s](const HttpRequest& request) {
        const QMutexLocker lock(&s->mutex);
        const QString user = request.param(QStringLiteral("username"));
        if (user.isEmpty() || !s->passwords.contains(user)
            || s->passwords.value(user) != request.param(QStringLiteral("password")))
            return FarmState::refusal(100, QStringLiteral("wrong user name or password"));
        const QString key = QUuid::createUuid().toString(QUuid::Id128);
        s->portalKeys.insert(key, user);
        QJsonObject data;
        data.insert(QStringLiteral("key"), key);
        data.insert(QStringLiteral("url"), QString(s->baseUrl + QStringLiteral("/billing?key=") + key));
        return FarmState::ok(data);
    });
    // The portal page the browser is sent to: a small page that names the user the key belongs to.
    server.route(get, QStringLiteral("/amberfield/api/user/redirect"), [s](const HttpRequest& request) {
        const QMutexLocker lock(&s->mutex);
        const QString user = s->portalKeys.value(request.param(QStringLiteral("key")));
        HttpResponse response;
        response.contentType = "text/html; charset=utf-8";
        response.status = user.isEmpty() ? 403 : 200;
        response.body = user.isEmpty()
                            ? QByteArrayLiteral("<html><body>Unknown key.</body></html>")
                            : QByteArrayLiteral("<html><body>Local farm portal: you are logged in.</body></html>");
        return response;
    });

    server.route(get, QStringLiteral("/api/web/v1/server/error_codes"),
                 s->guarded([](const HttpRequest&) { return FarmState::ok(errorCodes()); }));
    // The transfer methods the region offers, with their speed limits (kbit/s): the client builds its transfer
    // configuration from this answer.
    server.route(get, QStringLiteral("/api/web/v1/server/transmission_type"), s->guarded([](const HttpRequest&) {
        const QJsonObject limits{{QStringLiteral("max_upload_speed"), 1024000},
                                 {QStringLiteral("max_download_speed"), 1024000}};
        QJsonObject data;
        data.insert(QStringLiteral("TRANSMISSION_TYPE_TARN"), limits);
        data.insert(QStringLiteral("TRANSMISSION_TYPE_FTP"), limits);
        data.insert(QStringLiteral("TRANSMISSION_TYPE_ASPERA"), limits);
        return FarmState::ok(data);
    }));
    // The Aspera password travels wrapped: its Base64 without "=", with the Base64 of "SKV" and the user name (also
    // without "=") inside, all in Base64 once more. "SKV" is the client's kiln.transfer/asperamarker.
    server.route(get, QStringLiteral("/api/web/v1/server/transmission_secret"),
                 s->guarded([s](const HttpRequest& request) {
                     QByteArray inner = LocalFarm::asperaPassword().toUtf8().toBase64().replace('=', QByteArray());
                     const QByteArray marker =
                         (QStringLiteral("SKV") + s->userOf(request)).toUtf8().toBase64().replace('=', QByteArray());
                     inner.insert(inner.size() / 2, marker);
                     QJsonObject data;
                     data.insert(QStringLiteral("aspera_user"), LocalFarm::asperaUser());
                     data.insert(QStringLiteral("aspera_secret"), QString::fromLatin1(inner.toBase64()));
                     return FarmState::ok(data);
                 }));
}

} // namespace localfarm
