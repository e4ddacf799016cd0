#pragma once

#include "kiln_file_check_info.h"
#include "kiln_httpparam_export.h"
#include "kiln_httpreq.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class kiln_paramcore;
class kiln_httpreqrep;
struct kiln_httpparam_testaccess;

/**
 * The description of one call of the service's HTTP API: request id, method, queue class and parameters, plus
 * the caller's user data that comes back with the reply. Fill a default-constructed record with exactly one
 * builder and hand it to the engine by value.
 *
 * Copying makes an independent body with the same unique id (the sender merges the user's token into its own copy
 * without touching the caller's); assignment shares one body between both records.
 */
class KILN_HTTPPARAM_EXPORT kiln_httpparam
{
public:
    /// A new body with a fresh unique id and the four application parameters from the defaults file.
    kiln_httpparam();
    kiln_httpparam(const kiln_httpparam& other);
    kiln_httpparam& operator=(const kiln_httpparam& other);
    ~kiln_httpparam();

    // Builders: one per API call. Each sets the id, the method and the queue class, writes its parameters and
    // stores the user data (the last argument).
    void login(const QString& username, const QString& password, const QString& server, const QVariant& userData);
    void logout(const QVariant& userData);
    void getUserInfo(const QVariant& userData);
    void getAuthKey(const QString& username, const QString& password, const QVariant& userData);
    void checkUpdate(const QString& sid, const QString& sys, const QString& ver, const QVariant& userData);
    void getUpdateInfo(const QString& sid, const QString& sys, const QString& ver, const QVariant& userData);
    void getUpdateSubfiles(const QString& sid, const QString& type, const QString& ver, const QVariant& userData);
    void getTransferParam(const QVariant& userData);
    void getTransSecret(const QVariant& userData);
    void getErrorCode(const QVariant& userData);
    void getSubcenter(const QVariant& userData);
    void getPoolList(const QVariant& userData);
    void getProjectList(const QVariant& userData);
    void ftpLogin(const QVariant& userData);
    void getAnnounce(const QVariant& userData);
    void getAdInfo(const QVariant& userData);

    void getJobList(int page, int pageSize, const QMap<QString, QVariant>& conditions,
                    const QPair<QString, QString>& sort, const QVariant& userData);
    /// Page @p page (of 100 jobs) of the job list that matches @p conditions, answered on its own signal
    /// (HR_JOB_FIND).
    void findJobs(const QMap<QString, QVariant>& conditions, const QVariant& userData, int page = 1);
    void getJobInfo(const QString& jobId, const QString& jobType, const QVariant& userData);
    /// The same request, answered on the signal of findJobs() (HR_JOB_INFO_FIND), apart from the render-job page.
    void findJobInfo(const QString& jobId, const QString& jobType, const QVariant& userData);
    void getJobOutput(const QString& jobId, const QVariant& userData);
    void stopJobs(const QStringList& jobIds, const QVariant& userData);
    void formalRender(const QStringList& jobIds, const QVariant& userData);
    void deleteJobs(const QStringList& jobIds, const QVariant& userData);
    void startJobs(const QStringList& jobIds, const QVariant& userData);
    void restartJobs(const QStringList& jobIds, const QVariant& userData);
    void duplicateJob(const QString& jobId, const QVariant& userData);
    void getSplitRenderPreview(const QString& jobId, const QVariant& userData);
    void repairJob(const QString& jobId, const QString& jobName, const QString& frameList, const QString& jobType,
                   const QString& splitRender, const QString& splitBlock, const QVariant& userData);
    void setJobPriority(const QString& jobId, int priority, const QVariant& userData);
    /// "auto_download": 0 when @p first is false, 1 for first only, 2 for both.
    void setAutoDownload(const QString& jobId, bool first, bool second, const QVariant& userData);
    void setJobAccelerate(const QString& jobId, int number, const QVariant& userData);
    void getTagList(const QVariant& userData);
    /// False when @p tagSettings is neither empty nor valid JSON; the record then asks for a tag without settings.
    bool createTag(const QString& tagId, const QString& tagName, const QString& tagSettings, const QVariant& userData);
    bool updateTag(const QString& tagId, const QString& tagName, const QString& tagSettings, const QVariant& userData);
    void deleteTag(const QString& tagId, const QVariant& userData);
    /// False, with the record untouched, when @p jobJson is empty or not valid JSON.
    bool submitJob(const QString& jobJson, const QString& company, const QVariant& userData);

