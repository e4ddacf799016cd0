#include "KNDataBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTimer>
#include <QUrl>

#include "KNStatement.h"
#include "KNTableQueue.h"
#include "KNWriteAheadLog.h"
#include "kiln_damaged_file.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_privatefiles.h"
#include "kiln_safename.h"
#include "kiln_db_logging.h"

namespace {

// Ids per "IN (...)" statement: far inside SQLite's limit on bound variables and expression depth.
const int kIdsPerStatement = 500;

/// Qt binds a null text as SQL NULL, which a unique key treats as distinct from every other value and a NOT NULL
/// column refuses; an empty identity must be one value like any other, so texts are bound as empty, never NULL.
QVariant bindable(const QVariant& value)
{
    if (value.userType() == QMetaType::QString && value.isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

} // namespace

KNDataBase::KNDataBase(const QString& connectionName, QObject* parent)
    : QObject(parent)
    , m_connectionName(connectionName)
{
    qRegisterMetaType<DB_Space::TABLE_TYPE>("TABLE_TYPE");
    qRegisterMetaType<QList<QSqlRecord>>("QList<QSqlRecord>");
    qRegisterMetaType<QList<QString>>("QList<QString>");

    moveToThread(&m_thread);
    m_thread.setObjectName(connectionName);
    m_thread.start(QThread::InheritPriority);

    connect(this, &KNDataBase::SigQueueTrigger, this, &KNDataBase::OnProcessTrigger, Qt::QueuedConnection);
    connect(this, &KNDataBase::SigTrigger, this, &KNDataBase::OnProcessTrigger, Qt::BlockingQueuedConnection);
    // Blocking, so a store is open before SetUserPath returns and its layouts are there for the conversions.
    connect(this, &KNDataBase::SigOpenUserDb, this, &KNDataBase::SlotOpenUserDb, Qt::BlockingQueuedConnection);
    connect(this, &KNDataBase::SigClose, this, &KNDataBase::SlotCloseDB, Qt::BlockingQueuedConnection);

    m_templatePath = kiln_paths::applicationDir() + QStringLiteral("/data/");
    m_dataPath = kiln_paths::userConfigDir() + QStringLiteral("/data/");
    // Stores hold remembered logins and job lists: keep the folder to its owner.
    kiln_privatefiles::makeFolder(m_dataPath);
}

KNDataBase::~KNDataBase()
{
    Shutdown();
    qDeleteAll(m_order);
}

void KNDataBase::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_thread.isRunning()) {
        // The last flush runs before the connection closes and the thread ends: nothing queued is lost.
        Q_EMIT SigTrigger();
        QMetaObject::invokeMethod(
            this,
            [this] {
                delete m_timer;
                m_timer = nullptr;
            },
            Qt::BlockingQueuedConnection);
        Q_EMIT SigClose();
        m_thread.quit();
        m_thread.wait();
    }
}

void KNDataBase::RegisterTable(const QString& name, TABLE_TYPE type, const QStringList& identity)
{
    auto* table = new KNTableQueue(name, identity);
    m_tables.insert(name, table);
    m_order.append(table);
    m_tableNames.insert(type, name);
}

QString KNDataBase::TableName(TABLE_TYPE type) const
{
    return m_tableNames.value(type);
}

KNTableQueue* KNDataBase::Table(TABLE_TYPE type) const
{
    const auto it = m_tableNames.constFind(type);
    return it == m_tableNames.constEnd() ? nullptr : m_tables.value(it.value());
}

void KNDataBase::SetUserPath(const QString& folder, const QString& userName)
{
    if (!kiln_safename::isSafeName(folder) || !kiln_safename::isSafeName(userName)) {
        Log(QStringLiteral("refused store folder or user name that is not a safe file name"), KILN_LOG_HERE);
        return;
    }
    {
        const QMutexLocker lock(&m_pathMutex);
        m_dataPath = kiln_safename::childPath(QDir::cleanPath(m_dataPath), folder) + QLatin1Char('/');
        m_userName = userName;
    }
    kiln_privatefiles::makeFolder(m_dataPath);
    Q_EMIT SigOpenUserDb();
}

