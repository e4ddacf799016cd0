// The rate control of a TARN connection: modes and their plug-ins, rate limits, and the peer commands.

#include "TarnTestSupport.h"

#include "kiln_testmain.h"

#include "TarnCcc.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace tarn_test;

namespace {

/// A rate control that records what it would send to its peer.
class RecordingCcc : public TARN_CCC::TarnCcc
{
public:
    void postCustomMsg(QString text, int verifyMode) override
    {
        sent << text;
        modes << verifyMode;
    }
    /// Hands @p text to the control as a received peer command.
    void receive(const QString& text, int extendedType = 1)
    {
        QByteArray bytes = text.toUtf8();
        bytes.append('\0');
        const tarn::CustomPacket packet(extendedType, bytes.constData(), bytes.size());
        processCustomMsg(packet.packet());
    }
    QStringList takeSent()
    {
        const QStringList out = sent;
        sent.clear();
        modes.clear();
        return out;
    }
    QStringList sent;
    QList<int> modes;
};

QString ccFolder()
{
    return QStringLiteral(TARN_TEST_CC_DIR);
}

} // namespace

class TestTarnRateControl final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void modes_data();
    void modes();
    void fixedModeKeepsWhatIsNotGiven();
    void pluginWithoutDestroyIsDeleted();
    void pathGetsASeparator_data();
    void pathGetsASeparator();
    void pathAndModeChangeFromTwoThreads();
    void rateLimits();
    void modeCommandRepeatsUntilAnswered();
    void receivedCommands_data();
    void receivedCommands();
    void verifyExchangeHoldsOtherCommands();
    void inactiveControlSendsNothing();
    void commandsTravelOnALiveConnection();

private:
    QTemporaryDir m_junkFolder;
};

