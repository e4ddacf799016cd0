// The start-up passes against the stand-in service: what each exit code of the main window leads to.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <new>

#include "ClientTranslation.h"
#include "LocalFarm.h"
#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "UpdateRoutes.h"
#include "kiln_amfclient_frame.h"
#include "kiln_auth.h"
#include "kiln_http.h"
#include "kiln_launch.h"
#include "kiln_passinput.h"
#include "kiln_passloop.h"
#include "kiln_paths.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_service_wait.h"
#include "kiln_session_renewal.h"
#include "kiln_splashscreen.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_updateWidget.h"

using LoginInfo = kiln_general_types::AuthSet::LoginInfo;

namespace {

/// What one pass saw and how it ended.
struct PassResult
{
    bool loginDialogShown = false;
    bool mainWindowShown = false;
    QSize windowSize;
    QStringList splashTexts;
    bool ended = false; ///< launch() threw the program's end
};

/// The stand-in away during a test: started again on its port when the test ends unless the test did, and the
/// wait for it retrying every 200 ms meanwhile.
class ServiceAway
{
public:
    explicit ServiceAway(localfarm::LocalFarm& farm)
        : m_farm(farm)
        , m_port(farm.http().port())
    {
        kiln_service_wait::setDefaultRetryInterval(200);
    }
    ~ServiceAway()
    {
        if (!restarted)
            m_farm.start(m_port);
        kiln_service_wait::setDefaultRetryInterval(10000);
    }
    quint16 port() const { return m_port; }
    bool restarted = false; ///< the test started the stand-in again itself

private:
    localfarm::LocalFarm& m_farm;
    const quint16 m_port;
};

/// The warnings and errors of the main program's category while it lives; every message also goes on to the
/// handler that was installed before.
class LauncherConsole
{
public:
    LauncherConsole() { s_previous = qInstallMessageHandler(&LauncherConsole::handle); }
    ~LauncherConsole() { qInstallMessageHandler(s_previous); }
    LauncherConsole(const LauncherConsole&) = delete;
    LauncherConsole& operator=(const LauncherConsole&) = delete;

    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && qstrcmp(context.category, "kiln.launcher") == 0)
            lines() << text;
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TestLaunchPasses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void exitCodeDecidesTheNextPass_data();
    void exitCodeDecidesTheNextPass();
    void restartLoopRunsLostConnectionLogoutAndRefusal();
    void updateFromTheWindowEndsWithTwoAndTheNextPassOffersIt();
    void updateCheckWithNothingNewSaysSo();
    void programEndIsNoFailure_data();
    void programEndIsNoFailure();
    void updateNotesHaveNoAnswerButtons();
    void goneServiceBringsOneNoticeUntilItIsBack();
    void passWithTheServiceStillGoneWaitsForItWithOneNotice();
    void quittingTheWaitEndsTheProgram();
    void lostServiceNoticeIsTitledByWhatItSays_data();
    void lostServiceNoticeIsTitledByWhatItSays();
    void passAfterTheServiceRestartedLogsInAnew();
    void refusedTokenLogsInAnew_data();
    void refusedTokenLogsInAnew();
    void renewalTakesOnlyAnAcceptedLogIn_data();
    void renewalTakesOnlyAnAcceptedLogIn();
    void commandLineScenesNameFilesWhereTheProgramStarted_data();
    void commandLineScenesNameFilesWhereTheProgramStarted();
    void commandLineScenesBelongToTheFirstPassOnly();

private:
    /// Lets the window's own requests (the user information) run every 50 ms, counts the connection as lost after
    /// two failures and the notice down from one second; ends the window with 1 when nothing ended it in time.
    static void shortenLostConnection(kiln_amfclient_frame* window);

