#include "RenderJobRoutes.h"

#include "FarmRecords.h"
#include "FarmState.h"
#include "HttpServer.h"

#include <QCollator>
#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace localfarm {

namespace {

using namespace records;

/// Split-render pictures of the stand-in: four blocks of 200 x 50 make 200 x 200.
const int kBlocks = 4;
const int kBlockWidth = 200;
const int kBlockHeight = 50;

/// The values of a list parameter ("name[0]", "name[1]", ...), in order.
QStringList listParam(const HttpRequest& request, const QString& name)
{
    QStringList values;
    for (int i = 0; request.hasParam(QStringLiteral("%1[%2]").arg(name).arg(i)); ++i)
        values << request.param(QStringLiteral("%1[%2]").arg(name).arg(i));
    return values;
}

QString condition(const HttpRequest& request, const QString& name)
{
    return request.param(QStringLiteral("conditions[%1]").arg(name));
}

bool hasCondition(const HttpRequest& request, const QString& name)
{
    return request.hasParam(QStringLiteral("conditions[%1]").arg(name));
}

/// A "status" condition: one status or several, comma-separated.
bool statusMatches(const HttpRequest& request, int status)
{
    if (!hasCondition(request, QStringLiteral("status")))
        return true;
    const QStringList wanted = condition(request, QStringLiteral("status")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return wanted.isEmpty() || wanted.contains(QString::number(status));
}

void sortRecords(QList<QJsonObject>& records, const HttpRequest& request)
{
    const QString field = request.param(QStringLiteral("sort[0][field]"));
    if (field.isEmpty())
        return;
    const bool descending = request.param(QStringLiteral("sort[0][direction]")) == QLatin1String("desc");
    // Numbers within texts compare as numbers: "J9" before "J10", "9.5" before "10.5".
    QCollator collator(QLocale::c());
    collator.setNumericMode(true);
    std::stable_sort(records.begin(), records.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        const QVariant x = a.value(field).toVariant();
        const QVariant y = b.value(field).toVariant();
        const bool numeric = a.value(field).isDouble() && b.value(field).isDouble();
        const int order = numeric ? (x.toDouble() < y.toDouble() ? -1 : (x.toDouble() > y.toDouble() ? 1 : 0))
                                  : collator.compare(x.toString(), y.toString());
        return descending ? order > 0 : order < 0;
    });
}

QJsonObject page(const QList<QJsonObject>& records, const HttpRequest& request, const QString& key)
{
    const int number = qMax(1, request.param(QStringLiteral("page")).toInt());
    const qint64 size = request.param(QStringLiteral("page_size")).toLongLong();
    QJsonArray slice;
    for (qint64 i = size > 0 ? (number - 1) * size : 0; i < records.size() && (size <= 0 || i < number * size); ++i)
        slice.append(records.at(int(i)));
    QJsonObject data;
    data.insert(key, slice);
    // The service sends the total as a decimal string.
    data.insert(QStringLiteral("total"), QString::number(records.size()));
    return data;
}

/// A one-colour picture with a mark that tells pictures of different labels apart. Drawn without fonts or a
/// painter: the handlers run on the server's threads, in a program without a GUI application.
QByteArray png(const QSize& size, const QColor& color, const QString& label)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const uint mark = qHash(label);
    for (int x = 0; x < qMin(32, size.width()); ++x)
        image.setPixel(x, 0, (mark >> x) & 1U ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

HttpResponse pngResponse(const QByteArray& bytes)
{
    HttpResponse response;
    response.body = bytes;
    response.contentType = "image/png";
    return response;
}

/// The job record as listed: its stored fields and the task counts worked out from its tasks.
QJsonObject listedJob(const FarmState& s, QJsonObject job)
{
    if (!job.contains(kJobId) && job.contains(QStringLiteral("id")))
        job.insert(kJobId, text(job.value(QStringLiteral("id"))));
    if (!job.contains(kJobStatus) && job.contains(QStringLiteral("status")))
        job.insert(kJobStatus, job.value(QStringLiteral("status")));
    int rendering = 0, failed = 0, left = 0, finished = 0;
    const QString id = text(job.value(kJobId));
    for (const QJsonValue& value : s.tasks) {
        const QJsonObject task = value.toObject();
        if (text(task.value(kJobId)) != id)
            continue;
        switch (task.value(kTaskStatus).toInt()) {
        case 0:
            ++left;
            break;
        case 1:
            ++rendering;
            break;
        case 3:
            ++failed;
            break;
        default:
            ++finished;
        }
    }
    job.insert(QStringLiteral("job_task_assigned"), rendering);
    job.insert(QStringLiteral("job_task_failed"), failed);
    job.insert(QStringLiteral("job_task_left"), left);
    job.insert(QStringLiteral("job_task_finished"), finished);
    return job;
}

bool jobMatches(const QJsonObject& job, const HttpRequest& request)
{
    if (!statusMatches(request, job.value(kJobStatus).toInt()))
        return false;
    const QString parent = condition(request, QStringLiteral("rel_job_id"));
    if (text(job.value(QStringLiteral("rel_job_id"))) != parent)
        return false;
    const QString key = condition(request, QStringLiteral("key"));
    if (!key.isEmpty() && !text(job.value(QStringLiteral("job_name"))).contains(key, Qt::CaseInsensitive)
        && text(job.value(kJobId)) != key && text(job.value(QStringLiteral("job_increasement"))) != key)
        return false;
    for (const QString& field : {QStringLiteral("tag_id"), QStringLiteral("company_user")}) {
        if (hasCondition(request, field) && text(job.value(field)) != condition(request, field))
            return false;
    }
    return true;
}

/// Applies @p change to every stored record of @p records whose @p key is in @p ids; the records changed.
template <typename Change>
QList<QJsonObject> changeRecords(QJsonArray& records, const QString& key, const QSet<QString>& ids, Change change)
{
    QList<QJsonObject> changed;
    for (int i = 0; i < records.size(); ++i) {
        QJsonObject record = records.at(i).toObject();
        if (!ids.contains(text(record.value(key))))
            continue;
        if (change(record)) {
            records[i] = record;
            changed << record;
        }
    }
    return changed;
}

/// What one rendered frame costs on the stand-in's nodes, in credits.
const double kFrameCost = 0.5;

/// A task that has just rendered: its end time, render time and cost.
void finishTaskRecord(QJsonObject& task)
{
    const QDateTime end = QDateTime::currentDateTime();
    const QDateTime start =
        QDateTime::fromString(text(task.value(QStringLiteral("task_start_time"))), kRecordTimeFormat);
    task.insert(QStringLiteral("task_end_time"), recordTime(end));
    task.insert(QStringLiteral("total_time"), start.isValid() ? qMax<qint64>(1, start.secsTo(end)) : 1);
    task.insert(QStringLiteral("task_cost"), QString::number(kFrameCost, 'f', 2));
    task.insert(QStringLiteral("task_cost_unit"), QStringLiteral("Credit"));
}

/// The sum of the costs of a job's tasks, as the job record shows it. Under the mutex.
QString jobCost(const FarmState& state, const QString& jobId)
{
    double cost = 0;
    for (const QJsonValue& value : state.tasks) {
        const QJsonObject task = value.toObject();
        if (text(task.value(kJobId)) == jobId)
            cost += text(task.value(QStringLiteral("task_cost"))).toDouble();
    }
    return QString::number(cost, 'f', 2);
}

QString eventText(const QString& event, const QString& clientId, const QJsonObject& job, const QString& taskId)
{
    QJsonObject data;
    for (const char* key :
         {"job_id", "job_status", "auto_download", "job_increasement", "job_name", "tag_name", "tag_id", "output_dir"})
        data.insert(QLatin1String(key), job.value(QLatin1String(key)));
    data.insert(QStringLiteral("client_id"), clientId);
    if (!taskId.isEmpty())
        data.insert(kTaskId, taskId);
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("data"), data}})
            .toJson(QJsonDocument::Compact));
}

