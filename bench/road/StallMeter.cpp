#include "StallMeter.h"

#include "StallStacks.h"

#include <QtGlobal>

#include <cstdio>
#include <ctime>

namespace {

/// With KILN_STALL_TRACE set, each stall over the goal (or over the value it gives, in ms) is printed with the
/// monotonic clock's time at its end, so that it can be found in a profile recorded on that clock
/// (perf record -k CLOCK_MONOTONIC).
void traceStall(qint64 stallMs)
{
    static const bool tracing = qEnvironmentVariableIsSet("KILN_STALL_TRACE");
    static const int limitMs = qEnvironmentVariableIntValue("KILN_STALL_TRACE");
    if (!tracing || stallMs <= (limitMs > 0 ? limitMs : StallMeter::kStallGoalMs))
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "stall %lld ms ending at %lld.%06ld\n", static_cast<long long>(stallMs),
                 static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
}

} // namespace

StallMeter::StallMeter()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.setTimerType(Qt::PreciseTimer);
}

StallMeter::~StallMeter() = default;

void StallMeter::start()
{
    m_clock.start();
    m_last = 0;
    m_worstPerSecond.clear();
    m_msOverGoal = 0;
    m_stallsOverGoal = 0;
    m_timer.start(kTickMs);
    if (qEnvironmentVariableIsSet("KILN_STALL_STACKS")) {
        const int limitMs = qEnvironmentVariableIntValue("KILN_STALL_STACKS");
        m_stacks = std::make_unique<StallStacks>(limitMs > 0 ? limitMs : kStallGoalMs, kTickMs);
    }
}

void StallMeter::stop()
{
    m_timer.stop();
    if (m_stacks) {
        m_stacks->stopAndPrint();
        m_stacks.reset();
    }
}

qint64 StallMeter::worstMs() const
{
    qint64 worst = 0;
    for (qint64 stall : m_worstPerSecond)
        worst = qMax(worst, stall);
    return worst;
}

int StallMeter::secondsOver(qint64 limitMs) const
{
    int seconds = 0;
    for (qint64 stall : m_worstPerSecond)
        seconds += stall > limitMs ? 1 : 0;
    return seconds;
}

void StallMeter::tick()
{
    const qint64 now = m_clock.elapsed();
    const qint64 stall = qMax<qint64>(0, now - m_last - kTickMs);
    m_last = now;
    if (m_stacks)
        m_stacks->beat();
    traceStall(stall);
    if (stall > kStallGoalMs) {
        m_msOverGoal += stall;
        ++m_stallsOverGoal;
    }
    qint64& worst = m_worstPerSecond[now / 1000];
    worst = qMax(worst, stall);
}

void report(const char* name, const StallMeter& meter)
{
    const long long goal = StallMeter::kStallGoalMs;
    std::printf("%-34s worst stall %6lld ms, %6lld ms in %4d stalls over %lld ms, %4d of %4lld s with one (goal: no "
                "stall over %lld ms)\n",
                name, static_cast<long long>(meter.worstMs()), static_cast<long long>(meter.msInStallsOverGoal()),
                meter.stallsOverGoal(), goal, meter.secondsOver(goal), static_cast<long long>(meter.seconds() + 1),
                goal);
    std::fflush(stdout);
}
