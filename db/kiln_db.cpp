#include "kiln_db.h"

#include <QDir>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSqlDatabase>

#include "KNAdDB.h"
#include "KNAnalysisDB.h"
#include "KNDownloadDB.h"
#include "KNUploadDB.h"
#include "KNUserInfoDB.h"
#include "KNWebDB.h"
#include "kiln_log.h"
#include "kiln_metatypes.h"
#include "kiln_db_logging.h"

using namespace kiln_general_types;

namespace {

// Connects a facade signal to a store slot by their signature strings, as the stores' interface is written.
void link(const QObject* sender, const char* signal, const QObject* receiver, const char* slot)
{
    QObject::connect(sender, signal, receiver, slot);
}

} // namespace

kiln_db::kiln_db()
{
    kiln_metatypes::registerAll();
    qRegisterMetaType<AdInfo>("kiln_general_types::AdInfo");
    qRegisterMetaType<QList<AdInfo>>("QList<kiln_general_types::AdInfo>");
    qRegisterMetaType<QVector<AuthSet::UserSet>>("QVector<kiln_general_types::AuthSet::UserSet>");
    qRegisterMetaType<QVector<AuthSet::Server>>("QVector<kiln_general_types::AuthSet::Server>");
    qRegisterMetaType<QList<QSqlRecord>>("QList<QSqlRecord>");
    qRegisterMetaType<DB_Space::TABLE_TYPE>("TABLE_TYPE");
    qRegisterMetaType<QList<QString>>("QList<QString>");

    m_analysisDB = new KNAnalysisDB;
    m_uploadDB = new KNUploadDB;
    m_downloadDB = new KNDownloadDB;
    m_userDB = new KNUserInfoDB;
    m_webDB = new KNWebDB;
    m_adDB = new KNAdDB;

    const char* answer = SLOT(SlotLoadDataEnd(QList<QSqlRecord>, TABLE_TYPE));
    const char* loaded = SIGNAL(SigLoadDataEnd(QList<QSqlRecord>, TABLE_TYPE));
    const char* add = SLOT(SlotAddRecords(QList<QSqlRecord>, TABLE_TYPE));
    const char* del = SLOT(SlotDeleteRecords(QList<QSqlRecord>, TABLE_TYPE));
    const char* load = SLOT(SlotLoadDataBegin(TABLE_TYPE));
    const char* clear = SLOT(SlotClearRecords(TABLE_TYPE));

    link(this, SIGNAL(SigAddAnalysisData(QList<QSqlRecord>, TABLE_TYPE)), m_analysisDB, add);
    link(this, SIGNAL(SigDelAnalysisData(QList<QSqlRecord>, TABLE_TYPE)), m_analysisDB, del);
    link(this, SIGNAL(SigLoadAnalysisDataBegin(TABLE_TYPE)), m_analysisDB, load);
    link(this, SIGNAL(SigLoadProjectDataBegin(TABLE_TYPE)), m_analysisDB, load);
    link(this, SIGNAL(SigClearAnalysisData(TABLE_TYPE)), m_analysisDB, clear);
    link(m_analysisDB, loaded, this, answer);

    link(this, SIGNAL(SigAddUploadData(QList<QSqlRecord>, TABLE_TYPE)), m_uploadDB, add);
    link(this, SIGNAL(SigDelUploadData(QList<QSqlRecord>, TABLE_TYPE)), m_uploadDB, del);
    link(this, SIGNAL(SigLoadUploadDataBegin(TABLE_TYPE)), m_uploadDB, load);
    link(m_uploadDB, loaded, this, answer);

    link(this, SIGNAL(SigAddDownloadData(QList<QSqlRecord>, TABLE_TYPE)), m_downloadDB, add);
    link(this, SIGNAL(SigDelDownloadData(QList<QSqlRecord>, TABLE_TYPE)), m_downloadDB, del);
    link(this, SIGNAL(SigLoadDownloadDataBegin(TABLE_TYPE)), m_downloadDB, load);
    link(this, SIGNAL(SigClearDownloadData(TABLE_TYPE)), m_downloadDB, clear);
    link(this, SIGNAL(SigDelDownloadFiles(TABLE_TYPE, QList<QString>)), m_downloadDB,
         SLOT(SlotDelFiles(TABLE_TYPE, QList<QString>)));
    link(this, SIGNAL(SigLoadDownloadFiles(TABLE_TYPE, QList<QString>, bool)), m_downloadDB,
         SLOT(SlotLoadFiles(TABLE_TYPE, QList<QString>, bool)));
    link(m_downloadDB, loaded, this, answer);
    link(m_downloadDB, SIGNAL(SigLoadFilesEnd(QList<QSqlRecord>, TABLE_TYPE, QList<QString>, bool)), this,
         SLOT(SlotLoadFilesEnd(QList<QSqlRecord>, TABLE_TYPE, QList<QString>, bool)));

    link(this, SIGNAL(SigAddAuthData(QList<QSqlRecord>, TABLE_TYPE)), m_userDB, add);
    link(this, SIGNAL(SigDelAuthData(QList<QSqlRecord>, TABLE_TYPE)), m_userDB, del);
    link(this, SIGNAL(SigLoadAuthDataBegin(TABLE_TYPE)), m_userDB, load);
    link(this, SIGNAL(SigClearAuthServerData(TABLE_TYPE)), m_userDB, clear);
    link(m_userDB, loaded, this, answer);

    link(this, SIGNAL(SigAddWebData(QList<QSqlRecord>, TABLE_TYPE)), m_webDB, add);
    link(this, SIGNAL(SigDelWebData(QList<QSqlRecord>, TABLE_TYPE)), m_webDB, del);
    link(this, SIGNAL(SigLoadWebDataBegin(TABLE_TYPE)), m_webDB, load);
    link(m_webDB, loaded, this, answer);

    link(this, SIGNAL(SigAddAdData(QList<QSqlRecord>, TABLE_TYPE)), m_adDB, add);
    link(this, SIGNAL(SigDelAdData(QList<QSqlRecord>, TABLE_TYPE)), m_adDB, del);
    link(this, SIGNAL(SigLoadAdDataBegin(TABLE_TYPE)), m_adDB, load);
    link(m_adDB, loaded, this, answer);

    // The stores' log lines go out under the facade's logger id, their notices through the facade.
    for (KNDataBase* store :
         std::initializer_list<KNDataBase*>{m_analysisDB, m_uploadDB, m_downloadDB, m_userDB, m_webDB, m_adDB}) {
        connect(store, &KNDataBase::SigWriteLog, this, &kiln_db::SlotWriteLog, Qt::DirectConnection);
        connect(store, &KNDataBase::SigNotWritable, this, &kiln_db::OnStoreNotWritable, Qt::DirectConnection);
        connect(store, &KNDataBase::SigSetAside, this, &kiln_db::OnStoreSetAside, Qt::DirectConnection);
        // The global stores opened in their constructors, before they could be heard.
        if (!store->SetAsideFile().isEmpty())
            OnStoreSetAside(store->DatabasePath(), store->SetAsideFile());
    }

    moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("kiln_db"));
    m_thread.start(QThread::InheritPriority);
}

