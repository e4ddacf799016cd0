#pragma once

#include "tarn_c_export.h"

/**
 * Intervals of the transfer client, in milliseconds. The defaults are the production values; tests shorten them
 * before they construct a client, so no test waits for a production interval.
 */
namespace tarn_timing {

/// Period of the start-up check and the age after which a request that has not started is withdrawn (5000).
TARN_C_EXPORT int startupCheckMs();
TARN_C_EXPORT void setStartupCheckMs(int ms);
/// Period of the connection pool's idle check and the idle age after which a connection is closed (15000).
TARN_C_EXPORT int poolIdleMs();
TARN_C_EXPORT void setPoolIdleMs(int ms);
/// Period of the progress monitor (1000).
TARN_C_EXPORT int monitorPeriodMs();
TARN_C_EXPORT void setMonitorPeriodMs(int ms);
/// Pause after measuring one UDT connection in the progress monitor (100).
TARN_C_EXPORT int monitorConnectionPauseMs();
TARN_C_EXPORT void setMonitorConnectionPauseMs(int ms);
/// How long a request waits for the server's connection answer before the task fails (30000).
TARN_C_EXPORT int connectAnswerTimeoutMs();
TARN_C_EXPORT void setConnectAnswerTimeoutMs(int ms);
/// Shortest time between two rate samples of an FTP transfer (1000).
TARN_C_EXPORT int ftpProgressPeriodMs();
TARN_C_EXPORT void setFtpProgressPeriodMs(int ms);
/// Puts every interval back to its production value.
TARN_C_EXPORT void resetAll();

} // namespace tarn_timing
