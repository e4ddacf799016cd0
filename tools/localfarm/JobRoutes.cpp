#include "JobRoutes.h"

#include "FarmState.h"

#include <QJsonDocument>

namespace localfarm {

namespace {

/// Requests that only need an accepted answer.
const char* const kPlainPosts[] = {
    "/api/web/v1/job/stop",
    "/api/web/v1/job/fast",
    "/api/web/v1/job/delete",
    "/api/web/v1/job/restart",
    "/api/web/v1/job/recover",
    "/api/web/v1/job/create_tag",
    "/api/web/v1/job/delete_tag",
    "/api/web/v1/job/update_tag",
    "/api/web/v1/job/update_auto_download",
    "/api/web/v1/job/repair",
    "/api/web/v1/job/update_priority",
    "/api/web/v1/job/accelerate",
    "/api/web/v1/task/skip",
    "/api/web/v1/task/reset",
    "/api/web/v1/task/reset_failed",
    "/api/web/v1/ftp/login",
    "/api/web/v1/task/output_files",
    "/api/web/v1/task/multi_task_output_files",
};
const char* const kPlainGets[] = {
    "/api/web/v1/job/info",
    "/api/web/v1/job/tags",
    "/api/web/v1/job/preview_split_images",
    "/api/web/v1/job/job_analysis_result",
    "/api/web/v1/task/log",
    "/api/web/v1/task/capture_screen",
    "/api/web/v1/task/output_files",
    "/api/web/v1/task/multi_task_output_files",
    "/api/web/v1/pool/list",
    "/api/web/v1/server/transmission_type",
    "/api/web/v1/server/transmission_secret",
    "/api/web/v1/server/error_codes",
};

} // namespace

JobRoutes::JobRoutes(HttpServer& server, FarmState& state)
{
    FarmState* s = &state;
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    for (const char* path : kPlainPosts)
        server.route(post, QString::fromLatin1(path),
                     s->guarded([](const HttpRequest&) { return FarmState::ok(QJsonObject()); }));
    for (const char* path : kPlainGets)
        server.route(get, QString::fromLatin1(path),
                     s->guarded([](const HttpRequest&) { return FarmState::ok(QJsonObject()); }));

    server.route(get, QStringLiteral("/api/web/v1/job/output_files2"), s->guarded([](const HttpRequest& request) {
        QJsonObject data;
        data.insert(QStringLiteral("files"), QJsonArray());
        data.insert(QStringLiteral("callback_data"), request.param(QStringLiteral("callback_data")));
        return FarmState::ok(data);
    }));
    server.route(post, QStringLiteral("/api/web/v1/job/submit"), s->guarded([s](const HttpRequest& request) {
        const QJsonDocument job = QJsonDocument::fromJson(request.param(QStringLiteral("job")).toUtf8());
        if (job.isNull())
            return FarmState::refusal(2, QStringLiteral("job is not JSON"));
        const QMutexLocker lock(&s->mutex);
        const QString id = QString::number(100000 + s->jobs.size());
        QJsonObject entry;
        entry.insert(QStringLiteral("id"), id);
        entry.insert(QStringLiteral("status"), 1);
        entry.insert(QStringLiteral("company_user"), request.param(QStringLiteral("company_user")));
        s->jobs.append(entry);
        QJsonObject data;
        data.insert(QStringLiteral("job_id"), QJsonArray{id});
        return FarmState::ok(data);
    }));
    server.route(get, QStringLiteral("/api/web/v1/project/list"), s->guarded([s](const HttpRequest&) {
        const QMutexLocker lock(&s->mutex);
        return FarmState::ok(s->projects);
    }));
    // Announcements and advertisements share one path and are asked for before log-in.
    server.route(get, QStringLiteral("/api.php"), [](const HttpRequest& request) {
        if (request.param(QStringLiteral("op")) == QLatin1String("get_announce"))
            return FarmState::ok(QJsonArray());
        QJsonObject data;
        data.insert(QStringLiteral("title"), QStringLiteral("Local farm"));
        return FarmState::ok(data);
    });
}

} // namespace localfarm
