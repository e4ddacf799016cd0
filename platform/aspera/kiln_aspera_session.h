#pragma once

#include "kiln_aspera_types.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>

namespace kiln_aspera {

/**
 * One `ascp` process and its session: writes commands to its input, turns its output lines into events for
 * the handler, and makes sure the handler sees one SessionDone at the end. Lives in the manager's thread.
 */
class Session : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Session)

public:
    Session(const QString& jobId, const EventHandler& handler, int debugLevel, QObject* parent);
    ~Session() override;

    /// Starts @p program for @p order; false when it does not start (the handler is then never called).
    bool start(const QString& program, const TransferOrder& order);
    /// Writes one command line to the program's input.
    void send(const QByteArray& line);
    /// Ends the session now: asks it to stop, then kills it after a short wait. Emits SessionDone when missing.
    void shutDown();
    QString jobId() const { return m_stats.jobId; }
    bool isDone() const { return m_done; }

Q_SIGNALS:
    /// The handler has had the session's SessionDone; the session may be deleted.
    void ended(QString jobId);

private:
    void readOutput();
    void handleLine(const QByteArray& line);
    void processEnded(int exitCode, QProcess::ExitStatus status);
    void deliver(int event, const FileStats& file = FileStats());
    void finish(const QString& reason);

    QProcess m_process;
    EventHandler m_handler;
    SessionStats m_stats;
    int m_debugLevel = 0;
    bool m_done = false;
    bool m_errorSeen = false;
};

} // namespace kiln_aspera
