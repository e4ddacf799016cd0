#pragma once

#include "tarn_c_export.h"
#include "tarn_c_requestbase.h"

#include <QMutex>

#include <atomic>

class TarnAsperaJobPool;
struct AsperaJobEntry;

/**
 * The request of the Aspera method: takes a session from the Aspera pool, hands it its task's file, waits for
 * the file's outcome and reports it, then goes on with the next queued task of its direction on the same
 * session while the account stays the same. At the end the session goes back to the pool; after a failure,
 * pause or cancel it is stopped instead.
 */
class TARN_C_EXPORT TarnAsperaRequest : public TarnRequestBase
{
    Q_OBJECT

public:
    /// Bits of the state word.
    enum State : quint32 {
        Handed = 0x1,
        PauseAsked = 0x10,
        CancelAsked = 0x40,
        Finished = 0x1000,
    };

    TarnAsperaRequest(const TarnTransTask& task, TarnAsperaJobPool* pool, TarnClientPrivate* core);
    ~TarnAsperaRequest() override;

    void Startup() override;
    void Cleanup() override;
    void WatchConnectionChanged() override;
    TarnProgress GetProgress() const override;
    void ResetProgress() override;
    TarnConnectionInfo GetConnectionInfo() const override;
    void ApplyTarnParams(TarnTransConfig& config, int nCount) override;
    void PauseBegin(qint64 nId) override;
    void CancelBegin(qint64 nId) override;
    bool _applyConnector() override;
    bool _freeConnector() override;
    void run() override;

    /// Where the session takes @p task's file from and puts it: (source, destination), not yet normalised.
    static QPair<QString, QString> transferPaths(const TarnTransTask& task);

private:
    enum class Outcome { Done, Failed };

    Outcome RunTasks();
    bool HoldsSessionFor(const TarnTransConfig& config);
    void LeaveAfterFailure();
    void SetFailure(const QString& error, bool retransmit);
    bool StopAsked() const;
    quint32 State() const;
    void AddState(quint32 bits);
    void BeginStop(qint64 nId, bool cancel);
    void Log(int level, int line, const QString& message) const;

    TarnAsperaJobPool* const m_pool;
    AsperaJobEntry* m_job = nullptr; ///< owned; guarded by m_lock
    /// Read without a lock: the core's monitor reads it while it holds its queue's lock, which a request never
    /// takes while it holds m_lock. A stop's check and set happen under m_lock.
    std::atomic<quint32> m_state{0};
    mutable QMutex m_lock; ///< never held while the request calls into the core
    // Written by the session's events while the monitor reads them.
    double m_rate = 0.0;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = 0;
    int m_progressState = 0;
};
