#pragma once

#include "kiln_configuration_export.h"

#include <QObject>
#include <QStringList>

/**
 * Watches one monitored scene folder: every scan it looks for index files (".txt" files in
 * "<folder>/<yyyy_MM_dd>/_txtIndex"), follows each through its start marker (".B", created when the file is first read;
 * its first line may hold a "yyyyMMddhhmmss" stamp) and end marker (".E": finished), reads the files that are due and
 * reports each through the watcher's fileChangeList. Lives on a thread of its own; everything runs there, so no lock is
 * needed.
 */
class KILN_CONFIGURATION_EXPORT kiln_monitorwork : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_monitorwork)

public:
    explicit kiln_monitorwork(QString path);
    ~kiln_monitorwork() override;

    QString GetPath() const { return strPath; }
    /// Intervals of the scan and of the marker check, and the age after which a started file is read again.
    void setTiming(int scanMs, int checkMs, int timeoutSecs);

    /// The first frame of a scene line: the trailing digits of its name without the last suffix, else 0.
    static int firstFrameOf(const QString& sceneLine);
    /// Whether the start marker's stamp (or, for an empty marker, its modification time) is over the time-out.
    bool IsTmpFileTimeout(const QString& marker) const;

protected Q_SLOTS:
    void MonitorInitial();
    void CheckTmpFile();
    void SetTmpFile();
    void MonitorStart();

private:
    void ScanIndexFiles();
    void AddIndexFiles(const QStringList& files);
    void ReadNextFile();
    bool ReadIndexFile(const QString& path);

    QString strPath;
    QStringList sltIndexFiles;
    QStringList sltPending;
    QStringList sltStarted;
    bool m_initialised = false;
    int m_scanMs = 10000;
    int m_checkMs = 10000;
    int m_timeoutSecs = 300;
};
