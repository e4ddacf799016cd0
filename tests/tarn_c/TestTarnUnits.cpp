#include "ScriptedRequest.h"
#include "tarn_c_connectorpool.h"
#include "tarn_c_p.h"
#include "tarn_c_request.h"
#include "tarn_c_taskids.h"
#include "tarn_c_tasklist.h"
#include "tarn_c_timing.h"

#include "kiln_paths.h"
#include "kiln_testmain.h"
#include "TestAppFolder.h"

#include <udt/udt.h>

#include <netinet/in.h>

#include <QLoggingCategory>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

using TaskChange = std::function<void(TarnTransTask&)>;
Q_DECLARE_METATYPE(TaskChange)

/// A UDT listener on loopback that accepts and holds connections, counting them.
class UdtListener
{
public:
    UdtListener()
    {
        m_socket = UDT::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        UDT::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        UDT::listen(m_socket, 16);
        int length = sizeof(address);
        UDT::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const UDTSOCKET peer = UDT::accept(m_socket, nullptr, nullptr);
                if (peer == UDT::INVALID_SOCK)
                    return;
                ++m_accepted;
            }
        });
    }
    ~UdtListener()
    {
        UDT::close(m_socket);
        m_thread.join();
    }
    QString port() const { return QString::number(m_port); }
    int accepted() const { return m_accepted; }

private:
    UDTSOCKET m_socket;
    quint16 m_port = 0;
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

/**
 * Pieces below the core: the division of limits among requests to one server, the protocol's words, and the
 * connection pool against a UDT listener (reuse by host and port, attempts, idle close).
 */
class TestTarnUnits final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UDT::startup(); }
    void cleanupTestCase() { UDT::cleanup(); }
    void cleanup() { tarn_timing::resetAll(); }

    void limitsAreDividedAmongRequests_data();
    void limitsAreDividedAmongRequests();
    void protocolWords();
    void discardIsDecidedAgainstTheStart();
    void poolsAreMadeAndDeletedInMethodOrder();
    void poolReusesByHostAndPort();
    void poolAttemptsFollowTheRetransFlag_data();
    void poolAttemptsFollowTheRetransFlag();
    void poolClosesIdleConnections();
    void handlerLibraryOutlivesItsRequests();
    void theClientsPauseEndsTheRetryOverTheStoragesStop_data();
    void theClientsPauseEndsTheRetryOverTheStoragesStop();
    void taskIdsStepOverWhatIsInTheWay_data();
    void taskIdsStepOverWhatIsInTheWay();
    void taskIdsNeverZeroAcrossTheTop();
    void freshIdsStepOverDispatchedIds();
    void queuedTasksAreFoundByTheirIdentity_data();
    void queuedTasksAreFoundByTheirIdentity();

private:
    static TarnTransConfig configFor(const QString& port, bool retrans = true);
};

TarnTransConfig TestTarnUnits::configFor(const QString& port, bool retrans)
{
    TarnTransConfig config;
    config.tarnConfig.host = QStringLiteral("127.0.0.1");
    config.tarnConfig.port = port;
    config.bRetrans = retrans;
    return config;
}

void TestTarnUnits::limitsAreDividedAmongRequests_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("expectedPeriod");
    QTest::addColumn<double>("expectedRate");
    QTest::addColumn<qint64>("expectedAspera");
    QTest::addRow("upload by 3") << int(TARN_UPLOAD) << 3 << 100.0 << 30.0 << 300.0 << 10.0 << qint64(15000);
    QTest::addRow("download by 3") << int(TARN_DOWNLOAD) << 3 << 100.0 << 30.0 << 300.0 << 10.0 << qint64(15000);
    QTest::addRow("count 0 changes nothing")
        << int(TARN_UPLOAD) << 0 << 100.0 << 30.0 << 100.0 << 30.0 << qint64(45000);
    QTest::addRow("keep and unlimited stay") << int(TARN_UPLOAD) << 4 << -1.0 << -1.0 << -1.0 << -1.0 << qint64(11250);
    QTest::addRow("listing changes nothing") << int(TARN_LIST) << 3 << 100.0 << 30.0 << 100.0 << 30.0 << qint64(45000);
}

