#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QTimer>

/**
 * The lateness of a 10 ms timer on the thread it lives on, kept per second of the run: how long that thread's
 * event loop was kept from its events.
 */
class StallMeter
{
public:
    static constexpr int kTickMs = 10;
    /// The goal the benchmarks print their figures against.
    static constexpr qint64 kStallGoalMs = 100;

    StallMeter();

    void start();
    void stop() { m_timer.stop(); }

    qint64 worstMs() const;
    int secondsOver(qint64 limitMs) const;
    qint64 seconds() const { return m_clock.elapsed() / 1000; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    QMap<qint64, qint64> m_worstPerSecond;
};

/// Prints one line: the worst stall and the seconds with a stall over the goal, against the goal.
void report(const char* name, const StallMeter& meter);
