#include "KNUploadDB.h"

#include "KNColumns.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;

namespace {

const KNColumn<Job> kJobColumns[] = {
    {"ProjId", &Job::ProjId},
    {"ProjName", &Job::ProjName},
    {"JobId", &Job::JobId},
    {"JobName", &Job::JobName},
    {"JobTime", &Job::JobTime},
    {"JobTotalCount", &Job::JobTotalCount},
    {"JobFinishCount", &Job::JobFinishCount},
    {"JobFailedCount", &Job::JobFailedCount},
    {"JobStatus", &Job::JobStatus},
};

const KNColumn<File> kFileColumns[] = {
    {"FileId", &File::FileId},
    {"JobId", &File::JobId},
    {"FileSrc", &File::FileSrc},
    {"FileDest", &File::FileDest},
    {"FileSize", &File::FileSize},
    {"FileStatus", &File::FileStatus},
    {"FileProgress", &File::FileProgress},
    {"FileSubCenterId", &File::FileSubCenterId},
    {"FileTime", &File::FileTime},
    {"FailReason", &File::FailReason},
};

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
    const QVector<int> ix = KNColumns::Indexes(layout, kJobColumns);
    const int priorityIndex = layout.indexOf(QStringLiteral("Priority"));
    QList<QSqlRecord> rows;
    rows.reserve(jobs.size());
    for (const Job& job : jobs) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, job, kJobColumns);
        Put(row, priorityIndex, priority ? QVariant(next--) : QVariant(0));
        rows.append(row);
    }
    return rows;
}

QList<QSqlRecord> KNUploadDB::UploadFilesToRecords(const QList<File>& files) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_UPLOAD_FILES);
    const QVector<int> ix = KNColumns::Indexes(layout, kFileColumns);
    QList<QSqlRecord> rows;
    rows.reserve(files.size());
    for (const File& file : files) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, file, kFileColumns);
        rows.append(row);
    }
    return rows;
}

QList<Job> KNUploadDB::RecordsToJobs(const QList<QSqlRecord>& records) const
{
    QList<Job> jobs;
    if (records.isEmpty())
        return jobs;
    const QVector<int> ix = KNColumns::Indexes(records.first(), kJobColumns);
    jobs.reserve(records.size());
    for (const QSqlRecord& row : records) {
        jobs.append(Job());
        KNColumns::Read(row, ix, jobs.last(), kJobColumns);
    }
    return jobs;
}

QList<File> KNUploadDB::RecordsToUploadFiles(const QList<QSqlRecord>& records) const
{
    QList<File> files;
    if (records.isEmpty())
        return files;
    const QVector<int> ix = KNColumns::Indexes(records.first(), kFileColumns);
    files.reserve(records.size());
    for (const QSqlRecord& row : records) {
        files.append(File());
        KNColumns::Read(row, ix, files.last(), kFileColumns);
    }
    return files;
}