    /// Runs one pass: logs in as the demo user when the dialog shows, then ends the window with @p exitCode
    /// (1 by closing it, as the title bar's close does once confirmed), or runs @p onWindow instead.
    PassResult runPass(LoginInfo*& kept, int exitCode, std::function<void(kiln_amfclient_frame*)> onWindow = {},
                       std::function<void(kiln_auth*)> onDialog = {});
    /// Runs a pass after a lost connection while the service is away: it starts again on @p port @p backAfter ms
    /// after the wait's notice shows (@p restarted tells whether it did; @p waited starts with the notice).
    PassResult runPassUntilTheServiceIsBack(LoginInfo*& kept, quint16 port, int backAfter, bool& restarted,
                                            QElapsedTimer& waited);
    /// Connects what runPass() does on the dialog and the window to @p launch; the caller runs it.
    void drivePass(kiln_launch& launch, PassResult& result, int exitCode,
                   std::function<void(kiln_amfclient_frame*)> onWindow, std::function<void(kiln_auth*)> onDialog);

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<localfarm::LocalFarm> m_farm;
};

void TestLaunchPasses::initTestCase()
{
    m_app = std::make_unique<TestAppFolder>();
    QVERIFY(TestSkin::installInto(m_app->path()));
    for (const QString& name : QDir(TestAppFolder::buildAppDir() + "/data").entryList({"*.db"}))
        QVERIFY(QFile::copy(TestAppFolder::buildAppDir() + "/data/" + name, m_app->filePath("data/" + name)));
    m_farm = std::make_unique<localfarm::LocalFarm>();
    QVERIFY(m_farm->start());
    const QString ini = m_app->iniFile();
    kiln_types::setValue("kiln.web/server", m_farm->baseUrl(), ini);
    kiln_types::setValue("kiln.web/update", m_farm->baseUrl() + localfarm::UpdateRoutes::clientCheckPath(), ini);
    kiln_types::setValue("kiln.web/update-info", m_farm->baseUrl() + localfarm::UpdateRoutes::notesPath(), ini);
    kiln_types::setValue("kiln.general/language", "kiln_amberfield_client_en_US.qm", ini);
    kiln_types::setValue("kiln.general/wizard", "0", ini);
}

void TestLaunchPasses::cleanup()
{
    m_farm->updates().clearReleases();
    qApp->setProperty("k", QVariant());
}

PassResult TestLaunchPasses::runPass(LoginInfo*& kept, int exitCode,
                                     std::function<void(kiln_amfclient_frame*)> onWindow,
                                     std::function<void(kiln_auth*)> onDialog)
{
    PassResult result;
    kiln_launch launch;
    drivePass(launch, result, exitCode, onWindow, onDialog);
    try {
        launch.launch(kept, QStringList());
    } catch (int code) {
        result.ended = code == 1;
    }
    return result;
}

void TestLaunchPasses::drivePass(kiln_launch& launch, PassResult& result, int exitCode,
                                 std::function<void(kiln_amfclient_frame*)> onWindow,
                                 std::function<void(kiln_auth*)> onDialog)
{
    launch.setDispatchInterval(10);
    connect(&launch, &kiln_launch::sigLoginDialogShown, this, [&result, onDialog](kiln_auth* dialog) {
        result.loginDialogShown = true;
        if (onDialog) {
            onDialog(dialog);
            return;
        }
        auto* login = dialog->findChild<QPushButton*>("btn_login");
        QTRY_VERIFY_WITH_TIMEOUT(login->isEnabled(), kiln_test::kEventBoundMs);
        auto* user = dialog->findChild<QComboBox*>("cmb_username");
        user->lineEdit()->selectAll();
        QTest::keyClicks(user->lineEdit(), localfarm::LocalFarm::demoUser());
        auto* password = dialog->findChild<QLineEdit*>("lne_password");
        password->clear();
        QTest::keyClicks(password, localfarm::LocalFarm::demoPassword());
        QTest::mouseClick(login, Qt::LeftButton);
    });
    connect(&launch, &kiln_launch::sigMainWindowShown, this, [&result, exitCode, onWindow](kiln_amfclient_frame* w) {
        result.mainWindowShown = true;
        result.windowSize = w->size();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* splash = qobject_cast<kiln_splashscreen*>(top)) {
                for (const SplashTextItem& item : splash->textItems())
                    result.splashTexts << item.text;
            }
        }
        if (onWindow) {
            onWindow(w);
            return;
        }
        // The window closed with this code: what its confirmed questions end in.
        QTimer::singleShot(0, w, [w, exitCode] {
            w->setExitCode(static_cast<kiln_amfclient_frame::E_CODE>(exitCode));
            if (exitCode == kiln_amfclient_frame::E_QUIT)
                w->close();
            else
                Q_EMIT w->sigLogout();
        });
    });
}

