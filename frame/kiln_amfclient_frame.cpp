#include "kiln_amfclient_frame.h"

#include "kiln_transfer.h"

#include "ui_kiln_amfclient_frame.h"
#include "ui_kiln_infobar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTranslator>
#include <QUrl>
#include <QUrlQuery>

#include "BackgroundTransferProgram.h"
#include "DownloadFolderRule.h"
#include "KILNDownloadProxy.h"
#include "KILNDownloadWidget.h"
#include "KILNWebsocket.h"
#include "KILN_ScrollText.h"
#include "KNUploadWidget.h"
#include "kiln_auth.h"
#include "kiln_balance_widget.h"
#include "kiln_frame_tabwidget.h"
#include "kiln_frame_titlebar.h"
#include "kiln_loadingWgt.h"
#include "kiln_db.h"
#include "kiln_download_transfer.h"
#include "kiln_http.h"
#include "kiln_configuration_widget.h"
#include "kiln_pluginassist.h"
#include "kiln_http_proxy.h"
#include "kiln_web_proxy.h"
#include "KNDbFrame.h"
#include "KNUploadFrame.h"
#include "kiln_rendercore.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_ui.h"
#include "kiln_language.h"
#include "kiln_log.h"
#include "kiln_logger.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_paths.h"
#include "kiln_project.h"
#include "kiln_safename.h"
#include "kiln_skin.h"
#include "kiln_tray.h"
#include "kiln_types.h"
#include "kiln_upload.h"
#include "kiln_urlopener.h"
#include "kiln_userdata_guard.h"
#include "kiln_wizard.h"
#include "kiln_frame_logging.h"

bool kiln_amfclient_frame::s_serviceWaitAfterLoss = false;

namespace {

const int kUserInfoInterval = 300000;
const int kAnnounceInterval = 3600000;

/// The name of the background transfer program's local server, its only argument.
const char kBackgroundTransferSocket[] = "AMFCLIENT";

QString iniFile()
{
    return kiln_paths::defaultIniFile();
}

QString setting(const char* key)
{
    return kiln_types::getValue(QString::fromLatin1(key), iniFile());
}

/// The companion program of the installation, inside the application folder; empty when none is set.
QString companionProgram()
{
    return kiln_safename::childPathRelative(kiln_paths::applicationDir(), setting("kiln.general/orvopan"));
}

} // namespace

kiln_amfclient_frame::kiln_amfclient_frame(kiln_http* http, kiln_db* db, kiln_auth* auth, kiln_logger* logger,
                                           kiln_tray* tray, QStringList inputFiles,
                                           QWidget* /*parent: the window is always top-level*/)
    : QWidget(nullptr)
    , ui(std::make_unique<Ui::MainWindow>())
    , m_infoBarUi(std::make_unique<Ui::Form>())
    , m_logger(logger)
    , m_tray(tray)
    , m_http(http)
    , m_db(db)
    , m_auth(auth)
    , m_loginInfo(auth->getLoginInfo())
{
    // The user's data is one session's at a time, whoever builds the window: a window of a second session opens
    // none of it. The main program holds it already; a window built without it takes it here.
    kiln_userdata_guard& userData = kiln_userdata_guard::session();
    if (!userData.enter(QString()))
        return;
    m_userData = &userData;
    ui->setupUi(this);
    if (layout())
        layout()->setContentsMargins(0, 0, 0, 0);

    // Each component is built by one step, in the order in which the later ones rely on the earlier ones.
    startBackgroundTransfer();
    initWindowFrame();
    initPortalKey();
    buildPushChannel();
    buildTransferFacade();
    buildSettingsWindow();
    buildRenderJobPage();
    buildScenePage();
    buildUploadPage();
    buildPluginEndpoint();
    connectPagesToService();
    sendFirstRequests();
    buildBridges();
    buildDownloadPage();
    registerLoggers();
    buildProjectBar();
    buildUploadBridge();
    adoptLogIn();
    connectRenderJobPage();
    placePagesInTabs();
    buildLoadingOverlay();
    buildAnnouncementTicker();
    initTabWidget();
    startHttpBridge();
    buildDatabaseBridge();
    initGeneralSetting();
    buildBalanceWidget();
    waitForStoredUploads();
    m_building = false;
    connectAfterStoredUploads();
    startTimers();
    loadDownloadData();
    connectSkinChanges();
    handOverInputFiles(inputFiles);
    showHeldNotices();
}

void kiln_amfclient_frame::showHeldNotices()
{
    m_holdNotices = false;
    for (const QString& notice : qAsConst(m_heldNotices))
        QMetaObject::invokeMethod(
            this, [this, notice] { showNotice(notice); }, Qt::QueuedConnection);
    m_heldNotices.clear();
}

kiln_amfclient_frame::~kiln_amfclient_frame()
{
    // The download and scene pages' worker threads ask the settings window for single settings directly: the
    // settings go once those threads have ended with their pages.
    delete m_downloadPage;
    m_downloadPage = nullptr;
    delete m_scenePage;
    m_scenePage = nullptr;
    delete m_setting;
    m_setting = nullptr;
    // The websocket bridge calls into the push channel from its thread: it ends first.
    delete m_webProxy;
    m_webProxy = nullptr;
    // The upload page takes its manager and persistence adapter with it.
    delete m_uploadWidget;
    m_uploadWidget = nullptr;
    delete m_websocket;
    m_websocket = nullptr;
    delete m_loadingWidget;
    m_loadingWidget = nullptr;
    delete m_scrollText;
    m_scrollText = nullptr;
    delete m_transfer;
    m_transfer = nullptr;
    delete m_renderCore;
    m_renderCore = nullptr;
    delete m_httpProxy;
    m_httpProxy = nullptr;
    delete m_dbBridge;
    m_dbBridge = nullptr;
    delete m_uploadBridge;
    m_uploadBridge = nullptr;
    delete m_downloadTransfer;
    m_downloadTransfer = nullptr;
    // The endpoint's destructor returns once its worker thread has ended.
    delete m_pluginAssist;
    m_pluginAssist = nullptr;
    qCDebug(lcFrame).noquote() << QStringLiteral("kiln_amfclient_frame::~kiln_amfclient_frame    ")
                               << QThread::currentThreadId();
    // Every store of the window has been flushed and closed above.
    if (m_userData)
        m_userData->release();
}

QMap<QString, QObject*> kiln_amfclient_frame::components()
{
    return {{QStringLiteral("window"), this},
            {QStringLiteral("tabWidget"), ui->tabWidget},
            {QStringLiteral("http"), m_http},
            {QStringLiteral("auth"), m_auth},
            {QStringLiteral("db"), m_db},
            {QStringLiteral("logger"), m_logger},
            {QStringLiteral("tray"), m_tray},
            {QStringLiteral("websocket"), m_websocket},
            {QStringLiteral("transfer"), m_transfer},
            {QStringLiteral("settings"), m_setting},
            {QStringLiteral("renderCore"), m_renderCore},
            {QStringLiteral("scenePage"), m_scenePage},
            {QStringLiteral("scenePage->service()"), m_scenePage->service()},
            {QStringLiteral("uploadPage"), m_uploadWidget},
            {QStringLiteral("uploadPage->GetUploadData()"), m_uploadWidget->GetUploadData()},
            {QStringLiteral("downloadPage"), m_downloadPage},
            {QStringLiteral("downloadPage->proxy()"), m_downloadPage->proxy()},
            {QStringLiteral("pluginAssist"), m_pluginAssist},
            {QStringLiteral("httpProxy"), m_httpProxy},
            {QStringLiteral("webProxy"), m_webProxy},
            {QStringLiteral("uploadFrame"), m_uploadBridge},
            {QStringLiteral("downloadTransfer"), m_downloadTransfer},
            {QStringLiteral("dbFrame"), m_dbBridge},
            {QStringLiteral("projectBar"), m_projectBar},
            {QStringLiteral("balanceWidget"), m_balanceWidget},
            {QStringLiteral("scrollText"), m_scrollText},
            {QStringLiteral("loadingWidget"), m_loadingWidget},
            {QStringLiteral("userInfoTimer"), &m_userInfoTimer},
            {QStringLiteral("announceTimer"), &m_announceTimer}};
}

void kiln_amfclient_frame::setUserInfoInterval(int ms)
{
    m_userInfoTimer.setInterval(ms);
}

void kiln_amfclient_frame::setAnnounceInterval(int ms)
{
    m_announceTimer.setInterval(ms);
}

void kiln_amfclient_frame::setSkinOverlayDuration(int ms)
{
    m_skinOverlayDuration = ms;
}

void kiln_amfclient_frame::setLostConnectionCountdown(int seconds)
{
    m_lostConnectionCountdown = seconds;
}

void kiln_amfclient_frame::setConnectionFailureLimit(int failures)
{
    m_connectionWatch.setLimit(failures);
}

void kiln_amfclient_frame::setQuestionCountdownInterval(int ms)
{
    m_questionCountdownInterval = ms;
}

void kiln_amfclient_frame::setLogger(int id)
{
    m_loggerId = id;
}

void kiln_amfclient_frame::log(int level, const QString& text, const wchar_t* file, int line)
{
    Q_EMIT sigLog(m_loggerId, level, text, file, line);
}

void kiln_amfclient_frame::startBackgroundTransfer()
{
    QString failure;
    if (!BackgroundTransferProgram::start(QString::fromLatin1(kBackgroundTransferSocket), &failure))
        log(kiln_log::Warning, failure, KILN_LOG_HERE);
}

// ---------------------------------------------------------------------------------------------------------------
// Construction steps, in the constructor's order

void kiln_amfclient_frame::initWindowFrame()
{
    kiln_frame_titlebar::setTargetWindow(ui->gbxTitle, this);
    kiln_frame_titlebar::setTargetWindow(ui->gbxSys, this);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    m_exitCode = E_QUIT;
    m_userInfoTimer.setInterval(kUserInfoInterval);
    m_announceTimer.setInterval(kAnnounceInterval);
    // The skin names as the skin menu shows them.
    (void)QT_TR_NOOP("dark");
    (void)QT_TR_NOOP("blue");

    // The title-bar buttons whose double clicks and mouse moves the window swallows.
    installEventFilter(this);
    m_titleWidgets = {ui->btnLogo,        ui->btnMin,     ui->btnMax, ui->btnMenu,  ui->btnLine,
                      ui->btnBalanceDown, ui->btnBalance, ui->btnSet, ui->btnClose, ui->btnRecharge,
                      ui->btnOpenOrvoPan, ui->btnUser,    ui->btnName};
    for (QWidget* w : qAsConst(m_titleWidgets))
        w->installEventFilter(this);

    connectTitleBar();
    initInfoBar();
    connect(ui->btnUser, &QAbstractButton::clicked, this, &kiln_amfclient_frame::createUserMenu);
    connect(ui->btnName, &QAbstractButton::clicked, this, &kiln_amfclient_frame::createUserMenu);
}