void TestTarnUnits::limitsAreDividedAmongRequests()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(double, period);
    QFETCH(double, rate);
    QFETCH(double, expectedPeriod);
    QFETCH(double, expectedRate);
    QFETCH(qint64, expectedAspera);
    TarnTransTask task;
    task.type = TARNCMDTYPE(type);
    ScriptedRequest request(task, nullptr);
    TarnTransConfig config;
    const bool upload = type != TARN_DOWNLOAD;
    (upload ? config.tarnConfig.sendPeriod : config.tarnConfig.remoteSendPeriod) = period;
    (upload ? config.tarnConfig.maxSendRate : config.tarnConfig.remoteMaxSendRate) = rate;
    request.ApplyTarnParams(config, count);
    QCOMPARE(upload ? config.tarnConfig.sendPeriod : config.tarnConfig.remoteSendPeriod, expectedPeriod);
    QCOMPARE(upload ? config.tarnConfig.maxSendRate : config.tarnConfig.remoteMaxSendRate, expectedRate);
    QCOMPARE(upload ? config.asperaConfig.uploadTargetRate : config.asperaConfig.downloadTargetRate, expectedAspera);
    // The other direction is never touched.
    QCOMPARE(upload ? config.tarnConfig.remoteSendPeriod : config.tarnConfig.sendPeriod, 100.0);
}

void TestTarnUnits::protocolWords()
{
    QCOMPARE(OperatorWord(TARN_DOWNLOAD_DIR), QStringLiteral("list"));
    QCOMPARE(OperatorWord(TARN_LIST), QStringLiteral("list"));
    QCOMPARE(OperatorWord(TARN_CREATEDIR), QStringLiteral("createDir"));
    QCOMPARE(OperatorWord(TARN_NONE), QString());
    QCOMPARE(VerifyWord(3), QStringLiteral("md5"));
    QCOMPARE(VerifyWord(1), QStringLiteral("fileattr"));
    QCOMPARE(VerifyWord(7), QStringLiteral("false"));
}

namespace {
QStringList poolLines;
QtMessageHandler nextHandler = nullptr;

void keepPoolLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (qstrcmp(context.category, "kiln.tarn_c.pools") == 0)
        poolLines << text;
    else
        nextHandler(type, context, text);
}
} // namespace

void TestTarnUnits::poolsAreMadeAndDeletedInMethodOrder()
{
    QLoggingCategory::setFilterRules(QStringLiteral("kiln.tarn_c.pools.debug=true"));
    poolLines.clear();
    nextHandler = qInstallMessageHandler(keepPoolLine);
    {
        TarnClientPrivate core;
        QCOMPARE(core.pools().size(), 3);
    }
    qInstallMessageHandler(nextHandler);
    QLoggingCategory::setFilterRules(QString());
    const QStringList order{"TarnConnectorPool", "TarnAsperaJobPool", "TarnFtpJobPool"};
    QStringList expected;
    for (const char* step : {"made", "deleting"}) {
        for (const QString& pool : order)
            expected << QStringLiteral("%1 %2").arg(QLatin1String(step), pool);
    }
    QCOMPARE(poolLines, expected);
}

void TestTarnUnits::discardIsDecidedAgainstTheStart()
{
    ScriptedRequest::install();
    TarnClientPrivate core;
    TarnTransTask task;
    task.type = TARN_UPLOAD;
    task.id = 5;
    task.name = QStringLiteral("late");

    // Withdrawn before it started: the task goes back to the caller, and a late start does nothing.
    ScriptedRequest late(task, &core);
    TarnTransTask taken;
    QVERIFY(late.DiscardTask(&taken));
    QCOMPARE(taken.id, qint64(5));
    QCOMPARE(late.GetTask().id, qint64(-1));
    QSignalSpy lateQuit(&late, &TarnRequestBase::SigQuit);
    late.run();
    QCOMPARE(lateQuit.size(), 1);
    QVERIFY(late.IsFinished());
    QVERIFY(ScriptedRequest::started().isEmpty());

    // Started first: the discard is refused and the task stays with the request, so it never runs twice.
    task.name = QStringLiteral("early");
    ScriptedRequest early(task, &core);
    early.run();
    QCOMPARE(ScriptedRequest::started(), QStringList{QStringLiteral("early")});
    QVERIFY(!early.DiscardTask(&taken));
    QCOMPARE(early.GetTask().name, QStringLiteral("early"));
    ScriptedRequest::uninstall();
}