void TestLaunchPasses::exitCodeDecidesTheNextPass_data()
{
    QTest::addColumn<bool>("keptBefore");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("keptAfter");

    QTest::addRow("quit after the dialog ends the program") << false << 1 << true << true << false;
    QTest::addRow("log out drops the kept record") << true << 0 << false << false << false;
    QTest::addRow("lost connection keeps the log-in") << false << 3 << true << false << true;
    QTest::addRow("lost connection after an automatic log-in") << true << 3 << false << false << true;
    QTest::addRow("update keeps what there was") << true << 2 << false << false << true;
    QTest::addRow("update after the dialog") << false << 2 << true << false << false;
}

void TestLaunchPasses::exitCodeDecidesTheNextPass()
{
    QFETCH(bool, keptBefore);
    QFETCH(int, exitCode);
    QFETCH(bool, dialog);
    QFETCH(bool, ended);
    QFETCH(bool, keptAfter);

    LoginInfo* kept = nullptr;
    if (keptBefore) {
        // A record as a log-in of an earlier pass left it.
        LoginInfo* first = nullptr;
        runPass(first, kiln_amfclient_frame::E_CONNECTION_LOST);
        QVERIFY(first);
        kept = first;
        qApp->setProperty("k", QVariant());
    }
    const PassResult result = runPass(kept, exitCode);
    QCOMPARE(result.loginDialogShown, dialog);
    QVERIFY(result.mainWindowShown);
    QCOMPARE(result.windowSize, QSize(1150, 700));
    QCOMPARE(result.splashTexts.size(), 3);
    QCOMPARE(result.splashTexts.first(), QString("Loading..."));
    QCOMPARE(result.splashTexts.last(), QString("V4.0.0"));
    QCOMPARE(result.ended, ended);
    QCOMPARE(kept != nullptr, keptAfter);
    if (kept) {
        QCOMPARE(kept->UserName, localfarm::LocalFarm::demoUser());
        QVERIFY(!kept->Token.isEmpty());
    }
    delete kept;
}

void TestLaunchPasses::restartLoopRunsLostConnectionLogoutAndRefusal()
{
    // As the restart loop runs them: 3, then an automatic log-in; 0, then the dialog again, which is refused.
    LoginInfo* kept = nullptr;
    QVERIFY(!runPass(kept, 3).ended);
    QVERIFY(kept);
    const QString token = kept->Token;
    qApp->setProperty("k", QVariant());

    PassResult second = runPass(kept, 3);
    QVERIFY(!second.loginDialogShown);
    QVERIFY(kept);
    QCOMPARE(kept->Token, token);

    PassResult third = runPass(kept, 0);
    QVERIFY(!third.loginDialogShown);
    QVERIFY(!kept);
    qApp->setProperty("k", QVariant());

    PassResult refused =
        runPass(kept, 1, {}, [](kiln_auth* dialog) { QTimer::singleShot(0, dialog, [dialog] { dialog->close(); }); });
    QVERIFY(refused.loginDialogShown);
    QVERIFY(!refused.mainWindowShown);
    QVERIFY(refused.ended);
    QVERIFY(!kept);
}

