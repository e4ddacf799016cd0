#include "tarn_c_ftpjobpool.h"

#include "tarn_c_ftpjob.h"
#include "tarn_c_log.h"
#include "tarn_c_timing.h"

#include <QMutexLocker>

#include <algorithm>

namespace {
constexpr int ConnectAttempts = 2;
} // namespace

TarnFtpJobPool::TarnFtpJobPool()
{
    connect(&m_timer, &QTimer::timeout, this, &TarnFtpJobPool::_checkConnectorBroken, Qt::QueuedConnection);
    m_timer.start();
}

TarnFtpJobPool::~TarnFtpJobPool()
{
    m_alive = false;
    m_timer.stop();
    // Idle jobs end with the pool: their connections close and their threads finish.
    std::vector<FtpJob*> idle;
    {
        const QMutexLocker lock(&m_mutex);
        idle.swap(m_idle);
    }
    for (FtpJob* job : idle)
        FtpJob::Dispose(job);
}

bool TarnFtpJobPool::applyJob(FtpJob*& job, const TarnTransConfig& config)
{
    if (!m_alive)
        return false;
    {
        const QMutexLocker lock(&m_mutex);
        const auto found =
            std::find_if(m_idle.begin(), m_idle.end(), [&config](FtpJob* idle) { return idle->Serves(config); });
        if (found != m_idle.end()) {
            job = *found;
            m_idle.erase(found);
        }
    }
    for (int attempt = 0; !job || !job->IsValid(); ++attempt) {
        if (attempt >= ConnectAttempts)
            return false;
        if (!job) {
            job = new FtpJob();
            ++m_created;
        }
        job->CloseJob(false);
        job->SetConfig(config);
        job->ConnectJob();
        job->WaitConnected();
    }
    return job->IsValid();
}

bool TarnFtpJobPool::freeJob(FtpJob*& job)
{
    if (!m_alive || !job || !job->IsValid())
        return false;
    const QMutexLocker lock(&m_mutex);
    if (std::find(m_idle.begin(), m_idle.end(), job) != m_idle.end())
        return false;
    // An idle job writes into no request's progress any more.
    job->SetProgressSinks(nullptr, nullptr, nullptr, nullptr);
    job->SetIdleSince(QDateTime::currentDateTime());
    m_idle.push_back(job);
    return true;
}

int TarnFtpJobPool::IdleCount()
{
    const QMutexLocker lock(&m_mutex);
    return int(m_idle.size());
}

void TarnFtpJobPool::_checkConnectorBroken()
{
    std::vector<FtpJob*> expired;
    {
        const QMutexLocker lock(&m_mutex);
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 idleMs = tarn_timing::poolIdleMs();
        const auto stays = [&](FtpJob* job) { return job->IdleSince().msecsTo(now) <= idleMs; };
        const auto split = std::stable_partition(m_idle.begin(), m_idle.end(), stays);
        expired.assign(split, m_idle.end());
        m_idle.erase(split, m_idle.end());
    }
    for (FtpJob* job : expired) {
        TARN_DEBUG(QStringLiteral("Ftp job timeout! %1").arg(job->Describe()));
        FtpJob::Dispose(job);
    }
}
