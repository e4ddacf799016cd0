#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "kiln_auth_types.h"
#include "kiln_connection_watch.h"
#include "kiln_general_set.h"
#include "kiln_httpparam.h"
#include "kiln_project_types.h"

class KILNDownloadProxy;
class KILNDownloadWidget;
class KILNWebsocket;
class kiln_download_transfer;
class kiln_transfer;
class KILN_ScrollText;
class kiln_balance_widget;
class kiln_http_proxy;
class kiln_web_proxy;
class KNDbFrame;
class KNUploadFrame;
class kiln_configuration_widget;
class kiln_pluginassist;
class kiln_rendercore;
class kiln_sceneanalysis_widget;
class KNUploadWidget;
class kiln_project;
class kiln_loadingWgt;
class QAction;
class QTranslator;
class kiln_auth;
class kiln_db;
class kiln_http;
class kiln_logger;
class kiln_tray;
class kiln_userdata_guard;
class kiln_wizard;

namespace Ui {
class MainWindow;
class Form;
} // namespace Ui

/**
 * The client's main window and the owner of every page and service object of the client. The main program builds
 * one after each log-in, shows it and waits until it emits sigExit() or sigLogout(); exitCode() then tells the main
 * program what comes next (E_CODE). The logger, tray icon, HTTP engine, login dialog and database belong to the
 * main program and survive the window.
 *
 * The window is frameless: its own title bar carries the user, balance, recharge, settings, menu, minimise,
 * maximise and close buttons; the info bar at the bottom shows the contact, hot line, plug-in status and version,
 * and a ticker above it the service's announcements, fetched hourly.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_amfclient_frame : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_amfclient_frame)

public:
    /// Why the window ended: what the main program does next.
    enum E_CODE {
        E_LOGOUT = 0,          ///< the login dialog again
        E_QUIT = 1,            ///< the program ends
        E_UPDATE = 2,          ///< the update dialog first
        E_CONNECTION_LOST = 3, ///< an automatic log-in with the same account
    };
    Q_ENUM(E_CODE)

    /**
     * Builds the window (hidden) and the components of the client, registers their loggers and hands the scene
     * files of @p inputFiles to the scene page. The log-in in force is the one @p auth holds; the login object
     * also owns the interface language. @p parent is ignored: the window is always a top-level window.
     */
    kiln_amfclient_frame(kiln_http* http, kiln_db* db, kiln_auth* auth, kiln_logger* logger, kiln_tray* tray,
                         QStringList inputFiles, QWidget* parent = nullptr);
    ~kiln_amfclient_frame() override;

    E_CODE exitCode() const { return m_exitCode; }
    /// True when another session of the user holds the user's data, or it cannot be locked: the window has built
    /// nothing, has raised that session's window or told the user, and ends with E_QUIT. Never for a window of the
    /// main program, which holds the data from its start.
    bool userDataInUse() const { return !m_userData; }
    /// True once the window took the lost-connection road; it can happen while the constructor still runs.
    bool lostConnection() const { return m_lostConnectionHandled; }
    void setExitCode(E_CODE code) { m_exitCode = code; }

    /**
     * Whether the program that builds the windows waits for the service after a lost connection, behind a notice
     * of its own (the main program does). A window then ends at once on a lost connection, without the
     * lost-connection notice, so that the user reads one notice from the loss to the service's return and none
     * that asks for a restart the client makes itself. Off unless set; it holds for the windows built after.
     */
    static void setServiceWaitAfterLoss(bool waits);

    /// The first fetch of the announcements, once the window is shown.
    void initialAnnounce();
    /// Whether the settings advise reminding the user of the 3ds Max plug-in (false until the settings exist).
    bool NeedRemindUserToInstallMAXPlugin();

    /**
     * The folder of @p subFolder (a path from service data, leading "/" allowed) under @p base; empty when there
     * is no base folder or when the sub-folder has a ".." or an absolute part.
     */
    static QString resultFolder(const QString& base, const QString& subFolder);
    /// The download root of a job of project @p projectId, as the download page computes it for the job's frames.
    QString downloadRoot(const QString& projectId) const;

    const kiln_general_types::GeneralSet& generalSet() const { return m_generalSet; }
    /// The portal key last issued by the service (empty until one arrived).
    QString authKey() const { return m_authKey; }
    /// The HTTP bridge the window owns.
    kiln_http_proxy* httpProxy() const { return m_httpProxy; }
    /// The current-project bar in the corner of the page tabs.
    kiln_project* projectBar() const { return m_projectBar; }
    /// The download page in the download tab.
    KILNDownloadWidget* downloadPage() const { return m_downloadPage; }
    /// The window's components under the names its wiring is described with ("http", "settings", "renderCore",
    /// "scenePage->service()", "downloadPage->proxy()", ...), for checks of that wiring; the window keeps them.
    QMap<QString, QObject*> components();
    /// The download bridge's rows with the download page's proxy, both ways.
    static void joinDownloadTransfer(KILNDownloadProxy* proxy, kiln_download_transfer* bridge);
    /// The HTTP bridge's output-file and archive rows with the download page's proxy.
    static void joinOutputFiles(KILNDownloadProxy* proxy, kiln_http_proxy* http);

    // Test hooks: the production intervals are the defaults.
    void setUserInfoInterval(int ms);             ///< 300000 ms
    void setAnnounceInterval(int ms);             ///< 3600000 ms
    void setSkinOverlayDuration(int ms);          ///< 5000 ms
    void setLostConnectionCountdown(int seconds); ///< 10 s
    /// Failed contacts with the service (requests and push channel) above this many are a lost connection; 10.
    void setConnectionFailureLimit(int failures);
    /// The length of one countdown second of the questions (1000 ms).
    void setQuestionCountdownInterval(int ms);

