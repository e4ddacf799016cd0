#include "FarmRenderer.h"

#include "FarmRecords.h"
#include "FarmState.h"
#include "HttpServer.h"
#include "OutputFileRoutes.h"
#include "RenderJobRoutes.h"
#include "SubmittedSettings.h"
#include "kiln_safename.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace localfarm {

namespace {

using namespace records;

/// The components of a service path (either separator, runs of them as one); empty when one of them is not a plain
/// safe name, so that no path can climb out of the folder it is read in.
QStringList safeComponents(const QString& servicePath)
{
    const QStringList parts =
        QString(servicePath).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!kiln_safename::isSafeName(part))
            return {};
    }
    return parts;
}

/// Extracts @p package into @p folder with 7-Zip; true when 7-Zip reports success. A failure is logged with what
/// 7-Zip said, since the client only hears the job's end status.
bool extract(const QString& package, const QString& folder)
{
    QProcess sevenZip;
    sevenZip.setProcessChannelMode(QProcess::MergedChannels);
    sevenZip.start(QStringLiteral("7zz"),
                   {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o") + folder, package});
    const bool ended = sevenZip.waitForFinished(60000);
    if (!ended) {
        sevenZip.kill();
        sevenZip.waitForFinished();
    }
    if (ended && sevenZip.exitStatus() == QProcess::NormalExit && sevenZip.exitCode() == 0)
        return true;
    qWarning("localfarm: extract of %s failed (%s, exit %d): %s", qPrintable(package),
             ended ? "ended" : "not ended in 60 s", sevenZip.exitCode(), sevenZip.readAll().right(2000).constData());
    return false;
}

/// The first job id of the stand-in's numbering.
const qint64 kFirstJobId = 300000;

/// The highest job id that names an output folder of any user below @p storageRoot; 0 when there is none.
qint64 highestStoredJob(const QString& storageRoot)
{
    qint64 highest = 0;
    if (storageRoot.isEmpty())
        return highest;
    const QDir root(storageRoot);
    for (const QString& user : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir output(root.filePath(user + QStringLiteral("/output")));
        for (const QString& name : output.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const qint64 number = name.toLongLong(&ok);
            if (ok)
                highest = qMax(highest, number);
        }
    }
    return highest;
}

/// The file beside the users' folders that keeps the last job id given out; no user's storage shows it.
QString lastJobFile(const QString& storageRoot)
{
    return QFileInfo(storageRoot).path() + QStringLiteral("/localfarm-last-job");
}

/// A fresh job id: after every job the state holds, the last one given out on this storage and every job whose
/// output it keeps, so that a restarted stand-in never gives a new scene the number (and the output folder) of an
/// older one. Notes the id in the storage. Under the mutex.
QString nextJobId(const FarmState& state, const QString& storageRoot)
{
    qint64 highest = qMax(kFirstJobId + state.jobs.size() - 1, highestStoredJob(storageRoot));
    for (const QJsonValue& value : state.jobs)
        highest = qMax(highest, text(value.toObject().value(kJobId)).toLongLong());
    QFile last(lastJobFile(storageRoot));
    if (last.open(QIODevice::ReadOnly))
        highest = qMax(highest, last.readAll().trimmed().toLongLong());
    last.close();
    const QString id = QString::number(highest + 1);
    QSaveFile noted(last.fileName());
    if (noted.open(QIODevice::WriteOnly)) {
        noted.write(id.toLatin1());
        noted.commit();
    }
    return id;
}

/// The job type the service gives a submitted job: the software version of its project ("3ds Max 2020"), else the
/// application that the scene file's suffix names; the client shows no tasks for a job without one.
QString jobTypeOf(const QJsonObject& project, const QString& sceneFile)
{
    const QJsonObject settings =
        QJsonDocument::fromJson(text(project.value(QStringLiteral("tag_settings"))).toUtf8()).object();
    const QString version = settings.value(QStringLiteral("soft_version")).toString();
    if (!version.isEmpty())
        return version;
    static const QMap<QString, QString> applications{
        {QStringLiteral("max"), QStringLiteral("3ds Max")},   {QStringLiteral("ma"), QStringLiteral("Maya")},
        {QStringLiteral("mb"), QStringLiteral("Maya")},       {QStringLiteral("hip"), QStringLiteral("Houdini")},
        {QStringLiteral("hipnc"), QStringLiteral("Houdini")}, {QStringLiteral("c4d"), QStringLiteral("C4D")},
        {QStringLiteral("ess"), QStringLiteral("Elara")},     {QStringLiteral("project"), QStringLiteral("Clarisse")}};
    const QString suffix = QFileInfo(sceneFile).suffix().toLower();
    return applications.value(suffix, suffix);
}

/// The project record of @p tagId; empty when the state has none. Under the mutex.
QJsonObject projectOf(const FarmState& state, const QString& tagId)
{
    for (const QJsonValue& value : state.projects) {
        if (text(value.toObject().value(QStringLiteral("tag_id"))) == tagId)
            return value.toObject();
    }
    return {};
}

/// The record of a submitted job with every field the job list shows; cost and end time grow as it renders.
QJsonObject submittedJob(const FarmState& state, const QJsonObject& job, const HttpRequest& request, const QString& id,
                         const QString& outputDir)
{
    const QString tagId = text(job.value(QStringLiteral("tag_id")));
    const QJsonObject project = projectOf(state, tagId);
    QJsonObject record{
        {kJobId, id},
        {QStringLiteral("job_increasement"), id},
        {QStringLiteral("job_name"), job.value(QStringLiteral("job_name"))},
        {QStringLiteral("job_type"), jobTypeOf(project, text(job.value(QStringLiteral("scene_file"))))},
        {kJobStatus, 0},
        {QStringLiteral("tag_id"), tagId},
        {QStringLiteral("tag_name"), project.value(QStringLiteral("tag_name"))},
        {QStringLiteral("rel_job_id"), QString()},
        {QStringLiteral("has_child"), 0},
        {QStringLiteral("is_timeout"), 0},
        {QStringLiteral("auto_download"), job.value(QStringLiteral("auto_download")).toInt()},
        {QStringLiteral("output_dir"), outputDir},
        {QStringLiteral("scene_file"), job.value(QStringLiteral("scene_file"))},
        {QStringLiteral("company_user"), request.param(QStringLiteral("company_user"))},
        {QStringLiteral("user_name"), request.param(QStringLiteral("username"))},
        {QStringLiteral("job_priority"), job.value(QStringLiteral("priority")).toInt()},
        {QStringLiteral("job_submit_time"), recordTime(QDateTime::currentDateTime())},
        {QStringLiteral("job_end_time"), QString()},
        {QStringLiteral("job_cost"), QStringLiteral("0.00")},
        {QStringLiteral("job_cost_unit"), QStringLiteral("Credit")},
        {QStringLiteral("layers"), job.value(QStringLiteral("layers"))},
        {QStringLiteral("camera_name"), job.value(QStringLiteral("camera_name"))},
    };
    // The job information shows what was submitted.
    const QJsonObject settings = submittedSettings(job);
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

/// Where frames are written before they appear: beside the users' folders (so on the file system of every output
/// folder, where a rename is atomic), in no user's storage, so that no output list names a frame being written.
QString framesInProgressFolder(const QString& userFolder)
{
    return QFileInfo(QFileInfo(userFolder).path()).path() + QStringLiteral("/localfarm-rendering");
}

/// Writes a file through @p write aside in @p asideFolder, then renames it to @p path, replacing a frame rendered
/// before at once: @p path only ever holds a whole file. False, with @p path unchanged, when either step fails.
bool placeWhole(const QString& asideFolder, const QString& path, const std::function<bool(QIODevice&)>& write)
{
    if (!QDir().mkpath(asideFolder))
        return false;
    QTemporaryFile aside(asideFolder + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
    if (!aside.open() || !write(aside) || !aside.flush()) {
        qWarning("localfarm: cannot write %s: %s", qPrintable(aside.fileName()), qPrintable(aside.errorString()));
        return false;
    }
    aside.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                         | QFileDevice::ReadOther);
    aside.close();
    // QFile::rename() refuses an existing target; rename(2) replaces it in one step.
    if (std::rename(QFile::encodeName(aside.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        qWarning("localfarm: cannot move %s to %s: %s", qPrintable(aside.fileName()), qPrintable(path),
                 std::strerror(errno));
        return false;
    }
    aside.setAutoRemove(false);
    return true;
}

} // namespace

FarmRenderer::FarmRenderer(HttpServer& server, FarmState& state, RenderJobRoutes& jobs, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_state(state)
    , m_jobs(jobs)
    , m_clock(new QTimer(this))
{
    m_clock->setInterval(500);
    connect(m_clock, &QTimer::timeout, this, &FarmRenderer::tick);
    addSubmitRoute();
    addExtractRoute();
}

FarmRenderer::~FarmRenderer() = default;

void FarmRenderer::setTickInterval(int milliseconds)
{
    m_clock->setInterval(milliseconds);
}

void FarmRenderer::setExtraOutputBytes(qint64 bytes)
{
    const QMutexLocker lock(&m_state.mutex);
    m_extraOutputBytes = qMax<qint64>(0, bytes);
}

void FarmRenderer::setFramesPerJob(int frames)
{
    const QMutexLocker lock(&m_state.mutex);
    m_framesPerJob = qMax(1, frames);
}

void FarmRenderer::setTasksAtOnce(int tasks)
{
    const QMutexLocker lock(&m_state.mutex);
    m_tasksAtOnce = qMax(1, tasks);
}

void FarmRenderer::start()
{
    m_clock->start();
}

void FarmRenderer::stop()
{
    m_clock->stop();
}

bool FarmRenderer::hasStorage() const
{
    const QMutexLocker lock(&m_state.mutex);
    return bool(m_state.storageFolderOf);
}

QString FarmRenderer::localPath(const QString& user, const QString& servicePath) const
{
    const QString folder = m_state.storageFolder(user);
    if (folder.isEmpty())
        return QString();
    QStringList parts = safeComponents(servicePath);
    if (parts.isEmpty() && !servicePath.isEmpty())
        return QString();
    // The log-in names the user's root "/studio_<user>"; paths built from it start there.
    if (!parts.isEmpty() && parts.first() == QStringLiteral("studio_") + user)
        parts.removeFirst();
    return parts.isEmpty() ? folder : folder + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// The service's shape "<root>/images/<sub-folder>": the client takes the sub-folder for the job's download folder.
QString FarmRenderer::outputDirOf(const QString& user, const QString& jobId, const QString& jobName)
{
    Q_UNUSED(jobName)
    return QStringLiteral("/studio_%1%2images/%3").arg(user, OutputFileRoutes::jobOutputPath(jobId), jobId);
}

void FarmRenderer::addSubmitRoute()
{
    FarmState* s = &m_state;
    const QString path = QStringLiteral("/api/web/v1/job/submit");
    const HttpServer::Handler scripted = m_server.handler(QStringLiteral("POST"), path);
    m_server.route(QStringLiteral("POST"), path, s->guarded([this, s, scripted](const HttpRequest& request) {
        if (!hasStorage() && scripted)
            return scripted(request);
        const QJsonDocument document = QJsonDocument::fromJson(request.param(QStringLiteral("job")).toUtf8());
        if (!document.isObject())
            return FarmState::refusal(2, QStringLiteral("job is not JSON"));
        const QJsonObject job = document.object();
        const QString user = request.param(QStringLiteral("username"));
        const QString scene = localPath(user, text(job.value(QStringLiteral("scene_file"))));
        if (scene.isEmpty() || !QFileInfo(scene).isFile())
            return FarmState::refusal(10010, QStringLiteral("scene file is not in the storage"));

        const QString userFolder = localPath(user, QString());
        const QMutexLocker lock(&s->mutex);
        const QString id = nextJobId(*s, QFileInfo(userFolder).path());
        const QString outputDir = outputDirOf(user, id, text(job.value(QStringLiteral("job_name"))));
        s->jobs.append(submittedJob(*s, job, request, id, outputDir));
        s->submissions.insert(id, job);
        ++m_acceptedPerScene[QFileInfo(scene).fileName()];
        for (int frame = 1; frame <= m_framesPerJob; ++frame) {
            s->tasks.append(QJsonObject{
                {kTaskId, QStringLiteral("%1T%2").arg(id).arg(frame)},
                {kJobId, id},
                {QStringLiteral("task_seqid"), QString::number(frame)},
                {QStringLiteral("frame_range"), QStringLiteral("%1-%1").arg(frame)},
                {kTaskStatus, 0},
                {QStringLiteral("task_is_timeout"), 0},
                {QStringLiteral("task_start_time"), QString()},
                {QStringLiteral("task_end_time"), QString()},
                {QStringLiteral("total_time"), 0},
                {QStringLiteral("current_render_time"), 0},
                {QStringLiteral("task_cost"), QStringLiteral("0.00")},
                {QStringLiteral("task_cost_unit"), QStringLiteral("Credit")},
                {QStringLiteral("exit_code"), 0},
            });
        }
        return FarmState::ok(QJsonObject{{QStringLiteral("job_ids"), QJsonArray{id}}});
    }));
}

QHash<QString, int> FarmRenderer::acceptedJobsPerScene() const
{
    const QMutexLocker lock(&m_state.mutex);
    return m_acceptedPerScene;
}

void FarmRenderer::addExtractRoute()
{
    FarmState* s = &m_state;
    const QString path = QStringLiteral("/api/web/v1/file/async_extract");
    const HttpServer::Handler scripted = m_server.handler(QStringLiteral("POST"), path);
    m_server.route(QStringLiteral("POST"), path, s->guarded([this, s, scripted](const HttpRequest& request) {
        if (!hasStorage() && scripted)
            return scripted(request);
        const QString user = request.param(QStringLiteral("username"));
        const QString package = localPath(user, request.param(QStringLiteral("path")));
        const QString folder = localPath(user, request.param(QStringLiteral("dest")));
        const QString scene = localPath(user, request.param(QStringLiteral("file")));
        if (package.isEmpty() || folder.isEmpty() || scene.isEmpty() || !QFileInfo(package).isFile())
            return FarmState::refusal(10011, QStringLiteral("package is not in the storage"));
        const bool done = QDir().mkpath(folder) && extract(package, folder) && QFileInfo(scene).isFile();
        if (!done)
            qWarning("localfarm: async_extract of %s into %s left no %s", qPrintable(package), qPrintable(folder),
                     qPrintable(scene));

        const QMutexLocker lock(&s->mutex);
        AsyncJob job;
        job.kind = QStringLiteral("extract");
        job.pollsLeft = s->pollsBeforeEnd;
        job.finalStatus = done ? 2 : 3;
        job.path = request.param(QStringLiteral("dest"));
        const QString id = QStringLiteral("E") + QString::number(s->nextAsyncId++);
        s->asyncJobs.insert(id, job);
        return FarmState::ok(QJsonObject{{QStringLiteral("id"), id}});
    }));
}

void FarmRenderer::tick()
{
    struct Step
    {
        QString taskId;
        QString user;
        QString outputDir;
        QString sceneName;
        int frame = 0;
    };
    QList<Step> finishing;
    QStringList starting;
    {
        const QMutexLocker lock(&m_state.mutex);
        QHash<QString, QJsonObject> running;
        for (const QJsonValue& value : qAsConst(m_state.jobs)) {
            const QJsonObject job = value.toObject();
            const int status = job.value(kJobStatus).toInt();
            if ((status == 0 || status == 1) && job.contains(QStringLiteral("user_name")))
                running.insert(text(job.value(kJobId)), job);
        }
        QHash<QString, int> started;
        for (const QJsonValue& value : qAsConst(m_state.tasks)) {
            const QJsonObject task = value.toObject();
            const QString jobId = text(task.value(kJobId));
            const auto job = running.constFind(jobId);
            if (job == running.constEnd())
                continue;
            const int status = task.value(kTaskStatus).toInt();
            if (status == 1) {
                finishing << Step{text(task.value(kTaskId)), text(job->value(QStringLiteral("user_name"))),
                                  text(job->value(QStringLiteral("output_dir"))),
                                  QFileInfo(text(job->value(QStringLiteral("job_name")))).completeBaseName(),
                                  text(task.value(QStringLiteral("task_seqid"))).toInt()};
            } else if (status == 0 && started.value(jobId) < m_tasksAtOnce) {
                ++started[jobId];
                starting << text(task.value(kTaskId));
            }
        }
    }
    for (const Step& step : qAsConst(finishing)) {
        writeFrame(step.user, step.outputDir + QLatin1Char('/') + step.taskId, step.sceneName, step.frame);
        m_jobs.finishTask(step.taskId);
    }
    for (const QString& taskId : qAsConst(starting))
        m_jobs.startTask(taskId);
}

void FarmRenderer::writeFrame(const QString& user, const QString& outputDir, const QString& sceneName, int frame) const
{
    const QString folder = localPath(user, outputDir);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString aside = framesInProgressFolder(localPath(user, QString()));
    const QString base = QStringLiteral("%1/%2.%3").arg(folder, sceneName).arg(frame, 4, 10, QLatin1Char('0'));
    placeWhole(aside, base + QStringLiteral(".png"), [frame](QIODevice& file) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((frame * 47) % 360, 160, 200));
        return image.save(&file, "PNG");
    });
    if (m_extraOutputBytes <= 0)
        return;
    const qint64 bytes = m_extraOutputBytes;
    placeWhole(aside, base + QStringLiteral(".exr"), [frame, bytes](QIODevice& file) {
        // Content that differs per frame, so a file mixed up with another never passes a digest check.
        QByteArray block(1 << 20, char('a' + frame % 26));
        for (qint64 left = bytes; left > 0; left -= block.size()) {
            block[0] = char(left >> 20);
            const qint64 size = qMin<qint64>(left, block.size());
            if (file.write(block.constData(), size) != size)
                return false;
        }
        return true;
    });
}

} // namespace localfarm
