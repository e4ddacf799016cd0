#include "tarn_c_ftprequest.h"

#include "tarn_c_ftpjob.h"
#include "tarn_c_ftpjobpool.h"
#include "tarn_c_ftplog.h"
#include "tarn_c_log.h"
#include "tarn_c_p.h"

#include <QMutexLocker>

#define REQ_LOG(level, message) Log(level, __LINE__, message)

QString FtpVerifyWord(int mode)
{
    return mode >= 1 && mode <= 3 ? QStringLiteral("fileattr") : QStringLiteral("false");
}

TarnFtpRequest::TarnFtpRequest(const TarnTransTask& task, TarnFtpJobPool* pool, TarnClientPrivate* core)
    : TarnRequestBase(task, core, TARN_METHOD_FTP)
    , m_pool(pool)
{
}

TarnFtpRequest::~TarnFtpRequest()
{
    if (m_pool)
        m_pool->Unwatch(this);
    _freeConnector();
}

void TarnFtpRequest::Log(int level, int line, const QString& message) const
{
    tarn_log::write(level, __FILE__, line,
                    QStringLiteral(" ftp request:%1 %2").arg(QString::number(quintptr(this)), message));
}

void TarnFtpRequest::AddState(int bits)
{
    const QMutexLocker lock(&m_lock);
    m_state |= bits;
}

int TarnFtpRequest::State() const
{
    const QMutexLocker lock(&m_lock);
    return m_state;
}

bool TarnFtpRequest::StopAsked() const
{
    return (State() & (PauseAsked | CancelAsked)) != 0;
}

void TarnFtpRequest::Startup() {}

void TarnFtpRequest::run()
{
    if (BeginRun()) {
        Startup();
        if (RunTasks() != Outcome::Done)
            EndAfterFailureOrStop();
    }
    Cleanup();
    EndRun();
}

TarnFtpRequest::Outcome TarnFtpRequest::RunTasks()
{
    if (!m_pool) {
        REQ_LOG(tarn_log::Error, QStringLiteral("FTP job pool exception..."));
        return Outcome::Failure;
    }
    while (m_running) {
        const TarnTransConfig config = GetTask().config;
        if (!m_job || !m_job->IsValid() || !m_job->Serves(config)) {
            if (!_applyConnector()) {
                REQ_LOG(tarn_log::Error, QStringLiteral("FTP applyJob failed..."));
                return Outcome::Failure;
            }
            REQ_LOG(tarn_log::Debug, QStringLiteral("FTP applyJob success."));
            if (StopAsked())
                return Outcome::Stop;
            m_job->SetProgressSinks(&m_rate, &m_done, &m_total, &m_progressState);
            m_core->NotifyPools(config.serverId);
            if (StopAsked())
                return Outcome::Stop;
        }
        if (!TransferOne())
            return StopAsked() ? Outcome::Stop : Outcome::Failure;
        if (m_switchPending) {
            REQ_LOG(tarn_log::Debug, QStringLiteral("switch transfer method to TARN."));
            return Outcome::Done;
        }
        if (StopAsked())
            return Outcome::Stop;
        TarnTransTask next;
        if (!m_core->TakeNextTask(m_type, next, m_method)) {
            REQ_LOG(tarn_log::Debug, QStringLiteral("no more task Type=%1.").arg(int(m_type)));
            return Outcome::Done;
        }
        next.connectCount = 1;
        SetTask(next);
        {
            const QMutexLocker lock(&m_lock);
            m_state = Working;
        }
        ResetProgress();
    }
    return Outcome::Done;
}

/// Hands the current task to the job and reports its success; false when it failed or was stopped.
bool TarnFtpRequest::TransferOne()
{
    AddState(Working);
    const TarnTransTask task = GetTask();
    if (IsUploadOrDownload()) {
        FtpTransInfo info;
        info.type = task.type;
        info.localDir = task.type == TARN_UPLOAD ? task.srcPath : task.destPath;
        info.remoteDir = task.type == TARN_UPLOAD ? task.destPath : task.srcPath;
        info.fileName = task.name;
        info.verify = FtpVerifyWord(task.config.verifyMode);
        info.replace = task.config.bReplace;
        m_job->TransferFile(info);
    }
    if (StopAsked())
        return false;
    if (!m_job->WaitFinished()) {
        if (StopAsked())
            return false;
        const QMutexLocker lock(&m_taskMutex);
        m_task.errorText = m_job->ErrorText();
        m_task.config.bRetrans = true;
        REQ_LOG(tarn_log::Error, QStringLiteral("FTP job continue exception..."));
        return false;
    }
    AddState(Ended);
    TarnTransTask done;
    {
        const QMutexLocker lock(&m_taskMutex);
        m_task.fileSize = m_total;
        m_task.config.bRetrans = false;
        done = m_task;
    }
    Q_EMIT SigFinished(done, true);
    return true;
}

void TarnFtpRequest::EndAfterFailureOrStop()
{
    m_pool->Unwatch(this);
    FtpJob* job = nullptr;
    {
        const QMutexLocker lock(&m_lock);
        job = m_job;
        m_job = nullptr;
    }
    if (job) {
        // After a failure or stop the connection's state is unknown: it is never reused.
        FtpJob::Dispose(job);
        REQ_LOG(tarn_log::Debug, QStringLiteral("Destroy ftp job :%1").arg(GetTask().name));
    }
    if (StopAsked()) {
        const QMutexLocker lock(&m_taskMutex);
        m_task.config.bRetrans = false;
    }
}

