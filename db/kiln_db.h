#pragma once

#include "kiln_db_export.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>

#include "kiln_ad_types.h"
#include "kiln_auth_types.h"
#include "kiln_db_types.h"
#include "kiln_download_types.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"
#include "kiln_upload_types.h"

class KNAdDB;
class KNAnalysisDB;
class KNDownloadDB;
class KNUploadDB;
class KNUserInfoDB;
class KNWebDB;

/**
 * The door to the local stores. One facade serves one pass of the start-up loop: it creates the six stores, runs on
 * a thread of its own, turns the typed records of each request into table rows with the owning store's conversion
 * and answers each load with one typed signal per table. The per-user stores get their user once, on the first
 * SlotSetCurrentUser, and are open when that call returns. Destroying the facade serves every request already
 * posted to it and lets each store write everything queued before its file closes.
 */
class KILN_DB_EXPORT kiln_db : public QObject
{
    Q_OBJECT
public:
    kiln_db();
    ~kiln_db() override;

    void SetLogger(int id);

    /// The stores, for tests and for tuning intervals; owned by the facade.
    KNAnalysisDB* analysisStore() const { return m_analysisDB; }
    KNUploadDB* uploadStore() const { return m_uploadDB; }
    KNDownloadDB* downloadStore() const { return m_downloadDB; }
    KNUserInfoDB* userStore() const { return m_userDB; }
    KNWebDB* webStore() const { return m_webDB; }
    KNAdDB* adStore() const { return m_adDB; }

    /// Runs a flush on every store and returns when all are done (after the requests posted before it).
    void FlushAll();
    /// The same for the analysis store alone: the scene changes a restart must find (a scene handed over for
    /// upload, a submitted scene's removal) are on disk when it returns. Called from outside the facade's thread.
    void FlushAnalysisStore();
    /// The same without waiting: returns at once, and SigAnalysisStoreFlushed follows once the scene changes sent
    /// before the call are on disk. Requests are answered in the order they were made.
    void RequestAnalysisFlush();

    /**
     * Development data: queues generated rows for the store of @p type, the upload tables (jobs with their files)
     * for TB_JOBS or TB_UPLOAD_FILES, the analysis tables (projects with their scenes) for TB_SCENE or TB_PROJECT;
     * any other type is logged and ignored. The rows go through the same requests as real ones, so they need the
     * current user to be set. Ids start with "devdata-", and generating again replaces the same rows.
     */
    void GenTestData(TABLE_TYPE type);

    /// The notices for the user that the stores left since the last call (a store set aside and made again, a
    /// store that cannot be written), each told once; any thread.
    QStringList TakeStoreNotices();

Q_SIGNALS:
    void SigWriteLog(int loggerId, int level, QString text, const wchar_t* file, int line);
    /// A notice waits in TakeStoreNotices; emitted on a store's thread.
    void SigStoreNotice();
    /// The answer to one RequestAnalysisFlush; emitted on the analysis store's thread.
    void SigAnalysisStoreFlushed();