QJsonObject jobById(const FarmState& s, const QString& id)
{
    for (const QJsonValue& value : s.jobs) {
        if (text(value.toObject().value(kJobId)) == id)
            return value.toObject();
    }
    return QJsonObject();
}

// Remembers the client each user works from, so pushed events name it.
QString noteClientOf(FarmState& state, const HttpRequest& request)
{
    const QString client = request.param(QStringLiteral("client_id"));
    if (!client.isEmpty())
        state.clientOfUser.insert(request.param(QStringLiteral("username")), client);
    return state.clientOfUser.value(request.param(QStringLiteral("username")));
}

void pushEvents(FarmState& state, const QStringList& events)
{
    if (!state.pushEvent)
        return;
    for (const QString& event : events)
        state.pushEvent(event);
}

} // namespace

RenderJobRoutes::RenderJobRoutes(HttpServer& server, FarmState& state)
    : m_server(server)
    , m_state(state)
{
    addListRoutes();
    addJobOperationRoutes();
    addTaskOperationRoutes();
    addInformationRoutes();
}

void RenderJobRoutes::addListRoutes()
{
    FarmState* s = &m_state;
    HttpServer& server = m_server;
    const QString get = QStringLiteral("GET");
    const auto noteClient = [s](const HttpRequest& request) { return noteClientOf(*s, request); };

    server.route(get, QStringLiteral("/api/web/v1/job/list"), s->guarded([s, noteClient](const HttpRequest& request) {
        const QMutexLocker lock(&s->mutex);
        noteClient(request);
        QList<QJsonObject> jobs;
        for (const QJsonValue& value : s->jobs) {
            const QJsonObject job = listedJob(*s, value.toObject());
            if (jobMatches(job, request))
                jobs << job;
        }
        sortRecords(jobs, request);
        return FarmState::ok(page(jobs, request, QStringLiteral("jobs")));
    }));

    server.route(get, QStringLiteral("/api/web/v1/task/list"), s->guarded([s](const HttpRequest& request) {
        const QMutexLocker lock(&s->mutex);
        QList<QJsonObject> tasks;
        for (const QJsonValue& value : s->tasks) {
            const QJsonObject task = value.toObject();
            if (text(task.value(kJobId)) == request.param(kJobId)
                && statusMatches(request, task.value(kTaskStatus).toInt()))
                tasks << task;
        }
        sortRecords(tasks, request);
        return FarmState::ok(page(tasks, request, QStringLiteral("tasks")));
    }));
}

