// 2,000 user-info requests through the engine to the stand-in service against a raw QNetworkAccessManager loop
// that sends the very requests the engine sent (method, path, parameters, headers and body, as the server
// recorded them) to the same server, in interleaved pairs (engine, raw, engine, raw, ...); every figure is the
// whole time from the first request to the last answer, nothing subtracted. The server runs in this process, so
// the processor time of both sides includes its work.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <cstdio>

#include "LocalFarm.h"
#include "PairedRuns.h"
#include "kiln_http.h"
#include "kiln_paths.h"
#include "kiln_timezone.h"
#include "kiln_types.h"

namespace {
const int kRequests = 2000;
const int kSequential = 200;
const QString kUserInfoPath = QStringLiteral("/api/web/v1/user/info");

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

/// What the raw loop sends for one request the server recorded: the same method, path, query, headers and body.
struct RawRequest
{
    QByteArray method;
    QNetworkRequest request;
    QByteArray body;
};

RawRequest rawRequest(const QString& baseUrl, const localfarm::HttpRequest& seen)
{
    static const QStringList setByTheNetwork{QStringLiteral("host"), QStringLiteral("content-length"),
                                             QStringLiteral("connection"), QStringLiteral("accept-encoding"),
                                             QStringLiteral("accept-language")};
    const bool form = seen.header(QStringLiteral("Content-Type")).contains(QLatin1String("x-www-form-urlencoded"));
    const int bodyParams = form ? QUrlQuery(QString::fromUtf8(seen.body)).queryItems().size() : 0;
    QUrlQuery query;
    for (int i = 0; i < seen.params.size() - bodyParams; ++i)
        query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(seen.params.at(i).first)),
                           QString::fromUtf8(QUrl::toPercentEncoding(seen.params.at(i).second)));
    QUrl url(baseUrl + seen.path);
    url.setQuery(query);
    RawRequest raw{seen.method.toLatin1(), QNetworkRequest(url), seen.body};
    for (const auto& header : seen.headers)
        if (!setByTheNetwork.contains(header.first.toLower()))
            raw.request.setRawHeader(header.first.toLatin1(), header.second.toLatin1());
    return raw;
}

/// Sends @p requests at once on @p network and waits for every answer (the last one ends the wait at once).
bool sendAll(QNetworkAccessManager& network, const QList<RawRequest>& requests)
{
    int done = 0;
    QEventLoop loop;
    for (const RawRequest& raw : requests) {
        QNetworkReply* reply = network.sendCustomRequest(raw.request, raw.method, raw.body);
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&done, &loop, &requests, reply] {
            reply->readAll();
            reply->deleteLater();
            if (++done == requests.size())
                loop.quit();
        });
    }
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (done < requests.size())
        loop.exec();
    return done == requests.size();
}

/// The engine's batch of @p count user-info requests; true when every answer came (the last one ends the wait).
bool engineBatch(kiln_http& engine, int count)
{
    int answers = 0;
    QEventLoop loop;
    QObject::connect(&engine, &kiln_http::sigUserInfoRep, &loop, [&answers, &loop, count] {
        if (++answers == count)
            loop.quit();
    });
    bool added = false;
    for (int i = 0; i < count; ++i) {
        kiln_httpparam p;
        p.getUserInfo(QVariant(i));
        engine.httpRequest(p, added);
    }
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (answers < count)
        loop.exec();
    return answers == count;
}
} // namespace

int main(int argc, char* argv[])
{
    kiln_timezone::init();
    QCoreApplication app(argc, argv);
    const int rounds = qMax(1, app.arguments().value(1, QStringLiteral("5")).toInt());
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
    QObject::connect(&engine, &kiln_http::sigLoginRep, &app, [&] { ++logins; });
    bool added = false;
    kiln_httpparam login;
    login.login(localfarm::LocalFarm::demoUser(), localfarm::LocalFarm::demoPassword(), farm.baseUrl(), QVariant());
    engine.httpRequest(login, added);
    if (!waitFor([&] { return logins == 1; }, 5000) || !engineBatch(engine, 1))
        return 1;

    QNetworkAccessManager network;
    const RawRequest single = rawRequest(farm.baseUrl(), farm.http().requests(kUserInfoPath).constLast());
    // One request at a time on the kept-alive connection: the server's own answer time per request.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSequential; ++i)
        if (!sendAll(network, {single}))
            return 1;
    std::printf("sequential user-info requests on one kept-alive connection: %.3f ms each over %d (goal < 1 ms)\n",
                timer.nsecsElapsed() / 1e6 / kSequential, kSequential);

    std::printf("%d user-info requests, the engine against a raw QNetworkAccessManager loop sending the requests the "
                "engine sent, %d interleaved pairs (%s):\n",
                kRequests, rounds, qPrintable(benchpairs::loadText()));
    benchpairs::PairedRatios ratios;
    for (int round = 0; round < rounds; ++round) {
        const int seenBefore = farm.http().requestCount(kUserInfoPath);
        bool answered = true;
        const benchpairs::Cost ours = benchpairs::measure([&] { answered = engineBatch(engine, kRequests); });
        QList<RawRequest> same;
        for (const localfarm::HttpRequest& seen : farm.http().requests(kUserInfoPath).mid(seenBefore))
            same.append(rawRequest(farm.baseUrl(), seen));
        const benchpairs::Cost raw = benchpairs::measure([&] { answered = sendAll(network, same) && answered; });
        if (!answered || same.size() != kRequests)
            return 1;
        ratios.add(ours, raw);
        std::printf("  pair %d: engine %.0f ms (processor %.0f ms), raw loop %.0f ms (processor %.0f ms)\n", round + 1,
                    ours.wall * 1000, ours.processor * 1000, raw.wall * 1000, raw.processor * 1000);
    }
    std::printf("  engine / raw loop: %s (goal: wall time <= 1.50); %s\n", qPrintable(ratios.text()),
                qPrintable(benchpairs::loadText()));
    return 0;
}
