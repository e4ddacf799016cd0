#include "KNDownloadDB.h"

#include <QSqlError>
#include <QSqlQuery>

#include "kiln_log.h"

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

enum TaskColumn {
    TUniqueId,
    TIncId,
    TTaskId,
    TScene,
    TLayer,
    TProjId,
    TProjName,
    TDest,
    TSubCenter,
    TBegin,
    TEnd,
    TRender,
    TStatus,
    TWait,
    TRun,
    TPause,
    TFinish,
    TFailed,
    TSkipped,
    TAuto,
    TCompress,
    TPriority
};
const char* const kTaskColumns[] = {"UniqueId",         "TaskIncId",    "TaskId",      "SceneName",    "Layer",
                                    "ProjId",           "ProjName",     "Dest",        "SubCenterId",  "BeginTime",
                                    "EndTime",          "RenderStatus", "Status",      "WaitFiles",    "RunFiles",
                                    "PauseFiles",       "FinishFiles",  "FailedFiles", "SkippedFiles", "AutoDownload",
                                    "CompressDownload", "Priority"};

enum FileColumn {
    FTask,
    FId,
    FSubCenter,
    FName,
    FSrc,
    FDest,
    FBegin,
    FEnd,
    FTime,
    FStatus,
    FCur,
    FTotal,
    FRate,
    FReason,
    FTransfer
};
const char* const kFileColumns[] = {"TaskUId",  "FileId",    "SubCenterId", "FileName", "FileSrc",
                                    "FileDest", "BeginTime", "EndTime",     "FileTime", "Status",
                                    "CurSize",  "TotalSize", "Rate",        "Reason",   "TransferId"};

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
    // Stores of older clients lack SkippedFiles; LIKE ignores letter case, so any spelling counts as present.
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("db_download_connection"), false));
    query.prepare(QStringLiteral("select sql from sqlite_master where name = ? and sql like '%SkippedFiles%'"));
    query.addBindValue(QStringLiteral("tb_tasks"));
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
    if (!query.exec(QStringLiteral("ALTER TABLE tb_tasks ADD COLUMN SkippedFiles INT DEFAULT 0")))
        Log(QStringLiteral("cannot add SkippedFiles to tb_tasks: ") + query.lastError().text(), KILN_LOG_HERE);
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
    const QVector<int> ix = ColumnIndexes(layout, kTaskColumns);
    QList<QSqlRecord> rows;
    rows.reserve(tasks.size());
    for (const DownloadTask& t : tasks) {
        QSqlRecord row = layout;
        Put(row, ix[TUniqueId], t.UniqueId);
        Put(row, ix[TIncId], t.TaskIncId);
        Put(row, ix[TTaskId], t.TaskId);
        Put(row, ix[TScene], t.SceneName);
        Put(row, ix[TLayer], t.Layer);
        Put(row, ix[TProjId], t.ProjId);
        Put(row, ix[TProjName], t.ProjName);
        Put(row, ix[TDest], t.Dest);
        Put(row, ix[TSubCenter], t.SubCenterId);
        Put(row, ix[TBegin], t.BeginTime);
        Put(row, ix[TEnd], t.EndTime);
        Put(row, ix[TRender], t.RenderStatus);
        Put(row, ix[TStatus], t.Status);
        Put(row, ix[TWait], t.WaitFiles);
        Put(row, ix[TRun], t.RunFiles);
        Put(row, ix[TPause], t.PauseFiles);
        Put(row, ix[TFinish], t.FinishFiles);
        Put(row, ix[TFailed], t.FailedFiles);
        Put(row, ix[TSkipped], t.SkippedFiles);
        Put(row, ix[TAuto], t.AutoDownload);
        Put(row, ix[TCompress], t.CompressDownload);
        Put(row, ix[TPriority], priority ? QVariant(next--) : QVariant(0));
        rows.append(row);
    }
    return rows;
}

