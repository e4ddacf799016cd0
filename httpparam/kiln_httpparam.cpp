#include "kiln_httpparam.h"

#include "kiln_account.h"
#include "kiln_clientid.h"
#include "kiln_paramcore.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>

#include "kiln_paths.h"
#include "kiln_types.h"

namespace {

/// Jobs of one name in one project: the one sought is among the first hundred.
constexpr int kFoundJobsPageSize = 100;

struct ReqName
{
    int req;
    const char* name;
};

// HR_UPDATESUBFILES has no name text on purpose: the service's logs never carried one.
const ReqName kReqNames[] = {
    {HR_UNKNOW, "HR_UNKNOW"},
    {HR_JOB, "HR_JOB"},
    {HR_JOB_STOP, "HR_JOB_STOP"},
    {HR_JOB_FORMALRENDER, "HR_JOB_FORMALRENDER"},
    {HR_JOB_DELETE, "HR_JOB_DELETE"},
    {HR_JOB_OUTPUT, "HR_JOB_OUTPUT"},
    {HR_JOB_RESTART, "HR_JOB_RESTART"},
    {HR_JOB_START, "HR_JOB_START"},
    {HR_JOB_INFO, "HR_JOB_INFO"},
    {HR_JOB_FIND, "HR_JOB_FIND"},
    {HR_JOB_INFO_FIND, "HR_JOB_INFO_FIND"},
    {HR_JOB_TAGS, "HR_JOB_TAGS"},
    {HR_JOB_CREATETAG, "HR_JOB_CREATETAG"},
    {HR_JOB_DELTAG, "HR_JOB_DELTAG"},
    {HR_JOB_UPDATETAG, "HR_JOB_UPDATETAG"},
    {HR_JOB_SUBMIT, "HR_JOB_SUBMIT"},
    {HR_JOB_AUTODOWNLOAD, "HR_JOB_AUTODOWNLOAD"},
    {HR_JOB_REPAIR, "HR_JOB_REPAIR"},
    {HR_JOB_PRIORITY, "HR_JOB_PRIORITY"},
    {HR_JOB_SPLITRENDER_PREVIEW, "HR_JOB_SPLITRENDER_PREVIEW"},
    {HR_JOB_ACCELERATE, "HR_JOB_ACCELERATE"},
    {HR_JOB_DUPLICATE, "HR_JOB_DUPLICATE"},
    {HR_FRAME, "HR_FRAME"},
    {HR_FRAME_SKIP, "HR_FRAME_SKIP"},
    {HR_FRAME_RESET, "HR_FRAME_RESET"},
    {HR_FRAME_RESETFAILED, "HR_FRAME_RESETFAILED"},
    {HR_FRAME_OUTPUT, "HR_FRAME_OUTPUT"},
    {HR_FRAME_LOG, "HR_FRAME_LOG"},
    {HR_FRAME_SCREEN, "HR_FRAME_SCREEN"},
    {HR_FRAME_MULTI_OUTPUT, "HR_FRAME_MULTI_OUTPUT"},
    {HR_USER_LOGIN, "HR_USER_LOGIN"},
    {HR_USER_INFO, "HR_USER_INFO"},
    {HR_USER_LOGOUT, "HR_USER_LOGOUT"},
    {HR_USER_AUTH_KEY, "HR_USER_AUTH_KEY"},
    {HR_POOL_LIST, "HR_POOL_LIST"},
    {HR_PROJECT_LIST, "HR_PROJECT_LIST"},
    {HR_FTP_LOGIN, "HR_FTP_LOGIN"},
    {HR_SUBCENTER, "HR_SUBCENTER"},
    {HR_TRANFER_PARAM, "HR_TRANFER_PARAM"},
    {HR_CHECKUPDATE, "HR_CHECKUPDATE"},
    {HR_ADINFO, "HR_ADINFO"},
    {HR_DOWNLOAD, "HR_DOWNLOAD"},
    {HR_TRANS_SECRET, "HR_TRANS_SECRET"},
    {HR_ANNOUNCE, "HR_ANNOUNCE"},
    {HR_ERRORCODE, "HR_ERRORCODE"},
    {HR_UPDATEINFO, "HR_UPDATEINFO"},
    {HR_FILE_EXTRACT, "HR_FILE_EXTRACT"},
    {HR_FILE_ASY_EXTRACT, "HR_FILE_ASY_EXTRACT"},
    {HR_FILE_ASY_EXTRACT_STATUS, "HR_FILE_ASY_EXTRACT_STATUS"},
    {HR_FILE_ASY_ARCHIVE, "HR_FILE_ASY_ARCHIVE"},
    {HR_FILE_ASY_ARCHIVE_STATUS, "HR_FILE_ASY_ARCHIVE_STATUS"},
    {HR_FILE_CHECK, "HR_FILE_CHECK"},
    {HR_FILE_ASY_CHECK, "HR_FILE_ASY_CHECK"},
    {HR_FILE_ASY_CHECK_STATUS, "HR_FILE_ASY_CHECK_STATUS"},
};

/// Keys and sort texts go on the wire unencoded, so they are kept to a set that cannot add form parameters.
bool isWireName(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                        || u == '.' || u == '-' || u == '[' || u == ']';
        if (!ok)
            return false;
    }
    return true;
}

