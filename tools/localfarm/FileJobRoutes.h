#pragma once

namespace localfarm {

class HttpServer;
struct FarmState;

/// File check and the asynchronous extraction, archive and file-check jobs with their status lists.
class FileJobRoutes
{
public:
    FileJobRoutes(HttpServer& server, FarmState& state);
};

} // namespace localfarm
