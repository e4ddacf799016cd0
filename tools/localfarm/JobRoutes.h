#pragma once

namespace localfarm {

class HttpServer;
struct FarmState;

/// Job and task operations answered plainly, tags, projects, pools, transfer settings, error codes, announcements
/// and advertisements; the job and task lists are RenderJobRoutes'.
class JobRoutes
{
public:
    JobRoutes(HttpServer& server, FarmState& state);
};

} // namespace localfarm