bool isJson(const QString& text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}

QString compactJsonOf(const QVariant& value)
{
    const QJsonDocument doc = QJsonDocument::fromVariant(value);
    if (doc.isNull())
        return QString();
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

} // namespace

kiln_httpparam::kiln_httpparam()
    : m_core(new kiln_paramcore)
{
    const QString ini = kiln_paths::defaultIniFile();
    m_core->m_params.insert(QStringLiteral("appid"), kiln_types::getValue(QStringLiteral("kiln.general/appid"), ini));
    m_core->m_params.insert(QStringLiteral("apptoken"),
                            kiln_types::getValue(QStringLiteral("kiln.general/apptoken"), ini));
    m_core->m_params.insert(QStringLiteral("appversion"),
                            kiln_types::getValue(QStringLiteral("kiln.appversion/appversion"), ini));
    m_core->m_params.insert(QStringLiteral("appguid"),
                            kiln_types::getValue(QStringLiteral("kiln.appversion/guid"), ini));
}

kiln_httpparam::kiln_httpparam(const kiln_httpparam& other)
    : m_core(new kiln_paramcore(*other.m_core))
{
}

kiln_httpparam& kiln_httpparam::operator=(const kiln_httpparam& other)
{
    m_core = other.m_core;
    return *this;
}

kiln_httpparam::~kiln_httpparam() = default;

// --- internal helpers ---

void kiln_httpparam::setRequest(HTTP_REQ req, REQ_MODE mode, REQ_TYPE type)
{
    m_core->m_req = req;
    m_core->m_reqMode = mode;
    m_core->m_reqType = type;
}

void kiln_httpparam::setParam(const QString& name, const QVariant& value)
{
    m_core->m_params.insert(name, value);
}

void kiln_httpparam::setListParam(const QString& name, const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i)
        m_core->m_params.insert(QStringLiteral("%1[%2]").arg(name).arg(i), values.at(i));
}

void kiln_httpparam::setConditionsAndSort(const QMap<QString, QVariant>& conditions,
                                          const QPair<QString, QString>& sort)
{
    if (!conditions.isEmpty())
        m_core->m_conditions = conditions;
    if (!sort.first.isEmpty()) {
        QMap<QString, QVariant> single;
        single.insert(sort.first, sort.second);
        m_core->m_sort = single;
    }
}

void kiln_httpparam::setUserData(const QVariant& userData)
{
    m_core->m_userData = userData;
}

void kiln_httpparam::addClientIdentity()
{
    setParam(QStringLiteral("client_type"), QStringLiteral("AMF_CLIENT"));
    setParam(QStringLiteral("client_id"), kiln_clientid::current());
}

// --- builders ---

void kiln_httpparam::login(const QString& username, const QString& password, const QString& server,
                           const QVariant& userData)
{
    setRequest(HR_USER_LOGIN, REQ_POST);
    addClientIdentity();
    setParam(QStringLiteral("username"), username);
    setParam(QStringLiteral("password"), password);
    m_core->m_server = server;
    setUserData(userData);
}

void kiln_httpparam::logout(const QVariant& userData)
{
    setRequest(HR_USER_LOGOUT, REQ_POST);
    setUserData(userData);
}

