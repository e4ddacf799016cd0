// Declares Qt's locks to ThreadSanitizer. Qt is not instrumented, so the sanitizer cannot see that a QMutex,
// QReadWriteLock, QWaitCondition or QSemaphore orders two threads, and would report every access they guard; nor
// that QtConcurrent::run orders the caller before its task and the task before whoever waits for its future, nor
// that QtConcurrent's map and reduce order the caller before their threads and those before the caller's return,
// nor that QThreadPool::start orders the caller before its task; nor Qt's hand-offs between threads: a queued or
// blocking queued call (a signal, QMetaObject::invokeMethod) orders the caller before the slot and the slot before
// the caller's return, and a thread's end orders it before QThread::wait(). Preloaded into the tests of the
// ThreadSanitizer build (scripts/run-tsan.sh), this library stands in front of those Qt functions that our code
// calls, calls Qt's own, and tells the sanitizer what each one acquires or releases. It links no Qt: in a process
// without the sanitizer or without Qt (a child program such as python3) the annotations are absent and it only
// passes calls on.
#include <dlfcn.h>

#define QT_NO_VERSION_TAGGING // no Qt symbol: the library loads into programs without Qt too
#include <QFutureWatcher>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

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

void* futureKey(const void* future);

// A QFutureWatcher<T> is a QObject followed by the QFuture<T> it watches, which is one QFutureInterface<T>.
constexpr std::size_t kWatchedFuture = sizeof(QObject);
static_assert(sizeof(QFutureWatcher<int>) == kWatchedFuture + sizeof(QFutureInterfaceBase), "QFutureWatcher's layout");

void* watchedFutureKey(const void* watcher)
{
    return futureKey(static_cast<const char*>(watcher) + kWatchedFuture);
}

// QGenericArgument and QGenericReturnArgument as they are passed by value: a name and a pointer.
struct Argument
{
    const char* name;
    void* data;
};

// The start of a QEvent and of Qt's meta-call event (qobject_p.h of Qt 5.15): the virtual table, the private
// pointer and the type; then the signal's index, the sender and the semaphore of a blocking queued call.
struct MetaCallEvent
{
    void* vtable;
    void* d;
    unsigned short type;
    unsigned short flags;
    int signalId;
    const void* sender;
    void* semaphore;
};
constexpr unsigned short kMetaCall = 43;       // QEvent::MetaCall
constexpr unsigned short kDeferredDelete = 52; // QEvent::DeferredDelete

// The thread that runs the caller: QThread::currentThread(), looked up in the Qt of the process.
void* currentQThread()
{
    using CurrentThread = void* (*)();
    static const auto current = reinterpret_cast<CurrentThread>(dlsym(RTLD_DEFAULT, "_ZN7QThread13currentThreadEv"));
    return current ? current() : nullptr;
}

// A queued call is keyed by its sender (a signal) or by its receiver (QMetaObject::invokeMethod, where the event
// has no sender). The caller releases the key before the call, the slot acquires it before it runs. A blocking
// queued call also orders the slot before the caller's return, on a key of its own (two bytes into the object)
// that only such a slot releases, so that ordinary calls add no ordering between the caller and later slots.
void callerPosts(const void* key)
{
    releasing(const_cast<void*>(key));
}

void* blockingKey(const void* key)
{
    return key ? const_cast<char*>(static_cast<const char*>(key)) + 2 : nullptr;
}

void callerReturned(const void* key)
{
    acquired(blockingKey(key));
}

// A connection made on one thread and used by a signal emitted on another: Qt publishes it under its own lock.
// Keyed apart from the sender's calls (one byte into the sender), so emitters are not ordered among themselves.
void* connectionKey(const void* sender)
{
    return sender ? const_cast<char*>(static_cast<const char*>(sender)) + 1 : nullptr;
}

// QtPrivate::QSlotObjectBase as Qt's headers define it: a reference count and the function that calls,
// compares or destroys the slot.
struct SlotObject
{
    std::atomic<int> ref{1};
    void (*impl)(int which, SlotObject* self, void* receiver, void** arguments, bool* result);
};

// QMetaObject::Connection, returned through memory (it has a destructor): kept, so the connection stays.
struct Connection
{
    void* d;
    ~Connection() {}
};

// The thread's end: a slot of QThread::finished() that runs on the ending thread, before Qt marks it finished
// and wakes its waiters.
void threadFinishing(int which, SlotObject* self, void* thread, void**, bool* result)
{
    if (which == 0) // Destroy
        delete self;
    else if (which == 1) // Call
        releasing(thread);
    else if (which == 2 && result) // Compare
        *result = false;
}

