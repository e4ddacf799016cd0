#pragma once

#include "kiln_configuration_export.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

class QThread;
class kiln_monitorwork;

/**
 * Watches the monitored scene folders: one kiln_monitorwork per folder, each on a thread of its own (a child of the
 * watcher, ended before the watcher is gone). The workers report every index file they read through fileChangeList
 * on the watcher constructed last (GetInstance()).
 */
class KILN_CONFIGURATION_EXPORT kiln_filewatcher : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_filewatcher)

public:
    explicit kiln_filewatcher(QObject* parent = nullptr);
    ~kiln_filewatcher() override;

    /// The watcher constructed last, or null when there is none.
    static kiln_filewatcher* GetInstance();

    /// Makes the running workers match @p folders (empty entries are dropped, duplicates collapse).
    void SetMonitorPaths(QStringList folders);
    /// The folders that have a running worker.
    QStringList monitoredPaths() const;

    /// Scan and marker-check intervals and the marker time-out of workers created from now on (tests).
    void setWorkerTiming(int scanMs, int checkMs, int timeoutSecs);

Q_SIGNALS:
    /// Starts the initialisation of the workers created by the latest SetMonitorPaths.
    void monitorInitial();
    /// One index file read: its lines (first scene line first, the file's path last) and "first-last" frames.
    void fileChangeList(QStringList sltFiles, QString strScenseIndex);

private:
    void RemoveMonitorPath(const QString& folder);

    QSet<QString> setPaths;
    QMap<QThread*, kiln_monitorwork*> mapWorkers;
    int m_scanMs = 10000;
    int m_checkMs = 10000;
    int m_timeoutSecs = 300;
};
