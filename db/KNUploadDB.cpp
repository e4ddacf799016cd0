#include "KNUploadDB.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;

namespace {

enum JobColumn { JProjId, JProjName, JJobId, JJobName, JJobTime, JTotal, JFinish, JFailed, JStatus, JPriority };
const char* const kJobColumns[] = {"ProjId",        "ProjName",       "JobId",          "JobName",   "JobTime",
                                   "JobTotalCount", "JobFinishCount", "JobFailedCount", "JobStatus", "Priority"};

enum FileColumn { FId, FJobId, FSrc, FDest, FSize, FStatus, FProgress, FSubCenter, FTime, FReason };
const char* const kFileColumns[] = {"FileId",     "JobId",        "FileSrc",         "FileDest", "FileSize",
                                    "FileStatus", "FileProgress", "FileSubCenterId", "FileTime", "FailReason"};

} // namespace

KNUploadDB::KNUploadDB(QObject* parent)
    : KNDataBase(QStringLiteral("db_upload_connection"), parent)
{
    RegisterTable(QStringLiteral("tb_jobs"), DB_Space::TB_JOBS, {QStringLiteral("ProjId"), QStringLiteral("JobId")});
    RegisterTable(QStringLiteral("tb_files"), DB_Space::TB_UPLOAD_FILES,
                  {QStringLiteral("FileId"), QStringLiteral("FileSrc")});
}

KNUploadDB::~KNUploadDB()
{
    Shutdown();
}

void KNUploadDB::SlotOpenUserDb()
{
    OpenStore(QStringLiteral("amf4_upload"), QStringLiteral("amf4_upload_s") + m_userName + QStringLiteral(".db"));
}

QList<QSqlRecord> KNUploadDB::JobsToRecords(const QList<Job>& jobs, bool priority)
{
    qint64 next = priority ? ReservePriorities(jobs.size()) : 0;
    const QSqlRecord layout = EmptyRow(DB_Space::TB_JOBS);
    const QVector<int> ix = ColumnIndexes(layout, kJobColumns);
    QList<QSqlRecord> rows;
    rows.reserve(jobs.size());
    for (const Job& job : jobs) {
        QSqlRecord row = layout;
        Put(row, ix[JProjId], job.ProjId);
        Put(row, ix[JProjName], job.ProjName);
        Put(row, ix[JJobId], job.JobId);
        Put(row, ix[JJobName], job.JobName);
        Put(row, ix[JJobTime], job.JobTime);
        Put(row, ix[JTotal], job.JobTotalCount);
        Put(row, ix[JFinish], job.JobFinishCount);
        Put(row, ix[JFailed], job.JobFailedCount);
        Put(row, ix[JStatus], job.JobStatus);
        Put(row, ix[JPriority], priority ? QVariant(next--) : QVariant(0));
        rows.append(row);
    }
    return rows;
}

QList<QSqlRecord> KNUploadDB::UploadFilesToRecords(const QList<File>& files) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_UPLOAD_FILES);
    const QVector<int> ix = ColumnIndexes(layout, kFileColumns);
    QList<QSqlRecord> rows;
    rows.reserve(files.size());
    for (const File& file : files) {
        QSqlRecord row = layout;
        Put(row, ix[FId], file.FileId);
        Put(row, ix[FJobId], file.JobId);
        Put(row, ix[FSrc], file.FileSrc);
        Put(row, ix[FDest], file.FileDest);
        Put(row, ix[FSize], file.FileSize);
        Put(row, ix[FStatus], file.FileStatus);
        Put(row, ix[FProgress], file.FileProgress);
        Put(row, ix[FSubCenter], file.FileSubCenterId);
        Put(row, ix[FTime], file.FileTime);
        Put(row, ix[FReason], file.FailReason);
        rows.append(row);
    }
    return rows;
}

QList<Job> KNUploadDB::RecordsToJobs(const QList<QSqlRecord>& records) const
{
    QList<Job> jobs;
    if (records.isEmpty())
        return jobs;
    const QVector<int> ix = ColumnIndexes(records.first(), kJobColumns);
    jobs.reserve(records.size());
    for (const QSqlRecord& row : records) {
        Job job;
        if (ix[JProjId] >= 0)
            job.ProjId = row.value(ix[JProjId]).toString();
        if (ix[JProjName] >= 0)
            job.ProjName = row.value(ix[JProjName]).toString();
        if (ix[JJobId] >= 0)
            job.JobId = row.value(ix[JJobId]).toString();
        if (ix[JJobName] >= 0)
            job.JobName = row.value(ix[JJobName]).toString();
        if (ix[JJobTime] >= 0)
            job.JobTime = row.value(ix[JJobTime]).toDateTime();
        if (ix[JTotal] >= 0)
            job.JobTotalCount = row.value(ix[JTotal]).toInt();
        if (ix[JFinish] >= 0)
            job.JobFinishCount = row.value(ix[JFinish]).toInt();
        if (ix[JFailed] >= 0)
            job.JobFailedCount = row.value(ix[JFailed]).toInt();
        if (ix[JStatus] >= 0)
            job.JobStatus = row.value(ix[JStatus]).toInt();
        jobs.append(job);
    }
    return jobs;
}

QList<File> KNUploadDB::RecordsToUploadFiles(const QList<QSqlRecord>& records) const
{
    QList<File> files;
    if (records.isEmpty())
        return files;
    const QVector<int> ix = ColumnIndexes(records.first(), kFileColumns);
    files.reserve(records.size());
    for (const QSqlRecord& row : records) {
        files.append(File());
        File& file = files.last();
        if (ix[FId] >= 0)
            file.FileId = row.value(ix[FId]).toString();
        if (ix[FJobId] >= 0)
            file.JobId = row.value(ix[FJobId]).toString();
        if (ix[FSrc] >= 0)
            file.FileSrc = row.value(ix[FSrc]).toString();
        if (ix[FDest] >= 0)
            file.FileDest = row.value(ix[FDest]).toString();
        if (ix[FSize] >= 0)
            file.FileSize = row.value(ix[FSize]).toLongLong();
        if (ix[FStatus] >= 0)
            file.FileStatus = row.value(ix[FStatus]).toInt();
        if (ix[FProgress] >= 0)
            file.FileProgress = row.value(ix[FProgress]).toInt();
        if (ix[FSubCenter] >= 0)
            file.FileSubCenterId = row.value(ix[FSubCenter]).toString();
        if (ix[FTime] >= 0)
            file.FileTime = row.value(ix[FTime]).toDateTime();
        if (ix[FReason] >= 0)
            file.FailReason = row.value(ix[FReason]).toString();
    }
    return files;
}