void kiln_amfclient_frame::showRegion()
{
    // The form's translation clears the label: the region's name is set again after it.
    ui->labelOrvo->setText(QStringLiteral("[%1]").arg(m_loginInfo.server.ServerName));
}

void kiln_amfclient_frame::initPortalKey()
{
    // The log-in in force: the region's name, and an early portal key that opens nothing.
    showRegion();
    connect(m_http, SIGNAL(sigAuthUrlRep(kiln_httpparam, QJsonDocument)), this,
            SLOT(onGetAuthKey(kiln_httpparam, QJsonDocument)));
    getAuthKey(m_loginInfo.UserName, m_loginInfo.Password,
               {{QStringLiteral("key"), QStringLiteral("recharge")}, {QStringLiteral("open"), false}});
    connect(ui->btnRecharge, &QAbstractButton::clicked, this, [this](bool) {
        getAuthKey(
            m_generalSet.userInfo.UserName, m_generalSet.userInfo.Password,
            {{QStringLiteral("key"), isEnglish() ? QStringLiteral("recharge_overseas") : QStringLiteral("recharge")},
             {QStringLiteral("open"), true}});
    });
}

void kiln_amfclient_frame::buildPushChannel()
{
    // The push channel; its message file is keyed by the region server's name.
    m_websocket = new KILNWebsocket(m_loginInfo.server.WebsocketServer, m_loginInfo.UserName, m_loginInfo.Token,
                                    m_loginInfo.ClientId, m_loginInfo.server.ServerName);
    connect(m_websocket, &KILNWebsocket::sigUpdateSubmittedJobs, m_db, &kiln_db::SlotAddWebData);
    connect(m_websocket, &KILNWebsocket::sigDeleteSubmittedJobs, m_db, &kiln_db::SlotDelWebData);
    connect(m_websocket, &KILNWebsocket::sigAddSubmittedJobs, m_db, &kiln_db::SlotAddWebData);
    connect(m_db, &kiln_db::SigLoadWebDataEnd, m_websocket, &KILNWebsocket::slotLoadWebDataEnd);
}

void kiln_amfclient_frame::buildTransferFacade()
{
    // Built with no parent: it lives on its own thread, and the window deletes it.
    m_transfer = new kiln_transfer(nullptr);
}

void kiln_amfclient_frame::buildSettingsWindow()
{
    // The settings window is the settings store too: every later step may read it.
    m_setting = new kiln_configuration_widget(m_generalSet, m_http, this);
    connect(this, &kiln_amfclient_frame::sigNetworkOperator, m_setting, &kiln_configuration_widget::SetTransferLink);
    connect(this, SIGNAL(sigLoadProject(kiln_general_types::Project, bool)), m_setting,
            SLOT(SetNewProject(kiln_general_types::Project, bool)));
    connect(m_setting, &kiln_configuration_widget::sigUpdatePluginStatus, this,
            &kiln_amfclient_frame::onPluginsUpdateStatus);
    connect(this, &kiln_amfclient_frame::sigAutoInstallPlugin, m_setting, &kiln_configuration_widget::OnPluginInstall);
    // Queued: the settings file is read while the window is still being built.
    connect(m_setting, &kiln_configuration_widget::sigNotice, this, &kiln_amfclient_frame::showNotice,
            Qt::QueuedConnection);
    // The region's transfer configuration and concurrency limits reach the facade on its thread.
    connect(m_setting, &kiln_configuration_widget::SigTarnParams, m_transfer, &kiln_transfer::SlotSetTarnParams);
    connect(m_setting, &kiln_configuration_widget::SigMaxConcurrence, m_transfer,
            &kiln_transfer::SlotSetMaxConcurrence);
}

void kiln_amfclient_frame::buildRenderJobPage()
{
    m_renderCore = new kiln_rendercore(m_generalSet);
    m_renderCore->connectService(m_http);
}

void kiln_amfclient_frame::connectRenderJobPage()
{
    kiln_rendercore* core = m_renderCore;
    // The push channel's delivery thread calls the two event slots directly; they only decode and emit.
    connect(m_websocket, &KILNWebsocket::sigReceived, core, &kiln_rendercore::slotJobStatusChanged,
            Qt::DirectConnection);
    connect(m_websocket, &KILNWebsocket::sigStatusChanged, core, &kiln_rendercore::slotWebsocketStatusChanged,
            Qt::DirectConnection);
    connect(m_websocket, &KILNWebsocket::sigLatestWebInfo, core, &kiln_rendercore::slotLatestWebInfo);
    connect(m_httpProxy, &kiln_http_proxy::sigCreateProjectEnd, core, &kiln_rendercore::sigCreateProjectEnd);
    connect(m_httpProxy, &kiln_http_proxy::sigRemoveProjectEnd, core, &kiln_rendercore::sigRemoveProjectEnd);
    connect(m_httpProxy, &kiln_http_proxy::sigGetErrorInfo, core, &kiln_rendercore::sigTransErrorInfo);
    // The account's arrears state, from the user information as well as from a refused task operation.
    connect(m_httpProxy, &kiln_http_proxy::sigOverDueTrans, core, &kiln_rendercore::sigOverDue);
    connect(m_httpProxy, &kiln_http_proxy::sigReNewTrans, core, &kiln_rendercore::sigReNew);
    connect(this, &kiln_amfclient_frame::sigChangedSkin, core, &kiln_rendercore::sigChangedSkin);
    connect(core, &kiln_rendercore::sigTotalJobs, this, &kiln_amfclient_frame::onTabNumChanged);
    connect(core, &kiln_rendercore::sigOpenDir, this, &kiln_amfclient_frame::OnOpenDir);
    // The 300-second refresh reloads the job list and keeps the checked jobs and shown children.
    connect(&m_userInfoTimer, &QTimer::timeout, core, &kiln_rendercore::sigRefreshJobs);
    connect(&m_userInfoTimer, &QTimer::timeout, core, &kiln_rendercore::sigAutoRefresh);
    connect(core, qOverload<QString, QVariant>(&kiln_rendercore::sigGetDownloadFiles), m_httpProxy,
            qOverload<QString, QVariant>(&kiln_http_proxy::getJobOutputFiles));
    connect(core, qOverload<QStringList, QVariant>(&kiln_rendercore::sigGetDownloadFiles), m_httpProxy,
            qOverload<QStringList, QVariant>(&kiln_http_proxy::getJobOutputFiles));
    connect(core, &kiln_rendercore::sigGetTasksDownloadFiles, m_httpProxy, &kiln_http_proxy::getTasksOutputFiles);
    connect(core, &kiln_rendercore::sigDownloadJobs, m_downloadTransfer, &kiln_download_transfer::onAddTask,
            Qt::QueuedConnection);
    // The download page's sigRemoveAutodownload and sigRefreshJobs join the core with the download page. A
    // submitted upload job shows in the job list.
    connect(m_uploadWidget->GetUploadData(), &kiln_upload::SigRefreshRenderTask, core,
            &kiln_rendercore::sigRefreshJobs);
    core->setCountPerPage(m_generalSet.countperpage);
    if (auto* layout = ui->tabRenderCore->layout())
        layout->addWidget(core->Widget());
    // The first page of jobs; the project choices come with the HTTP bridge's project list.
    Q_EMIT core->sigRefreshJobs();
}

void kiln_amfclient_frame::buildScenePage()
{
    // The page keeps the window as the parent of its dialogs; the tab's layout takes it in placePagesInTabs().
    m_scenePage = new kiln_sceneanalysis_widget(this);
    kiln_sceneanalysis* service = m_scenePage->service();
    connect(this, SIGNAL(sigActiveStateChange()), m_scenePage, SLOT(onActiveStateChange()));
    connect(this, SIGNAL(sigGeneralSetChanged(kiln_general_types::GeneralSet)), service,
            SLOT(onGeneralSetChanged(kiln_general_types::GeneralSet)));
    connect(this, SIGNAL(sigLoadProjects(QList<kiln_general_types::Project>)), service,
            SLOT(onLoadProjects(QList<kiln_general_types::Project>)));
    connect(service, SIGNAL(sigSceneCountChanged(int)), this, SLOT(onTabNumChanged(int)));
    connect(m_scenePage, SIGNAL(sigDonotShowSelectProjDlg(QString, QVariant)), m_setting,
            SLOT(UpdateShowSelectProjDlgValue(QString, QVariant)), Qt::QueuedConnection);
    // The analysis asks for single settings from its worker threads and needs the answer before it goes on.
    connect(service, SIGNAL(sigGetGeneralConfig(QString, QVariant&)), m_setting,
            SLOT(GetGeneralOpt(QString, QVariant&)), Qt::DirectConnection);
}

void kiln_amfclient_frame::buildUploadPage()
{
    // The page builds the upload manager on the HTTP engine; the tab's layout takes it in placePagesInTabs().
    m_uploadWidget = new KNUploadWidget(m_http, nullptr);
    connect(this, &kiln_amfclient_frame::sigCurrentTabWidgetIndex, m_uploadWidget,
            &KNUploadWidget::OnCurrentTabWidgetIndex);
    // The projects of the scene list fill the upload page's project filter.
    connect(m_scenePage->service(), &kiln_sceneanalysis::sigProjListChanged, m_uploadWidget,
            &KNUploadWidget::OnProjListChanged);
}

void kiln_amfclient_frame::buildPluginEndpoint()
{
    // Without a parent: it moves itself to its own thread, and the window deletes it.
    m_pluginAssist = new kiln_pluginassist;
    connect(m_pluginAssist, &kiln_pluginassist::SigUpdatePluginCfg, m_setting,
            &kiln_configuration_widget::sigUpdatePluginCfg);
    // Joined before Start(): the port is reported once, as soon as the endpoint listens.
    m_pluginAssist->Start();
}

