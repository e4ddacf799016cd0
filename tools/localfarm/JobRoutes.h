#pragma once

namespace localfarm {

class HttpServer;
struct FarmState;

/// Jobs, tasks, tags, projects, pools, transfer settings, error codes, announcements and advertisements.
class JobRoutes
{
public:
    JobRoutes(HttpServer& server, FarmState& state);
};

} // namespace localfarm
