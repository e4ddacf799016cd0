#pragma once

namespace localfarm {

class HttpServer;
struct FarmState;

/**
 * What the main window asks for at start and on its timers: the user information with the balances, the
 * announcements (added to the shared "api.php" route), the portal key with its redirect page, the error-code
 * table and the transfer secret.
 */
class FrameRoutes
{
public:
    FrameRoutes(HttpServer& server, FarmState& state);
};

} // namespace localfarm
