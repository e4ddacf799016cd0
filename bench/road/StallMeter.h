#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QTimer>

#include <memory>

class StallStacks;

/**
 * The lateness of a 10 ms timer on the thread it lives on, kept per second of the run: how long that thread's
 * event loop was kept from its events. With KILN_STALL_STACKS set, the thread's stacks in each stall over the goal
 * (or over the value it gives, in ms) are printed on stderr when the meter stops.
 */
class StallMeter
{
public:
    static constexpr int kTickMs = 10;
    /// The goal the benchmarks print their figures against.
    static constexpr qint64 kStallGoalMs = 100;

    StallMeter();
    ~StallMeter();

    void start();
    void stop();

    qint64 worstMs() const;
    int secondsOver(qint64 limitMs) const;
    /// The time spent in stalls longer than the goal, each counted whole.
    qint64 msInStallsOverGoal() const { return m_msOverGoal; }
    int stallsOverGoal() const { return m_stallsOverGoal; }
    qint64 seconds() const { return m_clock.elapsed() / 1000; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    QMap<qint64, qint64> m_worstPerSecond;
    qint64 m_msOverGoal = 0;
    int m_stallsOverGoal = 0;
    std::unique_ptr<StallStacks> m_stacks;
};

/// Prints one line: the worst stall, the time in stalls over the goal and the seconds with one, against the goal.
void report(const char* name, const StallMeter& meter);
