#pragma once

#include "kiln_types_export.h"

#include <QString>
#include <QVariant>

class QSettings;

/**
 * The keys of INI files as they were last read or written, shared by every thread of the process. A file is read
 * again only when it changed on disk since then (another file in its place, another size or modification time)
 * and, while it is so new that a change within the same tick of the file system's clock could go unseen, once per
 * short interval. Only the first read of a file is made by the thread that asks; a known file is read again on the
 * refresher (kiln_ini_refresher) while its last read goes on answering, so that code on the GUI thread that asks
 * for a setting per request neither reads and parses a file each time, even one that another thread rewrites
 * often, nor waits for another thread's QSettings write of it, nor writes that thread's pending changes itself.
 */
class KILN_TYPES_EXPORT kiln_ini_snapshot
{
public:
    /// The value of "group/key" @p key in @p file; invalid when the key or the file is missing.
    static QVariant value(const QString& file, const QString& key);
    /// Takes what @p settings holds, right after it wrote @p file and synced it without error, as the file's
    /// snapshot; for writers inside the process, so that no lookup reads again what they wrote.
    static void written(const QString& file, const QSettings& settings);
    /// How many times a file was read and parsed since the process started; for tests and benchmarks.
    static quint64 readCount();
    /// How many of those reads the calling thread made.
    static quint64 readCountOfThisThread();
    /// How long a file too new to be trusted is served from its last read before it is read again.
    static constexpr qint64 kYoungRecheckNs = 100000000;
    /// How long a lookup that found its file changed waits for the new read before the last read answers, whether
    /// it started that read or another thread did: a read that is not held up by another thread's write comes in
    /// well within it, so the change is seen at once.
    static constexpr int kRefreshWaitMs = 40;
};