void kiln_amfclient_frame::connectPagesToService()
{
    connect(ui->btnOpenOrvoPan, SIGNAL(clicked()), this, SLOT(OnOpenOrvoPan()));
    // The minimise button also stops the scene page from taking the next clipboard change.
    connect(ui->btnMin, SIGNAL(clicked()), m_scenePage, SLOT(onMinimizedStateChange()));
    // A DCC plug-in's request reaches the analysis service through the scene page, and its answer comes back
    // the same way.
    connect(m_pluginAssist, &kiln_pluginassist::SigApplyData, m_scenePage,
            &kiln_sceneanalysis_widget::sigAddExtendedAnalysis);
    connect(m_scenePage, &kiln_sceneanalysis_widget::sigExtendedAnalysisReply, m_pluginAssist,
            &kiln_pluginassist::SlotAnalysisReply);
    // The transfer credentials go to the settings untouched; nothing here logs them.
    connect(m_http, &kiln_http::sigTransSecretRep, this,
            [this](kiln_httpparam, QJsonDocument reply) { m_setting->SetTransmissionSecret(reply); });
    connect(m_http, SIGNAL(sigHttpError()), this, SLOT(onHttpError()));
    // Both roads to the service count toward the lost-connection notice: an idle window sends few requests, but its
    // push channel finds the service gone at once.
    connect(m_http, &kiln_http::sigServiceUnreachable, &m_connectionWatch, &kiln_connection_watch::onFailure);
    connect(m_http, &kiln_http::sigServiceReached, &m_connectionWatch, &kiln_connection_watch::onContact);
    connect(m_websocket, &KILNWebsocket::sigError, &m_connectionWatch, &kiln_connection_watch::onFailure);
    connect(m_websocket, &KILNWebsocket::sigConnected, &m_connectionWatch, &kiln_connection_watch::onContact);
    connect(&m_connectionWatch, &kiln_connection_watch::sigLost, this, &kiln_amfclient_frame::onHttpError);
    // A service that cannot be reached while the window is still being built would hold the start-up until the
    // stored-data wait gives up: the lost-connection road is taken at once.
    connect(m_http, &kiln_http::sigServiceUnreachable, this, [this] {
        if (m_building)
            onHttpError();
    });
    // A session the service no longer accepts takes the lost-connection road too: its new pass logs in anew.
    connect(m_http, &kiln_http::sigSessionLost, this, &kiln_amfclient_frame::onHttpError);
}

void kiln_amfclient_frame::sendFirstRequests()
{
    bool added = false;
    kiln_httpparam request;
    request.getTransSecret(QVariant());
    kiln_http::getInstance()->httpRequest(request, added);
    kiln_httpparam errorCodes;
    errorCodes.getErrorCode(QVariant());
    kiln_http::getInstance()->httpRequest(errorCodes, added);

    // The upload manager's job count goes to the upload tab's counter. Place of the render core's and push
    // channel's rows.
    connect(m_uploadWidget->GetUploadData(), &kiln_upload::SigTotalCountChanged, this,
            &kiln_amfclient_frame::onTabNumChanged);

    // The stored states of the watched jobs; the answer reaches the push channel.
    QMetaObject::invokeMethod(m_db, &kiln_db::SlotLoadWebDateBegin, Qt::AutoConnection);
}

void kiln_amfclient_frame::buildBridges()
{
    // The HTTP bridge; the render core joins it once the render-job page is built (nullptr until then).
    m_httpProxy = new kiln_http_proxy(&m_generalSet, m_http, nullptr);
    // Submitted jobs, and jobs whose automatic download was switched on, are followed by the push channel.
    connect(m_httpProxy, &kiln_http_proxy::sigSaveSubmittedJobs, m_websocket, &KILNWebsocket::slotSubmittedJobs);
    connect(m_httpProxy, &kiln_http_proxy::sigUpdateAutoJobs, m_websocket, &KILNWebsocket::slotUpdateSubmittedJobs);
    // Place of the bridge's row to the analysis service's onGeneralSetChanged.
    m_webProxy = new kiln_web_proxy(m_websocket);
}

void kiln_amfclient_frame::buildDownloadPage()
{
    // The page has no parent until its tab takes it; the window deletes it.
    m_downloadPage = new KILNDownloadWidget(nullptr);
    initDownloadPage();
}

void kiln_amfclient_frame::initDownloadPage()
{
    using P = KILNDownloadProxy;
    qRegisterMetaType<kiln_general_types::AuthSet::LoginInfo>("kiln_general_types::AuthSet::LoginInfo");
    KILNDownloadProxy* proxy = m_downloadPage->proxy();
    connect(this, &kiln_amfclient_frame::sigChangedSkin, m_downloadPage, &KILNDownloadWidget::sigChangedSkin);
    // The download bridge turns the worker's file commands into the facade's and its events back; jobs to fetch
    // reach it from the HTTP bridge here and from the render core with the render-job page's rows.
    m_downloadTransfer = new kiln_download_transfer(m_auth, m_transfer, nullptr);
    connect(m_downloadTransfer, &kiln_download_transfer::sigLog, m_logger, &kiln_logger::SlotWriteLog);
    m_downloadTransfer->setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_download")));
    connect(m_httpProxy, &kiln_http_proxy::sigDownloadJobs, m_downloadTransfer, &kiln_download_transfer::onAddTask);
    joinDownloadTransfer(proxy, m_downloadTransfer);
    // Output-file lists and archives from the HTTP bridge; automatic-download decisions to the websocket bridge.
    joinOutputFiles(proxy, m_httpProxy);
    connect(proxy, &P::sigStartAutoTask, m_webProxy, &kiln_web_proxy::onStartAutoTask);
    connect(proxy, &P::sigPauseAutoTask, m_webProxy, &kiln_web_proxy::onPauseAutoTask);
    connect(proxy, &P::sigRemoveAutoTask, m_webProxy, &kiln_web_proxy::onRemoveAutoTask);
    connect(m_httpProxy, &kiln_http_proxy::sigLoadProjectsEnd, proxy, &P::sigInitAutoTask);
    connect(m_transfer, &kiln_transfer::SigTransConfigReady, proxy, &P::sigInitTransfer);
    connect(proxy, &P::sigLoadData, m_db, &kiln_db::SlotLoadDownloadDataBegin);
    connect(proxy, &P::sigLoadFile, m_db, QOverload<QString>::of(&kiln_db::SlotLoadDownloadFiles));
    connect(proxy, &P::sigLoadFiles, m_db, QOverload<QList<QString>>::of(&kiln_db::SlotLoadDownloadFiles));
    connect(proxy, &P::sigDelTaskFile, m_db, &kiln_db::SlotDelDownloadTaskFile);
    connect(m_db, &kiln_db::SigLoadDownloadFilesEnd, proxy, &P::sigLoadFileEnd);
    connect(m_db, &kiln_db::SigLoadDownloadTaskDataEnd, proxy,
            [proxy, server = m_loginInfo.server](const QList<kiln_download::DownloadTask>& tasks) {
                Q_EMIT proxy->sigLoadTaskDataEnd(kiln_download_transfer::withServerName(tasks, server));
            });
    connect(m_db, &kiln_db::SigLoadDownloadFileDataEnd, proxy, &P::sigLoadFileDataEnd);
    connect(proxy, &P::sigSaveTaskData, m_db, &kiln_db::SlotAddDownloadTaskData);
    connect(proxy, &P::sigStoreNewTasks, m_db, &kiln_db::SlotStoreDownloadTasksNow);
    connect(proxy, &P::sigSaveFileData, m_db, &kiln_db::SlotAddDownloadFileData);
    connect(proxy, &P::sigDelTaskData, m_db, &kiln_db::SlotDelDownloadTaskData);
    connect(proxy, &P::sigDelFileData, m_db, &kiln_db::SlotDelDownloadFileData);
    connect(proxy, &P::sigClearDownloadData, m_db, &kiln_db::SlotClearDownloadData);
    // The push channel waits for the stored downloads as well as for the first project list.
    connect(proxy, &P::sigLoadDataEnd, this, [this] {
        m_downloadDataLoaded = true;
        onConnectWeb();
    });
    connect(proxy, &P::sigTaskCountChanged, this, &kiln_amfclient_frame::onTabNumChanged);
    // Answered in the worker's thread: the settings fill the value before the signal returns.
    connect(proxy, &P::sigGetGeneralConfig, m_setting,
            QOverload<QString, QVariant&>::of(&kiln_configuration_widget::GetGeneralOpt), Qt::DirectConnection);
    connect(this, &kiln_amfclient_frame::sigLoadProjects, proxy, &P::sigAddProject);
    connect(this, &kiln_amfclient_frame::sigLoadProject, proxy, &P::sigRefreshProject);
    connect(m_httpProxy, &kiln_http_proxy::sigCreateProjectEnd, proxy, &P::sigRefreshProject);
    connect(m_httpProxy, &kiln_http_proxy::sigEditProjectEnd, proxy, &P::sigRefreshProject);
    connect(m_httpProxy, &kiln_http_proxy::sigRemoveProjectEnd, proxy, &P::sigRemoveProject);
    connect(m_websocket, &KILNWebsocket::sigJobStatus, proxy, &P::sigUpdateAutoTaskStatus);
    connect(m_websocket, &KILNWebsocket::sigRenderEnd, proxy, &P::sigUpdateAutoTaskRenderStatus);
    connect(proxy, &P::sigCancelAll, m_transfer, &kiln_transfer::SlotCancelDownloadAll);
    connect(m_downloadPage, &KILNDownloadWidget::sigRemoveAutodownload, m_renderCore,
            &kiln_rendercore::sigRemoveAutodownload);
    connect(m_downloadPage, &KILNDownloadWidget::sigRefreshJobs, m_renderCore, &kiln_rendercore::sigRefreshJobs);
}

