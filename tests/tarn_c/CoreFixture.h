#pragma once

#include "tarn_c.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

/// The log line of a request of @p method ("tarn", "aspera", "ftp") whose whole message is @p message.
QRegularExpression stopAskedLine(const QString& method, const QString& message);

/// A transfer client with short intervals and a log file of its own, and helpers to build and dispatch.
class CoreFixture
{
public:
    /// @p productionIntervals keeps every interval at its production value.
    explicit CoreFixture(bool productionIntervals = false);
    ~CoreFixture();

    TarnClient& client() { return *m_client; }
    /// Outcomes, collected on the test's thread (the client emits them on the core's thread).
    QList<TarnTransTask> finished;
    QList<TarnTransTask> failed;
    QList<TarnTransTask> retried;
    QString logText() const;
    QString logFile() const { return m_dir.filePath(QStringLiteral("tarn.log")); }
    void deleteClient() { m_client.reset(); }
    QString tempPath(const QString& relative) const { return m_dir.filePath(relative); }

    static TarnTransTask task(TARNCMDTYPE type, const QString& name, const QString& serverId = QStringLiteral("s1"));
    /// Builds @p tasks and returns what SigCreate announced, in order; the build's end is its SigExistTasks.
    QList<QPair<TARNCMDTYPE, QList<TarnTransTask>>> build(const QList<TarnTransTask>& tasks,
                                                          QList<TarnTransTask>* existing = nullptr);
    /// Builds and dispatches @p tasks; returns the created tasks.
    QList<TarnTransTask> start(const QList<TarnTransTask>& tasks);

private:
    QTemporaryDir m_dir;
    QObject m_context;
    std::unique_ptr<TarnClient> m_client;
};
