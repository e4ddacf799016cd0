#include "tarn_c_p.h"

#include "kiln_safename.h"
#include "tarn_c_asperajobpool.h"
#include "tarn_c_asperarequest.h"
#include "tarn_c_connectorpool.h"
#include "tarn_c_ftpjobpool.h"
#include "tarn_c_ftprequest.h"
#include "tarn_c_log.h"
#include "tarn_c_request.h"
#include "tarn_c_requestbase.h"
#include "tarn_c_timing.h"

#include <udt/udt.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QtConcurrent>

#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcTarnPools, "kiln.tarn_c.pools", QtWarningMsg)

constexpr int InitialPoolThreads = 200;
constexpr int PoolThreadStep = 10;
constexpr int RequestsEndWaitMs = 5000;

TarnClientPrivate::RequestFactory& requestFactory()
{
    static TarnClientPrivate::RequestFactory factory = &TarnClientPrivate::createDefaultRequest;
    return factory;
}

QString address(const void* object)
{
    return QString::number(quintptr(object));
}

/// The local path for a listing entry below @p target, or empty when the entry must not be created: a path from
/// the server with "." or "..", a drive, a backslash or a control character, or one that leaves the target.
QString safeListingPath(const QString& target, const QString& entry)
{
    for (const QChar c : entry) {
        if (c == QChar(0) || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\\'))
            return QString();
    }
    // Entries name their path from the listed folder, with one leading slash.
    const QString relative = entry.startsWith(QLatin1Char('/')) ? entry.mid(1) : entry;
    return kiln_safename::childPathRelative(target, relative);
}
} // namespace

struct TarnClientPrivate::ProgressEntry
{
    int socket = -1;
    TarnTransTask task;
    TarnProgress progress;
    TarnConnectionInfo connection;
};

