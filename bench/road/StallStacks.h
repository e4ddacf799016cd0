#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <sys/types.h>
#include <thread>

/**
 * The stacks of a thread while it is late: a watchdog thread of its own sees the measured thread's beats stop and,
 * once they are late by more than the limit, takes its stack every 20 ms until it beats again (a signal
 * whose handler walks the stack on the measured thread itself), with the kernel's state of every thread of the
 * process beside the first and the stacks of those that then run or wait for a disk. The stacks are named only when
 * printed, after the run, so that the run pays no more than the walks.
 */
class StallStacks
{
public:
    /// Made on the measured thread, which then calls beat() at each of its ticks of tickMs.
    StallStacks(qint64 limitMs, qint64 tickMs);
    ~StallStacks();
    StallStacks(const StallStacks&) = delete;
    StallStacks& operator=(const StallStacks&) = delete;

    void beat();
    /// Stops the watchdog and prints each stall over the limit with its stacks, identical ones counted once.
    void stopAndPrint();

private:
    struct Stack
    {
        qint64 atMs = 0; // from the stall's start
        pid_t thread = 0;
        QString threadStates; // the first of a stall: every thread's kernel state
        QVector<void*> frames;
    };
    struct Stall
    {
        qint64 startNs = 0; // the last beat before it, on the monotonic clock
        qint64 lengthMs = 0;
        QVector<Stack> stacks;
    };

    void stopWatchdog();
    void watch();
    void sample(Stall& stall, qint64 nowNs);
    static QVector<void*> walk(pid_t thread);
    void printStall(const Stall& stall, const QHash<void*, QString>& names) const;

    const qint64 m_limitNs;
    const qint64 m_tickNs;
    const pid_t m_tid;
    std::atomic<qint64> m_lastBeatNs;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    QVector<Stall> m_stalls; // written by the watchdog only, read once it has ended
    std::thread m_watchdog;
};