kiln_db::~kiln_db()
{
    // Serve every request already posted to the facade (its queue is FIFO), so writes sent at log-out or quit reach
    // the stores; each store then writes everything queued to it as it is deleted.
    if (m_thread.isRunning()) {
        servePostedRequests();
        m_thread.quit();
        m_thread.wait();
    }
    delete m_analysisDB;
    delete m_uploadDB;
    delete m_downloadDB;
    delete m_userDB;
    delete m_webDB;
    delete m_adDB;
    qCDebug(lcDb, "kiln_db::~kiln_db    %p", static_cast<void*>(QThread::currentThreadId()));
}

void kiln_db::servePostedRequests()
{
    if (QThread::currentThread() != &m_thread)
        QMetaObject::invokeMethod(
            this, [] {}, Qt::BlockingQueuedConnection);
}

void kiln_db::FlushAll()
{
    servePostedRequests();
    for (KNDataBase* store :
         std::initializer_list<KNDataBase*>{m_analysisDB, m_uploadDB, m_downloadDB, m_userDB, m_webDB, m_adDB})
        store->Flush();
}

void kiln_db::FlushAnalysisStore()
{
    servePostedRequests();
    m_analysisDB->Flush();
}

void kiln_db::RequestAnalysisFlush()
{
    // Behind every request posted to the facade, then behind every row the facade has passed on to the store.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMetaObject::invokeMethod(
                m_analysisDB,
                [this] {
                    m_analysisDB->OnProcessTrigger();
                    Q_EMIT SigAnalysisStoreFlushed();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

QStringList kiln_db::TakeStoreNotices()
{
    const QMutexLocker lock(&m_noticeMutex);
    QStringList notices;
    notices.swap(m_notices);
    return notices;
}

void kiln_db::OnStoreNotWritable(const QString& path, const QString& error)
{
    {
        const QMutexLocker lock(&m_noticeMutex);
        if (m_notWritableTold)
            return;
        m_notWritableTold = true;
    }
    AddStoreNotice(tr("The local store %1 cannot be written: %2. The client keeps the changes and writes them as soon "
                      "as the disk takes them again; make room on it.")
                       .arg(QDir::toNativeSeparators(path), error));
}

void kiln_db::OnStoreSetAside(const QString& path, const QString& aside)
{
    AddStoreNotice(tr("The local store %1 was damaged and has been made again; what it held is lost to the client. "
                      "The damaged file is kept as %2.")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside)));
}