void RenderJobRoutes::addJobOperationRoutes()
{
    FarmState* s = &m_state;
    HttpServer& server = m_server;
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    const auto noteClient = [s](const HttpRequest& request) { return noteClientOf(*s, request); };
    const auto push = [s](const QStringList& events) { pushEvents(*s, events); };

    // Job operations: the new status of a job for each operation, or nothing where the job's state forbids it.
    struct JobOperation
    {
        const char* path;
        std::function<bool(QJsonObject&)> change;
    };
    const auto setStatus = [](QJsonObject& job, std::initializer_list<int> from, int to) {
        const int status = job.value(kJobStatus).toInt();
        if (from.size() && std::find(from.begin(), from.end(), status) == from.end())
            return false;
        job.insert(kJobStatus, to);
        return true;
    };
    const QList<JobOperation> operations{
        {"/api/web/v1/job/stop",
         [setStatus](QJsonObject& job) {
             return setStatus(job, {0, 1}, 2);
         }},
        {"/api/web/v1/job/fast", [setStatus](QJsonObject& job) { return setStatus(job, {6}, 0); }},
        {"/api/web/v1/job/delete", [setStatus](QJsonObject& job) { return setStatus(job, {}, 5); }},
        {"/api/web/v1/job/restart", [setStatus](QJsonObject& job) { return setStatus(job, {}, 0); }},
        {"/api/web/v1/job/recover",
         [setStatus](QJsonObject& job) {
             return setStatus(job, {2, 9}, 1);
         }},
    };
    for (const JobOperation& operation : operations) {
        const QString path = QString::fromLatin1(operation.path);
        const bool restart = path.endsWith(QLatin1String("/restart"));
        const auto change = operation.change;
        server.route(post, path, s->guarded([s, change, restart, noteClient, push](const HttpRequest& request) {
            QStringList events;
            QJsonArray touched;
            {
                const QMutexLocker lock(&s->mutex);
                const QString client = noteClient(request);
                const QStringList ids = listParam(request, kJobId);
                const QSet<QString> idSet(ids.begin(), ids.end());
                for (const QJsonObject& job : changeRecords(s->jobs, kJobId, idSet, change)) {
                    touched.append(text(job.value(kJobId)));
                    events << eventText(QStringLiteral("job_status"), client, job, QString());
                }
                if (restart)
                    changeRecords(s->tasks, kJobId, idSet, [](QJsonObject& task) {
                        task.insert(kTaskStatus, 0);
                        return true;
                    });
            }
            push(events);
            return FarmState::ok(QJsonObject{{kJobId, touched}});
        }));
    }

    const auto updateJob = [s](const QString& id, const QString& field, const QJsonValue& value) {
        const QMutexLocker lock(&s->mutex);
        return !changeRecords(s->jobs, kJobId, {id}, [&](QJsonObject& job) {
                    job.insert(field, value);
                    return true;
                }).isEmpty();
    };
    server.route(post, QStringLiteral("/api/web/v1/job/update_priority"), s->guarded([updateJob](const HttpRequest& r) {
        if (!updateJob(r.param(kJobId), QStringLiteral("job_priority"), r.param(QStringLiteral("priority")).toInt()))
            return FarmState::refusal(1, QStringLiteral("no such job"));
        return FarmState::ok(QJsonObject{{kJobId, QJsonArray{r.param(kJobId)}}});
    }));
    server.route(post, QStringLiteral("/api/web/v1/job/update_auto_download"),
                 s->guarded([updateJob](const HttpRequest& r) {
                     const int value = r.param(QStringLiteral("auto_download")).toInt();
                     if (!updateJob(r.param(kJobId), QStringLiteral("auto_download"), value))
                         return FarmState::refusal(1, QStringLiteral("no such job"));
                     return FarmState::ok(QJsonObject{{QStringLiteral("auto_download"), value}});
                 }));
    server.route(get, QStringLiteral("/api/web/v1/job/job_analysis_result"), s->guarded([s](const HttpRequest& r) {
        const QMutexLocker lock(&s->mutex);
        const QJsonObject job = jobById(*s, r.param(kJobId));
        if (job.isEmpty())
            return FarmState::refusal(1, QStringLiteral("no such job"));
        return FarmState::ok(QJsonObject{{kJobId, job.value(kJobId)},
                                         {QStringLiteral("name"), job.value(QStringLiteral("job_name"))},
                                         {QStringLiteral("job_tag"), job.value(QStringLiteral("tag_id"))},
                                         {QStringLiteral("job_type"), job.value(QStringLiteral("job_type"))}});
    }));
}

