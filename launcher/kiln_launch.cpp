#include "kiln_launch.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QSettings>

#include <memory>

#include "kiln_amfclient_frame.h"
#include "kiln_auth.h"
#include "kiln_db.h"
#include "kiln_http.h"
#include "kiln_launcher_logging.h"
#include "kiln_log.h"
#include "kiln_logger.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_passloop.h"
#include "kiln_paths.h"
#include "kiln_service_wait.h"
#include "kiln_session_renewal.h"
#include "kiln_skin.h"
#include "kiln_splashscreen.h"
#include "kiln_tray.h"
#include "kiln_types.h"
#include "kiln_updateWidget.h"
#include "kiln_updaterequest.h"

using LoginInfo = kiln_general_types::AuthSet::LoginInfo;

namespace {

const char kEnglishLanguage[] = "kiln_amberfield_client_en_US.qm";
// The engine's request time-out while only the update check runs, and from the database on.
const int kUpdateCheckExpiration = 10;
const int kSessionExpiration = 60;

/// The pass ends the program: the restart loop catches it and ends normally.
[[noreturn]] void endProgram()
{
    throw kiln_passloop::kProgramEnd;
}

/// Skins have no splash picture of their own yet: a plain sheet of the splash screen's size then.
QPixmap splashPicture()
{
    QPixmap picture(QStringLiteral(":/logo/splash.png"));
    if (picture.isNull()) {
        picture = QPixmap(640, 240);
        picture.fill(Qt::white);
    }
    return picture;
}

/// Whether the defaults file reads as one: present, not empty, parsed, and naming the skin every start needs.
bool defaultsFileIsSound(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return false;
    const QSettings settings(path, QSettings::IniFormat);
    return settings.status() == QSettings::NoError
           && !settings.value(QStringLiteral("kiln.skin/current")).toString().isEmpty();
}

/// Says that the defaults file is damaged in the log and in a message box (its own program, so no skin is needed).
void reportDamagedDefaults(const QString& path)
{
    const QString text = QCoreApplication::translate("main", "The settings file %1 is damaged or empty; "
                                                             "install the client again.")
                             .arg(QDir::toNativeSeparators(path));
    qCCritical(lcLauncher).noquote() << text;
    kiln_launcher_log::write(kiln_log::Error, text);
    QProcess::startDetached(kiln_paths::applicationPath(QStringLiteral("kiln_messagebox_app")),
                            {text, QCoreApplication::translate("main", "app start")});
}

} // namespace

