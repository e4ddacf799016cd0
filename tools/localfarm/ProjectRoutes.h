#pragma once

#include <QJsonArray>
#include <QMutex>

namespace localfarm {

class HttpServer;
struct FarmState;

/**
 * Projects (the service calls them tags) and node pools: the tag list and project list, create, update and delete
 * of a tag with its settings document, and the pool list. Tags live in FarmState::projects as
 * {"tag_id", "tag_name", "tag_settings"}; a refused change answers with the service's error document.
 */
class ProjectRoutes
{
public:
    ProjectRoutes(HttpServer& server, FarmState& state);

    /// The pools the pool list answers with: {"pool_id", "pool_name", "pool_type"} each.
    void setPools(const QJsonArray& pools);

    static QJsonArray defaultPools();
    /// A project of the demo account for each application the run command installs, so that a first log-in shows
    /// a project list and every sample has its project; each names the first of defaultPools().
    static QJsonArray demoProjects();

private:
    QJsonArray pools() const;

    mutable QMutex m_mutex;
    QJsonArray m_pools;
};

} // namespace localfarm