void TestTarnRateControl::initTestCase()
{
    QVERIFY(QFile::exists(ccFolder() + QStringLiteral("/libgood.so")));
    QFile junk(m_junkFolder.filePath(QStringLiteral("libjunk.so")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
}

void TestTarnRateControl::modes_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("enableFixed");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("lines");
    const QString cc = ccFolder() + QLatin1Char('/');
    QTest::addRow("default stays quiet") << cc << QStringLiteral("default") << QStringLiteral("no")
                                         << QStringLiteral("default") << QStringList();
    QTest::addRow("fixed") << cc << QStringLiteral("fixed") << QStringLiteral("yes") << QStringLiteral("fixed")
                           << QStringList{QStringLiteral("[INFO] change mode to fixed.")};
    QTest::addRow("fixed forbidden is fair, which is missing")
        << cc << QStringLiteral("fixed") << QStringLiteral("no") << QStringLiteral("default")
        << QStringList{QStringLiteral("[WARN] ") + cc + QStringLiteral("libfair.so is not exists."),
                       QStringLiteral("[WARN] try change mode to fixed, change mode to default.")};
    QTest::addRow("plug-in") << cc << QStringLiteral("good") << QStringLiteral("no") << QStringLiteral("good")
                             << QStringList{QStringLiteral("[INFO] change mode to good.")};
    QTest::addRow("no create")
        << cc << QStringLiteral("nocreate") << QStringLiteral("no") << QStringLiteral("default")
        << QStringList{QStringLiteral("[WARN] resolve create failed from ") + cc + QStringLiteral("libnocreate.so."),
                       QStringLiteral("[WARN] try change mode to nocreate, change mode to default.")};
    QTest::addRow("create makes nothing")
        << cc << QStringLiteral("nullcreate") << QStringLiteral("no") << QStringLiteral("default")
        << QStringList{QStringLiteral("[WARN] resolve create failed from ") + cc + QStringLiteral("libnullcreate.so.")};
    QTest::addRow("broken library") << m_junkFolder.path() << QStringLiteral("junk") << QStringLiteral("no")
                                    << QStringLiteral("default")
                                    << QStringList{QStringLiteral("[WARN] load ") + m_junkFolder.path()
                                                   + QStringLiteral("/libjunk.so failed.")};
    QTest::addRow("missing") << cc << QStringLiteral("nosuch") << QStringLiteral("no") << QStringLiteral("default")
                             << QStringList{QStringLiteral("[WARN] ") + cc
                                            + QStringLiteral("libnosuch.so is not exists.")};
    QTest::addRow("a path is never a mode")
        << cc << QStringLiteral("../cc/good") << QStringLiteral("no") << QStringLiteral("default")
        << QStringList{QStringLiteral("[WARN] try change mode to ../cc/good, change mode to default.")};
}

void TestTarnRateControl::modes()
{
    QFETCH(QString, folder);
    QFETCH(QString, requested);
    QFETCH(QString, enableFixed);
    QFETCH(QString, mode);
    QFETCH(QStringList, lines);
    LogCapture log;
    TARN_CCC::TarnCcc control;
    control.setPath(folder);
    control.SetEnableFixedMode(enableFixed);
    control.setMode(requested, 100.0, 5000.0);
    QCOMPARE(control.mode(), mode);
    QStringList logged = log.lines();
    logged.erase(std::remove_if(logged.begin(), logged.end(),
                                [](const QString& line) {
                                    return !line.contains(QLatin1String("mode"))
                                           && !line.contains(QLatin1String(".so"));
                                }),
                 logged.end());
    for (const QString& line : lines)
        QVERIFY2(logged.contains(line), qPrintable(logged.join(QLatin1Char('\n'))));
    if (lines.isEmpty())
        QVERIFY2(logged.isEmpty(), qPrintable(logged.join(QLatin1Char('\n'))));
    if (mode == QLatin1String("good"))
        QCOMPARE(control.congestionWindow(), 777.0); // the plug-in's init() ran
    if (mode == QLatin1String("fixed")) {
        QCOMPARE(control.getSendPeriod(), 100.0);
        QCOMPARE(control.congestionWindow(), 5000.0);
    }
}

void TestTarnRateControl::fixedModeKeepsWhatIsNotGiven()
{
    TARN_CCC::TarnCcc control;
    control.SetEnableFixedMode(QStringLiteral("yes"));
    control.setMode(QStringLiteral("fixed"), 100.0, 5000.0);
    control.setMode(QStringLiteral("fixed"), -1.0, 200.0);
    QCOMPARE(control.getSendPeriod(), 100.0);
    QCOMPARE(control.congestionWindow(), 200.0);
    // The fixed mode's bare control changes nothing on the connection's events.
    control.init();
    control.onACK(5);
    control.onTimeout();
    QCOMPARE(control.getSendPeriod(), 100.0);
    QCOMPARE(control.congestionWindow(), 200.0);
}

void TestTarnRateControl::pluginWithoutDestroyIsDeleted()
{
    LogCapture log;
    TARN_CCC::TarnCcc control;
    control.setPath(ccFolder());
    control.setMode(QStringLiteral("nodestroy"), -1.0, -1.0);
    QCOMPARE(control.mode(), QStringLiteral("nodestroy"));
    QCOMPARE(control.congestionWindow(), 555.0);
    control.setMode(QStringLiteral("default"), -1.0, -1.0);
    QCOMPARE(control.mode(), QStringLiteral("default"));
    QVERIFY(log.contains(QStringLiteral("[INFO] change mode to default.")));
}

void TestTarnRateControl::pathGetsASeparator_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::addRow("bare") << QStringLiteral("/app/cc") << QStringLiteral("/app/cc/");
    QTest::addRow("slash") << QStringLiteral("/app/cc/") << QStringLiteral("/app/cc/");
    QTest::addRow("backslash") << QStringLiteral("C:\\app\\cc\\") << QStringLiteral("C:\\app\\cc\\");
}

void TestTarnRateControl::pathGetsASeparator()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    TARN_CCC::TarnCcc control;
    control.setPath(given);
    QCOMPARE(control.path(), stored);
}

