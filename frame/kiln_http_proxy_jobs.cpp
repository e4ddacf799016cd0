// The HTTP bridge's job road: submission (with the service-side unpacking of a packed scene), the replies that
// belong to it, and the output-file lists and archives that the download side asks for.

#include "kiln_http_proxy.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "kiln_frame_logging.h"
#include "kiln_http.h"
#include "kiln_log.h"
#include "kiln_output_files.h"
#include "kiln_rendercore.h"

using kiln_download::DownloadFile;
using kiln_general_types::WebInfo;

namespace {

/// Output-file replies of big jobs list up to a million files. Their log line shows each list's first entries and
/// how many it leaves out, so that it tells what the service answered (its "ret", the figures, the first files)
/// without a text of the whole reply, which would be three times its JSON in memory; the line is capped as well.
constexpr int kLoggedEntries = 10;
constexpr int kLoggedReplyChars = 4096;

QString capped(const QString& text)
{
    if (text.size() <= kLoggedReplyChars)
        return text;
    return text.left(kLoggedReplyChars) + QStringLiteral("... (%1 characters)").arg(text.size());
}

/// @p value with every array cut to its first kLoggedEntries entries and a note of how many more there were.
QJsonValue loggedShape(const QJsonValue& value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QJsonObject shaped;
        for (auto it = object.begin(); it != object.end(); ++it)
            shaped.insert(it.key(), loggedShape(it.value()));
        return shaped;
    }
    if (!value.isArray())
        return value;
    const QJsonArray array = value.toArray();
    QJsonArray shaped;
    for (int i = 0; i < qMin(int(array.size()), kLoggedEntries); ++i)
        shaped.append(loggedShape(array.at(i)));
    if (array.size() > kLoggedEntries)
        shaped.append(QStringLiteral("... %1 more").arg(array.size() - kLoggedEntries));
    return shaped;
}

QString loggedReply(const QJsonDocument& doc)
{
    if (doc.isNull())
        return QString();
    const QJsonDocument shaped = doc.isArray() ? QJsonDocument(loggedShape(doc.array()).toArray())
                                               : QJsonDocument(loggedShape(doc.object()).toObject());
    return capped(QString::fromUtf8(shaped.toJson(QJsonDocument::Compact)));
}

/// Records for automatic whole-job download tasks.
QVariantList automaticWholeJobs(QVariantList jobs)
{
    for (QVariant& job : jobs) {
        QVariantMap record = job.toMap();
        record.insert(QStringLiteral("auto_download"), 1);
        record.insert(QStringLiteral("req_job"), true);
        job = record;
    }
    return jobs;
}

/// A scene counts as packed once its archive exists and is a 7-Zip file.
bool isPacked(const kiln_scene_types::Scene& scene)
{
    return scene.CompressState == 3 && QFileInfo::exists(scene.CompressFile)
           && scene.CompressFile.endsWith(QLatin1String("7z"));
}

/// The service's form of a storage path: backslash separators, never doubled.
QString servicePath(QString path)
{
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return path;
}

/// The user's storage root as the service names it: the log-in path from "/studio_" on.
QString storageRoot(const QString& userPath)
{
    const int studio = userPath.indexOf(QLatin1String("/studio_"));
    return studio < 0 ? userPath : userPath.mid(studio);
}

} // namespace

QVariantMap kiln_http_proxy::downloadFieldsOf(const QString& json)
{
    const QJsonObject job = QJsonDocument::fromJson(json.toUtf8()).object();
    QVariantMap fields;
    for (const char* key : {"job_name", "tag_id", "auto_download"}) {
        if (job.contains(QLatin1String(key)))
            fields.insert(QLatin1String(key), job.value(QLatin1String(key)).toVariant());
    }
    return fields;
}

QList<WebInfo> kiln_http_proxy::watchedJobs(const QStringList& ids)
{
    QList<WebInfo> jobs;
    for (const QString& id : ids)
        jobs.append(WebInfo{id, 0, 0});
    return jobs;
}

kiln_general_types::AuthSet::LoginInfo kiln_http_proxy::loginInfo() const
{
    if (m_renderCore)
        return m_renderCore->getLoginInfo();
    return m_generalSet ? kiln_general_types::AuthSet::LoginInfo(m_generalSet->userInfo)
                        : kiln_general_types::AuthSet::LoginInfo();
}

