#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QFutureWatcher>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <atomic>

/// One extraction: the archive, the folder to extract into, and a text carried back unchanged.
struct _task
{
    QString source;
    QString target;
    QString tag;
};
Q_DECLARE_METATYPE(_task)

/**
 * Extracts archives with 7-Zip one after another on a pool thread and reports each with sigDecompressEnd. An
 * extraction succeeds only when 7-Zip ends normally with exit code 0.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_compressor : public QObject
{
    Q_OBJECT
public:
    explicit kiln_compressor(const QString& sevenZipProgram);
    ~kiln_compressor() override;

    /// Any thread.
    void addTask(const _task& task);
    /// Ends the running extraction, if any; queued tasks stay queued.
    void stop();

    /// The arguments that extract @p task: flat, overwriting, into the target folder.
    static QStringList extractArguments(const _task& task);

Q_SIGNALS:
    void sigDecompressEnd(_task task, bool ok);

private:
    int workLoop();
    bool extract(const _task& task);

    const QString m_program;
    QMutex m_queueLock;
    QWaitCondition m_queueCondition;
    QList<_task> m_queue;
    QMutex m_processLock; ///< guards m_pid and m_stopRequested between the worker and stop()
    qint64 m_pid = 0;     ///< the running 7-Zip, 0 while idle
    bool m_stopRequested = false;
    std::atomic<bool> m_running{true};
    QFutureWatcher<int> m_watcher;
};