void kiln_httpparam::getUserInfo(const QVariant& userData)
{
    setRequest(HR_USER_INFO, REQ_GET);
    setUserData(userData);
}

void kiln_httpparam::getAuthKey(const QString& username, const QString& password, const QVariant& userData)
{
    setRequest(HR_USER_AUTH_KEY, REQ_GET);
    setParam(QStringLiteral("username"), username);
    setParam(QStringLiteral("password"), password);
    setUserData(userData);
}

void kiln_httpparam::checkUpdate(const QString& sid, const QString& sys, const QString& ver, const QVariant& userData)
{
    setRequest(HR_CHECKUPDATE, REQ_POST);
    setParam(QStringLiteral("sid"), sid);
    setParam(QStringLiteral("sys"), sys);
    setParam(QStringLiteral("ver"), ver);
    setUserData(userData);
}

void kiln_httpparam::getUpdateInfo(const QString& sid, const QString& sys, const QString& ver, const QVariant& userData)
{
    setRequest(HR_UPDATEINFO, REQ_POST);
    setParam(QStringLiteral("sid"), sid);
    setParam(QStringLiteral("sys"), sys);
    setParam(QStringLiteral("ver"), ver);
    setUserData(userData);
}

void kiln_httpparam::getUpdateSubfiles(const QString& sid, const QString& type, const QString& ver,
                                       const QVariant& userData)
{
    setRequest(HR_UPDATESUBFILES, REQ_POST);
    setParam(QStringLiteral("sid"), sid);
    setParam(QStringLiteral("type"), type);
    setParam(QStringLiteral("ver"), ver);
    setUserData(userData);
}

void kiln_httpparam::getTransferParam(const QVariant& userData)
{
    setRequest(HR_TRANFER_PARAM, REQ_GET);
    setUserData(userData);
}

void kiln_httpparam::getTransSecret(const QVariant& userData)
{
    setRequest(HR_TRANS_SECRET, REQ_GET);
    setUserData(userData);
}

void kiln_httpparam::getErrorCode(const QVariant& userData)
{
    setRequest(HR_ERRORCODE, REQ_GET);
    setUserData(userData);
}

void kiln_httpparam::getSubcenter(const QVariant& userData)
{
    setRequest(HR_SUBCENTER, REQ_GET);
    setUserData(userData);
}

void kiln_httpparam::getPoolList(const QVariant& userData)
{
    setRequest(HR_POOL_LIST, REQ_GET);
    setUserData(userData);
}

void kiln_httpparam::getProjectList(const QVariant& userData)
{
    setRequest(HR_PROJECT_LIST, REQ_GET);
    setUserData(userData);
}

void kiln_httpparam::ftpLogin(const QVariant& userData)
{
    setRequest(HR_FTP_LOGIN, REQ_POST);
    setUserData(userData);
}

void kiln_httpparam::getAnnounce(const QVariant& userData)
{
    setRequest(HR_ANNOUNCE, REQ_GET);
    setParam(QStringLiteral("op"), QStringLiteral("get_announce"));
    setUserData(userData);
}

void kiln_httpparam::getAdInfo(const QVariant& userData)
{
    setRequest(HR_ADINFO, REQ_GET);
    setParam(QStringLiteral("op"), QStringLiteral("get_ads"));
    setUserData(userData);
}

void kiln_httpparam::getJobList(int page, int pageSize, const QMap<QString, QVariant>& conditions,
                                const QPair<QString, QString>& sort, const QVariant& userData)
{
    setRequest(HR_JOB, REQ_GET, REQ_NOREPEAT);
    setParam(QStringLiteral("page"), page);
    setParam(QStringLiteral("page_size"), pageSize);
    setConditionsAndSort(conditions, sort);
    setUserData(userData);
}

void kiln_httpparam::findJobs(const QMap<QString, QVariant>& conditions, const QVariant& userData, int page)
{
    setRequest(HR_JOB_FIND, REQ_GET);
    setParam(QStringLiteral("page"), page);
    setParam(QStringLiteral("page_size"), kFoundJobsPageSize);
    setConditionsAndSort(conditions, {});
    setUserData(userData);
}