TarnClientPrivate::TarnClientPrivate()
{
    QThreadPool::globalInstance()->setMaxThreadCount(InitialPoolThreads);
    m_localMac = ReadLocalMac();
    m_checkTimer = new QTimer(this);
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);

    connect(this, &TarnClientPrivate::SigCancelBegin, this, &TarnClientPrivate::SlotCancelBegin, Qt::QueuedConnection);
    connect(this, &TarnClientPrivate::SigCancelListBegin, this, &TarnClientPrivate::SlotCancelListBegin,
            Qt::QueuedConnection);
    connect(this, &TarnClientPrivate::SigCancelAllBegin, this, &TarnClientPrivate::SlotCancelAllBegin,
            Qt::QueuedConnection);
    connect(this, &TarnClientPrivate::SigPauseBegin, this, &TarnClientPrivate::SlotPauseBegin, Qt::QueuedConnection);
    connect(this, &TarnClientPrivate::SigPauseListBegin, this, &TarnClientPrivate::SlotPauseListBegin,
            Qt::QueuedConnection);
    connect(this, &TarnClientPrivate::SigPauseAllBegin, this, &TarnClientPrivate::SlotPauseAllBegin,
            Qt::QueuedConnection);
    connect(this, &TarnClientPrivate::SigTarnConfig, this, &TarnClientPrivate::SlotTarnConfig, Qt::QueuedConnection);

    m_active = true;
    // One pool per transfer method: the connections of our own protocol, Aspera's jobs, FTP's jobs.
    const auto adopt = [this](auto* pool) {
        pool->moveToThread(&m_thread);
        qCDebug(lcTarnPools) << "made" << pool->metaObject()->className();
        return pool;
    };
    m_connectorPool = adopt(new TarnConnectorPool());
    m_asperaPool = adopt(new TarnAsperaJobPool());
    m_ftpPool = adopt(new TarnFtpJobPool());

    m_checkTimer->setInterval(tarn_timing::startupCheckMs());
    connect(m_checkTimer, &QTimer::timeout, this, &TarnClientPrivate::CheckRunnableThreadStartupTimeout);

    m_buildLoop.watcher.setFuture(QtConcurrent::run([this] { return BuildLoop(); }));
    const auto startQueueLoop = [this](TarnTaskQueue& queue, TarnLoopControl& control, const char* name) {
        control.watcher.setFuture(QtConcurrent::run([this, &queue, &control, name] {
            TARN_DEBUG(QStringLiteral("start %1 thread!").arg(QLatin1String(name)));
            const int result = RunQueue(queue, control);
            TARN_DEBUG(QStringLiteral("%1 thread quit!").arg(QLatin1String(name)));
            return result;
        }));
    };
    startQueueLoop(m_downloadQueue, m_downloadLoop, "downloadqueue");
    startQueueLoop(m_listQueue, m_listLoop, "downloadlistdir");
    startQueueLoop(m_uploadQueue, m_uploadLoop, "uploadqueue");
    startQueueLoop(m_createDirQueue, m_createDirLoop, "uploadmkdir");
    m_monitorLoop.watcher.setFuture(QtConcurrent::run([this] { return ProgressMonitor(); }));

    QMetaObject::invokeMethod(m_checkTimer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

TarnClientPrivate::~TarnClientPrivate()
{
    m_active = false;

    // Every loop tests the flag under its mutex before it waits, so a wake under that mutex is never lost.
    const auto wake = [](QMutex& mutex, QWaitCondition& condition) {
        const QMutexLocker lock(&mutex);
        condition.wakeAll();
    };
    wake(m_buildMutex, m_buildLoop.hasWork);
    wake(m_monitorMutex, m_monitorLoop.hasWork);
    TarnTaskQueue* const queues[] = {&m_downloadQueue, &m_listQueue, &m_uploadQueue, &m_createDirQueue};
    for (TarnTaskQueue* queue : queues) {
        wake(queue->pendingMutex, loopOf(queue->type)->hasWork);
        wake(queue->runningMutex, loopOf(queue->type)->slotFree);
    }
    for (TarnLoopControl* loop :
         {&m_buildLoop, &m_downloadLoop, &m_listLoop, &m_uploadLoop, &m_createDirLoop, &m_monitorLoop})
        loop->watcher.waitForFinished();

    // Requests end on their own (the client paused them); their SigQuit is handled on the core's thread.
    QElapsedTimer waited;
    waited.start();
    const auto anyRunning = [&queues] {
        for (TarnTaskQueue* queue : queues) {
            if (queue->runningCount > 0)
                return true;
        }
        return false;
    };
    while (anyRunning() && waited.elapsed() < RequestsEndWaitMs)
        QThread::msleep(10);

    QMetaObject::invokeMethod(
        this,
        [this] {
            delete m_checkTimer;
            m_checkTimer = nullptr;
            for (TarnPoolBase* pool : pools()) {
                qCDebug(lcTarnPools) << "deleting" << pool->metaObject()->className();
                delete pool;
            }
            m_connectorPool = nullptr;
            m_asperaPool = nullptr;
            m_ftpPool = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();

    for (TarnTaskQueue* queue : queues) {
        for (TarnRequestBase* request : qAsConst(queue->runningRequests)) {
            if (request->IsFinished() || QThreadPool::globalInstance()->tryTake(request))
                delete request;
            else
                TARN_ERROR(QStringLiteral("request %1 still runs at shutdown").arg(address(request)));
        }
    }
}

TarnTaskQueue* TarnClientPrivate::queueOf(TARNCMDTYPE type)
{
    switch (type) {
    case TARN_DOWNLOAD:
        return &m_downloadQueue;
    case TARN_LIST:
        return &m_listQueue;
    case TARN_UPLOAD:
        return &m_uploadQueue;
    case TARN_CREATEDIR:
        return &m_createDirQueue;
    default:
        return nullptr;
    }
}

TarnLoopControl* TarnClientPrivate::loopOf(TARNCMDTYPE type)
{
    switch (type) {
    case TARN_DOWNLOAD:
        return &m_downloadLoop;
    case TARN_LIST:
        return &m_listLoop;
    case TARN_UPLOAD:
        return &m_uploadLoop;
    case TARN_CREATEDIR:
        return &m_createDirLoop;
    default:
        return nullptr;
    }
}

QString TarnClientPrivate::describe(const TarnTransTask& task)
{
    if (task.type == TARN_DOWNLOAD || task.type == TARN_UPLOAD) {
        return QStringLiteral("Type=%1 Name=%2 SourcePath=%3 TargetPath=%4 UserPath=%5 Id=%6")
            .arg(int(task.type))
            .arg(task.name, task.srcPath, task.destPath, task.config.rootPath, task.config.serverId);
    }
    return QStringLiteral("Type=%1 TargetPath=%2 UserPath=%3 Id=%4")
        .arg(int(task.type))
        .arg(task.destPath, task.config.rootPath, task.config.serverId);
}

int TarnClientPrivate::methodOf(const TarnTransTask& task)
{
    if (task.type == TARN_UPLOAD)
        return task.config.uploadMethod;
    if (task.type == TARN_DOWNLOAD)
        return task.config.downloadMethod;
    return TARN_METHOD_OWN;
}

void TarnClientPrivate::setRequestFactory(RequestFactory factory)
{
    requestFactory() = factory ? std::move(factory) : RequestFactory(&TarnClientPrivate::createDefaultRequest);
}

TarnRequestBase* TarnClientPrivate::createDefaultRequest(const TarnTransTask& task, TarnClientPrivate* core)
{
    if (methodOf(task) == TARN_METHOD_OWN)
        return new TarnRequest(task, core->m_connectorPool, core);
    if (methodOf(task) == TARN_METHOD_ASPERA)
        return new TarnAsperaRequest(task, static_cast<TarnAsperaJobPool*>(core->m_asperaPool), core);
    // FTP serves every method number but the own protocol's and Aspera's.
    return new TarnFtpRequest(task, static_cast<TarnFtpJobPool*>(core->m_ftpPool), core);
}

QString TarnClientPrivate::ReadLocalMac()
{
    QString mac;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)
            || iface.humanReadableName().contains(QLatin1String("VMware"), Qt::CaseInsensitive))
            continue;
        mac = iface.hardwareAddress().remove(QLatin1Char(':'));
        break;
    }
    TARN_DEBUG(QStringLiteral("local mac address %1").arg(mac));
    return mac;
}

// ---- operations of the client ------------------------------------------------------------------------------

int TarnClientPrivate::DispatchTransTask(const QList<TarnTransTask>& tasks, TARNCMDTYPE type)
{
    TarnTaskQueue* queue = queueOf(type);
    if (!queue)
        return 0;
    m_ids.admit(tasks);
    const QMutexLocker lock(&queue->pendingMutex);
    queue->pending.append(tasks);
    queue->pendingCount = queue->pending.size();
    loopOf(type)->hasWork.wakeAll();
    return queue->pendingCount;
}