void TestLaunchPasses::updateFromTheWindowEndsWithTwoAndTheNextPassOffersIt()
{
    LoginInfo* kept = nullptr;
    localfarm::ClientRelease release;
    release.version = "9.0.0";
    release.url = m_farm->updates().servePackage("installer.run", "#!/bin/sh\n");
    release.md5 = localfarm::UpdateRoutes::md5Hex("#!/bin/sh\n");
    release.enNotes = "New things";
    release.zhNotes = "新东西";
    int windowCode = -1;
    const PassResult first = runPass(kept, -1, [this, release, &windowCode](kiln_amfclient_frame* w) {
        // The service offers a newer client only now; the menu's check finds it.
        m_farm->updates().setClientRelease(release);
        connect(w, &kiln_amfclient_frame::sigExit, w, [w, &windowCode] { windowCode = w->exitCode(); });
        Q_EMIT w->sigCheckUpdate();
    });
    QVERIFY(first.mainWindowShown);
    QVERIFY(!first.ended);
    QCOMPARE(windowCode, int(kiln_amfclient_frame::E_UPDATE));

    // The next pass shows the update dialog before anything else; declining it goes on to the log-in.
    bool offered = false;
    kiln_launch launch;
    launch.setDispatchInterval(10);
    connect(&launch, &kiln_launch::sigUpdateCheckStarted, this, [&offered](kiln_updateWidget* dialog) {
        connect(dialog, &kiln_updateWidget::SigNeedUpdate, dialog, [dialog, &offered] {
            offered = true;
            QTimer::singleShot(0, dialog, &kiln_updateWidget::OnQuit);
        });
    });
    bool dialogShown = false;
    connect(&launch, &kiln_launch::sigLoginDialogShown, this, [&dialogShown](kiln_auth* dialog) {
        dialogShown = true;
        QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
    });
    bool ended = false;
    try {
        launch.launch(kept, QStringList());
    } catch (int code) {
        ended = code == 1;
    }
    QVERIFY(offered);
    QVERIFY(dialogShown);
    QVERIFY(ended);
}

void TestLaunchPasses::updateCheckWithNothingNewSaysSo()
{
    LoginInfo* kept = nullptr;
    MessageBoxCapture capture;
    const PassResult pass = runPass(kept, -1, [&capture](kiln_amfclient_frame* w) {
        Q_EMIT w->sigCheckUpdate();
        QTimer::singleShot(0, w, [w, &capture] {
            QTRY_COMPARE_WITH_TIMEOUT(capture.count(), 1, kiln_test::kEventBoundMs);
            w->setExitCode(kiln_amfclient_frame::E_QUIT);
            w->close();
        });
    });
    QVERIFY(pass.mainWindowShown);
    QCOMPARE(capture.count(), 1);
    const MessageBoxCapture::Shown& shown = capture.shown().first();
    QCOMPARE(shown.text, QStringLiteral("This is the latest version."));
    // The box of the form with its OK button shown: OK and Cancel, and no title of its own.
    const QStringList both{"btn_ok", "btn_cancel"};
    QCOMPARE(shown.visibleButtons, both);
    QVERIFY(shown.title.isEmpty());
}

void TestLaunchPasses::programEndIsNoFailure_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("console");
    QTest::addRow("quit confirmed from the menu") << "quit" << 0 << QStringList();
    QTest::addRow("login dialog closed") << "refused" << 0 << QStringList();
    QTest::addRow("login dialog left with Escape") << "escaped" << 0 << QStringList();
    QTest::addRow("start-up error") << "text" << 1 << QStringList{"resource exception"};
    QTest::addRow("out of memory") << "memory" << 1 << QStringList{std::bad_alloc().what()};
}

