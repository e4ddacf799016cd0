#pragma once

#include <QSet>
#include <QString>
#include <QThreadPool>

#include <functional>

/**
 * Reads settings files again off the threads that ask for them. A read gets a thread at once, never a place in a
 * queue behind another file's read, so that a file whose read is held up (a share that stopped answering, another
 * program's pipe) holds up no other file; one read of a file runs at a time, so the threads are no more than the
 * files being read. Not locked itself: its owner calls it under the lock that guards what the reads deliver.
 *
 * Destroying it waits for the reads that run, and a read may never return: the settings snapshot keeps its one
 * refresher for the whole process and never destroys it, so that such a read does not hold up the program's exit.
 */
class kiln_ini_refresher
{
public:
    kiln_ini_refresher();
    kiln_ini_refresher(const kiln_ini_refresher&) = delete;
    kiln_ini_refresher& operator=(const kiln_ini_refresher&) = delete;

    /// Starts @p read of @p file unless a read of it runs; the read calls finished() when it has delivered.
    void start(const QString& file, std::function<void()> read);
    /// Whether a read of @p file runs.
    bool isReading(const QString& file) const;
    /// Marks the read of @p file ended.
    void finished(const QString& file);

private:
    QSet<QString> m_reading;
    QThreadPool m_pool;
};