int TarnClientPrivate::DispatchTransTask(const TarnTransTask& task)
{
    return DispatchTransTask(QList<TarnTransTask>{task}, task.type);
}

int TarnClientPrivate::BuildTransferTasks(const QList<TarnTransTask>& tasks)
{
    const QMutexLocker lock(&m_buildMutex);
    m_buildRequests.push_back(TarnBuildRequest{tasks, 0});
    m_buildLoop.hasWork.wakeAll();
    return int(m_buildRequests.size());
}

void TarnClientPrivate::ActivateUnreadyTasks(const QMap<QString, QString>& paths)
{
    if (paths.isEmpty())
        return;
    // Queued behind a configuration set before it, so released tasks always carry the newer configuration.
    QMetaObject::invokeMethod(
        this, [this, paths] { activateUnreadyNow(paths); }, Qt::QueuedConnection);
}

void TarnClientPrivate::activateUnreadyNow(const QMap<QString, QString>& paths)
{
    for (TarnTaskQueue* queue : {&m_listQueue, &m_downloadQueue, &m_createDirQueue, &m_uploadQueue}) {
        QList<TarnTransTask> released;
        for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
            if (it.value().isEmpty())
                continue;
            const QMutexLocker lock(&queue->unreadyMutex);
            if (!queue->unready.contains(it.key()))
                continue;
            QList<TarnTransTask> tasks = queue->unready.take(it.key()).takeAll();
            for (TarnTransTask& task : tasks)
                task.config.rootPath = it.value();
            released += tasks;
        }
        if (!released.isEmpty())
            DispatchTransTask(released, queue->type);
    }
}

TarnTransTask TarnClientPrivate::FindTask(const TarnTransTask& task)
{
    TarnTaskQueue* queue = queueOf(task.type);
    if (!queue)
        return TarnTransTask();
    {
        const QMutexLocker lock(&queue->unreadyMutex);
        for (const TarnTaskList& parked : qAsConst(queue->unready)) {
            if (const TarnTransTask* found = parked.findIdentical(task))
                return *found;
        }
    }
    {
        const QMutexLocker lock(&queue->pendingMutex);
        if (const TarnTransTask* found = queue->pending.findIdentical(task))
            return *found;
    }
    const QMutexLocker lock(&queue->runningMutex);
    for (TarnRequestBase* request : qAsConst(queue->runningRequests)) {
        const TarnTransTask current = request->GetTask();
        if (TarnTaskList::sameIdentity(current, task))
            return current;
    }
    return TarnTransTask();
}

bool TarnClientPrivate::IsIdHeld(qint64 id)
{
    for (TarnTaskQueue* queue : {&m_downloadQueue, &m_listQueue, &m_uploadQueue, &m_createDirQueue}) {
        // Pending first, then parked: a loop parks a task while it holds the pending lock, so a task on its way
        // from one list to the other is met in one of them.
        {
            const QMutexLocker lock(&queue->pendingMutex);
            if (queue->pending.containsId(id) || queue->startingId == id)
                return true;
        }
        {
            const QMutexLocker lock(&queue->unreadyMutex);
            for (const TarnTaskList& parked : qAsConst(queue->unready)) {
                if (parked.containsId(id))
                    return true;
            }
        }
        const QMutexLocker lock(&queue->runningMutex);
        for (TarnRequestBase* request : qAsConst(queue->runningRequests)) {
            if (request->GetTask().id == id)
                return true;
        }
    }
    return false;
}

qint64 TarnClientPrivate::FreshTaskId(const QSet<qint64>& alsoTaken)
{
    // A collision would make cancel, pause and priority hit the wrong task; the ids are drawn in turn, so only
    // ids dispatched from outside can be in the way, and only those are looked up in the queues.
    return m_ids.next(alsoTaken, [this](qint64 id) { return IsIdHeld(id); });
}

void TarnClientPrivate::SetMaxConcurrence(TARNCMDTYPE type, int n)
{
    if (n <= 0)
        return;
    TarnTaskQueue* fileQueue = nullptr;
    TarnTaskQueue* folderQueue = nullptr;
    if (type == TARN_DOWNLOAD) {
        fileQueue = &m_downloadQueue;
        folderQueue = &m_listQueue;
    } else if (type == TARN_UPLOAD) {
        fileQueue = &m_uploadQueue;
        folderQueue = &m_createDirQueue;
    } else {
        return;
    }
    fileQueue->maxConcurrent = n;
    folderQueue->maxConcurrent = 2 * n;
    for (TarnTaskQueue* queue : {fileQueue, folderQueue}) {
        const QMutexLocker lock(&queue->runningMutex);
        loopOf(queue->type)->slotFree.wakeAll();
    }
}

void TarnClientPrivate::SetTarnParams(TarnTransConfig config)
{
    QString& root = config.rootPath;
    if (root.endsWith(QLatin1Char('\\')) || root.endsWith(QLatin1Char('/')))
        root.chop(1);
    Q_EMIT SigTarnConfig(config);
}

