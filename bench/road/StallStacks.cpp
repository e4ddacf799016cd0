#include "StallStacks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr qint64 kNsPerMs = 1000 * 1000;
/// How often a late thread's stack is taken: often enough to tell a stall of many short waits from one long one.
constexpr qint64 kSampleEveryNs = 20 * kNsPerMs;
/// Enough for the longest stall seen (about 3 s) at that rate.
constexpr int kMostStacksAStall = 400;
/// A thread that does not take its signal in this time (it ended, or waits on and on) is left out.
constexpr qint64 kLongestWalkNs = 5000 * kNsPerMs;
/// The deepest stack taken; the GUI thread's stacks in a stall are about 30 frames deep.
constexpr int kDepth = 64;
/// The frames of the signal handler and of the kernel's return trampoline, above the interrupted code.
constexpr int kHandlerFrames = 2;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
}

/// The one walk in flight: filled by the handler on the walked thread, read by the watchdog.
struct Walk
{
    void* frames[kDepth];
    std::atomic<pid_t> thread{0}; // a signal that arrives after its walk was given up finds another thread here
    std::atomic<int> depth{-1};
};
Walk g_walk;
std::mutex g_walkMutex; // one walk at a time, whichever meter asks

void onWalkSignal(int)
{
    const int saved = errno;
    if (g_walk.thread.load(std::memory_order_acquire) == gettid())
        g_walk.depth.store(backtrace(g_walk.frames, kDepth), std::memory_order_release);
    errno = saved;
}

int walkSignal()
{
    return SIGRTMIN + 4;
}

void installWalkHandler()
{
    // The first walk loads the unwinder, which allocates: done here, not inside a handler.
    void* prime[4];
    backtrace(prime, 4);
    struct sigaction action
    {
    };
    action.sa_handler = onWalkSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(walkSignal(), &action, nullptr);
}

QString readProcText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

/// "name[tid] state wait-channel" of every thread of the process, those not asleep in their event loop first; the
/// threads running or in an uninterruptible wait (a disk) go into @p busyThreads.
QString threadStates(QVector<pid_t>& busyThreads)
{
    QStringList busy, idle;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = tasks.filePath(tid);
        const QString stat = readProcText(folder + QStringLiteral("/stat"));
        const QString state = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2, 1);
        const QString channel = readProcText(folder + QStringLiteral("/wchan"));
        const QString line =
            QStringLiteral("%1[%2] %3 %4").arg(readProcText(folder + QStringLiteral("/comm")), tid, state, channel);
        const bool waitingForEvents = state == QLatin1String("S")
                                      && (channel.contains(QLatin1String("poll"))
                                          || channel.contains(QLatin1String("epoll")) || channel == QLatin1String("0"));
        (waitingForEvents ? idle : busy) << line;
        if (state == QLatin1String("D") || state == QLatin1String("R"))
            busyThreads << tid.toInt();
    }
    return (busy + idle).join(QStringLiteral("; "));
}

/// Where an address lies: the file it was loaded from and its offset in that file as addr2line reads it.
struct Place
{
    QString file;
    quintptr offset = 0;
};

Place placeOf(void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
        return {};
    QString file = QString::fromLocal8Bit(map->l_name);
    if (file.isEmpty())
        file = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return {file, reinterpret_cast<quintptr>(address) - map->l_addr};
}

/// "function (file:line)" of each address, inlined callers on lines of their own, named by addr2line.
QHash<void*, QString> nameFrames(const QVector<void*>& addresses)
{
    QMap<QString, QVector<void*>> byFile;
    QHash<void*, Place> places;
    for (void* address : addresses) {
        const Place place = placeOf(address);
        places.insert(address, place);
        byFile[place.file] << address;
    }
    QHash<void*, QString> names;
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
        if (it.key().isEmpty())
            continue; // outside every loaded file: left "??"
        QStringList arguments{QStringLiteral("-a"),
                              QStringLiteral("-f"),
                              QStringLiteral("-C"),
                              QStringLiteral("-i"),
                              QStringLiteral("-p"),
                              QStringLiteral("-e"),
                              it.key()};
        for (void* address : it.value())
            arguments << QStringLiteral("0x%1").arg(places[address].offset, 0, 16);
        QProcess addr2line;
        addr2line.start(QStringLiteral("addr2line"), arguments);
        addr2line.waitForFinished(-1);
        // -a -p: each address starts a line "0x...: function at file:line"; inlined callers follow it as
        // " (inlined by) function at file:line".
        int index = -1;
        for (const QString& line : QString::fromLocal8Bit(addr2line.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("0x")) && ++index < it.value().size())
                names[it.value()[index]] = line.mid(line.indexOf(QLatin1String(": ")) + 2);
            else if (!line.isEmpty() && index >= 0 && index < it.value().size())
                names[it.value()[index]] += QLatin1Char('\n') + line.trimmed();
        }
        // Build folders name their sources behind "..": the path from the source tree's root is enough.
        static const QRegularExpression buildPath(QStringLiteral("\\S*\\.\\./"));
        for (void* address : it.value()) {
            QString& name = names[address];
            name.replace(buildPath, QString());
            name = QStringLiteral("%1 in %2")
                       .arg(name.isEmpty() ? QStringLiteral("??") : name, QFileInfo(it.key()).fileName());
        }
    }
    return names;
}

} // namespace

