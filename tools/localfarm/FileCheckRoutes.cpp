#include "FileCheckRoutes.h"

#include "FarmState.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace localfarm {

namespace {

const QString kCheckPath = QStringLiteral("/api/web/v1/file/async_check");
const QString kCheckListPath = QStringLiteral("/api/web/v1/file/async_check_list");

struct CheckedFile
{
    QString path;
    QString size;
    QString id;
};

/// "files[<i>][path|size|id]" of the request, by index.
QMap<int, CheckedFile> filesOf(const HttpRequest& request)
{
    QMap<int, CheckedFile> files;
    for (const auto& pair : request.params) {
        if (!pair.first.startsWith(QLatin1String("files[")))
            continue;
        const int close = pair.first.indexOf(QLatin1Char(']'));
        bool ok = false;
        const int index = pair.first.mid(6, close - 6).toInt(&ok);
        if (!ok)
            continue;
        const QString field = pair.first.mid(close + 1);
        CheckedFile& file = files[index];
        if (field == QLatin1String("[path]"))
            file.path = pair.second;
        else if (field == QLatin1String("[size]"))
            file.size = pair.second;
        else if (field == QLatin1String("[id]"))
            file.id = pair.second;
    }
    return files;
}

/// True when @p folder holds @p file with its size; a path that climbs out of the folder is never held.
bool isHeld(const QString& folder, const CheckedFile& file)
{
    if (folder.isEmpty())
        return false;
    const QString relative = QString(file.path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return false;
    const QFileInfo info(QDir::cleanPath(folder + QLatin1Char('/') + relative));
    bool ok = false;
    const qint64 size = file.size.toLongLong(&ok);
    return ok && info.isFile() && info.size() == size;
}

QJsonObject replyObject(const HttpResponse& response)
{
    return QJsonDocument::fromJson(response.body).object();
}

} // namespace

FileCheckRoutes::FileCheckRoutes(HttpServer& server, FarmState& state)
{
    FarmState* s = &state;
    const HttpServer::Handler start = server.handler(QStringLiteral("POST"), kCheckPath);
    const HttpServer::Handler list = server.handler(QStringLiteral("GET"), kCheckListPath);

    server.route(QStringLiteral("POST"), kCheckPath, s->guarded([s, start](const HttpRequest& request) {
        const HttpResponse response = start(request);
        const QJsonObject reply = replyObject(response);
        if (reply.value(QStringLiteral("ret")).toInt(-1) != 0)
            return response;
        const QString user = s->userOf(request);
        const QString folder = s->storageFolder(user);
        QJsonArray answers;
        for (const CheckedFile& file : filesOf(request)) {
            answers.append(
                QJsonObject{{QStringLiteral("id"), file.id}, {QStringLiteral("check"), isHeld(folder, file)}});
        }
        const QString id = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString();
        const QMutexLocker lock(&s->mutex);
        s->checkAnswers.insert(id, answers);
        // The storage's answers are known now: the first poll reports the check done.
        const auto job = s->asyncJobs.find(id);
        if (!folder.isEmpty() && job != s->asyncJobs.end())
            job->pollsLeft = 0;
        return response;
    }));

    server.route(QStringLiteral("GET"), kCheckListPath, s->guarded([s, list](const HttpRequest& request) {
        const HttpResponse response = list(request);
        QJsonObject reply = replyObject(response);
        if (reply.value(QStringLiteral("ret")).toInt(-1) != 0)
            return response;
        QJsonArray items = reply.value(QStringLiteral("data")).toArray();
        const QMutexLocker lock(&s->mutex);
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            if (item.value(QStringLiteral("status")).toInt() != 2)
                continue;
            // Kept after the first report: polls in flight together may both see the end, in either order.
            item.insert(QStringLiteral("files"), s->checkAnswers.value(item.value(QStringLiteral("id")).toString()));
            items[i] = item;
        }
        return FarmState::ok(items);
    }));
}

} // namespace localfarm