void watchThreadEnd(void* thread)
{
    using ConnectImpl = Connection (*)(const void* sender, void** signal, const void* receiver, void** slot,
                                       SlotObject* slotObject, int type, const int* types, const void* metaObject);
    static const auto connectImpl = reinterpret_cast<ConnectImpl>(
        dlsym(RTLD_DEFAULT, "_ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14"
                            "ConnectionTypeEPKiPK11QMetaObject"));
    static void* const finished = dlsym(RTLD_DEFAULT, "_ZN7QThread8finishedENS_14QPrivateSignalE");
    static void* const metaObject = dlsym(RTLD_DEFAULT, "_ZN7QThread16staticMetaObjectE");
    if (!__tsan_release || !connectImpl || !finished || !metaObject)
        return;
    // A pointer to a non-virtual member function: its address and no adjustment.
    void* signal[2] = {finished, nullptr};
    auto* slot = new SlotObject;
    slot->impl = &threadFinishing;
    const Connection connection =
        connectImpl(thread, signal, thread, nullptr, slot, 1 /* Qt::DirectConnection */, nullptr, metaObject);
    static_cast<void>(connection);
}

// A QFutureInterfaceBase is its virtual table and the private part that every copy of one future shares (the
// task's, each QFuture's, a watcher's): that part is the future's key.
void* futureKey(const void* future)
{
    return future ? static_cast<void* const*>(future)[1] : nullptr;
}