// Through the restart loop of the main program: a quit or a refused log-in ends it normally and silently; only a
// failure ends it with 1 and a console line.
void TestLaunchPasses::programEndIsNoFailure()
{
    QFETCH(QString, ending);
    QFETCH(int, status);
    QFETCH(QStringList, console);
    LoginInfo* kept = nullptr;
    MessageBoxCapture confirmation("btn_ok");
    LauncherConsole capture;
    LauncherConsole::lines().clear();
    int passes = 0;
    bool stuck = false;
    const int result = kiln_passloop::run([&]() -> bool {
        if (++passes > 1)
            return false; // a second pass would mean the end was missed
        if (ending == "text")
            throw "resource exception";
        if (ending == "memory")
            throw std::bad_alloc();
        PassResult seen;
        kiln_launch launch;
        if (ending == "refused") {
            drivePass(launch, seen, -1, {},
                      [](kiln_auth* dialog) { QTimer::singleShot(0, dialog, [dialog] { dialog->close(); }); });
        } else if (ending == "escaped") {
            drivePass(launch, seen, -1, {}, [&stuck](kiln_auth* dialog) {
                QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
                // A pass that still waits then would run on without a window: noted, and ended as a close would.
                QTimer::singleShot(kiln_test::kEventBoundMs, dialog, [dialog, &stuck] {
                    stuck = true;
                    dialog->close();
                });
            });
        } else {
            // The main menu's quit, answered "OK" in its question.
            drivePass(launch, seen, -1,
                      [](kiln_amfclient_frame* w) { QTimer::singleShot(0, w, &kiln_amfclient_frame::onClose); }, {});
        }
        launch.launch(kept, QStringList());
        return true;
    });
    QCOMPARE(passes, 1);
    QVERIFY2(!stuck, "the pass went on waiting with the dialog gone");
    QCOMPARE(result, status);
    QCOMPARE(LauncherConsole::lines(), console);
    if (ending == "quit")
        QCOMPARE(confirmation.count(), 1);
    delete kept;
}

void TestLaunchPasses::updateNotesHaveNoAnswerButtons()
{
    kiln_types::setValue("kiln.appversion/appversion", "4.0.11", m_app->iniFile());
    MessageBoxCapture boxes(QStringLiteral("btn_close"));
    kiln_launch launch;
    launch.updateIntroduction();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown().first().title, QString("Update Notes:"));
    QCOMPARE(boxes.shown().first().text, QString("Version:4.0.11"));
    QVERIFY(boxes.shown().first().visibleButtons.isEmpty());
}

void TestLaunchPasses::shortenLostConnection(kiln_amfclient_frame* window)
{
    window->setLostConnectionCountdown(1);
    kiln_http::getInstance()->setLostConnectionLimit(2);
    window->setUserInfoInterval(50);
    QTimer::singleShot(20000, window, [window] {
        window->setExitCode(kiln_amfclient_frame::E_QUIT);
        window->close();
    });
}

PassResult TestLaunchPasses::runPassUntilTheServiceIsBack(LoginInfo*& kept, quint16 port, int backAfter,
                                                          bool& restarted, QElapsedTimer& waited)
{
    PassResult result;
    kiln_launch launch;
    drivePass(launch, result, kiln_amfclient_frame::E_LOGOUT, {}, {});
    connect(&launch, &kiln_launch::sigServiceWaitShown, this, [&, port, backAfter](kiln_messagebox_dialog*) {
        waited.start();
        QTimer::singleShot(backAfter, this, [&, port] { restarted = m_farm->start(port); });
    });
    try {
        launch.launch(kept, QStringList());
    } catch (int code) {
        result.ended = code == 1;
    }
    return result;
}