void TestTarnUnits::poolReusesByHostAndPort()
{
    UdtListener first;
    UdtListener second;
    TarnConnectorPool pool;
    const std::atomic<bool> running{true};
    TarnConnector a;
    TarnConnector b;
    QVERIFY(pool.AcquireConnector(a, configFor(first.port()), running));
    QVERIFY(pool.AcquireConnector(b, configFor(first.port()), running));
    QTRY_COMPARE(first.accepted(), 2);
    QVERIFY(pool.ReleaseConnector(b));
    QVERIFY(pool.ReleaseConnector(a));
    QVERIFY(!pool.ReleaseConnector(a)); // held already: only its time is refreshed
    QCOMPARE(pool.IdleCount(), 2);

    TarnConnector reused;
    QVERIFY(pool.AcquireConnector(reused, configFor(first.port()), running));
    QCOMPARE(reused.socket, qMin(a.socket, b.socket)); // the smaller socket first
    QCOMPARE(pool.IdleCount(), 1);

    TarnConnector other;
    QVERIFY(pool.AcquireConnector(other, configFor(second.port()), running));
    QVERIFY(other.socket != qMax(a.socket, b.socket)); // another port is never served by the idle one
    QTRY_COMPARE(second.accepted(), 1);
    QCOMPARE(first.accepted(), 2);
    TarnConnector invalid;
    QVERIFY(!pool.ReleaseConnector(invalid));
    UDT::close(reused.socket);
    UDT::close(other.socket);
}

void TestTarnUnits::poolAttemptsFollowTheRetransFlag_data()
{
    QTest::addColumn<bool>("retrans");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("attempts");
    QTest::addRow("retrans clear: one") << false << true << 1;
    QTest::addRow("retrans set: three") << true << true << 3;
    QTest::addRow("request stopped: one") << true << false << 1;
}

void TestTarnUnits::poolAttemptsFollowTheRetransFlag()
{
    QFETCH(bool, retrans);
    QFETCH(bool, running);
    QFETCH(int, attempts);
    QString closedPort;
    {
        QUdpSocket probe; // a port that was just free, with nobody on it any more
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), quint16(0)));
        closedPort = QString::number(probe.localPort());
    }
    TarnConnectorPool pool;
    const std::atomic<bool> runningFlag{running};
    TarnConnector out;
    QVERIFY(!pool.AcquireConnector(out, configFor(closedPort, retrans), runningFlag));
    QCOMPARE(pool.ConnectAttempts(), attempts);
    QVERIFY(QByteArray(UDT::getlasterror_desc()).size() > 0);
}

void TestTarnUnits::poolClosesIdleConnections()
{
    tarn_timing::setPoolIdleMs(200);
    UdtListener listener;
    TarnConnectorPool pool;
    const std::atomic<bool> running{true};
    TarnConnector connector;
    QVERIFY(pool.AcquireConnector(connector, configFor(listener.port()), running));
    QVERIFY(pool.ReleaseConnector(connector));
    QCOMPARE(pool.IdleCount(), 1);
    QTest::qWait(100);
    QCOMPARE(pool.IdleCount(), 1); // not yet idle long enough
    QTRY_COMPARE_WITH_TIMEOUT(pool.IdleCount(), 0, kiln_test::kEventBoundMs);
    QVERIFY(UDT::getsockstate(connector.socket) != CONNECTED);
}

