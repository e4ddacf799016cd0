#pragma once

#include "tarn_c_asperacallback.h"
#include "tarn_c_export.h"
#include "tarn_c_requestbase.h"
#include "tarn_types.h"

#include "kiln_aspera_types.h"

#include <QDateTime>
#include <QVector>

#include <memory>

namespace kiln_aspera {
class Manager;
}

/// One Aspera session as the pool and a request hold it. A value; copies share the callback and the order. The
/// manager's thread reads the order while it starts the session, so a shared order is never changed: a rate change
/// gives the entry a changed copy.
struct TARN_C_EXPORT AsperaJobEntry
{
    QString jobId; ///< empty while there is no running session
    TARNCMDTYPE type = TARN_NONE;
    TarnTransConfig config; ///< what the session was started with
    QDateTime lastRelease;
    std::shared_ptr<AsperaJobCallBack> callback;
    kiln_aspera::EventHandler functor; ///< calls callback->onEvent; the manager keeps a copy until the last event
    std::shared_ptr<const kiln_aspera::TransferOrder> order;

    bool isValid() const { return callback && functor && order && !jobId.isEmpty(); }
};

/**
 * The pool of the Aspera method: starts persistent `ascp` sessions through our manager layer, hands them files,
 * changes their rate, cancels and stops them, and keeps sessions that requests gave back for the next request
 * of the same direction and account; a session idle for longer than the idle interval is stopped.
 * Without "<program folder>/aspera/ascp" the pool is disabled and every operation does nothing.
 */
class TARN_C_EXPORT TarnAsperaJobPool : public TarnPoolBase
{
    Q_OBJECT

public:
    TarnAsperaJobPool();
    ~TarnAsperaJobPool() override;

    bool isEnabled() const { return m_enabled; }
    /// Gives @p entry a running session: an idle one for the same direction and account, else a new one.
    bool applyJob(AsperaJobEntry& entry, const TarnTransConfig& config);
    void _launchJob(AsperaJobEntry& entry, const TarnTransConfig& config);
    /// Hands one file to the entry's session; both paths are normalised first.
    void addSourcePath(const AsperaJobEntry& entry, const QString& source, const QString& destination);
    /// Gives the session the target rate and policy of its direction in @p aspera.
    void controlJob(AsperaJobEntry& entry, const TarnAsperaConfig& aspera);
    void cancelJob(const QString& jobId);
    bool Destroy(AsperaJobEntry& entry);
    /// Keeps a valid session for reuse; its progress no longer goes to the request that gave it back.
    bool releaseJob(AsperaJobEntry entry);
    int IdleCount();

    /// The transfer order the pool launches for @p type and @p config.
    static kiln_aspera::TransferOrder orderFor(TARNCMDTYPE type, const TarnTransConfig& config);
    /// Slashes only, no empty parts; keeps a leading "//" (a share) or "/".
    static QString normalisePath(const QString& path);
    /// "<program folder>/aspera/ascp".
    static QString ascpPath();

private Q_SLOTS:
    void _checkJobNolongerNeed();

private:
    static bool sameAccount(const TarnTransConfig& a, const TarnTransConfig& b);
    void log(const QString& operation, const QString& jobId, const QString& text) const;

    bool m_enabled = false;
    kiln_aspera::Manager* m_manager = nullptr;
    QVector<AsperaJobEntry> m_idle; ///< oldest release first; guarded by m_mutex
};
