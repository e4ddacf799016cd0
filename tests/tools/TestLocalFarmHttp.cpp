#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include "HttpServer.h"
#include "kiln_testmain.h"

using localfarm::HttpServer;

Q_DECLARE_METATYPE(HttpServer::Fault)

namespace {
/// Long enough to tell a delayed answer from one of the loopback's ordinary ones.
const int kDelayMs = 300;
} // namespace

class TestLocalFarmHttp final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void routesGetParametersInOrder();
    void largeFormReachesItsRouteWhole();
    void faults_data();
    void faults();
    void stopRightAfterStart();
    void secondServerOnTheSamePortRefused();
    void stopReleasesHeldRequests();

private:
    QNetworkReply* post(const QString& path, const QByteArray& form);

    HttpServer m_server;
    QNetworkAccessManager m_network;
};

void TestLocalFarmHttp::initTestCase()
{
    m_server.route("POST", "/echo", [](const localfarm::HttpRequest& request) {
        QStringList names;
        for (const auto& pair : request.params)
            names << pair.first + "=" + pair.second;
        return localfarm::HttpResponse::json(names.join('&').toUtf8());
    });
    QVERIFY(m_server.start());
    QVERIFY(m_server.port() > 0);
}

QNetworkReply* TestLocalFarmHttp::post(const QString& path, const QByteArray& form)
{
    QNetworkRequest request(QUrl(m_server.baseUrl() + path + "?q=1"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return m_network.post(request, form);
}

void TestLocalFarmHttp::routesGetParametersInOrder()
{
    QNetworkReply* reply = post("/echo", "z=last+one&a=%E6%B8%B2");
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(kiln_test::kEventBoundMs));
    QCOMPARE(reply->readAll(), QString("q=1&z=last one&a=渲").toUtf8());
    QCOMPARE(m_server.requestCount("/echo"), 1);
    reply->deleteLater();
}

void TestLocalFarmHttp::largeFormReachesItsRouteWhole()
{
    // Some 1 MB of form, far over the library's own 8 KiB limit for url-encoded bodies.
    QStringList fields;
    for (int i = 0; i < 25000; ++i)
        fields << QStringLiteral("f%1=%2").arg(i).arg(QString(40, QLatin1Char('a' + i % 26)));
    const QByteArray form = fields.join('&').toUtf8();
    QVERIFY(form.size() > 1000000);
    QNetworkReply* reply = post("/echo", form);
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(kiln_test::kEventBoundMs));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->readAll(), "q=1&" + form);
    QCOMPARE(m_server.requests("/echo").last().body, form);
    reply->deleteLater();
}

void TestLocalFarmHttp::faults_data()
{
    QTest::addColumn<HttpServer::Fault>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("networkError");
    QTest::addColumn<int>("atLeastMs");
    QTest::addRow("non-json") << HttpServer::Fault::NonJson << 200 << false << 0;
    QTest::addRow("http 500") << HttpServer::Fault::Http500 << 500 << true << 0;
    QTest::addRow("302") << HttpServer::Fault::Redirect302 << 302 << false << 0;
    QTest::addRow("close without reply") << HttpServer::Fault::CloseWithoutReply << 0 << true << 0;
    QTest::addRow("truncated body") << HttpServer::Fault::TruncatedBody << 200 << true << 0;
    QTest::addRow("delay") << HttpServer::Fault::Delay << 200 << false << kDelayMs;
}

void TestLocalFarmHttp::faults()
{
    QFETCH(HttpServer::Fault, fault);
    QFETCH(int, status);
    QFETCH(bool, networkError);
    QFETCH(int, atLeastMs);
    m_server.setFault("/echo", fault, kDelayMs);
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = post("/echo", "a=1");
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(kiln_test::kEventBoundMs));
    QVERIFY2(timer.elapsed() >= atLeastMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(reply->error() != QNetworkReply::NoError, networkError);
    if (fault == HttpServer::Fault::NonJson)
        QVERIFY(reply->readAll().startsWith("<html>"));
    m_server.setFault("/echo", HttpServer::Fault::None);
    reply->deleteLater();
}

void TestLocalFarmHttp::stopRightAfterStart()
{
    // A farm whose push port is taken stops its HTTP server at once; that stop must not hang.
    for (int i = 0; i < 20; ++i) {
        HttpServer server;
        QVERIFY(server.start());
        QElapsedTimer timer;
        timer.start();
        server.stop();
        QVERIFY(timer.elapsed() < 3000);
    }
}

void TestLocalFarmHttp::secondServerOnTheSamePortRefused()
{
    HttpServer first;
    QVERIFY(first.start());
    const quint16 port = quint16(QUrl(first.baseUrl()).port());
    HttpServer second;
    QVERIFY(!second.start(port));
    first.stop();
    // Once the first has gone, the port is free again at once.
    QVERIFY(second.start(port));
}

void TestLocalFarmHttp::stopReleasesHeldRequests()
{
    HttpServer server;
    QVERIFY(server.start());
    server.setFault("/held", HttpServer::Fault::NeverAnswer);
    QNetworkReply* reply = m_network.get(QNetworkRequest(QUrl(server.baseUrl() + "/held")));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/held"), 1, kiln_test::kEventBoundMs);
    QElapsedTimer timer;
    timer.start();
    server.stop();
    QVERIFY(timer.elapsed() < 3000);
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(reply->isFinished() || done.wait(kiln_test::kEventBoundMs));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    reply->deleteLater();
}

KILN_TEST_GUILESS_MAIN(TestLocalFarmHttp)
#include "TestLocalFarmHttp.moc"