void TarnClientPrivate::SlotTarnConfig(TarnTransConfig config)
{
    for (TarnTaskQueue* queue : {&m_downloadQueue, &m_uploadQueue}) {
        QList<TarnRequestBase*> requests;
        {
            const QMutexLocker lock(&queue->runningMutex);
            requests = queue->runningRequests;
        }
        const int count = CountRunningRequests(config.serverId, queue->type);
        for (TarnRequestBase* request : qAsConst(requests)) {
            TarnTransConfig copy = config;
            request->ApplyTarnParams(copy, count);
        }
        const auto apply = [&config](TarnTransTask& task) {
            if (task.config.serverId == config.serverId)
                task.config = tarnConfigKeepingOwnRetry(config, task.config);
        };
        // Pending first, then parked: a loop parks a task while it holds the pending lock, so a task on its way
        // from one list to the other is met in one of them.
        {
            const QMutexLocker lock(&queue->pendingMutex);
            queue->pending.forEach(apply);
        }
        const QMutexLocker lock(&queue->unreadyMutex);
        for (TarnTaskList& parked : queue->unready)
            parked.forEach(apply);
    }
}

// ---- operations of the requests ----------------------------------------------------------------------------

bool TarnClientPrivate::TakeNextTask(TARNCMDTYPE type, TarnTransTask& next, int method)
{
    TarnTaskQueue* queue = queueOf(type);
    if (!queue)
        return false;
    TarnTransTask taken;
    {
        const QMutexLocker lock(&queue->pendingMutex);
        const bool fits = !queue->pending.isEmpty()
                          && ((type == TARN_UPLOAD && queue->pending.first().config.uploadMethod == method)
                              || (type == TARN_DOWNLOAD && queue->pending.first().config.downloadMethod == method));
        if (fits) {
            taken = queue->pending.takeFirst();
            queue->pendingCount = queue->pending.size();
            if (taken.config.rootPath.isEmpty()) {
                Park(*queue, taken);
                next = TarnTransTask();
                return false;
            }
            next = taken;
            return true;
        }
    }
    next = TarnTransTask();
    return false;
}

QList<TarnPoolBase*> TarnClientPrivate::pools() const
{
    QList<TarnPoolBase*> made;
    for (TarnPoolBase* pool : {static_cast<TarnPoolBase*>(m_connectorPool), m_asperaPool, m_ftpPool}) {
        if (pool)
            made << pool;
    }
    return made;
}

void TarnClientPrivate::NotifyPools(QString id)
{
    for (TarnPoolBase* pool : pools())
        pool->NotifyConnectionChanged(id);
}

int TarnClientPrivate::CountRunningRequests(QString id, TARNCMDTYPE type)
{
    if (type != TARN_DOWNLOAD && type != TARN_UPLOAD)
        return 0;
    TarnTaskQueue* queue = queueOf(type);
    const QMutexLocker lock(&queue->runningMutex);
    int count = 0;
    for (TarnRequestBase* request : qAsConst(queue->runningRequests)) {
        if (request->GetTask().config.serverId == id)
            ++count;
    }
    return count;
}

void TarnClientPrivate::RemoveFromTimeoutCheck(TarnRequestBase* request)
{
    {
        const QMutexLocker lock(&m_timeoutMutex);
        m_timeoutCheckQueue.remove(request);
    }
    TARN_DEBUG(QStringLiteral("req remove from timeout check %1").arg(address(request)));
}

TarnClientSysStatus TarnClientPrivate::sysStatus()
{
    TarnClientSysStatus status;
    status.connections = m_connectorPool ? m_connectorPool->IdleCount() : 0;
    {
        const QMutexLocker lock(&m_downloadQueue.pendingMutex);
        status.downloadsQueued = m_downloadQueue.pendingCount;
        status.downloadsRunning = m_downloadQueue.runningCount;
    }
    const QMutexLocker lock(&m_uploadQueue.pendingMutex);
    status.uploadsQueued = m_uploadQueue.pendingCount;
    status.uploadsRunning = m_uploadQueue.runningCount;
    return status;
}

// ---- loops --------------------------------------------------------------------------------------------------

void TarnClientPrivate::Park(TarnTaskQueue& queue, const TarnTransTask& task)
{
    const QMutexLocker lock(&queue.unreadyMutex);
    queue.unready[task.config.serverId].append(task);
}

int TarnClientPrivate::RunQueue(TarnTaskQueue& queue, TarnLoopControl& control)
{
    for (;;) {
        if (!m_active)
            return 0;
        {
            const QMutexLocker lock(&queue.runningMutex);
            while (m_active && queue.runningRequests.size() >= queue.maxConcurrent)
                control.slotFree.wait(&queue.runningMutex);
            if (!m_active)
                return 1;
        }
        TarnTransTask task;
        {
            const QMutexLocker lock(&queue.pendingMutex);
            while (m_active && queue.pending.isEmpty())
                control.hasWork.wait(&queue.pendingMutex);
            if (!m_active)
                return 1;
            task = queue.pending.takeFirst();
            queue.pendingCount = queue.pending.size();
            if (task.config.rootPath.isEmpty()) {
                Park(queue, task);
                continue;
            }
            // Neither pending nor running until its request joins the running list: a stop meanwhile finds it here.
            queue.startingId = task.id;
        }
        StartRequest(queue, task);
    }
}

