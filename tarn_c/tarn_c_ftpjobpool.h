#pragma once

#include "tarn_c_export.h"
#include "tarn_c_requestbase.h"
#include "tarn_types.h"

#include <vector>

class FtpJob;

/**
 * The pool of the FTP method: gives requests a logged-in FtpJob, reusing an idle one that serves the same server
 * and account, and closes jobs left idle for longer than the pool's idle interval.
 */
class TARN_C_EXPORT TarnFtpJobPool : public TarnPoolBase
{
    Q_OBJECT

public:
    TarnFtpJobPool();
    ~TarnFtpJobPool() override;

    /**
     * Sets @p job to a job logged in to @p config's server, reused or new (two connection attempts); true when it
     * is. On false @p job may still hold the failed job, whose error text tells why; the caller disposes of it.
     */
    bool applyJob(FtpJob*& job, const TarnTransConfig& config);
    /// Takes @p job back for reuse when it is still logged in; true when kept. The caller forgets it either way.
    bool freeJob(FtpJob*& job);
    int IdleCount();
    /// Jobs made so far; for tests of reuse.
    int JobsCreated() const { return m_created; }

private Q_SLOTS:
    void _checkConnectorBroken();

private:
    std::vector<FtpJob*> m_idle;
    std::atomic<int> m_created{0};
};