bool TarnFtpRequest::_applyConnector()
{
    _freeConnector();
    TarnTransConfig config;
    {
        const QMutexLocker lock(&m_lock);
        if (m_state & (PauseAsked | CancelAsked))
            return false;
    }
    {
        const QMutexLocker lock(&m_taskMutex);
        ++m_task.connectCount;
        config = m_task.config;
    }
    FtpJob* job = nullptr;
    const bool ok = m_pool->applyJob(job, config);
    if (!ok) {
        const QString error = job ? job->ErrorText() : QString();
        FtpJob::Dispose(job);
        const QMutexLocker lock(&m_taskMutex);
        m_task.errorText = error;
        return false;
    }
    job->SetTempSuffix(m_core->GetLocalMac());
    {
        const QMutexLocker lock(&m_lock);
        m_job = job;
    }
    WatchConnectionChanged();
    return true;
}

bool TarnFtpRequest::_freeConnector()
{
    FtpJob* job = nullptr;
    {
        const QMutexLocker lock(&m_lock);
        job = m_job;
        m_job = nullptr;
    }
    if (job && !m_pool->freeJob(job))
        FtpJob::Dispose(job);
    return true;
}

void TarnFtpRequest::WatchConnectionChanged()
{
    if (!IsUploadOrDownload())
        return;
    m_pool->Unwatch(this);
    m_pool->Watch(this);
}

void TarnFtpRequest::Cleanup()
{
    if (m_pool)
        m_pool->Unwatch(this);
    _freeConnector();
    const int state = State();
    if (state & CancelAsked) {
        Q_EMIT SigCancelEnd(QList<TarnTransTask>{GetTask()}, m_type, true);
        REQ_LOG(tarn_log::Debug, QStringLiteral("cancel end signal has sent..."));
    } else if (state & PauseAsked) {
        Q_EMIT SigPauseEnd(QList<TarnTransTask>{GetTask()}, m_type, true);
        REQ_LOG(tarn_log::Debug, QStringLiteral("pause end signal has sent..."));
    }
    Q_EMIT SigQuit(this);
}

TarnProgress TarnFtpRequest::GetProgress() const
{
    const int state = State();
    TarnProgress progress = TarnRequestBase::GetProgress();
    progress.rate = m_rate;
    progress.bytesDone = m_done;
    progress.bytesTotal = m_total;
    if (state & Ended)
        progress.state = TarnProgress::Ended;
    else if (state & CancelAsked)
        progress.state = TarnProgress::Cancelling;
    else if (state & PauseAsked)
        progress.state = TarnProgress::Pausing;
    else if (m_progressState != 0)
        progress.state = m_progressState;
    else if (state & Working)
        progress.state = TarnProgress::Working;
    return progress;
}

void TarnFtpRequest::ResetProgress()
{
    TarnRequestBase::ResetProgress();
    m_rate = 0.0;
    m_done = 0;
    m_total = 0;
    m_progressState = 0;
}

TarnConnectionInfo TarnFtpRequest::GetConnectionInfo() const
{
    const TarnTransTask task = GetTask();
    return ConnectionInfoOf(TARN_METHOD_FTP, (State() & Working), task.config.ftpHost, task.config.ftpPort);
}

void TarnFtpRequest::ApplyTarnParams(TarnTransConfig& config, int nCount)
{
    const TarnTransTask task = GetTask();
    if (config.serverId != task.config.serverId)
        return;
    const QMutexLocker lock(&m_lock);
    if (!m_job || !m_job->IsValid())
        return;
    const int newMethod = m_type == TARN_UPLOAD ? config.uploadMethod : config.downloadMethod;
    if (newMethod != TARN_METHOD_FTP) {
        m_switchPending = true;
        qCDebug(lcTarnFtp) << "Current protocol" << m_method << "switch to" << newMethod;
        REQ_LOG(tarn_log::Debug,
                QStringLiteral("After task %1, protocol %2 switch to %3").arg(task.name).arg(m_method).arg(newMethod));
        return;
    }
    m_job->SetConfig(config);
    {
        const QMutexLocker taskLock(&m_taskMutex);
        m_task.config = tarnConfigKeepingOwnRetry(config, m_task.config);
    }
    TarnRequestBase::ApplyTarnParams(config, nCount);
    qCDebug(lcTarnFtp) << "TarnFtpRequest::ApplyTarnParams nCount:" << nCount;
}

void TarnFtpRequest::BeginStop(qint64 nId, StopKind kind)
{
    const bool cancel = kind == StopKind::Cancel;
    const QString word = cancel ? QStringLiteral("cancel") : QStringLiteral("pause");
    REQ_LOG(tarn_log::Debug, QStringLiteral("begin %1 ...").arg(word));
    if (nId != GetTask().id) {
        REQ_LOG(tarn_log::Warn, QStringLiteral("begin %1 end because:task unexpected...").arg(word));
        return;
    }
    const QMutexLocker lock(&m_lock);
    const int busy = cancel ? (CancelAsked | Ended) : (PauseAsked | CancelAsked | Ended);
    if (m_state & busy) {
        REQ_LOG(tarn_log::Warn, QStringLiteral("begin %1 end because:%2...")
                                    .arg(word, cancel ? QStringLiteral("canceling") : QStringLiteral("pausing")));
        return;
    }
    m_state |= cancel ? CancelAsked : PauseAsked;
    {
        const QMutexLocker taskLock(&m_taskMutex);
        m_task.config.bRetrans = false;
    }
    if (m_job)
        m_job->CloseJob(true);
    REQ_LOG(tarn_log::Debug, StopAskedLine(cancel));
}

void TarnFtpRequest::PauseBegin(qint64 nId)
{
    BeginStop(nId, StopKind::Pause);
}

void TarnFtpRequest::CancelBegin(qint64 nId)
{
    BeginStop(nId, StopKind::Cancel);
}
