#include "tarn_c_asperacallback.h"

#include "tarn_c_log.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QMutexLocker>

#include <atomic>

Q_LOGGING_CATEGORY(lcAsperaJob, "kiln.tarn_c.aspera", QtWarningMsg)

namespace {
constexpr int DefaultSessionStartMs = 60000;
constexpr int DefaultFileSilenceMs = 120000;
constexpr int ProgressTransferring = 4;

std::atomic<int> sessionStartLimitMs{DefaultSessionStartMs};
std::atomic<int> fileSilenceLimitMs{DefaultFileSilenceMs};

template <typename T> void storeRelaxed(T* target, T value)
{
    __atomic_store(target, &value, __ATOMIC_RELAXED);
}
} // namespace

void AsperaJobCallBack::setWaitLimitsMs(int sessionStartMs, int fileSilenceMs)
{
    sessionStartLimitMs = sessionStartMs;
    fileSilenceLimitMs = fileSilenceMs;
}

void AsperaJobCallBack::resetWaitLimits()
{
    setWaitLimitsMs(DefaultSessionStartMs, DefaultFileSilenceMs);
}

void AsperaJobCallBack::logEvent(const QString& jobId, const QString& text) const
{
    TARN_DEBUG(QStringLiteral("AsperaJobCallBack jobId=%1 %2").arg(jobId, text));
}

void AsperaJobCallBack::onEvent(int event, const kiln_aspera::SessionStats& session, const kiln_aspera::FileStats& file)
{
    using namespace kiln_aspera;
    {
        const QMutexLocker lock(&m_fileMutex);
        m_lastEventMs = QDateTime::currentMSecsSinceEpoch();
    }
    switch (event) {
    case MeasuringBandwidth:
        logEvent(session.jobId, QStringLiteral("Measuring initial bandwidth...\n"));
        break;
    case Connecting:
        logEvent(session.jobId, QStringLiteral("Connecting...\n"));
        break;
    case FileError:
        logEvent(session.jobId,
                 QStringLiteral("Error on file : %1  Reason: %2\n").arg(file.name, file.errorDescription));
        settleFile(Outcome::Failure, file.errorDescription);
        break;
    case FileStarted:
        logEvent(session.jobId, QStringLiteral("File: %1 started.\n").arg(file.name));
        break;
    case FileCompleted:
        logEvent(session.jobId, QStringLiteral("File: %1 completed.\n").arg(file.name));
        settleFile(Outcome::Success);
        break;
    case Progress: {
        qCDebug(lcAsperaJob).noquote()
            << QStringLiteral("Id: %1 Progress: %2/%3 bytes\n.").arg(session.jobId).arg(file.written).arg(file.size);
        const QMutexLocker lock(&m_sinkMutex);
        if (m_rate && m_bytesDone && m_bytesTotal && m_state) {
            storeRelaxed(m_rate, double(session.targetRateKbps) / 1024.0);
            storeRelaxed(m_bytesDone, file.written);
            storeRelaxed(m_bytesTotal, file.size);
            storeRelaxed(m_state, ProgressTransferring);
        }
        break;
    }
    case RateChanged:
        logEvent(session.jobId,
                 QStringLiteral("Target transfer rate modified to: %1 KBps\n").arg(session.targetRateKbps));
        break;
    case SessionError:
        logEvent(session.jobId, QStringLiteral("Error in session Reason: %1\n").arg(session.errorDescription));
        {
            const QMutexLocker lock(&m_errorMutex);
            m_errorText = session.errorDescription;
        }
        settleSession(Outcome::Failure);
        settleFile(Outcome::Failure);
        break;
    case SessionStarted:
        logEvent(session.jobId, QStringLiteral("Session started."));
        settleSession(Outcome::Success);
        break;
    case SessionDone:
        logEvent(session.jobId, QStringLiteral("Session stopped. ID: %1\n").arg(session.jobId));
        settleSession(Outcome::Failure);
        settleFile(Outcome::Failure);
        break;
    case FileSkipped:
        // The overwrite rule kept the file at the destination: it is there, so the file counts as done.
        logEvent(session.jobId, QStringLiteral("File: %1 skipped.\n").arg(file.name));
        settleFile(Outcome::Success);
        break;
    default:
        logEvent(session.jobId, QStringLiteral("Unknown event received: %1\n").arg(event));
        break;
    }
}

void AsperaJobCallBack::settleSession(Outcome outcome)
{
    {
        const QMutexLocker lock(&m_sessionMutex);
        if (m_sessionEnded)
            return;
        m_session = outcome;
        if (outcome == Outcome::Failure)
            m_sessionEnded = true;
    }
    m_sessionChanged.wakeAll();
}

void AsperaJobCallBack::settleFile(Outcome outcome, const QString& error)
{
    if (!error.isEmpty()) {
        const QMutexLocker lock(&m_errorMutex);
        m_errorText = error;
    }
    {
        const QMutexLocker lock(&m_fileMutex);
        // The first outcome of a file holds; a session's end after it changes nothing.
        if (m_file == Outcome::None)
            m_file = outcome;
    }
    m_fileChanged.wakeAll();
}

bool AsperaJobCallBack::waitSessionStarted()
{
    QDeadlineTimer deadline(sessionStartLimitMs.load());
    const QMutexLocker lock(&m_sessionMutex);
    while (m_session == Outcome::None && !m_sessionEnded) {
        if (!m_sessionChanged.wait(&m_sessionMutex, deadline)) {
            const QMutexLocker errorLock(&m_errorMutex);
            m_errorText = QStringLiteral("the Aspera session did not start in time");
            return false;
        }
    }
    if (m_sessionEnded)
        return false;
    m_session = Outcome::None;
    return true;
}

void AsperaJobCallBack::setSessionStarted()
{
    const QMutexLocker lock(&m_sessionMutex);
    if (!m_sessionEnded)
        m_session = Outcome::Success;
}

bool AsperaJobCallBack::sessionEnded() const
{
    const QMutexLocker lock(&m_sessionMutex);
    return m_sessionEnded;
}

void AsperaJobCallBack::beginFile()
{
    const QMutexLocker lock(&m_fileMutex);
    m_file = sessionEnded() ? Outcome::Failure : Outcome::None;
    m_lastEventMs = QDateTime::currentMSecsSinceEpoch();
}

bool AsperaJobCallBack::waitFileFinished()
{
    const QMutexLocker lock(&m_fileMutex);
    while (m_file == Outcome::None) {
        const qint64 silentFor = QDateTime::currentMSecsSinceEpoch() - m_lastEventMs;
        const qint64 left = fileSilenceLimitMs.load() - silentFor;
        if (left <= 0) {
            const QMutexLocker errorLock(&m_errorMutex);
            m_errorText = QStringLiteral("the Aspera session sent nothing for %1 ms").arg(fileSilenceLimitMs.load());
            return false;
        }
        m_fileChanged.wait(&m_fileMutex, QDeadlineTimer(left));
    }
    const bool finished = m_file == Outcome::Success;
    if (finished)
        m_file = Outcome::None;
    return finished;
}

void AsperaJobCallBack::setProgressSinks(double* rate, qint64* bytesDone, qint64* bytesTotal, int* state)
{
    const QMutexLocker lock(&m_sinkMutex);
    m_rate = rate;
    m_bytesDone = bytesDone;
    m_bytesTotal = bytesTotal;
    m_state = state;
}

QString AsperaJobCallBack::errorText() const
{
    const QMutexLocker lock(&m_errorMutex);
    return m_errorText;
}
