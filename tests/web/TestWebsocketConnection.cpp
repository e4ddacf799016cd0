#include <QElapsedTimer>
#include <QtTest>

#include <atomic>

#include "KILNWebsocket.h"
#include "PushServer.h"
#include "TestAppFolder.h"
#include "WebTestSupport.h"
#include "kiln_log.h"
#include "kiln_testmain.h"

using localfarm::PushServer;

// Connection rules of the push channel against the stand-in endpoint on loopback, with shortened intervals.
class TestWebsocketConnection final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void handshakeCarriesCredentials();
    void refusedCredentialsAreRetried();
    void noRequestWithoutUsableAddressOrCredentials_data();
    void noRequestWithoutUsableAddressOrCredentials();
    void secondInitDoesNothing();
    void answeredPingsKeepTheConnection();
    void missingPongClosesAndReconnects();
    void unansweredHandshakeIsRetriedAfterConnectTimeout();
    void closeWhileRunningReconnectsAfterInterval();
    void refusedConnectionIsRetriedUntilTheServerIsBack();
    void stopReportsTheCloseOnce();
    void stopStopsEveryTimerOnItsThread_data();
    void stopStopsEveryTimerOnItsThread();

private:
    std::unique_ptr<KILNWebsocket> channel(const ChannelIntervals& intervals, const QString& url = QString(),
                                           const QString& userName = "u1", const QString& token = "t1");

    /// Counts the channel's sigDisConnected into m_disconnected and starts the clock of the server timelines.
    void watch(KILNWebsocket* ws);

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<PushServer> m_server;
    QElapsedTimer m_clock;
    QList<qint64> m_acceptedAt;
    QList<qint64> m_tcpConnectedAt;
    std::atomic<int> m_disconnected{0};
};

void TestWebsocketConnection::init()
{
    m_app = std::make_unique<TestAppFolder>();
    QVERIFY(m_app->isValid());
    m_server = std::make_unique<PushServer>();
    m_server->setCredentials("u1", "t1", "c1");
    QVERIFY(m_server->start());
    m_acceptedAt.clear();
    m_tcpConnectedAt.clear();
    m_disconnected = 0;
    connect(m_server.get(), &PushServer::clientAccepted, this, [this]() { m_acceptedAt << m_clock.elapsed(); });
    connect(m_server.get(), &PushServer::tcpConnected, this, [this]() { m_tcpConnectedAt << m_clock.elapsed(); });
}

void TestWebsocketConnection::cleanup()
{
    m_server.reset();
    m_app.reset();
}

void TestWebsocketConnection::watch(KILNWebsocket* ws)
{
    connect(
        ws, &KILNWebsocket::sigDisConnected, this, [this]() { ++m_disconnected; }, Qt::DirectConnection);
    m_clock.start();
}

std::unique_ptr<KILNWebsocket> TestWebsocketConnection::channel(const ChannelIntervals& intervals, const QString& url,
                                                                const QString& userName, const QString& token)
{
    return makeChannel(url.isNull() ? m_server->url() : url, userName, token, "c1", "region1", intervals);
}

void TestWebsocketConnection::handshakeCarriesCredentials()
{
    auto ws = channel(ChannelIntervals{});
    LogCollector logs(ws.get());
    std::atomic<int> connected{0};
    connect(
        ws.get(), &KILNWebsocket::sigConnected, this, [&connected]() { ++connected; }, Qt::DirectConnection);
    ws->onInit();

    QTRY_COMPARE(m_server->acceptedCount(), 1);
    QCOMPARE(m_server->rejectedCount(), 0);
    QCOMPARE(m_server->serverHeaders(), QStringList{R"({"client_id":"c1","token":"t1","username":"u1"})"});
    QTRY_COMPARE(connected.load(), 1);
    QTRY_COMPARE(logs.count("Websocket c1 connected", kiln_log::Info), 1);
}

void TestWebsocketConnection::refusedCredentialsAreRetried()
{
    m_server->setCredentials("u1", "another token", "c1");
    ChannelIntervals intervals;
    intervals.reconnect = 100;
    auto ws = channel(intervals);
    ws->onInit();

    QTRY_VERIFY(m_server->rejectedCount() >= 2);
    QCOMPARE(m_server->acceptedCount(), 0);
    QCOMPARE(m_server->serverHeaders().first(), QString(R"({"client_id":"c1","token":"t1","username":"u1"})"));
}

void TestWebsocketConnection::noRequestWithoutUsableAddressOrCredentials_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("token");
    QTest::addRow("empty user name") << QString() << ""
                                     << "t1";
    QTest::addRow("empty token") << QString() << "u1"
                                 << "";
    QTest::addRow("invalid url") << "ws://[::1"
                                 << "u1"
                                 << "t1";
}

void TestWebsocketConnection::noRequestWithoutUsableAddressOrCredentials()
{
    QFETCH(QString, url);
    QFETCH(QString, userName);
    QFETCH(QString, token);
    ChannelIntervals intervals;
    intervals.ping = 50;
    intervals.reconnect = 50;
    intervals.connectTimeout = 50;
    auto ws = channel(intervals, url, userName, token);
    LogCollector logs(ws.get());
    ws->onInit();

    // Ping ticks still run; no connection is ever attempted.
    QTRY_VERIFY(logs.count("Ping msg: ClientId:c1") >= 5);
    QCOMPARE(m_server->tcpConnectionCount(), 0);
    QCOMPARE(logs.count("Websocket connect timeout"), 0);
}

void TestWebsocketConnection::secondInitDoesNothing()
{
    auto ws = channel(ChannelIntervals{});
    ws->onInit();
    ws->onInit();
    QTRY_COMPARE(m_server->acceptedCount(), 1);
    QTest::qWait(300);
    QCOMPARE(m_server->tcpConnectionCount(), 1);
}

