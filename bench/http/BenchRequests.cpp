// 2,000 requests through the engine to the stand-in service against a raw QNetworkAccessManager loop to the same
// server; the engine's figure is taken beyond its dispatch tick.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QDir>
#include <cstdio>

#include "LocalFarm.h"
#include "kiln_http.h"
#include "kiln_paths.h"
#include "kiln_types.h"
#include "kiln_timezone.h"

namespace {
const int kRequests = 2000;
const int kTickMs = 500;
const int kSequential = 200;

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}
} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("data");
    kiln_paths::setApplicationDir(dir.path());
    localfarm::LocalFarm farm;
    if (!farm.start()) {
        std::fprintf(stderr, "cannot start the stand-in service\n");
        return 1;
    }
    kiln_types::setValue("kiln.web/server", farm.baseUrl(), kiln_paths::defaultIniFile());

    kiln_http engine;
    int logins = 0;
    int answers = 0;
    QObject::connect(&engine, &kiln_http::sigLoginRep, &app, [&] { ++logins; });
    QObject::connect(&engine, &kiln_http::sigUserInfoRep, &app, [&] { ++answers; });
    bool added = false;
    kiln_httpparam login;
    login.login(localfarm::LocalFarm::demoUser(), localfarm::LocalFarm::demoPassword(), farm.baseUrl(), QVariant());
    engine.httpRequest(login, added);
    if (!waitFor([&] { return logins == 1; }, 5000))
        return 1;

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRequests; ++i) {
        kiln_httpparam p;
        p.getUserInfo(QVariant(i));
        engine.httpRequest(p, added);
    }
    if (!waitFor([&] { return answers == kRequests; }, 120000))
        return 1;
    const double engineMs = timer.nsecsElapsed() / 1e6;

    QNetworkAccessManager network;
    int rawDone = 0;
    timer.restart();
    for (int i = 0; i < kRequests; ++i) {
        QNetworkRequest request(QUrl(farm.baseUrl() + "/api.php?op=get_ads&appid=&apptoken=&appversion=&appguid="));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &app, [&rawDone, reply] {
            reply->readAll();
            reply->deleteLater();
            ++rawDone;
        });
    }
    if (!waitFor([&] { return rawDone == kRequests; }, 120000))
        return 1;
    const double rawMs = timer.nsecsElapsed() / 1e6;

    // One request at a time on the kept-alive connection: the server's own answer time per request.
    int sequentialDone = 0;
    timer.restart();
    for (int i = 0; i < kSequential; ++i) {
        QNetworkRequest request(QUrl(farm.baseUrl() + "/api.php?op=get_ads&appid=&apptoken=&appversion=&appguid="));
        QNetworkReply* reply = network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &app, [&sequentialDone, reply] {
            reply->readAll();
            reply->deleteLater();
            ++sequentialDone;
        });
        if (!waitFor([&] { return sequentialDone == i + 1; }, 5000))
            return 1;
    }
    const double sequentialMs = timer.nsecsElapsed() / 1e6 / kSequential;
    std::printf("sequential requests on one kept-alive connection: %.3f ms each over %d (goal < 1 ms)\n", sequentialMs,
                kSequential);
    const double beyondTick = engineMs - kTickMs;
    std::printf("requests, %d through the engine: %.0f ms (%.0f ms beyond the %d ms dispatch tick); raw "
                "QNetworkAccessManager loop: %.0f ms; ratio %.2f (goal <= 1.50)\n",
                kRequests, engineMs, beyondTick, kTickMs, rawMs, beyondTick / rawMs);
    return 0;
}
