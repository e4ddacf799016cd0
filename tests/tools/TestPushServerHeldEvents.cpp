#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>

#include "DemoRequest.h"
#include "FarmRenderer.h"
#include "LocalFarm.h"
#include "PushServer.h"
#include "TarnStorage.h"
#include "kiln_testmain.h"

#include <memory>

using localfarm::PushServer;

namespace {

const QString kSentinel = QStringLiteral("sentinel");

/// A push client that keeps every text it receives.
class PushListener
{
public:
    PushListener(const QString& url, const QString& user, const QString& token)
    {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { m_received << text; });
        QNetworkRequest request{QUrl(url)};
        const QJsonObject credentials{{"username", user}, {"token", token}, {"client_id", "c1"}};
        request.setRawHeader("Server", QJsonDocument(credentials).toJson(QJsonDocument::Compact));
        m_socket.open(request);
    }
    QWebSocket& socket() { return m_socket; }
    QStringList received() const { return m_received; }

private:
    QWebSocket m_socket;
    QStringList m_received;
};

QStringList numbered(const QString& prefix, int first, int last)
{
    QStringList texts;
    for (int i = first; i <= last; ++i)
        texts << prefix + QString::number(i);
    return texts;
}

} // namespace

/// Events the push endpoint could give no client: held in order, bounded, handed to the next client once.
class TestPushServerHeldEvents final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void heldEventsReachTheNextClientOnce();
    void deliveredEventsAreNotHeld();
    void heldEventsAreBoundedOldestFirst_data();
    void heldEventsAreBoundedOldestFirst();
    void connectionsThatTakeNoEventsLeaveThemHeld_data();
    void connectionsThatTakeNoEventsLeaveThemHeld();
    void jobEventsWhileNoClientIsConnectedArriveLater();

private:
    std::unique_ptr<PushListener> connectedListener();
    /// What @p listener received until a sentinel pushed now, the sentinel left out.
    QStringList receivedUpToSentinel(PushListener& listener);
    /// The demo account's token; empty when the log-in failed.
    static QString logIn(localfarm::LocalFarm& farm);
    /// Puts a scene in the demo account's storage and submits it; false when either failed.
    static bool submitJob(localfarm::LocalFarm& farm, const QString& token);

    std::unique_ptr<PushServer> m_server;
};

void TestPushServerHeldEvents::init()
{
    m_server = std::make_unique<PushServer>();
    m_server->setCredentials("u1", "t1", "c1");
    QVERIFY(m_server->start());
}

void TestPushServerHeldEvents::cleanup()
{
    m_server.reset();
}

std::unique_ptr<PushListener> TestPushServerHeldEvents::connectedListener()
{
    auto listener = std::make_unique<PushListener>(m_server->url(), "u1", "t1");
    const int before = m_server->clientCount();
    if (!QTest::qWaitFor([&]() { return m_server->clientCount() > before; }, kiln_test::kEventBoundMs))
        return nullptr;
    return listener;
}

QStringList TestPushServerHeldEvents::receivedUpToSentinel(PushListener& listener)
{
    m_server->push(kSentinel);
    if (!QTest::qWaitFor([&]() { return listener.received().contains(kSentinel); }, kiln_test::kEventBoundMs))
        return {QStringLiteral("no sentinel")};
    QStringList received = listener.received();
    received.removeAll(kSentinel);
    return received;
}

void TestPushServerHeldEvents::heldEventsReachTheNextClientOnce()
{
    const QStringList events = numbered("event ", 1, 50);
    QCOMPARE(m_server->push(events), 0);
    QCOMPARE(m_server->heldEvents(), events);

    auto first = connectedListener();
    QVERIFY(first);
    QCOMPARE(receivedUpToSentinel(*first), events);
    QVERIFY(m_server->heldEvents().isEmpty());

    first->socket().close();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->clientCount(), 0, kiln_test::kEventBoundMs);
    auto second = connectedListener();
    QVERIFY(second);
    QCOMPARE(receivedUpToSentinel(*second), QStringList());
}

void TestPushServerHeldEvents::deliveredEventsAreNotHeld()
{
    auto first = connectedListener();
    QVERIFY(first);
    QCOMPARE(m_server->push(QStringList{"one", "two"}), 1);
    QTRY_COMPARE_WITH_TIMEOUT(first->received(), QStringList({"one", "two"}), kiln_test::kEventBoundMs);
    QVERIFY(m_server->heldEvents().isEmpty());

    auto second = connectedListener();
    QVERIFY(second);
    QCOMPARE(receivedUpToSentinel(*second), QStringList());
}

void TestPushServerHeldEvents::heldEventsAreBoundedOldestFirst_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("limitBeforePush");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("within the limit") << 5 << true << numbered("e", 1, 5);
    QTest::addRow("beyond the limit: the oldest dropped") << 3 << true << numbered("e", 3, 5);
    QTest::addRow("limit lowered while held") << 2 << false << numbered("e", 4, 5);
    QTest::addRow("no room at all") << 0 << true << QStringList();
}

