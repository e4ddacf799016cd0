#pragma once

#include "tarn_c_export.h"
#include "tarn_c_requestbase.h"
#include "tarn_types.h"

#include <QDateTime>
#include <QMap>

/// One UDT connection to a storage server, with the configuration it was opened with.
struct TarnConnector
{
    int socket = -1; ///< UDT::INVALID_SOCK when there is none
    TarnTransConfig config;
    QDateTime lastUsed;
};

/**
 * The pool of the own protocol: starts and stops UDT for the process, opens connections with the rate-control
 * factory, and keeps connections that requests gave back so the next request to the same host and port reuses
 * one. A connection idle for longer than the idle interval is closed.
 */
class TARN_C_EXPORT TarnConnectorPool : public TarnPoolBase
{
    Q_OBJECT

public:
    TarnConnectorPool();
    ~TarnConnectorPool() override;

    /**
     * Fills @p out with a connection to the server of @p config, reused or new; true when its socket is valid.
     * New connections are tried up to three times while the retrans flag is set and @p running stays true.
     */
    bool AcquireConnector(TarnConnector& out, const TarnTransConfig& config, const std::atomic<bool>& running);
    /// Keeps @p connector for reuse; true when it was added (false for an invalid socket or one held already).
    bool ReleaseConnector(TarnConnector connector);
    int IdleCount();
    /// Number of connection attempts made so far; for tests.
    int ConnectAttempts() const { return m_connectAttempts; }

private Q_SLOTS:
    void _checkConnectorBroken();

private:
    int Connect(const TarnTransConfig& config);

    QMap<int, TarnConnector> m_idle;
    std::atomic<int> m_connectAttempts{0};
};
