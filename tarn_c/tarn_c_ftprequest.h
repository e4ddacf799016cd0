#pragma once

#include "tarn_c_export.h"
#include "tarn_c_requestbase.h"

#include <QMutex>

#include <atomic>

class FtpJob;
class TarnFtpJobPool;

/// The FTP method's verify word of a verify mode: "fileattr" for 1, 2 and 3, else "false".
TARN_C_EXPORT QString FtpVerifyWord(int mode);

/**
 * The request of the FTP method: borrows a logged-in FtpJob from the pool, hands it one task after another of
 * its type, waits for each result and reports it, and gives the job back when it stops. Pause and cancel abort
 * the job, which wakes the wait.
 */
class TARN_C_EXPORT TarnFtpRequest : public TarnRequestBase
{
    Q_OBJECT

public:
    /// Bits of the state word.
    enum State : int {
        Working = 0x1,
        PauseAsked = 0x10,
        CancelAsked = 0x40,
        Ended = 0x1000,
    };

    TarnFtpRequest(const TarnTransTask& task, TarnFtpJobPool* pool, TarnClientPrivate* core);
    ~TarnFtpRequest() override;

    void Startup() override;
    void Cleanup() override;
    void WatchConnectionChanged() override;
    TarnProgress GetProgress() const override;
    TarnConnectionInfo GetConnectionInfo() const override;
    void ResetProgress() override;
    void ApplyTarnParams(TarnTransConfig& config, int nCount) override;
    void PauseBegin(qint64 nId) override;
    void CancelBegin(qint64 nId) override;
    bool _applyConnector() override;
    bool _freeConnector() override;
    void run() override;

private:
    enum class Outcome { Done, Failure, Stop };
    enum class StopKind { Pause, Cancel };

    Outcome RunTasks();
    bool TransferOne();
    void EndAfterFailureOrStop();
    void BeginStop(qint64 nId, StopKind kind);
    bool StopAsked() const;
    void AddState(int bits);
    int State() const;
    void Log(int level, int line, const QString& message) const;

    TarnFtpJobPool* const m_pool;
    FtpJob* m_job = nullptr; ///< written on the request's thread under m_lock
    int m_state = 0;
    mutable QMutex m_lock; ///< guards m_job and m_state
    // Written by the job's thread, read by the monitor.
    std::atomic<double> m_rate{0.0};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic<int> m_progressState{0};
};
