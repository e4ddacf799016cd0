#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

#include "kiln_download_types.h"
#include "kiln_file_stat.h"
#include "kiln_general_set.h"
#include "kiln_httpparam.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

class UploadMarksKeeper;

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

    /// The delay before the first retry of a submit that met a connection failure (1000 ms); each next one doubles.
    static void setFirstSubmitRetryDelay(int milliseconds);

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
    /// The duplicate-job analysis reply, whatever it holds, for the analysis service.
    void sigDuplicateJobRep2ParamSetHP(QJsonDocument doc);
    /// The analysis service's submission, relayed to commit() (the main window joins it to the service).
    void sigCommitStart(kiln_scene_types::Scene scene, QString json);
    /// The end of one submission: the scene's id and whether the service accepted the job.
    void sigCommitEnd(QString id, bool ok);
    /// Sent before a failed end when nothing else tells the user (no new log-in follows, no arrears notice).
    void sigSubmitFailed(QString id);
    /// A text the user is to read once (a damaged mark file was set aside).
    void sigNotice(QString text);
    /// An output-file list (job or tasks) for the download side; @p data is the request's map with the results.
    void sigGetJobOutputFilesEnd(QList<kiln_download::DownloadFile> files, QVariant data);
    /// A finished (or, after the last retry, failed) archive of a job's output.
    void sigCompressDownloadFilesEnd(QList<kiln_download::DownloadFile> files, QVariant data);
    /// Fresh account figures are in the general settings' user information.
    void sigUserInfoChanged();
    /// The "data" object of the transfer-parameter reply, unread.
    void sigTransferParams(QVariantMap params);
    void sigLog(int loggerId, int level, QString text, const wchar_t* file, int line);
    /// Jobs the push channel should follow from now on.
    void sigSaveSubmittedJobs(QList<kiln_general_types::WebInfo> lstWebInfo);
    void sigUpdateAutoJobs(QList<kiln_general_types::WebInfo> lstWebInfo);
    /// Job records whose output is to be downloaded, for the download bridge.
    void sigDownloadJobs(kiln_general_types::AuthSet::LoginInfo loginInfo, QVariantList lstJobs);
    /// The node-pool map of the general settings has just been updated.
    void sigPoolChanged();
    /// A copy of the general settings after the node pools changed.
    void sigGeneralSetChanged(kiln_general_types::GeneralSet generalSet);
    /// A submission was refused because the account is in arrears.
    void sigOverDueTrans();
    /// A submission was accepted.
    void sigReNewTrans();
    /// The service's error codes: code -> (English text, Chinese text).
    void sigGetErrorInfo(QMap<int, QStringList> mapErrorInfo);
    /**
     * The service refused a create, update or delete of a project; @p message is its own text (plain text).
     * No end signal follows for that request, so this is the only answer the user gets.
     */
    void sigProjectRequestFailed(QString message);

