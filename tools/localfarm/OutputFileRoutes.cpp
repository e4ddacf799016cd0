#include "OutputFileRoutes.h"

#include "FarmState.h"
#include "kiln_tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace localfarm {

namespace {

const QString kOutputRoot = QStringLiteral("/output/");
/// Where the service's archive paths put the user's root: the part after it is the path below the root.
const QString kArchiveRoot = QStringLiteral("/data/users/studio_1");
const int kPackTimeoutMs = 60000;

/// The task ids of a request: "task_id", "task_id[i]" or "tasks[i]".
QStringList taskIdsOf(const HttpRequest& request)
{
    QStringList ids;
    for (const auto& pair : request.params) {
        if (pair.first == QLatin1String("task_id") || pair.first.startsWith(QLatin1String("task_id["))
            || pair.first.startsWith(QLatin1String("tasks[")))
            ids << pair.second;
    }
    return ids;
}

QJsonObject listReply(const QJsonArray& files, bool ready, const QString& output, const HttpRequest& request)
{
    QJsonObject data;
    data.insert(QStringLiteral("status"), ready ? 1 : 0);
    data.insert(QStringLiteral("layers"), QString());
    data.insert(QStringLiteral("output"), output);
    data.insert(QStringLiteral("total"), files.size());
    data.insert(QStringLiteral("files"), files);
    data.insert(QStringLiteral("callback_data"), request.param(QStringLiteral("callback_data")));
    return data;
}

} // namespace

OutputFileRoutes::OutputFileRoutes(HttpServer& server, FarmState& state)
    : m_state(state)
{
    FarmState* s = &state;
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    server.route(get, QStringLiteral("/api/web/v1/job/output_files2"), s->guarded([this, s](const HttpRequest& r) {
        const QString jobId = r.param(QStringLiteral("job_id"));
        const QString user = s->userOf(r);
        const QString output = outputFolderOf(user, jobId);
        QJsonArray files = listFolder(user, output);
        const bool ready = !files.isEmpty() || !extraEntries(jobId).isEmpty();
        for (const QJsonValue& entry : extraEntries(jobId))
            files.append(entry);
        return FarmState::ok(listReply(files, ready, output, r));
    }));
    const HttpServer::Handler tasks = s->guarded([this, s](const HttpRequest& r) {
        const QString user = s->userOf(r);
        const QStringList taskIds = taskIdsOf(r);
        QJsonArray files;
        for (const QString& taskId : taskIds) {
            for (const QJsonValue& entry :
                 listFolder(user, outputFolderOf(user, jobOfTask(taskId)) + taskId + QLatin1Char('/')))
                files.append(entry);
        }
        const QString output = taskIds.isEmpty() ? kOutputRoot : outputFolderOf(user, jobOfTask(taskIds.first()));
        return FarmState::ok(listReply(files, !files.isEmpty(), output, r));
    });
    for (const QString& method : {get, post}) {
        server.route(method, QStringLiteral("/api/web/v1/task/output_files"), tasks);
        server.route(method, QStringLiteral("/api/web/v1/task/multi_task_output_files"), tasks);
    }

    // The archive job itself is the file-job routes'; the archive it reports is packed here first.
    const QString archive = QStringLiteral("/api/web/v1/file/async_archive_job_output");
    const HttpServer::Handler previous = server.handler(post, archive);
    server.route(post, archive, s->guarded([this, s, previous](const HttpRequest& r) {
        const QString jobId = r.param(QStringLiteral("job_id"));
        if (!previous)
            return FarmState::refusal(1, QStringLiteral("no archive jobs"));
        // A job without output in the storage gets the plain archive job, whose archive does not exist.
        const Packing packing = packJob(s->userOf(r), jobId);
        if (packing == Packing::Failed)
            return FarmState::refusal(1, QStringLiteral("the job's output could not be packed"));
        HttpResponse response = previous(r);
        if (packing == Packing::NoOutput)
            return response;
        const QJsonObject data =
            QJsonDocument::fromJson(response.body).object().value(QStringLiteral("data")).toObject();
        const QString id = data.value(jobId).toObject().value(QStringLiteral("id")).toString();
        const QMutexLocker lock(&s->mutex);
        if (s->asyncJobs.contains(id))
            s->asyncJobs[id].path = kArchiveRoot + QStringLiteral("/archive/") + jobId + QStringLiteral(".zip");
        return response;
    }));
}

