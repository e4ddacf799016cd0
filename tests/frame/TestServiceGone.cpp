// The service stops under an idle window: the lost-connection notice comes within a bounded time, once, and no
// timer is stopped from a thread other than its own.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "MessageBoxCapture.h"
#include "PushServer.h"
#include "WindowFixture.h"
#include "kiln_testmain.h"

class TestServiceGone final : public QObject, private WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startService()); }

    void idleWindowHearsTheServiceGoneOnce()
    {
        kiln_test::WarningCapture warnings;
        openWindow();
        // Failures above three of either road: the push channel's retries (every 5 s) alone reach it in about
        // 20 s, where the few requests of an idle window would take minutes to reach the engine's own count.
        m_window->setConnectionFailureLimit(3);
        m_window->setLostConnectionCountdown(60);
        QTRY_COMPARE_WITH_TIMEOUT(m_farm->push().clientCount(), 1, kiln_test::kEventBoundMs);

        MessageBoxCapture boxes;
        QSignalSpy logout(m_window.get(), &kiln_amfclient_frame::sigLogout);
        QElapsedTimer gone;
        gone.start();
        m_farm->stop();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 1, 45000);
        qInfo("the notice came %lld ms after the service stopped", gone.elapsed());
        QCOMPARE(boxes.shown().first().text,
                 QString("Lost connection with the server, please restart the render farm client!"));
        QCOMPARE(logout.count(), 1);
        QCOMPARE(m_window->exitCode(), kiln_amfclient_frame::E_CONNECTION_LOST);
        // The service stays down: the window asks nothing more.
        QTest::qWait(6000);
        QCOMPARE(boxes.count(), 1);

        closeWindow();
        QCOMPARE(warnings.matching(QStringLiteral("Timers cannot")), QStringList());
    }
};

KILN_TEST_MAIN(TestServiceGone)
#include "TestServiceGone.moc"