QString KNDataBase::DatabasePath() const
{
    const QMutexLocker lock(&m_pathMutex);
    return m_filePath;
}

QString KNDataBase::SetAsideFile() const
{
    const QMutexLocker lock(&m_pathMutex);
    return m_setAsideFile;
}

bool KNDataBase::IsReady() const
{
    return m_ready;
}

QSqlRecord KNDataBase::Layout(TABLE_TYPE type) const
{
    KNTableQueue* table = Table(type);
    if (!table)
        return QSqlRecord();
    const QMutexLocker lock(&table->mutex);
    return table->layout;
}

QSqlRecord KNDataBase::EmptyRow(TABLE_TYPE type) const
{
    QSqlRecord row = Layout(type);
    row.clearValues();
    return row;
}

qint64 KNDataBase::PriorityCounter() const
{
    return m_priority;
}

qint64 KNDataBase::ReservePriorities(int count)
{
    return m_priority.fetch_add(count) + count;
}

int KNDataBase::QueuedCount(TABLE_TYPE type, bool deleteQueue) const
{
    KNTableQueue* table = Table(type);
    if (!table)
        return 0;
    const QMutexLocker lock(&table->mutex);
    return table->size(deleteQueue);
}

int KNDataBase::StatementCount() const
{
    return m_writeCount;
}

void KNDataBase::Flush()
{
    Q_EMIT SigTrigger();
}

void KNDataBase::SetFlushInterval(int ms)
{
    QMetaObject::invokeMethod(
        this,
        [this, ms] {
            m_flushInterval = ms;
            if (m_timer)
                m_timer->setInterval(ms);
        },
        Qt::BlockingQueuedConnection);
}

void KNDataBase::SetQueueLimit(int keys)
{
    m_queueLimit = keys;
}

void KNDataBase::SetStatementLimit(int n)
{
    QMetaObject::invokeMethod(
        this, [this, n] { m_statementLimit = n; }, Qt::BlockingQueuedConnection);
}

void KNDataBase::SetBatchSize(int rows)
{
    QMetaObject::invokeMethod(
        this, [this, rows] { m_batchSize = qMax(1, rows); }, Qt::BlockingQueuedConnection);
}

void KNDataBase::Log(const QString& text, const wchar_t* file, int line)
{
    qCDebug(lcDb, "%s: %s", qPrintable(m_connectionName), qPrintable(text));
    Q_EMIT SigWriteLog(kiln_log::Database, text, file, line);
}

// ---- keys and hooks -------------------------------------------------------------------------------------------

QString KNDataBase::RecordKey(const QSqlRecord& record, TABLE_TYPE type) const
{
    KNTableQueue* table = Table(type);
    if (!table)
        return QString();
    QString key;
    for (int i = 0; i < table->identity.size(); ++i) {
        const QString& column = table->identity.at(i);
        // Rows are made from the layout: the column's place there, checked by its name, spares a search per row.
        const int at = table->identityIndexes.value(i, -1);
        const bool inPlace = at >= 0 && at < record.count() && record.fieldName(at) == column;
        const QString value = (inPlace ? record.value(at) : record.value(column)).toString();
        key += QString::number(value.size()) + QLatin1Char(':') + value;
    }
    return key;
}

QSqlRecord KNDataBase::TableRecord(const QString& table)
{
    return m_db.isOpen() ? m_db.record(table) : QSqlRecord();
}

QString KNDataBase::FilesColumn(TABLE_TYPE) const
{
    return QString();
}

void KNDataBase::PrepareReplace(QList<QSqlRecord>&, TABLE_TYPE) {}

void KNDataBase::AfterOpen() {}

void KNDataBase::OnProcessTrigger()
{
    FlushTables();
}

void KNDataBase::SlotOpenUserDb() {}

// ---- opening and closing --------------------------------------------------------------------------------------

void KNDataBase::OpenGlobal(const QString& baseName)
{
    QMetaObject::invokeMethod(
        this, [this, baseName] { OpenStore(baseName, baseName + QStringLiteral(".db")); },
        Qt::BlockingQueuedConnection);
}