void RenderJobRoutes::addTaskOperationRoutes()
{
    FarmState* s = &m_state;
    HttpServer& server = m_server;
    const QString post = QStringLiteral("POST");
    const auto noteClient = [s](const HttpRequest& request) { return noteClientOf(*s, request); };
    const auto push = [s](const QStringList& events) { pushEvents(*s, events); };

    // Task operations.
    const auto taskOperation = [s, noteClient, push](const HttpRequest& request, bool byJob,
                                                     std::function<bool(QJsonObject&)> change) {
        QStringList events;
        {
            const QMutexLocker lock(&s->mutex);
            const QString client = noteClient(request);
            const QStringList ids = byJob ? QStringList{request.param(kJobId)} : listParam(request, kTaskId);
            const QSet<QString> idSet(ids.begin(), ids.end());
            for (const QJsonObject& task : changeRecords(s->tasks, byJob ? kJobId : kTaskId, idSet, change))
                events << eventText(QStringLiteral("task_finished"), client, jobById(*s, text(task.value(kJobId))),
                                    text(task.value(kTaskId)));
        }
        push(events);
        return FarmState::ok(QJsonObject());
    };
    server.route(post, QStringLiteral("/api/web/v1/task/skip"), s->guarded([taskOperation](const HttpRequest& r) {
        return taskOperation(r, false, [](QJsonObject& task) {
            if (task.value(kTaskStatus).toInt() > 1)
                return false;
            task.insert(kTaskStatus, 5);
            return true;
        });
    }));
    server.route(post, QStringLiteral("/api/web/v1/task/reset"), s->guarded([taskOperation](const HttpRequest& r) {
        return taskOperation(r, false, [](QJsonObject& task) {
            task.insert(kTaskStatus, 0);
            return true;
        });
    }));
    server.route(post, QStringLiteral("/api/web/v1/task/reset_failed"),
                 s->guarded([taskOperation](const HttpRequest& r) {
                     return taskOperation(r, true, [](QJsonObject& task) {
                         if (task.value(kTaskStatus).toInt() != 3)
                             return false;
                         task.insert(kTaskStatus, 0);
                         return true;
                     });
                 }));
}

