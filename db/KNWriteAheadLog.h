#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QThreadPool>

class QSqlDatabase;
struct sqlite3;

/**
 * The write-ahead log of one store file. A commit appends its pages to "<file>-wal" and returns without waiting
 * for the disk: a kill or a crash of the client loses nothing committed, a power loss only the last commits, and
 * the file is whole either way. The log is folded into the file (a checkpoint, which waits for the disk) never by
 * a commit: in the background, on a connection of its own, at a tick of the store's timer once the last commit is
 * a moment old (or the log grew long), at the open (what a crash left) and at the close. The one wait SQLite keeps
 * at a commit is the sync of the log's new header after a whole fold: the open starts the log, and folding between
 * runs of commits keeps that wait out of them.
 *
 * The connection's calls run on the store thread; only the background fold runs on a thread of its own.
 */
class KNWriteAheadLog
{
public:
    KNWriteAheadLog();
    ~KNWriteAheadLog();

    /// What the files beside a store file that belong to it add to its name: the log and its index.
    static QStringList CompanionSuffixes();
    /// Removes the companions of @p storeFile (a store about to be made again from its template).
    static void RemoveCompanions(const QString& storeFile);

    /// Readies a newly opened connection: its commits do not wait for the disk, and neither they nor its close fold
    /// the log. Changes nothing in the file.
    void Configure(const QSqlDatabase& db);
    /// Puts the file into write-ahead mode (kept in the file); false (with @p error) when it refuses the mode.
    static bool UseLog(const QSqlDatabase& db, QString& error);
    /// Folds the whole log into the file on the store's own connection (the open's check). False when part of it
    /// stays in the log (another reader holds it) or the file is no database.
    static bool FoldNow(const QSqlDatabase& db);
    /// Writes the log's header now (at the open), so that the first commit does not wait for its sync.
    void StartLog(const QSqlDatabase& db);
    /// The timer's tick: starts a fold of @p storeFile in the background when the log holds commits and the last of
    /// them is a moment old or the log grew long; never two at once.
    void FoldInBackground(const QString& storeFile);
    /// Waits for a running background fold (before the file is closed, moved or replaced).
    void WaitForFold();
    /// Lets the close of @p db fold the log and remove it, leaving the store one whole file.
    static void FoldAtClose(const QSqlDatabase& db);

private:
    static int Committed(void* self, sqlite3* db, const char* name, int pages);

    // Commits, the hook and the ticks all run on the store thread.
    bool m_unfolded = false;
    int m_logPages = 0;
    QElapsedTimer m_sinceCommit;
    QThreadPool m_folder; ///< one thread, so background folds of the store never overlap
};
