// Every connection the main window makes between its components, checked in a running window against the
// stand-in service: each row names the sender and its signal, the receiver and its slot (or the signal it forwards
// to), and the connection must be there, whether it was made by signature or by member pointers.
#include <QAbstractButton>
#include <QMenu>
#include <QPushButton>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

#include "../rendercore/PopupMenu.h"
#include "KILNDownloadProxy.h"
#include "KILNDownloadWidget.h"
#include "KILNWebsocket.h"
#include "KILN_ScrollText.h"
#include "KNDbFrame.h"
#include "KNUploadFrame.h"
#include "KNUploadWidget.h"
#include "MessageBoxCapture.h"
#include "WindowFixture.h"
#include "kiln_balance_widget.h"
#include "kiln_configuration_widget.h"
#include "kiln_download_transfer.h"
#include "kiln_frame_tabwidget.h"
#include "kiln_http_proxy.h"
#include "kiln_loadingWgt.h"
#include "kiln_pluginassist.h"
#include "kiln_project.h"
#include "kiln_rendercore.h"
#include "kiln_rendercore_services.h"
#include "kiln_sceneanalysis.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_scene_headerview.h"
#include "kiln_testmain.h"
#include "kiln_transfer.h"
#include "kiln_upload.h"
#include "kiln_web_proxy.h"

