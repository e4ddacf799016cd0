// Declares Qt's locks to ThreadSanitizer. Qt is not instrumented, so the sanitizer cannot see that a QMutex,
// QReadWriteLock, QWaitCondition or QSemaphore orders two threads, and would report every access they guard; nor
// that QtConcurrent::run orders the caller before its task and the task before whoever waits for its future.
// Preloaded into the tests of the ThreadSanitizer build (scripts/run-tsan.sh), this library stands in front of
// Qt's lock functions, calls Qt's own, and tells the sanitizer what each one acquires or releases. In a process
// without the sanitizer (a child program such as python3) the annotations are absent and it only passes calls on.

#include <dlfcn.h>

#include <cstdint>

extern "C" void __tsan_acquire(void* address) __attribute__((weak));
extern "C" void __tsan_release(void* address) __attribute__((weak));

namespace {

void acquired(void* address)
{
    if (__tsan_acquire && address)
        __tsan_acquire(address);
}

void releasing(void* address)
{
    if (__tsan_release && address)
        __tsan_release(address);
}

template <typename Function> Function qtCore(const char* name)
{
    void* function = dlvsym(RTLD_NEXT, name, "Qt_5");
    return reinterpret_cast<Function>(function ? function : dlsym(RTLD_NEXT, name));
}

// QDeadlineTimer as it is passed by value: two 64-bit words.
struct Deadline
{
    std::int64_t t1;
    unsigned t2;
    int type;
};

} // namespace

#define KILN_REAL(name, type) static const auto real = qtCore<type>(#name)

