#pragma once

#include <QAtomicInt>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace kiln_upload_types {

/// Upload states of jobs and files.
enum JobStatus : int {
    Waiting = 0,
    Running = 1,
    WaitForRetry = 2,
    Paused = 3,
    Stopping = 4,
    Failed = 5,
    Finished = 6,
    Deleting = 7,
    FinishedNotSubmitted = 8,
    WaitForCheck = 9,
    CheckingFiles = 10,
};

/// What a job row update means to the page.
enum Update_Type : int { JobAdded = 0, JobRemoved = 1, JobChanged = 2 };

/// Sort keys of the job list.
enum SortType : int { SortProjName = 0, SortJobName = 1, SortJobStatus = 2, SortJobTime = 3 };

/// One file of an upload job. Equal when the file ids are.
struct File
{
    QString FileId; ///< lower-case hex SHA-1 of destination + source + job id
    QString JobId;
    qint64 TransferId = 0;
    QString FileSrc;  ///< local path
    QString FileDest; ///< path on the storage server
    int FileStatus = Waiting;
    QDateTime FileTime;
    double FileSpeed = 0; ///< Mbit/s, as the transfer layer reports it
    QString FailReason;
    qint64 FileSize = 0;
    int FileProgress = 0; ///< per cent
    QString FileSubCenterId;
    QString FileNote;
    bool FileMarked = false;
    int FileRetries = 0;
    int FileExtra = -1; ///< passed on unchanged to the transfer record

    bool operator==(const File& other) const { return FileId == other.FileId; }
    bool operator!=(const File& other) const { return !(*this == other); }
};

/**
 * One upload job: one analysed scene whose files must reach the storage server. Equal when the job ids are.
 *
 * JobFiles points at the upload manager's own records and is only read on the manager's thread. A job that
 * leaves that thread is a detachedCopy(): no pointers, and, where the receiver needs them, the files by value in
 * JobFileCopies.
 */
struct Job
{
    QString ProjId;
    QString ProjName;
    QString JobId;
    QString JobName;       ///< the scene's file name, with its extension
    QList<File*> JobFiles; ///< in memory only; the files are shared, not owned
    QDateTime JobTime;
    int JobStatus = WaitForCheck;
    QString RetFile;        ///< analysis result file handed over after a successful submit; not stored
    int MaxPackageType = 0; ///< 1: upload without the server check and no hand-over; not stored
    QString RenderKey;      ///< tells this render from an earlier one of the same id (analysis file); not stored
    int JobTotalCount = 0;
    int JobFinishCount = 0;
    int JobFailedCount = 0;
    int JobSpare = 0;            ///< carried along, read by no component
    double JobSpeed = 0;         ///< sum of the files' rates of the last second
    QAtomicInt CheckedCount = 0; ///< files whose server check answer has arrived
    QList<File> JobFileCopies;   ///< the files by value, in a detachedCopy() that carries them

    bool operator==(const Job& other) const { return JobId == other.JobId; }
    bool operator!=(const Job& other) const { return !(*this == other); }
};

/// job id -> file id -> file, as loaded from the store.
using FileTree = QMap<QString, QMap<QString, File*>>;

/// A copy of @p job that holds no pointer into its owner's records; with @p withFiles its files come by value.
inline Job detachedCopy(const Job& job, bool withFiles)
{
    Job copy = job;
    copy.JobFiles.clear();
    copy.JobFileCopies.clear();
    if (withFiles) {
        copy.JobFileCopies.reserve(job.JobFiles.size());
        for (const File* file : job.JobFiles)
            copy.JobFileCopies.append(*file);
    }
    return copy;
}

} // namespace kiln_upload_types

Q_DECLARE_METATYPE(kiln_upload_types::Job)
Q_DECLARE_METATYPE(kiln_upload_types::File)
Q_DECLARE_METATYPE(kiln_upload_types::Job*)
Q_DECLARE_METATYPE(kiln_upload_types::File*)
Q_DECLARE_METATYPE(kiln_upload_types::FileTree)
Q_DECLARE_METATYPE(kiln_upload_types::Update_Type)
Q_DECLARE_METATYPE(kiln_upload_types::SortType)