    // To the stores.
    void SigAddAnalysisData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigDelAnalysisData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigLoadAnalysisDataBegin(TABLE_TYPE type);
    void SigLoadProjectDataBegin(TABLE_TYPE type);
    void SigClearAnalysisData(TABLE_TYPE type);
    void SigAddUploadData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigDelUploadData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigLoadUploadDataBegin(TABLE_TYPE type);
    void SigAddDownloadData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigDelDownloadData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigLoadDownloadDataBegin(TABLE_TYPE type);
    void SigClearDownloadData(TABLE_TYPE type);
    void SigDelDownloadFiles(TABLE_TYPE type, QList<QString> ids);
    void SigLoadDownloadFiles(TABLE_TYPE type, QList<QString> ids, bool flag);
    void SigAddAuthData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigDelAuthData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigLoadAuthDataBegin(TABLE_TYPE type);
    void SigClearAuthServerData(TABLE_TYPE type);
    void SigAddWebData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigDelWebData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigLoadWebDataBegin(TABLE_TYPE type);
    void SigAddAdData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigDelAdData(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigLoadAdDataBegin(TABLE_TYPE type);

    // Answers.
    void SigLoadUploadJobDataEnd(QList<kiln_upload_types::Job> jobs);
    void SigLoadUploadFileDataEnd(QList<kiln_upload_types::File> files);
    void SigLoadDownloadTaskDataEnd(QList<kiln_download::DownloadTask> tasks);
    void SigLoadDownloadFileDataEnd(QList<kiln_download::DownloadFile> files);
    void SigLoadDownloadFilesEnd(QString taskUId, QList<kiln_download::DownloadFile> files);
    void SigLoadAuthUserDataEnd(QVector<kiln_general_types::AuthSet::UserSet> users);
    void SigLoadAuthServerDataEnd(QVector<kiln_general_types::AuthSet::Server> servers);
    void SigLoadAnalysisSceneDataEnd(QList<kiln_scene_types::Scene> scenes);
    void SigLoadAnalysisProjectDataEnd(QList<kiln_general_types::Project> projects);
    void SigLoadWebDataEnd(QList<kiln_general_types::WebInfo> infos);
    void SigLoadAdInfoEnd(QList<kiln_general_types::AdInfo> ads);
    void SigLoadAdDataEnd(QList<kiln_general_types::AdInfo> ads);

public Q_SLOTS:
    void SlotWriteLog(int level, QString text, const wchar_t* file, int line);
    /// Gives the per-user stores their user, on the first call only; returns once their files are open.
    void SlotSetCurrentUser(kiln_general_types::AuthSet::LoginInfo info);

    void SlotAddAnalysisSceneData(QList<kiln_scene_types::Scene> scenes);
    void SlotPriorityAnalysisSceneData(QList<kiln_scene_types::Scene> scenes);
    void SlotDelAnalysisSceneData(QList<kiln_scene_types::Scene> scenes);
    void SlotAddAnalysisProjectData(QList<kiln_general_types::Project> projects);
    void SlotDelAnalysisProjectData(QList<kiln_general_types::Project> projects);
    void SlotClearAnalysisData();
    void SlotLoadAnalysisDataBegin();
    void SlotLoadProjectDataBegin();

    void SlotAddUploadJobData(QList<kiln_upload_types::Job> jobs);
    void SlotPriorityUploadJobData(QList<kiln_upload_types::Job> jobs);
    void SlotDelUploadJobData(QList<kiln_upload_types::Job> jobs);
    void SlotAddUploadFileData(QList<kiln_upload_types::File> files);
    void SlotDelUploadFileData(QList<kiln_upload_types::File> files);
    void SlotLoadUploadDataBegin();

    void SlotAddDownloadTaskData(QList<kiln_download::DownloadTask> tasks);
    /// Writes the rows now rather than with the next flush (new tasks, which a crash must not lose).
    void SlotStoreDownloadTasksNow(QList<kiln_download::DownloadTask> tasks);
    void SlotPriorityDownloadTaskData(QList<kiln_download::DownloadTask> tasks);
    void SlotDelDownloadTaskData(QList<kiln_download::DownloadTask> tasks);
    void SlotAddDownloadFileData(QList<kiln_download::DownloadFile> files);
    void SlotDelDownloadFileData(QList<kiln_download::DownloadFile> files);
    void SlotDelDownloadTaskFile(QString taskUId);
    void SlotClearDownloadData();
    void SlotLoadDownloadDataBegin();
    void SlotLoadDownloadFiles(QString taskUId);
    void SlotLoadDownloadFiles(QList<QString> taskUIds);

    void SlotAddAuthUserData(QVector<kiln_general_types::AuthSet::UserSet> users);
    void SlotAddAuthServerData(QVector<kiln_general_types::AuthSet::Server> servers);
    void SlotDelAuthUserData(QVector<kiln_general_types::AuthSet::UserSet> users);
    void SlotDelAuthServerData(QVector<kiln_general_types::AuthSet::Server> servers);
    void SlotClearAuthServerData();
    void SlotLoadAuthDataBegin();

    void SlotAddWebData(QList<kiln_general_types::WebInfo> infos);
    void SlotDelWebData(QList<kiln_general_types::WebInfo> infos);
    void SlotLoadWebDateBegin();

    void SlotAddAdInfoData(QList<kiln_general_types::AdInfo> ads);
    void SlotAddAdData(QList<kiln_general_types::AdInfo> ads);
    void SlotDelAdInfoData(QList<kiln_general_types::AdInfo> ads);
    void SlotDelAdData(QList<kiln_general_types::AdInfo> ads);
    void SlotLoadAdDataBegin();

    // Answers of the stores.
    void SlotLoadDataEnd(QList<QSqlRecord> records, TABLE_TYPE type);
    void SlotLoadFilesEnd(QList<QSqlRecord> records, TABLE_TYPE type, QList<QString> ids, bool flag);

private:
    void Log(const QString& text, const wchar_t* file, int line);
    void OnStoreNotWritable(const QString& path, const QString& error);
    void OnStoreSetAside(const QString& path, const QString& aside);
    void AddStoreNotice(const QString& text);
    /// Returns once the facade has served every request posted to it before the call (its queue is FIFO).
    void servePostedRequests();
    void GenUploadTestData();
    void GenAnalysisTestData();

    KNAnalysisDB* m_analysisDB = nullptr;
    KNUploadDB* m_uploadDB = nullptr;
    KNDownloadDB* m_downloadDB = nullptr;
    KNUserInfoDB* m_userDB = nullptr;
    KNWebDB* m_webDB = nullptr;
    KNAdDB* m_adDB = nullptr;
    int m_loggerId = 0;
    std::atomic<bool> m_userSet{false};
    QMutex m_noticeMutex;
    QStringList m_notices;
    bool m_notWritableTold = false; ///< guarded by m_noticeMutex: a full disk is told once, not once per store
    QThread m_thread;
};
