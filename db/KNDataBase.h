#pragma once

#include "kiln_db_export.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <memory>

#include "KNWriteAheadLog.h"
#include "kiln_db_types.h"

class KNStatement;
class KNTableQueue;
class QSqlError;
class QSqlQuery;
class QTimer;

/**
 * The engine under every local store: one SQLite file kept on a thread of its own. Rows reach it queued per table
 * (repeated changes of a row merge into one write), and a flush writes them in batches of bound values, once a
 * second and whenever a queue grows long. It also loads whole tables (ordered by Priority where the table has one),
 * loads and deletes the rows of a list of ids, and clears tables.
 *
 * The connection is opened and used only on the store thread. Closing the store (its destructor) writes everything
 * queued before the thread ends. A store file is made from its template in the application's data folder; without
 * a template no store file is made and the store stays closed (logged).
 */
class KILN_DB_EXPORT KNDataBase : public QObject
{
    Q_OBJECT
public:
    explicit KNDataBase(const QString& connectionName, QObject* parent = nullptr);
    ~KNDataBase() override;

    /// Gives a per-user store its user: the store file lies in "<data folder>/<folder>/". Returns once the store
    /// has opened its file on its thread, so conversions that follow see its column layouts. Unsafe names are refused.
    void SetUserPath(const QString& folder, const QString& userName);

    /// The store file, once known.
    QString DatabasePath() const;
    /// Where a damaged store file was moved at the last open (SigSetAside); empty when none was.
    QString SetAsideFile() const;
    /// True while the store has a usable file (open now or reopened on demand).
    bool IsReady() const;
    /// A copy of the table's column layout without values; empty before the store is open.
    QSqlRecord Layout(TABLE_TYPE type) const;
    /// The priority counter: the highest Priority handed out or loaded.
    qint64 PriorityCounter() const;
    /// Advances the priority counter by @p count and returns its new value (the first of the reserved values).
    qint64 ReservePriorities(int count);
    /// Rows waiting in a queue of the table.
    int QueuedCount(TABLE_TYPE type, bool deleteQueue) const;
    /// Statements run since the connection was (re)opened.
    int StatementCount() const;

    /// Runs one flush on the store thread and returns when it is done.
    void Flush();

    void SetFlushInterval(int ms); ///< default 1000
    void SetQueueLimit(int keys);  ///< a queue this long triggers a flush; default 1000
    void SetStatementLimit(int n); ///< the connection is reopened after more statements; default 1000
    void SetBatchSize(int rows);   ///< rows per batch execution; default 1000

Q_SIGNALS:
    void SigQueueTrigger();
    void SigTrigger();
    void SigOpenUserDb();
    void SigLoadDataEnd(QList<QSqlRecord> records, TABLE_TYPE type);
    void SigClose();
    void SigLoadFilesEnd(QList<QSqlRecord> records, TABLE_TYPE type, QList<QString> ids, bool flag);
    /// A log line of the store (level, text, source file, line); the facade relays it under its logger id.
    void SigWriteLog(int level, QString text, const wchar_t* file, int line);
    /// A replace transaction of @p rows rows of the table was committed.
    void SigBatchWritten(TABLE_TYPE type, int rows);
    /// The store file takes no writes (a full disk, an I/O error); emitted once until a write succeeds again.
    /// The rows stay queued and every flush tries them again.
    void SigNotWritable(QString path, QString error);
    /// A damaged store file was moved aside to @p aside and the store made again, empty, from its template.
    void SigSetAside(QString path, QString aside);

public Q_SLOTS:
    /// The store's flush: every table in registration order, its writes before its deletes.
    virtual void OnProcessTrigger();
    /// The per-user store's open; the global stores open in their constructors.
    virtual void SlotOpenUserDb();
    void SlotLoadDataBegin(TABLE_TYPE tableType);
    void SlotAddRecords(QList<QSqlRecord> records, TABLE_TYPE type);
    void SlotDeleteRecords(QList<QSqlRecord> records, TABLE_TYPE type);
    void SlotCloseDB();
    void SlotClearRecords(TABLE_TYPE type);
    void SlotDelFiles(TABLE_TYPE type, QList<QString> ids);
    void SlotLoadFiles(TABLE_TYPE type, QList<QString> ids, bool flag);

protected:
    /// Registers a table (store constructors, in table order) with the columns that identify its rows.
    void RegisterTable(const QString& name, TABLE_TYPE type, const QStringList& identity);

    /// The queue key of a row: its identity columns, length-prefixed so no two identities share a key. The replace
    /// and the delete queue are apart, so one key serves both: queuing the row in one cancels it in the other.
    virtual QString RecordKey(const QSqlRecord& record, TABLE_TYPE type) const;
    /// The column layout of a table as the connection reports it.
    virtual QSqlRecord TableRecord(const QString& table);
    /// The column that picks the rows of a list of ids (SlotDelFiles, SlotLoadFiles); none by default.
    virtual QString FilesColumn(TABLE_TYPE type) const;
    /// Last change of rows about to be written (the users store protects passwords here). Store thread.
    virtual void PrepareReplace(QList<QSqlRecord>& rows, TABLE_TYPE type);
    /// Runs after the file is open and before the layouts are read (schema upgrades). Store thread.
    virtual void AfterOpen();