Q_SIGNALS:
    void sigLoadProjects(QList<kiln_general_types::Project> projects);
    void sigLoadProject(kiln_general_types::Project project, bool current);
    void sigMergeProject();
    /// A page's counter changed: the tab index and the count.
    void sigTabNumChanged(int index, int count);
    void sigGeneralSetChanged(kiln_general_types::GeneralSet generalSet);
    void sigCreateProject(kiln_general_types::Project project, bool current);
    void sigEditProject(kiln_general_types::Project project);
    /// A confirmed log-out or lost connection: the window is hidden and the main program ends its wait.
    void sigLogout();
    /// Every close of the window, after the other top-level windows are closed.
    void sigExit();
    /// The database bridge has handed the stored upload jobs over (or given up waiting for them).
    void sigStoredUploadsLoaded();
    void sigCommitEnd(QString jobId, bool ok);
    void sigLog(int loggerId, int level, QString text, const wchar_t* file, int line);
    void sigChangeLanguage();
    /// The menu asked for a check for a newer client.
    void sigCheckUpdate();
    /// The menu asked for the notes of the installed update.
    void sigUpdateIntroduction();
    /// The transfer lines of the log-in's region (its network-operator object).
    void sigNetworkOperator(QMap<QString, QVariant> operators);
    void sigUpdateBalance(kiln_general_types::GeneralSet::UserInfo userInfo);
    void sigBalanceChanged(QPair<bool, int> balance);
    void sigCurrentTabWidgetIndex(int index);
    void sigDelayShow();
    /// The skin changed; every skinned component reloads its sheet.
    void sigChangedSkin();
    void sigAutoInstallPlugin(int flag);
    /// The login dialog switches the user's automatic log-in off (0).
    void sigResetAutoLoginState(int state);
    void sigActiveStateChange();

public Q_SLOTS:
    void onLoadProject(QList<kiln_general_types::Project> projects);
    void onTabNumChanged(int count);
    void onTabChanged(int index);
    /// Opens the push channel once both the first project list and the download page's data have arrived.
    void onConnectWeb();
    void onShowMaximizedOrNormal();
    void onClose();
    void onSettings();
    void onShowMenu();
    void onRefreshUserInfo();
    void onRaise();
    void onLogout();
    void OnUs();
    void onInitWizard();
    void onRemoveWizard();
    void onBalanceEnterEvent();
    void onBalanceLeaveEvent();
    /// Opens a result folder: @p folder, or @p subFolder under the project's output or the download folder.
    void OnOpenDir(QString projectId, QString subFolder, QString folder);
    void OnOpenOrvoPan();
    /// Registers and applies the skin @p skin; stores it as current and emits sigChangedSkin() on success.
    void onChangedSkin(QString skin);
    void onPluginsUpdateStatus(QString status);
    /// The HTTP engine lost the connection: a counted-down question, then the end with exit code 3.
    void onHttpError();
    void onGetAnnounceTimerout();
    QList<QVariant> getAnnounceContent();
    void onAnnounceRep(kiln_httpparam params, QJsonDocument doc);
    /// Opens the service's public web site in the user's language.
    void openUrl();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void changeEvent(QEvent* e) override;

private Q_SLOTS:
    void createUserMenu();
    void onGetAuthKey(kiln_httpparam params, QJsonDocument doc);
    void onOut(E_CODE code, const QString& text);
    /// Ends the window with @p code once it is decided: closes or hides it and tells the main program.
    void leave(E_CODE code);
    void onShowLoading(bool show);
    /// The service refused a project request: its text in the message box.
    void onProjectRequestFailed(const QString& message);
    /// A text for the user, as plain text in a message box with OK only.
    void showNotice(const QString& text);
    /// Shows the notices that came while the window was being built, once its constructor has ended.
    void showHeldNotices();
    /// Shows the notices that the local stores left (kiln_db::TakeStoreNotices).
    void onStoreNotices();

