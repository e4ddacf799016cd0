#include "tarn_c_requestbase.h"

#include "tarn_c_p.h"
#include "tarn_c_timing.h"

#include <QMutexLocker>

TarnPoolBase::TarnPoolBase(QObject* parent)
    : QObject(parent)
{
    // A child, so the timer follows the pool into the thread it is moved to.
    m_timer.setParent(this);
    m_timer.setInterval(tarn_timing::poolIdleMs());
}

TarnPoolBase::~TarnPoolBase() = default;

void TarnPoolBase::NotifyConnectionChanged(const QString& id)
{
    Q_EMIT TarnConnectionChanged(id);
    const QMutexLocker lock(&m_watchMutex);
    for (TarnRequestBase* request : qAsConst(m_watchers))
        request->OnTarnConnectionChanged(id);
}

void TarnPoolBase::Watch(TarnRequestBase* request)
{
    const QMutexLocker lock(&m_watchMutex);
    m_watchers.insert(request);
}

void TarnPoolBase::Unwatch(TarnRequestBase* request)
{
    const QMutexLocker lock(&m_watchMutex);
    m_watchers.remove(request);
}

TarnRequestBase::TarnRequestBase(const TarnTransTask& task, TarnClientPrivate* core, int method)
    : m_task(task)
    , m_core(core)
    , m_method(method)
    , m_type(task.type)
{
    setAutoDelete(false);
    m_progress.taskId = task.id;
    m_progress.type = task.type;
}

TarnRequestBase::~TarnRequestBase()
{
    m_running = false;
}

TARNCMDTYPE TarnRequestBase::GetType() const
{
    return m_type;
}

TarnConnectionInfo TarnRequestBase::ConnectionInfoOf(int method, bool working, const QString& host,
                                                     const QString& port) const
{
    const TarnTransTask task = GetTask();
    TarnConnectionInfo info;
    info.method = method;
    info.type = m_type;
    info.working = working ? 1 : 0;
    info.host = host;
    info.port = port;
    info.serverId = task.config.serverId;
    info.name = task.name;
    info.connectCount = task.connectCount;
    return info;
}

QString TarnRequestBase::StopAskedLine(bool cancel)
{
    // The two lines differ by the blank before the dots; readers of the transfer log match them as they are.
    return cancel ? QStringLiteral("begin cancel end ...") : QStringLiteral("begin pause end...");
}

TarnTransTask TarnRequestBase::GetTask() const
{
    const QMutexLocker lock(&m_taskMutex);
    return m_task;
}

int TarnRequestBase::GetSocket() const
{
    return -1;
}

TarnProgress TarnRequestBase::GetProgress() const
{
    const QMutexLocker lock(&m_taskMutex);
    return m_progress;
}

void TarnRequestBase::ResetProgress()
{
    const QMutexLocker lock(&m_taskMutex);
    m_progress.taskId = m_task.id;
    m_progress.type = m_task.type;
    m_progress.bytesDone = 0;
    m_progress.bytesTotal = 0;
    m_progress.state = TarnProgress::None;
}

void TarnRequestBase::SetTask(const TarnTransTask& task)
{
    const QMutexLocker lock(&m_taskMutex);
    m_task = task;
}

void TarnRequestBase::ApplyTarnParams(TarnTransConfig& config, int nCount)
{
    if (nCount <= 0)
        return;
    // A negative period or window means "keep the running value" and stays as it is; a negative rate means
    // "no limit" and stays negative.
    const auto divide = [nCount](double& period, double& rate) {
        if (period >= 0)
            period *= nCount;
        if (rate >= 0)
            rate /= nCount;
    };
    if (m_type == TARN_UPLOAD) {
        config.asperaConfig.uploadTargetRate = qint64(quint64(config.asperaConfig.uploadTargetRate) / quint64(nCount));
        divide(config.tarnConfig.sendPeriod, config.tarnConfig.maxSendRate);
    } else if (m_type == TARN_DOWNLOAD) {
        config.asperaConfig.downloadTargetRate =
            qint64(quint64(config.asperaConfig.downloadTargetRate) / quint64(nCount));
        divide(config.tarnConfig.remoteSendPeriod, config.tarnConfig.remoteMaxSendRate);
    }
}

void TarnRequestBase::run()
{
    m_started = true;
    m_core->RemoveFromTimeoutCheck(this);
}

bool TarnRequestBase::BeginRun()
{
    {
        const QMutexLocker lock(&m_startMutex);
        if (m_discarded)
            return false;
        m_started = true;
    }
    TarnRequestBase::run();
    return true;
}

bool TarnRequestBase::DiscardTask(TarnTransTask* discarded)
{
    const QMutexLocker lock(&m_startMutex);
    if (m_started)
        return false;
    m_discarded = true;
    m_running = false;
    const QMutexLocker taskLock(&m_taskMutex);
    if (discarded)
        *discarded = m_task;
    m_task = TarnTransTask();
    return true;
}

void TarnRequestBase::OnTarnConnectionChanged(QString id)
{
    if (!IsUploadOrDownload())
        return;
    TarnTransConfig config = GetTask().config;
    if (id != config.serverId)
        return;
    ApplyTarnParams(config, m_core->CountRunningRequests(id, m_type));
}
