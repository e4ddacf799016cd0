#pragma once

namespace localfarm {

class HttpServer;
struct FarmState;

/**
 * The server file check (async_check and its status list) answered from what the user's storage really holds:
 * a file is held when "<user's storage folder>/<path>" is a file of the given size. It extends the asynchronous
 * job routes, so the check still ends after the configured polls with the configured status; a check that ends
 * with status 2 carries "files": [{"id", "check"}] in its status item.
 */
class FileCheckRoutes
{
public:
    FileCheckRoutes(HttpServer& server, FarmState& state);
};

} // namespace localfarm
