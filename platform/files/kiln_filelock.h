#pragma once

#include "kiln_platform_files_export.h"

#include <QByteArray>
#include <QString>

/**
 * An advisory lock on an open file, which ends with the process that holds it: the kernel drops it when the holding
 * descriptor closes, however the process ends (killed, crashed). So a lock whose holder is gone never blocks,
 * whatever the file says, and no process id is ever read to decide it. The file is opened close-on-exec: a child
 * program that outlives its parent does not keep the lock.
 *
 * Only a plain file of this user at the path is ever locked, opened for writing: a symbolic link is not followed, and
 * a folder, a link or anything else in its place, another user's file whatever its mode, or a file that cannot be
 * opened for writing (on a read-only or full disk), is refused as it stands, never replaced, with the reason in
 * errorString().
 */
class KILN_PLATFORM_FILES_EXPORT kiln_filelock
{
public:
    enum class Result {
        Taken,       ///< this object holds the lock now
        Held,        ///< a live holder has it
        Failed,      ///< the file cannot be opened or locked: errorString() says what stands in its way
        Unsupported, ///< the file is sound, but its file system locks no file (flock gives ENOLCK)
    };

    explicit kiln_filelock(const QString& path);
    /// Gives the lock back as unlock() does.
    ~kiln_filelock();
    kiln_filelock(const kiln_filelock&) = delete;
    kiln_filelock& operator=(const kiln_filelock&) = delete;

    /// Takes the lock without waiting, making the file (mode 0600) when it is missing, and writes @p contents in
    /// place of what it held (when that fails the lock holds all the same, and errorString() says why). A second
    /// object of one process is refused like any other holder.
    Result tryLock(const QByteArray& contents);
    bool isLocked() const { return m_fd >= 0; }
    /// Removes the file, then gives the lock back; nothing when it is not held.
    void unlock();
    QString errorString() const { return m_error; }

private:
    /// The descriptor of the file that stands at the path, locked; -1 when another holds it or on failure.
    int lockedDescriptor(Result& result);
    bool replaceContents(const QByteArray& contents);

    QString m_path;
    int m_fd = -1;
    QString m_error;
};