void TestLaunchPasses::goneServiceBringsOneNoticeUntilItIsBack()
{
    // The service goes away under the window: the failed requests reach the count and the window ends at once,
    // without a notice of its own; the next pass waits for the service behind one notice, which says what the
    // client does, and goes on with the kept record once the service is back. From the loss to the return the
    // user reads that one notice, and none asks for a restart.
    LoginInfo* kept = nullptr;
    const auto freeKept = qScopeGuard([&kept] { delete kept; });
    ServiceAway away(*m_farm);
    MessageBoxCapture boxes{QString()};
    const PassResult lost = runPass(kept, -1, [this](kiln_amfclient_frame* w) {
        shortenLostConnection(w);
        m_farm->stop();
    });
    QVERIFY(lost.mainWindowShown);
    QVERIFY2(!lost.ended, "the lost connection ended the program");
    QVERIFY(kept);
    QVERIFY(!kept->Token.isEmpty());
    qApp->setProperty("k", QVariant());

    QElapsedTimer waited;
    const PassResult next = runPassUntilTheServiceIsBack(kept, away.port(), 1000, away.restarted, waited);
    QVERIFY(away.restarted);
    QVERIFY(!next.ended);
    QVERIFY2(next.mainWindowShown, "the client did not come back with the service");
    QVERIFY(!next.loginDialogShown);
    QStringList texts;
    for (const auto& box : boxes.shown())
        texts << box.text;
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains("cannot be reached") && texts.first().contains("tries again"),
             qPrintable(texts.first()));
    QVERIFY2(!texts.first().contains("restart"), qPrintable(texts.first()));
}

void TestLaunchPasses::passWithTheServiceStillGoneWaitsForItWithOneNotice()
{
    // The pass after a lost connection finds the service still gone: it waits for it behind one notice, trying
    // again by itself, and goes on with the kept record once the service is back. No lost-connection box, no window
    // built without the service, no pass after pass.
    LoginInfo* kept = nullptr;
    const auto freeKept = qScopeGuard([&kept] { delete kept; });
    QVERIFY(!runPass(kept, kiln_amfclient_frame::E_CONNECTION_LOST).ended);
    QVERIFY(kept);
    QVERIFY(!kept->server.ServerUrl.isEmpty());
    ServiceAway away(*m_farm);
    m_farm->stop();
    MessageBoxCapture boxes{QString()};
    // Several retries go by behind the one notice; then the service is back.
    QElapsedTimer waited;
    const PassResult result = runPassUntilTheServiceIsBack(kept, away.port(), 1500, away.restarted, waited);
    QVERIFY(away.restarted);
    QVERIFY(waited.isValid());
    QVERIFY(waited.elapsed() >= 1500);
    QVERIFY(!result.ended);
    QVERIFY2(result.mainWindowShown, "the pass did not go on once the service was back");
    QCOMPARE(boxes.count(), 1);
    QVERIFY2(boxes.shown().first().text.contains("cannot be reached"), qPrintable(boxes.shown().first().text));
    QVERIFY(!result.loginDialogShown);
}

void TestLaunchPasses::quittingTheWaitEndsTheProgram()
{
    LoginInfo* kept = nullptr;
    const auto freeKept = qScopeGuard([&kept] { delete kept; });
    QVERIFY(!runPass(kept, kiln_amfclient_frame::E_CONNECTION_LOST).ended);
    ServiceAway away(*m_farm);
    m_farm->stop();
    MessageBoxCapture boxes(QStringLiteral("btn_cancel"));
    const PassResult result = runPass(kept, kiln_amfclient_frame::E_LOGOUT);
    QVERIFY(result.ended);
    QVERIFY(!result.mainWindowShown);
    QCOMPARE(boxes.count(), 1);
}

void TestLaunchPasses::lostServiceNoticeIsTitledByWhatItSays_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addRow("en_US") << "en_US" << QStringLiteral("Connection lost");
    QTest::addRow("zh_CN") << "zh_CN" << QStringLiteral("连接已断开");
    QTest::addRow("zh_TW") << "zh_TW" << QStringLiteral("連線已中斷");
}

