#pragma once

#include <QApplication>
#include <QMutex>
#include <QStringList>
#include <QProcess>
#include <QtTest>

/**
 * Test mains for our QtTest executables. Before the application object exists they give the process its own
 * home folder and QStandardPaths' test mode (so parallel tests never share a configuration folder), and they
 * install a message handler that fails the running test on any "QObject::connect" warning, since a failed
 * connection is a broken interface, and on Qt's warnings of a store connection name taken twice.
 */
namespace kiln_test {

/// The bound of a wait for an event that must come. The wait ends on the event; the bound only keeps a broken run
/// from hanging, so it sits far above the slowest run on a loaded machine.
constexpr int kEventBoundMs = 60000;

void prepareProcess();
/// True once @p process has ended, whether it ended just now or earlier while the test's event loop ran
/// (QProcess::waitForFinished() answers false for a process that is already gone).
bool waitForExit(QProcess& process, int timeoutMs);
/// Runs the test object like QTest::qExec, with the connect-warning guard in place while the tests run.
int exec(QObject* testObject, int argc, char** argv);

/// Records the warnings (and worse) printed from any thread while it lives, such as Qt's own
/// "QObject::killTimer: Timers cannot be stopped from another thread"; they still reach the test log.
class WarningCapture
{
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    /// The recorded messages that contain @p part.
    QStringList matching(const QString& part) const;
    void record(const QString& message);

private:
    mutable QMutex m_mutex;
    QStringList m_messages;
};

} // namespace kiln_test

#define KILN_TEST_MAIN_IMPL(TestObject, AppType)                                                                       \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        kiln_test::prepareProcess();                                                                                   \
        AppType app(argc, argv);                                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return kiln_test::exec(&tc, argc, argv);                                                                       \
    }

/// For tests of widgets (offscreen platform).
#define KILN_TEST_MAIN(TestObject) KILN_TEST_MAIN_IMPL(TestObject, QApplication)
/// For tests without widgets.
#define KILN_TEST_GUILESS_MAIN(TestObject) KILN_TEST_MAIN_IMPL(TestObject, QCoreApplication)
