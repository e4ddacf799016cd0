#include "KNWriteAheadLog.h"

#include "KNStatement.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Pages in the log that make a fold run even while commits keep coming: SQLite's own fold point.
const int kLongLogPages = 1000;
// How old the last commit is when a tick folds: a run of commits is let finish first, since the first commit after a
// whole fold syncs the log's new header.
const int kQuietMs = 300;

/// One fold of the whole log on a connection of its own: it waits for the disk, and no commit waits for it.
void foldFile(const QString& storeFile)
{
    sqlite3* db = nullptr;
    // A first read opens the log on the new connection; a checkpoint before it has no log to fold.
    if (sqlite3_open_v2(QFile::encodeName(storeFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

KNWriteAheadLog::KNWriteAheadLog()
{
    m_folder.setMaxThreadCount(1);
}

KNWriteAheadLog::~KNWriteAheadLog()
{
    WaitForFold();
}

QStringList KNWriteAheadLog::CompanionSuffixes()
{
    return {QStringLiteral("-wal"), QStringLiteral("-shm")};
}

void KNWriteAheadLog::RemoveCompanions(const QString& storeFile)
{
    // A log left beside a replaced file would be read into the new one as if it were its own.
    for (const QString& suffix : CompanionSuffixes())
        QFile::remove(storeFile + suffix);
}

void KNWriteAheadLog::Configure(const QSqlDatabase& db)
{
    sqlite3* handle = KNStatement::Handle(db);
    if (!handle)
        return;
    // Closing the connection (after many statements, when idle) folds nothing: a fold waits for the disk.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // With the log, a commit syncs nothing; a fold syncs the log before it writes into the file.
    sqlite3_exec(handle, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Takes the place of SQLite's own fold, which runs inside the commit that fills the log.
    sqlite3_wal_hook(handle, &KNWriteAheadLog::Committed, this);
}

bool KNWriteAheadLog::UseLog(const QSqlDatabase& db, QString& error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()) {
        error = query.lastError().text();
        return false;
    }
    const QString mode = query.value(0).toString();
    error = QStringLiteral("the journal stays ") + mode;
    return mode == QLatin1String("wal");
}

bool KNWriteAheadLog::FoldNow(const QSqlDatabase& db)
{
    sqlite3* handle = KNStatement::Handle(db);
    int logged = -1;
    int folded = -1;
    return handle
           && sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded) == SQLITE_OK
           && logged == folded;
}

void KNWriteAheadLog::StartLog(const QSqlDatabase& db)
{
    sqlite3* handle = KNStatement::Handle(db);
    sqlite3_stmt* read = nullptr;
    if (!handle || sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &read, nullptr) != SQLITE_OK)
        return;
    const int version = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_int(read, 0) : -1;
    sqlite3_finalize(read);
    // Rewriting the version it has changes no row; its commit makes the log and syncs its header and folder.
    if (version >= 0)
        sqlite3_exec(handle, QByteArray("PRAGMA user_version=" + QByteArray::number(version)).constData(), nullptr,
                     nullptr, nullptr);
    // Nothing in it to fold.
    m_unfolded = false;
}

void KNWriteAheadLog::FoldInBackground(const QString& storeFile)
{
    if (storeFile.isEmpty() || !m_unfolded || (m_sinceCommit.elapsed() < kQuietMs && m_logPages < kLongLogPages))
        return;
    // One at a time; commits that come while a fold runs are folded by the next.
    if (m_folder.tryStart([storeFile] { foldFile(storeFile); }))
        m_unfolded = false;
}

void KNWriteAheadLog::WaitForFold()
{
    m_folder.waitForDone();
}

void KNWriteAheadLog::FoldAtClose(const QSqlDatabase& db)
{
    if (sqlite3* handle = KNStatement::Handle(db))
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

int KNWriteAheadLog::Committed(void* self, sqlite3*, const char*, int pages)
{
    auto* log = static_cast<KNWriteAheadLog*>(self);
    log->m_logPages = pages;
    log->m_unfolded = true;
    log->m_sinceCommit.start();
    return SQLITE_OK;
}
