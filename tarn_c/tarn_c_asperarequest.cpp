#include "tarn_c_asperarequest.h"

#include "tarn_c_asperajobpool.h"
#include "tarn_c_log.h"
#include "tarn_c_p.h"
#include "tarn_c_request.h"

#include <QLoggingCategory>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcAsperaRequest, "kiln.tarn_c.aspera", QtWarningMsg)

#define REQ_LOG(level, message) Log(level, __LINE__, message)

namespace {
template <typename T> T loadRelaxed(const T& value)
{
    T copy;
    __atomic_load(&value, &copy, __ATOMIC_RELAXED);
    return copy;
}

template <typename T> void storeRelaxed(T& target, T value)
{
    __atomic_store(&target, &value, __ATOMIC_RELAXED);
}
} // namespace

TarnAsperaRequest::TarnAsperaRequest(const TarnTransTask& task, TarnAsperaJobPool* pool, TarnClientPrivate* core)
    : TarnRequestBase(task, core, TARN_METHOD_ASPERA)
    , m_pool(pool)
{
}

TarnAsperaRequest::~TarnAsperaRequest()
{
    m_running = false;
    if (m_pool)
        m_pool->Unwatch(this);
    const QMutexLocker lock(&m_lock);
    if (m_job) {
        if (m_job->callback)
            m_job->callback->clearProgressSinks();
        if (m_pool)
            m_pool->Destroy(*m_job);
        delete m_job;
        m_job = nullptr;
    }
}

void TarnAsperaRequest::Log(int level, int line, const QString& message) const
{
    tarn_log::write(level, __FILE__, line,
                    QStringLiteral(" aspera request:%1 %2").arg(QString::number(quintptr(this)), message));
}

quint32 TarnAsperaRequest::State() const
{
    return m_state.load();
}

void TarnAsperaRequest::AddState(quint32 bits)
{
    m_state.fetch_or(bits);
}

bool TarnAsperaRequest::StopAsked() const
{
    return (State() & (PauseAsked | CancelAsked)) != 0;
}

void TarnAsperaRequest::Startup()
{
    REQ_LOG(tarn_log::Info, QStringLiteral("Type=%1 startup...").arg(OperatorWord(m_type)));
}

QPair<QString, QString> TarnAsperaRequest::transferPaths(const TarnTransTask& task)
{
    const QString slash = QStringLiteral("/");
    const QString userPath = task.config.rootPath;
    if (task.type == TARN_DOWNLOAD)
        return qMakePair(userPath + slash + task.srcPath + slash + task.name, task.destPath + slash + task.name);
    return qMakePair(task.srcPath + slash + task.name, userPath + slash + task.destPath + slash + task.name);
}

void TarnAsperaRequest::run()
{
    if (BeginRun()) {
        Startup();
        if (!m_pool) {
            REQ_LOG(tarn_log::Debug, QStringLiteral("job pool exception..."));
            LeaveAfterFailure();
        } else if (m_running && RunTasks() == Outcome::Failed) {
            LeaveAfterFailure();
        }
    }
    Cleanup();
    EndRun();
}

bool TarnAsperaRequest::HoldsSessionFor(const TarnTransConfig& config)
{
    const QMutexLocker lock(&m_lock);
    return m_job && m_job->isValid() && m_job->config.asperaConfig.asperaHost == config.asperaConfig.asperaHost
           && m_job->config.asperaConfig.asperaPort == config.asperaConfig.asperaPort
           && m_job->config.asperaConfig.asperaUser == config.asperaConfig.asperaUser
           && m_job->config.asperaConfig.asperaPassword == config.asperaConfig.asperaPassword;
}

void TarnAsperaRequest::SetFailure(const QString& error, bool retransmit)
{
    const QMutexLocker lock(&m_taskMutex);
    m_task.errorText = error;
    if (retransmit)
        m_task.config.bRetrans = true;
}