void TestLaunchPasses::lostServiceNoticeIsTitledByWhatItSays()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    const ClientTranslation translation(language);
    QVERIFY(translation.isLoaded());
    // A port nothing listens on: every probe is refused at once.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    MessageBoxCapture boxes(QStringLiteral("btn_cancel"));
    kiln_service_wait wait(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    QVERIFY(!wait.wait());
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown().first().title, title);
    QCOMPARE(boxes.shown().first().windowTitle, title);
}

void TestLaunchPasses::passAfterTheServiceRestartedLogsInAnew()
{
    // The service came back after a lost connection but forgot its sessions: the kept token is refused while the
    // window is being built, that pass ends without its window, and the one after it logs in anew.
    LoginInfo* kept = nullptr;
    const auto freeKept = qScopeGuard([&kept] { delete kept; });
    QVERIFY(!runPass(kept, kiln_amfclient_frame::E_CONNECTION_LOST).ended);
    m_farm->forgetTokens();
    MessageBoxCapture boxes(QStringLiteral("btn_ok"));
    const PassResult refused = runPass(kept, kiln_amfclient_frame::E_QUIT);
    QVERIFY(!refused.mainWindowShown);
    QVERIFY(!refused.ended);
    // The client logs in anew by itself: no notice asks the user to do anything.
    QCOMPARE(boxes.count(), 0);
    QVERIFY(kept);
    QVERIFY2(kept->Token.isEmpty(), "the refused token was kept for the next pass");

    const int logins = m_farm->http().requestCount("/api/web/v1/user/login");
    const PassResult next = runPass(kept, kiln_amfclient_frame::E_LOGOUT);
    QVERIFY(next.mainWindowShown);
    QVERIFY(!next.loginDialogShown);
    QCOMPARE(m_farm->http().requestCount("/api/web/v1/user/login"), logins + 1);
}

void TestLaunchPasses::refusedTokenLogsInAnew_data()
{
    QTest::addColumn<bool>("accountAccepted");
    QTest::addRow("the service takes the account") << true;
    QTest::addRow("the service refuses the account: the dialog") << false;
}

void TestLaunchPasses::refusedTokenLogsInAnew()
{
    // The service forgets its sessions under the window (as a restart does): the refused token takes the
    // lost-connection road, and the next pass logs in anew with the kept account, without the dialog.
    QFETCH(bool, accountAccepted);
    LoginInfo* kept = nullptr;
    MessageBoxCapture boxes{QString()};
    const PassResult lost = runPass(kept, -1, [this](kiln_amfclient_frame* w) {
        shortenLostConnection(w);
        m_farm->forgetTokens();
    });
    QVERIFY2(!lost.ended, "the refused token ended the program");
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(lost.mainWindowShown, true);
    QVERIFY(kept);
    qApp->setProperty("k", QVariant());

    if (!accountAccepted)
        m_farm->addUser(localfarm::LocalFarm::demoUser(), "changed elsewhere");
    const auto restore = qScopeGuard(
        [this] { m_farm->addUser(localfarm::LocalFarm::demoUser(), localfarm::LocalFarm::demoPassword()); });
    const int logins = m_farm->http().requestCount("/api/web/v1/user/login");
    QString acceptedToken;
    const PassResult next = runPass(
        kept, -1,
        [this, &acceptedToken](kiln_amfclient_frame* w) {
            // The window's requests go with the new token, and the service takes them.
            shortenLostConnection(w);
            connect(kiln_http::getInstance(), &kiln_http::sigUserInfoRep, w,
                    [this, w, &acceptedToken](kiln_httpparam, QJsonDocument doc) {
                        if (doc.object().value("ret").toInt() != 0 || !acceptedToken.isEmpty())
                            return;
                        acceptedToken = m_farm->http().requests("/api/web/v1/user/info").last().param("token");
                        w->setExitCode(kiln_amfclient_frame::E_CONNECTION_LOST);
                        Q_EMIT w->sigLogout();
                    });
        },
        [](kiln_auth* dialog) { QTimer::singleShot(0, dialog, [dialog] { dialog->close(); }); });
    QCOMPARE(m_farm->http().requestCount("/api/web/v1/user/login"), logins + 1);
    QCOMPARE(next.loginDialogShown, !accountAccepted);
    QCOMPARE(next.mainWindowShown, accountAccepted);
    if (accountAccepted) {
        QVERIFY(kept);
        QVERIFY(!kept->Token.isEmpty());
        QCOMPARE(acceptedToken, kept->Token);
    } else {
        QVERIFY(next.ended);
        QVERIFY(!kept);
    }
    delete kept;
}