void kiln_amfclient_frame::joinDownloadTransfer(KILNDownloadProxy* proxy, kiln_download_transfer* bridge)
{
    using P = KILNDownloadProxy;
    using T = kiln_download_transfer;
    connect(proxy, &P::sigCreate, bridge, &T::sigCreate);
    connect(proxy, &P::sigStart, bridge, &T::sigStart);
    connect(proxy, &P::sigReStart, bridge, &T::sigReStart);
    connect(proxy, &P::sigPause, bridge, &T::sigPause);
    connect(proxy, &P::sigCancel, bridge, &T::sigCancel);
    connect(proxy, &P::sigPrior, bridge, &T::sigPrior);
    connect(bridge, &T::sigCreateEnd, proxy, &P::sigCreateEnd);
    connect(bridge, &T::sigStartEnd, proxy, &P::sigStartEnd);
    connect(bridge, &T::sigPauseEnd, proxy, &P::sigPauseEnd);
    connect(bridge, &T::sigCancelEnd, proxy, &P::sigCancelEnd);
    connect(bridge, &T::sigPriorEnd, proxy, &P::sigPriorEnd);
    connect(bridge, &T::sigProgress, proxy, &P::sigProgress);
    connect(bridge, &T::sigFinished, proxy, &P::sigFinished);
    connect(bridge, &T::sigRetrans, proxy, &P::sigRetrans);
    connect(bridge, &T::sigFailure, proxy, &P::sigFailure);
    connect(bridge, &T::sigExist, proxy, &P::sigExist);
    connect(bridge, &T::sigAddTask, proxy, &P::sigAddTask);
}

void kiln_amfclient_frame::joinOutputFiles(KILNDownloadProxy* proxy, kiln_http_proxy* http)
{
    using P = KILNDownloadProxy;
    connect(proxy, QOverload<QString, QVariant>::of(&P::sigGetDownloadFiles), http,
            QOverload<QString, QVariant>::of(&kiln_http_proxy::getJobOutputFiles));
    connect(proxy, QOverload<QStringList, QVariant>::of(&P::sigGetDownloadFiles), http,
            QOverload<QStringList, QVariant>::of(&kiln_http_proxy::getJobOutputFiles));
    connect(http, &kiln_http_proxy::sigGetJobOutputFilesEnd, proxy, &P::sigAddFile);
    connect(proxy, &P::sigCompressDownload, http, &kiln_http_proxy::getCompressDownloadFiles);
    connect(http, &kiln_http_proxy::sigCompressDownloadFilesEnd, proxy, &P::sigAddFile);
}

void kiln_amfclient_frame::registerLoggers()
{
    connect(this, &kiln_amfclient_frame::sigLog, m_logger, &kiln_logger::SlotWriteLog);
    connect(m_httpProxy, &kiln_http_proxy::sigLog, m_logger, &kiln_logger::SlotWriteLog);
    connect(m_websocket, &KILNWebsocket::sigWriteLog, m_logger, &kiln_logger::SlotWriteLog);

    setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_amfclient_frame")));
    m_httpProxy->setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_web")));
    connect(m_transfer, &kiln_transfer::SigWriteLog, m_logger, &kiln_logger::SlotWriteLog);
    m_transfer->SetLogger(m_logger->RegisterLogger(QStringLiteral("kiln_transfer")));
    connect(m_uploadWidget, &KNUploadWidget::SigWriteLog, m_logger, &kiln_logger::SlotWriteLog);
    m_uploadWidget->SetLogger(m_logger->RegisterLogger(QStringLiteral("kiln_upload")));
    connect(m_downloadPage->proxy(), &KILNDownloadProxy::sigWriterLog, m_logger, &kiln_logger::SlotWriteLog);
    m_downloadPage->setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_download")));
    kiln_sceneanalysis* service = m_scenePage->service();
    connect(service, &kiln_sceneanalysis::sigLog, m_logger, &kiln_logger::SlotWriteLog);
    service->setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_sceneanalysis")));
    connect(m_setting, &kiln_configuration_widget::sigLog, m_logger, &kiln_logger::SlotWriteLog);
    m_setting->SetLogger(m_logger->RegisterLogger(QStringLiteral("kiln_configuration")));
    m_renderCore->setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_rendercore")));
    connect(m_renderCore, &kiln_rendercore::sigWriteLog, m_logger, &kiln_logger::SlotWriteLog);
    m_websocket->setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_websocket")));
    connect(m_pluginAssist, &kiln_pluginassist::sigWriterLog, m_logger, &kiln_logger::SlotWriteLog);
    m_pluginAssist->setLogger(m_logger->RegisterLogger(QStringLiteral("kiln_pluginassist")));
}

void kiln_amfclient_frame::buildProjectBar()
{
    connect(m_setting, SIGNAL(sigDeleteProject(kiln_general_types::Project)), m_httpProxy,
            SLOT(removeProject(kiln_general_types::Project)));

    // The current-project bar and the settings' project page answer each other.
    m_projectBar = new kiln_project(&m_generalSet, m_setting, m_httpProxy, this);
    ui->tabWidget->setCornerWidget(m_projectBar, Qt::TopRightCorner);
    connect(m_projectBar, SIGNAL(sigCurrentProjectChanged(QString)), m_setting, SLOT(SetCurrentProjectToTab(QString)));
    connect(m_setting, SIGNAL(sigSetCurrentProject(QString)), m_projectBar, SLOT(onSetCurrent(QString)));
    connect(m_setting, SIGNAL(sigCreateProject()), m_projectBar, SLOT(onCreateProject()));
    connect(m_setting, SIGNAL(sigEditProject(kiln_general_types::Project)), m_projectBar,
            SLOT(onEditProject(kiln_general_types::Project)));
    connect(m_setting, SIGNAL(sigUpdateProjectFalsh(QMap<QString, kiln_general_types::Project>)), m_projectBar,
            SLOT(onUpdateProjectFlash(QMap<QString, kiln_general_types::Project>)));
    connect(m_projectBar, SIGNAL(sigCurrentProjectChanged(QString)), m_scenePage->service(),
            SIGNAL(sigCurrentProjChanged(QString)));
}

void kiln_amfclient_frame::buildUploadBridge()
{
    // Scenes to upload jobs, job commands to the facade and its events back; its sub-center follows the settings.
    m_uploadBridge = new KNUploadFrame(&m_generalSet, m_scenePage->service(), m_uploadWidget, m_transfer, m_http);
    connect(m_setting, &kiln_configuration_widget::SigTarnParams, m_uploadBridge, &KNUploadFrame::OnConfigureChanged);
}

void kiln_amfclient_frame::adoptLogIn()
{
    // The log-in part of the general settings, and the region's transfer lines for the settings.
    static_cast<kiln_general_types::AuthSet::LoginInfo&>(m_generalSet.userInfo) = m_loginInfo;
    const QJsonDocument operators = QJsonDocument::fromJson(m_loginInfo.server.NetworkOperator.toUtf8());
    Q_EMIT sigNetworkOperator(operators.isObject() ? operators.object().toVariantMap() : QVariantMap());

    connect(m_auth, &kiln_auth::sigLogin, m_renderCore, &kiln_rendercore::slotLogin);
    connect(m_auth, SIGNAL(sigLogin(kiln_general_types::AuthSet::LoginInfo)), m_setting,
            SLOT(SetCurrentUserInfo(kiln_general_types::AuthSet::LoginInfo)));
    connect(m_auth, SIGNAL(sigLogout()), this, SLOT(onLogout()));
    // A confirmed log-out or lost connection switches the automatic log-in off in the dialog.
    connect(this, SIGNAL(sigResetAutoLoginState(int)), m_auth, SLOT(slotShutdownAutoLoginStateChanged(int)));
    // The dialog's own signal hands the current user to the render core and to the settings, which read the
    // user's files now, on this thread, before anything asks them.
    Q_EMIT m_auth->sigLogin(m_generalSet.userInfo);
    ui->btnName->setText(m_loginInfo.UserName);
}

void kiln_amfclient_frame::placePagesInTabs()
{
    if (auto* layout = ui->tabSceneAnalysis->layout())
        layout->addWidget(m_scenePage);
    if (auto* layout = ui->tabUpload->layout())
        layout->addWidget(m_uploadWidget);
    if (auto* layout = ui->tabDownload->layout())
        layout->addWidget(m_downloadPage);
}

void kiln_amfclient_frame::buildLoadingOverlay()
{
    m_loadingWidget = new kiln_loadingWgt(ui->tabRenderCore);
    m_loadingWidget->hide();
    connect(m_http, &kiln_http::sigShowLoading, this, &kiln_amfclient_frame::onShowLoading);
}

void kiln_amfclient_frame::buildAnnouncementTicker()
{
    // The strip stays hidden until announcements arrive; closing the ticker ends the fetches for good.
    m_scrollText = new KILN_ScrollText(QVariantList(), ui->widget);
    ui->widget->hide();
    connect(m_scrollText, &KILN_ScrollText::sigScrollAnnounceClose, this, [this] {
        m_announceTimer.stop();
        ui->widget->close();
    });
    connect(m_http, &kiln_http::sigAnnounceRep, this, &kiln_amfclient_frame::onAnnounceRep);
}

void kiln_amfclient_frame::initTabWidget()
{
    ui->tabWidget->initTabs();
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &kiln_amfclient_frame::sigCurrentTabWidgetIndex);
    connect(this, SIGNAL(sigTabNumChanged(int, int)), ui->tabWidget, SLOT(onTabNumChanged(int, int)));
}