void TarnClientPrivate::StartRequest(TarnTaskQueue& queue, const TarnTransTask& task)
{
    TarnRequestBase* request = requestFactory()(task, this);
    if (request) {
        // Created on this loop's thread, the request belongs to the core's thread like the core itself.
        request->moveToThread(&m_thread);
        connect(request, &TarnRequestBase::SigQuit, this, &TarnClientPrivate::SlotQuit, Qt::QueuedConnection);
        connect(request, &TarnRequestBase::SigFinished, this, &TarnClientPrivate::SlotFinished, Qt::QueuedConnection);
        connect(request, &TarnRequestBase::SigCancelEnd, this, &TarnClientPrivate::SigCancelEnd, Qt::QueuedConnection);
        connect(request, &TarnRequestBase::SigPauseEnd, this, &TarnClientPrivate::SigPauseEnd, Qt::QueuedConnection);
        connect(request, &TarnRequestBase::SigListDirEnd, this, &TarnClientPrivate::SlotListDirEnd,
                Qt::QueuedConnection);
    }
    // A stop that came while the request was being made ends the task here, unstarted, as it ends a queued task,
    // whether or not a request could be made.
    if (const std::optional<StopKind> stopped = EndStarting(queue, request)) {
        delete request;
        if (m_active) {
            TARN_WARN(QStringLiteral("task stopped before its thread started %1").arg(describe(task)));
            const StopKind kind = *stopped;
            QMetaObject::invokeMethod(
                this, [this, task, kind] { ReportStopped({task}, task.type, kind, true); }, Qt::QueuedConnection);
        }
        return;
    }
    if (!request) {
        TarnTransTask failed = task;
        failed.config.bRetrans = false;
        failed.errorText = QStringLiteral("transfer method %1 is not available").arg(methodOf(task));
        TARN_ERROR(QStringLiteral("no request for method %1: %2").arg(methodOf(task)).arg(describe(task)));
        QMetaObject::invokeMethod(
            this, [this, failed] { Q_EMIT SigFailure(failed); }, Qt::QueuedConnection);
        return;
    }
    if (!m_active) {
        delete request;
        return;
    }
    {
        const QMutexLocker lock(&m_timeoutMutex);
        m_timeoutCheckQueue.insert(request, QDateTime::currentMSecsSinceEpoch());
    }
    TARN_DEBUG(QStringLiteral("req insert into timeout check queue %1").arg(address(request)));
    if (QThreadPool::globalInstance()->tryStart(request)) {
        TARN_WARN(QStringLiteral("task thread started success %1").arg(describe(task)));
        return;
    }
    TARN_WARN(QStringLiteral("task thread started failure %1").arg(describe(task)));
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(pool->maxThreadCount() + PoolThreadStep);
    RemoveFromTimeoutCheck(request);
    {
        const QMutexLocker lock(&queue.runningMutex);
        queue.runningRequests.removeOne(request);
        queue.runningCount = queue.runningRequests.size();
    }
    delete request;
    const QMutexLocker lock(&queue.pendingMutex);
    queue.pending.prepend(task);
    queue.pendingCount = queue.pending.size();
}

std::optional<TarnStopKind> TarnClientPrivate::EndStarting(TarnTaskQueue& queue, TarnRequestBase* request)
{
    // The request joins the running list before it can start: one that ends at once must find itself there. It joins
    // under the pending mutex, so a stop looks for the task in one place or the other, never in between.
    const QMutexLocker lock(&queue.pendingMutex);
    queue.startingId = -1;
    std::optional<StopKind> stopped = std::exchange(queue.stopAtStart, std::nullopt);
    if (request && m_active && !stopped) {
        const QMutexLocker runningLock(&queue.runningMutex);
        queue.runningRequests.append(request);
        queue.runningCount = queue.runningRequests.size();
    }
    return stopped;
}

int TarnClientPrivate::BuildLoop()
{
    for (;;) {
        if (!m_active)
            return 0;
        TarnBuildRequest* request = nullptr;
        QList<TarnTransTask> tasks;
        {
            const QMutexLocker lock(&m_buildMutex);
            while (m_active && m_buildRequests.empty())
                m_buildLoop.hasWork.wait(&m_buildMutex);
            if (!m_active)
                return 1;
            // Only this loop removes build requests, so the first one keeps its place while it is built.
            request = &m_buildRequests.front();
            tasks = request->tasks;
        }
        Q_EMIT SigInitTasks(tasks, request->mark);
        const QMutexLocker lock(&m_buildMutex);
        m_buildRequests.pop_front();
    }
}