kiln_launch::kiln_launch()
{
    if (!QApplication::instance())
        throw "app exception";
    if (!defaultsFileIsSound(kiln_paths::defaultIniFile())) {
        reportDamagedDefaults(kiln_paths::defaultIniFile());
        throw "settings exception";
    }
    m_settings = new QSettings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    if (!kiln_skin::registerSkin(m_settings->value(QStringLiteral("kiln.skin/current")).toString())) {
        delete m_settings;
        m_settings = nullptr;
        throw "resource exception";
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/logo/taskbar.png")));
    // After a lost connection the next pass waits for the service behind its one notice (waitForService): the
    // windows end without a notice of their own.
    kiln_amfclient_frame::setServiceWaitAfterLoss(true);
    m_settings->setValue(QStringLiteral("kiln.general/orderlist"), QString());
    m_settings->sync();
}

kiln_launch::~kiln_launch()
{
    delete m_settings;
}

void kiln_launch::launch(LoginInfo*& keptLogin, QStringList strInputFiles)
{
    m_settings->sync();
    const QString skin = m_settings->value(QStringLiteral("kiln.skin/current")).toString();
    const QString version = m_settings->value(QStringLiteral("kiln.appversion/appversion")).toString();
    const QString logConfig = kiln_paths::applicationDir() + QStringLiteral("/amf4_log.conf");

    // Declared in the order of creation: a pass that ends the program frees them in reverse, as a normal end does.
    auto tray = std::make_unique<kiln_tray>(QIcon(QStringLiteral(":/logo/tray.png")));
    m_tray = tray.get();
    kiln_auth::setLanguage(kiln_auth::getCurrentLanguage());
    tray->setLoggedIn(false);
    tray->slotChangeLanguage();
    // After a lost connection a window built without the service would end at once and ask again, pass after pass.
    waitForService(keptLogin);

    auto logger = std::make_unique<kiln_logger>(logConfig);
    auto http = std::make_unique<kiln_http>();
    m_http = http.get();
    if (m_dispatchInterval > 0)
        http->setDispatchInterval(m_dispatchInterval);
    http->setLogger(logger->RegisterLogger(QStringLiteral("kiln_http")));
    connect(http.get(), &kiln_http::sigWriteLog, logger.get(), &kiln_logger::SlotWriteLog);
    http->setExpiration(kUpdateCheckExpiration);

    // Phase 1: the update check. An offered update runs its dialog inside this wait.
    auto loop = std::make_unique<QEventLoop>();
    m_loop = loop.get();
    auto updateWidget = std::make_unique<kiln_updateWidget>();
    m_updateWidget = updateWidget.get();
    updateWidget->hide();
    connect(updateWidget.get(), SIGNAL(SigNoNeedUpdate()), loop.get(), SLOT(quit()));
    connect(http.get(), SIGNAL(sigCheckUpdateRep(QJsonDocument)), updateWidget.get(),
            SLOT(OnCheckUpdate(QJsonDocument)));
    connect(http.get(), SIGNAL(sigGetUpdateInfo(QJsonDocument)), updateWidget.get(),
            SLOT(OnGetUpdateInfo(QJsonDocument)));
    connect(updateWidget.get(), SIGNAL(sigTransUpdateInfo(const QStringList&)), this,
            SLOT(onSaveUpdateInfo(const QStringList&)));
    checkUpdateBefore(updateWidget.get(), http.get());
    getUpdateInfo(updateWidget.get(), http.get());
    Q_EMIT sigUpdateCheckStarted(updateWidget.get());
    loop->exec();
    disconnect(updateWidget.get(), SIGNAL(SigNoNeedUpdate()), loop.get(), SLOT(quit()));

    // A kept record whose token the service refused needs a new log-in; without one the login dialog shows.
    if (keptLogin && keptLogin->Token.isEmpty() && !renewSession(*keptLogin)) {
        delete keptLogin;
        keptLogin = nullptr;
    }

    auto db = std::make_unique<kiln_db>();
    db->SetLogger(logger->RegisterLogger(QStringLiteral("kiln_db")));
    connect(db.get(), &kiln_db::SigWriteLog, logger.get(), &kiln_logger::SlotWriteLog);
    http->setExpiration(kSessionExpiration);

    // Phase 2: the log-in.
    auto auth = std::make_unique<kiln_auth>(db.get(), keptLogin == nullptr);
    if (keptLogin) {
        auth->autoLogin(*keptLogin);
        http->setUserLoginData(keptLogin->UserName, keptLogin->Password, keptLogin->Token, keptLogin->ClientId,
                               keptLogin->server.ServerUrl);
    } else {
        connect(tray.get(), SIGNAL(sigQuit()), auth.get(), SLOT(close()));
        connect(tray.get(), SIGNAL(sigRaise()), auth.get(), SLOT(slotRaise()));
        connect(auth.get(), &kiln_auth::sigClearServer, db.get(), &kiln_db::SlotClearAuthServerData);
        connect(auth.get(), SIGNAL(sigChangeLanguage()), tray.get(), SLOT(slotChangeLanguage()));
        connect(auth.get(), SIGNAL(sigLogin(kiln_general_types::AuthSet::LoginInfo)), loop.get(), SLOT(quit()));
        connect(auth.get(), SIGNAL(sigExit()), loop.get(), SLOT(quit()));
        Q_EMIT sigLoginDialogShown(auth.get());
        loop->exec();
        // The hidden dialog must not be the window a second start raises.
        auth->setWindowTitle(QStringLiteral("Skyvane Render Farm Hiding"));
        if (auth->result() != QDialog::Accepted)
            endProgram();
        disconnect(tray.get(), SIGNAL(sigQuit()), auth.get(), SLOT(close()));
        disconnect(tray.get(), SIGNAL(sigRaise()), auth.get(), SLOT(slotRaise()));
        tray->setVisible(true);
    }

    auto splash = std::make_unique<kiln_splashscreen>(QPixmap(), Qt::WindowFlags());
    splash->setPixmap(splashPicture());
    splash->show();
    splash->setTextItems({
        {QPoint(25, 185), QColor(5, 124, 190), tr("Loading...")},
        {QPoint(25, 210), QColor(102, 102, 102), tr("Copyright Skyvane Render Farm. All rights reserved.")},
        {QPoint(580, 210), QColor(102, 102, 102), QStringLiteral("V%1").arg(version)},
    });

    // Phase 3: the main window. A refused token can end it while it is still being built.
    bool sessionLost = false;
    connect(http.get(), &kiln_http::sigSessionLost, http.get(), [&sessionLost] { sessionLost = true; });
    auto window = std::make_unique<kiln_amfclient_frame>(http.get(), db.get(), auth.get(), logger.get(), tray.get(),
                                                         strInputFiles, nullptr);
    m_mainWindow = window.get();
    window->resize(1150, 700);
    tray->setLoggedIn(true);
    connect(window.get(), SIGNAL(sigChangedSkin()), tray.get(), SLOT(onChangedSkin()));
    window->onChangedSkin(skin);
    window->onInitWizard();
    showMainWindow(window.get());
    window->initialAnnounce();
    splash->finish(window.get());
    onInitLoaderWizard();

    connect(tray.get(), SIGNAL(sigLogout()), window.get(), SLOT(onLogout()));
    connect(tray.get(), SIGNAL(sigQuit()), window.get(), SLOT(onClose()));
    connect(tray.get(), SIGNAL(sigRaise()), window.get(), SLOT(onRaise()));
    connect(tray.get(), SIGNAL(sigShowSettings()), window.get(), SLOT(onSettings()));
    connect(window.get(), SIGNAL(sigChangeLanguage()), tray.get(), SLOT(slotChangeLanguage()));
    connect(window.get(), SIGNAL(sigLogout()), loop.get(), SLOT(quit()));
    connect(window.get(), SIGNAL(sigExit()), loop.get(), SLOT(quit()));
    connect(window.get(), SIGNAL(sigCheckUpdate()), this, SLOT(checkUpdateMain()));
    connect(window.get(), SIGNAL(sigUpdateIntroduction()), this, SLOT(updateIntroduction()));
    waitForMainWindow(window.get());

    disconnect(window.get(), SIGNAL(sigChangedSkin()), tray.get(), SLOT(onChangedSkin()));
    disconnect(tray.get(), SIGNAL(sigLogout()), window.get(), SLOT(onLogout()));
    disconnect(tray.get(), SIGNAL(sigQuit()), window.get(), SLOT(onClose()));
    disconnect(tray.get(), SIGNAL(sigRaise()), window.get(), SLOT(onRaise()));
    disconnect(tray.get(), SIGNAL(sigShowSettings()), window.get(), SLOT(onSettings()));

    switch (window->exitCode()) {
    case kiln_amfclient_frame::E_QUIT:
        tray->onQuit();
        window.reset();
        endProgram();
    case kiln_amfclient_frame::E_CONNECTION_LOST:
        tray->onQuit();
        if (!keptLogin)
            keptLogin = new LoginInfo;
        *keptLogin = auth->getLoginInfo();
        // The service no longer takes this token: the next pass logs in anew with the account.
        if (sessionLost)
            keptLogin->Token.clear();
        break;
    case kiln_amfclient_frame::E_LOGOUT:
        delete keptLogin;
        keptLogin = nullptr;
        break;
    case kiln_amfclient_frame::E_UPDATE:
        break;
    }
    window.reset();
    // The rest goes in reverse order of creation: splash, login, database, update dialog, wait, engine, logger,
    // tray icon.
    m_updateWidget = nullptr;
    m_loop = nullptr;
    m_http = nullptr;
    m_tray = nullptr;
}

void kiln_launch::waitForService(const LoginInfo* kept)
{
    if (!kept)
        return;
    kiln_service_wait wait(QUrl(kept->server.ServerUrl));
    connect(&wait, &kiln_service_wait::sigNoticeShown, this, &kiln_launch::sigServiceWaitShown);
    if (!wait.wait())
        endProgram();
}

void kiln_launch::showMainWindow(kiln_amfclient_frame* window)
{
    if (window->lostConnection()) // its start-up found the service gone: it has ended already
        return;
    window->show();
    // Not every window manager makes a newly shown window the active one, and without one nothing does: the window
    // asks for it, since tool tips and the keyboard go only to the active window.
    window->activateWindow();
}

void kiln_launch::waitForMainWindow(kiln_amfclient_frame* window)
{
    // A window that took the lost-connection road while it was built has ended already: the pass goes on at once.
    if (window->lostConnection())
        return;
    Q_EMIT sigMainWindowShown(window);
    m_loop->exec();
}

bool kiln_launch::renewSession(LoginInfo& kept)
{
    return kiln_session_renewal(m_http).renew(kept);
}

void kiln_launch::checkUpdateBefore(kiln_updateWidget* dialog, kiln_http* engine)
{
    kiln_updaterequest::checkUpdate(dialog, engine);
}

void kiln_launch::getUpdateInfo(kiln_updateWidget* dialog, kiln_http* engine)
{
    kiln_updaterequest::getUpdateInfo(dialog, engine);
}

void kiln_launch::checkUpdateMain()
{
    kiln_updateWidget* dialog = m_updateWidget;
    if (!dialog)
        return;
    auto disconnectBoth = [dialog] {
        QObject::disconnect(dialog, &kiln_updateWidget::SigNeedUpdate, nullptr, nullptr);
        QObject::disconnect(dialog, &kiln_updateWidget::SigNoNeedUpdate, nullptr, nullptr);
    };
    connect(dialog, &kiln_updateWidget::SigNeedUpdate, [this, disconnectBoth] {
        if (m_tray)
            m_tray->onQuit();
        if (m_mainWindow) {
            m_mainWindow->setExitCode(kiln_amfclient_frame::E_UPDATE);
            m_mainWindow->hide();
            m_mainWindow->close();
        }
        if (m_loop)
            m_loop->quit();
        disconnectBoth();
    });
    connect(dialog, &kiln_updateWidget::SigNoNeedUpdate, [this, disconnectBoth] {
        kiln_messagebox_dialog box(m_mainWindow.data());
        box.setText(tr("Current version is the latest version!"));
        box.setButtonVisible(QStringLiteral("ok"), true);
        box.exec();
        disconnectBoth();
    });
    checkUpdateBefore(dialog, m_http);
}

void kiln_launch::updateIntroduction()
{
    const QString ini = kiln_paths::defaultIniFile();
    kiln_messagebox_dialog box(m_mainWindow.data());
    box.setTitle(tr("Update Notes:"));
    box.setText(tr("Version:") + kiln_types::getValue(QStringLiteral("kiln.appversion/appversion"), ini));
    const bool english =
        kiln_types::getValue(QStringLiteral("kiln.general/language"), ini) == QLatin1String(kEnglishLanguage);
    // The notes only inform: the sub text hides the buttons, and the close button or Escape ends them.
    box.setSubText(strlstUpdateInfo.value(english ? 1 : 0));
    box.setGroupBoxTitleProrerty();
    box.exec();
}

void kiln_launch::onInitLoaderWizard()
{
    const QSettings settings(kiln_paths::defaultIniFile(), QSettings::IniFormat);
    if (settings.value(QStringLiteral("kiln.general/loaderWizard")).toInt() == 1)
        updateIntroduction();
}

void kiln_launch::onSaveUpdateInfo(const QStringList& strlstUpdateInfo)
{
    this->strlstUpdateInfo = strlstUpdateInfo;
}

QStringList kiln_launch::inputFilesOf(const QStringList& arguments, const QString& callerFolder)
{
    QStringList files;
    const QDir caller(callerFolder);
    for (const QString& argument : arguments) {
        if (!argument.isEmpty())
            files << QDir::cleanPath(caller.absoluteFilePath(argument));
    }
    return files;
}