StallStacks::StallStacks(qint64 limitMs, qint64 tickMs)
    : m_limitNs(limitMs * kNsPerMs)
    , m_tickNs(tickMs * kNsPerMs)
    , m_tid(gettid())
    , m_lastBeatNs(monotonicNs())
{
    installWalkHandler();
    m_watchdog = std::thread([this] { watch(); });
}

StallStacks::~StallStacks()
{
    stopWatchdog();
}

void StallStacks::stopWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    if (m_watchdog.joinable())
        m_watchdog.join();
}

void StallStacks::beat()
{
    m_lastBeatNs.store(monotonicNs(), std::memory_order_release);
}

void StallStacks::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Stall current;
    bool late = false;
    qint64 nextSampleNs = 0;
    while (!m_stopped.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_stop; })) {
        const qint64 lastBeatNs = m_lastBeatNs.load(std::memory_order_acquire);
        if (late && lastBeatNs != current.startNs) {
            current.lengthMs = (lastBeatNs - current.startNs - m_tickNs) / kNsPerMs;
            m_stalls << current;
            late = false;
        }
        const qint64 nowNs = monotonicNs();
        if (!late && nowNs - lastBeatNs - m_tickNs > m_limitNs) {
            current = Stall{lastBeatNs, 0, {}};
            late = true;
            nextSampleNs = nowNs;
        }
        if (late && nowNs >= nextSampleNs && current.stacks.size() < kMostStacksAStall) {
            lock.unlock();
            sample(current, nowNs);
            lock.lock();
            nextSampleNs = monotonicNs() + kSampleEveryNs;
        }
    }
    if (late) { // still late when the run ended: counted up to now
        current.lengthMs = (monotonicNs() - current.startNs - m_tickNs) / kNsPerMs;
        m_stalls << current;
    }
}

void StallStacks::sample(Stall& stall, qint64 nowNs)
{
    Stack stack;
    stack.atMs = (nowNs - stall.startNs) / kNsPerMs;
    stack.thread = m_tid;
    QVector<pid_t> busyThreads;
    if (stall.stacks.isEmpty())
        stack.threadStates = threadStates(busyThreads);
    stack.frames = walk(m_tid);
    stall.stacks << stack;
    // What the others that run or wait for a disk are doing: often what the late thread waits for.
    for (const pid_t busy : busyThreads) {
        if (busy != m_tid && busy != gettid())
            stall.stacks << Stack{stack.atMs, busy, QString(), walk(busy)};
    }
}

QVector<void*> StallStacks::walk(pid_t thread)
{
    const std::lock_guard<std::mutex> walking(g_walkMutex);
    g_walk.depth.store(-1, std::memory_order_relaxed);
    g_walk.thread.store(thread, std::memory_order_release);
    if (syscall(SYS_tgkill, getpid(), thread, walkSignal()) != 0)
        return {};
    // A thread in an uninterruptible wait (a disk) takes the signal when the wait ends; its stack then still shows
    // the call that waited.
    const qint64 giveUpNs = monotonicNs() + kLongestWalkNs;
    while (g_walk.depth.load(std::memory_order_acquire) < 0 && monotonicNs() < giveUpNs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_walk.thread.store(0, std::memory_order_release);
    const int depth = g_walk.depth.load(std::memory_order_acquire);
    QVector<void*> frames;
    for (int i = kHandlerFrames; i < depth; ++i) // return addresses point behind their call: back into it
        frames << static_cast<char*>(g_walk.frames[i]) - (i > kHandlerFrames ? 1 : 0);
    return frames;
}

void StallStacks::stopAndPrint()
{
    stopWatchdog();
    QVector<void*> addresses;
    for (const Stall& stall : m_stalls)
        for (const Stack& stack : stall.stacks)
            addresses += stack.frames;
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const QHash<void*, QString> names = nameFrames(addresses);
    for (const Stall& stall : m_stalls)
        printStall(stall, names);
    std::fflush(stderr);
    m_stalls.clear();
}

void StallStacks::printStall(const Stall& stall, const QHash<void*, QString>& names) const
{
    const qint64 nsPerS = 1000 * kNsPerMs;
    std::fprintf(stderr, "stall %lld ms from monotonic %lld.%06lld (measured thread %d), %d stacks:\n",
                 static_cast<long long>(stall.lengthMs), static_cast<long long>(stall.startNs / nsPerS),
                 static_cast<long long>(stall.startNs % nsPerS / 1000), static_cast<int>(m_tid),
                 static_cast<int>(stall.stacks.size()));
    for (int first = 0; first < stall.stacks.size();) {
        int last = first;
        const Stack& stack = stall.stacks[first];
        while (last + 1 < stall.stacks.size() && stall.stacks[last + 1].thread == stack.thread
               && stall.stacks[last + 1].frames == stack.frames)
            ++last;
        if (!stack.threadStates.isEmpty())
            std::fprintf(stderr, "  threads at +%lld ms: %s\n", static_cast<long long>(stack.atMs),
                         qPrintable(stack.threadStates));
        std::fprintf(stderr, "  thread %d, %dx, +%lld to +%lld ms:\n", static_cast<int>(stack.thread), last - first + 1,
                     static_cast<long long>(stack.atMs), static_cast<long long>(stall.stacks[last].atMs));
        for (int i = 0; i < stack.frames.size(); ++i) {
            QString name = names.value(stack.frames[i], QStringLiteral("??"));
            std::fprintf(stderr, "    #%-2d %s\n", i,
                         qPrintable(name.replace(QLatin1Char('\n'), QStringLiteral("\n          "))));
        }
        first = last + 1;
    }
}