// A connection's control is set up on the transfer's thread while a settings change may set its mode from
// another: the plug-in folder is read and written under the mode lock (the sanitizers catch a torn text).
void TestTarnRateControl::pathAndModeChangeFromTwoThreads()
{
    LogCapture log;
    TARN_CCC::TarnCcc control;
    const QStringList folders{ccFolder(), ccFolder() + QStringLiteral("/elsewhere")};
    std::atomic<bool> done{false};
    std::thread paths([&] {
        for (int i = 0; !done.load(); ++i)
            control.setPath(folders.at(i % 2));
    });
    for (int i = 0; i < 2000; ++i)
        control.setMode(QStringLiteral("missing"), -1.0, -1.0);
    done.store(true);
    paths.join();
    QCOMPARE(control.mode(), QStringLiteral("default"));
    QVERIFY(control.path().startsWith(ccFolder()));
}

void TestTarnRateControl::rateLimits()
{
    TARN_CCC::TarnCcc control;
    control.maxSegmentSize() = 1500;
    control.setMaxSendRate(-1.0);
    QCOMPARE(control.minSendPeriod(), 0.0);
    control.setMaxSendRate(0.0);
    QCOMPARE(control.minSendPeriod(), 1000000.0);
    control.setMaxSendRate(1500000.0);
    QCOMPARE(control.minSendPeriod(), 1000.0);
    control.setSendPeriod(10.0);
    QCOMPARE(control.getSendPeriod(), 1000.0);
    // The native control is bounded by the limit as well.
    control.init();
    control.onACK(1);
    QVERIFY(control.getSendPeriod() >= 1000.0);
}

void TestTarnRateControl::modeCommandRepeatsUntilAnswered()
{
    RecordingCcc control;
    control.init();
    control.setRemoteMode(QStringLiteral("fixed"), 100.0, 5000.0);
    control.setRemoteMaxSendRate(2147483647.0);
    const QString setMode = QStringLiteral(
        "{\"dCWndSize\":\"5000\",\"dPktSendPeriod\":\"100\",\"mode\":\"fixed\",\"operator\":\"setMode\"}");
    const QString setRate = QStringLiteral("{\"dMaxSendRate\":\"2.14748e+09\",\"operator\":\"setMaxSendRate\"}");
    control.onACK(1);
    control.onPktSent(nullptr);
    QCOMPARE(control.takeSent(), (QStringList{setMode, setRate, setMode, setRate}));
    control.receive(QStringLiteral("setModeFinished"));
    control.onSendCommand();
    QCOMPARE(control.takeSent(), QStringList{setRate});
    control.receive(QStringLiteral("setMaxSendRateFinished"));
    control.onTimeout();
    QCOMPARE(control.takeSent(), QStringList());
}

void TestTarnRateControl::receivedCommands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("extendedType");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("minSendPeriod");
    QTest::addRow("set mode") << QStringLiteral(
        "{\"dCWndSize\":\"50\",\"dPktSendPeriod\":\"7\",\"mode\":\"fixed\",\"operator\":\"setMode\"}")
                              << 1 << QStringList{QStringLiteral("setModeFinished")} << QStringLiteral("fixed") << 0.0;
    QTest::addRow("rate not a number") << QStringLiteral("{\"dMaxSendRate\":\"fast\",\"operator\":\"setMaxSendRate\"}")
                                       << 1 << QStringList{QStringLiteral("setMaxSendRateFinished")}
                                       << QStringLiteral("default") << 1000000.0;
    QTest::addRow("neither word nor json")
        << QStringLiteral("hello") << 1 << QStringList{QStringLiteral("setModeFinished")} << QStringLiteral("default")
        << 0.0;
    QTest::addRow("numbered mode") << QStringLiteral("{\"dCWndSize\":\"9\",\"dPktSendPeriod\":\"9\",\"nMode\":\"3\"}")
                                   << 1 << QStringList{QStringLiteral("setModeFinished")} << QStringLiteral("fixed")
                                   << 0.0;
    QTest::addRow("unknown operator") << QStringLiteral("{\"operator\":\"format\"}") << 1 << QStringList()
                                      << QStringLiteral("default") << 0.0;
    QTest::addRow("other extended type") << QStringLiteral("{\"mode\":\"fixed\",\"operator\":\"setMode\"}") << 2
                                         << QStringList() << QStringLiteral("default") << 0.0;
}