void kiln_http_proxy::commit(kiln_scene_types::Scene scene, QString json)
{
    noteUploadFolder(scene, json);
    if (isPacked(scene)) {
        decompress(scene, json);
        return;
    }
    submit(scene.SceneId, json);
}

void kiln_http_proxy::decompress(kiln_scene_types::Scene scene, QString strJson)
{
    const QVariantMap data{{QStringLiteral("scene_id"), scene.SceneId}, {QStringLiteral("commit_str"), strJson}};
    const QString root = storageRoot(m_generalSet ? m_generalSet->userInfo.Path : QString());
    const QString folder = root + QLatin1Char('/') + scene.SceneFile.dest_path;
    const QString package = folder + QLatin1Char('/') + QFileInfo(scene.CompressFile).fileName();
    const QString file = root + QLatin1Char('/') + scene.SceneFile.dest_file;
    kiln_httpparam request;
    request.asyncExtractFile(servicePath(package), servicePath(folder), servicePath(file), data);
    send(request);
}

void kiln_http_proxy::onDecompress(QList<kiln_file_stat> list)
{
    log(kiln_log::Info, QStringLiteral("kiln_http_proxy::onDecompress:\n"), KILN_LOG_HERE);
    for (const kiln_file_stat& stat : qAsConst(list)) {
        const QVariantMap data = stat.userData.toMap();
        const QString sceneId = data.value(QStringLiteral("scene_id")).toString();
        if (!stat.success) {
            log(kiln_log::Info, QStringLiteral("kiln_http_proxy::onDecompress: failure %1\n").arg(sceneId),
                KILN_LOG_HERE);
            Q_EMIT sigCommitEnd(sceneId, false);
            continue;
        }
        log(kiln_log::Info, QStringLiteral("kiln_http_proxy::onDecompress: succeess %1\n").arg(sceneId), KILN_LOG_HERE);
        submit(sceneId, data.value(QStringLiteral("commit_str")).toString());
    }
}

void kiln_http_proxy::onCommit(kiln_httpparam params, QJsonDocument doc)
{
    const QVariantMap request = params.getUserData().toMap();
    const QString id = request.value(QStringLiteral("id")).toString();
    if (kiln_http::isConnectionFailure(doc)) {
        retrySubmit(id, request.value(QStringLiteral("job")).toString(),
                    request.value(QStringLiteral("attempt")).toInt());
        return;
    }
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onCommit:Json: \n"), doc, &isObject);
    if (!isObject || !reply.contains(QStringLiteral("ret"))) {
        // No telling whether the service took the job: the mark stays, and a new submit looks for the job first.
        failSubmit(id);
        return;
    }
    bool ok = false;
    const int ret = reply.value(QStringLiteral("ret")).toInt(&ok);
    if (!ok || ret != 0) {
        if (ok && ret == 11003)
            Q_EMIT sigOverDueTrans();
        // Arrears have their notice; a refused session a new log-in, after which the job is submitted again.
        refuseSubmit(id, !ok || (ret != 11003 && ret != kiln_http::kRefusedTokenRet));
        return;
    }
    const QStringList ids = reply.value(QStringLiteral("data")).toMap().value(QStringLiteral("job_ids")).toStringList();
    acceptSubmit(id, ids, request.value(QStringLiteral("download")).toMap());
}

void kiln_http_proxy::downloadWhenRendered(const QStringList& jobIds, const QVariantMap& fields)
{
    // The automatic task exists, stored, from the accepted submit on, and asks for the output until the job is
    // done. Left to the push events alone, a job rendered while the client was not running is never downloaded:
    // the events of its frames reach nobody.
    if (jobIds.isEmpty() || fields.value(QStringLiteral("auto_download")).toInt() != 1)
        return;
    QVariantList jobs;
    for (const QString& jobId : jobIds) {
        QVariantMap record = fields;
        record.insert(QStringLiteral("job_id"), jobId);
        jobs << record;
    }
    Q_EMIT sigDownloadJobs(loginInfo(), automaticWholeJobs(jobs));
}

