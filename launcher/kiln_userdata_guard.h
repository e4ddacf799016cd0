#pragma once

#include <QLockFile>
#include <QString>

/**
 * The guard of the user's data: the settings and stores in the user's configuration folder, which every session of
 * the user shares whatever its runtime folder (the single-instance guard covers one runtime folder only). A session
 * holds the lock "kiln_render_farm.lock" there until it ends, and names its single-instance guard in
 * "kiln_render_farm.guard" beside it, so that a second session can hand over to it. Only a lock whose session is
 * gone (killed, crashed) is taken over; a lock of another host's session is never taken.
 */
class kiln_userdata_guard
{
public:
    enum class Outcome {
        Taken,      ///< this session holds the lock
        HandedOver, ///< another session holds it and was reached through its guard, which raises its window
        InUse,      ///< another session holds it and cannot be reached
    };

    /// The guard of @p folder (the user's configuration folder).
    explicit kiln_userdata_guard(const QString& folder);
    ~kiln_userdata_guard();
    kiln_userdata_guard(const kiln_userdata_guard&) = delete;
    kiln_userdata_guard& operator=(const kiln_userdata_guard&) = delete;

    /// Takes the lock, or keeps it when this process holds it already, and names @p guardName as this session's
    /// guard; when another session holds it, connects to that session's guard.
    Outcome take(const QString& guardName);
    /// The single-instance guard of the session that holds the lock, as the guard file names it (empty: none).
    QString holderGuardName() const;
    /// The guard that take() handed over to. The guard file may already be gone: the session it names ends once
    /// it has been raised.
    QString handedOverTo() const { return m_handedOverTo; }
    /// Says that the data is in use, on the console and in a message box (its own program: no skin is loaded yet).
    void tellInUse() const;

    /// The guard of this process's session, for the user's configuration folder; held until the process ends.
    static kiln_userdata_guard& session();

private:
    QString guardFile() const;
    void writeGuardName(const QString& guardName);

    QString m_folder;
    QLockFile m_lock;
    QString m_handedOverTo;
};