namespace {

/// One connection of the window: names as the wiring describes them; an empty slot is a lambda.
struct Row
{
    int number;
    const char* sender;
    const char* signal;
    const char* receiver;
    const char* slot;
    Qt::ConnectionType type;
};

const Row kRows[] = {
    {1, "btnLogo", "clicked()", "window", "openUrl()", Qt::AutoConnection},
    {2, "btnMin", "clicked()", "window", "showMinimized()", Qt::AutoConnection},
    {3, "btnMax", "clicked()", "window", "onShowMaximizedOrNormal()", Qt::AutoConnection},
    {4, "btnClose", "clicked()", "window", "onClose()", Qt::AutoConnection},
    {5, "btnSet", "clicked()", "window", "onSettings()", Qt::AutoConnection},
    {6, "btnMenu", "clicked()", "window", "onShowMenu()", Qt::AutoConnection},
    {7, "btnBalance", "sigEnterEvent()", "window", "onBalanceEnterEvent()", Qt::AutoConnection},
    {8, "btnBalance", "sigLeaveEvent()", "window", "onBalanceLeaveEvent()", Qt::AutoConnection},
    {9, "btnBalanceDown", "sigLeaveEvent()", "window", "onBalanceLeaveEvent()", Qt::AutoConnection},
    {10, "btnBalanceDown", "clicked(bool)", "window", "", Qt::AutoConnection},
    {11, "btnUser", "clicked(bool)", "window", "createUserMenu()", Qt::AutoConnection},
    {12, "btnName", "clicked(bool)", "window", "createUserMenu()", Qt::AutoConnection},
    {13, "btnRecharge", "clicked(bool)", "window", "", Qt::AutoConnection},
    {14, "btnOpenOrvoPan", "clicked()", "window", "OnOpenOrvoPan()", Qt::AutoConnection},
    {15, "btnMin", "clicked()", "scenePage", "onMinimizedStateChange()", Qt::AutoConnection},
    {16, "http", "sigAuthUrlRep(kiln_httpparam, QJsonDocument)", "window",
     "onGetAuthKey(kiln_httpparam, QJsonDocument)", Qt::AutoConnection},
    {17, "http", "sigTransSecretRep(kiln_httpparam, QJsonDocument)", "window", "", Qt::AutoConnection},
    {18, "http", "sigHttpError()", "window", "onHttpError()", Qt::AutoConnection},
    {19, "http", "sigShowLoading(bool)", "window", "onShowLoading(bool)", Qt::AutoConnection},
    {20, "http", "sigAnnounceRep(kiln_httpparam, QJsonDocument)", "window",
     "onAnnounceRep(kiln_httpparam, QJsonDocument)", Qt::AutoConnection},
    {21, "auth", "sigLogin(kiln_general_types::AuthSet::LoginInfo)", "renderCore",
     "slotLogin(kiln_general_types::AuthSet::LoginInfo)", Qt::AutoConnection},
    {22, "auth", "sigLogin(kiln_general_types::AuthSet::LoginInfo)", "settings",
     "SetCurrentUserInfo(kiln_general_types::AuthSet::LoginInfo)", Qt::AutoConnection},
    {23, "auth", "sigLogout()", "window", "onLogout()", Qt::AutoConnection},
    {24, "window", "sigResetAutoLoginState(int)", "auth", "slotShutdownAutoLoginStateChanged(int)", Qt::AutoConnection},
    {25, "websocket", "sigUpdateSubmittedJobs(QList<kiln_general_types::WebInfo>)", "db",
     "SlotAddWebData(QList<kiln_general_types::WebInfo>)", Qt::AutoConnection},
    {26, "websocket", "sigDeleteSubmittedJobs(QList<kiln_general_types::WebInfo>)", "db",
     "SlotDelWebData(QList<kiln_general_types::WebInfo>)", Qt::AutoConnection},
    {27, "websocket", "sigAddSubmittedJobs(QList<kiln_general_types::WebInfo>)", "db",
     "SlotAddWebData(QList<kiln_general_types::WebInfo>)", Qt::AutoConnection},
    {28, "db", "SigLoadWebDataEnd(QList<kiln_general_types::WebInfo>)", "websocket",
     "slotLoadWebDataEnd(QList<kiln_general_types::WebInfo>)", Qt::AutoConnection},
    {29, "websocket", "sigReceived(const QString&)", "renderCore", "slotJobStatusChanged(const QString &)",
     Qt::DirectConnection},
    {30, "websocket", "sigStatusChanged(const QString&)", "renderCore", "slotWebsocketStatusChanged(const QString&)",
     Qt::DirectConnection},
    {31, "websocket", "sigLatestWebInfo(QList<kiln_general_types::WebInfo>)", "renderCore",
     "slotLatestWebInfo(QList<kiln_general_types::WebInfo>)", Qt::AutoConnection},
    {32, "httpProxy", "sigSaveSubmittedJobs(QList<kiln_general_types::WebInfo>)", "websocket",
     "slotSubmittedJobs(QList<kiln_general_types::WebInfo>)", Qt::AutoConnection},
    {33, "httpProxy", "sigUpdateAutoJobs(QList<kiln_general_types::WebInfo>)", "websocket",
     "slotUpdateSubmittedJobs(QList<kiln_general_types::WebInfo>)", Qt::AutoConnection},
    {34, "pluginAssist", "SigUpdatePluginCfg(QVariantMap)", "settings", "sigUpdatePluginCfg(QVariantMap)",
     Qt::AutoConnection},
    {35, "pluginAssist", "SigApplyData(int, QString)", "scenePage", "sigAddExtendedAnalysis(int, QString)",
     Qt::AutoConnection},
    {36, "scenePage", "sigExtendedAnalysisReply(int, QString)", "pluginAssist", "SlotAnalysisReply(int, QString)",
     Qt::AutoConnection},
    {37, "window", "sigActiveStateChange()", "scenePage", "onActiveStateChange()", Qt::AutoConnection},
    {38, "window", "sigCurrentTabWidgetIndex(int)", "uploadPage", "OnCurrentTabWidgetIndex(int)", Qt::AutoConnection},
    {39, "window", "sigGeneralSetChanged(kiln_general_types::GeneralSet)", "scenePage->service()",
     "onGeneralSetChanged(kiln_general_types::GeneralSet)", Qt::AutoConnection},
    {40, "window", "sigLoadProjects(QList<kiln_general_types::Project>)", "scenePage->service()",
     "onLoadProjects(QList<kiln_general_types::Project>)", Qt::AutoConnection},
    {41, "renderCore", "sigTotalJobs(int)", "window", "onTabNumChanged(int)", Qt::AutoConnection},
    {42, "tabWidget", "currentChanged(int)", "window", "sigCurrentTabWidgetIndex(int)", Qt::AutoConnection},
    {43, "uploadPage->GetUploadData()", "SigTotalCountChanged(int)", "window", "onTabNumChanged(int)",
     Qt::AutoConnection},
    {44, "window", "sigTabNumChanged(int, int)", "tabWidget", "onTabNumChanged(int, int)", Qt::AutoConnection},
    {45, "scenePage->service()", "sigSceneCountChanged(int)", "window", "onTabNumChanged(int)", Qt::AutoConnection},
    {46, "tabWidget", "sigTabChanged(int)", "window", "onTabChanged(int)", Qt::AutoConnection},
    {47, "uploadPage->GetUploadData()", "SigRefreshRenderTask()", "renderCore", "sigRefreshJobs()", Qt::AutoConnection},
    {48, "renderCore", "sigGetDownloadFiles(QString, QVariant)", "httpProxy", "getJobOutputFiles(QString, QVariant)",
     Qt::AutoConnection},
    {49, "renderCore", "sigGetDownloadFiles(QStringList, QVariant)", "httpProxy",
     "getJobOutputFiles(QStringList, QVariant)", Qt::AutoConnection},
    {50, "renderCore", "sigGetTasksDownloadFiles(QString, QString,QVariant)", "httpProxy",
     "getTasksOutputFiles(QString, QString, QVariant)", Qt::AutoConnection},
    {51, "renderCore", "sigOpenDir(QString, QString, QString)", "window", "OnOpenDir(QString, QString, QString)",
     Qt::AutoConnection},
    {52, "httpProxy", "sigRemoveProjectEnd(kiln_general_types::Project)", "renderCore",
     "sigRemoveProjectEnd(kiln_general_types::Project)", Qt::AutoConnection},
    {53, "httpProxy", "sigCreateProjectEnd(kiln_general_types::Project, bool)", "renderCore",
     "sigCreateProjectEnd(kiln_general_types::Project, bool)", Qt::AutoConnection},
    {54, "httpProxy", "sigGeneralSetChanged(kiln_general_types::GeneralSet)", "scenePage->service()",
     "onGeneralSetChanged(kiln_general_types::GeneralSet)", Qt::AutoConnection},
    {55, "httpProxy", "sigCommitEnd(QString, bool)", "scenePage->service()", "onCommitEnd(QString, bool)",
     Qt::AutoConnection},
    {56, "httpProxy", "sigLoadProjectsEnd(QList<kiln_general_types::Project>)", "window",
     "onLoadProject(QList<kiln_general_types::Project>)", Qt::AutoConnection},
    {57, "httpProxy", "sigCreateProjectEnd(kiln_general_types::Project, bool)", "scenePage->service()",
     "sigCreateProject(kiln_general_types::Project, bool)", Qt::AutoConnection},
    {58, "httpProxy", "sigEditProjectEnd(kiln_general_types::Project)", "scenePage->service()",
     "sigUpdateProject(kiln_general_types::Project)", Qt::AutoConnection},
    {59, "httpProxy", "sigDuplicateJobRep2ParamSetHP(QJsonDocument)", "scenePage->service()",
     "OnDuplicateJobRep2ParamSetSA(QJsonDocument)", Qt::AutoConnection},
    {60, "httpProxy", "sigRemoveProjectEnd(kiln_general_types::Project)", "scenePage->service()",
     "sigRemoveProject(kiln_general_types::Project)", Qt::AutoConnection},
    {61, "httpProxy", "sigUserInfoChanged()", "window", "onRefreshUserInfo()", Qt::AutoConnection},
    {62, "httpProxy", "sigRemoveProjectEnd(kiln_general_types::Project)", "renderCore",
     "sigRemoveProjectEnd(kiln_general_types::Project)", Qt::AutoConnection},
    {63, "httpProxy", "sigCreateProjectEnd(kiln_general_types::Project, bool)", "renderCore",
     "sigCreateProjectEnd(kiln_general_types::Project, bool)", Qt::AutoConnection},
    {64, "httpProxy", "sigOverDueTrans()", "renderCore", "sigOverDue()", Qt::AutoConnection},
    {65, "httpProxy", "sigReNewTrans()", "renderCore", "sigReNew()", Qt::AutoConnection},
    {66, "projectBar", "sigCurrentProjectChanged(QString)", "settings", "SetCurrentProjectToTab(QString)",
     Qt::AutoConnection},
    {67, "projectBar", "sigCurrentProjectChanged(QString)", "scenePage->service()", "sigCurrentProjChanged(QString)",
     Qt::AutoConnection},
    {68, "settings", "sigSetCurrentProject(QString)", "projectBar", "onSetCurrent(QString)", Qt::AutoConnection},
    {69, "window", "sigAutoInstallPlugin(int)", "settings", "OnPluginInstall(int)", Qt::AutoConnection},
    {70, "window", "sigNetworkOperator(QVariantMap)", "settings", "SetTransferLink(QVariantMap)", Qt::AutoConnection},
    {71, "settings", "sigCreateProject()", "projectBar", "onCreateProject()", Qt::AutoConnection},
    {72, "settings", "sigEditProject(kiln_general_types::Project)", "projectBar",
     "onEditProject(kiln_general_types::Project)", Qt::AutoConnection},
    {73, "settings", "sigDeleteProject(kiln_general_types::Project)", "httpProxy",
     "removeProject(kiln_general_types::Project)", Qt::AutoConnection},
    {74, "settings", "SigTarnParams(TarnTransConfig)", "transfer", "SlotSetTarnParams(TarnTransConfig)",
     Qt::AutoConnection},
    {75, "settings", "SigMaxConcurrence(TARNCMDTYPE, int)", "transfer", "SlotSetMaxConcurrence(TARNCMDTYPE, int)",
     Qt::AutoConnection},
    {76, "settings", "sigUpdatePluginStatus(QString)", "window", "onPluginsUpdateStatus(QString)", Qt::AutoConnection},
    {77, "scenePage", "sigDonotShowSelectProjDlg(QString, QVariant)", "settings",
     "UpdateShowSelectProjDlgValue(QString, QVariant)", Qt::QueuedConnection},
    {78, "settings", "sigUpdateProjectFalsh(QMap<QString, kiln_general_types::Project>)", "projectBar",
     "onUpdateProjectFlash(QMap<QString, kiln_general_types::Project>)", Qt::AutoConnection},
    {79, "settings", "SigTarnParams(TarnTransConfig)", "uploadFrame", "OnConfigureChanged(TarnTransConfig)",
     Qt::AutoConnection},
    {80, "window", "sigLoadProject(kiln_general_types::Project, bool)", "settings",
     "SetNewProject(kiln_general_types::Project, bool)", Qt::AutoConnection},
    {81, "scenePage->service()", "sigGetGeneralConfig(QString, QVariant &)", "settings",
     "GetGeneralOpt(QString, QVariant &)", Qt::DirectConnection},
    {82, "httpProxy", "sigCreateProjectEnd(kiln_general_types::Project, bool)", "settings",
     "SetNewProject(kiln_general_types::Project, bool)", Qt::AutoConnection},
    {83, "httpProxy", "sigEditProjectEnd(kiln_general_types::Project)", "settings",
     "UpdateProject(kiln_general_types::Project)", Qt::AutoConnection},
    {84, "httpProxy", "sigRemoveProjectEnd(kiln_general_types::Project)", "settings",
     "DeleteProjectToTab(kiln_general_types::Project)", Qt::AutoConnection},
    {85, "httpProxy", "sigTransferParams(QVariantMap)", "settings", "CurrentSubCenterChanged(QVariantMap)",
     Qt::AutoConnection},
    {86, "scenePage->service()", "sigHttpCommit(kiln_scene_types::Scene, QString)", "httpProxy",
     "sigCommitStart(kiln_scene_types::Scene, QString)", Qt::AutoConnection},
    {87, "scenePage->service()", "sigProjListChanged(QVariantList)", "uploadPage", "OnProjListChanged(QVariantList)",
     Qt::AutoConnection},
    {88, "dbFrame", "SigLoadAnalysisDataEnd(QList<kiln_scene_types::Scene>)", "scenePage->service()",
     "sigLoadScene(QList<kiln_scene_types::Scene>)", Qt::AutoConnection},
    {89, "dbFrame", "SigLoadProjectDataEnd(QList<kiln_general_types::Project>)", "httpProxy",
     "onLoadProjectsBegin(QList<kiln_general_types::Project>)", Qt::AutoConnection},
    {90, "dbFrame", "SigLoadJobFinished(QList<kiln_upload_types::Job>)", "loop", "quit()", Qt::AutoConnection},
    {91, "httpProxy", "sigCreateProjectEnd(kiln_general_types::Project, bool)", "dbFrame",
     "onAddProjectDataEnd(kiln_general_types::Project)", Qt::AutoConnection},
    {92, "httpProxy", "sigEditProjectEnd(kiln_general_types::Project)", "dbFrame",
     "onAddProjectDataEnd(kiln_general_types::Project)", Qt::AutoConnection},
    {93, "httpProxy", "sigRemoveProjectEnd(kiln_general_types::Project)", "dbFrame",
     "onDelProjectDataEnd(kiln_general_types::Project)", Qt::AutoConnection},
    {94, "window", "sigUpdateBalance(kiln_general_types::GeneralSet::UserInfo)", "balanceWidget",
     "onUpdate(kiln_general_types::GeneralSet::UserInfo)", Qt::AutoConnection},
    {95, "balanceWidget", "sigBalanceInsufficient(int)", "tray", "slotBalanceInsufficient(int)", Qt::AutoConnection},
    {96, "balanceWidget", "sigComboUsed(QString, double, double, double)", "tray",
     "slotComboUsed(QString, double, double, double)", Qt::AutoConnection},
    {97, "window", "sigBalanceChanged(QPair<bool, int>)", "balanceWidget", "slotBalanceChanged(QPair<bool, int>)",
     Qt::AutoConnection},
    {98, "userInfoTimer", "timeout()", "httpProxy", "initUserInfo()", Qt::AutoConnection},
    {99, "userInfoTimer", "timeout()", "renderCore", "sigRefreshJobs()", Qt::AutoConnection},
    {100, "userInfoTimer", "timeout()", "renderCore", "sigAutoRefresh()", Qt::AutoConnection},
    {101, "announceTimer", "timeout()", "window", "onGetAnnounceTimerout()", Qt::AutoConnection},
    {102, "scrollText", "sigScrollAnnounceClose()", "window", "", Qt::AutoConnection},
    {103, "window", "sigChangedSkin()", "renderCore", "sigChangedSkin()", Qt::AutoConnection},
    {104, "window", "sigChangedSkin()", "scenePage", "onChangedSkin()", Qt::AutoConnection},
    {105, "window", "sigChangedSkin()", "projectBar", "onChangedSkin()", Qt::AutoConnection},
    {106, "window", "sigChangedSkin()", "uploadPage", "OnChangeSkin()", Qt::AutoConnection},
    {107, "window", "sigChangedSkin()", "settings", "OnChangeSkin()", Qt::AutoConnection},
    {108, "window", "sigChangedSkin()", "loadingWidget", "OnChangeSkin()", Qt::AutoConnection},
    {109, "window", "sigLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {110, "transfer", "SigWriteLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {111, "uploadPage", "SigWriteLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {112, "downloadPage->proxy()", "sigWriterLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {113, "scenePage->service()", "sigLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {114, "httpProxy", "sigLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {115, "settings", "sigLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {116, "renderCore", "sigWriteLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {117, "websocket", "sigWriteLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {118, "pluginAssist", "sigWriterLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {119, "window", "sigChangedSkin()", "downloadPage", "sigChangedSkin()", Qt::AutoConnection},
    {120, "downloadTransfer", "sigLog(int, int, QString, const wchar_t*, int)", "logger",
     "SlotWriteLog(int, int, QString, const wchar_t*, int)", Qt::AutoConnection},
    {121, "httpProxy", "sigLoadProjectsEnd(QList<kiln_general_types::Project>)", "downloadPage->proxy()",
     "sigInitAutoTask()", Qt::AutoConnection},
    {122, "transfer", "SigTransConfigReady()", "downloadPage->proxy()", "sigInitTransfer()", Qt::AutoConnection},
    {123, "downloadPage->proxy()", "sigLoadData()", "db", "SlotLoadDownloadDataBegin()", Qt::AutoConnection},
    {124, "downloadPage->proxy()", "sigLoadFile(QString)", "db", "SlotLoadDownloadFiles(QString)", Qt::AutoConnection},
    {125, "downloadPage->proxy()", "sigLoadFiles(QList<QString>)", "db", "SlotLoadDownloadFiles(QList<QString>)",
     Qt::AutoConnection},
    {126, "downloadPage->proxy()", "sigDelTaskFile(QString)", "db", "SlotDelDownloadTaskFile(QString)",
     Qt::AutoConnection},
    {127, "db", "SigLoadDownloadFilesEnd(QString, QList<kiln_download::DownloadFile>)", "downloadPage->proxy()",
     "sigLoadFileEnd(QString, QList<kiln_download::DownloadFile>)", Qt::AutoConnection},
    {128, "db", "SigLoadDownloadTaskDataEnd(QList<kiln_download::DownloadTask>)", "downloadPage->proxy()", "",
     Qt::AutoConnection},
    {129, "db", "SigLoadDownloadFileDataEnd(QList<kiln_download::DownloadFile>)", "downloadPage->proxy()",
     "sigLoadFileDataEnd(QList<kiln_download::DownloadFile>)", Qt::AutoConnection},
    {130, "downloadPage->proxy()", "sigSaveTaskData(QList<kiln_download::DownloadTask>)", "db",
     "SlotAddDownloadTaskData(QList<kiln_download::DownloadTask>)", Qt::AutoConnection},
    {131, "downloadPage->proxy()", "sigSaveFileData(QList<kiln_download::DownloadFile>)", "db",
     "SlotAddDownloadFileData(QList<kiln_download::DownloadFile>)", Qt::AutoConnection},
    {132, "downloadPage->proxy()", "sigDelTaskData(QList<kiln_download::DownloadTask>)", "db",
     "SlotDelDownloadTaskData(QList<kiln_download::DownloadTask>)", Qt::AutoConnection},
    {133, "downloadPage->proxy()", "sigDelFileData(QList<kiln_download::DownloadFile>)", "db",
     "SlotDelDownloadFileData(QList<kiln_download::DownloadFile>)", Qt::AutoConnection},
    {134, "downloadPage->proxy()", "sigClearDownloadData()", "db", "SlotClearDownloadData()", Qt::AutoConnection},
    {135, "downloadPage->proxy()", "sigLoadDataEnd()", "window", "", Qt::AutoConnection},
    {136, "downloadPage->proxy()", "sigTaskCountChanged(int)", "window", "onTabNumChanged(int)", Qt::AutoConnection},
    {137, "downloadPage->proxy()", "sigGetGeneralConfig(QString, QVariant &)", "settings",
     "GetGeneralOpt(QString, QVariant &)", Qt::DirectConnection},
    {138, "window", "sigLoadProjects(QList<kiln_general_types::Project>)", "downloadPage->proxy()",
     "sigAddProject(QList<kiln_general_types::Project>)", Qt::AutoConnection},
    {139, "window", "sigLoadProject(kiln_general_types::Project, bool)", "downloadPage->proxy()",
     "sigRefreshProject(kiln_general_types::Project)", Qt::AutoConnection},
    {140, "httpProxy", "sigCreateProjectEnd(kiln_general_types::Project, bool)", "downloadPage->proxy()",
     "sigRefreshProject(kiln_general_types::Project)", Qt::AutoConnection},
    {141, "httpProxy", "sigEditProjectEnd(kiln_general_types::Project)", "downloadPage->proxy()",
     "sigRefreshProject(kiln_general_types::Project)", Qt::AutoConnection},
    {142, "httpProxy", "sigRemoveProjectEnd(kiln_general_types::Project)", "downloadPage->proxy()",
     "sigRemoveProject(kiln_general_types::Project)", Qt::AutoConnection},
    {143, "httpProxy", "sigDownloadJobs(kiln_general_types::AuthSet::LoginInfo, QVariantList)", "downloadTransfer",
     "onAddTask(kiln_general_types::AuthSet::LoginInfo, QVariantList)", Qt::AutoConnection},
    {144, "renderCore", "sigDownloadJobs(kiln_general_types::AuthSet::LoginInfo, QVariantList)", "downloadTransfer",
     "onAddTask(kiln_general_types::AuthSet::LoginInfo, QVariantList)", Qt::QueuedConnection},
    {145, "downloadPage->proxy()", "sigGetDownloadFiles(QString, QVariant)", "httpProxy",
     "getJobOutputFiles(QString, QVariant)", Qt::AutoConnection},
    {146, "downloadPage->proxy()", "sigGetDownloadFiles(QStringList, QVariant)", "httpProxy",
     "getJobOutputFiles(QStringList, QVariant)", Qt::AutoConnection},
    {147, "httpProxy", "sigGetJobOutputFilesEnd(QList<DownloadFile>, QVariant)", "downloadPage->proxy()",
     "sigAddFile(QList<DownloadFile>, QVariant)", Qt::AutoConnection},
    {148, "downloadPage->proxy()", "sigCompressDownload(QString, QVariant)", "httpProxy",
     "getCompressDownloadFiles(QString, QVariant)", Qt::AutoConnection},
    {149, "httpProxy", "sigCompressDownloadFilesEnd(QList<DownloadFile>, QVariant)", "downloadPage->proxy()",
     "sigAddFile(QList<DownloadFile>, QVariant)", Qt::AutoConnection},
    {150, "downloadPage->proxy()", "sigStartAutoTask(QString)", "webProxy", "onStartAutoTask(QString)",
     Qt::AutoConnection},
    {151, "downloadPage->proxy()", "sigPauseAutoTask(QString)", "webProxy", "onPauseAutoTask(QString)",
     Qt::AutoConnection},
    {152, "downloadPage->proxy()", "sigRemoveAutoTask(QString)", "webProxy", "onRemoveAutoTask(QString)",
     Qt::AutoConnection},
    {153, "websocket", "sigJobStatus(QMap<QString, int>)", "downloadPage->proxy()",
     "sigUpdateAutoTaskStatus(QMap<QString, int>)", Qt::AutoConnection},
    {154, "websocket", "sigRenderEnd(QMap<QString, int>)", "downloadPage->proxy()",
     "sigUpdateAutoTaskRenderStatus(QMap<QString, int>)", Qt::AutoConnection},
    {155, "downloadPage->proxy()", "sigCreate(QList<DownloadFile>)", "downloadTransfer",
     "sigCreate(QList<DownloadFile>)", Qt::AutoConnection},
    {156, "downloadPage->proxy()", "sigStart(QList<DownloadFile>)", "downloadTransfer", "sigStart(QList<DownloadFile>)",
     Qt::AutoConnection},
    {157, "downloadPage->proxy()", "sigReStart(QList<DownloadFile>)", "downloadTransfer",
     "sigReStart(QList<DownloadFile>)", Qt::AutoConnection},
    {158, "downloadPage->proxy()", "sigPause(QList<DownloadFile>)", "downloadTransfer", "sigPause(QList<DownloadFile>)",
     Qt::AutoConnection},
    {159, "downloadPage->proxy()", "sigCancel(QList<DownloadFile>)", "downloadTransfer",
     "sigCancel(QList<DownloadFile>)", Qt::AutoConnection},
    {160, "downloadPage->proxy()", "sigPrior(QList<DownloadFile>)", "downloadTransfer", "sigPrior(QList<DownloadFile>)",
     Qt::AutoConnection},
    {161, "downloadTransfer", "sigCreateEnd(QList<DownloadFile>)", "downloadPage->proxy()",
     "sigCreateEnd(QList<DownloadFile>)", Qt::AutoConnection},
    {162, "downloadTransfer", "sigStartEnd(QList<DownloadFile>)", "downloadPage->proxy()",
     "sigStartEnd(QList<DownloadFile>)", Qt::AutoConnection},
    {163, "downloadTransfer", "sigPauseEnd(QList<DownloadFile>)", "downloadPage->proxy()",
     "sigPauseEnd(QList<DownloadFile>)", Qt::AutoConnection},
    {164, "downloadTransfer", "sigCancelEnd(QList<DownloadFile>)", "downloadPage->proxy()",
     "sigCancelEnd(QList<DownloadFile>)", Qt::AutoConnection},
    {165, "downloadTransfer", "sigPriorEnd(QList<DownloadFile>)", "downloadPage->proxy()",
     "sigPriorEnd(QList<DownloadFile>)", Qt::AutoConnection},
    {166, "downloadTransfer", "sigProgress(DownloadFile)", "downloadPage->proxy()", "sigProgress(DownloadFile)",
     Qt::AutoConnection},
    {167, "downloadTransfer", "sigFinished(QList<DownloadFile>)", "downloadPage->proxy()",
     "sigFinished(QList<DownloadFile>)", Qt::AutoConnection},
    {168, "downloadTransfer", "sigRetrans(QList<DownloadFile>)", "downloadPage->proxy()",
     "sigRetrans(QList<DownloadFile>)", Qt::AutoConnection},
    {169, "downloadTransfer", "sigFailure(DownloadFile)", "downloadPage->proxy()", "sigFailure(DownloadFile)",
     Qt::AutoConnection},
    {170, "downloadTransfer", "sigExist(QList<DownloadFile>)", "downloadPage->proxy()", "sigExist(QList<DownloadFile>)",
     Qt::AutoConnection},
    {171, "downloadTransfer", "sigAddTask(QList<DownloadTask>)", "downloadPage->proxy()",
     "sigAddTask(QList<DownloadTask>)", Qt::AutoConnection},
    {172, "downloadPage->proxy()", "sigCancelAll()", "transfer", "SlotCancelDownloadAll()", Qt::AutoConnection},
    {173, "downloadPage", "sigRemoveAutodownload(QString, QVariantList)", "renderCore",
     "sigRemoveAutodownload(QString, QVariantList)", Qt::AutoConnection},
    {174, "downloadPage", "sigRefreshJobs()", "renderCore", "sigRefreshJobs()", Qt::AutoConnection},
    {175, "httpProxy", "sigSubmitFailed(QString)", "scenePage->service()", "onSubmitFailed(QString)",
     Qt::AutoConnection},
    {176, "httpProxy", "sigNotice(QString)", "window", "showNotice(QString)", Qt::QueuedConnection},
    {177, "uploadPage->GetUploadData()", "SigAcceptedMarksDamaged(QString, QString)", "httpProxy",
     "onAcceptedMarksDamaged(QString, QString)", Qt::AutoConnection},
    {178, "uploadPage->GetUploadData()", "SigSubmitRecorded(QString)", "httpProxy", "onSubmitRecorded(QString)",
     Qt::AutoConnection},
    {179, "dbFrame", "SigStoredIdsLoaded(QStringList)", "httpProxy", "keepSubmitMarksOf(QStringList)",
     Qt::AutoConnection},
};

/// Finds and removes (then makes again) a connection made by member pointers; false when there is none.
using PointerProbe = std::function<bool(QObject* sender, QObject* receiver, Qt::ConnectionType type)>;

template <typename Signal, typename Slot> PointerProbe byPointers(Signal signal, Slot slot)
{
    return [signal, slot](QObject* s, QObject* r, Qt::ConnectionType type) {
        auto* sender = qobject_cast<typename QtPrivate::FunctionPointer<Signal>::Object*>(s);
        auto* receiver = qobject_cast<typename QtPrivate::FunctionPointer<Slot>::Object*>(r);
        if (!sender || !receiver || !QObject::disconnect(sender, signal, receiver, slot))
            return false;
        QObject::connect(sender, signal, receiver, slot, type);
        return true;
    };
}

/// The rows the window makes by member pointers, by row number.
QMap<int, PointerProbe> pointerProbes()
{
    return {
        {20, byPointers(&kiln_http::sigAnnounceRep, &kiln_amfclient_frame::onAnnounceRep)},
        {21, byPointers(&kiln_auth::sigLogin, &kiln_rendercore::slotLogin)},
        {25, byPointers(&KILNWebsocket::sigUpdateSubmittedJobs, &kiln_db::SlotAddWebData)},
        {26, byPointers(&KILNWebsocket::sigDeleteSubmittedJobs, &kiln_db::SlotDelWebData)},
        {27, byPointers(&KILNWebsocket::sigAddSubmittedJobs, &kiln_db::SlotAddWebData)},
        {28, byPointers(&kiln_db::SigLoadWebDataEnd, &KILNWebsocket::slotLoadWebDataEnd)},
        {29, byPointers(&KILNWebsocket::sigReceived, &kiln_rendercore::slotJobStatusChanged)},
        {30, byPointers(&KILNWebsocket::sigStatusChanged, &kiln_rendercore::slotWebsocketStatusChanged)},
        {31, byPointers(&KILNWebsocket::sigLatestWebInfo, &kiln_rendercore::slotLatestWebInfo)},
        {32, byPointers(&kiln_http_proxy::sigSaveSubmittedJobs, &KILNWebsocket::slotSubmittedJobs)},
        {33, byPointers(&kiln_http_proxy::sigUpdateAutoJobs, &KILNWebsocket::slotUpdateSubmittedJobs)},
        {34, byPointers(&kiln_pluginassist::SigUpdatePluginCfg, &kiln_configuration_widget::sigUpdatePluginCfg)},
        {35, byPointers(&kiln_pluginassist::SigApplyData, &kiln_sceneanalysis_widget::sigAddExtendedAnalysis)},
        {36, byPointers(&kiln_sceneanalysis_widget::sigExtendedAnalysisReply, &kiln_pluginassist::SlotAnalysisReply)},
        {38, byPointers(&kiln_amfclient_frame::sigCurrentTabWidgetIndex, &KNUploadWidget::OnCurrentTabWidgetIndex)},
        {41, byPointers(&kiln_rendercore::sigTotalJobs, &kiln_amfclient_frame::onTabNumChanged)},
        {42, byPointers(&QTabWidget::currentChanged, &kiln_amfclient_frame::sigCurrentTabWidgetIndex)},
        {43, byPointers(&kiln_upload::SigTotalCountChanged, &kiln_amfclient_frame::onTabNumChanged)},
        {47, byPointers(&kiln_upload::SigRefreshRenderTask, &kiln_rendercore::sigRefreshJobs)},
        {48, byPointers(qOverload<QString, QVariant>(&kiln_rendercore::sigGetDownloadFiles),
                        qOverload<QString, QVariant>(&kiln_http_proxy::getJobOutputFiles))},
        {49, byPointers(qOverload<QStringList, QVariant>(&kiln_rendercore::sigGetDownloadFiles),
                        qOverload<QStringList, QVariant>(&kiln_http_proxy::getJobOutputFiles))},
        {50, byPointers(&kiln_rendercore::sigGetTasksDownloadFiles, &kiln_http_proxy::getTasksOutputFiles)},
        {51, byPointers(&kiln_rendercore::sigOpenDir, &kiln_amfclient_frame::OnOpenDir)},
        {52, byPointers(&kiln_http_proxy::sigRemoveProjectEnd, &kiln_rendercore::sigRemoveProjectEnd)},
        {53, byPointers(&kiln_http_proxy::sigCreateProjectEnd, &kiln_rendercore::sigCreateProjectEnd)},
        {55, byPointers(&kiln_http_proxy::sigCommitEnd, &kiln_sceneanalysis::onCommitEnd)},
        {59, byPointers(&kiln_http_proxy::sigDuplicateJobRep2ParamSetHP,
                        &kiln_sceneanalysis::OnDuplicateJobRep2ParamSetSA)},
        {62, byPointers(&kiln_http_proxy::sigRemoveProjectEnd, &kiln_rendercore::sigRemoveProjectEnd)},
        {63, byPointers(&kiln_http_proxy::sigCreateProjectEnd, &kiln_rendercore::sigCreateProjectEnd)},
        {64, byPointers(&kiln_http_proxy::sigOverDueTrans, &kiln_rendercore::sigOverDue)},
        {65, byPointers(&kiln_http_proxy::sigReNewTrans, &kiln_rendercore::sigReNew)},
        {69, byPointers(&kiln_amfclient_frame::sigAutoInstallPlugin, &kiln_configuration_widget::OnPluginInstall)},
        {70, byPointers(&kiln_amfclient_frame::sigNetworkOperator, &kiln_configuration_widget::SetTransferLink)},
        {74, byPointers(&kiln_configuration_widget::SigTarnParams, &kiln_transfer::SlotSetTarnParams)},
        {75, byPointers(&kiln_configuration_widget::SigMaxConcurrence, &kiln_transfer::SlotSetMaxConcurrence)},
        {76,
         byPointers(&kiln_configuration_widget::sigUpdatePluginStatus, &kiln_amfclient_frame::onPluginsUpdateStatus)},
        {79, byPointers(&kiln_configuration_widget::SigTarnParams, &KNUploadFrame::OnConfigureChanged)},
        {85, byPointers(&kiln_http_proxy::sigTransferParams, &kiln_configuration_widget::CurrentSubCenterChanged)},
        {86, byPointers(&kiln_sceneanalysis::sigHttpCommit, &kiln_http_proxy::sigCommitStart)},
        {87, byPointers(&kiln_sceneanalysis::sigProjListChanged, &KNUploadWidget::OnProjListChanged)},
        {88, byPointers(&KNDbFrame::SigLoadAnalysisDataEnd, &kiln_sceneanalysis::sigLoadScene)},
        {89, byPointers(&KNDbFrame::SigLoadProjectDataEnd, &kiln_http_proxy::onLoadProjectsBegin)},
        {91, byPointers(&kiln_http_proxy::sigCreateProjectEnd, &KNDbFrame::onAddProjectDataEnd)},
        {92, byPointers(&kiln_http_proxy::sigEditProjectEnd, &KNDbFrame::onAddProjectDataEnd)},
        {93, byPointers(&kiln_http_proxy::sigRemoveProjectEnd, &KNDbFrame::onDelProjectDataEnd)},
        {99, byPointers(&QTimer::timeout, &kiln_rendercore::sigRefreshJobs)},
        {100, byPointers(&QTimer::timeout, &kiln_rendercore::sigAutoRefresh)},
        {101, byPointers(&QTimer::timeout, &kiln_amfclient_frame::onGetAnnounceTimerout)},
        {103, byPointers(&kiln_amfclient_frame::sigChangedSkin, &kiln_rendercore::sigChangedSkin)},
        {106, byPointers(&kiln_amfclient_frame::sigChangedSkin, &KNUploadWidget::OnChangeSkin)},
        {109, byPointers(&kiln_amfclient_frame::sigLog, &kiln_logger::SlotWriteLog)},
        {110, byPointers(&kiln_transfer::SigWriteLog, &kiln_logger::SlotWriteLog)},
        {111, byPointers(&KNUploadWidget::SigWriteLog, &kiln_logger::SlotWriteLog)},
        {112, byPointers(&KILNDownloadProxy::sigWriterLog, &kiln_logger::SlotWriteLog)},
        {113, byPointers(&kiln_sceneanalysis::sigLog, &kiln_logger::SlotWriteLog)},
        {114, byPointers(&kiln_http_proxy::sigLog, &kiln_logger::SlotWriteLog)},
        {115, byPointers(&kiln_configuration_widget::sigLog, &kiln_logger::SlotWriteLog)},
        {116, byPointers(&kiln_rendercore::sigWriteLog, &kiln_logger::SlotWriteLog)},
        {117, byPointers(&KILNWebsocket::sigWriteLog, &kiln_logger::SlotWriteLog)},
        {118, byPointers(&kiln_pluginassist::sigWriterLog, &kiln_logger::SlotWriteLog)},
        {119, byPointers(&kiln_amfclient_frame::sigChangedSkin, &KILNDownloadWidget::sigChangedSkin)},
        {120, byPointers(&kiln_download_transfer::sigLog, &kiln_logger::SlotWriteLog)},
        {121, byPointers(&kiln_http_proxy::sigLoadProjectsEnd, &KILNDownloadProxy::sigInitAutoTask)},
        {122, byPointers(&kiln_transfer::SigTransConfigReady, &KILNDownloadProxy::sigInitTransfer)},
        {123, byPointers(&KILNDownloadProxy::sigLoadData, &kiln_db::SlotLoadDownloadDataBegin)},
        {124, byPointers(&KILNDownloadProxy::sigLoadFile, qOverload<QString>(&kiln_db::SlotLoadDownloadFiles))},
        {125, byPointers(&KILNDownloadProxy::sigLoadFiles, qOverload<QList<QString>>(&kiln_db::SlotLoadDownloadFiles))},
        {126, byPointers(&KILNDownloadProxy::sigDelTaskFile, &kiln_db::SlotDelDownloadTaskFile)},
        {127, byPointers(&kiln_db::SigLoadDownloadFilesEnd, &KILNDownloadProxy::sigLoadFileEnd)},
        {129, byPointers(&kiln_db::SigLoadDownloadFileDataEnd, &KILNDownloadProxy::sigLoadFileDataEnd)},
        {130, byPointers(&KILNDownloadProxy::sigSaveTaskData, &kiln_db::SlotAddDownloadTaskData)},
        {131, byPointers(&KILNDownloadProxy::sigSaveFileData, &kiln_db::SlotAddDownloadFileData)},
        {132, byPointers(&KILNDownloadProxy::sigDelTaskData, &kiln_db::SlotDelDownloadTaskData)},
        {133, byPointers(&KILNDownloadProxy::sigDelFileData, &kiln_db::SlotDelDownloadFileData)},
        {134, byPointers(&KILNDownloadProxy::sigClearDownloadData, &kiln_db::SlotClearDownloadData)},
        {136, byPointers(&KILNDownloadProxy::sigTaskCountChanged, &kiln_amfclient_frame::onTabNumChanged)},
        {137, byPointers(&KILNDownloadProxy::sigGetGeneralConfig,
                         qOverload<QString, QVariant&>(&kiln_configuration_widget::GetGeneralOpt))},
        {138, byPointers(&kiln_amfclient_frame::sigLoadProjects, &KILNDownloadProxy::sigAddProject)},
        {139, byPointers(&kiln_amfclient_frame::sigLoadProject, &KILNDownloadProxy::sigRefreshProject)},
        {140, byPointers(&kiln_http_proxy::sigCreateProjectEnd, &KILNDownloadProxy::sigRefreshProject)},
        {141, byPointers(&kiln_http_proxy::sigEditProjectEnd, &KILNDownloadProxy::sigRefreshProject)},
        {142, byPointers(&kiln_http_proxy::sigRemoveProjectEnd, &KILNDownloadProxy::sigRemoveProject)},
        {143, byPointers(&kiln_http_proxy::sigDownloadJobs, &kiln_download_transfer::onAddTask)},
        {144, byPointers(&kiln_rendercore::sigDownloadJobs, &kiln_download_transfer::onAddTask)},
        {145, byPointers(qOverload<QString, QVariant>(&KILNDownloadProxy::sigGetDownloadFiles),
                         qOverload<QString, QVariant>(&kiln_http_proxy::getJobOutputFiles))},
        {146, byPointers(qOverload<QStringList, QVariant>(&KILNDownloadProxy::sigGetDownloadFiles),
                         qOverload<QStringList, QVariant>(&kiln_http_proxy::getJobOutputFiles))},
        {147, byPointers(&kiln_http_proxy::sigGetJobOutputFilesEnd, &KILNDownloadProxy::sigAddFile)},
        {148, byPointers(&KILNDownloadProxy::sigCompressDownload, &kiln_http_proxy::getCompressDownloadFiles)},
        {149, byPointers(&kiln_http_proxy::sigCompressDownloadFilesEnd, &KILNDownloadProxy::sigAddFile)},
        {150, byPointers(&KILNDownloadProxy::sigStartAutoTask, &kiln_web_proxy::onStartAutoTask)},
        {151, byPointers(&KILNDownloadProxy::sigPauseAutoTask, &kiln_web_proxy::onPauseAutoTask)},
        {152, byPointers(&KILNDownloadProxy::sigRemoveAutoTask, &kiln_web_proxy::onRemoveAutoTask)},
        {153, byPointers(&KILNWebsocket::sigJobStatus, &KILNDownloadProxy::sigUpdateAutoTaskStatus)},
        {154, byPointers(&KILNWebsocket::sigRenderEnd, &KILNDownloadProxy::sigUpdateAutoTaskRenderStatus)},
        {155, byPointers(&KILNDownloadProxy::sigCreate, &kiln_download_transfer::sigCreate)},
        {156, byPointers(&KILNDownloadProxy::sigStart, &kiln_download_transfer::sigStart)},
        {157, byPointers(&KILNDownloadProxy::sigReStart, &kiln_download_transfer::sigReStart)},
        {158, byPointers(&KILNDownloadProxy::sigPause, &kiln_download_transfer::sigPause)},
        {159, byPointers(&KILNDownloadProxy::sigCancel, &kiln_download_transfer::sigCancel)},
        {160, byPointers(&KILNDownloadProxy::sigPrior, &kiln_download_transfer::sigPrior)},
        {161, byPointers(&kiln_download_transfer::sigCreateEnd, &KILNDownloadProxy::sigCreateEnd)},
        {162, byPointers(&kiln_download_transfer::sigStartEnd, &KILNDownloadProxy::sigStartEnd)},
        {163, byPointers(&kiln_download_transfer::sigPauseEnd, &KILNDownloadProxy::sigPauseEnd)},
        {164, byPointers(&kiln_download_transfer::sigCancelEnd, &KILNDownloadProxy::sigCancelEnd)},
        {165, byPointers(&kiln_download_transfer::sigPriorEnd, &KILNDownloadProxy::sigPriorEnd)},
        {166, byPointers(&kiln_download_transfer::sigProgress, &KILNDownloadProxy::sigProgress)},
        {167, byPointers(&kiln_download_transfer::sigFinished, &KILNDownloadProxy::sigFinished)},
        {168, byPointers(&kiln_download_transfer::sigRetrans, &KILNDownloadProxy::sigRetrans)},
        {169, byPointers(&kiln_download_transfer::sigFailure, &KILNDownloadProxy::sigFailure)},
        {170, byPointers(&kiln_download_transfer::sigExist, &KILNDownloadProxy::sigExist)},
        {171, byPointers(&kiln_download_transfer::sigAddTask, &KILNDownloadProxy::sigAddTask)},
        {172, byPointers(&KILNDownloadProxy::sigCancelAll, &kiln_transfer::SlotCancelDownloadAll)},
        {173, byPointers(&KILNDownloadWidget::sigRemoveAutodownload, &kiln_rendercore::sigRemoveAutodownload)},
        {174, byPointers(&KILNDownloadWidget::sigRefreshJobs, &kiln_rendercore::sigRefreshJobs)},
        {175, byPointers(&kiln_http_proxy::sigSubmitFailed, &kiln_sceneanalysis::onSubmitFailed)},
        {177, byPointers(&kiln_upload::SigAcceptedMarksDamaged, &kiln_http_proxy::onAcceptedMarksDamaged)},
        {178, byPointers(&kiln_upload::SigSubmitRecorded, &kiln_http_proxy::onSubmitRecorded)},
        {179, byPointers(&KNDbFrame::SigStoredIdsLoaded, &kiln_http_proxy::keepSubmitMarksOf)},
    };
}

/// The receiver count of a signal, through QObject's own bookkeeping.
struct ReceiverCount : QObject
{
    static int of(const QObject* object, const QMetaMethod& signal)
    {
        const QByteArray text = QByteArray("2") + signal.methodSignature();
        return (object->*(&ReceiverCount::receivers))(text.constData());
    }
};

QByteArray unqualified(QByteArray type)
{
    type.replace("const ", "").replace("&", "").replace(" ", "");
    return QString::fromLatin1(type).remove(QRegularExpression(QStringLiteral("\\w+::"))).toLatin1();
}

bool sameType(const QByteArray& written, const QByteArray& declared)
{
    const int id = QMetaType::type(written.constData());
    return unqualified(written) == unqualified(declared) || (id != 0 && id == QMetaType::type(declared.constData()));
}

/// The method a row names: by its normalised signature, else by name and parameter types (a row may name a record
/// type without its namespace, or a typedef of the declared type).
QMetaMethod findMethod(const QMetaObject* meta, const char* written, bool signalOnly)
{
    const QByteArray normal = QMetaObject::normalizedSignature(written);
    const int exact = signalOnly ? meta->indexOfSignal(normal) : meta->indexOfMethod(normal);
    if (exact >= 0)
        return meta->method(exact);
    const QByteArray name = normal.left(normal.indexOf('('));
    const QByteArray list = normal.mid(name.size() + 1, normal.size() - name.size() - 2);
    const QList<QByteArray> params = list.isEmpty() ? QList<QByteArray>() : list.split(',');
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.name() != name || m.parameterCount() != params.size()
            || (signalOnly && m.methodType() != QMetaMethod::Signal))
            continue;
        bool same = true;
        for (int p = 0; p < params.size() && same; ++p)
            same = sameType(params.at(p), m.parameterTypes().at(p));
        if (same)
            return m;
    }
    return QMetaMethod();
}

/// Finds and removes (then makes again) a connection made by signature; false when there is none.
bool connectedBySignature(QObject* sender, const QMetaMethod& signal, QObject* receiver, const QMetaMethod& slot,
                          Qt::ConnectionType type)
{
    const QByteArray sig = QByteArray("2") + signal.methodSignature();
    const QByteArray method = QByteArray(slot.methodType() == QMetaMethod::Signal ? "2" : "1") + slot.methodSignature();
    if (!QObject::disconnect(sender, sig.constData(), receiver, method.constData()))
        return false;
    QObject::connect(sender, sig.constData(), receiver, method.constData(), type);
    return true;
}

} // namespace

class TestWindowConnections final : public QObject, private WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startService());
        openWindow();
        m_components = m_window->components();
        m_probes = pointerProbes();
    }
    void cleanupTestCase() { closeWindow(); }

