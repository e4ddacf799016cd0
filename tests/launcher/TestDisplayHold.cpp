// The display across the restart loop's passes, on a real X server with no other client: the server ends at its
// first reset (Xvfb -terminate), which comes as soon as the last client leaves, so every pass after the first
// opens the display only while the loop keeps it connected.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "kiln_display_hold.h"
#include "kiln_testmain.h"

class TestDisplayHold final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void passesReopenTheDisplay();
    void heldOnlyWhereThePassesUseX_data();
    void heldOnlyWhereThePassesUseX();

private:
    QProcess m_server;
    QString m_display;
};

void TestDisplayHold::init()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
    m_server.start(xvfb, {"-displayfd", "1", "-terminate", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
    QVERIFY(m_server.waitForStarted(kiln_test::kEventBoundMs));
    // The server writes its display number once it accepts clients.
    while (!m_server.canReadLine() && m_server.waitForReadyRead(kiln_test::kEventBoundMs)) {
    }
    QVERIFY2(m_server.canReadLine(), "the X server names its display");
    m_display = QStringLiteral(":") + QString::fromLatin1(m_server.readLine().trimmed());
}

void TestDisplayHold::cleanup()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (kiln_test::waitForExit(m_server, kiln_test::kEventBoundMs))
        return;
    // The case's verdict is in; what is left is the server of its fixture, which a loaded machine has once been seen
    // to keep running long after SIGTERM. Say where it waits and end it: left running, it would be taken for the
    // next case's server, whose display number never comes.
    QFile wait(QStringLiteral("/proc/%1/wchan").arg(m_server.processId()));
    const QByteArray where = wait.open(QIODevice::ReadOnly) ? wait.readAll() : QByteArray("(unknown)");
    qWarning("the X server did not end on SIGTERM; it waited in %s, and is killed", where.constData());
    m_server.kill();
    QVERIFY(m_server.waitForFinished(kiln_test::kEventBoundMs));
}

void TestDisplayHold::passesReopenTheDisplay()
{
    QProcess loop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    loop.setProcessEnvironment(environment);
    loop.start(QCoreApplication::applicationDirPath() + QStringLiteral("/test_launcher_passloop_helper"), {"4"});
    QVERIFY(kiln_test::waitForExit(loop, kiln_test::kEventBoundMs));
    QCOMPARE(loop.readAllStandardOutput(), QByteArray("pass 1\npass 2\npass 3\npass 4\n"));
    QCOMPARE(loop.exitStatus(), QProcess::NormalExit);
    QCOMPARE(loop.exitCode(), 0);
    // The loop let the display go when it ended: its server, left without clients, ends.
    QVERIFY(kiln_test::waitForExit(m_server, kiln_test::kEventBoundMs));
}

void TestDisplayHold::heldOnlyWhereThePassesUseX_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("held");
    QTest::addRow("default platform") << QByteArray() << true << true;
    QTest::addRow("xcb") << QByteArray("xcb") << true << true;
    QTest::addRow("xcb with an option") << QByteArray("xcb:nograb") << true << true;
    QTest::addRow("xcb after wayland") << QByteArray("wayland;xcb") << true << true;
    QTest::addRow("offscreen") << QByteArray("offscreen") << true << false;
    QTest::addRow("display unreachable") << QByteArray("xcb") << false << false;
}

void TestDisplayHold::heldOnlyWhereThePassesUseX()
{
    QFETCH(QByteArray, platform);
    QFETCH(bool, reachable);
    QFETCH(bool, held);
    const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("DISPLAY", reachable ? m_display.toLatin1() : QByteArray(":99999"));
    const bool holds = kiln_display_hold().holds();
    qputenv("QT_QPA_PLATFORM", oldPlatform);
    qputenv("DISPLAY", oldDisplay);
    QCOMPARE(holds, held);
}

KILN_TEST_MAIN(TestDisplayHold)
#include "TestDisplayHold.moc"