void kiln_db::AddStoreNotice(const QString& text)
{
    Log(text, KILN_LOG_HERE);
    {
        const QMutexLocker lock(&m_noticeMutex);
        m_notices.append(text);
    }
    Q_EMIT SigStoreNotice();
}

void kiln_db::SetLogger(int id)
{
    m_loggerId = id;
}

void kiln_db::SlotWriteLog(int level, QString text, const wchar_t* file, int line)
{
    Q_EMIT SigWriteLog(m_loggerId, level, text, file, line);
}

void kiln_db::Log(const QString& text, const wchar_t* file, int line)
{
    Q_EMIT SigWriteLog(m_loggerId, kiln_log::Database, text, file, line);
}

void kiln_db::SlotSetCurrentUser(AuthSet::LoginInfo info)
{
    if (m_userSet.exchange(true))
        return;
    // Each call returns once that store's file is open, so the conversions that follow see its layouts.
    for (KNDataBase* store : std::initializer_list<KNDataBase*>{m_analysisDB, m_downloadDB, m_uploadDB, m_webDB})
        store->SetUserPath(info.server.ServerId, info.UserName);
}

// ---- analysis ------------------------------------------------------------------------------------------------

void kiln_db::SlotAddAnalysisSceneData(QList<kiln_scene_types::Scene> scenes)
{
    Q_EMIT SigAddAnalysisData(m_analysisDB->ScenesToRecords(scenes, false), DB_Space::TB_SCENE);
}

void kiln_db::SlotPriorityAnalysisSceneData(QList<kiln_scene_types::Scene> scenes)
{
    Q_EMIT SigAddAnalysisData(m_analysisDB->ScenesToRecords(scenes, true), DB_Space::TB_SCENE);
}

void kiln_db::SlotDelAnalysisSceneData(QList<kiln_scene_types::Scene> scenes)
{
    Q_EMIT SigDelAnalysisData(m_analysisDB->ScenesToRecords(scenes, false), DB_Space::TB_SCENE);
}

