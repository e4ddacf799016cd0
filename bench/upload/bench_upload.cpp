// Prints, from one run, for jobs of 5,000 and 50,000 files:
//  - manager: from the job reaching the upload manager to its upload request with every file, through reading the
//    analysis file, the file records (stat, SHA-1 id), the check entries in batches of 200 and one check answer
//    per batch ("check" false for all, as a service answers that holds none of them);
//  - plain: reading and parsing the same analysis file and SHA-1-hashing each file's id text in a loop;
//  the ratio of the two (goal: at most 3x) and the time per file (linear from 5,000 to 50,000); and, since a file
//  list must look at every local file, the ratio to the same loop with one stat per file.
#include "UploadAnalysisFile.h"
#include "kiln_paths.h"
#include "kiln_upload.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>

namespace {

const int kBatch = 200;

struct Fixture
{
    QString jobId;
    QString jobName;
    QString analysisFile;
    QList<QJsonDocument> answers; ///< one per check batch
};

Fixture makeJob(const QString& root, int files)
{
    Fixture job;
    job.jobId = QStringLiteral("bench%1").arg(files);
    job.jobName = job.jobId + QStringLiteral(".ma");
    QJsonArray entries;
    QJsonObject batch;
    for (int i = 0; i < files; ++i) {
        const QString folder = QStringLiteral("%1/src%2/d%3").arg(root).arg(files).arg(i / 1000);
        if (i % 1000 == 0)
            QDir().mkpath(folder);
        const QString src = QStringLiteral("%1/texture_%2.exr").arg(folder).arg(i, 6, 10, QLatin1Char('0'));
        QFile file(src);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
        const QString dest =
            QStringLiteral("/project/tex/d%1/texture_%2.exr").arg(i / 1000).arg(i, 6, 10, QLatin1Char('0'));
        entries.append(QJsonObject{{QStringLiteral("src"), src}, {QStringLiteral("dest"), dest}});
        const QString id = UploadAnalysisFile::fileId(dest, src, job.jobId);
        batch.insert(id, QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("check"), false}});
        if ((i + 1) % kBatch == 0 || i + 1 == files) {
            job.answers.append(QJsonDocument(QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("data"), batch}}));
            batch = QJsonObject();
        }
    }
    job.analysisFile = UploadAnalysisFile::pathFor(job.jobName, job.jobId);
    QDir().mkpath(QFileInfo(job.analysisFile).path());
    QFile out(job.analysisFile);
    if (out.open(QIODevice::WriteOnly))
        out.write(QJsonDocument(QJsonObject{{QStringLiteral("files"), entries}}).toJson(QJsonDocument::Compact));
    return job;
}

/// Reads the analysis file and hashes each file's id text; with @p statEach also takes each local file's size, the
/// one look at every file that a file list needs.
qint64 plainLoopNs(const Fixture& job, bool statEach)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(job.analysisFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QJsonArray entries =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("files")).toArray();
    qint64 bytes = 0;
    QByteArray sink;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const QString src = entry.value(QStringLiteral("src")).toString();
        const QString text = entry.value(QStringLiteral("dest")).toString() + src + job.jobId;
        sink = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex();
        if (statEach)
            bytes += QFileInfo(src).size();
    }
    return sink.isEmpty() || (statEach && bytes == 0) ? -1 : timer.nsecsElapsed();
}

qint64 managerNs(const Fixture& job, int* queued)
{
    kiln_upload manager(nullptr);
    manager.SetCheckDeadline(3600000);
    std::atomic<qint64> doneNs{-1};
    std::atomic<int> files{0};
    QElapsedTimer timer;
    QObject::connect(
        &manager, &kiln_upload::SigStartUploadJob, &manager,
        [&](const kiln_upload_types::Job& started) {
            files = started.JobFileCopies.size();
            doneNs = timer.nsecsElapsed();
        },
        Qt::DirectConnection);
    auto* newJob = new kiln_upload_types::Job;
    newJob->JobId = job.jobId;
    newJob->JobName = job.jobName;
    timer.start();
    QMetaObject::invokeMethod(&manager, [&manager, newJob] { manager.OnUpload({newJob}); });
    for (const QJsonDocument& answer : job.answers) {
        const QVariantMap userData{{job.jobId, kBatch}};
        QMetaObject::invokeMethod(&manager,
                                  [&manager, userData, answer] { manager.OnAsyFileCheckResp(userData, answer); });
    }
    while (doneNs < 0)
        QThread::msleep(1);
    *queued = files;
    return doneNs;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    kiln_paths::setApplicationDir(root.path());
    std::printf("upload job: analysis file to every file checked and queued, against reading and SHA-1-hashing the "
                "same names in a plain loop\n");
    for (int files : {5000, 50000}) {
        const Fixture job = makeJob(root.path(), files);
        const qint64 plain = plainLoopNs(job, false);
        int queued = 0;
        const qint64 manager = managerNs(job, &queued);
        const qint64 withStat = plainLoopNs(job, true);
        std::printf("%6d files: manager %8.1f ms (%d queued, %6.0f ns/file), plain loop %7.1f ms (%5.0f ns/file), "
                    "ratio %.2fx (goal <= 3x); plain loop with one stat per file %7.1f ms, ratio %.2fx\n",
                    files, manager / 1e6, queued, double(manager) / files, plain / 1e6, double(plain) / files,
                    double(manager) / double(plain), withStat / 1e6, double(manager) / double(withStat));
    }
    return 0;
}
