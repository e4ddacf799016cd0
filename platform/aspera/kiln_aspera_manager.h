#pragma once

#include "kiln_aspera_export.h"
#include "kiln_aspera_types.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

namespace kiln_aspera {

class Session;

/**
 * The one manager of `ascp` sessions in a process. It runs its own thread, where every session's process lives
 * and where the sessions' event handlers are called. Its operations may be called from any other thread; the
 * ones that act on a session return at once and act in order.
 */
class KILN_ASPERA_EXPORT Manager : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Manager)

public:
    /// The manager, created and started on first use when @p create is true; else null when there is none.
    static Manager* instance(bool create);
    /// Stops every session (each gets its SessionDone) and ends the manager; a later instance() makes a new one.
    static void destroy();
    /// The program later sessions run.
    static void setAscpPath(const QString& path);
    static QString ascpPath();

    /// 0: no output; above 0, `ascp`'s standard error goes to the "kiln.aspera" debug category.
    void setDebugLevel(int level);
    /**
     * Starts a session for @p order; its events go to @p handler until its SessionDone. Returns the session's
     * job id, or empty when `ascp` could not be started (then no event comes).
     */
    QByteArray launchJob(const TransferOrder& order, const EventHandler& handler);
    /// Hands one file to the persistent session @p jobId.
    void addSourcePath(const QString& jobId, const QString& source, const QString& destination);
    /// Changes the parts of the session's rate that @p mask names (ControlMask).
    void controlJob(const QString& jobId, int mask, qint64 targetRateKbps, qint64 minimumRateKbps, int policy);
    /// Aborts the running file and ends the session.
    void cancelJob(const QString& jobId);
    /// Ends the session.
    void stopJob(const QString& jobId);
    /// Sessions that have not yet delivered their SessionDone; for tests.
    int sessionCount() const;

private:
    Manager();
    ~Manager() override;

    Session* find(const QString& jobId) const;
    void forward(const QString& jobId, const QByteArray& line);

    QThread m_thread;
    QObject* m_home = nullptr; ///< lives in m_thread; parent of the sessions
    int m_debugLevel = 0;
};

} // namespace kiln_aspera
