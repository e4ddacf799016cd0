// Files dropped on the scene page from another program, on an X server of the test's own (Xvfb): the program
// (test_sceneanalysis_xdnd_source) hands its file list over while its drag runs and answers nothing once it has
// dropped, as a program that quits right after its drop does.
#include <QProcess>
#include <QSignalSpy>
#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EngineFixture.h"
#include "ProjectAnswerer.h"
#include "ScreenPosition.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_testmain.h"

namespace {

/// An X server of the process's own, started before the application object connects to a display.
class OwnXServer
{
public:
    /// Starts Xvfb; on success DISPLAY names it.
    OwnXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // The server ends with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24", nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        QByteArray number;
        char c = 0;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number.append(c);
        close(fds[0]);
        if (!number.isEmpty())
            qputenv("DISPLAY", ":" + number);
        m_started = !number.isEmpty();
    }
    ~OwnXServer()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    bool isStarted() const { return m_started; }

private:
    pid_t m_pid = -1;
    bool m_started = false;
};

bool g_onOwnDisplay = false;

/// Every reply, event and error the X server has for this process so far is in the application's hands.
void catchUpWithXServer()
{
    xcb_connection_t* connection = QX11Info::connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    QCoreApplication::processEvents();
}

} // namespace

class TestSceneDropFromProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!g_onOwnDisplay)
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it)");
        m_fixture.reset(new EngineFixture([this] {
            m_page.reset(new kiln_sceneanalysis_widget(nullptr));
            return m_page->service();
        }));
        QVERIFY(m_fixture->isValid());
        Q_EMIT m_page->service()->sigLoadProject(EngineFixture::allProjects());
        m_fixture->setConcurrency(0);
        const QMutexLocker lock(&m_page->service()->data().settingsLock);
        m_page->service()->data().general.showSelectProjDialog = true;
    }
    void cleanup()
    {
        m_page.reset();
        m_fixture.reset();
    }

    // The paths came as the drag entered: the drop uses them and asks the program nothing more, so the prompt
    // comes at once and the drop's end reaches the program while it still runs (an answer to a program already
    // gone is an X error).
    void aDropFromAProgramThatQuitsRightAfterItPromptsAtOnce()
    {
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        ProjectAnswerer answerer;
        answerer.set("p4000", false, true);
        QSignalSpy scans(m_page.get(), &kiln_sceneanalysis_widget::sigScanDrop);
        const kiln_test::WarningCapture warnings;
        const QPoint at = screen_position::of(m_page.get()) + QPoint(40, 40);
        const QStringList files{"/a/gone.max", "/a/too.max"};
        QProcess source;
        source.setProcessChannelMode(QProcess::ForwardedChannels);
        // The program waits up to 4.5 s for the drop's end, less than the display's 5 s wait for an answer.
        source.start(
            QCoreApplication::applicationDirPath() + "/test_sceneanalysis_xdnd_source",
            QStringList{QString::number(m_page->winId()), QString::number(at.x()), QString::number(at.y()), "4500"}
                + files);
        QVERIFY(source.waitForStarted());

        QTRY_COMPARE_WITH_TIMEOUT(scans.size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(scans.first().at(0).toStringList(), files);
        QCOMPARE(scans.first().at(1).toString(), QString("p4000"));
        QCOMPARE(answerer.shown().size(), 1);
        // Well above a prompt's time on a loaded machine, below the display's 5 s wait for a program that no longer
        // answers.
        QVERIFY2(answerer.shown().first().atMs < 4000,
                 qPrintable(
                     QStringLiteral("the prompt came %1 ms after the drag began").arg(answerer.shown().first().atMs)));
        QVERIFY(kiln_test::waitForExit(source, kiln_test::kEventBoundMs));
        QCOMPARE(source.exitCode(), 0); // 0: the drop's end reached it; 2: it quit without
        catchUpWithXServer();
        QCOMPARE(warnings.matching("BadWindow"), QStringList());
    }

private:
    std::unique_ptr<kiln_sceneanalysis_widget> m_page;
    std::unique_ptr<EngineFixture> m_fixture;
};

int main(int argc, char* argv[])
{
    kiln_test::prepareProcess();
    const OwnXServer server;
    g_onOwnDisplay = server.isStarted();
    qputenv("QT_QPA_PLATFORM", g_onOwnDisplay ? "xcb" : "offscreen");
    // No OpenGL: the test draws nothing, and the GL libraries leave allocations behind as they are unloaded.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    TestSceneDropFromProgram test;
    return kiln_test::exec(&test, argc, argv);
}
#include "TestSceneDropFromProgram.moc"