void kiln_amfclient_frame::startHttpBridge()
{
    // The bridge's project results and new general settings reach the analysis service, and the service's
    // submissions the bridge, whose answers come back to it.
    kiln_sceneanalysis* service = m_scenePage->service();
    connect(service, &kiln_sceneanalysis::sigHttpCommit, m_httpProxy, &kiln_http_proxy::sigCommitStart);
    connect(m_httpProxy, &kiln_http_proxy::sigCommitEnd, service, &kiln_sceneanalysis::onCommitEnd);
    connect(m_httpProxy, &kiln_http_proxy::sigSubmitFailed, service, &kiln_sceneanalysis::onSubmitFailed);
    // Queued: the notice's box must not open in the middle of a submit.
    connect(m_httpProxy, &kiln_http_proxy::sigNotice, this, &kiln_amfclient_frame::showNotice, Qt::QueuedConnection);
    // Before any submit of the run: the manager tells of a damaged file as it reads its marks at the load.
    if (kiln_upload* manager = m_uploadWidget->GetUploadData()) {
        connect(manager, &kiln_upload::SigAcceptedMarksDamaged, m_httpProxy, &kiln_http_proxy::onAcceptedMarksDamaged);
        connect(manager, &kiln_upload::SigSubmitRecorded, m_httpProxy, &kiln_http_proxy::onSubmitRecorded);
    }
    connect(m_httpProxy, &kiln_http_proxy::sigDuplicateJobRep2ParamSetHP, service,
            &kiln_sceneanalysis::OnDuplicateJobRep2ParamSetSA);
    connect(m_httpProxy, SIGNAL(sigGeneralSetChanged(kiln_general_types::GeneralSet)), service,
            SLOT(onGeneralSetChanged(kiln_general_types::GeneralSet)));
    connect(m_httpProxy, SIGNAL(sigCreateProjectEnd(kiln_general_types::Project, bool)), service,
            SIGNAL(sigCreateProject(kiln_general_types::Project, bool)));
    connect(m_httpProxy, SIGNAL(sigEditProjectEnd(kiln_general_types::Project)), service,
            SIGNAL(sigUpdateProject(kiln_general_types::Project)));
    connect(m_httpProxy, SIGNAL(sigRemoveProjectEnd(kiln_general_types::Project)), service,
            SIGNAL(sigRemoveProject(kiln_general_types::Project)));
    connect(m_httpProxy, SIGNAL(sigCreateProjectEnd(kiln_general_types::Project, bool)), m_setting,
            SLOT(SetNewProject(kiln_general_types::Project, bool)));
    connect(m_httpProxy, SIGNAL(sigEditProjectEnd(kiln_general_types::Project)), m_setting,
            SLOT(UpdateProject(kiln_general_types::Project)));
    connect(m_httpProxy, SIGNAL(sigRemoveProjectEnd(kiln_general_types::Project)), m_setting,
            SLOT(DeleteProjectToTab(kiln_general_types::Project)));
    connect(m_httpProxy, &kiln_http_proxy::sigTransferParams, m_setting,
            &kiln_configuration_widget::CurrentSubCenterChanged);
    connect(m_httpProxy, SIGNAL(sigLoadProjectsEnd(QList<kiln_general_types::Project>)), this,
            SLOT(onLoadProject(QList<kiln_general_types::Project>)));
    connect(m_httpProxy, SIGNAL(sigUserInfoChanged()), this, SLOT(onRefreshUserInfo()));
    connect(m_httpProxy, &kiln_http_proxy::sigProjectRequestFailed, this,
            &kiln_amfclient_frame::onProjectRequestFailed);
    m_httpProxy->initialize();
}

void kiln_amfclient_frame::buildDatabaseBridge()
{
    // The database bridge runs the start-up load (transfer configuration, projects, scenes, stored upload jobs);
    // the projects kept in the local store start the HTTP bridge's pool and project requests.
    kiln_sceneanalysis* service = m_scenePage->service();
    m_dbBridge = new KNDbFrame(m_db, service, m_uploadWidget, m_auth, m_downloadPage, m_transfer);
    connect(m_dbBridge, &KNDbFrame::sigLog, m_logger, &kiln_logger::SlotWriteLog);
    connect(m_dbBridge, &KNDbFrame::SigLoadAnalysisDataEnd, service, &kiln_sceneanalysis::sigLoadScene);
    // Submit marks of scenes the stores no longer hold go: nothing sends those submits again.
    connect(m_dbBridge, &KNDbFrame::SigStoredIdsLoaded, m_httpProxy, &kiln_http_proxy::keepSubmitMarksOf);
    connect(m_dbBridge, &KNDbFrame::SigLoadProjectDataEnd, m_httpProxy, &kiln_http_proxy::onLoadProjectsBegin);
    // Connected before the chain can end, so the wait for it cannot miss its end.
    connect(m_dbBridge, &KNDbFrame::SigLoadJobFinished, this, [this] {
        m_storedUploadsLoaded = true;
        Q_EMIT sigStoredUploadsLoaded();
    });
    // The stored list replaces the page's list: the command line's scenes come after it.
    connect(service, &kiln_sceneanalysis::sigLoadSceneForUi, this, &kiln_amfclient_frame::handOverPendingInputFiles);
    // What the stores found at log-in (a store set aside) is shown once the window runs, later notices as they come.
    connect(m_db, &kiln_db::SigStoreNotice, this, &kiln_amfclient_frame::onStoreNotices, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &kiln_amfclient_frame::onStoreNotices, Qt::QueuedConnection);
}

void kiln_amfclient_frame::buildBalanceWidget()
{
    m_balanceWidget = new kiln_balance_widget(m_generalSet.userInfo, m_generalSet.balance, this);
    connect(this, SIGNAL(sigUpdateBalance(kiln_general_types::GeneralSet::UserInfo)), m_balanceWidget,
            SLOT(onUpdate(kiln_general_types::GeneralSet::UserInfo)));
    connect(m_balanceWidget, SIGNAL(sigBalanceInsufficient(int)), m_tray, SLOT(slotBalanceInsufficient(int)));
    connect(m_balanceWidget, SIGNAL(sigComboUsed(QString, double, double, double)), m_tray,
            SLOT(slotComboUsed(QString, double, double, double)));
    connect(this, SIGNAL(sigBalanceChanged(QPair<bool, int>)), m_balanceWidget,
            SLOT(slotBalanceChanged(QPair<bool, int>)));
    m_balanceWidget->hide();
}

void kiln_amfclient_frame::waitForStoredUploads()
{
    // The stored upload jobs are with the upload page before the window goes on. The database bridge ends the
    // wait after its own time-out at the latest; a log-out or a lost connection ends it too.
    if (m_storedUploadsLoaded || m_lostConnectionHandled)
        return;
    QEventLoop wait;
    connect(this, &kiln_amfclient_frame::sigStoredUploadsLoaded, &wait, &QEventLoop::quit);
    connect(this, &kiln_amfclient_frame::sigLogout, &wait, &QEventLoop::quit);
    connect(this, &kiln_amfclient_frame::sigExit, &wait, &QEventLoop::quit);
    wait.exec();
}

void kiln_amfclient_frame::connectAfterStoredUploads()
{
    // Created, edited and deleted projects are kept in the local store.
    connect(m_httpProxy, &kiln_http_proxy::sigCreateProjectEnd, m_dbBridge, &KNDbFrame::onAddProjectDataEnd);
    connect(m_httpProxy, &kiln_http_proxy::sigEditProjectEnd, m_dbBridge, &KNDbFrame::onAddProjectDataEnd);
    connect(m_httpProxy, &kiln_http_proxy::sigRemoveProjectEnd, m_dbBridge, &KNDbFrame::onDelProjectDataEnd);
    connect(ui->tabWidget, SIGNAL(sigTabChanged(int)), this, SLOT(onTabChanged(int)));
    // Files as they come when the user allows concurrent transfers, else one job's files after the other's.
    m_transfer->SetUploadMode(m_generalSet.uploadconcurrent ? transfer_space::NormalMode : transfer_space::SerialMode);
    m_transfer->SetDownloadMode(m_generalSet.downloadconcurrent ? transfer_space::NormalMode
                                                                : transfer_space::SerialMode);
}

void kiln_amfclient_frame::startTimers()
{
    // The refresh of the user information (the HTTP bridge's initUserInfo, the render core's refresh signals
    // join this timer) and the hourly announcements; the latter start with the first announcement reply.
    connect(&m_userInfoTimer, SIGNAL(timeout()), m_httpProxy, SLOT(initUserInfo()));
    connect(&m_announceTimer, &QTimer::timeout, this, &kiln_amfclient_frame::onGetAnnounceTimerout);
    m_userInfoTimer.start();
}

void kiln_amfclient_frame::loadDownloadData()
{
    // Place of the download proxy's page size and loadData(): the stored tasks are there before the window shows.
    Q_EMIT m_downloadPage->proxy()->sigSetCountPerPage(m_generalSet.countperpage);
    m_downloadPage->proxy()->loadData();
}

void kiln_amfclient_frame::connectSkinChanges()
{
    connect(this, SIGNAL(sigChangedSkin()), m_projectBar, SLOT(onChangedSkin()));
    connect(this, SIGNAL(sigChangedSkin()), m_loadingWidget, SLOT(OnChangeSkin()));
    connect(this, SIGNAL(sigChangedSkin()), m_setting, SLOT(OnChangeSkin()));
    connect(this, SIGNAL(sigChangedSkin()), m_scenePage, SLOT(onChangedSkin()));
    connect(this, &kiln_amfclient_frame::sigChangedSkin, m_uploadWidget, &KNUploadWidget::OnChangeSkin);
}

void kiln_amfclient_frame::handOverInputFiles(const QStringList& inputFiles)
{
    // The scene page treats the command line's scene files like dropped files. Its scan needs the projects (it
    // refuses every file while it knows none) and the stored scenes would replace its list, so the files wait for
    // both (handOverPendingInputFiles, once the stored scenes reached the page).
    if (inputFiles.isEmpty())
        return;
    log(kiln_log::Info, QStringLiteral("%1 scene files from the command line").arg(inputFiles.size()), KILN_LOG_HERE);
    m_pendingInputFiles = inputFiles;
    // The stored scenes may have come while the window waited for the stored upload jobs.
    if (m_storedScenesShown)
        handOverPendingInputFiles();
}

void kiln_amfclient_frame::handOverPendingInputFiles()
{
    m_storedScenesShown = true;
    const QStringList files = m_pendingInputFiles;
    m_pendingInputFiles.clear();
    if (!files.isEmpty())
        m_scenePage->handleInputFiles(files);
}

