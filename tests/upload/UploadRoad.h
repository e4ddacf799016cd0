#pragma once

// The upload side of the main window for a test without the window: the upload page (which owns the manager), the
// real upload bridge between that manager and the transfer facade, and, in place of the analysis service and the
// HTTP bridge, a submission of each finished job through the HTTP engine.

#include "KNUploadFrame.h"
#include "KNUploadWidget.h"
#include "kiln_http.h"
#include "kiln_transfer.h"
#include "kiln_upload.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>

#include <atomic>
#include <functional>

namespace upload_test {

class UploadRoad : public QObject
{
public:
    UploadRoad(kiln_http* http, kiln_transfer* facade)
        : m_page(http)
        , m_bridge(nullptr, nullptr, &m_page, facade, http)
    {
        using kiln_upload_types::File;
        using kiln_upload_types::Job;
        kiln_upload* manager = m_page.GetUploadData();
        // The cleaned result lists the scene first; the service takes the job only when it holds the scene.
        connect(manager, &kiln_upload::SigStartUploadJob, this, [this](const Job& job) {
            if (!job.JobFileCopies.isEmpty())
                m_sceneFiles.insert(job.JobId, job.JobFileCopies.first().FileDest);
        });
        // On the manager's thread, before the page passes the retry on to the bridge.
        connect(
            manager, &kiln_upload::SigRetryFailedFile, this,
            [this](const File& file) {
                ++retries;
                if (beforeRetry)
                    beforeRetry(file);
            },
            Qt::DirectConnection);
        connect(manager, &kiln_upload::SigSubmit, this, [this, http](const QString& jobId) {
            kiln_httpparam request;
            const QJsonObject job{{QStringLiteral("scene_file"), m_sceneFiles.value(jobId)},
                                  {QStringLiteral("job_name"), jobId}};
            request.submitJob(QString::fromUtf8(QJsonDocument(job).toJson(QJsonDocument::Compact)), QString(), jobId);
            bool added = false;
            http->httpRequest(request, added);
        });
        connect(http, &kiln_http::sigJobSubmitRep, this,
                [manager](const kiln_httpparam& params, const QJsonDocument& doc) {
                    const QString jobId = params.getUserData().toString();
                    const bool ok = doc.object().value(QStringLiteral("ret")).toInt(-1) == 0;
                    QMetaObject::invokeMethod(manager, [manager, jobId, ok] { manager->OnSubmitFinish(jobId, ok); });
                });
    }

    kiln_upload* manager() { return m_page.GetUploadData(); }
    KNUploadWidget& page() { return m_page; }
    /// The transfer configuration the facade has: the bridge stamps its server id into every file it sends.
    void configure(const TarnTransConfig& config)
    {
        QMetaObject::invokeMethod(&m_bridge, [bridge = &m_bridge, config] { bridge->OnConfigureChanged(config); });
    }

    std::atomic<int> retries{0};
    /// Runs before a retried file is sent again.
    std::function<void(const kiln_upload_types::File&)> beforeRetry;

private:
    KNUploadWidget m_page;
    KNUploadFrame m_bridge;
    QMap<QString, QString> m_sceneFiles; ///< job id -> the scene's path on the storage
};

} // namespace upload_test