void KNDataBase::OpenStore(const QString& baseName, const QString& fileName)
{
    QString path;
    {
        const QMutexLocker lock(&m_pathMutex);
        path = m_dataPath + fileName;
        m_filePath = path;
    }
    const QString templateFile = m_templatePath + baseName + QStringLiteral(".db");
    const QFileInfo info(path);
    // An empty file is what an earlier run without a template left behind: it is no store, replace it.
    if ((!info.exists() || info.size() == 0) && !PlaceTemplate(templateFile, path, fileName))
        return;
    m_haveFile = true;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // Opened read-write without create: a store file that vanishes is never silently replaced by an empty one.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    m_db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!ReadyConnection())
        return;
    QSqlError unread;
    if (!StoreIsSound(unread)) {
        // A file that cannot be read now is no damaged one: a full disk leaves a store in the write-ahead log no
        // room for its index file. It stays as it is, for a later start.
        if (IsWriteRefused(unread)) {
            OpenLater(baseName, fileName, unread);
            return;
        }
        if (!ReplaceDamaged(templateFile, path, fileName))
            return;
    }
    // Only a sound file is changed: a damaged one is set aside as it was found.
    QString error;
    if (KNWriteAheadLog::UseLog(m_db, error))
        m_log.StartLog(m_db);
    else
        Log(QStringLiteral("store %1 keeps its rollback journal: %2").arg(path, error), KILN_LOG_HERE);
    AfterOpen();
    for (KNTableQueue* table : qAsConst(m_order)) {
        const QSqlRecord layout = TableRecord(table->name);
        if (layout.isEmpty())
            Log(QStringLiteral("table ") + table->name + QStringLiteral(" missing in ") + path, KILN_LOG_HERE);
        SetLayout(table, layout);
    }
    m_ready = true;
    m_waitingToRead = false;
    StartTimer();
}

void KNDataBase::SetLayout(KNTableQueue* table, const QSqlRecord& layout)
{
    const QMutexLocker lock(&table->mutex);
    table->layout = layout;
    table->identityIndexes.clear();
    for (const QString& column : qAsConst(table->identity))
        table->identityIndexes << layout.indexOf(column);
}

void KNDataBase::StartTimer()
{
    if (m_timer)
        return;
    m_timer = new QTimer;
    m_timer->setInterval(m_flushInterval);
    connect(m_timer, &QTimer::timeout, this, &KNDataBase::OnProcessTrigger);
    connect(m_timer, &QTimer::timeout, this, &KNDataBase::FoldLogWhenWritten);
    connect(m_timer, &QTimer::timeout, this, &KNDataBase::OpenWhenReadable);
    m_timer->start();
}

