#pragma once

#include "kiln_types_export.h"

#include <QString>
#include <QVariant>

/**
 * The keys of INI files as they were last read, shared by every thread of the process. A lookup parses a file only
 * when it changed on disk since the last read (another file in its place, another size or modification time) and,
 * while it is so new that a change within the same tick of the file system's clock could go unseen, once per short
 * interval, so that code on the GUI thread that asks for a setting per request does not read and parse a file each
 * time, even one that another thread rewrites often, nor wait for another thread's QSettings. A lookup on the GUI
 * thread never reads a file it has read before: it gets the last read while a pool thread reads the newer state.
 */
class KILN_TYPES_EXPORT kiln_ini_snapshot
{
public:
    /// The value of "group/key" @p key in @p file; invalid when the key or the file is missing.
    static QVariant value(const QString& file, const QString& key);
    /// Drops what is known of @p file, so that the next lookup reads it; for writers inside the process.
    static void forget(const QString& file);
    /// How many times a file was read and parsed since the process started; for tests and benchmarks.
    static quint64 readCount();
    /// How long a file too new to be trusted is served from its last read before it is read again.
    static constexpr qint64 kYoungRecheckNs = 100000000;
};