void TestTarnRateControl::receivedCommands()
{
    QFETCH(QString, text);
    QFETCH(int, extendedType);
    QFETCH(QStringList, replies);
    QFETCH(QString, mode);
    QFETCH(double, minSendPeriod);
    RecordingCcc control;
    control.SetEnableFixedMode(QStringLiteral("yes"));
    control.maxSegmentSize() = 1500;
    control.receive(text, extendedType);
    QCOMPARE(control.sent, replies);
    QCOMPARE(control.mode(), mode);
    QCOMPARE(control.minSendPeriod(), minSendPeriod);
}

void TestTarnRateControl::verifyExchangeHoldsOtherCommands()
{
    RecordingCcc initiator;
    RecordingCcc responder;
    initiator.init();
    responder.init();
    initiator.setRemotePktVerify(0); // already in force: nothing
    initiator.onSendCommand();
    QCOMPARE(initiator.takeSent(), QStringList());

    initiator.setRemotePktVerify(23);
    initiator.setRemoteMode(QStringLiteral("default"), -1.0, -1.0);
    // Each end's commands go to the other until the exchange settles; the mode command waits meanwhile.
    QStringList fromInitiator;
    for (int round = 0; round < 4; ++round) {
        initiator.onSendCommand();
        const QStringList sent = initiator.takeSent();
        fromInitiator << sent;
        for (const QString& text : sent)
            responder.receive(text);
        responder.onSendCommand();
        for (const QString& text : responder.takeSent())
            initiator.receive(text);
        if (round == 0)
            QCOMPARE(responder.getPktVerify(), 23 & ~4); // withheld until the third step
    }
    QCOMPARE(initiator.getPktVerify(), 23);
    QCOMPARE(responder.getPktVerify(), 23);
    int lastVerify = -1;
    int firstMode = -1;
    for (int i = 0; i < fromInitiator.size(); ++i) {
        if (fromInitiator.at(i).contains(QLatin1String("setPktVerify")))
            lastVerify = i;
        if (firstMode < 0 && fromInitiator.at(i).contains(QLatin1String("setMode")))
            firstMode = i;
    }
    QVERIFY2(lastVerify >= 0 && firstMode > lastVerify, qPrintable(fromInitiator.join(QLatin1Char(' '))));
}

void TestTarnRateControl::inactiveControlSendsNothing()
{
    RecordingCcc control;
    control.pause();
    control.onACK(1);
    QCOMPARE(control.takeSent(), QStringList());
    control.init();
    control.onACK(1);
    QCOMPARE(control.takeSent(), QStringList{QStringLiteral("pause")});
    control.close();
    control.onPktReceived(nullptr);
    control.onSendCommand();
    QCOMPARE(control.takeSent(), QStringList());
}

void TestTarnRateControl::commandsTravelOnALiveConnection()
{
    UdtPair pair(true);
    QVERIFY(pair.isValid());
    TARN_CCC::TarnCcc* client = nullptr;
    TARN_CCC::TarnCcc* server = nullptr;
    int size = sizeof client;
    QVERIFY(UDT::getsockopt(pair.first(), 0, UDT_CC, &client, &size) != UDT::ERROR && client);
    QVERIFY(UDT::getsockopt(pair.second(), 0, UDT_CC, &server, &size) != UDT::ERROR && server);
    std::atomic<int> pauses{0};
    QObject::connect(
        server->proxy(), &TARN_CCC::TarnCccProxy::sigPause, server->proxy(), [&pauses] { ++pauses; },
        Qt::DirectConnection);
    server->SetEnableFixedMode(QStringLiteral("yes"));

    client->setRemotePktVerify(23);
    client->setRemoteMode(QStringLiteral("fixed"), 200.0, 64.0);
    client->pause();
    // Commands ride on the connection's traffic.
    const QByteArray chunk(4 * 1024, 'x');
    QTRY_VERIFY_WITH_TIMEOUT((UdtPair::sendRaw(pair.first(), chunk), UdtPair::sendRaw(pair.second(), chunk),
                              pauses.load() > 0 && server->mode() == QLatin1String("fixed")
                                  && client->getPktVerify() == 23 && server->getPktVerify() == 23),
                             10000);
    QCOMPARE(server->getSendPeriod(), 200.0);
}

KILN_TEST_GUILESS_MAIN(TestTarnRateControl)
#include "TestTarnRateControl.moc"