public Q_SLOTS:
    /**
     * The upload side found its file of accepted submits damaged (set aside as @p aside): every submit still
     * waiting in this run looks for its job first, and the user is told.
     */
    void onAcceptedMarksDamaged(const QString& path, const QString& aside);
    /**
     * The upload side has the acceptance of @p sceneId's submit on the disk: its submit mark may go. Until then a
     * restart finds the mark and looks the job up instead of sending the submit again.
     */
    void onSubmitRecorded(const QString& sceneId);
    /**
     * The stores hold @p ids after the start-up load: the submit marks of every other scene are of submits that
     * nothing sends again, and would only make a later render of the scene look for an earlier job.
     */
    void keepSubmitMarksOf(const QStringList& jobIds);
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
    void onCommit(kiln_httpparam params, QJsonDocument doc);
    /// The job list (and the information of its jobs) asked for before submitting again: the job is there
    /// (accepted) or it is submitted now.
    void onFindSubmitted(kiln_httpparam params, QJsonDocument doc);
    void onRepairCommit(kiln_httpparam params, QJsonDocument doc);
    /// A job operation's reply: jobs the user deleted end the earlier-job records that named only them.
    void onJobOperations(kiln_httpparam params, QJsonDocument doc);
    void onDuplicateCommit(kiln_httpparam params, QJsonDocument doc);
    void slotAutoDownloadRep(kiln_httpparam params, QJsonDocument doc);
    void onDecompress(QList<kiln_file_stat> list);
    void onGetJobOutputFiles(kiln_httpparam params, QJsonDocument doc);
    void onGetCompressDownload(QList<kiln_file_stat> list);
    void onGetFrameOutputFile(kiln_httpparam params, QJsonDocument doc);
    void onGetErrorCode(kiln_httpparam params, QJsonDocument doc);
    /// Submits a scene's job document; a packed scene is unpacked on the service first.
    void commit(kiln_scene_types::Scene scene, QString json);
    void decompress(kiln_scene_types::Scene scene, QString strJson);
    void getJobOutputFiles(QString jobId, QVariant data);
    void getJobOutputFiles(QStringList strlstFrameList, QVariant data);
    void getCompressDownloadFiles(QString jobId, QVariant data);
    /// The projects kept in the local store; asks for the node pools, then (once) for the project list.
    void onLoadProjectsBegin(QList<kiln_general_types::Project> projects);
    void initUserInfo();
    /// Asks for the node pools again (the project dialog's details page).
    void reLoadPool();
    void getTasksOutputFiles(QString jobId, QString downloadId, QVariant data);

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
    /// Submits a job document: asks the job list first when an earlier request for the scene got no answer.
    void submit(const QString& sceneId, const QString& json);
    void submitAttempt(const QString& sceneId, const QString& json, int attempt);
    /// Marks the submit as sent, with @p earlierJobs (the jobs of its name and scene file listed before it first
    /// leaves), and sends it once the mark is on the disk.
    void sendSubmit(const QString& sceneId, const QString& json, int attempt, const QStringList& earlierJobs);
    /// Marks the submit of @p request as sent and sends it once the mark is on the disk.
    void markAndSend(const QString& sceneId, const kiln_httpparam& request, const QStringList& earlierJobs);
    /// Asks the job list for the jobs of the submitted name and scene file: whether the service made the job of an
    /// unanswered submit, or (@p earlierOnly) which jobs were there before a first send.
    void findSubmitted(const QString& sceneId, const QString& json, int attempt, bool earlierOnly);
    /// One page of that job list; @p data carries the submit and what the pages before found.
    void askJobListPage(const QVariantMap& data, int page);
    /// Adds to the look-up's @p data the jobs of one page of @p jobs that have the submitted name and scene file, and
    /// those of its name whose row shows no scene file, to be asked about.
    void noteJobsOf(QVariantMap& data, const QVariantList& jobs);
    /// The information of the next job asked about, or the end of the look-up when none is left.
    void askNextJobInformation(const QVariantMap& data);
    /// One page of the job list a look-up asked for, with the look-up's @p data.
    void onFoundJobListPage(QVariantMap data, const QJsonDocument& doc);
    /// A job's information: it stays among the jobs found when its scene file is the submitted one.
    void onFoundJobInformation(QVariantMap data, const QJsonDocument& doc);
    /// Every page read: the job found is taken, or the submit is sent with the jobs found as earlier ones.
    void endLookUp(const QVariantMap& data, const QStringList& found);
    /// Whether the jobs listed before the first send of @p sceneId are known (or not needed: its folder is its own).
    bool knowsEarlierJobs(const QString& sceneId);
    /// A submit that may have been sent and whose earlier jobs are lost: neither sent nor matched, the user told.
    void refuseUnknowable(const QString& sceneId, const QString& json);
    /// Whether the scene's upload folder names its render; when it does not, its first send lists earlier jobs.
    void noteUploadFolder(const kiln_scene_types::Scene& scene, const QString& json);
    /// After a connection failure: the same submit later, with a doubled delay each time, until the attempts end.
    void retrySubmit(const QString& sceneId, const QString& json, int attempt);
    void acceptSubmit(const QString& sceneId, const QStringList& jobIds, const QVariantMap& download);
    /// A failed end; @p tell: the user hears of it from this bridge (not from a log-in or arrears notice).
    void refuseSubmit(const QString& sceneId, bool tell);
    void failSubmit(const QString& sceneId);
    static QVariantMap submitData(const QString& sceneId, const QString& json, int attempt);
    /// The mark file @p name of the user's configuration folder, read into @p marks on first use (a damaged one
    /// is told).
    UploadMarksKeeper& openedMarks(std::unique_ptr<UploadMarksKeeper>& marks, const QString& name);
    /// The submit requests sent and not yet answered, by scene id; read on first use.
    UploadMarksKeeper& sentSubmits();
    /// The jobs listed before the first send of renders in a shared folder, by scene id, kept after the answer;
    /// read on first use.
    UploadMarksKeeper& earlierJobsOfRenders();
    /// Drops the earlier-job records of shared-folder renders whose jobs are all among @p deleted.
    void forgetDeletedJobs(const QStringList& deleted);
    /// Logs and tells the user that the mark file @p path was damaged and kept as @p aside.
    void tellDamagedMarks(const QString& path, const QString& aside);
    /// Whether a submit of @p sceneId may have been sent before without its mark surviving.
    bool mayHaveBeenSent(const QString& sceneId);
    /// The fields of a job document that a download task of the job takes, carried with its submission.
    static QVariantMap downloadFieldsOf(const QString& json);
    static QList<kiln_general_types::WebInfo> watchedJobs(const QStringList& ids);
    /// Accepted jobs that asked for automatic download: their download tasks, from the submitted @p fields.
    void downloadWhenRendered(const QStringList& jobIds, const QVariantMap& fields);
    void readOutputReply(const QString& prefix, const kiln_httpparam& params, const QJsonDocument& doc, bool task);
    /// A failed archive: asked for again up to three times, then reported. Called with m_retryLock held.
    void retryArchive(QVariantMap map, const kiln_download::DownloadFile& record);
    /// The login record to hand on with download jobs: the render core's, else the general settings'.
    kiln_general_types::AuthSet::LoginInfo loginInfo() const;

    kiln_general_types::GeneralSet* m_generalSet = nullptr;
    kiln_http* m_http = nullptr;
    kiln_rendercore* m_renderCore = nullptr;
    int m_loggerId = 0;
    QMutex m_retryLock;
    QMap<QString, int> m_archiveRetries; ///< retry key -> retries made, under m_retryLock
    bool m_projectListRequested = false;
    int m_customerType = 0;
    std::unique_ptr<UploadMarksKeeper> m_sentSubmits;
    std::unique_ptr<UploadMarksKeeper> m_earlierJobsOfRenders;
    /// Submits answered in this run: a damaged mark file no longer makes them look for their job first.
    QSet<QString> m_settledSubmits;
    /// The upload side's accepted-submit marks were damaged in this run.
    bool m_acceptedMarksDamaged = false;
    /// Scenes whose upload folder is shared by their renders (a project folder): no key tells their jobs apart.
    QSet<QString> m_sharedFolderSubmits;
};