void TestTarnUnits::handlerLibraryOutlivesItsRequests()
{
    // Requests come and go on concurrent pool threads: each gets its handler and none unloads the code that
    // another one runs (a request left without "destroy" would leak its handler, which the sanitizer reports).
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
    TarnClientPrivate core;
    TarnConnectorPool pool;
    TarnTransTask task;
    task.type = TARN_UPLOAD;
    std::atomic<int> withHandler{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                const TarnRequest request(task, &pool, &core);
                withHandler += request.HasHandler() ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(withHandler.load(), 100);
}

void TestTarnUnits::theClientsPauseEndsTheRetryOverTheStoragesStop_data()
{
    QTest::addColumn<QByteArray>("storageStop");
    QTest::addColumn<bool>("clientPauses");
    QTest::addRow("the storage's pause") << QByteArray("SlotProcessPause") << false;
    QTest::addRow("the storage's pause, then the client's") << QByteArray("SlotProcessPause") << true;
    QTest::addRow("the storage's cancel") << QByteArray("SlotProcessCancel") << false;
    QTest::addRow("the storage's cancel, then the client's pause") << QByteArray("SlotProcessCancel") << true;
}

void TestTarnUnits::theClientsPauseEndsTheRetryOverTheStoragesStop()
{
    // A stop the storage asks for through the rate control leaves the task to be sent again; the client's own
    // pause that then meets the storage's mark ends the retry all the same, so the task stays paused.
    QFETCH(QByteArray, storageStop);
    QFETCH(bool, clientPauses);
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
    TarnClientPrivate core;
    TarnConnectorPool pool;
    TarnTransTask task;
    task.type = TARN_UPLOAD;
    task.id = 41;
    QVERIFY(task.config.bRetrans);
    TarnRequest request(task, &pool, &core);
    QVERIFY(QMetaObject::invokeMethod(&request, storageStop.constData(), Qt::DirectConnection));
    if (clientPauses)
        request.PauseBegin(task.id);
    QCOMPARE(request.GetTask().config.bRetrans, !clientPauses);
}

using IdList = QList<qint64>;

void TestTarnUnits::taskIdsStepOverWhatIsInTheWay_data()
{
    QTest::addColumn<IdList>("admitted");
    QTest::addColumn<IdList>("held");
    QTest::addColumn<IdList>("taken");
    QTest::addColumn<IdList>("drawn");
    QTest::addColumn<IdList>("asked");
    const qint64 far = qint64(1) << 40;
    QTest::newRow("nothing in the way") << IdList{} << IdList{} << IdList{} << IdList{10, 11, 12} << IdList{};
    QTest::newRow("dispatched id ahead, held")
        << IdList{11} << IdList{11} << IdList{} << IdList{10, 12, 13} << IdList{11};
    QTest::newRow("dispatched id ahead, no longer held")
        << IdList{11} << IdList{} << IdList{} << IdList{10, 11, 12} << IdList{11};
    QTest::newRow("taken by the batch") << IdList{} << IdList{} << IdList{10, 12} << IdList{11, 13, 14} << IdList{};
    QTest::newRow("ids the draw never gives")
        << IdList{-5, 0, far} << IdList{-5, far} << IdList{} << IdList{10, 11, 12} << IdList{};
}

void TestTarnUnits::taskIdsStepOverWhatIsInTheWay()
{
    QFETCH(IdList, admitted);
    QFETCH(IdList, held);
    QFETCH(IdList, taken);
    QFETCH(IdList, drawn);
    QFETCH(IdList, asked);
    TarnTaskIds ids(10);
    QList<TarnTransTask> tasks;
    for (const qint64 id : qAsConst(admitted)) {
        TarnTransTask task;
        task.id = id;
        tasks << task;
    }
    ids.admit(tasks);
    const QSet<qint64> heldSet(held.cbegin(), held.cend());
    const QSet<qint64> takenSet(taken.cbegin(), taken.cend());
    IdList questions, got;
    for (int i = 0; i < drawn.size(); ++i) {
        got << ids.next(takenSet, [&](qint64 id) {
            questions << id;
            return heldSet.contains(id);
        });
    }
    QCOMPARE(got, drawn);
    QCOMPARE(questions, asked);
}

void TestTarnUnits::taskIdsNeverZeroAcrossTheTop()
{
    TarnTaskIds ids(0xfffffffeU);
    const auto never = [](qint64) { return false; };
    IdList got;
    for (int i = 0; i < 4; ++i)
        got << ids.next({}, never);
    QCOMPARE(got, (IdList{0xfffffffeLL, 0xffffffffLL, 1, 2}));
}

void TestTarnUnits::freshIdsStepOverDispatchedIds()
{
    // Tasks dispatched with ids of their own, right where the next ids would be drawn, are held by the core.
    TarnClientPrivate core;
    const qint64 first = core.FreshTaskId();
    QSet<qint64> dispatched;
    QList<TarnTransTask> tasks;
    for (qint64 step = 1; step <= 200; ++step) {
        const qint64 id = (first + step) % (qint64(1) << 32);
        if (id == 0)
            continue;
        TarnTransTask task;
        task.id = id;
        task.type = TARN_UPLOAD;
        task.name = QStringLiteral("kept%1").arg(id);
        task.config.serverId = QStringLiteral("nowhere"); // no user path: parked, never transferred
        tasks << task;
        dispatched.insert(id);
    }
    core.DispatchTransTask(tasks, TARN_UPLOAD);
    QSet<qint64> given;
    for (int i = 0; i < 300; ++i) {
        const qint64 id = core.FreshTaskId(given);
        QVERIFY(id > 0 && id <= 0xffffffffLL);
        QVERIFY2(!dispatched.contains(id), qPrintable(QString::number(id)));
        QVERIFY(!given.contains(id));
        given.insert(id);
    }
}

void TestTarnUnits::queuedTasksAreFoundByTheirIdentity_data()
{
    QTest::addColumn<TaskChange>("change");
    QTest::addColumn<bool>("identical");
    using Change = TaskChange;
    QTest::newRow("another id and state") << Change([](TarnTransTask& t) { t.id = 99, t.state = 3; }) << true;
    QTest::newRow("another job") << Change([](TarnTransTask& t) { t.jobId = "other"; }) << true;
    QTest::newRow("another type") << Change([](TarnTransTask& t) { t.type = TARN_DOWNLOAD; }) << false;
    QTest::newRow("another source") << Change([](TarnTransTask& t) { t.srcPath += "x"; }) << false;
    QTest::newRow("another target") << Change([](TarnTransTask& t) { t.destPath += "x"; }) << false;
    QTest::newRow("another name") << Change([](TarnTransTask& t) { t.name += "x"; }) << false;
    QTest::newRow("another file id") << Change([](TarnTransTask& t) { t.fileId += "x"; }) << false;
    QTest::newRow("another server") << Change([](TarnTransTask& t) { t.config.serverId += "x"; }) << false;
    // The parts' boundaries count: the same letters split differently are another transfer.
    QTest::newRow("a letter moved between parts")
        << Change([](TarnTransTask& t) { t.srcPath.chop(1), t.destPath.prepend('c'); }) << false;
}

void TestTarnUnits::queuedTasksAreFoundByTheirIdentity()
{
    QFETCH(TaskChange, change);
    QFETCH(bool, identical);
    TarnTransTask queued;
    queued.id = 7;
    queued.type = TARN_UPLOAD;
    queued.srcPath = "/scenes/abc";
    queued.destPath = "/store/job";
    queued.name = "abc.ma";
    queued.fileId = "f1";
    queued.config.serverId = "s1";
    TarnTaskList list;
    for (int i = 0; i < 50; ++i) {
        TarnTransTask other = queued;
        other.id = 100 + i, other.name = QString::number(i);
        list.append(other);
    }
    list.append(queued);
    TarnTransTask asked = queued;
    change(asked);
    const TarnTransTask* found = list.findIdentical(asked);
    QCOMPARE(found != nullptr, identical);
    QCOMPARE(TarnTaskList::sameIdentity(queued, asked), identical);
    if (found)
        QCOMPARE(found->id, queued.id);
    list.takeById(queued.id, queued.type);
    QVERIFY(!list.findIdentical(queued));
}

KILN_TEST_GUILESS_MAIN(TestTarnUnits)
#include "TestTarnUnits.moc"