void RenderJobRoutes::addInformationRoutes()
{
    FarmState* s = &m_state;
    HttpServer& server = m_server;
    const QString get = QStringLiteral("GET");

    // Job information, task logs, screenshots and split-render blocks.
    server.route(get, QStringLiteral("/api/web/v1/job/info"), s->guarded([s](const HttpRequest& r) {
        const QMutexLocker lock(&s->mutex);
        QJsonObject job = jobById(*s, r.param(kJobId));
        if (job.isEmpty())
            return FarmState::refusal(1, QStringLiteral("no such job"));
        job.insert(QStringLiteral("pool_name"), QStringLiteral("Local pool"));
        // A submitted job keeps its scene and settings; the demo jobs show these.
        const QList<QPair<QString, QJsonValue>> demo{
            {QStringLiteral("scene_file"),
             QString(QStringLiteral("/data/users/studio_7/scenes/") + text(job.value(QStringLiteral("job_name"))))},
            {QStringLiteral("renderer"), QStringLiteral("vray")},
            {QStringLiteral("frame_list"), QStringLiteral("1-10")},
            {QStringLiteral("image_format"), QStringLiteral("png")},
            {QStringLiteral("image_size"), QStringLiteral("1920*1080")},
            {QStringLiteral("prerender_frames"), QString()},
        };
        for (const auto& entry : demo) {
            if (text(job.value(entry.first)).isEmpty())
                job.insert(entry.first, entry.second);
        }
        job.insert(QStringLiteral("project_dir"), QStringLiteral("/data/users/studio_7/scenes"));
        job.insert(QStringLiteral("split_blocks"), kBlocks);
        job.insert(QStringLiteral("average_render_time"), 65.0);
        job.insert(QStringLiteral("total_render_time"), 3725.0);
        return FarmState::ok(job);
    }));
    server.route(get, QStringLiteral("/api/web/v1/task/log"), s->guarded([s](const HttpRequest& r) {
        const QMutexLocker lock(&s->mutex);
        for (const QJsonValue& value : s->tasks) {
            const QJsonObject task = value.toObject();
            if (text(task.value(kTaskId)) == r.param(kTaskId))
                return FarmState::ok(
                    QJsonObject{{QStringLiteral("content"), QStringLiteral("task %1 of job %2\nframes %3\nstatus %4\n")
                                                                .arg(r.param(kTaskId), text(task.value(kJobId)),
                                                                     text(task.value(QStringLiteral("frame_range"))))
                                                                .arg(task.value(kTaskStatus).toInt())}});
        }
        return FarmState::refusal(1, QStringLiteral("no such task"));
    }));
    server.route(get, QStringLiteral("/api/web/v1/task/capture_screen"), s->guarded([this, s](const HttpRequest& r) {
        const QString taskId = r.param(kTaskId);
        int status = -1;
        {
            const QMutexLocker lock(&s->mutex);
            for (const QJsonValue& value : s->tasks) {
                if (text(value.toObject().value(kTaskId)) == taskId)
                    status = value.toObject().value(kTaskStatus).toInt();
            }
        }
        if (status < 0)
            return FarmState::refusal(1, QStringLiteral("no such task"));
        if (status != 1)
            return FarmState::ok(QJsonObject{{QStringLiteral("code"), -33}});
        QString base;
        {
            const QMutexLocker lock(&s->mutex);
            base = s->baseUrl;
        }
        const QString screen = QStringLiteral("/render/screen_%1.png").arg(taskId);
        const QString progress = QStringLiteral("/render/progress_%1.png").arg(taskId);
        const QByteArray screenBytes = png(QSize(400, 300), QColor(40, 90, 160), taskId);
        const QByteArray progressBytes = png(QSize(400, 300), QColor(160, 90, 40), taskId);
        m_server.route(QStringLiteral("GET"), screen,
                       [screenBytes](const HttpRequest&) { return pngResponse(screenBytes); });
        m_server.route(QStringLiteral("GET"), progress,
                       [progressBytes](const HttpRequest&) { return pngResponse(progressBytes); });
        return FarmState::ok(QJsonObject{{QStringLiteral("code"), 0},
                                         {QStringLiteral("img"), QString(base + screen)},
                                         {QStringLiteral("progress_img"), QString(base + progress)}});
    }));
    server.route(
        get, QStringLiteral("/api/web/v1/job/preview_split_images"), s->guarded([this, s](const HttpRequest& r) {
            const QString jobId = r.param(kJobId);
            QString base;
            bool split = false;
            {
                const QMutexLocker lock(&s->mutex);
                const QJsonObject job = jobById(*s, jobId);
                if (job.isEmpty())
                    return FarmState::refusal(1, QStringLiteral("no such job"));
                split = job.value(QStringLiteral("is_split_render")).toBool();
                base = s->baseUrl;
            }
            static const QColor colors[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow};
            QJsonArray blocks;
            for (int i = 0; i < (split ? kBlocks : 1); ++i) {
                const QString path = QStringLiteral("/render/block_%1_%2.png").arg(jobId).arg(i);
                const QByteArray bytes = png(QSize(kBlockWidth, split ? kBlockHeight : kBlockHeight * kBlocks),
                                             colors[i], QString::number(i));
                m_server.route(QStringLiteral("GET"), path, [bytes](const HttpRequest&) { return pngResponse(bytes); });
                blocks.append(QJsonObject{{QStringLiteral("block"), split},
                                          {QStringLiteral("total_block"), kBlocks},
                                          {QStringLiteral("overlap"), 0},
                                          {QStringLiteral("combine_img_width"), kBlockWidth},
                                          {QStringLiteral("combine_img_height"), kBlockHeight * kBlocks},
                                          {QStringLiteral("src"), QString(base + path)},
                                          {QStringLiteral("index"), i}});
            }
            return FarmState::ok(blocks);
        }));
}