void kiln_amfclient_frame::connectTitleBar()
{
    connect(ui->btnLogo, SIGNAL(clicked()), this, SLOT(openUrl()));
    connect(ui->btnMin, SIGNAL(clicked()), this, SLOT(showMinimized()));
    connect(ui->btnMax, SIGNAL(clicked()), this, SLOT(onShowMaximizedOrNormal()));
    connect(ui->btnClose, SIGNAL(clicked()), this, SLOT(onClose()));
    connect(ui->btnSet, SIGNAL(clicked()), this, SLOT(onSettings()));
    connect(ui->btnMenu, SIGNAL(clicked()), this, SLOT(onShowMenu()));
    connect(ui->btnBalance, SIGNAL(sigEnterEvent()), this, SLOT(onBalanceEnterEvent()));
    connect(ui->btnBalance, SIGNAL(sigLeaveEvent()), this, SLOT(onBalanceLeaveEvent()));
    connect(ui->btnBalanceDown, SIGNAL(sigLeaveEvent()), this, SLOT(onBalanceLeaveEvent()));
    connect(ui->btnBalanceDown, &QAbstractButton::clicked, this, [this](bool) {
        if (m_balanceWidget && m_balanceWidget->isVisible())
            m_balanceWidget->hide();
        else
            onBalanceEnterEvent();
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Info bar, announcements, portal

bool kiln_amfclient_frame::isEnglish()
{
    return kiln_auth::getCurrentLanguage().contains(QLatin1String("en_US"), Qt::CaseInsensitive);
}

void kiln_amfclient_frame::initInfoBar()
{
    m_infoBar = new QWidget(this);
    m_infoBarUi->setupUi(m_infoBar);
    ui->statusBar->addWidget(m_infoBar, 1);
    setInfoBarMode(isEnglish());
    m_infoBarUi->lblVersionVal->setText(setting("kiln.appversion/appversion"));
}

void kiln_amfclient_frame::setInfoBarMode(bool english)
{
    // Exactly one link connection stays on the contact button.
    disconnect(m_qqLinkConnection);
    disconnect(m_skypeLinkConnection);
    const QString hotline = setting("kiln.appversion/hotline");
    if (english) {
        m_infoBarUi->lblHotlineVal->setText(QStringLiteral(" 86 ") + hotline);
        m_infoBarUi->lblQQVal->setIcon(QIcon(QStringLiteral(":/image/source/skype.png")));
        m_infoBarUi->lblQQVal->setText(QStringLiteral("skype"));
        m_skypeLinkConnection =
            connect(m_infoBarUi->lblQQVal, &QAbstractButton::clicked, this, [this] { openSkype(); });
    } else {
        m_infoBarUi->lblHotlineVal->setText(hotline);
        m_infoBarUi->lblQQVal->setIcon(QIcon(QStringLiteral(":/image/source/QQ.png")));
        m_infoBarUi->lblQQVal->setText(setting("kiln.appversion/qqnumber"));
        m_qqLinkConnection = connect(m_infoBarUi->lblQQVal, &QAbstractButton::clicked, this, [this] { openQQ(); });
    }
}

void kiln_amfclient_frame::openSkype()
{
    kiln_urlopener::openServiceUrl(setting("kiln.web/skype"));
}

void kiln_amfclient_frame::openQQ()
{
    QUrl url(setting("kiln.web/qqchat"));
    QUrlQuery query(url);
    query.removeQueryItem(QStringLiteral("uin"));
    query.addQueryItem(QStringLiteral("uin"), m_infoBarUi->lblQQVal->text());
    url.setQuery(query);
    kiln_urlopener::openServiceUrl(url);
}

void kiln_amfclient_frame::initialAnnounce()
{
    resizeScrollAnnounce();
    m_scrollText->hide();
    onGetAnnounceTimerout();
}

void kiln_amfclient_frame::resizeScrollAnnounce()
{
    if (m_scrollText)
        m_scrollText->setFixedSize(width(), ui->statusBar->height());
}

void kiln_amfclient_frame::onGetAnnounceTimerout()
{
    bool added = false;
    kiln_httpparam request;
    request.getAnnounce(QVariant());
    kiln_http::getInstance()->httpRequest(request, added);
}

QList<QVariant> kiln_amfclient_frame::getAnnounceContent()
{
    const QString language = setting("kiln.general/language");
    if (language == kiln_language::simplifiedChineseFile())
        return m_announcements.value(QStringLiteral("zh-CN")).toList();
    if (language == kiln_language::englishFile())
        return m_announcements.value(QStringLiteral("en-US")).toList();
    if (language == kiln_language::traditionalChineseFile())
        return m_announcements.value(QStringLiteral("zh-TW")).toList();
    return {};
}

void kiln_amfclient_frame::onAnnounceRep(kiln_httpparam /*params*/, QJsonDocument doc)
{
    if (doc.isObject()) {
        log(kiln_log::Debug, QString::fromUtf8(doc.toJson(QJsonDocument::Compact)), KILN_LOG_HERE);
        const QVariantMap data = doc.object().value(QStringLiteral("data")).toObject().toVariantMap();
        m_announcements.clear();
        for (const QString& language : {QStringLiteral("zh-CN"), QStringLiteral("en-US"), QStringLiteral("zh-TW")})
            m_announcements.insert(language, data.value(language).toMap().value(QStringLiteral("announces")));
        const QList<QVariant> contents = getAnnounceContent();
        if (contents.isEmpty()) {
            m_scrollText->close();
            return;
        }
        m_scrollText->setContents(contents);
        if (!m_scrollText->isVisible()) {
            ui->widget->show();
            m_scrollText->show();
            m_scrollText->start();
        }
    }
    m_announceTimer.start();
}

void kiln_amfclient_frame::getAuthKey(const QString& userName, const QString& password,
                                      const QMap<QString, QVariant>& userData)
{
    // The engine masks the password in its log lines; nothing here writes it anywhere.
    bool added = false;
    kiln_httpparam request;
    request.getAuthKey(userName, password, QVariant(userData));
    m_http->httpRequest(request, added);
}

void kiln_amfclient_frame::onGetAuthKey(kiln_httpparam params, QJsonDocument doc)
{
    if (doc.isObject())
        m_authKey = doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("key")).toString();
    const QVariantMap userData = params.getUserData().toMap();
    if (userData.value(QStringLiteral("open")).toBool() && !m_authKey.isEmpty())
        openLoggedInUrl(userData.value(QStringLiteral("key")).toString());
}

void kiln_amfclient_frame::openLoggedInUrl(const QString& page)
{
    // The page name picks a settings key: refuse anything that is not a plain name.
    if (!kiln_safename::isSafeName(page))
        return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), m_authKey);
    query.addQueryItem(QStringLiteral("url"), QString::fromLatin1(QUrl::toPercentEncoding(kiln_types::getValue(
                                                  QStringLiteral("kiln.web/") + page, iniFile()))));
    query.addQueryItem(QStringLiteral("username"), m_generalSet.userInfo.UserName);
    query.addQueryItem(QStringLiteral("token"), m_generalSet.userInfo.Token);
    QString text = query.toString(QUrl::FullyEncoded);
    if (text.startsWith(QLatin1Char('&')))
        text.remove(0, 1);
    // The opener never writes the address anywhere: the redirect carries the user's key and token.
    kiln_urlopener::openServiceUrl(setting("kiln.web/server") + QStringLiteral("/amberfield/api/user/redirect?")
                                   + text);
}

void kiln_amfclient_frame::openUrl()
{
    kiln_urlopener::openServiceUrl(isEnglish() ? setting("kiln.web/website_overseas") : setting("kiln.web/website"));
}

void kiln_amfclient_frame::onRefreshUserInfo()
{
    Q_EMIT sigUpdateBalance(m_generalSet.userInfo);
}

void kiln_amfclient_frame::onBalanceEnterEvent()
{
    if (!m_balanceWidget)
        return;
    const QPoint corner = ui->btnBalance->mapToGlobal(ui->btnBalance->rect().bottomLeft());
    m_balanceWidget->move(mapFromGlobal(corner));
    m_balanceWidget->show();
    m_balanceWidget->raise();
}

void kiln_amfclient_frame::onBalanceLeaveEvent()
{
    if (m_balanceWidget)
        m_balanceWidget->hide();
}

// ---------------------------------------------------------------------------------------------------------------
// General settings

void kiln_amfclient_frame::initGeneralSetting()
{
    using namespace kiln_general_types;
    const QString appDir = QDir(kiln_paths::applicationDir()).absolutePath();
    m_generalSet.scriptPath = appDir + QStringLiteral("/script");
    m_generalSet.scriptTempPath = appDir + QStringLiteral("/script/temp");
    m_generalSet.parserScripts.insert(RENDER_MAX, QStringLiteral("maxrenderglobalsparser.ms"));
    m_generalSet.parserScripts.insert(RENDER_MAYA, QStringLiteral("mayarenderglobalsparser.mel"));
    m_generalSet.parserScripts.insert(RENDER_C4D, QStringLiteral("c4drenderglobalsparser.mel"));
    m_generalSet.toolPaths.insert(QStringLiteral("7z"), appDir + QStringLiteral("/7z/7z.exe"));
    m_generalSet.toolPaths.insert(QStringLiteral("gz"), appDir + QStringLiteral("/7z/7z.exe"));
    readSettingsStore();
    m_generalSet.renderTimeout.flag = 1;
    m_generalSet.balance.second = m_generalSet.balance.first ? m_generalSet.balance.second : -1;
    Q_EMIT sigBalanceChanged(m_generalSet.balance);
    if (m_generalSet.countperpage < 10 || m_generalSet.countperpage > 200)
        m_generalSet.countperpage = 50;
    Q_EMIT sigGeneralSetChanged(m_generalSet);
    if (m_renderCore)
        m_renderCore->setCountPerPage(m_generalSet.countperpage);
}

void kiln_amfclient_frame::readSettingsStore()
{
    using namespace kiln_general_types;
    auto opt = [this](const char* key) { return m_setting->GetGeneralOpt(QString::fromLatin1(key)); };
    GeneralSet& g = m_generalSet;
    g.maxpackagetype = opt("maxpackagetype").toInt();
    g.autoinstallplugin = opt("autoinstallplugin").toInt();
    g.setargument = opt("setargument").toBool();
    g.compressscene = opt("compressscene").toBool();
    g.analysiserror = opt("analysiserror").toBool();
    g.clipboardsubmitting = opt("clipboardsubmitting").toBool();
    g.prerender = opt("pre-render").toBool();
    g.priorityrendering = g.prerender && opt("priorityrendering").toBool();
    g.autodownload = opt("autodownload").toBool() ? 1 : 0;
    g.houdinical = g.autodownload != 0 && opt("houdinical").toBool();
    g.uploadsenceonly = opt("uploadsenceonly").toBool();
    g.reanalysis = opt("reanalysis").toBool();
    g.defaultdownloadpath = opt("defaultdownloadpath").toString();
    g.defaultdownloadpathsuffix = opt("defaultdownloadpathsuffix").toString();
    g.custompath = opt("custompath").toString();
    g.analysiscachepath = opt("analysiscachepath").toString();
    g.analysisTimeout.enabled = opt("analysistimeout").toBool();
    g.analysisTimeout.time = g.analysisTimeout.enabled ? qint64(opt("analysistime").toInt()) : -1;
    g.renderTimeout.enabled = opt("rendertimeout").toBool();
    g.renderTimeout.time = opt("rendertime").toInt();
    g.renderListMax = m_setting->GetRenderList(RENDER_MAX);
    g.renderListMaya = m_setting->GetRenderList(RENDER_MAYA);
    g.renderListHoudini = m_setting->GetRenderList(RENDER_HOUDINI);
    g.renderListElara = m_setting->GetRenderList(RENDER_ELARA);
    g.renderListC4d = m_setting->GetRenderList(RENDER_C4D);
    g.renderListClarisse = m_setting->GetRenderList(RENDER_CLARISSE);
    g.oldMaxVersions = m_setting->GetOldMax();
    g.pyVersions = m_setting->GetPyVersions();
    g.uploadconcurrent = opt("uploadconcurrent").toBool();
    g.downloadconcurrent = opt("downloadconcurrent").toBool();
    g.downloadpathsuffix = opt("downloadpathsuffix").toBool();
    g.layerop = opt("layerop").toInt();
    g.layeropclarisse = opt("layeropclarisse").toInt();
    g.countperpage = opt("countperpage").toInt();
    g.showSelectProjDialog = opt("showSelectProjDialog").toBool();
    g.balance.first = opt("balancecheck").toBool();
    g.balance.second = opt("remainbalance").toInt();
}