void KNDataBase::OpenLater(const QString& baseName, const QString& fileName, const QSqlError& unread)
{
    // A file that cannot be read now is no damaged one: on a full disk a store in the write-ahead log has no room
    // for its index file. It is kept as it is and opened at a later tick; meanwhile rows are made from the
    // template's layouts and stay queued.
    DropConnection();
    m_openLater = QStringList{baseName, fileName};
    StartTimer();
    // Told, and the layouts taken, once: the ticks try again quietly.
    if (m_waitingToRead)
        return;
    m_waitingToRead = true;
    Log(QStringLiteral("store %1 cannot be read now (%2); it is kept as it is and opened once it can be read")
            .arg(DatabasePath(), unread.text()),
        KILN_LOG_HERE);
    const QString name = m_connectionName + QStringLiteral("_template");
    {
        QSqlDatabase templateDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        templateDb.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        templateDb.setDatabaseName(m_templatePath + baseName + QStringLiteral(".db"));
        if (templateDb.open()) {
            for (KNTableQueue* table : qAsConst(m_order))
                SetLayout(table, templateDb.record(table->name));
        }
        templateDb.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void KNDataBase::OpenWhenReadable()
{
    if (m_openLater.isEmpty())
        return;
    const QStringList names = m_openLater;
    m_openLater.clear();
    OpenStore(names.at(0), names.at(1));
}

bool KNDataBase::PlaceTemplate(const QString& templateFile, const QString& path, const QString& fileName)
{
    if (!QFileInfo::exists(templateFile)) {
        Log(QStringLiteral("store template missing: ") + templateFile + QStringLiteral("; ") + fileName
                + QStringLiteral(" is not opened"),
            KILN_LOG_HERE);
        return false;
    }
    QFile::remove(path);
    KNWriteAheadLog::RemoveCompanions(path);
    if (!kiln_privatefiles::copyFile(templateFile, path)) {
        Log(QStringLiteral("cannot copy the store template to ") + path, KILN_LOG_HERE);
        return false;
    }
    return true;
}

bool KNDataBase::StoreIsSound(QSqlError& unread)
{
    // A file that is no database (garbage) fails the statement; a damaged one answers other than "ok". The whole
    // check rather than the quick one: a client's store is small, and the quick one passes more damage.
    QSqlQuery check(m_db);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next()) {
        unread = check.lastError();
        return false;
    }
    if (check.value(0).toString() != QLatin1String("ok"))
        return false;
    check.finish();
    bool ok = false;
    // The newest pages may be in the log alone: the file holds them all once the log is folded into it (a log left
    // by a crash, folded here at the open, not at a commit). A log that cannot be folded whole (another reader holds
    // it) is left to the integrity check.
    if (!KNWriteAheadLog::FoldNow(m_db))
        return true;
    // A file cut short reads its missing pages as empty ones and passes both checks: it must hold every page that
    // the database counts.
    const qint64 pages = PragmaValue(QStringLiteral("page_count"), ok).toLongLong();
    const qint64 pageSize = ok ? PragmaValue(QStringLiteral("page_size"), ok).toLongLong() : 0;
    return ok && pages * pageSize <= QFileInfo(DatabasePath()).size();
}

QVariant KNDataBase::PragmaValue(const QString& pragma, bool& ok)
{
    QSqlQuery query(m_db);
    ok = query.exec(QStringLiteral("PRAGMA ") + pragma) && query.next();
    return ok ? query.value(0) : QVariant();
}

bool KNDataBase::ReplaceDamaged(const QString& templateFile, const QString& path, const QString& fileName)
{
    m_log.WaitForFold();
    CloseConnection();
    // Kept beside the store with its log, so nothing of it is lost; the store starts again empty.
    const QString aside = kiln_damaged_file::setAside(path, KNWriteAheadLog::CompanionSuffixes());
    if (aside.isEmpty()) {
        Log(QStringLiteral("store %1 is damaged and cannot be moved aside; it is not opened").arg(path), KILN_LOG_HERE);
        m_haveFile = false;
        return false;
    }
    Log(QStringLiteral("store %1 is damaged: kept as %2, made again from its template").arg(path, aside),
        KILN_LOG_HERE);
    QSqlError unread;
    const bool made = PlaceTemplate(templateFile, path, fileName) && ReadyConnection() && StoreIsSound(unread);
    // Its rows are lost to the client either way: the user hears of it.
    {
        const QMutexLocker lock(&m_pathMutex);
        m_setAsideFile = aside;
    }
    Q_EMIT SigSetAside(path, aside);
    if (!made) {
        Log(QStringLiteral("store %1 could not be made again; it is not opened").arg(path), KILN_LOG_HERE);
        CloseConnection();
        m_haveFile = false;
        return false;
    }
    return true;
}

bool KNDataBase::ReadyConnection()
{
    if (!m_haveFile)
        return false;
    if (m_db.isOpen())
        return true;
    if (!m_db.open()) {
        Log(QStringLiteral("cannot open the store: ") + m_db.lastError().text(), KILN_LOG_HERE);
        return false;
    }
    m_writeCount = 0;
    CommitWithoutWaitingForTheDisk();
    return true;
}

void KNDataBase::CommitWithoutWaitingForTheDisk()
{
    // A commit is safe from a kill or a crash of the client once it returns to the system. Made to wait for the
    // disk's flush as well, every commit (and the facade behind it) stalls for seconds while downloads fill the
    // disk's cache. In the write-ahead log a power loss takes back at most the last commits and leaves the store
    // whole; the waits on the disk are the log's folds, which run in the background (FoldLogWhenWritten).
    m_log.Configure(m_db);
}

void KNDataBase::FoldLogWhenWritten()
{
    if (m_haveFile)
        m_log.FoldInBackground(DatabasePath());
}

void KNDataBase::CloseConnection()
{
    m_writeCount = 0;
    if (m_db.isOpen())
        m_db.close();
}

void KNDataBase::SlotCloseDB()
{
    // Rows still queued after the last flush are rows the file refused: they end with the store, and say so.
    for (KNTableQueue* table : qAsConst(m_order)) {
        const QMutexLocker lock(&table->mutex);
        const int rows = table->size(false) + table->size(true);
        if (rows > 0)
            Log(QStringLiteral("%1 changes of %2 not written at close: the store cannot be written")
                    .arg(rows)
                    .arg(table->name),
                KILN_LOG_HERE);
    }
    // Folded at the close, so a store of a client that is not running is one whole file.
    m_log.WaitForFold();
    KNWriteAheadLog::FoldAtClose(m_db);
    DropConnection();
    m_ready = false;
}

void KNDataBase::DropConnection()
{
    CloseConnection();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_haveFile = false;
}

void KNDataBase::CountStatement()
{
    ++m_writeCount;
}

void KNDataBase::StatementLimit()
{
    if (m_writeCount > m_statementLimit)
        CloseConnection();
}

// ---- queues ---------------------------------------------------------------------------------------------------

void KNDataBase::SlotAddRecords(QList<QSqlRecord> records, TABLE_TYPE type)
{
    QueueRecords(records, type, false);
}

void KNDataBase::SlotDeleteRecords(QList<QSqlRecord> records, TABLE_TYPE type)
{
    QueueRecords(records, type, true);
}

void KNDataBase::QueueRecords(const QList<QSqlRecord>& records, TABLE_TYPE type, bool deleteQueue)
{
    KNTableQueue* table = Table(type);
    if (records.isEmpty() || !table)
        return;
    int size = 0;
    {
        const QMutexLocker lock(&table->mutex);
        for (const QSqlRecord& row : records)
            table->queue(deleteQueue, RecordKey(row, type), row);
        size = table->size(deleteQueue);
    }
    if (size >= m_queueLimit)
        Q_EMIT SigQueueTrigger();
}

void KNDataBase::TakeQueued(QList<QSqlRecord>& records, TABLE_TYPE type, bool deleteQueue)
{
    KNTableQueue* table = Table(type);
    if (!table)
        return;
    const QMutexLocker lock(&table->mutex);
    records.append(table->take(deleteQueue));
}

int KNDataBase::FlushTables()
{
    int taken = 0;
    // Registration order, not type order: a store's tables are written in the order it declares them.
    for (KNTableQueue* table : qAsConst(m_order)) {
        const TABLE_TYPE type = m_tableNames.key(table->name);
        QList<QSqlRecord> rows;
        TakeQueued(rows, type, false);
        taken += rows.size();
        if (!rows.isEmpty())
            ReplaceBatch(rows, type);
        TakeQueued(rows, type, true);
        taken += rows.size();
        if (!rows.isEmpty())
            DeleteBatch(rows, type, false);
    }
    return taken;
}

// ---- statements -----------------------------------------------------------------------------------------------

void KNDataBase::ReplaceBatch(QList<QSqlRecord>& records, TABLE_TYPE type)
{
    const QString table = TableName(type);
    if (!ReadyConnection()) {
        if (!m_openLater.isEmpty())
            Requeue(records, type, false);
        else
            Log(QStringLiteral("%1 rows of %2 not written: the store is not open").arg(records.size()).arg(table),
                KILN_LOG_HERE);
        records.clear();
        return;
    }
    // Kept as queued: a refused write queues them again, and the last change runs again with them.
    const QList<QSqlRecord> queued = records;
    PrepareReplace(records, type);
    const QSqlRecord model = records.first();
    if (model.isEmpty()) {
        Log(QStringLiteral("%1 rows of %2 not written: the table has no columns").arg(records.size()).arg(table),
            KILN_LOG_HERE);
        records.clear();
        return;
    }
    const bool began = m_db.transaction();
    if (!began)
        Log(QStringLiteral("cannot begin a transaction: ") + m_db.lastError().text(), KILN_LOG_HERE);
    QSqlError refusal;
    int written = ExecuteReplace(records, model, table, refusal);
    bool keep = IsWriteRefused(refusal);
    if (!keep && !m_db.commit()) {
        refusal = m_db.lastError();
        Log(QStringLiteral("commit of %1 failed: %2").arg(table, refusal.text()), KILN_LOG_HERE);
        written = 0;
        // The statements were taken, so it is the file that refused the commit (a full disk, an I/O error, a lock held
        // past the wait); Qt's error of a failed commit carries no SQLite code to tell which. Tried again.
        keep = began;
    }
    records.clear();
    if (keep) {
        m_db.rollback();
        Requeue(queued, type, false);
        WriteRefused(refusal);
    } else if (written > 0) {
        WriteAccepted();
        Q_EMIT SigBatchWritten(type, written);
    }
    StatementLimit();
}

int KNDataBase::ExecuteReplace(const QList<QSqlRecord>& records, const QSqlRecord& model, const QString& table,
                               QSqlError& refusal)
{
    QSqlDriver* driver = m_db.driver();
    QStringList columns;
    QStringList marks;
    for (int i = 0; i < model.count(); ++i) {
        columns << driver->escapeIdentifier(model.fieldName(i), QSqlDriver::FieldName);
        marks << QStringLiteral("?");
    }
    const QString statement = QStringLiteral("replace into ") + driver->escapeIdentifier(table, QSqlDriver::TableName)
                              + QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
                              + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    // Prepared once, bound by position and run per row: no per-row statement or binding lookups.
    KNStatement replace(m_db, statement);
    if (!replace.IsValid()) {
        refusal = replace.LastError();
        Log(QStringLiteral("cannot prepare ") + statement + QStringLiteral(": ") + refusal.text(), KILN_LOG_HERE);
        return 0;
    }
    int written = 0;
    const int count = model.count();
    for (int start = 0; start < records.size() && !IsWriteRefused(refusal); start += m_batchSize) {
        const int end = qMin(records.size(), start + m_batchSize);
        // One batch of up to m_batchSize rows: the prepared statement executed once per row.
        CountStatement();
        int failed = 0;
        QString error;
        for (int r = start; r < end && !IsWriteRefused(refusal); ++r) {
            const QSqlRecord& row = records.at(r);
            // Rows are made from the table's layout; a row of another shape is bound by name.
            const bool sameShape = row.count() == count && row.fieldName(count - 1) == model.fieldName(count - 1);
            for (int c = 0; c < count; ++c)
                replace.Bind(c, bindable(sameShape ? row.value(c) : row.value(model.fieldName(c))));
            if (!replace.Execute()) {
                refusal = replace.LastError();
                if (failed++ == 0)
                    error = refusal.text();
            }
        }
        written += end - start - failed;
        // A refused write is told once for the whole store, not per batch.
        if (failed > 0 && !IsWriteRefused(refusal))
            Log(QStringLiteral("write of %1 of %2 rows of %3 failed: %4")
                    .arg(failed)
                    .arg(end - start)
                    .arg(table, error),
                KILN_LOG_HERE);
    }
    return written;
}

bool KNDataBase::IsWriteRefused(const QSqlError& error)
{
    // SQLite's primary result codes (the low byte of an extended one) of a file that takes no more writes now:
    // a full disk, an I/O error, a journal that cannot be created. Worth trying again, unlike a refused row.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return error.type() != QSqlError::NoError && (code == 13 || code == 10 || code == 14);
}

void KNDataBase::Requeue(const QList<QSqlRecord>& records, TABLE_TYPE type, bool deleteQueue)
{
    KNTableQueue* table = Table(type);
    if (!table)
        return;
    const QMutexLocker lock(&table->mutex);
    for (const QSqlRecord& row : records)
        table->requeue(deleteQueue, RecordKey(row, type), row);
}

void KNDataBase::WriteRefused(const QSqlError& error)
{
    if (m_writeRefused)
        return;
    m_writeRefused = true;
    Log(QStringLiteral("store %1 cannot be written (%2); its rows stay queued and are tried again")
            .arg(DatabasePath(), error.text()),
        KILN_LOG_HERE);
    Q_EMIT SigNotWritable(DatabasePath(), error.text());
}

void KNDataBase::WriteAccepted()
{
    if (!m_writeRefused)
        return;
    m_writeRefused = false;
    Log(QStringLiteral("store %1 is written again").arg(DatabasePath()), KILN_LOG_HERE);
}

void KNDataBase::DeleteBatch(QList<QSqlRecord>& records, TABLE_TYPE type, bool all)
{
    const QString table = TableName(type);
    KNTableQueue* entry = Table(type);
    if (!entry || !ReadyConnection()) {
        if (!m_openLater.isEmpty() && !all)
            Requeue(records, type, true);
        else
            Log(QStringLiteral("delete from %1 not run: the store is not open").arg(table), KILN_LOG_HERE);
        return;
    }
    QSqlDriver* driver = m_db.driver();
    const QString escapedTable = driver->escapeIdentifier(table, QSqlDriver::TableName);
    QSqlQuery query(m_db);
    if (all) {
        CountStatement();
        if (!query.exec(QStringLiteral("delete from ") + escapedTable))
            Log(QStringLiteral("clear of %1 failed: %2").arg(table, query.lastError().text()), KILN_LOG_HERE);
        query.finish();
        StatementLimit();
        return;
    }
    if (records.isEmpty())
        return;
    QStringList terms;
    for (const QString& column : entry->identity)
        terms << driver->escapeIdentifier(column, QSqlDriver::FieldName) + QStringLiteral("=?");
    const QString statement =
        QStringLiteral("delete from ") + escapedTable + QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    const bool began = m_db.transaction();
    if (!began)
        Log(QStringLiteral("cannot begin a transaction: ") + m_db.lastError().text(), KILN_LOG_HERE);
    bool ok = query.prepare(statement);
    if (!ok)
        Log(QStringLiteral("cannot prepare ") + statement + QStringLiteral(": ") + query.lastError().text(),
            KILN_LOG_HERE);
    // One prepared statement executed once per row: no condition grows with the number of rows.
    QSqlError refusal;
    QVector<int> identity;
    for (const QString& column : entry->identity)
        identity << records.first().indexOf(column);
    for (int start = 0; ok && start < records.size(); start += m_batchSize) {
        const int end = qMin(records.size(), start + m_batchSize);
        CountStatement();
        for (int r = start; ok && r < end; ++r) {
            const QSqlRecord& row = records.at(r);
            for (int i = 0; i < identity.size(); ++i)
                query.bindValue(i, bindable(row.value(identity.at(i))));
            if (!query.exec()) {
                refusal = query.lastError();
                if (!IsWriteRefused(refusal))
                    Log(QStringLiteral("delete of rows of %1 failed: %2").arg(table, refusal.text()), KILN_LOG_HERE);
                ok = false;
            }
        }
        query.finish();
    }
    bool keep = IsWriteRefused(refusal);
    if (ok && !m_db.commit()) {
        refusal = m_db.lastError();
        Log(QStringLiteral("commit of %1 failed: %2").arg(table, refusal.text()), KILN_LOG_HERE);
        ok = false;
        // As for a write: a refused commit refused no row, and its rows are tried again.
        keep = began;
    }
    if (!ok)
        m_db.rollback();
    if (keep) {
        Requeue(records, type, true);
        WriteRefused(refusal);
    } else if (ok) {
        WriteAccepted();
    }
    StatementLimit();
}

// ---- loads and deletes by id ----------------------------------------------------------------------------------

void KNDataBase::SlotLoadDataBegin(TABLE_TYPE tableType)
{
    QList<QSqlRecord> rows;
    const QString table = TableName(tableType);
    if (!table.isEmpty() && ReadyConnection()) {
        const QSqlRecord columns = m_db.record(table);
        const bool priority = columns.contains(QStringLiteral("Priority"));
        // A write replaces its row, so the row ids follow the last changes: rows of one priority that carry
        // their start time keep the order they were made in.
        const QString ties = priority && columns.contains(QStringLiteral("StartTime"))
                                 ? QStringLiteral(", StartTime, rowid")
                                 : QString();
        const QString statement =
            QStringLiteral("select * from ") + m_db.driver()->escapeIdentifier(table, QSqlDriver::TableName)
            + (priority ? QStringLiteral(" order by Priority DESC") + ties : QStringLiteral(" order by rowid"));
        KNStatement select(m_db, statement);
        CountStatement();
        if (!SelectRows(select, rows))
            Log(QStringLiteral("load of %1 failed: %2").arg(table, select.LastError().text()), KILN_LOG_HERE);
        if (!rows.isEmpty() && rows.first().contains(QStringLiteral("Priority")))
            m_priority = rows.first().value(QStringLiteral("Priority")).toLongLong();
        StatementLimit();
    } else {
        Log(QStringLiteral("load of table type %1 answered empty: the store is not open").arg(int(tableType)),
            KILN_LOG_HERE);
    }
    Q_EMIT SigLoadDataEnd(rows, tableType);
}

bool KNDataBase::SelectRows(KNStatement& select, QList<QSqlRecord>& rows)
{
    if (!select.IsValid())
        return false;
    while (select.Next())
        rows.append(select.Row());
    return !select.LastError().isValid();
}

void KNDataBase::SlotClearRecords(TABLE_TYPE type)
{
    KNTableQueue* table = Table(type);
    if (!table)
        return;
    const QMutexLocker lock(&table->mutex);
    table->clear();
    QList<QSqlRecord> none;
    DeleteBatch(none, type, true);
}

void KNDataBase::SlotDelFiles(TABLE_TYPE type, QList<QString> ids)
{
    const QString column = FilesColumn(type);
    const QString table = TableName(type);
    if (column.isEmpty() || ids.isEmpty() || !ReadyConnection())
        return;
    QSqlDriver* driver = m_db.driver();
    if (!m_db.transaction())
        Log(QStringLiteral("cannot begin a transaction: ") + m_db.lastError().text(), KILN_LOG_HERE);
    bool ok = true;
    QSqlQuery query(m_db);
    for (int start = 0; ok && start < ids.size(); start += kIdsPerStatement) {
        const QList<QString> chunk = ids.mid(start, kIdsPerStatement);
        QStringList marks;
        for (int i = 0; i < chunk.size(); ++i)
            marks << QStringLiteral("?");
        ok = query.prepare(QStringLiteral("delete from ") + driver->escapeIdentifier(table, QSqlDriver::TableName)
                           + QStringLiteral(" where ") + driver->escapeIdentifier(column, QSqlDriver::FieldName)
                           + QStringLiteral(" in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
        for (const QString& id : chunk)
            query.addBindValue(id);
        CountStatement();
        ok = ok && query.exec();
        if (!ok)
            Log(QStringLiteral("delete by ids from %1 failed: %2").arg(table, query.lastError().text()), KILN_LOG_HERE);
        query.finish();
    }
    if (!ok || !m_db.commit())
        m_db.rollback();
    StatementLimit();
}

void KNDataBase::SlotLoadFiles(TABLE_TYPE type, QList<QString> ids, bool flag)
{
    QList<QSqlRecord> rows;
    const QString column = FilesColumn(type);
    const QString table = TableName(type);
    if (!column.isEmpty() && !ids.isEmpty() && ReadyConnection()) {
        QSqlDriver* driver = m_db.driver();
        for (int start = 0; start < ids.size(); start += kIdsPerStatement) {
            const QList<QString> chunk = ids.mid(start, kIdsPerStatement);
            QStringList marks;
            for (int i = 0; i < chunk.size(); ++i)
                marks << QStringLiteral("?");
            KNStatement select(m_db,
                               QStringLiteral("select * from ") + driver->escapeIdentifier(table, QSqlDriver::TableName)
                                   + QStringLiteral(" where ") + driver->escapeIdentifier(column, QSqlDriver::FieldName)
                                   + QStringLiteral(" in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
            for (int i = 0; i < chunk.size(); ++i)
                select.Bind(i, chunk.at(i));
            CountStatement();
            if (!SelectRows(select, rows)) {
                Log(QStringLiteral("load by ids from %1 failed: %2").arg(table, select.LastError().text()),
                    KILN_LOG_HERE);
                rows.clear();
                break;
            }
        }
        StatementLimit();
    }
    Q_EMIT SigLoadFilesEnd(rows, type, ids, flag);
}
