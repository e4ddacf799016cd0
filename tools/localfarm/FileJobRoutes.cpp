#include "FileJobRoutes.h"

#include "FarmState.h"

namespace localfarm {

namespace {

QString startJob(FarmState* s, const QString& kind, const QString& path)
{
    const QMutexLocker lock(&s->mutex);
    AsyncJob job;
    job.kind = kind;
    job.pollsLeft = s->pollsBeforeEnd;
    job.finalStatus = s->asyncFinalStatus;
    job.path = path;
    job.layers = QStringLiteral("layer1");
    const QString id = kind.left(1).toUpper() + QString::number(s->nextAsyncId++);
    s->asyncJobs.insert(id, job);
    return id;
}

/// The status of every listed id ("id[0]", "id[1]", ...) of one kind; a job ends after its polls run out.
QList<QPair<QString, QJsonObject>> statuses(FarmState* s, const QString& kind, const HttpRequest& request)
{
    QList<QPair<QString, QJsonObject>> result;
    const QMutexLocker lock(&s->mutex);
    for (const auto& pair : request.params) {
        if (!pair.first.startsWith(QLatin1String("id[")))
            continue;
        auto it = s->asyncJobs.find(pair.second);
        if (it == s->asyncJobs.end() || it->kind != kind)
            continue;
        QJsonObject item;
        if (it->pollsLeft > 0) {
            --it->pollsLeft;
            item.insert(QStringLiteral("status"), 1);
        } else {
            item.insert(QStringLiteral("status"), it->finalStatus);
            item.insert(QStringLiteral("path"), it->path);
            item.insert(QStringLiteral("layers"), it->layers);
        }
        result.append({pair.second, item});
    }
    return result;
}

} // namespace

FileJobRoutes::FileJobRoutes(HttpServer& server, FarmState& state)
{
    FarmState* s = &state;
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    server.route(post, QStringLiteral("/api/web/v1/file/extract"),
                 s->guarded([](const HttpRequest&) { return FarmState::ok(QJsonObject()); }));
    server.route(post, QStringLiteral("/api/file/check"), s->guarded([](const HttpRequest& request) {
        QJsonArray files;
        for (const auto& pair : request.params) {
            if (pair.first.endsWith(QLatin1String("[id]"))) {
                QJsonObject file;
                file.insert(QStringLiteral("id"), pair.second);
                file.insert(QStringLiteral("check"), 0);
                files.append(file);
            }
        }
        return FarmState::ok(files);
    }));
    server.route(post, QStringLiteral("/api/web/v1/file/async_extract"), s->guarded([s](const HttpRequest& request) {
        QJsonObject data;
        data.insert(QStringLiteral("id"),
                    startJob(s, QStringLiteral("extract"), request.param(QStringLiteral("dest"))));
        return FarmState::ok(data);
    }));
    server.route(post, QStringLiteral("/api/web/v1/file/async_check"), s->guarded([s](const HttpRequest&) {
        QJsonObject data;
        data.insert(QStringLiteral("id"), startJob(s, QStringLiteral("check"), QString()));
        return FarmState::ok(data);
    }));
    server.route(post, QStringLiteral("/api/web/v1/file/async_archive_job_output"),
                 s->guarded([s](const HttpRequest& request) {
                     const QString jobId = request.param(QStringLiteral("job_id"));
                     QJsonObject job;
                     job.insert(QStringLiteral("id"),
                                startJob(s, QStringLiteral("archive"),
                                         QString(QStringLiteral("/archive/") + jobId + QStringLiteral(".zip"))));
                     QJsonObject data;
                     data.insert(jobId, job);
                     return FarmState::ok(data);
                 }));
    for (const QString& kind : {QStringLiteral("extract"), QStringLiteral("archive")}) {
        server.route(get, QStringLiteral("/api/web/v1/file/async_%1_list").arg(kind),
                     s->guarded([s, kind](const HttpRequest& request) {
                         QJsonObject data;
                         for (const auto& pair : statuses(s, kind, request))
                             data.insert(pair.first, pair.second);
                         return FarmState::ok(data);
                     }));
    }
    server.route(get, QStringLiteral("/api/web/v1/file/async_check_list"), s->guarded([s](const HttpRequest& request) {
        QJsonArray data;
        for (const auto& pair : statuses(s, QStringLiteral("check"), request)) {
            QJsonObject item = pair.second;
            item.insert(QStringLiteral("id"), pair.first);
            data.append(item);
        }
        return FarmState::ok(data);
    }));
}

} // namespace localfarm
