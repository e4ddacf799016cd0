#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "kiln_general_set.h"
#include "kiln_httpparam.h"
#include "kiln_project_types.h"

class kiln_http;
class kiln_rendercore;

/**
 * The HTTP bridge inside the main window: pages and services that do not talk to the HTTP engine themselves reach
 * the service through it. Request slots build a kiln_httpparam and hand it to the engine; the engine's replies come
 * back (queued, on the user-interface thread) to the reply slots, which turn them into typed results: node pools
 * and the project list, created, edited and deleted projects, user information, transfer parameters and the
 * service's error-code table.
 *
 * Every reply handler logs the reply, drops anything that is not a JSON object or carries a refusing "ret", and
 * matches a reply to its purpose by the request's user data, so the bridge keeps almost no state of its own.
 * Other components connect to its signals and slots by signature: keep the parameter lists as they are.
 */
class KILN_AMFCLIENT_FRAME_EXPORT kiln_http_proxy : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_http_proxy)

public:
    /**
     * None of the pointers is owned. @p generalSet is the main window's record (the bridge writes its node pools
     * and user information); @p http the engine every request goes through; @p renderCore may be null while the
     * render-job page is not built.
     */
    kiln_http_proxy(kiln_general_types::GeneralSet* generalSet, kiln_http* http, kiln_rendercore* renderCore);
    ~kiln_http_proxy() override;

    /// After the main window has connected the listeners: the first user-information and transfer-parameter requests.
    void initialize();
    void setLogger(int id);

    /// The account's customer type from the defaults file, read once (0 when absent).
    int customerType() const { return m_customerType; }

Q_SIGNALS:
    /// The service's project list, merged with the projects kept in the local store, in the service's order.
    void sigLoadProjectsEnd(QList<kiln_general_types::Project> projects);
    /// A project was created at the service (with the id the service gave it); @p setCurrent: make it current.
    void sigCreateProjectEnd(kiln_general_types::Project project, bool setCurrent);
    void sigRemoveProjectEnd(kiln_general_types::Project project);
    void sigEditProjectEnd(kiln_general_types::Project project);
    // Place of sigDuplicateJobRep2ParamSetHP(QJsonDocument), sigCommitStart(Scene, QString) and
    // sigCommitEnd(QString, bool): the job-submission road.
    // Place of sigGetJobOutputFilesEnd and sigCompressDownloadFilesEnd (QList<DownloadFile>, QVariant): output files.
    /// Fresh account figures are in the general settings' user information.
    void sigUserInfoChanged();
    /// The "data" object of the transfer-parameter reply, unread.
    void sigTransferParams(QVariantMap params);
    void sigLog(int loggerId, int level, QString text, const wchar_t* file, int line);
    // Place of sigSaveSubmittedJobs, sigUpdateAutoJobs (QList<WebInfo>) and sigDownloadJobs(LoginInfo,
    // QVariantList): submitted and automatically downloaded jobs.
    /// The node-pool map of the general settings has just been updated.
    void sigPoolChanged();
    /// A copy of the general settings after the node pools changed.
    void sigGeneralSetChanged(kiln_general_types::GeneralSet generalSet);
    // Place of sigOverDueTrans() and sigReNewTrans(): the account's arrears from submission replies.
    /// The service's error codes: code -> (English text, Chinese text).
    void sigGetErrorInfo(QMap<int, QStringList> mapErrorInfo);
    /**
     * The service refused a create, update or delete of a project; @p message is its own text (plain text).
     * No end signal follows for that request, so this is the only answer the user gets.
     */
    void sigProjectRequestFailed(QString message);

public Q_SLOTS:
    void parsePoolList(kiln_httpparam params, QJsonDocument doc);
    void parseProjectList(kiln_httpparam params, QJsonDocument doc);
    void onCreateProject(kiln_httpparam params, QJsonDocument doc);
    void onRemoveProject(kiln_httpparam params, QJsonDocument doc);
    void onUpdateProject(kiln_httpparam params, QJsonDocument doc);
    void onGetUserInfo(kiln_httpparam params, QJsonDocument doc);
    void onTransferParams(kiln_httpparam params, QJsonDocument doc);
    void createProject(kiln_general_types::Project project, bool setCurrent);
    void removeProject(kiln_general_types::Project project);
    void updateProject(kiln_general_types::Project project);
    // Place of onCommit, onRepairCommit, onDuplicateCommit, slotAutoDownloadRep and onDecompress: the
    // job-submission road's replies.
    // Place of onGetJobOutputFiles, onGetCompressDownload and onGetFrameOutputFile: output-file replies.
    void onGetErrorCode(kiln_httpparam params, QJsonDocument doc);
    // Place of commit(Scene, QString) and decompress(Scene, QString): the start of a submission.
    // Place of getJobOutputFiles (QString and QStringList overloads) and getCompressDownloadFiles.
    /// The projects kept in the local store; asks for the node pools, then (once) for the project list.
    void onLoadProjectsBegin(QList<kiln_general_types::Project> projects);
    void initUserInfo();
    /// Asks for the node pools again (the project dialog's details page).
    void reLoadPool();
    // Place of getTasksOutputFiles(QString, QString, QVariant): output files of a download.

private:
    enum class RetRule {
        Optional, ///< a present "ret" must be 0
        Required, ///< "ret" must be present and 0
    };

    void send(const kiln_httpparam& request);
    void log(int level, const QString& text, const wchar_t* file, int line);
    /// Steps common to every reply: debug output and log line, then the object (empty, @p isObject false, if none).
    QVariantMap readReply(const QString& prefix, const QJsonDocument& doc, bool* isObject);
    /// The pool and project lists: an object whose "ret" (if any) is 0, "msg" (if any) "success", with "data".
    bool readListReply(const QString& prefix, const QJsonDocument& doc, QVariantMap* reply);
    static bool retAccepted(const QVariantMap& reply, RetRule rule);
    /// Tells the user of a refused project request (not of a malformed reply).
    void reportProjectRefusal(const QVariantMap& reply, bool isObject);
    static QString tagSettings(const kiln_general_types::Project& project, bool forUpdate);

    kiln_general_types::GeneralSet* m_generalSet = nullptr;
    kiln_http* m_http = nullptr;
    kiln_rendercore* m_renderCore = nullptr;
    int m_loggerId = 0;
    // Place of the retry lock and the archive retry counts (QMutex, QMap<QString, int>) of archive downloads.
    bool m_projectListRequested = false;
    int m_customerType = 0;
};