QString OutputFileRoutes::jobOutputPath(const QString& jobId)
{
    return kOutputRoot + jobId + QLatin1Char('/');
}

QString OutputFileRoutes::outputFolderOf(const QString& user, const QString& jobId) const
{
    const QString userRoot = QStringLiteral("/studio_") + user;
    const QMutexLocker lock(&m_state.mutex);
    for (const QJsonValue& job : qAsConst(m_state.jobs)) {
        const QJsonObject object = job.toObject();
        if (object.value(QStringLiteral("job_id")).toVariant().toString() != jobId)
            continue;
        const QString outputDir = object.value(QStringLiteral("output_dir")).toString();
        if (outputDir.startsWith(userRoot + QLatin1Char('/')))
            return QDir::cleanPath(outputDir.mid(userRoot.size())) + QLatin1Char('/');
    }
    return jobOutputPath(jobId);
}

void OutputFileRoutes::addListedEntries(const QString& jobId, const QJsonArray& entries)
{
    const QMutexLocker lock(&m_mutex);
    QJsonArray& extra = m_extra[jobId];
    for (const QJsonValue& entry : entries)
        extra.append(entry);
}

QJsonArray OutputFileRoutes::extraEntries(const QString& jobId) const
{
    const QMutexLocker lock(&m_mutex);
    return m_extra.value(jobId);
}

// Every file below "<user folder><relativeFolder>", as paths below the user's root, in name order.
QJsonArray OutputFileRoutes::listFolder(const QString& user, const QString& relativeFolder) const
{
    QJsonArray files;
    const QString root = m_state.storageFolder(user);
    if (root.isEmpty() || relativeFolder.contains(QLatin1String("..")))
        return files;
    QStringList paths;
    QDirIterator it(root + relativeFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString& path : qAsConst(paths)) {
        QJsonObject entry;
        entry.insert(QStringLiteral("file"), QString(QLatin1Char('/') + QDir(root).relativeFilePath(path)));
        entry.insert(QStringLiteral("mtime"), QFileInfo(path).lastModified().toSecsSinceEpoch());
        files.append(entry);
    }
    return files;
}

QString OutputFileRoutes::jobOfTask(const QString& taskId) const
{
    const QMutexLocker lock(&m_state.mutex);
    for (const QJsonValue& task : qAsConst(m_state.tasks)) {
        const QJsonObject object = task.toObject();
        if (object.value(QStringLiteral("task_id")).toVariant().toString() == taskId)
            return object.value(QStringLiteral("job_id")).toVariant().toString();
    }
    return QString();
}

OutputFileRoutes::Packing OutputFileRoutes::packJob(const QString& user, const QString& jobId) const
{
    const QString root = m_state.storageFolder(user);
    const QString output = root + jobOutputPath(jobId);
    if (root.isEmpty() || jobId.isEmpty() || jobId.contains(QLatin1Char('/')) || jobId.contains(QLatin1String(".."))
        || !QFileInfo(output).isDir())
        return Packing::NoOutput;
    const QString target = root + QStringLiteral("/archive/") + jobId + QStringLiteral(".zip");
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    QProcess sevenZip;
    sevenZip.setWorkingDirectory(output);
    sevenZip.start(kiln_tools::sevenZipProgram(QString()),
                   {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-r"), QStringLiteral("-y"), target,
                    QStringLiteral(".")});
    const bool packed = sevenZip.waitForFinished(kPackTimeoutMs) && sevenZip.exitStatus() == QProcess::NormalExit
                        && sevenZip.exitCode() == 0 && QFileInfo::exists(target);
    return packed ? Packing::Packed : Packing::Failed;
}

} // namespace localfarm
