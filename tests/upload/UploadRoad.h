#pragma once

// Joins a bare upload manager to the real transfer facade, as the main window's upload bridge does for the page's
// manager (its file records become transfer records by the bridge's own conversion), and submits finished jobs
// through the HTTP engine, as the analysis service and the HTTP bridge do in the window.

#include "KNUploadFrame.h"
#include "kiln_http.h"
#include "kiln_transfer.h"
#include "kiln_upload.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>

#include <functional>

namespace upload_test {

class UploadRoad : public QObject
{
public:
    UploadRoad(kiln_upload* manager, kiln_transfer* facade, kiln_http* http, const QString& subCenter)
        : m_manager(manager)
        , m_facade(facade)
        , m_subCenter(subCenter)
    {
        using kiln_upload_types::File;
        using kiln_upload_types::Job;
        connect(manager, &kiln_upload::SigStartUploadJob, this, [this](const Job& job) {
            // The cleaned result lists the scene first; the service takes the job only when it holds the scene.
            if (!job.JobFileCopies.isEmpty())
                m_sceneFiles.insert(job.JobId, job.JobFileCopies.first().FileDest);
            QList<FileInfo> infos;
            for (const File& file : job.JobFileCopies) {
                if (file.FileStatus != kiln_upload_types::Finished)
                    infos << infoOf(file);
            }
            if (infos.isEmpty())
                post([m = m_manager, job] { m->onInitialJobs(job); });
            else
                QMetaObject::invokeMethod(m_facade, "SlotUploadFiles", Q_ARG(QList<FileInfo>, infos));
        });
        connect(manager, &kiln_upload::SigRetryFailedFile, this, [this](const File& file) {
            ++retries;
            if (beforeRetry)
                beforeRetry(file);
            QMetaObject::invokeMethod(m_facade, "SlotUploadFiles", Q_ARG(QList<FileInfo>, {infoOf(file)}));
        });
        connect(facade, &kiln_transfer::SigUploadTaskStarted, this, [this](const QList<FileInfo>& infos) {
            const QList<File> files = filesOf(infos);
            post([m = m_manager, files] { m->OnStartJobEnd(files); });
        });
        connect(facade, &kiln_transfer::SigUploadTaskFinished, this, [this](const QList<FileInfo>& infos) {
            const QList<File> files = filesOf(infos);
            post([m = m_manager, files] { m->OnUploadFileFinish(files); });
        });
        connect(facade, &kiln_transfer::SigUploadTaskFailure, this, [this](const FileInfo& info) {
            const File file = fileOf(info);
            post([m = m_manager, file] { m->OnUploadFileFailed(file); });
        });
        connect(facade, &kiln_transfer::SigUploadTaskRetrans, this, [this](const FileInfo& info) {
            const File file = fileOf(info);
            post([m = m_manager, file] { m->OnUploadFileRetrans(file); });
        });
        connect(facade, &kiln_transfer::SigUploadTaskProgressChanged, this, [this](const TarnProgress& progress) {
            File file;
            file.FileId = progress.fileId;
            file.JobId = progress.text;
            file.FileSpeed = progress.rate;
            file.FileProgress = progress.bytesTotal > 0 ? int(progress.bytesDone * 100 / progress.bytesTotal) : 0;
            post([m = m_manager, file] { m->OnUploadFileProgress(file); });
        });
        connect(manager, &kiln_upload::SigSubmit, this, [this, http](const QString& jobId) {
            kiln_httpparam request;
            const QJsonObject job{{QStringLiteral("scene_file"), m_sceneFiles.value(jobId)},
                                  {QStringLiteral("job_name"), jobId}};
            request.submitJob(QString::fromUtf8(QJsonDocument(job).toJson(QJsonDocument::Compact)), QString(), jobId);
            bool added = false;
            http->httpRequest(request, added);
        });
        connect(http, &kiln_http::sigJobSubmitRep, this,
                [this](const kiln_httpparam& params, const QJsonDocument& doc) {
                    const QString jobId = params.getUserData().toString();
                    const bool ok = doc.object().value(QStringLiteral("ret")).toInt(-1) == 0;
                    post([m = m_manager, jobId, ok] { m->OnSubmitFinish(jobId, ok); });
                });
    }

    FileInfo infoOf(const kiln_upload_types::File& file) const { return KNUploadFrame::toFileInfo(file, m_subCenter); }
    static kiln_upload_types::File fileOf(const FileInfo& info)
    {
        kiln_upload_types::File file;
        file.FileId = info.fileId;
        file.JobId = info.taskUId;
        file.TransferId = info.transferId;
        file.FailReason = info.reason;
        return file;
    }
    static QList<kiln_upload_types::File> filesOf(const QList<FileInfo>& infos)
    {
        QList<kiln_upload_types::File> files;
        for (const FileInfo& info : infos)
            files << fileOf(info);
        return files;
    }
    template <typename Call> void post(Call call) { QMetaObject::invokeMethod(m_manager, call, Qt::QueuedConnection); }

    int retries = 0;
    /// Runs before a retried file is sent again.
    std::function<void(const kiln_upload_types::File&)> beforeRetry;

private:
    kiln_upload* m_manager;
    kiln_transfer* m_facade;
    QString m_subCenter;
    QMap<QString, QString> m_sceneFiles; ///< job id -> the scene's path on the storage
};

} // namespace upload_test