void TarnClientPrivate::CheckRunnableThreadStartupTimeout()
{
    if (!m_active)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const int limit = tarn_timing::startupCheckMs();
    QList<TarnRequestBase*> late;
    {
        const QMutexLocker lock(&m_timeoutMutex);
        for (auto it = m_timeoutCheckQueue.begin(); it != m_timeoutCheckQueue.end();) {
            if (!it.key()->IsStarted() && now - it.value() > limit) {
                late.append(it.key());
                it = m_timeoutCheckQueue.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (TarnRequestBase* request : qAsConst(late)) {
        TarnTransTask task;
        if (!request->DiscardTask(&task))
            continue; // it started after all and keeps its task
        TARN_DEBUG(QStringLiteral("req timeout %1 task %2").arg(address(request), describe(task)));
        DispatchTransTask(QList<TarnTransTask>{task}, request->GetType());
        // Taken back before any thread ran it, it will never quit by itself: free its place here.
        if (QThreadPool::globalInstance()->tryTake(request)) {
            if (TarnTaskQueue* queue = queueOf(request->GetType()))
                ReleaseRequest(*queue, request);
            delete request;
        }
    }
}

void TarnClientPrivate::ReleaseRequest(TarnTaskQueue& queue, TarnRequestBase* request)
{
    {
        const QMutexLocker lock(&queue.runningMutex);
        queue.runningRequests.removeOne(request);
        queue.runningCount = queue.runningRequests.size();
        loopOf(queue.type)->slotFree.wakeAll();
    }
    const QMutexLocker lock(&m_timeoutMutex);
    m_timeoutCheckQueue.remove(request);
}

// ---- outcomes -----------------------------------------------------------------------------------------------

void TarnClientPrivate::SlotFinished(TarnTransTask task, bool ok)
{
    if (!ok) {
        SlotRetrans(task, QStringLiteral("failure"));
        return;
    }
    Q_EMIT SigFinish(task);
    TARN_DEBUG(QStringLiteral("task success by %1").arg(describe(task)));
}

void TarnClientPrivate::SlotQuit(TarnRequestBase* request)
{
    if (!request)
        return;
    // The place is freed by the request's own type, also when its task was discarded.
    if (TarnTaskQueue* queue = queueOf(request->GetType()))
        ReleaseRequest(*queue, request);
    const TarnTransTask task = request->GetTask();
    // SigQuit is the last thing run() emits; let run() return before the object goes.
    while (!request->IsFinished())
        QThread::yieldCurrentThread();
    delete request;
    NotifyPools(task.config.serverId);
    SlotRetrans(task, QStringLiteral("quit"));
}

void TarnClientPrivate::SlotRetrans(TarnTransTask task, QString by)
{
    TarnTaskQueue* queue = queueOf(task.type);
    if (!queue)
        return;
    {
        const QMutexLocker lock(&queue->runningMutex);
        loopOf(task.type)->slotFree.wakeAll();
    }
    if (!task.config.bRetrans || !m_active)
        return;
    TARN_WARN(
        QStringLiteral("task retrans from %1 retryNum:%2 by %3").arg(by).arg(task.config.retryNum).arg(describe(task)));
    if (task.config.retryNum <= 0) {
        Q_EMIT SigFailure(task);
        return;
    }
    --task.config.retryNum;
    DispatchTransTask(QList<TarnTransTask>{task}, task.type);
    Q_EMIT SigRetrans(task);
}

void TarnClientPrivate::SlotListDirEnd(QMap<QString, QString> page, TarnTransTask task)
{
    TARN_DEBUG(QStringLiteral("list page of %1 entries for %2").arg(page.size()).arg(describe(task)));
    QList<TarnTransTask> created;
    QList<TarnTransTask> existing;
    QSet<qint64> given;
    for (auto it = page.cbegin(); it != page.cend() && m_active; ++it) {
        const QString local = safeListingPath(task.destPath, it.key());
        if (local.isEmpty()) {
            TARN_WARN(QStringLiteral("listing entry skipped, it leaves the target folder: %1").arg(it.key()));
            continue;
        }
        if (it.value() != QLatin1String("file")) {
            QDir().mkpath(local);
            continue;
        }
        // The folder of the entry as the server names it: "/" for the listed folder itself.
        const QString relative = QDir(task.destPath).relativeFilePath(local);
        const QString folder = QFileInfo(QStringLiteral("/") % relative).dir().absolutePath();
        TarnTransTask download = task;
        download.type = TARN_DOWNLOAD;
        download.name = QFileInfo(local).fileName();
        download.srcPath = task.srcPath % QLatin1Char('/') % folder;
        download.destPath = task.destPath % QLatin1Char('/') % folder;
        if (FindTask(download).id != -1) {
            existing.append(download);
            continue;
        }
        download.id = FreshTaskId(given);
        given.insert(download.id);
        created.append(download);
    }
    if (!existing.isEmpty() && m_active)
        Q_EMIT SigExistTasks(existing);
    if (!created.isEmpty() && m_active)
        Q_EMIT SigCreate(created, TARN_DOWNLOAD);
}

// ---- cancel, pause and priority -----------------------------------------------------------------------------

void TarnClientPrivate::Cancel(qint64 id, TARNCMDTYPE type)
{
    if (m_active)
        Q_EMIT SigCancelBegin(id, type);
}

void TarnClientPrivate::CancelList(QList<qint64> ids, TARNCMDTYPE type)
{
    if (m_active)
        Q_EMIT SigCancelListBegin(ids, type);
}

void TarnClientPrivate::CancelAll(TARNCMDTYPE type)
{
    MarkBuildRequests(type, 64);
    if (m_active)
        Q_EMIT SigCancelAllBegin(type);
}

void TarnClientPrivate::Pause(qint64 id, TARNCMDTYPE type)
{
    if (m_active)
        Q_EMIT SigPauseBegin(id, type);
}

void TarnClientPrivate::PauseList(QList<qint64> ids, TARNCMDTYPE type)
{
    if (m_active)
        Q_EMIT SigPauseListBegin(ids, type);
}

void TarnClientPrivate::PauseAll(TARNCMDTYPE type)
{
    MarkBuildRequests(type, 32);
    if (m_active)
        Q_EMIT SigPauseAllBegin(type);
}

void TarnClientPrivate::MarkBuildRequests(TARNCMDTYPE type, int mark)
{
    const QMutexLocker lock(&m_buildMutex);
    for (TarnBuildRequest& request : m_buildRequests) {
        if (!request.tasks.isEmpty() && (int(request.tasks.first().type) & int(type)) != 0)
            tarn_mark::store(request.mark, mark);
    }
}

TarnTransTask TarnClientPrivate::TakeQueuedTask(qint64 id, TARNCMDTYPE type)
{
    TarnTaskQueue* queue = queueOf(type);
    if (!queue)
        return TarnTransTask();
    {
        const QMutexLocker lock(&queue->unreadyMutex);
        for (TarnTaskList& parked : queue->unready) {
            TarnTransTask task = parked.takeById(id, type);
            if (task.id == id)
                return task;
        }
    }
    const QMutexLocker lock(&queue->pendingMutex);
    TarnTransTask task = queue->pending.takeById(id, type);
    queue->pendingCount = queue->pending.size();
    return task;
}

TarnRequestBase* TarnClientPrivate::FindRunningRequest(qint64 id, TARNCMDTYPE type)
{
    TarnTaskQueue* queue = queueOf(type);
    if (!queue)
        return nullptr;
    const QMutexLocker lock(&queue->runningMutex);
    for (TarnRequestBase* request : qAsConst(queue->runningRequests)) {
        const TarnTransTask current = request->GetTask();
        if (current.id == id && current.type == type)
            return request;
    }
    return nullptr;
}

QList<TarnTransTask> TarnClientPrivate::TakeAllQueued(TarnTaskQueue& queue)
{
    QList<TarnTransTask> tasks;
    {
        const QMutexLocker lock(&queue.unreadyMutex);
        for (TarnTaskList& parked : queue.unready)
            tasks += parked.takeAll();
        queue.unready.clear();
    }
    const QMutexLocker lock(&queue.pendingMutex);
    tasks += queue.pending.takeAll();
    queue.pendingCount = 0;
    return tasks;
}

void TarnClientPrivate::AskToStop(TarnRequestBase* request, qint64 id, StopKind kind)
{
    if (kind == StopKind::Cancel)
        request->CancelBegin(id);
    else
        request->PauseBegin(id);
}

bool TarnClientPrivate::StopAtStart(TarnTaskQueue& queue, qint64 id, StopKind kind)
{
    const QMutexLocker lock(&queue.pendingMutex);
    if (queue.startingId < 0 || (id >= 0 && queue.startingId != id))
        return false;
    // A cancel outranks a pause asked before it.
    if (!queue.stopAtStart || kind == StopKind::Cancel)
        queue.stopAtStart = kind;
    return true;
}

void TarnClientPrivate::ReportStopped(const QList<TarnTransTask>& tasks, TARNCMDTYPE type, StopKind kind, bool ok)
{
    if (kind == StopKind::Cancel)
        Q_EMIT SigCancelEnd(tasks, type, ok);
    else
        Q_EMIT SigPauseEnd(tasks, type, ok);
}

void TarnClientPrivate::StopOne(qint64 id, TARNCMDTYPE type, StopKind kind)
{
    // A task moves from the queue to its loop's start to the running requests, and is looked for in that order.
    const TarnTransTask queued = TakeQueuedTask(id, type);
    if (queued.id == id) {
        ReportStopped({queued}, type, kind, true);
        return;
    }
    TarnTaskQueue* queue = queueOf(type);
    if (queue && StopAtStart(*queue, id, kind))
        return;
    // The request is asked on this thread; it may only be deleted here too, so the pointer stays valid.
    if (TarnRequestBase* request = FindRunningRequest(id, type)) {
        AskToStop(request, id, kind);
        return;
    }
    TarnTransTask missing;
    missing.id = id;
    missing.type = type;
    ReportStopped({missing}, type, kind, false);
}

void TarnClientPrivate::StopList(QList<qint64> ids, TARNCMDTYPE type, StopKind kind)
{
    QList<TarnTransTask> taken;
    QList<qint64> left;
    for (qint64 id : qAsConst(ids)) {
        const TarnTransTask task = TakeQueuedTask(id, type);
        if (task.id == id)
            taken.append(task);
        else
            left.append(id);
    }
    ReportStopped(taken, type, kind, true);
    TarnTaskQueue* queue = queueOf(type);
    for (qint64 id : qAsConst(left)) {
        if (queue && StopAtStart(*queue, id, kind))
            continue;
        if (TarnRequestBase* request = FindRunningRequest(id, type))
            AskToStop(request, id, kind);
    }
}

void TarnClientPrivate::StopAll(TARNCMDTYPE type, StopKind kind)
{
    TarnTaskQueue* queue = queueOf(type);
    if (!queue)
        return;
    const QList<TarnTransTask> taken = TakeAllQueued(*queue);
    ReportStopped(taken, type, kind, true);
    StopAtStart(*queue, -1, kind);
    QList<TarnRequestBase*> requests;
    {
        const QMutexLocker lock(&queue->runningMutex);
        requests = queue->runningRequests;
    }
    // Asked outside the running mutex: a request's stop takes its own locks.
    for (TarnRequestBase* request : qAsConst(requests))
        AskToStop(request, request->GetTask().id, kind);
}

void TarnClientPrivate::SlotCancelBegin(qint64 nId, TARNCMDTYPE eType)
{
    StopOne(nId, eType, StopKind::Cancel);
}

void TarnClientPrivate::SlotCancelListBegin(QList<qint64> ids, TARNCMDTYPE type)
{
    StopList(ids, type, StopKind::Cancel);
}

void TarnClientPrivate::SlotCancelAllBegin(TARNCMDTYPE type)
{
    StopAll(type, StopKind::Cancel);
}

void TarnClientPrivate::SlotPauseBegin(qint64 nId, TARNCMDTYPE eType)
{
    StopOne(nId, eType, StopKind::Pause);
}

void TarnClientPrivate::SlotPauseListBegin(QList<qint64> ids, TARNCMDTYPE type)
{
    StopList(ids, type, StopKind::Pause);
}

void TarnClientPrivate::SlotPauseAllBegin(TARNCMDTYPE type)
{
    StopAll(type, StopKind::Pause);
}

void TarnClientPrivate::PriorityTransfer(QList<TarnTransTask> tasks, TARNCMDTYPE type)
{
    const QList<TarnTransTask> asked = tasks;
    TarnTaskQueue* queue = (type == TARN_DOWNLOAD || type == TARN_UPLOAD) ? queueOf(type) : nullptr;
    if (queue) {
        // From the last to the first, so the found tasks end up at the front in the order given.
        {
            const QMutexLocker lock(&queue->unreadyMutex);
            for (int i = tasks.size() - 1; i >= 0 && !queue->unready.isEmpty(); --i) {
                for (TarnTaskList& parked : queue->unready) {
                    if (parked.moveToFront(tasks.at(i))) {
                        tasks.removeAt(i);
                        break;
                    }
                }
            }
        }
        {
            const QMutexLocker lock(&queue->pendingMutex);
            for (int i = tasks.size() - 1; i >= 0 && !queue->pending.isEmpty(); --i) {
                if (queue->pending.moveToFront(tasks.at(i)))
                    tasks.removeAt(i);
            }
            loopOf(type)->hasWork.wakeAll();
        }
    }
    if (!tasks.isEmpty())
        TARN_DEBUG(QStringLiteral("Some tasks not found!"));
    Q_EMIT SigPriorityFinish(asked, type);
}

// ---- progress monitor ---------------------------------------------------------------------------------------

int TarnClientPrivate::ProgressMonitor()
{
    TARN_DEBUG(QStringLiteral("start progressmonitor thread!"));
    while (m_active) {
        {
            const QMutexLocker lock(&m_monitorMutex);
            if (!m_active)
                break;
            m_monitorLoop.hasWork.wait(&m_monitorMutex, ulong(tarn_timing::monitorPeriodMs()));
        }
        QList<ProgressEntry> entries;
        CollectProgress(m_downloadQueue, entries);
        if (!m_active)
            break;
        CollectProgress(m_uploadQueue, entries);

        double totals[2] = {0.0, 0.0};
        bool seen[2] = {false, false};
        QList<TarnConnectionInfo> connections;
        for (ProgressEntry& entry : entries) {
            if (entry.socket != -1)
                MeasureConnection(entry);
            const int direction = entry.task.type == TARN_UPLOAD ? 1 : 0;
            totals[direction] += entry.progress.rate;
            seen[direction] = true;
            connections.append(entry.connection);
            Q_EMIT SigTaskProgress(entry.task, entry.progress);
        }
        if (seen[0])
            Q_EMIT SigTotalRate(totals[0], TARN_DOWNLOAD);
        if (seen[1])
            Q_EMIT SigTotalRate(totals[1], TARN_UPLOAD);
        Q_EMIT SigSysStatus(sysStatus());
        Q_EMIT SigConnectionInfo(connections);
    }
    TARN_DEBUG(QStringLiteral("progressmonitor thread quit!"));
    return 0;
}

void TarnClientPrivate::CollectProgress(TarnTaskQueue& queue, QList<ProgressEntry>& entries)
{
    const QMutexLocker lock(&queue.runningMutex);
    const QList<TarnRequestBase*> requests = queue.runningRequests;
    for (TarnRequestBase* request : requests) {
        if (!m_active) {
            request->PauseBegin(request->GetTask().id);
            continue;
        }
        ProgressEntry entry;
        entry.socket = request->GetSocket();
        entry.task = request->GetTask();
        entry.progress = request->GetProgress();
        entry.connection = request->GetConnectionInfo();
        // A request that has just moved on to its next task is left out of this report.
        if (entry.task.id == entry.progress.taskId)
            entries.append(entry);
    }
}

void TarnClientPrivate::MeasureConnection(ProgressEntry& entry)
{
    UDT::TRACEINFO perf;
    UDT::perfmon(entry.socket, &perf, true);
    QThread::msleep(ulong(tarn_timing::monitorConnectionPauseMs()));
    if (entry.task.type == TARN_DOWNLOAD) {
        entry.connection.ackPackets = perf.pktSentACK;
        entry.connection.lostPackets = perf.pktRcvLoss;
        entry.connection.dataPackets = perf.pktRecv;
        entry.progress.rate = perf.mbpsRecvRate;
        return;
    }
    int bufferSize = 0;
    int length = sizeof(bufferSize);
    if (UDT::getsockopt(entry.socket, 0, UDT_SNDBUF, &bufferSize, &length) != UDT::ERROR
        && bufferSize > perf.byteAvailSndBuf) {
        // Bytes still in the send buffer have not reached the server yet.
        entry.progress.bytesDone = qMax<qint64>(0, entry.progress.bytesDone - (bufferSize - perf.byteAvailSndBuf));
    }
    entry.connection.ackPackets = perf.pktRecvACK;
    entry.connection.lostPackets = perf.pktSndLoss;
    entry.connection.dataPackets = perf.pktSent;
    entry.progress.rate = perf.mbpsSendRate;
}