void kiln_httpparam::getJobInfo(const QString& jobId, const QString& jobType, const QVariant& userData)
{
    setRequest(HR_JOB_INFO, REQ_GET);
    setParam(QStringLiteral("job_id"), jobId);
    setParam(QStringLiteral("job_type"), jobType);
    setUserData(userData);
}

void kiln_httpparam::findJobInfo(const QString& jobId, const QString& jobType, const QVariant& userData)
{
    getJobInfo(jobId, jobType, userData);
    setRequest(HR_JOB_INFO_FIND, REQ_GET);
}

void kiln_httpparam::getJobOutput(const QString& jobId, const QVariant& userData)
{
    setRequest(HR_JOB_OUTPUT, REQ_GET, REQ_LIMITED);
    setParam(QStringLiteral("job_id"), jobId);
    setParam(QStringLiteral("callback_data"), compactJsonOf(userData));
    addClientIdentity();
    setUserData(userData);
}

void kiln_httpparam::stopJobs(const QStringList& jobIds, const QVariant& userData)
{
    setRequest(HR_JOB_STOP, REQ_POST);
    setListParam(QStringLiteral("job_id"), jobIds);
    setUserData(userData);
}

void kiln_httpparam::formalRender(const QStringList& jobIds, const QVariant& userData)
{
    setRequest(HR_JOB_FORMALRENDER, REQ_POST);
    setListParam(QStringLiteral("job_id"), jobIds);
    setUserData(userData);
}

void kiln_httpparam::deleteJobs(const QStringList& jobIds, const QVariant& userData)
{
    setRequest(HR_JOB_DELETE, REQ_POST);
    setListParam(QStringLiteral("job_id"), jobIds);
    setUserData(userData);
}

void kiln_httpparam::startJobs(const QStringList& jobIds, const QVariant& userData)
{
    setRequest(HR_JOB_START, REQ_POST);
    setListParam(QStringLiteral("job_id"), jobIds);
    setUserData(userData);
}

void kiln_httpparam::restartJobs(const QStringList& jobIds, const QVariant& userData)
{
    setRequest(HR_JOB_RESTART, REQ_POST);
    setListParam(QStringLiteral("job_id"), jobIds);
    setUserData(userData);
}

void kiln_httpparam::duplicateJob(const QString& jobId, const QVariant& userData)
{
    setRequest(HR_JOB_DUPLICATE, REQ_GET);
    setParam(QStringLiteral("job_id"), jobId);
    setUserData(userData);
}

void kiln_httpparam::getSplitRenderPreview(const QString& jobId, const QVariant& userData)
{
    setRequest(HR_JOB_SPLITRENDER_PREVIEW, REQ_GET);
    setParam(QStringLiteral("job_id"), jobId);
    setUserData(userData);
}

void kiln_httpparam::repairJob(const QString& jobId, const QString& jobName, const QString& frameList,
                               const QString& jobType, const QString& splitRender, const QString& splitBlock,
                               const QVariant& userData)
{
    setRequest(HR_JOB_REPAIR, REQ_POST);
    setParam(QStringLiteral("job_name"), jobName);
    setParam(QStringLiteral("frame_list"), frameList);
    setParam(QStringLiteral("job_type"), jobType);
    setParam(QStringLiteral("split_render"), splitRender);
    setParam(QStringLiteral("split_block"), splitBlock);
    setParam(QStringLiteral("job_id"), jobId);
    setUserData(userData);
}

void kiln_httpparam::setJobPriority(const QString& jobId, int priority, const QVariant& userData)
{
    setRequest(HR_JOB_PRIORITY, REQ_POST);
    setParam(QStringLiteral("priority"), priority);
    setParam(QStringLiteral("company_user"), kiln_account::homeName());
    setParam(QStringLiteral("job_id"), jobId);
    setUserData(userData);
}

void kiln_httpparam::setAutoDownload(const QString& jobId, bool first, bool second, const QVariant& userData)
{
    setRequest(HR_JOB_AUTODOWNLOAD, REQ_POST);
    setParam(QStringLiteral("auto_download"), !first ? 0 : (second ? 2 : 1));
    setParam(QStringLiteral("job_id"), jobId);
    setUserData(userData);
}

