#pragma once

#include "kiln_types_export.h"

#include <QString>
#include <QVariant>

/**
 * The keys of INI files as they were last read, shared by every thread of the process. A file is read again only
 * when it changed on disk since the last read (another file in its place, another size or modification time) and,
 * while it is so new that a change within the same tick of the file system's clock could go unseen, once per short
 * interval. Only the first read of a file is made by the thread that asks; a known file is read again on a thread
 * of its own while its last read goes on answering, so that code on the GUI thread that asks for a setting per
 * request neither reads and parses a file each time, even one that another thread rewrites often, nor waits for
 * another thread's QSettings write of it, nor writes that thread's pending changes itself.
 */
class KILN_TYPES_EXPORT kiln_ini_snapshot
{
public:
    /// The value of "group/key" @p key in @p file; invalid when the key or the file is missing.
    static QVariant value(const QString& file, const QString& key);
    /// Drops what is known of @p file, so that the next lookup reads it (on the asking thread); for writers inside
    /// the process, which read back what they wrote.
    static void forget(const QString& file);
    /// How many times a file was read and parsed since the process started; for tests and benchmarks.
    static quint64 readCount();
    /// How long a file too new to be trusted is served from its last read before it is read again.
    static constexpr qint64 kYoungRecheckNs = 100000000;
    /// How long a lookup that found its file changed waits for the new read before the last read answers: a read
    /// that is not held up by another thread's write comes in well within it, so the change is seen at once.
    static constexpr int kRefreshWaitMs = 40;
};
