#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include "kiln_general_set.h"
#include "kiln_scene_types.h"
#include "kiln_transfer_types.h"
#include "kiln_upload_types.h"
#include "tarn_types.h"

class kiln_http;
class kiln_sceneanalysis;
class kiln_transfer;
class KNUploadWidget;

/**
 * The upload bridge: turns scenes the analysis service wants uploaded into upload jobs, the upload side's job
 * commands into facade file records, and the facade's per-file events into upload file records.
 *
 * It keeps no job state: every decision is taken from the records that come with a request. Jobs arrive as value
 * copies that carry their files by value (JobFileCopies): the page's start, restart and delete commands pass the
 * upload manager first, which attaches them on its own thread, so nothing here reads the manager's records. It
 * lives on a thread of its own.
 */
class KILN_AMFCLIENT_FRAME_EXPORT KNUploadFrame : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KNUploadFrame)

public:
    /// The page's job commands that need the jobs' files: the upload manager attaches them before they come here.
    enum JobCommand { StartJobs = 0, RestartJobs = 1, DeleteJobs = 2 };

    /// None of the pointers is owned; any of them may be null in tests (its connections are then left out).
    KNUploadFrame(kiln_general_types::GeneralSet* generalSet, kiln_sceneanalysis* service, KNUploadWidget* page,
                  kiln_transfer* transfer, kiln_http* http);
    ~KNUploadFrame() override;

    /// The facade record of one upload file, stamped with @p subCenterId.
    static transfer_space::FileInfo toFileInfo(const kiln_upload_types::File& file, const QString& subCenterId);
    /// The progress in per cent of a running file: never 100 before the file has finished.
    static int progressPercent(qint64 done, qint64 total);
    QString subCenterId() const;

Q_SIGNALS:
    void SigSceneFileUpload(QList<kiln_upload_types::Job*> jobs);
    void sigInitialJobs(const kiln_upload_types::Job& job);
    void SigStartUploadFiles(QList<transfer_space::FileInfo> files);
    void SigSetJobFilesPriority(QList<transfer_space::FileInfo> files);
    void SigStopJobFiles(QList<transfer_space::FileInfo> files);
    void SigRestartJobFiles(QList<transfer_space::FileInfo> files);
    void SigDeleteJobFiles(QList<transfer_space::FileInfo> files);
    /// The facade built transfers for these files: they carry their transfer ids.
    void SigUploadFileCreate(QList<kiln_upload_types::File> files);
    void SigUploadFileProgress(kiln_upload_types::File file);
    void SigUploadFileFinish(QList<kiln_upload_types::File> files);
    void SigUploadFileRetrans(kiln_upload_types::File file);
    void SigUploadFileFailed(kiln_upload_types::File file);
    void SigStartJobEnd(QList<kiln_upload_types::File> files);
    void SigRestartJobEnd(QList<kiln_upload_types::File> files);
    void SigStopJobEnd(QString jobId);
    void SigSetJobPriorityEnd(QString jobId);
    void SigDeleteJobEnd(QStringList jobIds);

public Q_SLOTS:
    void OnConfigureChanged(TarnTransConfig config);
    void OnSceneFileUpload(QList<kiln_scene_types::Scene> scenes);
    void OnStartUploadJobFiles(kiln_upload_types::Job job);
    void OnSetJobFilesPriorityOption(QList<kiln_upload_types::Job> jobs);
    void OnStartJobOption(QList<kiln_upload_types::Job> jobs);
    void OnStopJobOption(QList<kiln_upload_types::Job> jobs);
    void OnRestartJobOption(QList<kiln_upload_types::Job> jobs);
    void OnDeleteJobOption(QList<kiln_upload_types::Job> jobs);
    void OnFailedFileReupload(kiln_upload_types::File file);
    /// Pause or cancel these files' transfers, whatever their job's state.
    void OnPauseFiles(QList<kiln_upload_types::File> files);
    void OnCancelFiles(QList<kiln_upload_types::File> files);
    /// A page command whose jobs the upload manager has given their files by value.
    void OnJobCommandWithFiles(QList<kiln_upload_types::Job> jobs, int command);
    void OnUploadTaskCreated(QList<transfer_space::FileInfo> files);
    void OnUploadTaskProgress(TarnProgress progress);
    void OnUploadTaskFailure(transfer_space::FileInfo file);
    void OnUploadTaskRetrans(transfer_space::FileInfo file);
    void OnUploadTaskFinish(QList<transfer_space::FileInfo> files);
    void OnUploadTaskStarted(QList<transfer_space::FileInfo> files);
    void OnUploadTaskRestarted(QList<transfer_space::FileInfo> files);
    void OnUploadTaskPauseEnd(QList<transfer_space::FileInfo> files);
    void OnUploadTaskPriorityFinish(QList<transfer_space::FileInfo> files);
    void OnUploadTaskCancelEnd(QList<transfer_space::FileInfo> files);

private:
    void connectTransfer(kiln_transfer* transfer);
    void connectUploadSide(kiln_sceneanalysis* service, KNUploadWidget* page);
    QList<transfer_space::FileInfo> fileInfos(const QList<kiln_upload_types::File>& files) const;

    TarnTransConfig m_config;
    QString m_subCenterId = QStringLiteral("5"); ///< touched on the bridge's thread only
    kiln_general_types::GeneralSet* m_generalSet;
    kiln_sceneanalysis* m_service;
    KNUploadWidget* m_page;
    kiln_transfer* m_transfer;
    kiln_http* m_http;
    QThread m_thread;
};