void kiln_httpparam::setJobAccelerate(const QString& jobId, int number, const QVariant& userData)
{
    setRequest(HR_JOB_ACCELERATE, REQ_POST);
    setParam(QStringLiteral("number"), number);
    setParam(QStringLiteral("job_id"), jobId);
    setUserData(userData);
}

void kiln_httpparam::getTagList(const QVariant& userData)
{
    setRequest(HR_JOB_TAGS, REQ_GET);
    setUserData(userData);
}

bool kiln_httpparam::setTagRequest(HTTP_REQ req, const QString& tagId, const QString& tagName,
                                   const QString& tagSettings, const QVariant& userData)
{
    setRequest(req, REQ_POST);
    setParam(QStringLiteral("tag_id"), tagId);
    setParam(QStringLiteral("tag_name"), tagName);
    setUserData(userData);
    if (tagSettings.isEmpty())
        return true;
    if (!isJson(tagSettings))
        return false;
    setParam(QStringLiteral("tag_settings"), tagSettings);
    return true;
}

bool kiln_httpparam::createTag(const QString& tagId, const QString& tagName, const QString& tagSettings,
                               const QVariant& userData)
{
    return setTagRequest(HR_JOB_CREATETAG, tagId, tagName, tagSettings, userData);
}

bool kiln_httpparam::updateTag(const QString& tagId, const QString& tagName, const QString& tagSettings,
                               const QVariant& userData)
{
    return setTagRequest(HR_JOB_UPDATETAG, tagId, tagName, tagSettings, userData);
}

void kiln_httpparam::deleteTag(const QString& tagId, const QVariant& userData)
{
    setRequest(HR_JOB_DELTAG, REQ_POST);
    setParam(QStringLiteral("tag_id"), tagId);
    setUserData(userData);
}

bool kiln_httpparam::submitJob(const QString& jobJson, const QString& company, const QVariant& userData)
{
    if (jobJson.isEmpty() || !isJson(jobJson))
        return false;
    setRequest(HR_JOB_SUBMIT, REQ_POST);
    setParam(QStringLiteral("job"), jobJson);
    setUserData(userData);
    if (!company.isEmpty())
        setParam(QStringLiteral("customized_company"), company);
    setParam(QStringLiteral("company_user"), kiln_account::fullNameOrHomeName());
    return true;
}

void kiln_httpparam::getTaskList(const QString& jobId, int page, int pageSize,
                                 const QMap<QString, QVariant>& conditions, const QPair<QString, QString>& sort,
                                 const QVariant& userData)
{
    setRequest(HR_FRAME, REQ_GET);
    setParam(QStringLiteral("job_id"), jobId);
    setParam(QStringLiteral("page"), page);
    setParam(QStringLiteral("page_size"), pageSize);
    setParam(QStringLiteral("job_info"), 1);
    setConditionsAndSort(conditions, sort);
    setUserData(userData);
}

void kiln_httpparam::skipTasks(const QStringList& taskIds, const QVariant& userData)
{
    setRequest(HR_FRAME_SKIP, REQ_POST);
    setListParam(QStringLiteral("task_id"), taskIds);
    setUserData(userData);
}

void kiln_httpparam::resetTasks(const QStringList& taskIds, const QVariant& userData)
{
    setRequest(HR_FRAME_RESET, REQ_POST);
    setListParam(QStringLiteral("task_id"), taskIds);
    setUserData(userData);
}

void kiln_httpparam::resetFailedTasks(const QString& jobId, const QVariant& userData)
{
    setRequest(HR_FRAME_RESETFAILED, REQ_POST);
    setParam(QStringLiteral("job_id"), jobId);
    setUserData(userData);
}

void kiln_httpparam::getTaskLog(const QString& taskId, const QVariant& userData)
{
    setRequest(HR_FRAME_LOG, REQ_GET);
    setParam(QStringLiteral("task_id"), taskId);
    setUserData(userData);
}

void kiln_httpparam::getTaskScreen(const QString& taskId, const QVariant& userData)
{
    setRequest(HR_FRAME_SCREEN, REQ_GET);
    setParam(QStringLiteral("task_id"), taskId);
    setUserData(userData);
}