bool kiln_amfclient_frame::NeedRemindUserToInstallMAXPlugin()
{
    return m_setting && m_setting->NeedRemindUserToInstallMAXPlugin();
}

// ---------------------------------------------------------------------------------------------------------------
// Menus, skin, language, guide

void kiln_amfclient_frame::onShowMenu()
{
    QMenu menu(this);
    QTranslator* translator = m_auth->getTanslator();
    const QString currentLanguage = translator ? translator->property("language").toString() : QString();

    QMenu* languageMenu = menu.addMenu(tr("language(&L)"));
    const QList<QPair<QString, QString>> languages = {
        {QStringLiteral("中文(简)"), kiln_language::simplifiedChineseFile()},
        {QStringLiteral("English"), kiln_language::englishFile()},
        {QStringLiteral("中文(繁)"), kiln_language::traditionalChineseFile()},
    };
    for (const auto& language : languages) {
        QAction* action = languageMenu->addAction(language.first);
        action->setData(language.second);
        action->setCheckable(true);
        action->setChecked(language.second == currentLanguage);
        const QString file = language.second;
        connect(action, &QAction::triggered, this, [this, file] { onLanguageChosen(file); });
    }

    const QStringList skins = kiln_types::getValues(QStringLiteral("kiln.skin/skin"), iniFile());
    const QString currentSkin = setting("kiln.skin/current");
    QMenu* skinMenu = menu.addMenu(tr("skin(&S)"));
    for (const QString& skin : skins) {
        QAction* action =
            skinMenu->addAction(QCoreApplication::translate("kiln_amfclient_frame", skin.toUtf8().constData()));
        action->setData(skin);
        action->setCheckable(true);
        action->setChecked(skin == currentSkin);
        connect(action, &QAction::triggered, this, [this, skin, currentSkin] { onSkinChosen(skin, currentSkin); });
    }

    connect(menu.addAction(tr("help(&H)")), &QAction::triggered, this, [this] { openHelp(); });
    QMenu* updates = menu.addMenu(tr("updates(&U)"));
    connect(updates->addAction(tr("update client")), &QAction::triggered, this, &kiln_amfclient_frame::sigCheckUpdate);
    connect(updates->addAction(tr("update plugins")), &QAction::triggered, this, [this] { onPluginUpdateRequested(); });
    connect(updates->addAction(tr("update notes")), &QAction::triggered, this,
            &kiln_amfclient_frame::sigUpdateIntroduction);
    connect(menu.addAction(tr("about")), &QAction::triggered, this, &kiln_amfclient_frame::OnUs);
    menu.addSeparator();
    connect(menu.addAction(tr("logout")), &QAction::triggered, this, &kiln_amfclient_frame::onLogout);
    connect(menu.addAction(tr("quit")), &QAction::triggered, this, &kiln_amfclient_frame::onClose);

    menu.exec(ui->btnMenu->mapToGlobal(ui->btnMenu->rect().bottomLeft()));
    ui->btnMenu->repaint();
}

void kiln_amfclient_frame::onLanguageChosen(const QString& file)
{
    setInfoBarMode(file == kiln_language::englishFile());
    kiln_auth::setLanguage(file);
    Q_EMIT sigChangeLanguage();
}

void kiln_amfclient_frame::onSkinChosen(const QString& skin, const QString& current)
{
    if (skin == current)
        return;
    onShowLoading(true);
    QTimer::singleShot(m_skinOverlayDuration, this, [this] { onShowLoading(false); });
    onChangedSkin(skin);
}

void kiln_amfclient_frame::onChangedSkin(QString skin)
{
    // kiln_skin registers the new file before it lets the old one go, and refuses names with a path part.
    if (!kiln_skin::registerSkin(skin)) {
        log(kiln_log::Warning, QStringLiteral("skin %1 could not be registered").arg(skin), KILN_LOG_HERE);
        return;
    }
    if (skin != setting("kiln.skin/current"))
        kiln_types::setValue(QStringLiteral("kiln.skin/current"), skin, iniFile());
    QPixmapCache::clear();
    kiln_skin::applyStyleSheet(this, QStringLiteral("frame"));
    // The questions build their own box each time, which loads the current skin's sheet then.
    Q_EMIT sigChangedSkin();
}

void kiln_amfclient_frame::openHelp()
{
    kiln_urlopener::openServiceUrl(isEnglish() ? setting("kiln.web/help_overseas") : setting("kiln.web/help"));
}

void kiln_amfclient_frame::onPluginUpdateRequested()
{
    if (m_infoBarUi->lblPluginStatus->property("status").toInt() != 0)
        return;
    m_infoBarUi->lblPluginStatus->setProperty("status", 1);
    Q_EMIT m_setting->sigUpdatePluginTriggered();
    m_infoBarUi->lblPluginStatus->setText(tr("Getting plugins..."));
}

void kiln_amfclient_frame::onPluginsUpdateStatus(QString status)
{
    if (status.isEmpty())
        m_infoBarUi->lblPluginStatus->setProperty("status", 0);
    m_infoBarUi->lblPluginStatus->setText(status);
}

void kiln_amfclient_frame::OnUs()
{
    kiln_messagebox_dialog box(this);
    box.aboutUs(setting("kiln.appversion/appversion"));
    box.setGroupBoxTitleProrerty();
    box.exec();
}

void kiln_amfclient_frame::createUserMenu()
{
    QMenu menu(this);
    const QString personal =
        isEnglish() ? QStringLiteral("personal-center_overseas") : QStringLiteral("personal-center");
    const QList<QPair<QString, QString>> pages = {
        {QStringLiteral(":/main-icon/gerzx.png"), personal},
        {QStringLiteral(":/main-icon/xuanrqd.png"), QStringLiteral("render-list")},
    };
    const QStringList texts = {tr("personal center"), tr("render list")};
    for (int i = 0; i < pages.size(); ++i) {
        QAction* action = menu.addAction(QIcon(pages.at(i).first), texts.at(i));
        const QString page = pages.at(i).second;
        action->setData(page);
        connect(action, &QAction::triggered, this, [this, page] {
            if (m_authKey.isEmpty())
                getAuthKey(m_generalSet.userInfo.UserName, m_generalSet.userInfo.Password,
                           {{QStringLiteral("key"), page}, {QStringLiteral("open"), true}});
            else
                openLoggedInUrl(page);
        });
    }
    menu.exec(ui->btnName->mapToGlobal(ui->btnUser->rect().bottomLeft()));
}

void kiln_amfclient_frame::onInitWizard()
{
    QSettings settings(iniFile(), QSettings::IniFormat);
    if (settings.value(QStringLiteral("kiln.general/wizard")).toInt() == 1)
        return;
    m_wizard = new kiln_wizard(settings.value(QStringLiteral("kiln.general/language")).toString());
    connect(m_wizard.data(), SIGNAL(sigExit()), this, SLOT(onRemoveWizard()));
    // Stored at once: the guide is offered once even when the client ends while it is shown.
    settings.setValue(QStringLiteral("kiln.general/wizard"), 1);
    settings.sync();
    m_wizard->setMainWindow(this);
    ui->gbxTitle->hide();
    ui->gbxTab->hide();
    ui->statusBar->hide();
    ui->verticalLayout_4->addWidget(m_wizard);
    show();
}

void kiln_amfclient_frame::onRemoveWizard()
{
    if (!m_wizard)
        return;
    ui->gbxTitle->show();
    ui->gbxTab->show();
    ui->statusBar->show();
    ui->verticalLayout_4->removeWidget(m_wizard);
    m_wizard->deleteLater();
    m_wizard = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Exit codes and window behaviour

void kiln_amfclient_frame::onOut(E_CODE code, const QString& text)
{
    if (m_questionOpen)
        return;
    // A fresh box per question: no label or countdown of an earlier question is left on it.
    kiln_messagebox_dialog box(this);
    box.setText(text);
    box.setCountdownInterval(m_questionCountdownInterval);
    if (code == E_CONNECTION_LOST) {
        box.setButtonText(QStringLiteral("ok"), tr("Logout"));
        box.setAuotDelayCloseTime(m_lostConnectionCountdown);
    }
    m_questionOpen = true;
    const int answer = box.exec();
    m_questionOpen = false;
    if (answer != 1) {
        // Declined: nothing changes. A connection lost meanwhile is asked about now.
        if (m_lostConnectionPending && code != E_CONNECTION_LOST) {
            m_lostConnectionPending = false;
            QTimer::singleShot(0, this, &kiln_amfclient_frame::onHttpError);
        }
        return;
    }
    // The exit code is stored only once the user confirmed.
    leave(code);
}

void kiln_amfclient_frame::leave(E_CODE code)
{
    m_exitCode = code;
    m_lostConnectionPending = false;
    switch (code) {
    case E_LOGOUT:
    case E_CONNECTION_LOST: {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* w : widgets) {
            if (w != this && w->isWindow())
                w->close();
        }
        hide();
        Q_EMIT sigResetAutoLoginState(0);
        Q_EMIT sigLogout();
        break;
    }
    case E_QUIT:
        close();
        break;
    case E_UPDATE:
        break;
    }
}

void kiln_amfclient_frame::onClose()
{
    onOut(E_QUIT, tr("are you sure to quit?"));
}

void kiln_amfclient_frame::onLogout()
{
    onOut(E_LOGOUT, tr("are you sure to log out?"));
}

