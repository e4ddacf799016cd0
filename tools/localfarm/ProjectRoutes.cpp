#include "ProjectRoutes.h"

#include "FarmState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace localfarm {

namespace {

const int kBadParameterRet = 2;
const int kUnknownTagRet = 404;

QJsonObject pool(const QString& id, const QString& name, int type)
{
    return QJsonObject{
        {QStringLiteral("pool_id"), id}, {QStringLiteral("pool_name"), name}, {QStringLiteral("pool_type"), type}};
}

int indexOfTag(const QJsonArray& tags, const QString& id)
{
    for (int i = 0; i < tags.size(); ++i) {
        if (tags.at(i).toObject().value(QStringLiteral("tag_id")).toString() == id)
            return i;
    }
    return -1;
}

/// The tag a create or update request describes; an empty name or settings that are not a JSON object refuse it.
bool tagOf(const HttpRequest& request, QJsonObject* tag, QString* error)
{
    const QString name = request.param(QStringLiteral("tag_name"));
    const QString settings = request.param(QStringLiteral("tag_settings"));
    if (name.isEmpty()) {
        *error = QStringLiteral("tag_name is empty");
        return false;
    }
    if (!settings.isEmpty() && !QJsonDocument::fromJson(settings.toUtf8()).isObject()) {
        *error = QStringLiteral("tag_settings is not a JSON object");
        return false;
    }
    tag->insert(QStringLiteral("tag_id"), request.param(QStringLiteral("tag_id")));
    tag->insert(QStringLiteral("tag_name"), name);
    tag->insert(QStringLiteral("tag_settings"), settings);
    return true;
}

} // namespace

ProjectRoutes::ProjectRoutes(HttpServer& server, FarmState& state)
    : m_pools(defaultPools())
{
    FarmState* s = &state;
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    const HttpServer::Handler list = s->guarded([s](const HttpRequest&) {
        const QMutexLocker lock(&s->mutex);
        return FarmState::ok(s->projects);
    });
    server.route(get, QStringLiteral("/api/web/v1/job/tags"), list);
    server.route(get, QStringLiteral("/api/web/v1/project/list"), list);
    server.route(get, QStringLiteral("/api/web/v1/pool/list"),
                 s->guarded([this](const HttpRequest&) { return FarmState::ok(pools()); }));

    server.route(post, QStringLiteral("/api/web/v1/job/create_tag"), s->guarded([s](const HttpRequest& request) {
        QJsonObject tag;
        QString error;
        if (!tagOf(request, &tag, &error))
            return FarmState::refusal(kBadParameterRet, error);
        const QMutexLocker lock(&s->mutex);
        // The service keeps the client's id unless it has none, or one that is taken.
        QString id = tag.value(QStringLiteral("tag_id")).toString();
        if (id.isEmpty() || indexOfTag(s->projects, id) >= 0)
            id = QUuid::createUuid().toString(QUuid::Id128);
        tag.insert(QStringLiteral("tag_id"), id);
        s->projects.append(tag);
        return FarmState::ok(QJsonObject{{QStringLiteral("tag_id"), id}});
    }));
    server.route(post, QStringLiteral("/api/web/v1/job/update_tag"), s->guarded([s](const HttpRequest& request) {
        QJsonObject tag;
        QString error;
        if (!tagOf(request, &tag, &error))
            return FarmState::refusal(kBadParameterRet, error);
        const QMutexLocker lock(&s->mutex);
        const int index = indexOfTag(s->projects, tag.value(QStringLiteral("tag_id")).toString());
        if (index < 0)
            return FarmState::refusal(kUnknownTagRet, QStringLiteral("no such tag"));
        s->projects.replace(index, tag);
        return FarmState::ok(QJsonObject());
    }));
    server.route(post, QStringLiteral("/api/web/v1/job/delete_tag"), s->guarded([s](const HttpRequest& request) {
        const QMutexLocker lock(&s->mutex);
        const int index = indexOfTag(s->projects, request.param(QStringLiteral("tag_id")));
        if (index < 0)
            return FarmState::refusal(kUnknownTagRet, QStringLiteral("no such tag"));
        s->projects.removeAt(index);
        return FarmState::ok(QJsonObject());
    }));
}

QJsonArray ProjectRoutes::defaultPools()
{
    return QJsonArray{pool(QStringLiteral("cpu-1"), QStringLiteral("CPU pool"), 1),
                      pool(QStringLiteral("gpu-1"), QStringLiteral("GPU pool"), 3)};
}

QJsonArray ProjectRoutes::demoProjects()
{
    const QString pool = defaultPools().first().toObject().value(QStringLiteral("pool_id")).toString();
    const auto tag = [&pool](const char* id, const char* name, int type, const char* version) {
        const QJsonObject settings{{QStringLiteral("tag_type"), type},
                                   {QStringLiteral("tag_pool"), pool},
                                   {QStringLiteral("tag_sub_type"), 4096},
                                   {QStringLiteral("soft_version"), QLatin1String(version)},
                                   {QStringLiteral("output_dir"), QString()}};
        return QJsonObject{{QStringLiteral("tag_id"), QLatin1String(id)},
                           {QStringLiteral("tag_name"), QLatin1String(name)},
                           {QStringLiteral("tag_settings"),
                            QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact))}};
    };
    return QJsonArray{tag("demo-max", "Interior (3ds Max)", 0x1000, "3ds Max 2020"),
                      tag("demo-maya", "Product shot (Maya)", 0x2000, "Maya 2022"),
                      tag("demo-houdini", "Smoke (Houdini)", 0x4000, "Houdini 19.5"),
                      tag("demo-c4d", "Logo (Cinema 4D)", 0x8000, "Cinema 4D R25"),
                      tag("demo-clarisse", "Forest (Clarisse)", 0x10001, "Clarisse 4.0")};
}

void ProjectRoutes::setPools(const QJsonArray& pools)
{
    const QMutexLocker lock(&m_mutex);
    m_pools = pools;
}

QJsonArray ProjectRoutes::pools() const
{
    const QMutexLocker lock(&m_mutex);
    return m_pools;
}

} // namespace localfarm