void kiln_db::SlotAddAnalysisProjectData(QList<Project> projects)
{
    Q_EMIT SigAddAnalysisData(m_analysisDB->ProjectsToRecords(projects), DB_Space::TB_PROJECT);
}

void kiln_db::SlotDelAnalysisProjectData(QList<Project> projects)
{
    Q_EMIT SigDelAnalysisData(m_analysisDB->ProjectsToRecords(projects), DB_Space::TB_PROJECT);
}

void kiln_db::SlotClearAnalysisData()
{
    Log(QStringLiteral("clear analysis data"), KILN_LOG_HERE);
    Q_EMIT SigClearAnalysisData(DB_Space::TB_SCENE);
}

void kiln_db::SlotLoadAnalysisDataBegin()
{
    Q_EMIT SigLoadAnalysisDataBegin(DB_Space::TB_SCENE);
}

void kiln_db::SlotLoadProjectDataBegin()
{
    Q_EMIT SigLoadProjectDataBegin(DB_Space::TB_PROJECT);
}

// ---- upload --------------------------------------------------------------------------------------------------

void kiln_db::SlotAddUploadJobData(QList<kiln_upload_types::Job> jobs)
{
    for (const kiln_upload_types::Job& job : qAsConst(jobs))
        Log(QStringLiteral("[AUJ] =>") + job.JobName, KILN_LOG_HERE);
    Q_EMIT SigAddUploadData(m_uploadDB->JobsToRecords(jobs, false), DB_Space::TB_JOBS);
}

void kiln_db::SlotPriorityUploadJobData(QList<kiln_upload_types::Job> jobs)
{
    Q_EMIT SigAddUploadData(m_uploadDB->JobsToRecords(jobs, true), DB_Space::TB_JOBS);
}

void kiln_db::SlotDelUploadJobData(QList<kiln_upload_types::Job> jobs)
{
    for (const kiln_upload_types::Job& job : qAsConst(jobs))
        Log(QStringLiteral("[DUJ] =>") + job.JobName, KILN_LOG_HERE);
    Q_EMIT SigDelUploadData(m_uploadDB->JobsToRecords(jobs, false), DB_Space::TB_JOBS);
}

void kiln_db::SlotAddUploadFileData(QList<kiln_upload_types::File> files)
{
    Q_EMIT SigAddUploadData(m_uploadDB->UploadFilesToRecords(files), DB_Space::TB_UPLOAD_FILES);
}

void kiln_db::SlotDelUploadFileData(QList<kiln_upload_types::File> files)
{
    Q_EMIT SigDelUploadData(m_uploadDB->UploadFilesToRecords(files), DB_Space::TB_UPLOAD_FILES);
}

void kiln_db::SlotLoadUploadDataBegin()
{
    Q_EMIT SigLoadUploadDataBegin(DB_Space::TB_JOBS);
}

// ---- download ------------------------------------------------------------------------------------------------

void kiln_db::SlotAddDownloadTaskData(QList<kiln_download::DownloadTask> tasks)
{
    Q_EMIT SigAddDownloadData(m_downloadDB->TasksToRecords(tasks, false), DB_Space::TB_TASKS);
}

void kiln_db::SlotStoreDownloadTasksNow(QList<kiln_download::DownloadTask> tasks)
{
    SlotAddDownloadTaskData(tasks);
    m_downloadDB->Flush();
}

void kiln_db::SlotPriorityDownloadTaskData(QList<kiln_download::DownloadTask> tasks)
{
    Q_EMIT SigAddDownloadData(m_downloadDB->TasksToRecords(tasks, true), DB_Space::TB_TASKS);
}

void kiln_db::SlotDelDownloadTaskData(QList<kiln_download::DownloadTask> tasks)
{
    Q_EMIT SigDelDownloadData(m_downloadDB->TasksToRecords(tasks, false), DB_Space::TB_TASKS);
}