void kiln_http_proxy::onRepairCommit(kiln_httpparam params, QJsonDocument doc)
{
    bool isObject = false;
    const QVariantMap reply = readReply(QStringLiteral("kiln_http_proxy::onRepairCommit:Json: \n"), doc, &isObject);
    if (!isObject)
        return;
    const QVariantMap data = reply.value(QStringLiteral("data")).toMap();
    if (data.contains(QStringLiteral("job_id")))
        Q_EMIT sigSaveSubmittedJobs(watchedJobs(data.value(QStringLiteral("job_id")).toStringList()));
    if (m_renderCore)
        Q_EMIT m_renderCore->sigRepairJob(params, doc);
}

void kiln_http_proxy::onDuplicateCommit(kiln_httpparam params, QJsonDocument doc)
{
    Q_UNUSED(params)
    bool isObject = false;
    readReply(QStringLiteral("kiln_http_proxy::onDuplicateCommit:Json: \n"), doc, &isObject);
    Q_EMIT sigDuplicateJobRep2ParamSetHP(doc);
}

void kiln_http_proxy::slotAutoDownloadRep(kiln_httpparam params, QJsonDocument doc)
{
    const QVariantMap reply = doc.object().toVariantMap();
    const int autoDownload =
        reply.value(QStringLiteral("data")).toMap().value(QStringLiteral("auto_download"), 0).toInt();
    // A "ret" that is not a number or numeric text is a refusal, never a success.
    bool ok = false;
    const int ret = reply.value(QStringLiteral("ret")).toInt(&ok);
    if (!ok || ret != 0 || autoDownload < 1)
        return;
    const QVariantMap request = params.getUserData().toMap();
    Q_EMIT sigUpdateAutoJobs({WebInfo{request.value(QStringLiteral("id")).toString(), 0, 0}});
    Q_EMIT sigDownloadJobs(loginInfo(), automaticWholeJobs(request.value(QStringLiteral("list")).toList()));
}

void kiln_http_proxy::getJobOutputFiles(QString jobId, QVariant data)
{
    log(kiln_log::Info, QStringLiteral("kiln_http_proxy::getJobOutputFiles:JobId: %1\n").arg(jobId), KILN_LOG_HERE);
    kiln_httpparam request;
    request.getJobOutput(jobId, data.toMap());
    send(request);
}

void kiln_http_proxy::getJobOutputFiles(QStringList strlstFrameList, QVariant data)
{
    log(kiln_log::Info,
        QStringLiteral("kiln_http_proxy::getJobOutputFiles:frameCount: %1\n").arg(strlstFrameList.size()),
        KILN_LOG_HERE);
    const QVariantMap map = data.toMap();
    kiln_httpparam request;
    if (strlstFrameList.size() == 1)
        request.getTaskOutput(strlstFrameList.first(), map);
    else if (map.contains(QStringLiteral("task_source")) && map.value(QStringLiteral("task_source")).toInt() == 0)
        request.getTaskOutput(strlstFrameList, map);
    else
        request.getTasksOutput(strlstFrameList, map);
    send(request);
}

void kiln_http_proxy::getTasksOutputFiles(QString jobId, QString downloadId, QVariant data)
{
    log(kiln_log::Info,
        QStringLiteral("kiln_http_proxy::getTasksOutputFiles:jobid:%1 downloadid:%2\n").arg(jobId, downloadId),
        KILN_LOG_HERE);
    if (jobId.isEmpty() || downloadId.isEmpty())
        return;
    kiln_httpparam request;
    request.getTasksOutputFiles(jobId, downloadId, data.toMap());
    send(request);
}

void kiln_http_proxy::onGetJobOutputFiles(kiln_httpparam params, QJsonDocument doc)
{
    readOutputReply(QStringLiteral("kiln_http_proxy::onGetJobOutputFiles:Json: %1\n"), params, doc, false);
}

void kiln_http_proxy::onGetFrameOutputFile(kiln_httpparam params, QJsonDocument doc)
{
    readOutputReply(QStringLiteral("kiln_http_proxy::onGetFrameOutputFiles:Json: %1\n"), params, doc, true);
}