void kiln_httpparam::getTaskOutput(const QString& taskId, const QMap<QString, QVariant>& map)
{
    setRequest(HR_FRAME_OUTPUT, REQ_GET, REQ_LIMITED);
    setParam(QStringLiteral("task_id"), taskId);
    setUserData(map);
}

void kiln_httpparam::getTaskOutput(const QStringList& taskIds, const QMap<QString, QVariant>& map)
{
    setRequest(HR_FRAME_OUTPUT, REQ_POST, REQ_LIMITED);
    setListParam(QStringLiteral("task_id"), taskIds);
    setUserData(map);
}

void kiln_httpparam::getTasksOutput(const QStringList& taskIds, const QMap<QString, QVariant>& map)
{
    setRequest(HR_FRAME_MULTI_OUTPUT, REQ_POST, REQ_LIMITED);
    setListParam(QStringLiteral("tasks"), taskIds);
    const QByteArray digest =
        QCryptographicHash::hash(taskIds.join(QLatin1Char(' ')).toUtf8(), QCryptographicHash::Md5).toHex();
    setParam(QStringLiteral("download_id"), QString::fromLatin1(digest));
    setUserData(map);
    setParam(QStringLiteral("callback_data"), compactJsonOf(map));
    if (map.contains(QStringLiteral("strTkId")))
        setParam(QStringLiteral("job_id"), map.value(QStringLiteral("strTkId")).toString());
}

void kiln_httpparam::getTasksOutputFiles(QString jobId, QString downloadId, const QMap<QString, QVariant>& map)
{
    setRequest(HR_FRAME_MULTI_OUTPUT, REQ_GET, REQ_LIMITED);
    setParam(QStringLiteral("job_id"), jobId);
    setParam(QStringLiteral("download_id"), downloadId);
    setUserData(map);
}

void kiln_httpparam::extractFile(const QString& path, const QString& dest, const QString& file,
                                 const QVariant& userData)
{
    setRequest(HR_FILE_EXTRACT, REQ_POST);
    setParam(QStringLiteral("path"), path);
    setParam(QStringLiteral("dest"), dest);
    setParam(QStringLiteral("file"), file);
    setUserData(userData);
}

void kiln_httpparam::asyncExtractFile(const QString& path, const QString& dest, const QString& file,
                                      const QVariant& userData)
{
    setRequest(HR_FILE_ASY_EXTRACT, REQ_POST);
    setParam(QStringLiteral("path"), path);
    setParam(QStringLiteral("dest"), dest);
    setParam(QStringLiteral("file"), file);
    setUserData(userData);
}

void kiln_httpparam::asyncExtractStatus(const QStringList& ids, const QVariant& userData)
{
    setRequest(HR_FILE_ASY_EXTRACT_STATUS, REQ_GET);
    setListParam(QStringLiteral("id"), ids);
    setUserData(userData);
}

void kiln_httpparam::asyncArchiveFile(const QString& jobId, const QVariant& userData)
{
    setRequest(HR_FILE_ASY_ARCHIVE, REQ_POST);
    setParam(QStringLiteral("job_id"), jobId);
    setUserData(userData);
}

void kiln_httpparam::asyncArchiveStatus(const QStringList& ids, const QVariant& userData)
{
    setRequest(HR_FILE_ASY_ARCHIVE_STATUS, REQ_GET);
    setListParam(QStringLiteral("id"), ids);
    setUserData(userData);
}

void kiln_httpparam::fileCheck(const QList<kiln_file_check_info>& files, const QVariant& userData)
{
    m_core->m_reqMode = REQ_POST;
    m_core->m_reqType = REQ_LIMITED;
    for (int i = 0; i < files.size(); ++i) {
        const kiln_file_check_info& file = files.at(i);
        setParam(QStringLiteral("files[%1][path]").arg(i), file.path);
        setParam(QStringLiteral("files[%1][size]").arg(i), file.size);
        setParam(QStringLiteral("files[%1][time]").arg(i), file.time);
        setParam(QStringLiteral("files[%1][id]").arg(i), file.id);
    }
    setUserData(userData);
}

void kiln_httpparam::checkFiles(const QList<kiln_file_check_info>& files, const QVariant& userData)
{
    m_core->m_req = HR_FILE_CHECK;
    fileCheck(files, userData);
}