bool RenderJobRoutes::finishTask(const QString& taskId)
{
    QStringList events;
    {
        const QMutexLocker lock(&m_state.mutex);
        const QList<QJsonObject> done = changeRecords(m_state.tasks, kTaskId, {taskId}, [](QJsonObject& task) {
            task.insert(kTaskStatus, 2);
            finishTaskRecord(task);
            return true;
        });
        if (done.isEmpty())
            return false;
        const QString jobId = text(done.first().value(kJobId));
        bool allDone = true;
        for (const QJsonValue& value : m_state.tasks) {
            const QJsonObject task = value.toObject();
            if (text(task.value(kJobId)) == jobId && task.value(kTaskStatus).toInt() != 2
                && task.value(kTaskStatus).toInt() != 5)
                allDone = false;
        }
        QJsonObject job = jobById(m_state, jobId);
        const QString client = m_state.clientOfUser.value(text(job.value(QStringLiteral("user_name"))),
                                                          m_state.clientOfUser.values().value(0));
        events << eventText(QStringLiteral("task_finished"), client, job, taskId);
        if (allDone) {
            const QString cost = jobCost(m_state, jobId);
            const auto finish = [&cost](QJsonObject& record) {
                record.insert(kJobStatus, 4);
                record.insert(QStringLiteral("job_end_time"), recordTime(QDateTime::currentDateTime()));
                record.insert(QStringLiteral("job_cost"), cost);
                return true;
            };
            changeRecords(m_state.jobs, kJobId, {jobId}, finish);
            finish(job);
            events << eventText(QStringLiteral("job_finished"), client, job, QString());
        }
    }
    pushEvents(m_state, events);
    return true;
}