void kiln_http_proxy::readOutputReply(const QString& prefix, const kiln_httpparam& params, const QJsonDocument& doc,
                                      bool task)
{
    const QString json = loggedReply(doc);
    qCDebug(lcHttpBridge).noquote() << (task ? QStringLiteral("kiln_http_proxy::onGetFrameOutputFile") : json);
    log(kiln_log::Info, prefix.arg(json), KILN_LOG_HERE);

    QVariantMap map = params.getUserData().toMap();
    const QString taskUId = map.value(QStringLiteral("strTaskUId")).toString();
    const bool restart = map.value(QStringLiteral("bReStart"), false).toBool();
    const kiln_output_files::OutputList list = kiln_output_files::readOutputList(doc, m_customerType, taskUId, restart);
    if (list.hasCode)
        map.insert(QStringLiteral("code"), list.code);
    if (!list.valid) {
        map.insert(QStringLiteral("ret"), false);
        Q_EMIT sigGetJobOutputFilesEnd({}, map);
        return;
    }
    for (const QString& file : list.dropped)
        log(kiln_log::Warning, QStringLiteral("output file of task[%1] dropped: unsafe name \"%2\"").arg(taskUId, file),
            KILN_LOG_HERE);
    if (list.hasTotal)
        map.insert(QStringLiteral("nTotalFiles"), list.total);
    if (list.hasRenderPath)
        map.insert(QStringLiteral("render_path"), list.renderPath);
    map.insert(QStringLiteral("ret"), true);
    map.insert(QStringLiteral("status"), list.status);
    map.insert(QStringLiteral("output"), list.output);
    map.insert(QStringLiteral("layer"), list.layers);
    if (task)
        map.insert(QStringLiteral("strTaskUId"), taskUId);
    Q_EMIT sigGetJobOutputFilesEnd(list.files, map);
}

void kiln_http_proxy::getCompressDownloadFiles(QString jobId, QVariant data)
{
    QVariantMap map = data.toMap();
    map.insert(QStringLiteral("retryId"), jobId);
    map.insert(QStringLiteral("retryUniqueId"), QString(jobId + QStringLiteral("_getCompressDownloadFiles")));
    log(kiln_log::Info, QStringLiteral("kiln_http_proxy::getCompressDownloadFiles:JobId: %1\n").arg(jobId),
        KILN_LOG_HERE);
    kiln_httpparam request;
    request.asyncArchiveFile(jobId, QVariantMap{{jobId, map}});
    send(request);
}

void kiln_http_proxy::onGetCompressDownload(QList<kiln_file_stat> list)
{
    for (const kiln_file_stat& stat : qAsConst(list)) {
        QVariantMap map = stat.userData.toMap();
        DownloadFile record;
        record.TaskUId = map.value(QStringLiteral("strTaskUId")).toString();
        record.ReStart = map.value(QStringLiteral("bReStart"), false).toBool() ? 1 : 0;
        QString folder;
        kiln_output_files::splitFile(stat.path, &folder, &record.FileName);
        record.FileSrc = kiln_output_files::archiveSourceFolder(stat.path);
        const bool safe = kiln_output_files::isSafeEntry(record.FileSrc, record.FileName);
        if (!stat.success || stat.path.endsWith(QLatin1Char('/')) || !safe) {
            if (stat.success && !safe)
                log(kiln_log::Warning,
                    QStringLiteral("archive of task[%1] refused: unsafe path \"%2\"").arg(record.TaskUId, stat.path),
                    KILN_LOG_HERE);
            const QMutexLocker lock(&m_retryLock);
            retryArchive(map, record);
            continue;
        }
        record.FileDest = record.FileSrc;
        map.insert(QStringLiteral("nTotalFiles"), 1);
        map.insert(QStringLiteral("ret"), true);
        Q_EMIT sigCompressDownloadFilesEnd({record}, map);
        const QMutexLocker lock(&m_retryLock);
        if (map.contains(QStringLiteral("retryUniqueId")))
            m_archiveRetries.remove(map.value(QStringLiteral("retryUniqueId")).toString());
    }
}

void kiln_http_proxy::retryArchive(QVariantMap map, const DownloadFile& record)
{
    const QString jobId = map.value(QStringLiteral("retryId")).toString();
    const QString retryKey = map.value(QStringLiteral("retryUniqueId")).toString();
    const auto entry = m_archiveRetries.find(retryKey);
    if (entry == m_archiveRetries.end()) {
        m_archiveRetries.insert(retryKey, 1);
        getCompressDownloadFiles(jobId, map);
        return;
    }
    if (*entry < 3) {
        ++*entry;
        getCompressDownloadFiles(jobId, map);
        return;
    }
    map.insert(QStringLiteral("ret"), false);
    m_archiveRetries.erase(entry);
    Q_EMIT sigCompressDownloadFilesEnd({record}, map);
}