void kiln_db::SlotAddDownloadFileData(QList<kiln_download::DownloadFile> files)
{
    Q_EMIT SigAddDownloadData(m_downloadDB->FilesToRecords(files), DB_Space::TB_DOWNLOAD_FILES);
}

void kiln_db::SlotDelDownloadFileData(QList<kiln_download::DownloadFile> files)
{
    Q_EMIT SigDelDownloadData(m_downloadDB->FilesToRecords(files), DB_Space::TB_DOWNLOAD_FILES);
}

void kiln_db::SlotDelDownloadTaskFile(QString taskUId)
{
    Q_EMIT SigDelDownloadFiles(DB_Space::TB_DOWNLOAD_FILES, QList<QString>{taskUId});
}

void kiln_db::SlotClearDownloadData()
{
    Log(QStringLiteral("clear download data"), KILN_LOG_HERE);
    Q_EMIT SigClearDownloadData(DB_Space::TB_TASKS);
    Q_EMIT SigClearDownloadData(DB_Space::TB_DOWNLOAD_FILES);
}

void kiln_db::SlotLoadDownloadDataBegin()
{
    Q_EMIT SigLoadDownloadDataBegin(DB_Space::TB_TASKS);
}

void kiln_db::SlotLoadDownloadFiles(QString taskUId)
{
    Q_EMIT SigLoadDownloadFiles(DB_Space::TB_DOWNLOAD_FILES, QList<QString>{taskUId}, false);
}

void kiln_db::SlotLoadDownloadFiles(QList<QString> taskUIds)
{
    Q_EMIT SigLoadDownloadFiles(DB_Space::TB_DOWNLOAD_FILES, taskUIds, true);
}

// ---- users and servers ---------------------------------------------------------------------------------------

void kiln_db::SlotAddAuthUserData(QVector<AuthSet::UserSet> users)
{
    Q_EMIT SigAddAuthData(m_userDB->UsersToRecords(users), DB_Space::TB_USERS);
}

void kiln_db::SlotAddAuthServerData(QVector<AuthSet::Server> servers)
{
    Q_EMIT SigAddAuthData(m_userDB->ServersToRecords(servers), DB_Space::TB_SERVERS);
}

void kiln_db::SlotDelAuthUserData(QVector<AuthSet::UserSet> users)
{
    Q_EMIT SigDelAuthData(m_userDB->UsersToRecords(users), DB_Space::TB_USERS);
}

void kiln_db::SlotDelAuthServerData(QVector<AuthSet::Server> servers)
{
    Q_EMIT SigDelAuthData(m_userDB->ServersToRecords(servers), DB_Space::TB_SERVERS);
}

void kiln_db::SlotClearAuthServerData()
{
    Log(QStringLiteral("clear auth server data"), KILN_LOG_HERE);
    Q_EMIT SigClearAuthServerData(DB_Space::TB_SERVERS);
}

void kiln_db::SlotLoadAuthDataBegin()
{
    Q_EMIT SigLoadAuthDataBegin(DB_Space::TB_USERS);
    Q_EMIT SigLoadAuthDataBegin(DB_Space::TB_SERVERS);
}

// ---- web and advertisements ----------------------------------------------------------------------------------

// Written at once, as new download tasks are: a client that ends right after a submit follows the job's events
// when it starts again only when the job is among the watched ones it loads.
void kiln_db::SlotAddWebData(QList<WebInfo> infos)
{
    Q_EMIT SigAddWebData(m_webDB->WebInfosToRecords(infos), DB_Space::TB_WEB);
    m_webDB->Flush();
}

void kiln_db::SlotDelWebData(QList<WebInfo> infos)
{
    Q_EMIT SigDelWebData(m_webDB->WebInfosToRecords(infos), DB_Space::TB_WEB);
}

void kiln_db::SlotLoadWebDateBegin()
{
    Q_EMIT SigLoadWebDataBegin(DB_Space::TB_WEB);
}