bool RenderJobRoutes::startTask(const QString& taskId)
{
    QStringList events;
    {
        const QMutexLocker lock(&m_state.mutex);
        const QList<QJsonObject> started = changeRecords(m_state.tasks, kTaskId, {taskId}, [](QJsonObject& task) {
            if (task.value(kTaskStatus).toInt() != 0)
                return false;
            task.insert(kTaskStatus, 1);
            task.insert(QStringLiteral("task_start_time"), recordTime(QDateTime::currentDateTime()));
            return true;
        });
        if (started.isEmpty())
            return false;
        const QString jobId = text(started.first().value(kJobId));
        const QList<QJsonObject> jobs = changeRecords(m_state.jobs, kJobId, {jobId}, [](QJsonObject& job) {
            if (job.value(kJobStatus).toInt() != 0)
                return false;
            job.insert(kJobStatus, 1);
            return true;
        });
        for (const QJsonObject& job : jobs) {
            const QString client = m_state.clientOfUser.value(text(job.value(QStringLiteral("user_name"))),
                                                              m_state.clientOfUser.values().value(0));
            events << eventText(QStringLiteral("job_status"), client, job, QString());
        }
    }
    pushEvents(m_state, events);
    return true;
}

QJsonArray RenderJobRoutes::demoJobs()
{
    static const char* const names[] = {
        "Waiting", "Rendering", "Paused", "Pending", "Completed", "Deleted", "Waiting for rendering",
        "Failed",  "Arrears",   "Stopped"};
    QJsonArray jobs;
    int increment = 1000;
    for (int status = 0; status <= 9; ++status) {
        for (int copy = 0; copy < 2; ++copy) {
            const QString id = QStringLiteral("J%1%2").arg(status).arg(copy);
            const bool max = copy == 0;
            QJsonObject job{
                {kJobId, id},
                {QStringLiteral("job_increasement"), QString::number(++increment)},
                {QStringLiteral("job_name"), QStringLiteral("%1 %2.%3")
                                                 .arg(QLatin1String(names[status]))
                                                 .arg(copy + 1)
                                                 .arg(max ? QStringLiteral("max") : QStringLiteral("mb"))},
                {QStringLiteral("job_type"), max ? QStringLiteral("3ds Max 2020") : QStringLiteral("Maya 2020")},
                {kJobStatus, status},
                {QStringLiteral("job_cost"), QStringLiteral("%1.5").arg(status)},
                {QStringLiteral("job_cost_unit"), QStringLiteral("Credit")},
                {QStringLiteral("is_timeout"), 0},
                {QStringLiteral("rel_job_id"), QString()},
                {QStringLiteral("has_child"), 0},
                {QStringLiteral("auto_download"), status == 1 ? 1 : 0},
                {QStringLiteral("prerender_auto_continue"), 0},
                {QStringLiteral("tag_id"), max ? QStringLiteral("demo-max") : QStringLiteral("demo-maya")},
                {QStringLiteral("tag_name"),
                 max ? QStringLiteral("Interior (3ds Max)") : QStringLiteral("Product shot (Maya)")},
                {QStringLiteral("output_dir"), QStringLiteral("/data/users/studio_7/images/%1").arg(id)},
                {QStringLiteral("company_user"), QStringLiteral("demo")},
                {QStringLiteral("job_submit_time"),
                 QStringLiteral("2026-12-%1 10:00:00").arg(10 + status, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("job_end_time"), status == 4 ? QStringLiteral("2026-12-20 12:00:00") : QString()},
                {QStringLiteral("job_priority"), 50 + status},
                {QStringLiteral("layers"), max ? QString() : QStringLiteral("masterLayer")},
                {QStringLiteral("camera_name"), QStringLiteral("Camera001")},
                {QStringLiteral("stype"), max ? QStringLiteral("3dsmax") : QStringLiteral("maya")},
                {QStringLiteral("is_split_render"), status == 4 && max},
                {QStringLiteral("job_business_type"), 0},
            };
            jobs.append(job);
        }
    }
    // A parent with two child jobs.
    QJsonObject parent = jobs.at(2).toObject();
    parent.insert(QStringLiteral("has_child"), 1);
    jobs[2] = parent;
    for (int i = 0; i < 2; ++i) {
        QJsonObject child = jobs.at(2).toObject();
        child.insert(kJobId, QStringLiteral("J10C%1").arg(i));
        child.insert(QStringLiteral("job_increasement"), QString::number(2000 + i));
        child.insert(QStringLiteral("job_name"), QStringLiteral("Rendering 1 camera %1.max").arg(i + 1));
        child.insert(QStringLiteral("rel_job_id"), QStringLiteral("J10"));
        child.insert(QStringLiteral("has_child"), 0);
        jobs.append(child);
    }
    return jobs;
}

QJsonArray RenderJobRoutes::demoTasks()
{
    QJsonArray tasks;
    for (const QJsonValue& value : demoJobs()) {
        const QJsonObject job = value.toObject();
        const QString jobId = text(job.value(kJobId));
        const int jobStatus = job.value(kJobStatus).toInt();
        for (int i = 0; i < 4; ++i) {
            // Task states that fit their job: all done when completed, one failed when failed, and so on.
            int status = 0;
            if (jobStatus == 4)
                status = 2;
            else if (jobStatus == 1)
                status = i == 0 ? 2 : (i == 1 ? 1 : 0);
            else if (jobStatus == 7)
                status = i == 0 ? 3 : 2;
            const int start = i * 10 + 1;
            tasks.append(QJsonObject{{kTaskId, QStringLiteral("%1T%2").arg(jobId).arg(i)},
                                     {kJobId, jobId},
                                     {QStringLiteral("task_seqid"), QString::number(i + 1)},
                                     {QStringLiteral("frame_range"), QStringLiteral("%1-%2").arg(start).arg(start + 9)},
                                     {kTaskStatus, status},
                                     {QStringLiteral("task_is_timeout"), 0},
                                     {QStringLiteral("total_time"), status == 2 ? 59 + i * 60 : 0},
                                     {QStringLiteral("current_render_time"), status == 1 ? 65 : 0},
                                     {QStringLiteral("task_start_time"), QStringLiteral("2026-12-20 10:0%1:00").arg(i)},
                                     {QStringLiteral("task_end_time"), QString()},
                                     {QStringLiteral("task_cost"), QStringLiteral("0.5")},
                                     {QStringLiteral("task_cost_unit"), QStringLiteral("Credit")},
                                     {QStringLiteral("exit_code"), status == 3 ? 139 : 0}});
        }
    }
    return tasks;
}

} // namespace localfarm