extern "C" {

// QMutex::lock(), QMutex::tryLock(int), QMutex::unlock()
void _ZN6QMutex4lockEv(void* mutex)
{
    KILN_REAL(_ZN6QMutex4lockEv, void (*)(void*));
    real(mutex);
    acquired(mutex);
}

bool _ZN6QMutex7tryLockEi(void* mutex, int timeout)
{
    KILN_REAL(_ZN6QMutex7tryLockEi, bool (*)(void*, int));
    const bool locked = real(mutex, timeout);
    if (locked)
        acquired(mutex);
    return locked;
}

void _ZN6QMutex6unlockEv(void* mutex)
{
    KILN_REAL(_ZN6QMutex6unlockEv, void (*)(void*));
    releasing(mutex);
    real(mutex);
}

// The slow paths of QBasicMutex's inline lock() and unlock() (QMutexLocker on a QBasicMutex).
void _ZN11QBasicMutex12lockInternalEv(void* mutex)
{
    KILN_REAL(_ZN11QBasicMutex12lockInternalEv, void (*)(void*));
    real(mutex);
    acquired(mutex);
}

bool _ZN11QBasicMutex12lockInternalEi(void* mutex, int timeout)
{
    KILN_REAL(_ZN11QBasicMutex12lockInternalEi, bool (*)(void*, int));
    const bool locked = real(mutex, timeout);
    if (locked)
        acquired(mutex);
    return locked;
}

void _ZN11QBasicMutex14unlockInternalEv(void* mutex)
{
    KILN_REAL(_ZN11QBasicMutex14unlockInternalEv, void (*)(void*));
    releasing(mutex);
    real(mutex);
}

// QReadWriteLock
void _ZN14QReadWriteLock11lockForReadEv(void* lock)
{
    KILN_REAL(_ZN14QReadWriteLock11lockForReadEv, void (*)(void*));
    real(lock);
    acquired(lock);
}

void _ZN14QReadWriteLock12lockForWriteEv(void* lock)
{
    KILN_REAL(_ZN14QReadWriteLock12lockForWriteEv, void (*)(void*));
    real(lock);
    acquired(lock);
}

bool _ZN14QReadWriteLock14tryLockForReadEi(void* lock, int timeout)
{
    KILN_REAL(_ZN14QReadWriteLock14tryLockForReadEi, bool (*)(void*, int));
    const bool locked = real(lock, timeout);
    if (locked)
        acquired(lock);
    return locked;
}

bool _ZN14QReadWriteLock15tryLockForWriteEi(void* lock, int timeout)
{
    KILN_REAL(_ZN14QReadWriteLock15tryLockForWriteEi, bool (*)(void*, int));
    const bool locked = real(lock, timeout);
    if (locked)
        acquired(lock);
    return locked;
}

void _ZN14QReadWriteLock6unlockEv(void* lock)
{
    KILN_REAL(_ZN14QReadWriteLock6unlockEv, void (*)(void*));
    releasing(lock);
    real(lock);
}

// QWaitCondition: a wait gives its mutex up and takes it back; a wake orders the waker before the woken.
bool _ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer(void* condition, void* mutex, Deadline deadline)
{
    KILN_REAL(_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer, bool (*)(void*, void*, Deadline));
    releasing(mutex);
    const bool woken = real(condition, mutex, deadline);
    acquired(mutex);
    acquired(condition);
    return woken;
}

bool _ZN14QWaitCondition4waitEP6QMutexm(void* condition, void* mutex, unsigned long milliseconds)
{
    KILN_REAL(_ZN14QWaitCondition4waitEP6QMutexm, bool (*)(void*, void*, unsigned long));
    releasing(mutex);
    const bool woken = real(condition, mutex, milliseconds);
    acquired(mutex);
    acquired(condition);
    return woken;
}

void _ZN14QWaitCondition7wakeOneEv(void* condition)
{
    KILN_REAL(_ZN14QWaitCondition7wakeOneEv, void (*)(void*));
    releasing(condition);
    real(condition);
}

void _ZN14QWaitCondition7wakeAllEv(void* condition)
{
    KILN_REAL(_ZN14QWaitCondition7wakeAllEv, void (*)(void*));
    releasing(condition);
    real(condition);
}

// QSemaphore
void _ZN10QSemaphore7acquireEi(void* semaphore, int count)
{
    KILN_REAL(_ZN10QSemaphore7acquireEi, void (*)(void*, int));
    real(semaphore, count);
    acquired(semaphore);
}

bool _ZN10QSemaphore10tryAcquireEi(void* semaphore, int count)
{
    KILN_REAL(_ZN10QSemaphore10tryAcquireEi, bool (*)(void*, int));
    const bool taken = real(semaphore, count);
    if (taken)
        acquired(semaphore);
    return taken;
}

bool _ZN10QSemaphore10tryAcquireEii(void* semaphore, int count, int timeout)
{
    KILN_REAL(_ZN10QSemaphore10tryAcquireEii, bool (*)(void*, int, int));
    const bool taken = real(semaphore, count, timeout);
    if (taken)
        acquired(semaphore);
    return taken;
}

void _ZN10QSemaphore7releaseEi(void* semaphore, int count)
{
    KILN_REAL(_ZN10QSemaphore7releaseEi, void (*)(void*, int));
    releasing(semaphore);
    real(semaphore, count);
}

// QtConcurrent::run: the caller reports the task started and queues it; the task first asks whether it was
// cancelled, and reports itself finished before the caller's wait for the future returns.
void _ZN20QFutureInterfaceBase13reportStartedEv(void* future)
{
    KILN_REAL(_ZN20QFutureInterfaceBase13reportStartedEv, void (*)(void*));
    releasing(future);
    real(future);
}

bool _ZNK20QFutureInterfaceBase10isCanceledEv(const void* future)
{
    KILN_REAL(_ZNK20QFutureInterfaceBase10isCanceledEv, bool (*)(const void*));
    acquired(const_cast<void*>(future));
    return real(future);
}

void _ZN20QFutureInterfaceBase14reportFinishedEv(void* future)
{
    KILN_REAL(_ZN20QFutureInterfaceBase14reportFinishedEv, void (*)(void*));
    releasing(future);
    real(future);
}

void _ZN20QFutureInterfaceBase15waitForFinishedEv(void* future)
{
    KILN_REAL(_ZN20QFutureInterfaceBase15waitForFinishedEv, void (*)(void*));
    real(future);
    acquired(future);
}

void _ZN20QFutureInterfaceBase13waitForResultEi(void* future, int index)
{
    KILN_REAL(_ZN20QFutureInterfaceBase13waitForResultEi, void (*)(void*, int));
    real(future, index);
    acquired(future);
}

bool _ZNK20QFutureInterfaceBase10isFinishedEv(const void* future)
{
    KILN_REAL(_ZNK20QFutureInterfaceBase10isFinishedEv, bool (*)(const void*));
    const bool finished = real(future);
    if (finished)
        acquired(const_cast<void*>(future));
    return finished;
}

} // extern "C"