void TestLaunchPasses::renewalTakesOnlyAnAcceptedLogIn_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("renewed");
    QTest::addRow("accepted") << localfarm::LocalFarm::demoPassword() << false << true;
    QTest::addRow("wrong password") << "changed elsewhere" << false << false;
    QTest::addRow("no answer in time") << localfarm::LocalFarm::demoPassword() << true << false;
}

void TestLaunchPasses::renewalTakesOnlyAnAcceptedLogIn()
{
    QFETCH(QString, password);
    QFETCH(bool, silent);
    QFETCH(bool, renewed);
    const QString loginPath = "/api/web/v1/user/login";
    if (silent)
        m_farm->http().setFault(loginPath, localfarm::HttpServer::Fault::NeverAnswer);
    const auto restore =
        qScopeGuard([this, loginPath] { m_farm->http().setFault(loginPath, localfarm::HttpServer::Fault::None); });
    kiln_http engine;
    engine.setDispatchInterval(10);
    LoginInfo login;
    login.UserName = localfarm::LocalFarm::demoUser();
    login.Password = password;
    login.server.ServerUrl = m_farm->baseUrl();
    login.Path = "/kept";
    kiln_session_renewal renewal(&engine);
    renewal.setAnswerTime(300);
    QCOMPARE(renewal.renew(login), renewed);
    if (renewed) {
        QVERIFY(!login.Token.isEmpty());
        QCOMPARE(login.Path, QString("/studio_demo"));
        QVERIFY(!login.ClientId.isEmpty());
    } else {
        QVERIFY(login.Token.isEmpty());
        QCOMPARE(login.Path, QString("/kept"));
    }
}

void TestLaunchPasses::commandLineScenesNameFilesWhereTheProgramStarted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");
    QTest::addRow("relative") << QStringList{"samples/interior.max"}
                              << QStringList{"/home/ann/work/samples/interior.max"};
    QTest::addRow("up and down") << QStringList{"../shots/./a.max"} << QStringList{"/home/ann/shots/a.max"};
    QTest::addRow("absolute stays") << QStringList{"/srv/scenes/b.ma"} << QStringList{"/srv/scenes/b.ma"};
    QTest::addRow("empty dropped") << QStringList{"", "c.max"} << QStringList{"/home/ann/work/c.max"};
    QTest::addRow("none") << QStringList{} << QStringList{};
}

void TestLaunchPasses::commandLineScenesNameFilesWhereTheProgramStarted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QCOMPARE(kiln_launch::inputFilesOf(arguments, "/home/ann/work"), files);
}

void TestLaunchPasses::commandLineScenesBelongToTheFirstPassOnly()
{
    kiln_passinput input("/home/ann/work");
    const QStringList arguments{"samples/interior.max", "/srv/scenes/b.ma"};
    QCOMPARE(input.take(arguments), QStringList({"/home/ann/work/samples/interior.max", "/srv/scenes/b.ma"}));
    // The passes after a lost connection and after a log-out and a new log-in get the same command line.
    QCOMPARE(input.take(arguments), QStringList());
    QCOMPARE(input.take(arguments), QStringList());
}

KILN_TEST_MAIN(TestLaunchPasses)
#include "TestLaunchPasses.moc"
