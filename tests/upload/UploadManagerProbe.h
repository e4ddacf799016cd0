#pragma once

// Test helpers for the upload manager: analysis files as the scene analysis leaves them, and a recorder of the
// manager's signals on the test's thread.

#include "UploadAnalysisFile.h"
#include "kiln_upload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QStringList>

namespace upload_test {

using kiln_upload_types::File;
using kiln_upload_types::Job;

/// Writes @p size bytes at @p path (folders made); false when it cannot.
inline bool writeBytes(const QString& path, qint64 size, char fill = 'x')
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(int(size), fill)) == size;
}

/// The analysis file of a job with these (source, destination) pairs; @p renderKey as each analysis makes one.
inline QString writeAnalysisFile(const QString& jobName, const QString& jobId,
                                 const QList<QPair<QString, QString>>& files, int maxPackageType = 0,
                                 const QString& retFile = QString(), const QString& renderKey = QString())
{
    QJsonArray entries;
    for (const auto& file : files)
        entries.append(QJsonObject{{QStringLiteral("src"), file.first}, {QStringLiteral("dest"), file.second}});
    const QJsonObject object{{QStringLiteral("files"), entries},
                             {QStringLiteral("maxpackagetype"), maxPackageType},
                             {QStringLiteral("retfile"), retFile},
                             {QStringLiteral("render_key"), renderKey}};
    const QString path = UploadAnalysisFile::pathFor(jobName, jobId);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return path;
}

inline Job* newJob(const QString& id, const QString& name, const QString& project = QStringLiteral("p1"))
{
    Job* job = new Job;
    job->JobId = id;
    job->JobName = name;
    job->ProjId = project;
    job->ProjName = QStringLiteral("project ") + project;
    return job;
}

/// Everything the manager says, as received on the test's thread.
class ManagerProbe : public QObject
{
public:
    explicit ManagerProbe(kiln_upload* manager)
        : m_manager(manager)
    {
        connect(manager, &kiln_upload::SigStartUploadJob, this, [this](const Job& job) { started << job; });
        connect(manager, &kiln_upload::SigRetryFailedFile, this, [this](const File& file) { retried << file; });
        connect(manager, &kiln_upload::SigSubmit, this, [this](const QString& id) { submitted << id; });
        connect(manager, &kiln_upload::SigSubmittedBefore, this,
                [this](const QStringList& ids) { submittedBefore << ids; });
        connect(manager, &kiln_upload::SigJobStopOption, this, [this](const QList<Job>& jobs) { stops << jobs; });
        connect(manager, &kiln_upload::SigUpdateFileData, this,
                [this](const File& file) { files[file.FileId] = file; });
        connect(manager, &kiln_upload::SigSaveUploadJobDB, this, [this](const Job& job) { saved << job; });
        connect(manager, &kiln_upload::SigDelUploadJobDB, this, [this](const Job& job) { deleted << job; });
        connect(manager, &kiln_upload::SigRefreshRenderTask, this, [this] { ++refreshes; });
        connect(manager, &kiln_upload::SigSendRetFile, this, [this](const QJsonDocument& message) {
            handedOver << message.object().value(QStringLiteral("data")).toObject();
        });
        connect(manager, &kiln_upload::SigTotalCountChanged, this, [this](int count) { total = count; });
        connect(manager, &kiln_upload::SigUploadJobUpdate, this,
                [this](const QList<Job>& jobs, int page) { pages << QPair<int, QStringList>(page, idsOf(jobs)); });
        connect(manager, &kiln_upload::SigUploadJobFiles, this,
                [this](const QList<File>& open, const QList<File>& failed, const QList<File>& finished, const Job&) {
                    fileLists << QList<int>{open.size(), failed.size(), finished.size()};
                });
        connect(manager, &kiln_upload::SigUpdateUploadJob, this,
                [this](const Job& job, kiln_upload_types::Update_Type type) {
                    jobs[job.JobId] = job;
                    maxSpeed[job.JobId] = qMax(maxSpeed.value(job.JobId), job.JobSpeed);
                    rows << QStringLiteral("%1:%2").arg(job.JobId).arg(int(type));
                });
        connect(manager, &kiln_upload::SigWriteLog, this, [this](int level, const QString& text, const wchar_t*, int) {
            levels << level;
            log << text;
        });
    }

    static QStringList idsOf(const QList<Job>& jobs)
    {
        QStringList ids;
        for (const Job& job : jobs)
            ids << job.JobId;
        return ids;
    }
    int statusOf(const QString& jobId) const { return jobs.value(jobId).JobStatus; }
    bool logged(const QString& part) const
    {
        for (const QString& line : log) {
            if (line.contains(part))
                return true;
        }
        return false;
    }
    /// Runs @p call on the manager's thread.
    template <typename Call> void post(Call call) { QMetaObject::invokeMethod(m_manager, call, Qt::QueuedConnection); }

    QList<Job> started;
    QList<File> retried;
    QStringList submitted;
    QStringList submittedBefore;
    QList<QList<Job>> stops;
    QMap<QString, File> files;
    QMap<QString, Job> jobs;
    QMap<QString, double> maxSpeed;
    QStringList rows;
    QList<Job> saved;
    QList<Job> deleted;
    QList<QJsonObject> handedOver; ///< the "data" of each hand-over message
    QList<QPair<int, QStringList>> pages;
    QList<QList<int>> fileLists;
    int refreshes = 0;
    int total = -1;
    QList<int> levels;
    QStringList log;

private:
    kiln_upload* m_manager;
};

} // namespace upload_test