void TestPushServerHeldEvents::heldEventsAreBoundedOldestFirst()
{
    QFETCH(int, limit);
    QFETCH(bool, limitBeforePush);
    QFETCH(QStringList, expected);
    QCOMPARE(m_server->heldEventLimit(), 10000);
    if (limitBeforePush)
        m_server->setHeldEventLimit(limit);
    m_server->push(numbered("e", 1, 5));
    if (!limitBeforePush)
        m_server->setHeldEventLimit(limit);
    QCOMPARE(m_server->heldEvents(), expected);
    auto listener = connectedListener();
    QVERIFY(listener);
    QCOMPARE(receivedUpToSentinel(*listener), expected);
}

void TestPushServerHeldEvents::connectionsThatTakeNoEventsLeaveThemHeld_data()
{
    QTest::addColumn<PushServer::Mode>("mode");
    QTest::addColumn<QString>("token");
    QTest::addRow("closed at once") << PushServer::Mode::CloseAtOnce << "t1";
    QTest::addRow("pings ignored") << PushServer::Mode::IgnorePings << "t1";
    QTest::addRow("refused credentials") << PushServer::Mode::Normal << "wrong";
}

void TestPushServerHeldEvents::connectionsThatTakeNoEventsLeaveThemHeld()
{
    QFETCH(PushServer::Mode, mode);
    QFETCH(QString, token);
    const QStringList events{"held 1", "held 2"};
    m_server->push(events);
    m_server->setMode(mode);
    {
        PushListener passing(m_server->url(), "u1", token);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->acceptedCount() + m_server->rejectedCount(), 1, kiln_test::kEventBoundMs);
        // Sent while that connection is the only one: held too.
        m_server->push(QStringLiteral("held 3"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_server->clientCount(), 0, kiln_test::kEventBoundMs);
    QCOMPARE(m_server->heldEvents(), events + QStringList{"held 3"});

    m_server->setMode(PushServer::Mode::Normal);
    auto listener = connectedListener();
    QVERIFY(listener);
    QCOMPARE(receivedUpToSentinel(*listener), events + QStringList{"held 3"});
}

void TestPushServerHeldEvents::jobEventsWhileNoClientIsConnectedArriveLater()
{
    localfarm::LocalFarm farm;
    QVERIFY(farm.start());
    QTemporaryDir storage;
    QVERIFY(farm.startTarnStorage(0, storage.path()));
    farm.renderer().stop(); // the test drives the clock
    farm.renderer().setFramesPerJob(2);
    const QString token = logIn(farm);
    QVERIFY(!token.isEmpty());
    QVERIFY(submitJob(farm, token));

    // The whole render happens while no client listens.
    for (int i = 0; i < 3; ++i)
        farm.renderer().tick();
    QTRY_COMPARE_WITH_TIMEOUT(farm.push().heldEvents().size(), 4, kiln_test::kEventBoundMs);

    PushListener listener(farm.push().url(), "demo", token);
    QTRY_COMPARE_WITH_TIMEOUT(listener.received().size(), 4, kiln_test::kEventBoundMs);
    QStringList names;
    for (const QString& text : listener.received())
        names << QJsonDocument::fromJson(text.toUtf8()).object().value("event").toString();
    QCOMPARE(names, QStringList({"job_status", "task_finished", "task_finished", "job_finished"}));
    QVERIFY(farm.push().heldEvents().isEmpty());
}

QString TestPushServerHeldEvents::logIn(localfarm::LocalFarm& farm)
{
    const QByteArray reply =
        demoRequest(farm, QString(), "POST", "/api/web/v1/user/login", {{"username", "demo"}, {"password", "demo123"}});
    return QJsonDocument::fromJson(reply).object().value("data").toObject().value("token").toString();
}

bool TestPushServerHeldEvents::submitJob(localfarm::LocalFarm& farm, const QString& token)
{
    const QString userFolder = farm.tarnStorage().userFolder("demo");
    QFile scene(userFolder + "/shot.max");
    if (!QDir().mkpath(userFolder) || !scene.open(QIODevice::WriteOnly))
        return false;
    scene.close();
    const QJsonObject job{{"scene_file", "/shot.max"}, {"job_name", "shot.max"}, {"auto_download", 1}};
    const QByteArray reply =
        demoRequest(farm, token, "POST", "/api/web/v1/job/submit", {{"job", QJsonDocument(job).toJson()}});
    return QJsonDocument::fromJson(reply).object().value("ret").toInt(-1) == 0;
}

KILN_TEST_GUILESS_MAIN(TestPushServerHeldEvents)
#include "TestPushServerHeldEvents.moc"