void kiln_httpparam::asyncCheckFiles(const QList<kiln_file_check_info>& files, const QVariant& userData)
{
    m_core->m_req = HR_FILE_ASY_CHECK;
    fileCheck(files, userData);
}

void kiln_httpparam::asyncCheckFilesStatus(const QStringList& ids, const QVariant& userData)
{
    setRequest(HR_FILE_ASY_CHECK_STATUS, REQ_GET);
    setListParam(QStringLiteral("id"), ids);
    setUserData(userData);
}

void kiln_httpparam::downloadFile(const QString& url, const QString& destPath, const QVariant& userData)
{
    setRequest(HR_DOWNLOAD, REQ_GET);
    m_core->m_sourceFile = url;
    m_core->m_destPath = destPath;
    setUserData(userData);
}

// --- accessors ---

QString kiln_httpparam::getParamUid() const
{
    return m_core->m_uid;
}
HTTP_REQ kiln_httpparam::getReq() const
{
    return m_core->m_req;
}
REQ_MODE kiln_httpparam::getReqMode() const
{
    return m_core->m_reqMode;
}
REQ_TYPE kiln_httpparam::getReqType() const
{
    return m_core->m_reqType;
}
QString kiln_httpparam::getReqString() const
{
    return reqString(m_core->m_req);
}
bool kiln_httpparam::isValid() const
{
    return m_core->m_req != HR_UNKNOW;
}
QVariant kiln_httpparam::getUserData() const
{
    return m_core->m_userData;
}
QString kiln_httpparam::getClientId() const
{
    return m_core->m_params.value(QStringLiteral("client_id")).toString();
}
QString kiln_httpparam::getSourceFile() const
{
    return m_core->m_sourceFile;
}
QString kiln_httpparam::getDestPath() const
{
    return m_core->m_destPath;
}
bool kiln_httpparam::isEmpty() const
{
    return m_core->m_params.isEmpty();
}
QString kiln_httpparam::getPassword() const
{
    return m_core->m_params.value(QStringLiteral("password")).toString();
}
QString kiln_httpparam::getServer() const
{
    return m_core->m_server;
}

QString kiln_httpparam::reqString(int req)
{
    static const QHash<int, QString> names = [] {
        QHash<int, QString> table;
        for (const ReqName& entry : kReqNames)
            table.insert(entry.req, QString::fromLatin1(entry.name));
        return table;
    }();
    return names.value(req);
}

kiln_httpparam& kiln_httpparam::setUserUniqueData(const QMap<QString, QVariant>& data)
{
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        m_core->m_params.insert(it.key(), it.value());
    return *this;
}

QByteArray kiln_httpparam::formatParams() const
{
    QByteArray text;
    for (auto it = m_core->m_params.constBegin(); it != m_core->m_params.constEnd(); ++it) {
        if (!isWireName(it.key())) {
            qWarning() << "kiln_httpparam: parameter name refused:" << it.key();
            continue;
        }
        text += it.key().toUtf8() + '=' + it.value().toByteArray().toPercentEncoding() + '&';
    }
    int i = 0;
    for (auto it = m_core->m_sort.constBegin(); it != m_core->m_sort.constEnd(); ++it) {
        const QString direction = it.value().toString();
        if (!isWireName(it.key()) || !isWireName(direction)) {
            qWarning() << "kiln_httpparam: sort refused:" << it.key() << direction;
            continue;
        }
        text += QStringLiteral("sort[%1][%2]=%3").arg(i).arg(QStringLiteral("field"), it.key()).toUtf8() + '&';
        text += QStringLiteral("sort[%1][%2]=%3").arg(i).arg(QStringLiteral("direction"), direction).toUtf8() + '&';
        ++i;
    }
    for (auto it = m_core->m_conditions.constBegin(); it != m_core->m_conditions.constEnd(); ++it) {
        if (!isWireName(it.key())) {
            qWarning() << "kiln_httpparam: condition name refused:" << it.key();
            continue;
        }
        text += QStringLiteral("conditions[%1]").arg(it.key()).toUtf8() + '='
                + it.value().toByteArray().toPercentEncoding() + '&';
    }
    if (text.endsWith('&'))
        text.chop(1);
    return text;
}