private:
    void setLogger(int id);
    void log(int level, const QString& text, const wchar_t* file, int line);
    // The constructor's steps, in its order.
    void startBackgroundTransfer();
    void initWindowFrame();
    void initPortalKey();
    void showRegion();
    void buildPushChannel();
    void buildTransferFacade();
    void buildSettingsWindow();
    void buildRenderJobPage();
    /// The render-job page's rows with the push channel, the bridges, the log-in and the refresh timer.
    void connectRenderJobPage();
    void buildScenePage();
    void buildUploadPage();
    void buildPluginEndpoint();
    void connectPagesToService();
    void sendFirstRequests();
    void buildBridges();
    void buildDownloadPage();
    /// The download page's rows with the store, settings, projects, push channel, transfer facade and render core.
    void initDownloadPage();
    void registerLoggers();
    void buildProjectBar();
    void buildUploadBridge();
    void adoptLogIn();
    void placePagesInTabs();
    void buildLoadingOverlay();
    void buildAnnouncementTicker();
    void initTabWidget();
    void startHttpBridge();
    void buildDatabaseBridge();
    void initGeneralSetting();
    /// Copies the settings store's values into the general settings record.
    void readSettingsStore();
    void buildBalanceWidget();
    void waitForStoredUploads();
    void connectAfterStoredUploads();
    void startTimers();
    void loadDownloadData();
    void connectSkinChanges();
    void handOverInputFiles(const QStringList& inputFiles);
    void handOverPendingInputFiles();

    void connectTitleBar();
    void initInfoBar();
    void setInfoBarMode(bool english);
    void getAuthKey(const QString& userName, const QString& password, const QMap<QString, QVariant>& userData);
    void openLoggedInUrl(const QString& page);
    void resizeScrollAnnounce();
    void setLoadingWidget(QWidget* widget);
    void delayShow(int seconds);
    void onLanguageChosen(const QString& file);
    void onSkinChosen(const QString& skin, const QString& current);
    void onPluginUpdateRequested();
    void openHelp();
    void openQQ();
    void openSkype();
    static bool isEnglish();

    const std::unique_ptr<Ui::MainWindow> ui;
    const std::unique_ptr<Ui::Form> m_infoBarUi;
    QWidget* m_infoBar = nullptr;
    kiln_general_types::GeneralSet m_generalSet;
    kiln_logger* m_logger = nullptr;
    kiln_tray* m_tray = nullptr;
    KILNWebsocket* m_websocket = nullptr;
    kiln_pluginassist* m_pluginAssist = nullptr;
    kiln_transfer* m_transfer = nullptr;
    KILN_ScrollText* m_scrollText = nullptr;
    kiln_loadingWgt* m_loadingWidget = nullptr;
    kiln_balance_widget* m_balanceWidget = nullptr;
    kiln_http_proxy* m_httpProxy = nullptr;
    kiln_web_proxy* m_webProxy = nullptr;
    KNUploadFrame* m_uploadBridge = nullptr;
    KNDbFrame* m_dbBridge = nullptr;
    bool m_storedUploadsLoaded = false;
    bool m_storedScenesShown = false; ///< the stored scenes reached the scene page; command-line files may follow
    kiln_rendercore* m_renderCore = nullptr;
    KILNDownloadWidget* m_downloadPage = nullptr;
    kiln_download_transfer* m_downloadTransfer = nullptr;
    kiln_sceneanalysis_widget* m_scenePage = nullptr;
    QStringList m_pendingInputFiles; ///< command-line scene files waiting for the project list
    bool m_holdNotices = true;       ///< the constructor has not ended: notices wait for it
    QStringList m_heldNotices;       ///< notices that came while the window was still being built
    KNUploadWidget* m_uploadWidget = nullptr;
    kiln_project* m_projectBar = nullptr;
    kiln_configuration_widget* m_setting = nullptr;
    kiln_http* m_http = nullptr;
    kiln_db* m_db = nullptr;
    kiln_auth* m_auth = nullptr;
    kiln_general_types::AuthSet::LoginInfo m_loginInfo;
    E_CODE m_exitCode = E_QUIT;
    QTimer m_userInfoTimer;
    QTimer m_announceTimer;
    QList<QWidget*> m_titleWidgets;
    QPointer<kiln_wizard> m_wizard;
    QList<kiln_general_types::Project> m_projectList;
    bool m_projectsLoaded = false;
    bool m_downloadDataLoaded = false;
    QString m_authKey;
    QMap<QString, QVariant> m_announcements;
    QProcess m_process;
    QMetaObject::Connection m_qqLinkConnection;
    QMetaObject::Connection m_skypeLinkConnection;
    int m_loggerId = 0;

    // Question state: one question at a time; a lost connection during another question waits for it.
    bool m_questionOpen = false;
    bool m_lostConnectionPending = false;
    bool m_building = true; ///< the constructor has not finished its wait for the stored data
    bool m_lostConnectionHandled = false;
    kiln_userdata_guard* m_userData = nullptr; ///< held while the window lives; none when another session has it
    static bool s_serviceWaitAfterLoss;
    kiln_connection_watch m_connectionWatch;

    int m_skinOverlayDuration = 5000;
    int m_lostConnectionCountdown = 10;
    int m_questionCountdownInterval = 1000;
};
