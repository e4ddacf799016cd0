#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "kiln_auth_types.h"

class QEventLoop;
class QSettings;
class kiln_amfclient_frame;
class kiln_auth;
class kiln_http;
class kiln_messagebox_dialog;
class kiln_tray;
class kiln_updateWidget;

/**
 * One start-up pass of the main program: skin, tray icon, language, logger, HTTP engine, the update check, the
 * local database, the log-in (automatic with a kept record, else the login dialog), the splash screen and the main
 * window, then the wait until the window ends. The window's exit code decides the next pass: launch() returns for
 * a log-out (0, the kept record is dropped), an update (2) or a lost connection (3, the record is kept for an
 * automatic log-in; when the service refused its token the record keeps no token, and the next pass logs in
 * anew with its account, showing the login dialog only when that fails), and throws kiln_passloop::kProgramEnd
 * when the program ends (quit, or a login dialog closed unaccepted).
 *
 * Every wait is a local event loop; the sig*Shown signals are emitted just before each wait runs, so a caller
 * (the tests) can act on the dialog or window of that phase.
 */
class kiln_launch : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_launch)

public:
    /// Loads the settings and registers the skin; throws "app exception" without an application object and
    /// "resource exception" when the skin cannot be registered.
    kiln_launch();
    ~kiln_launch() override;

    /// The HTTP engine's dispatch interval for the passes (the engine's own default when not set); for tests.
    void setDispatchInterval(int ms) { m_dispatchInterval = ms; }

    /// The scene files of the command line (@p arguments without the program) as absolute paths: a relative one
    /// names a file below @p callerFolder, where the program was started, not below the application folder that
    /// the passes make current.
    static QStringList inputFilesOf(const QStringList& arguments, const QString& callerFolder);

Q_SIGNALS:
    /// The update check was sent; the wait for its answer runs next.
    void sigUpdateCheckStarted(kiln_updateWidget* dialog);
    /// The login dialog is shown; the wait for a log-in or its close runs next.
    void sigLoginDialogShown(kiln_auth* dialog);
    /// The service did not answer at the start of a pass after a lost connection: the notice of the wait for it.
    void sigServiceWaitShown(kiln_messagebox_dialog* notice);
    /// The main window is shown; the wait for its end runs next.
    void sigMainWindowShown(kiln_amfclient_frame* window);

public Q_SLOTS:
    void launch(kiln_general_types::AuthSet::LoginInfo*& keptLogin, QStringList strInputFiles);
    void checkUpdateBefore(kiln_updateWidget* dialog, kiln_http* engine);
    void getUpdateInfo(kiln_updateWidget* dialog, kiln_http* engine);
    /// The main window's update check: a newer client ends the window with exit code 2, else a message says so.
    void checkUpdateMain();
    /// The notes of the installed version over the main window, in the language in force.
    void updateIntroduction();
    /// Shows the update notes when the loader asked for them ("kiln.general/loaderWizard" = 1).
    void onInitLoaderWizard();
    void onSaveUpdateInfo(const QStringList& strlstUpdateInfo);

private:
    /// A new log-in with @p kept's account; true with @p kept renewed when the service accepted it.
    bool renewSession(kiln_general_types::AuthSet::LoginInfo& kept);
    /// After a lost connection (@p kept set): waits for the service with one notice; ends the program when the user
    /// chooses to quit there.
    void waitForService(const kiln_general_types::AuthSet::LoginInfo* kept);
    /// Shows the main window, unless its start-up has ended it already, as the active window.
    void showMainWindow(kiln_amfclient_frame* window);
    /// Runs the main window's phase of the pass until the window ends.
    void waitForMainWindow(kiln_amfclient_frame* window);

    QSettings* m_settings = nullptr;
    kiln_updateWidget* m_updateWidget = nullptr;
    kiln_http* m_http = nullptr;
    QPointer<kiln_amfclient_frame> m_mainWindow;
    kiln_tray* m_tray = nullptr;
    QEventLoop* m_loop = nullptr;
    QStringList strlstUpdateInfo;
    int m_dispatchInterval = 0;
};
