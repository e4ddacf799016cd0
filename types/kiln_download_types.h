#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace kiln_download {

/// One download task: the output of one job, or of one render layer of it.
struct DownloadTask
{
    QString UniqueId; ///< lower-case hex MD5 key of the task
    QString TaskIncId;
    QString TaskId; ///< the job id
    QString SceneName;
    QString Layer;
    QString ProjId;
    QString ProjName;
    QString Dest; ///< local download folder
    QString SubCenterId;
    QString ServerName; ///< template word "Server Name" of the folder rule; not stored
    QString Note;
    QDateTime BeginTime;
    QDateTime EndTime;
    bool AutoDownload = false;
    bool CompressDownload = false;
    int RenderStatus = 0;
    int Status = 0;
    int WaitFiles = 0;
    int RunFiles = 0;
    int PauseFiles = 0;
    int FinishFiles = 0;
    int FailedFiles = 0;
    int SkippedFiles = 0;
    bool Requesting = false;  ///< a file-list request is in flight, or a long list is still being taken in
    bool AskAgain = false;    ///< asked for while Requesting: asked for again once that request ends; not stored
    int TotalFiles = 0;       ///< output files the service reported
    QStringList FrameTaskIds; ///< render tasks whose output is wanted when WholeJob is false
    bool WholeJob = false;
    QString OutputDir;  ///< the job's output folder on the service
    int Extra = -1;     ///< carried, never read by the download library
    QString RenderPath; ///< the job's render output path on the service
    int TaskSource = 0; ///< origin code sent with each file-list request
};

/// One file of a download task.
struct DownloadFile
{
    QString TaskUId; ///< UniqueId of the owning task
    QString FileId;
    QString SubCenterId;
    QString FileName;
    QString FileSrc;  ///< path on the storage server
    QString FileDest; ///< local path
    QDateTime BeginTime;
    QDateTime EndTime;
    QDateTime FileTime;
    int Status = 0;
    qint64 CurSize = 0;
    qint64 TotalSize = 0;
    double Rate = 0;
    QString Reason;
    int Retries = 0;
    qint64 TransferId = 0;
    int Extra = 0;
    int ReStart = 0; ///< 1: listed by a request made with restart; the transfer side re-downloads it
};

} // namespace kiln_download

Q_DECLARE_METATYPE(kiln_download::DownloadTask)
Q_DECLARE_METATYPE(kiln_download::DownloadFile)