TarnAsperaRequest::Outcome TarnAsperaRequest::RunTasks()
{
    while (m_running) {
        if (!HoldsSessionFor(GetTask().config)) {
            if (!_applyConnector()) {
                REQ_LOG(tarn_log::Debug, QStringLiteral("applyJob failed..."));
                return Outcome::Failed;
            }
            REQ_LOG(tarn_log::Debug, QStringLiteral("_applyConnector success!"));
            WatchConnectionChanged();
            if (StopAsked())
                return Outcome::Failed;
            std::shared_ptr<AsperaJobCallBack> callback;
            {
                const QMutexLocker lock(&m_lock);
                callback = m_job->callback;
            }
            callback->setProgressSinks(&m_rate, &m_bytesDone, &m_bytesTotal, &m_progressState);
            if (!callback->waitSessionStarted()) {
                SetFailure(callback->errorText(), false);
                REQ_LOG(tarn_log::Debug, QStringLiteral("job ready exception..."));
                return Outcome::Failed;
            }
            if (StopAsked())
                return Outcome::Failed;
        }
        AsperaJobEntry job;
        {
            const QMutexLocker lock(&m_lock);
            job = *m_job;
        }
        const TarnTransTask task = GetTask();
        REQ_LOG(tarn_log::Debug, QStringLiteral("running by Type=%1 JobId=%2").arg(OperatorWord(m_type), job.jobId));
        m_core->NotifyPools(task.config.serverId);
        if (StopAsked())
            return Outcome::Failed;
        AddState(Handed);
        const QPair<QString, QString> paths = transferPaths(task);
        m_pool->addSourcePath(job, paths.first, paths.second);
        if (StopAsked())
            return Outcome::Failed;
        if (!job.callback->waitFileFinished()) {
            SetFailure(job.callback->errorText(), true);
            REQ_LOG(tarn_log::Debug, QStringLiteral("job continue exception..."));
            return Outcome::Failed;
        }
        AddState(Finished);
        {
            const QMutexLocker lock(&m_taskMutex);
            const qint64 total = loadRelaxed(m_bytesTotal);
            if (total > 0)
                m_task.fileSize = total;
            m_task.config.bRetrans = false;
        }
        Q_EMIT SigFinished(GetTask(), true);
        if (m_switchPending) {
            REQ_LOG(tarn_log::Debug, QStringLiteral("switch transfer method to TARN."));
            return Outcome::Done;
        }
        if (StopAsked())
            return Outcome::Failed;
        TarnTransTask next;
        if (!m_core->TakeNextTask(m_type, next, m_method)) {
            REQ_LOG(tarn_log::Debug, QStringLiteral("no more task Type=%1.").arg(int(m_type)));
            return Outcome::Done;
        }
        next.connectCount = 1;
        SetTask(next);
        // A stop asked for the new task since SetTask() is kept.
        m_state.fetch_and(PauseAsked | CancelAsked);
        m_state.fetch_or(Handed);
        ResetProgress();
    }
    return Outcome::Done;
}

void TarnAsperaRequest::LeaveAfterFailure()
{
    REQ_LOG(tarn_log::Error, QStringLiteral("Error in TarnAsperaRequest::run!"));
    if (m_pool)
        m_pool->Unwatch(this);
    bool stopped = false;
    {
        const QMutexLocker lock(&m_lock);
        stopped = (State() & (PauseAsked | CancelAsked)) != 0;
        if (m_job) {
            if (m_job->callback)
                m_job->callback->clearProgressSinks();
            AsperaJobEntry copy = *m_job;
            if (m_pool)
                m_pool->Destroy(copy);
            delete m_job;
            m_job = nullptr;
        }
    }
    if (stopped) {
        const QMutexLocker lock(&m_taskMutex);
        m_task.config.bRetrans = false;
    }
}

bool TarnAsperaRequest::_applyConnector()
{
    REQ_LOG(tarn_log::Debug, QStringLiteral("_applyConnector"));
    _freeConnector();
    m_running = true;
    TarnTransConfig working = GetTask().config;
    // Asked before the lock: the core holds its queue's lock while it reads this request.
    const int sharing = m_core->CountRunningRequests(working.serverId, m_type);
    REQ_LOG(tarn_log::Debug, QStringLiteral("_applyConnector will be locked"));
    const QMutexLocker lock(&m_lock);
    REQ_LOG(tarn_log::Debug, QStringLiteral("_applyConnector locked"));
    if (StopAsked())
        return false;
    REQ_LOG(tarn_log::Debug, QStringLiteral("_applyConnector create aspera job!"));
    m_job = new AsperaJobEntry();
    m_job->type = m_type;
    m_job->config = working;
    TarnRequestBase::ApplyTarnParams(working, sharing);
    {
        const QMutexLocker taskLock(&m_taskMutex);
        ++m_task.connectCount;
    }
    return m_pool->applyJob(*m_job, working);
}

bool TarnAsperaRequest::_freeConnector()
{
    m_running = false;
    QString jobId;
    {
        const QMutexLocker lock(&m_lock);
        if (!m_job)
            return true;
        jobId = m_job->jobId;
    }
    REQ_LOG(tarn_log::Debug, QStringLiteral("_freeConnector %1").arg(jobId));
    if (m_pool)
        m_pool->Unwatch(this);
    {
        const QMutexLocker lock(&m_lock);
        m_pool->releaseJob(*m_job);
    }
    const QMutexLocker lock(&m_lock);
    delete m_job;
    m_job = nullptr;
    return true;
}