    void everyRowIsConnected_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kRows)); ++i)
            QTest::addRow("%d %s %s", kRows[i].number, kRows[i].sender, kRows[i].signal) << i;
    }

    void everyRowIsConnected()
    {
        QFETCH(int, index);
        const Row& row = kRows[index];
        QObject* sender = component(row.sender);
        QObject* receiver = component(row.receiver);
        QVERIFY2(sender, row.sender);
        if (qstrcmp(row.receiver, "loop") == 0) {
            // The constructor's own wait for the stored uploads: the signal still ends it.
            QSignalSpy ended(m_window.get(), &kiln_amfclient_frame::sigStoredUploadsLoaded);
            Q_EMIT qobject_cast<KNDbFrame*>(sender)->SigLoadJobFinished({});
            QTRY_COMPARE(ended.count(), 1);
            return;
        }
        QVERIFY2(receiver, row.receiver);
        const QMetaMethod signal = findMethod(sender->metaObject(), row.signal, true);
        QVERIFY2(signal.isValid(), qPrintable(QStringLiteral("%1 has no signal %2").arg(row.sender, row.signal)));
        if (*row.slot == '\0') {
            // A lambda: the signal must reach something.
            QVERIFY2(ReceiverCount::of(sender, signal) > 0, "the signal has no receiver");
            return;
        }
        const QMetaMethod slot = findMethod(receiver->metaObject(), row.slot, false);
        QVERIFY2(slot.isValid(), qPrintable(QStringLiteral("%1 has no slot %2").arg(row.receiver, row.slot)));
        if (connectedBySignature(sender, signal, receiver, slot, row.type))
            return;
        const PointerProbe probe = m_probes.value(row.number);
        if (!probe && slot.access() != QMetaMethod::Public) {
            // A private slot joined by member pointers cannot be named from here: the signal must reach something.
            QVERIFY2(ReceiverCount::of(sender, signal) > 0, "the signal has no receiver");
            return;
        }
        QVERIFY2(probe && probe(sender, receiver, row.type), "not connected");
    }

    // The store keeps no server name: a stored task of this log-in's server reaches the download worker with it,
    // which the folder rule names; a task of another server is left as it is.
    void storedTasksTakeTheServerNameOfTheirServer()
    {
        auto* db = qobject_cast<kiln_db*>(component("db"));
        auto* proxy = qobject_cast<KILNDownloadProxy*>(component("downloadPage->proxy()"));
        QSignalSpy reached(proxy, &KILNDownloadProxy::sigLoadTaskDataEnd);
        kiln_download::DownloadTask here;
        here.SubCenterId = m_login.server.ServerId;
        kiln_download::DownloadTask elsewhere;
        elsewhere.SubCenterId = QStringLiteral("another-server");
        Q_EMIT db->SigLoadDownloadTaskDataEnd({here, elsewhere});
        QTRY_COMPARE(reached.size(), 1);
        const auto tasks = reached.first().at(0).value<QList<kiln_download::DownloadTask>>();
        QCOMPARE(tasks.size(), 2);
        QCOMPARE(tasks.at(0).ServerName, m_login.server.ServerName);
        QVERIFY(!tasks.at(0).ServerName.isEmpty());
        QCOMPARE(tasks.at(1).ServerName, QString());
    }

    // The account's arrears state reaches the render-job page from the HTTP bridge.
    void arrearsStateReachesTheRenderJobPage()
    {
        auto* core = qobject_cast<kiln_rendercore*>(component("renderCore"));
        auto* bridge = qobject_cast<kiln_http_proxy*>(component("httpProxy"));
        Q_EMIT bridge->sigOverDueTrans();
        QTRY_VERIFY(core->services()->inArrears());
        Q_EMIT bridge->sigReNewTrans();
        QTRY_VERIFY(!core->services()->inArrears());
    }

    // What the HTTP bridge has to tell the user (a damaged mark file) reaches the window's message box as it is.
    void aNoticeOfTheHttpBridgeIsShown()
    {
        auto* bridge = qobject_cast<kiln_http_proxy*>(component("httpProxy"));
        MessageBoxCapture boxes;
        const QString text = QStringLiteral("The file <b>marks.json</b> was damaged.");
        Q_EMIT bridge->sigNotice(text);
        QTRY_COMPARE(boxes.count(), 1);
        QCOMPARE(boxes.shown().first().text, text);
    }

    // The scene list's projects become the choices of the upload page's project filter.
    void sceneProjectsFillTheUploadProjectFilter()
    {
        auto* service = qobject_cast<kiln_sceneanalysis*>(component("scenePage->service()"));
        Q_EMIT service->sigProjListChanged({QVariantMap{{"Zeta", "p-9"}}, QVariantMap{{"Omega", "p-8"}}});
        QWidget* header =
            component("uploadPage")->findChild<QWidget*>("gbx_header")->findChild<kiln_scene_headerview*>();
        // The filter button beside the "Project Name" title.
        QPushButton* projectFilter = nullptr;
        for (QPushButton* title : header->findChildren<QPushButton*>()) {
            if (title->text() != "Project Name")
                continue;
            for (QPushButton* button : title->parentWidget()->findChildren<QPushButton*>()) {
                if (button->property("btn_type").toString() == "HeaderFileterCol")
                    projectFilter = button;
            }
        }
        QVERIFY(projectFilter);
        QVERIFY(projectFilter->isVisibleTo(header));
        QStringList entries;
        onNextPopup([&entries](QMenu* menu) {
            for (QAction* action : menu->actions())
                entries << action->text();
            menu->close();
        });
        projectFilter->click();
        QCOMPARE(entries, QStringList({"Zeta", "Omega"}));
    }

    // Files already in place reach the download page's worker.
    void existingFilesReachTheDownloadPage()
    {
        auto* bridge = qobject_cast<kiln_download_transfer*>(component("downloadTransfer"));
        auto* proxy = qobject_cast<KILNDownloadProxy*>(component("downloadPage->proxy()"));
        QSignalSpy reached(proxy, &KILNDownloadProxy::sigExist);
        kiln_download::DownloadFile file;
        file.TaskUId = QStringLiteral("J1");
        Q_EMIT bridge->sigExist({file});
        QTRY_COMPARE(reached.count(), 1);
        QCOMPARE(reached.first().first().value<QList<kiln_download::DownloadFile>>().first().TaskUId, QString("J1"));
    }

private:
    QObject* component(const char* name) const
    {
        const QString key = QString::fromLatin1(name);
        if (QObject* found = m_components.value(key))
            return found;
        return m_window->findChild<QAbstractButton*>(key);
    }

    QMap<QString, QObject*> m_components;
    QMap<int, PointerProbe> m_probes;
};

KILN_TEST_MAIN(TestWindowConnections)
#include "TestWindowConnections.moc"