void kiln_db::SlotAddAdInfoData(QList<AdInfo> ads)
{
    Q_EMIT SigAddAdData(m_adDB->AdsToRecords(ads), DB_Space::TB_AD);
}

void kiln_db::SlotAddAdData(QList<AdInfo> ads)
{
    Q_EMIT SigAddAdData(m_adDB->AdImagesToRecords(ads), DB_Space::TB_DATA);
}

void kiln_db::SlotDelAdInfoData(QList<AdInfo> ads)
{
    Q_EMIT SigDelAdData(m_adDB->AdsToRecords(ads), DB_Space::TB_AD);
}

void kiln_db::SlotDelAdData(QList<AdInfo> ads)
{
    Q_EMIT SigDelAdData(m_adDB->AdImagesToRecords(ads), DB_Space::TB_DATA);
}

void kiln_db::SlotLoadAdDataBegin()
{
    Q_EMIT SigLoadAdDataBegin(DB_Space::TB_AD);
    Q_EMIT SigLoadAdDataBegin(DB_Space::TB_DATA);
}

// ---- answers -------------------------------------------------------------------------------------------------

void kiln_db::SlotLoadDataEnd(QList<QSqlRecord> records, TABLE_TYPE type)
{
    Log(QStringLiteral("load [%1] table data end, size %2").arg(int(type)).arg(records.size()), KILN_LOG_HERE);
    switch (type) {
    case DB_Space::TB_JOBS:
        Q_EMIT SigLoadUploadJobDataEnd(m_uploadDB->RecordsToJobs(records));
        break;
    case DB_Space::TB_UPLOAD_FILES:
        Q_EMIT SigLoadUploadFileDataEnd(m_uploadDB->RecordsToUploadFiles(records));
        break;
    case DB_Space::TB_TASKS:
        Q_EMIT SigLoadDownloadTaskDataEnd(m_downloadDB->RecordsToTasks(records));
        break;
    case DB_Space::TB_DOWNLOAD_FILES:
        Q_EMIT SigLoadDownloadFileDataEnd(m_downloadDB->RecordsToFiles(records));
        break;
    case DB_Space::TB_USERS:
        Q_EMIT SigLoadAuthUserDataEnd(m_userDB->RecordsToUsers(records));
        break;
    case DB_Space::TB_SERVERS:
        Q_EMIT SigLoadAuthServerDataEnd(m_userDB->RecordsToServers(records));
        break;
    case DB_Space::TB_SCENE:
        Q_EMIT SigLoadAnalysisSceneDataEnd(m_analysisDB->RecordsToScenes(records));
        break;
    case DB_Space::TB_PROJECT:
        Q_EMIT SigLoadAnalysisProjectDataEnd(m_analysisDB->RecordsToProjects(records));
        break;
    case DB_Space::TB_WEB:
        Q_EMIT SigLoadWebDataEnd(m_webDB->RecordsToWebInfos(records));
        break;
    case DB_Space::TB_AD:
        Q_EMIT SigLoadAdInfoEnd(m_adDB->RecordsToAds(records));
        break;
    case DB_Space::TB_DATA:
        Q_EMIT SigLoadAdDataEnd(m_adDB->RecordsToAdImages(records));
        break;
    default:
        Log(QStringLiteral("load answer for an unknown table type dropped"), KILN_LOG_HERE);
        break;
    }
}

void kiln_db::SlotLoadFilesEnd(QList<QSqlRecord> records, TABLE_TYPE type, QList<QString> ids, bool flag)
{
    if (type != DB_Space::TB_DOWNLOAD_FILES)
        return;
    const QList<kiln_download::DownloadFile> files = m_downloadDB->RecordsToFiles(records);
    if (flag)
        Q_EMIT SigLoadDownloadFileDataEnd(files);
    else
        Q_EMIT SigLoadDownloadFilesEnd(ids.value(0), files);
}