void TarnAsperaRequest::Cleanup()
{
    REQ_LOG(tarn_log::Info, QStringLiteral("cleanup..."));
    _freeConnector();
    const quint32 state = State();
    if (state & CancelAsked) {
        Q_EMIT SigCancelEnd(QList<TarnTransTask>{GetTask()}, m_type, true);
        REQ_LOG(tarn_log::Debug, QStringLiteral("cancel end signal has sent..."));
    } else if (state & PauseAsked) {
        Q_EMIT SigPauseEnd(QList<TarnTransTask>{GetTask()}, m_type, true);
        REQ_LOG(tarn_log::Debug, QStringLiteral("pause end signal has sent..."));
    }
    Q_EMIT SigQuit(this);
}

void TarnAsperaRequest::WatchConnectionChanged()
{
    if (!IsUploadOrDownload() || !m_pool)
        return;
    m_pool->Unwatch(this);
    m_pool->Watch(this);
}

TarnProgress TarnAsperaRequest::GetProgress() const
{
    TarnProgress progress = TarnRequestBase::GetProgress();
    progress.rate = loadRelaxed(m_rate);
    progress.bytesDone = loadRelaxed(m_bytesDone);
    progress.bytesTotal = loadRelaxed(m_bytesTotal);
    const quint32 state = State();
    if (state & Finished)
        progress.state = TarnProgress::Ended;
    else if (state & CancelAsked)
        progress.state = TarnProgress::Cancelling;
    else if (state & PauseAsked)
        progress.state = TarnProgress::Pausing;
    else
        progress.state = loadRelaxed(m_progressState);
    return progress;
}

void TarnAsperaRequest::ResetProgress()
{
    TarnRequestBase::ResetProgress();
    storeRelaxed(m_rate, 0.0);
    storeRelaxed(m_bytesDone, qint64(0));
    storeRelaxed(m_bytesTotal, qint64(0));
    storeRelaxed(m_progressState, 0);
}

TarnConnectionInfo TarnAsperaRequest::GetConnectionInfo() const
{
    const TarnTransTask task = GetTask();
    return ConnectionInfoOf(TARN_METHOD_ASPERA, (State() & Handed), task.config.asperaConfig.asperaHost,
                            task.config.asperaConfig.asperaPort);
}

void TarnAsperaRequest::ApplyTarnParams(TarnTransConfig& config, int nCount)
{
    const TarnTransTask task = GetTask();
    if (config.serverId != task.config.serverId)
        return;
    const QMutexLocker lock(&m_lock);
    if (!m_job || !m_job->isValid())
        return;
    const int newMethod = m_type == TARN_UPLOAD ? config.uploadMethod : config.downloadMethod;
    if (newMethod != m_method) {
        m_switchPending = true;
        qCDebug(lcAsperaRequest) << "Current protocol" << m_method << "switch to" << newMethod;
        REQ_LOG(tarn_log::Debug,
                QStringLiteral("After task %1, protocol %2 switch to %3").arg(task.name).arg(m_method).arg(newMethod));
        return;
    }
    m_job->config = config;
    {
        const QMutexLocker taskLock(&m_taskMutex);
        m_task.config = tarnConfigKeepingOwnRetry(config, m_task.config);
    }
    TarnRequestBase::ApplyTarnParams(config, nCount);
    qCDebug(lcAsperaRequest) << "TarnAsperaRequest::ApplyTarnParams nCount:" << nCount;
    if (m_running)
        m_pool->controlJob(*m_job, config.asperaConfig);
}

void TarnAsperaRequest::BeginStop(qint64 nId, bool cancel)
{
    const QString word = cancel ? QStringLiteral("cancel") : QStringLiteral("pause");
    REQ_LOG(tarn_log::Debug, QStringLiteral("begin %1 ...").arg(word));
    if (nId != GetTask().id) {
        REQ_LOG(tarn_log::Warn, QStringLiteral("begin %1 end because:task unexpected...").arg(word));
        return;
    }
    QString jobId;
    {
        const QMutexLocker lock(&m_lock);
        const quint32 refused = cancel ? (CancelAsked | Finished) : (PauseAsked | CancelAsked | Finished);
        if (State() & refused) {
            REQ_LOG(tarn_log::Warn, QStringLiteral("begin %1 end because:%2...")
                                        .arg(word, cancel ? QStringLiteral("canceling") : QStringLiteral("pausing")));
            return;
        }
        m_state.fetch_or(cancel ? CancelAsked : PauseAsked);
        {
            const QMutexLocker taskLock(&m_taskMutex);
            m_task.config.bRetrans = false;
        }
        if (m_job)
            jobId = m_job->jobId;
    }
    if (!jobId.isEmpty())
        m_pool->cancelJob(jobId);
    REQ_LOG(tarn_log::Debug, StopAskedLine(cancel));
}

void TarnAsperaRequest::PauseBegin(qint64 nId)
{
    BeginStop(nId, false);
}

void TarnAsperaRequest::CancelBegin(qint64 nId)
{
    BeginStop(nId, true);
}
