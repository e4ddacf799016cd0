#include "tarn_c_timing.h"

#include <atomic>

namespace tarn_timing {
namespace {
constexpr int DefaultStartupCheckMs = 5000;
constexpr int DefaultPoolIdleMs = 15000;
constexpr int DefaultMonitorPeriodMs = 1000;
constexpr int DefaultMonitorConnectionPauseMs = 100;
constexpr int DefaultConnectAnswerTimeoutMs = 30000;
constexpr int DefaultFtpProgressPeriodMs = 1000;

std::atomic<int> g_startupCheckMs{DefaultStartupCheckMs};
std::atomic<int> g_poolIdleMs{DefaultPoolIdleMs};
std::atomic<int> g_monitorPeriodMs{DefaultMonitorPeriodMs};
std::atomic<int> g_monitorConnectionPauseMs{DefaultMonitorConnectionPauseMs};
std::atomic<int> g_connectAnswerTimeoutMs{DefaultConnectAnswerTimeoutMs};
std::atomic<int> g_ftpProgressPeriodMs{DefaultFtpProgressPeriodMs};
} // namespace

int startupCheckMs()
{
    return g_startupCheckMs;
}
void setStartupCheckMs(int ms)
{
    g_startupCheckMs = ms;
}
int poolIdleMs()
{
    return g_poolIdleMs;
}
void setPoolIdleMs(int ms)
{
    g_poolIdleMs = ms;
}
int monitorPeriodMs()
{
    return g_monitorPeriodMs;
}
void setMonitorPeriodMs(int ms)
{
    g_monitorPeriodMs = ms;
}
int monitorConnectionPauseMs()
{
    return g_monitorConnectionPauseMs;
}
void setMonitorConnectionPauseMs(int ms)
{
    g_monitorConnectionPauseMs = ms;
}
int connectAnswerTimeoutMs()
{
    return g_connectAnswerTimeoutMs;
}
void setConnectAnswerTimeoutMs(int ms)
{
    g_connectAnswerTimeoutMs = ms;
}
int ftpProgressPeriodMs()
{
    return g_ftpProgressPeriodMs;
}
void setFtpProgressPeriodMs(int ms)
{
    g_ftpProgressPeriodMs = ms;
}

void resetAll()
{
    g_startupCheckMs = DefaultStartupCheckMs;
    g_poolIdleMs = DefaultPoolIdleMs;
    g_monitorPeriodMs = DefaultMonitorPeriodMs;
    g_monitorConnectionPauseMs = DefaultMonitorConnectionPauseMs;
    g_connectAnswerTimeoutMs = DefaultConnectAnswerTimeoutMs;
    g_ftpProgressPeriodMs = DefaultFtpProgressPeriodMs;
}

} // namespace tarn_timing