    void getTaskList(const QString& jobId, int page, int pageSize, const QMap<QString, QVariant>& conditions,
                     const QPair<QString, QString>& sort, const QVariant& userData);
    void skipTasks(const QStringList& taskIds, const QVariant& userData);
    void resetTasks(const QStringList& taskIds, const QVariant& userData);
    void resetFailedTasks(const QString& jobId, const QVariant& userData);
    void getTaskLog(const QString& taskId, const QVariant& userData);
    void getTaskScreen(const QString& taskId, const QVariant& userData);
    void getTaskOutput(const QString& taskId, const QMap<QString, QVariant>& map);
    void getTaskOutput(const QStringList& taskIds, const QMap<QString, QVariant>& map);
    void getTasksOutput(const QStringList& taskIds, const QMap<QString, QVariant>& map);
    void getTasksOutputFiles(QString jobId, QString downloadId, const QMap<QString, QVariant>& map);

    void extractFile(const QString& path, const QString& dest, const QString& file, const QVariant& userData);
    void asyncExtractFile(const QString& path, const QString& dest, const QString& file, const QVariant& userData);
    void asyncExtractStatus(const QStringList& ids, const QVariant& userData);
    void asyncArchiveFile(const QString& jobId, const QVariant& userData);
    void asyncArchiveStatus(const QStringList& ids, const QVariant& userData);
    void checkFiles(const QList<kiln_file_check_info>& files, const QVariant& userData);
    void asyncCheckFiles(const QList<kiln_file_check_info>& files, const QVariant& userData);
    void asyncCheckFilesStatus(const QStringList& ids, const QVariant& userData);
    /// A download of @p url into the folder @p destPath, or into memory when @p destPath is empty.
    void downloadFile(const QString& url, const QString& destPath, const QVariant& userData);

    // Accessors.
    QString getParamUid() const;
    HTTP_REQ getReq() const;
    REQ_MODE getReqMode() const;
    REQ_TYPE getReqType() const;
    /// The name of the request id ("HR_JOB", ...); empty for ids without a name.
    QString getReqString() const;
    /// True once a builder has set a request id.
    bool isValid() const;
    QVariant getUserData() const;
    QString getClientId() const;
    QString getSourceFile() const;
    QString getDestPath() const;
    bool isEmpty() const;

    /// The name text of any request id; empty when the id has none.
    static QString reqString(int req);

private:
    friend class kiln_httpreqrep;
    friend struct kiln_httpparam_testaccess;

    QString getPassword() const;
    QString getServer() const;
    /// The form encoding of the parameters, the sort and the conditions.
    QByteArray formatParams() const;
    kiln_httpparam& setUserUniqueData(const QMap<QString, QVariant>& data);

    void setRequest(HTTP_REQ req, REQ_MODE mode, REQ_TYPE type = REQ_REPEATED);
    void setParam(const QString& name, const QVariant& value);
    void setListParam(const QString& name, const QStringList& values);
    void setConditionsAndSort(const QMap<QString, QVariant>& conditions, const QPair<QString, QString>& sort);
    void setUserData(const QVariant& userData);
    void addClientIdentity();
    void fileCheck(const QList<kiln_file_check_info>& files, const QVariant& userData);
    bool setTagRequest(HTTP_REQ req, const QString& tagId, const QString& tagName, const QString& tagSettings,
                       const QVariant& userData);

    QSharedPointer<kiln_paramcore> m_core;
};

Q_DECLARE_METATYPE(kiln_httpparam)