// A tiny lock of our own for the tables below, made of atomics the sanitizer does not see (an interceptor-visible
// lock would order every caller of the shim with every other).
class SpinLock
{
public:
    void lock()
    {
        while (m_flag.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
};

// QtConcurrent's map, filter and reduce run one engine, a QRunnable, on several pool threads at once. The caller
// starts the first run (QThreadPool::start), each run may start more (QThreadPool::tryStart, inside Qt), and the
// run that leaves the engine's barrier last finishes the engine (what is left to reduce, the future's end, its
// deletion), all inside Qt's run() and ordered by the barrier's atomics. The caller's start is released on the
// engine's first byte and acquired by each run; each run's end is released on the next byte and acquired by the
// later ones.
void* engineStart(void* engine)
{
    return engine;
}

void* engineEnd(void* engine)
{
    return engine ? static_cast<char*>(engine) + 1 : nullptr;
}

// The engines whose runs are under way, each with a lock of its own (that the sanitizer does not see) under which
// its runs leave the barrier one at a time.
class EngineRuns
{
public:
    struct Engine
    {
        int runs = 0;
        SpinLock leaving;
    };

    Engine* enter(void* engine)
    {
        m_lock.lock();
        Engine* entry = &m_engines[engine];
        ++entry->runs;
        m_lock.unlock();
        return entry;
    }

    void leave(void* engine, Engine* entry)
    {
        m_lock.lock();
        if (--entry->runs == 0)
            m_engines.erase(engine);
        m_lock.unlock();
    }

private:
    SpinLock m_lock;
    std::unordered_map<void*, Engine> m_engines; // its entries stay where they are while others come and go
};

EngineRuns& engineRuns()
{
    static auto* runs = new EngineRuns; // never destroyed: pool threads may end during exit
    return *runs;
}

using SlotImpl = void (*)(int which, SlotObject* self, void* receiver, void** arguments, bool* result);

// The functions that QMetaObject::invokeMethod and QTimer::singleShot were given, each wrapped so that its call
// and its end are declared: the caller's release before the call orders it before the slot, and the slot's
// release after it runs orders the slot before whoever destroys it (the caller of a blocking call, right after
// Qt's own wait for it).
struct WrappedSlots
{
    SpinLock lock;
    std::unordered_map<SlotObject*, SlotImpl> impls;
};

WrappedSlots& wrappedSlots()
{
    static auto* table = new WrappedSlots; // never destroyed: slots may end during exit
    return *table;
}

void wrappedImpl(int which, SlotObject* self, void* receiver, void** arguments, bool* result)
{
    WrappedSlots& table = wrappedSlots();
    table.lock.lock();
    const auto found = table.impls.find(self);
    const SlotImpl impl = found == table.impls.end() ? nullptr : found->second;
    if (which == 0 && found != table.impls.end())
        table.impls.erase(found);
    table.lock.unlock();
    if (!impl)
        return;
    acquired(self);
    impl(which, self, receiver, arguments, result);
    if (which == 1)
        releasing(self);
}

void wrapSlot(SlotObject* slot)
{
    if (!__tsan_release || !slot || slot->impl == &wrappedImpl)
        return;
    WrappedSlots& table = wrappedSlots();
    table.lock.lock();
    table.impls[slot] = slot->impl;
    table.lock.unlock();
    releasing(slot);
    slot->impl = &wrappedImpl;
}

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
    releasing(futureKey(future));
    real(future);
}

bool _ZNK20QFutureInterfaceBase10isCanceledEv(const void* future)
{
    KILN_REAL(_ZNK20QFutureInterfaceBase10isCanceledEv, bool (*)(const void*));
    acquired(futureKey(future));
    return real(future);
}

void _ZN20QFutureInterfaceBase14reportFinishedEv(void* future)
{
    KILN_REAL(_ZN20QFutureInterfaceBase14reportFinishedEv, void (*)(void*));
    releasing(futureKey(future));
    real(future);
}

void _ZN20QFutureInterfaceBase15waitForFinishedEv(void* future)
{
    KILN_REAL(_ZN20QFutureInterfaceBase15waitForFinishedEv, void (*)(void*));
    real(future);
    acquired(futureKey(future));
}

void _ZN20QFutureInterfaceBase13waitForResultEi(void* future, int index)
{
    KILN_REAL(_ZN20QFutureInterfaceBase13waitForResultEi, void (*)(void*, int));
    real(future, index);
    acquired(futureKey(future));
}

bool _ZNK20QFutureInterfaceBase10isFinishedEv(const void* future)
{
    KILN_REAL(_ZNK20QFutureInterfaceBase10isFinishedEv, bool (*)(const void*));
    const bool finished = real(future);
    if (finished)
        acquired(futureKey(future));
    return finished;
}

// The last reference to a future frees its results: every earlier holder's release is ordered before it.
bool _ZNK20QFutureInterfaceBase6derefTEv(const void* future)
{
    KILN_REAL(_ZNK20QFutureInterfaceBase6derefTEv, bool (*)(const void*));
    void* const key = futureKey(future);
    releasing(key);
    const bool referenced = real(future);
    if (!referenced)
        acquired(key);
    return referenced;
}

// QFutureWatcher: its wait, and its finished state, through the future it watches.
void _ZN18QFutureWatcherBase15waitForFinishedEv(void* watcher)
{
    KILN_REAL(_ZN18QFutureWatcherBase15waitForFinishedEv, void (*)(void*));
    real(watcher);
    acquired(watchedFutureKey(watcher));
}

// A watcher's signals (finished, resultReadyAt ...) arrive as events that Qt posted when the task reported.
bool _ZN18QFutureWatcherBase5eventEP6QEvent(void* watcher, void* event)
{
    KILN_REAL(_ZN18QFutureWatcherBase5eventEP6QEvent, bool (*)(void*, void*));
    acquired(watchedFutureKey(watcher));
    return real(watcher, event);
}

bool _ZNK18QFutureWatcherBase10isFinishedEv(const void* watcher)
{
    KILN_REAL(_ZNK18QFutureWatcherBase10isFinishedEv, bool (*)(const void*));
    const bool finished = real(watcher);
    if (finished)
        acquired(watchedFutureKey(watcher));
    return finished;
}

// QThreadPool::start with a runnable: for QtConcurrent's engines (every map, filter and reduce call, the blocking
// ones too, which wait for the future) the caller's start of the first run, after its last use of the engine.
void _ZN11QThreadPool5startEP9QRunnablei(void* pool, void* runnable, int priority)
{
    KILN_REAL(_ZN11QThreadPool5startEP9QRunnablei, void (*)(void*, void*, int));
    releasing(engineStart(runnable));
    real(pool, runnable, priority);
}

// An engine's run on a pool thread, which QThreadPool calls through the engine's virtual table (made in our code).
// The run holds one more place on the barrier, taken and left through Qt's own functions, so that Qt's run() never
// finishes the engine: the run that leaves that place last does, here, after it acquired every other run's end.
// (Qt ends a run that the reduce queue throttles unless it is the last one, and with the place held here none is:
// the queue grows that long only while another run still works on the result it waits for, and that run goes on.)
void _ZN12QtConcurrent16ThreadEngineBase3runEv(void* engine)
{
    KILN_REAL(_ZN12QtConcurrent16ThreadEngineBase3runEv, void (*)(void*));
    using Call = void (*)(void*);
    static const auto holdPlace = qtCore<Call>("_ZN12QtConcurrent16ThreadEngineBase23acquireBarrierSemaphoreEv");
    static const auto leavePlace = qtCore<Call>("_ZN12QtConcurrent16ThreadEngineBase10threadExitEv");
    if (!__tsan_acquire || !holdPlace || !leavePlace) {
        real(engine);
        return;
    }
    holdPlace(engine);
    EngineRuns& runs = engineRuns();
    EngineRuns::Engine* entry = runs.enter(engine);
    acquired(engineStart(engine));
    real(engine);
    entry->leaving.lock();
    acquired(engineEnd(engine));
    releasing(engineEnd(engine));
    leavePlace(engine); // the last one finishes and deletes the engine: only its address is used after this
    entry->leaving.unlock();
    runs.leave(engine, entry);
}

// QThreadPool::start with a function: the pool's queue, a lock inside Qt, orders the caller before the task. The
// task is wrapped, before the caller releases, so that it acquires what the caller released before it runs.
void _ZN11QThreadPool5startESt8functionIFvvEEi(void* pool, std::function<void()> task, int priority)
{
    KILN_REAL(_ZN11QThreadPool5startESt8functionIFvvEEi, void (*)(void*, std::function<void()>, int));
    if (!__tsan_release || !task) {
        real(pool, std::move(task), priority);
        return;
    }
    const auto handOff = std::make_shared<char>();
    std::function<void()> wrapped = [task = std::move(task), handOff] {
        acquired(handOff.get());
        task();
    };
    releasing(handOff.get());
    real(pool, std::move(wrapped), priority);
}

// QThread: its end (see watchThreadEnd) before a wait that saw it.
void _ZN7QThread5startENS_8PriorityE(void* thread, int priority)
{
    KILN_REAL(_ZN7QThread5startENS_8PriorityE, void (*)(void*, int));
    watchThreadEnd(thread);
    real(thread, priority);
}

bool _ZN7QThread4waitE14QDeadlineTimer(void* thread, Deadline deadline)
{
    KILN_REAL(_ZN7QThread4waitE14QDeadlineTimer, bool (*)(void*, Deadline));
    const bool ended = real(thread, deadline);
    if (ended)
        acquired(thread);
    return ended;
}

bool _ZN7QThread4waitEm(void* thread, unsigned long milliseconds)
{
    KILN_REAL(_ZN7QThread4waitEm, bool (*)(void*, unsigned long));
    const bool ended = real(thread, milliseconds);
    if (ended)
        acquired(thread);
    return ended;
}

bool _ZNK7QThread10isFinishedEv(const void* thread)
{
    KILN_REAL(_ZNK7QThread10isFinishedEv, bool (*)(const void*));
    const bool ended = real(thread);
    if (ended)
        acquired(const_cast<void*>(thread));
    return ended;
}

// Signals: QMetaObject::activate(sender, meta-object or offset, index, arguments), which moc's code calls.
void _ZN11QMetaObject8activateEP7QObjectPKS_iPPv(void* sender, const void* meta, int index, void** arguments)
{
    KILN_REAL(_ZN11QMetaObject8activateEP7QObjectPKS_iPPv, void (*)(void*, const void*, int, void**));
    acquired(connectionKey(sender));
    callerPosts(sender);
    real(sender, meta, index, arguments);
    callerReturned(sender);
}

void _ZN11QMetaObject8activateEP7QObjectiPPv(void* sender, int index, void** arguments)
{
    KILN_REAL(_ZN11QMetaObject8activateEP7QObjectiPPv, void (*)(void*, int, void**));
    acquired(connectionKey(sender));
    callerPosts(sender);
    real(sender, index, arguments);
    callerReturned(sender);
}

void _ZN11QMetaObject8activateEP7QObjectiiPPv(void* sender, int offset, int index, void** arguments)
{
    KILN_REAL(_ZN11QMetaObject8activateEP7QObjectiiPPv, void (*)(void*, int, int, void**));
    acquired(connectionKey(sender));
    callerPosts(sender);
    real(sender, offset, index, arguments);
    callerReturned(sender);
}

// QObject::connect: with functions (the templates call connectImpl), with names, with meta-methods.
Connection _ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject(
    const void* sender, void** signal, const void* receiver, void** slot, void* slotObject, int type, const int* types,
    const void* metaObject)
{
    KILN_REAL(
        _ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject,
        Connection(*)(const void*, void**, const void*, void**, void*, int, const int*, const void*));
    releasing(connectionKey(sender));
    return real(sender, signal, receiver, slot, slotObject, type, types, metaObject);
}

Connection _ZN7QObject7connectEPKS_PKcS1_S3_N2Qt14ConnectionTypeE(const void* sender, const char* signal,
                                                                  const void* receiver, const char* method, int type)
{
    KILN_REAL(_ZN7QObject7connectEPKS_PKcS1_S3_N2Qt14ConnectionTypeE,
              Connection(*)(const void*, const char*, const void*, const char*, int));
    releasing(connectionKey(sender));
    return real(sender, signal, receiver, method, type);
}

// QObject::disconnect with names and with functions: the sender's connections change under Qt's lock, which the
// sender's destruction takes too.
bool _ZN7QObject10disconnectEPKS_PKcS1_S3_(const void* sender, const char* signal, const void* receiver,
                                           const char* method)
{
    KILN_REAL(_ZN7QObject10disconnectEPKS_PKcS1_S3_, bool (*)(const void*, const char*, const void*, const char*));
    const bool disconnected = real(sender, signal, receiver, method);
    releasing(connectionKey(sender));
    return disconnected;
}

bool _ZN7QObject14disconnectImplEPKS_PPvS1_S3_PK11QMetaObject(const void* sender, void** signal, const void* receiver,
                                                              void** slot, const void* metaObject)
{
    KILN_REAL(_ZN7QObject14disconnectImplEPKS_PPvS1_S3_PK11QMetaObject,
              bool (*)(const void*, void**, const void*, void**, const void*));
    const bool disconnected = real(sender, signal, receiver, slot, metaObject);
    releasing(connectionKey(sender));
    return disconnected;
}

// ~QObject, which our classes' destructors call: it ends the object's connections under Qt's lock, after every
// connect and disconnect made on it.
void _ZN7QObjectD2Ev(void* object)
{
    KILN_REAL(_ZN7QObjectD2Ev, void (*)(void*));
    acquired(connectionKey(object));
    real(object);
}

// QMetaObject::invokeMethod with a function (the template calls invokeMethodImpl) and with a method's name.
bool _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(void* object,
                                                                                                       void* slot,
                                                                                                       int type,
                                                                                                       void* result)
{
    KILN_REAL(_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv,
              bool (*)(void*, void*, int, void*));
    callerPosts(object);
    wrapSlot(static_cast<SlotObject*>(slot));
    const bool invoked = real(object, slot, type, result);
    callerReturned(object);
    return invoked;
}

bool _ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_(
    void* object, const char* member, int type, Argument ret, Argument a0, Argument a1, Argument a2, Argument a3,
    Argument a4, Argument a5, Argument a6, Argument a7, Argument a8, Argument a9)
{
    KILN_REAL(
        _ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_,
        bool (*)(void*, const char*, int, Argument, Argument, Argument, Argument, Argument, Argument, Argument,
                 Argument, Argument, Argument, Argument));
    callerPosts(object);
    const bool invoked = real(object, member, type, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
    callerReturned(object);
    return invoked;
}

// QTimer::singleShot with a function: at 0 ms a queued call to the receiver, as invokeMethod makes.
void _ZN6QTimer14singleShotImplEiN2Qt9TimerTypeEPK7QObjectPN9QtPrivate15QSlotObjectBaseE(int milliseconds,
                                                                                         int timerType,
                                                                                         const void* receiver,
                                                                                         void* slot)
{
    KILN_REAL(_ZN6QTimer14singleShotImplEiN2Qt9TimerTypeEPK7QObjectPN9QtPrivate15QSlotObjectBaseE,
              void (*)(int, int, const void*, void*));
    callerPosts(receiver);
    wrapSlot(static_cast<SlotObject*>(slot));
    real(milliseconds, timerType, receiver, slot);
}

// The slot's side: QObject::event() places a queued call on the receiving thread. It is reached here for our
// own classes, whose virtual tables name it.
bool _ZN7QObject5eventEP6QEvent(void* object, void* event)
{
    KILN_REAL(_ZN7QObject5eventEP6QEvent, bool (*)(void*, void*));
    const auto* call = static_cast<const MetaCallEvent*>(event);
    if (event && call->type == kDeferredDelete) {
        // deleteLater(): an ending thread deletes such objects after its finished() signal, before its waiters
        // return; the deletion is ordered before QThread::wait() as the thread's end is.
        void* const thread = currentQThread();
        const bool handled = real(object, event);
        releasing(thread);
        return handled;
    }
    if (!event || call->type != kMetaCall)
        return real(object, event);
    const void* sender = call->sender;
    const bool blocking = call->semaphore != nullptr;
    acquired(object);
    acquired(const_cast<void*>(sender));
    const bool handled = real(object, event);
    if (blocking) {
        releasing(blockingKey(object));
        releasing(blockingKey(sender));
    }
    return handled;
}

} // extern "C"