void kiln_amfclient_frame::onHttpError()
{
    if (m_lostConnectionHandled)
        return;
    if (m_questionOpen) {
        // Another question is open (or this one): never enter a second exec(); ask once it is answered.
        m_lostConnectionPending = true;
        return;
    }
    log(kiln_log::Error, QStringLiteral("connection with the server lost"), KILN_LOG_HERE);
    if (s_serviceWaitAfterLoss)
        leave(E_CONNECTION_LOST); // the next pass tells the user, and waits for the service
    else
        onOut(E_CONNECTION_LOST, tr("Lost connection with server, please restart the Render farm client!"));
    m_lostConnectionHandled = m_exitCode == E_CONNECTION_LOST;
}

void kiln_amfclient_frame::setServiceWaitAfterLoss(bool waits)
{
    s_serviceWaitAfterLoss = waits;
}

void kiln_amfclient_frame::closeEvent(QCloseEvent* e)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (w != this && w->isWindow() && w->isVisible())
            w->close();
    }
    Q_EMIT sigExit();
    hide();
    e->accept();
}

void kiln_amfclient_frame::onShowMaximizedOrNormal()
{
    if (isMaximized()) {
        ui->btnMax->setChecked(false);
        showNormal();
    } else {
        ui->btnMax->setChecked(true);
        showMaximized();
    }
}

void kiln_amfclient_frame::onRaise()
{
    activateWindow();
    raise();
    if (isMinimized())
        showNormal();
    else
        show();
}

void kiln_amfclient_frame::onSettings()
{
    m_setting->ShowConf(false);
    initGeneralSetting();
}

void kiln_amfclient_frame::delayShow(int seconds)
{
    QThread::sleep(static_cast<unsigned long>(seconds));
    Q_EMIT sigDelayShow();
}

void kiln_amfclient_frame::onLoadProject(QList<kiln_general_types::Project> projects)
{
    if (m_projectsLoaded)
        return;
    m_projectsLoaded = true;
    m_projectList = projects;
    if (projects.isEmpty()) {
        // A new account is asked for its first project at once; a window not shown yet only passes the list on.
        if (isVisible())
            m_projectBar->onCreateProject();
        else
            Q_EMIT sigLoadProjects(projects);
    } else {
        const QString current = m_setting->GetGeneralOpt(QStringLiteral("currentproject")).toString();
        for (const kiln_general_types::Project& project : qAsConst(projects))
            Q_EMIT sigLoadProject(project, project.ProjId == current);
        Q_EMIT sigLoadProjects(projects);
        Q_EMIT m_scenePage->service()->sigCurrentProjChanged(current);
        m_projectBar->onLoadProject(projects, current);
    }
    // The stored scenes follow the projects (the analysis service asks the database bridge for them), so that each
    // finds its own.
    onConnectWeb();
    if (m_generalSet.autoinstallplugin == 0)
        Q_EMIT sigAutoInstallPlugin(0);
}

void kiln_amfclient_frame::onProjectRequestFailed(const QString& message)
{
    showNotice(message);
}

void kiln_amfclient_frame::showNotice(const QString& text)
{
    // A box opened inside one of the constructor's waits (the stored data, the download tasks) would hold the
    // start-up until it is answered, before the window shows: it waits for the built window.
    if (m_holdNotices) {
        m_heldNotices << text;
        return;
    }
    kiln_messagebox_dialog box(this);
    // The service's own words or file names, never markup.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("label_text")))
        label->setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setButtonVisible(QStringLiteral("cancel"), false);
    box.exec();
}

void kiln_amfclient_frame::onStoreNotices()
{
    const QStringList notices = m_db->TakeStoreNotices();
    for (const QString& notice : notices)
        showNotice(notice);
}

void kiln_amfclient_frame::onConnectWeb()
{
    if (m_projectsLoaded && m_downloadDataLoaded)
        m_websocket->onInit();
}

void kiln_amfclient_frame::onTabNumChanged(int count)
{
    // Routed by sender.
    if (m_scenePage && sender() == m_scenePage->service())
        Q_EMIT sigTabNumChanged(0, count);
    else if (m_uploadWidget && sender() == m_uploadWidget->GetUploadData())
        Q_EMIT sigTabNumChanged(1, count);
    else if (m_renderCore && sender() == m_renderCore)
        Q_EMIT sigTabNumChanged(2, count);
    else if (m_downloadPage && sender() == m_downloadPage->proxy())
        Q_EMIT sigTabNumChanged(3, count);
}

void kiln_amfclient_frame::onTabChanged(int index)
{
    // The scene rows take the header's column widths again when their tab shows.
    if (index == 0 && m_scenePage)
        Q_EMIT m_scenePage->service()->sigUiRefresh();
}

void kiln_amfclient_frame::OnOpenDir(QString projectId, QString subFolder, QString folder)
{
    QString target = folder;
    if (target.isEmpty()) {
        target = resultFolder(downloadRoot(projectId), subFolder);
        if (target.isEmpty()) {
            log(kiln_log::Warning, QStringLiteral("no safe folder to open for %1").arg(subFolder), KILN_LOG_HERE);
            return;
        }
    }
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    QDir().mkpath(target);
    // The desktop's opener with a local-file URL: no command line is built from the path.
    kiln_urlopener::openUrl(QUrl::fromLocalFile(QDir::cleanPath(target)));
}

QString kiln_amfclient_frame::downloadRoot(const QString& projectId) const
{
    // The folder the download page puts a job's frames under, by the download side's own rule.
    QMap<QString, kiln_general_types::Project> projects;
    const kiln_general_types::Project project = m_scenePage->service()->project(projectId);
    if (!project.ProjId.isEmpty())
        projects.insert(project.ProjId, project);
    const DownloadFolderRule rule(0, [this](const QString& key, const QVariant& fallback) {
        QVariant value = fallback;
        m_setting->GetGeneralOpt(key, value);
        return value.isValid() ? value : fallback;
    });
    return rule.baseFolder(projectId, projects);
}

QString kiln_amfclient_frame::resultFolder(const QString& base, const QString& subFolder)
{
    // No folder is made up without a known base folder.
    if (base.isEmpty())
        return QString();
    // One leading "/" joins the sub-folder to the base; a second one would make it absolute.
    const QString relative = subFolder.startsWith(QLatin1Char('/')) ? subFolder.mid(1) : subFolder;
    if (relative.isEmpty())
        return base;
    return kiln_safename::childPathRelative(base, relative);
}

void kiln_amfclient_frame::OnOpenOrvoPan()
{
    if (m_process.state() != QProcess::NotRunning)
        return;
    // The program and its configuration are settings of the installation, relative to the application folder.
    const QString appDir = kiln_paths::applicationDir();
    const QString program = companionProgram();
    const QString config = kiln_safename::childPathRelative(appDir, setting("kiln.general/orvopanconfig"));
    if (program.isEmpty()) {
        log(kiln_log::Warning, QStringLiteral("the companion program is not configured"), KILN_LOG_HERE);
        return;
    }
    if (!config.isEmpty()) {
        QFile file(config);
        QJsonObject object;
        if (file.open(QIODevice::ReadOnly))
            object = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        if (object.contains(QStringLiteral("Language"))) {
            const QString language = setting("kiln.general/language");
            if (language.contains(QLatin1String("en_US"), Qt::CaseInsensitive))
                object.insert(QStringLiteral("Language"), QStringLiteral("en_us"));
            else if (language.contains(QLatin1String("zh_CN"), Qt::CaseInsensitive))
                object.insert(QStringLiteral("Language"), QStringLiteral("zh_cn"));
            else if (language.contains(QLatin1String("zh_TW"), Qt::CaseInsensitive))
                object.insert(QStringLiteral("Language"), QStringLiteral("zh_tw"));
        }
        if (!object.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    }
    m_process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    m_process.setWorkingDirectory(QFileInfo(program).absolutePath());
    m_process.setProgram(program);
    m_process.setArguments({});
    m_process.start();
}

void kiln_amfclient_frame::onShowLoading(bool show)
{
    setLoadingWidget(ui->tabRenderCore);
    m_loadingWidget->setVisible(show);
}

void kiln_amfclient_frame::setLoadingWidget(QWidget* widget)
{
    if (!m_loadingWidget)
        return;
    m_loadingWidget->setGeometry(widget->x(), widget->y(), widget->width(), widget->height());
    m_loadingWidget->raise();
}

bool kiln_amfclient_frame::event(QEvent* e)
{
    // The native shadow of the frameless window is a Windows frame feature; other platforms draw none.
    return QWidget::event(e);
}

bool kiln_amfclient_frame::eventFilter(QObject* watched, QEvent* e)
{
    if ((e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseMove)
        && m_titleWidgets.contains(qobject_cast<QWidget*>(watched)))
        return true;
    if (watched == this && e->type() == QEvent::Resize)
        resizeScrollAnnounce();
    if (e->type() == QEvent::WindowActivate)
        Q_EMIT sigActiveStateChange();
    return QWidget::eventFilter(watched, e);
}

void kiln_amfclient_frame::mousePressEvent(QMouseEvent* /*e*/) {}

void kiln_amfclient_frame::mouseMoveEvent(QMouseEvent* /*e*/) {}

void kiln_amfclient_frame::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && QRect(QPoint(0, 0), ui->gbxTitle->size()).contains(e->pos()))
        onShowMaximizedOrNormal();
}

void kiln_amfclient_frame::resizeEvent(QResizeEvent* e)
{
    setLoadingWidget(ui->gbxTab);
    QWidget::resizeEvent(e);
}

void kiln_amfclient_frame::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(QStringLiteral("text/uri-list"))) {
        if (ui->tabWidget->currentIndex() != 0)
            ui->tabWidget->setCurrentIndex(0);
        e->acceptProposedAction();
    } else {
        e->ignore();
    }
}

void kiln_amfclient_frame::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        e->acceptProposedAction();
    else
        e->ignore();
}

void kiln_amfclient_frame::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::LanguageChange:
        ui->retranslateUi(this);
        m_infoBarUi->retranslateUi(m_infoBar);
        ui->btnName->setText(m_loginInfo.UserName);
        showRegion();
        setInfoBarMode(isEnglish());
        m_infoBarUi->lblVersionVal->setText(setting("kiln.appversion/appversion"));
        m_scrollText->setContents(getAnnounceContent());
        m_scrollText->refreshText();
        setWindowTitle(tr("kiln_amfclient_title"));
        break;
    case QEvent::WindowTitleChange: {
        const QString title = tr("kiln_amfclient_title");
        if (windowTitle() != title)
            setWindowTitle(title);
        break;
    }
    case QEvent::WindowStateChange:
        if (isMinimized())
            QTimer::singleShot(0, this, &QWidget::hide);
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}