void TestWebsocketConnection::answeredPingsKeepTheConnection()
{
    ChannelIntervals intervals;
    intervals.ping = 100;
    intervals.pongTimeout = 400;
    intervals.reconnect = 100;
    auto ws = channel(intervals);
    LogCollector logs(ws.get());
    ws->onInit();

    const QString pong = "Pong msg: ClientId:c1 Url:" + m_server->url() + ", ttl: ";
    QTRY_VERIFY_WITH_TIMEOUT(logs.count(pong, kiln_log::Info) >= 8, kiln_test::kEventBoundMs);
    QCOMPARE(m_server->tcpConnectionCount(), 1);
    QCOMPARE(logs.count("Websocket closed"), 0);
}

void TestWebsocketConnection::missingPongClosesAndReconnects()
{
    m_server->setMode(PushServer::Mode::IgnorePings);
    ChannelIntervals intervals;
    intervals.ping = 100;
    intervals.pongTimeout = 500;
    intervals.reconnect = 300;
    auto ws = channel(intervals);
    LogCollector logs(ws.get());
    watch(ws.get());
    ws->onInit();

    QTRY_VERIFY_WITH_TIMEOUT(m_acceptedAt.size() >= 2, kiln_test::kEventBoundMs);
    QVERIFY(!m_server->ignoredPings().isEmpty());
    QCOMPARE(m_server->ignoredPings().first(), ("ClientId:c1 Url:" + m_server->url()).toUtf8());
    // The first ping comes within one ping interval of the connection; the close follows a pong time-out later and
    // the new attempt a reconnect interval after that.
    QVERIFY(gapsWithin(m_acceptedAt.mid(0, 2), 500 + 300 - 150, 5000));
    QVERIFY(logs.count("Websocket closed: reason-") >= 1);
    QCOMPARE(m_disconnected.load(), 0);
}

void TestWebsocketConnection::unansweredHandshakeIsRetriedAfterConnectTimeout()
{
    m_server->setMode(PushServer::Mode::NeverHandshake);
    ChannelIntervals intervals;
    intervals.connectTimeout = 400;
    intervals.reconnect = 10000;
    auto ws = channel(intervals);
    LogCollector logs(ws.get());
    watch(ws.get());
    ws->onInit();

    QTRY_VERIFY_WITH_TIMEOUT(m_tcpConnectedAt.size() >= 3, kiln_test::kEventBoundMs);
    QCOMPARE(m_server->acceptedCount(), 0);
    // Each attempt runs for the connect time-out, not a reconnect interval.
    QVERIFY(gapsWithin(m_tcpConnectedAt, 350, 5000));
    QVERIFY(logs.count("Websocket connect timeout", kiln_log::Error) >= 2);
}

void TestWebsocketConnection::closeWhileRunningReconnectsAfterInterval()
{
    m_server->setMode(PushServer::Mode::CloseAtOnce);
    ChannelIntervals intervals;
    intervals.reconnect = 300;
    auto ws = channel(intervals);
    watch(ws.get());
    ws->onInit();

    QTRY_VERIFY_WITH_TIMEOUT(m_acceptedAt.size() >= 3, kiln_test::kEventBoundMs);
    QVERIFY(gapsWithin(m_acceptedAt, 250, 3000));
    QCOMPARE(m_disconnected.load(), 0);
}

void TestWebsocketConnection::refusedConnectionIsRetriedUntilTheServerIsBack()
{
    const quint16 port = m_server->port();
    m_server->stop();
    ChannelIntervals intervals;
    intervals.reconnect = 100;
    auto ws = channel(intervals, QStringLiteral("ws://127.0.0.1:%1").arg(port));
    LogCollector logs(ws.get());
    ws->onInit();

    QTRY_VERIFY(logs.count("Websocket connect retry: errorcode ", kiln_log::Info) >= 3);
    QVERIFY(m_server->start(port));
    QTRY_COMPARE(m_server->acceptedCount(), 1);
    QTRY_COMPARE(logs.count("Websocket c1 connected"), 1);
}

void TestWebsocketConnection::stopReportsTheCloseOnce()
{
    auto ws = channel(ChannelIntervals{});
    watch(ws.get());
    ws->onInit();
    QTRY_COMPARE(m_server->clientCount(), 1);

    ws.reset();
    QCOMPARE(m_disconnected.load(), 1);
    QTRY_COMPARE(m_server->clientCount(), 0);
    QTest::qWait(200);
    QCOMPARE(m_server->tcpConnectionCount(), 1);
}

void TestWebsocketConnection::stopStopsEveryTimerOnItsThread_data()
{
    QTest::addColumn<int>("retries");
    QTest::addRow("service gone from the start") << 2;
    QTest::addRow("service gone after the connection") << -1;
}

void TestWebsocketConnection::stopStopsEveryTimerOnItsThread()
{
    QFETCH(int, retries);
    const quint16 port = m_server->port();
    ChannelIntervals intervals;
    intervals.reconnect = 100;
    if (retries > 0)
        m_server->stop();
    auto ws = channel(intervals, QStringLiteral("ws://127.0.0.1:%1").arg(port));
    LogCollector logs(ws.get());
    ws->onInit();
    if (retries < 0) {
        QTRY_COMPARE(m_server->clientCount(), 1);
        m_server->stop();
        retries = 1;
    }
    QTRY_VERIFY(logs.count("Websocket connect retry: errorcode ", kiln_log::Info) >= retries);
    kiln_test::WarningCapture warnings;
    ws.reset();
    QCOMPARE(warnings.matching(QStringLiteral("Timers cannot")), QStringList());
}

KILN_TEST_GUILESS_MAIN(TestWebsocketConnection)
#include "TestWebsocketConnection.moc"
