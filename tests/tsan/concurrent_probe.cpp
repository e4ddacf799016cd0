// A probe for scripts/run-tsan.sh: our functions run on the pool by QtConcurrent's map and reduce, once with a
// data race of our own and once with only the hand-offs Qt makes, so that the test beside it can show which of the
// two the sanitizer reports under the run's suppressions and preloaded shim.
//   tsan_concurrent_probe blockingMapped|mappedReduced racing|handedOver
// Prints the sum of the mapped values.
#include <QDeadlineTimer>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kValues = 512;

// A plain counter that every racing call changes without a lock: the race the sanitizer must report.
int unguardedCalls = 0;

// The threads that have run a call. Counted with relaxed atomics, which order nothing: the calls stay unordered.
std::atomic<int> threadsSeen{0};
thread_local bool threadCounted = false;

// Holds the first call until a second thread has made one, so that the calls surely run on two threads.
void meetSecondThread(int value)
{
    if (!threadCounted) {
        threadCounted = true;
        threadsSeen.fetch_add(1, std::memory_order_relaxed);
    }
    const QDeadlineTimer bound(10000);
    while (value == 0 && threadsSeen.load(std::memory_order_relaxed) < 2 && !bound.hasExpired())
        QThread::yieldCurrentThread();
}

int doubledRacing(const int& value)
{
    meetSecondThread(value);
    ++unguardedCalls;
    return value * 2;
}

int doubledHandedOver(const int& value)
{
    meetSecondThread(value);
    return value * 2;
}

void add(int& total, const int& value)
{
    total += value;
}

int sumOf(const QList<int>& values)
{
    int total = 0;
    for (const int value : values)
        total += value;
    return total;
}

int run(const QList<int>& values, bool blocking, bool racing)
{
    const auto map = racing ? &doubledRacing : &doubledHandedOver;
    if (blocking)
        return sumOf(QtConcurrent::blockingMapped(values, map));
    QFuture<int> future = QtConcurrent::mappedReduced<int>(values, map, &add);
    future.waitForFinished();
    return future.result();
}

} // namespace

int main(int argc, char** argv)
{
    const bool valid = argc == 3 && (!std::strcmp(argv[1], "blockingMapped") || !std::strcmp(argv[1], "mappedReduced"))
                       && (!std::strcmp(argv[2], "racing") || !std::strcmp(argv[2], "handedOver"));
    if (!valid) {
        std::fprintf(stderr, "usage: %s blockingMapped|mappedReduced racing|handedOver\n", argv[0]);
        return 2;
    }
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(4, QThread::idealThreadCount()));
    QList<int> values;
    for (int i = 0; i < kValues; ++i)
        values.append(i);
    const int total = run(values, !std::strcmp(argv[1], "blockingMapped"), !std::strcmp(argv[2], "racing"));
    std::printf("%d\n", total);
    return 0;
}
