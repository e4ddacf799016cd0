#pragma once

#include <QDateTime>
#include <QList>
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

/// One file of an upload job. Equal when the file ids are.
struct File
{
    QString FileId;
    QString JobId;
    qint64 TransferId = 0;
    QString FileSrc;  ///< local path
    QString FileDest; ///< path on the storage server
    int FileStatus = Waiting;
    QDateTime FileTime;
    double FileSpeed = 0;
    QString FailReason;
    qint64 FileSize = 0;
    int FileProgress = 0;
    QString FileSubCenterId;
    QString FileNote;
    bool FileMarked = false;
    int FileRetries = 0;
    int FileExtra = -1;

    bool operator==(const File& other) const { return FileId == other.FileId; }
    bool operator!=(const File& other) const { return !(*this == other); }
};

/// One upload job: one analysed scene whose files must reach the storage server. Equal when the job ids are.
struct Job
{
    QString ProjId;
    QString ProjName;
    QString JobId;
    QString JobName;
    QList<File*> JobFiles; ///< in memory only; the files are shared, not owned
    QDateTime JobTime;
    int JobStatus = WaitForCheck;
    QString RetFile;
    int MaxPackageType = 0;
    int JobTotalCount = 0;
    int JobFinishCount = 0;
    int JobFailedCount = 0;
    double JobSpeed = 0;

    bool operator==(const Job& other) const { return JobId == other.JobId; }
    bool operator!=(const Job& other) const { return !(*this == other); }
};

} // namespace kiln_upload_types

Q_DECLARE_METATYPE(kiln_upload_types::Job)
Q_DECLARE_METATYPE(kiln_upload_types::File)
