#pragma once

#include "kiln_types_export.h"

#include <QString>

#include <memory>

class kiln_filelock;

/**
 * The guard of the user's data: the settings and stores in the user's configuration folder, which every session of
 * the user shares whatever its runtime folder (the single-instance guard covers one runtime folder only). A session
 * holds the lock "kiln_render_farm.lock" there while it uses the data, and names its single-instance guard in
 * "kiln_render_farm.guard" beside it, so that a second session can hand over to it. The lock is held on the open
 * file and ends with its process: a lock whose session is gone (killed, crashed) never blocks, whatever process id
 * the file names; the file keeps naming the holder's process id, name and host for whoever reads it.
 *
 * A session that has just taken the lock may not listen yet: a second start waits a moment for the holder's guard
 * before it calls the data in use. A start that cannot take the lock at all (a folder or a link in the file's place,
 * another user's file whatever its mode, a read-only or full folder) cannot tell whether another session uses the
 * data: it opens none of it and says why. A file system that locks no file at all (an NFS home without a lock
 * manager) is no fault of the user's: the session goes on without the lock and warns (lockWarning()).
 *
 * The main program holds it from its start to its end; the main window holds it as well, so that no window opens
 * the data of a user whose data another session holds, whoever builds the window.
 */
class KILN_TYPES_EXPORT kiln_userdata_guard
{
public:
    enum class Outcome {
        Taken,      ///< this session holds the lock
        HandedOver, ///< another session holds it and was reached through its guard, which raises its window
        InUse,      ///< another session holds it and cannot be reached
        Unlockable, ///< the lock cannot be taken (lockFailure() says why): this session must not open the data
    };

    /// The guard of @p folder (the user's configuration folder).
    explicit kiln_userdata_guard(const QString& folder);
    ~kiln_userdata_guard();
    kiln_userdata_guard(const kiln_userdata_guard&) = delete;
    kiln_userdata_guard& operator=(const kiln_userdata_guard&) = delete;

    /// Takes the lock, or keeps it when this process holds it already, and names @p guardName as this session's
    /// guard (empty: the name given before stays; a session without a guard of its own names none); when another
    /// session holds it, connects to that session's guard, waiting a moment (3 s) for a holder that is still
    /// starting. Each Taken is a hold that release() gives back.
    Outcome take(const QString& guardName);
    /// take(), and when another session holds the data, what a second start says: "<guard> already running."
    /// once handed over, tellInUse() when that session cannot be reached; tellUnlockable() when the lock cannot be
    /// taken. True when this session holds the data.
    bool enter(const QString& guardName);
    /// Gives back one hold of take(); the lock goes with the last one.
    void release();
    /// The single-instance guard of the session that holds the lock, as the guard file names it (empty: none).
    QString holderGuardName() const;
    /// The guard that take() handed over to. The guard file may already be gone: the session it names ends once
    /// it has been raised.
    QString handedOverTo() const { return m_handedOverTo; }
    /// Says that the data is in use, on the console and in a message box (its own program: no skin may be loaded).
    void tellInUse() const;
    /// Says, as tellInUse() does, that the lock cannot be taken, naming its file and why.
    void tellUnlockable() const;
    /// Why the last take() could not lock the lock's file; empty after any other end.
    QString lockFailure() const { return m_lockFailure; }
    /// While this session holds the data without a lock (its file system locks no file): the warning it gave on
    /// the console, for the log; empty otherwise.
    QString lockWarning() const { return m_lockWarning; }

    /// The guard of this process for the user's configuration folder as it is now (one per folder: a process
    /// may open windows for several homes, as tests do); it lives until the process ends.
    static kiln_userdata_guard& session();

private:
    enum class Locking { Taken, Unlockable, Held };

    QString lockFile() const;
    QString guardFile() const;
    /// Takes the lock, or says why not.
    Locking lock();
    /// Waits for the holder of the lock to answer on the guard it named, or for its lock to come free.
    Outcome takeOrReachHolder();
    /// Connects to the guard that the holder of the lock named.
    bool reachHolder();
    void writeGuardName(const QString& guardName);
    /// @p text on the console and in a message box titled like the main window.
    void tell(const char* text, const QString& argument1, const QString& argument2 = QString()) const;

    QString m_folder;
    const std::unique_ptr<kiln_filelock> m_lock;
    int m_holds = 0;
    QString m_handedOverTo;
    QString m_lockFailure;
    QString m_lockWarning;
};