    /// Opens "<data path><fileName>" on the store thread, copying the template "<baseName>.db" when no store file
    /// exists; a file that is not a whole database is moved aside and made again from the template. Called from
    /// SlotOpenUserDb, or through OpenGlobal by a global store's constructor.
    void OpenStore(const QString& baseName, const QString& fileName);
    /// A store file that cannot be read now (full disk, I/O): kept as it is, opened again at the timer's ticks
    /// (OpenWhenReadable); rows meanwhile take the template's layouts and stay queued.
    void OpenLater(const QString& baseName, const QString& fileName, const QSqlError& unread);
    void OpenWhenReadable();
    /// Sets a table's layout and the places of its identity columns in it.
    void SetLayout(KNTableQueue* table, const QSqlRecord& layout);
    /// Starts the flush timer (once): flushes, background folds and a pending open.
    void StartTimer();
    /// Copies the template to @p path; false (logged) when there is none or the copy fails.
    bool PlaceTemplate(const QString& templateFile, const QString& path, const QString& fileName);
    /// Whether the open file reads as a whole database: its integrity check passes and no page is cut off. When the
    /// check could not run, @p unread holds why.
    bool StoreIsSound(QSqlError& unread);
    /// The first value of "PRAGMA <pragma>" on the connection; @p ok tells whether it ran.
    QVariant PragmaValue(const QString& pragma, bool& ok);
    /// Moves a damaged store file aside ("<file>.damaged-<time>") and opens a new one from the template.
    bool ReplaceDamaged(const QString& templateFile, const QString& path, const QString& fileName);
    /// Opens a global store from its constructor, on the store thread, and waits for it.
    void OpenGlobal(const QString& baseName);
    /// Flushes, closes and ends the thread; every store's destructor calls it while the store is still whole.
    void Shutdown();

    /// Takes the rows of one queue, oldest first.
    void TakeQueued(QList<QSqlRecord>& records, TABLE_TYPE type, bool deleteQueue);
    /// Writes rows ("replace into", bound values) in one transaction; @p records is emptied.
    void ReplaceBatch(QList<QSqlRecord>& records, TABLE_TYPE type);
    /// Executes the replace statement for every row inside the open transaction; the number written. A write
    /// that the file refuses (IsWriteRefused) stops it and is left in @p refusal.
    int ExecuteReplace(const QList<QSqlRecord>& records, const QSqlRecord& model, const QString& table,
                       QSqlError& refusal);
    /// Whether @p error is the file refusing writes for now (full disk, I/O), not a row the table refuses.
    static bool IsWriteRefused(const QSqlError& error);
    /// Queues rows of a refused write again (KNTableQueue::requeue).
    void Requeue(const QList<QSqlRecord>& records, TABLE_TYPE type, bool deleteQueue);
    /// Tells once that the store cannot be written; WriteAccepted ends that state.
    void WriteRefused(const QSqlError& error);
    void WriteAccepted();
    /// Appends the rows of a select; false (the statement's LastError) when it could not run to its end.
    static bool SelectRows(KNStatement& select, QList<QSqlRecord>& rows);
    /// Deletes rows by their identity (bound values) in one transaction, or the whole table with @p all.
    void DeleteBatch(QList<QSqlRecord>& records, TABLE_TYPE type, bool all);
    /// The common flush; returns the number of rows taken.
    int FlushTables();

    /// The connection for the store thread's statements; reopened on demand. False when the store has no file.
    bool ReadyConnection();
    /// Commits hand their pages to the system and return, without waiting for the disk (called at every open).
    void CommitWithoutWaitingForTheDisk();
    /// The timer's fold of the log into the file, in the background (KNWriteAheadLog::FoldInBackground).
    void FoldLogWhenWritten();
    /// Closes the connection (it reopens on demand).
    void CloseConnection();
    /// Closes the connection and removes it from Qt SQL: the store has no file until it is opened again.
    void DropConnection();
    /// Counts a statement; after the statement limit the connection is closed.
    void CountStatement();
    void StatementLimit();

    void Log(const QString& text, const wchar_t* file, int line);
    QString TableName(TABLE_TYPE type) const;
    KNTableQueue* Table(TABLE_TYPE type) const;

    /// Sets one value of @p row; an index of -1 (a column the table lacks) is skipped.
    static void Put(QSqlRecord& row, int index, const QVariant& value)
    {
        if (index >= 0)
            row.setValue(index, value);
    }
    /// A copy of the layout with cleared values, for building rows.
    QSqlRecord EmptyRow(TABLE_TYPE type) const;

    QString m_dataPath;
    QString m_templatePath;
    QString m_userName;
    QDateTime m_lastWrite; ///< kept by stores that close when idle

private:
    void QueueRecords(const QList<QSqlRecord>& records, TABLE_TYPE type, bool deleteQueue);

    QMap<TABLE_TYPE, QString> m_tableNames;
    QMap<QString, KNTableQueue*> m_tables;
    QList<KNTableQueue*> m_order;
    const QString m_connectionName;
    QString m_filePath;
    QString m_setAsideFile; ///< guarded by m_pathMutex
    QSqlDatabase m_db;
    KNWriteAheadLog m_log; ///< store thread, but for its background fold
    bool m_haveFile = false;
    std::atomic<qint64> m_priority{0};
    std::atomic<int> m_writeCount{0};
    std::atomic<bool> m_ready{false};
    std::atomic<int> m_queueLimit{1000};
    int m_statementLimit = 1000;
    int m_batchSize = 1000;
    int m_flushInterval = 1000;
    bool m_shutDown = false;
    bool m_writeRefused = false;  ///< store thread
    QStringList m_openLater;      ///< base and file name of an open tried again at the ticks; store thread
    bool m_waitingToRead = false; ///< the store could not be read at its open; store thread
    QThread m_thread;
    QTimer* m_timer = nullptr;
    mutable QMutex m_pathMutex;
};