QList<QSqlRecord> KNDownloadDB::FilesToRecords(const QList<DownloadFile>& files) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_DOWNLOAD_FILES);
    const QVector<int> ix = ColumnIndexes(layout, kFileColumns);
    QList<QSqlRecord> rows;
    rows.reserve(files.size());
    for (const DownloadFile& f : files) {
        QSqlRecord row = layout;
        Put(row, ix[FTask], f.TaskUId);
        Put(row, ix[FId], f.FileId);
        Put(row, ix[FSubCenter], f.SubCenterId);
        Put(row, ix[FName], f.FileName);
        Put(row, ix[FSrc], f.FileSrc);
        Put(row, ix[FDest], f.FileDest);
        Put(row, ix[FBegin], f.BeginTime);
        Put(row, ix[FEnd], f.EndTime);
        Put(row, ix[FTime], f.FileTime);
        Put(row, ix[FStatus], f.Status);
        Put(row, ix[FCur], f.CurSize);
        Put(row, ix[FTotal], f.TotalSize);
        Put(row, ix[FRate], f.Rate);
        Put(row, ix[FReason], f.Reason);
        Put(row, ix[FTransfer], f.TransferId);
        rows.append(row);
    }
    return rows;
}

QList<DownloadTask> KNDownloadDB::RecordsToTasks(const QList<QSqlRecord>& records) const
{
    QList<DownloadTask> tasks;
    if (records.isEmpty())
        return tasks;
    const QVector<int> ix = ColumnIndexes(records.first(), kTaskColumns);
    tasks.reserve(records.size());
    for (const QSqlRecord& row : records) {
        DownloadTask t;
        const auto text = [&](int c, QString& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toString();
        };
        const auto number = [&](int c, int& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toInt();
        };
        const auto flag = [&](int c, bool& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toBool();
        };
        const auto time = [&](int c, QDateTime& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toDateTime();
        };
        text(TUniqueId, t.UniqueId);
        text(TIncId, t.TaskIncId);
        text(TTaskId, t.TaskId);
        text(TScene, t.SceneName);
        text(TLayer, t.Layer);
        text(TProjId, t.ProjId);
        text(TProjName, t.ProjName);
        text(TDest, t.Dest);
        text(TSubCenter, t.SubCenterId);
        time(TBegin, t.BeginTime);
        time(TEnd, t.EndTime);
        number(TRender, t.RenderStatus);
        number(TStatus, t.Status);
        number(TWait, t.WaitFiles);
        number(TRun, t.RunFiles);
        number(TPause, t.PauseFiles);
        number(TFinish, t.FinishFiles);
        number(TFailed, t.FailedFiles);
        number(TSkipped, t.SkippedFiles);
        flag(TAuto, t.AutoDownload);
        flag(TCompress, t.CompressDownload);
        tasks.append(t);
    }
    return tasks;
}

QList<DownloadFile> KNDownloadDB::RecordsToFiles(const QList<QSqlRecord>& records) const
{
    QList<DownloadFile> files;
    if (records.isEmpty())
        return files;
    const QVector<int> ix = ColumnIndexes(records.first(), kFileColumns);
    files.reserve(records.size());
    for (const QSqlRecord& row : records) {
        DownloadFile f;
        const auto text = [&](int c, QString& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toString();
        };
        const auto time = [&](int c, QDateTime& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toDateTime();
        };
        text(FTask, f.TaskUId);
        text(FId, f.FileId);
        text(FSubCenter, f.SubCenterId);
        text(FName, f.FileName);
        text(FSrc, f.FileSrc);
        text(FDest, f.FileDest);
        time(FBegin, f.BeginTime);
        time(FEnd, f.EndTime);
        time(FTime, f.FileTime);
        if (ix[FStatus] >= 0)
            f.Status = row.value(ix[FStatus]).toInt();
        if (ix[FCur] >= 0)
            f.CurSize = row.value(ix[FCur]).toLongLong();
        if (ix[FTotal] >= 0)
            f.TotalSize = row.value(ix[FTotal]).toLongLong();
        if (ix[FRate] >= 0)
            f.Rate = row.value(ix[FRate]).toDouble();
        text(FReason, f.Reason);
        if (ix[FTransfer] >= 0)
            f.TransferId = row.value(ix[FTransfer]).toLongLong();
        files.append(f);
    }
    return files;
}
