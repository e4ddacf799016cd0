#include "KNDownloadDB.h"

#include <QSqlError>
#include <QSqlQuery>

#include "KNColumns.h"
#include "kiln_log.h"

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

const KNColumn<DownloadTask> kTaskColumns[] = {
    {"UniqueId", &DownloadTask::UniqueId},
    {"TaskIncId", &DownloadTask::TaskIncId},
    {"TaskId", &DownloadTask::TaskId},
    {"SceneName", &DownloadTask::SceneName},
    {"Layer", &DownloadTask::Layer},
    {"ProjId", &DownloadTask::ProjId},
    {"ProjName", &DownloadTask::ProjName},
    {"Dest", &DownloadTask::Dest},
    {"SubCenterId", &DownloadTask::SubCenterId},
    {"BeginTime", &DownloadTask::BeginTime},
    {"EndTime", &DownloadTask::EndTime},
    {"RenderStatus", &DownloadTask::RenderStatus},
    {"Status", &DownloadTask::Status},
    {"WaitFiles", &DownloadTask::WaitFiles},
    {"RunFiles", &DownloadTask::RunFiles},
    {"PauseFiles", &DownloadTask::PauseFiles},
    {"FinishFiles", &DownloadTask::FinishFiles},
    {"FailedFiles", &DownloadTask::FailedFiles},
    {"SkippedFiles", &DownloadTask::SkippedFiles},
    {"TotalFiles", &DownloadTask::TotalFiles},
    {"AutoDownload", &DownloadTask::AutoDownload},
    {"CompressDownload", &DownloadTask::CompressDownload},
};

const KNColumn<DownloadFile> kFileColumns[] = {
    {"TaskUId", &DownloadFile::TaskUId},
    {"FileId", &DownloadFile::FileId},
    {"SubCenterId", &DownloadFile::SubCenterId},
    {"FileName", &DownloadFile::FileName},
    {"FileSrc", &DownloadFile::FileSrc},
    {"FileDest", &DownloadFile::FileDest},
    {"BeginTime", &DownloadFile::BeginTime},
    {"EndTime", &DownloadFile::EndTime},
    {"FileTime", &DownloadFile::FileTime},
    {"Status", &DownloadFile::Status},
    {"CurSize", &DownloadFile::CurSize},
    {"TotalSize", &DownloadFile::TotalSize},
    {"Rate", &DownloadFile::Rate},
    {"Reason", &DownloadFile::Reason},
    {"TransferId", &DownloadFile::TransferId},
};

} // namespace

KNDownloadDB::KNDownloadDB(QObject* parent)
    : KNDataBase(QStringLiteral("db_download_connection"), parent)
{
    RegisterTable(QStringLiteral("tb_tasks"), DB_Space::TB_TASKS, {QStringLiteral("UniqueId")});
    RegisterTable(QStringLiteral("tb_files"), DB_Space::TB_DOWNLOAD_FILES,
                  {QStringLiteral("TaskUId"), QStringLiteral("FileId")});
}

KNDownloadDB::~KNDownloadDB()
{
    Shutdown();
}

void KNDownloadDB::SetIdleClose(int ms)
{
    m_idleClose = ms;
}

void KNDownloadDB::SlotOpenUserDb()
{
    OpenStore(QStringLiteral("amf4_download"), QStringLiteral("amf4_download_s") + m_userName + QStringLiteral(".db"));
}

void KNDownloadDB::AfterOpen()
{
    // Stores of older clients lack these columns; a task's listed total keeps a list cut short by a crash from
    // passing for a whole one.
    AddTaskColumn(QStringLiteral("SkippedFiles"));
    AddTaskColumn(QStringLiteral("TotalFiles"));
}

void KNDownloadDB::AddTaskColumn(const QString& column)
{
    // LIKE ignores letter case, so any spelling counts as present.
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("db_download_connection"), false));
    query.prepare(QStringLiteral("select sql from sqlite_master where name = ? and sql like ?"));
    query.addBindValue(QStringLiteral("tb_tasks"));
    query.addBindValue(QString(QLatin1Char('%') + column + QLatin1Char('%')));
    CountStatement();
    if (!query.exec()) {
        Log(QStringLiteral("cannot read the schema of tb_tasks: ") + query.lastError().text(), KILN_LOG_HERE);
        return;
    }
    const bool present = query.next();
    query.finish();
    if (present)
        return;
    CountStatement();
    // The column name is one of this store's own, never outside input.
    if (!query.exec(QStringLiteral("ALTER TABLE tb_tasks ADD COLUMN %1 INT DEFAULT 0").arg(column)))
        Log(QStringLiteral("cannot add %1 to tb_tasks: ").arg(column) + query.lastError().text(), KILN_LOG_HERE);
}

QString KNDownloadDB::FilesColumn(TABLE_TYPE type) const
{
    return type == DB_Space::TB_DOWNLOAD_FILES ? QStringLiteral("TaskUId") : QString();
}

void KNDownloadDB::OnProcessTrigger()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (FlushTables() > 0)
        m_lastWrite = now;
    if (m_lastWrite.isValid() && m_lastWrite.msecsTo(now) > m_idleClose)
        CloseConnection();
}

QList<QSqlRecord> KNDownloadDB::TasksToRecords(const QList<DownloadTask>& tasks, bool priority)
{
    qint64 next = priority ? ReservePriorities(tasks.size()) : 0;
    const QSqlRecord layout = EmptyRow(DB_Space::TB_TASKS);
    const QVector<int> ix = KNColumns::Indexes(layout, kTaskColumns);
    const int priorityIndex = layout.indexOf(QStringLiteral("Priority"));
    QList<QSqlRecord> rows;
    rows.reserve(tasks.size());
    for (const DownloadTask& t : tasks) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, t, kTaskColumns);
        Put(row, priorityIndex, priority ? QVariant(next--) : QVariant(0));
        rows.append(row);
    }
    return rows;
}

QList<QSqlRecord> KNDownloadDB::FilesToRecords(const QList<DownloadFile>& files) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_DOWNLOAD_FILES);
    const QVector<int> ix = KNColumns::Indexes(layout, kFileColumns);
    QList<QSqlRecord> rows;
    rows.reserve(files.size());
    for (const DownloadFile& f : files) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, f, kFileColumns);
        rows.append(row);
    }
    return rows;
}

QList<DownloadTask> KNDownloadDB::RecordsToTasks(const QList<QSqlRecord>& records) const
{
    QList<DownloadTask> tasks;
    if (records.isEmpty())
        return tasks;
    const QVector<int> ix = KNColumns::Indexes(records.first(), kTaskColumns);
    tasks.reserve(records.size());
    for (const QSqlRecord& row : records) {
        tasks.append(DownloadTask());
        KNColumns::Read(row, ix, tasks.last(), kTaskColumns);
    }
    return tasks;
}

QList<DownloadFile> KNDownloadDB::RecordsToFiles(const QList<QSqlRecord>& records) const
{
    QList<DownloadFile> files;
    if (records.isEmpty())
        return files;
    const QVector<int> ix = KNColumns::Indexes(records.first(), kFileColumns);
    files.reserve(records.size());
    for (const QSqlRecord& row : records) {
        files.append(DownloadFile());
        KNColumns::Read(row, ix, files.last(), kFileColumns);
    }
    return files;
}
