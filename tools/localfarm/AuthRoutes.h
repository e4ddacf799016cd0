#pragma once

namespace localfarm {

class HttpServer;
struct FarmState;

/// Log-in, log-out, user information, the authorisation key and the region list.
class AuthRoutes
{
public:
    AuthRoutes(HttpServer& server, FarmState& state);
};

} // namespace localfarm
