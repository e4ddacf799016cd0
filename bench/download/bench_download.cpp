// Prints, from one run:
//  - lists: a 100,000-file output reply from its bytes to tasks and files in the worker's model (parse, records,
//    keys, holders, buckets, in rounds of 1,000 on the worker's thread) against QJsonDocument::fromJson alone;
//    goal: at most 2x;
//  - events: the time of one progress event on a 100,000-file task, deriving the task's status from its status
//    buckets, for a file that keeps downloading and for a file that leaves the waiting bucket.
#include "KILNDownload.h"
#include "kiln_download_keys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

const int kFiles = 100000;
const int kEvents = 2000;

QByteArray replyBytes()
{
    QJsonArray files;
    for (int i = 0; i < kFiles; ++i) {
        files.append(QJsonObject{{QStringLiteral("file"),
                                  QStringLiteral("layer%1/beauty.%2.exr").arg(i % 7).arg(i, 6, 10, QLatin1Char('0'))},
                                 {QStringLiteral("mtime"), 1767225600 + i}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), files}}).toJson(QJsonDocument::Compact);
}

// What the HTTP bridge makes of the reply: one record per listed file.
QList<DownloadFile> recordsOf(const QByteArray& bytes, const QString& uId)
{
    QList<DownloadFile> files;
    const QJsonArray list = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("data")).toArray();
    files.reserve(list.size());
    for (const QJsonValue& value : list) {
        const QString path = value.toObject().value(QStringLiteral("file")).toString();
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        DownloadFile file;
        file.TaskUId = uId;
        file.FileName = path.mid(slash + 1);
        file.FileDest = path.left(slash);
        file.FileSrc = QStringLiteral("/out/job1/") + file.FileDest;
        file.FileTime = QDateTime::fromSecsSinceEpoch(value.toObject().value(QStringLiteral("mtime")).toInt(), Qt::UTC);
        files << file;
    }
    return files;
}

void inWorker(KILNDownload* worker, const std::function<void()>& call)
{
    QMetaObject::invokeMethod(worker, call, Qt::BlockingQueuedConnection);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir local;
    const QByteArray bytes = replyBytes();

    QElapsedTimer timer;
    timer.start();
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
    const qint64 parseNs = timer.nsecsElapsed();
    Q_UNUSED(parsed)

    KILNDownload worker;
    worker.setCustomerType(1);
    std::atomic<int> saved{0};
    QString dest;
    QObject::connect(
        &worker, &KILNDownload::sigSaveFileData, &worker,
        [&saved](const QList<DownloadFile>& files) { saved += files.size(); }, Qt::DirectConnection);
    QObject::connect(
        &worker, &KILNDownload::sigGetGeneralConfig, &worker,
        [&local](const QString& key, QVariant& value) {
            if (key == QLatin1String("defaultdownloadpath"))
                value = local.path();
        },
        Qt::DirectConnection);
    DownloadTask task;
    task.TaskId = QStringLiteral("job1");
    task.TaskIncId = QStringLiteral("1");
    task.SceneName = QStringLiteral("shot");
    task.ServerName = QStringLiteral("east");
    task.SubCenterId = QStringLiteral("s1");
    task.WholeJob = true;
    const QString uId = kiln_download::taskKey(task.TaskId, false);
    inWorker(&worker, [&] { worker.onAddTask({task}); });
    inWorker(&worker, [&] { worker.onGetTask(uId); });

    timer.restart();
    const QList<DownloadFile> files = recordsOf(bytes, uId);
    const qint64 recordsNs = timer.nsecsElapsed();
    const QVariantMap data{{QStringLiteral("ret"), true},
                           {QStringLiteral("strTaskUId"), uId},
                           {QStringLiteral("nTotalFiles"), kFiles},
                           {QStringLiteral("output"), QStringLiteral("job1")}};
    Q_EMIT worker.sigAddFile(files, data);
    while (saved.load() < kFiles)
        QThread::msleep(1);
    const qint64 modelNs = timer.nsecsElapsed();
    std::printf("lists: %d files, reply to model %.1f ms vs QJsonDocument::fromJson %.1f ms: %.2fx (goal <= 2x)\n",
                kFiles, modelNs / 1e6, parseNs / 1e6, double(modelNs) / double(parseNs));
    std::printf("lists: of which parsing into records %.1f ms, the worker's rounds %.1f ms\n", recordsNs / 1e6,
                (modelNs - recordsNs) / 1e6);

    inWorker(&worker, [&] { dest = kiln_download::normalFolder(local.path()) + QStringLiteral("east/shot_1/"); });
    const auto eventNs = [&](int first, bool repeat) {
        QElapsedTimer t;
        t.start();
        inWorker(&worker, [&] {
            for (int i = 0; i < kEvents; ++i) {
                DownloadFile progress;
                const int n = repeat ? first : first + i;
                const DownloadFile& f = files.at(n);
                progress.FileId =
                    kiln_download::fileKey(QStringLiteral("s1"), f.FileSrc, dest + f.FileDest, f.FileName);
                progress.CurSize = 1 + i;
                progress.TotalSize = 1000000;
                worker.onProgress(progress);
            }
        });
        return double(t.nsecsElapsed()) / kEvents;
    };
    const double leaving = eventNs(0, false);
    const double steady = eventNs(0, true);
    std::printf("events: one progress event on a %d-file task: %.1f us on a downloading file, %.1f us on a file "
                "leaving the waiting bucket\n",
                kFiles, steady / 1e3, leaving / 1e3);
    return 0;
}
