// Prints, from one run:
//  - lists: a 100,000- and a 1,000,000-file output reply from its bytes to tasks and files in the worker's model
//    (parse, records, keys, holders, buckets, in rounds of 1,000 on the worker's thread) against the least the
//    work needs: parsing the reply into the same records, each keyed by the MD5 text of its key and put in one
//    QHash by that key; goal: at most 2x, and the same cost a file at both sizes; QJsonDocument::fromJson alone is
//    printed beside it;
//  - memory: what the worker holds for 100,000 jobs of 10 files each (or as asked) once their lists are in, before
//    and after the hand-over to the transfer side (alone, and with the handed-over lists kept as a receiver holds
//    them), per file and against the replies' JSON size, the parsed documents and one copy of each file (the
//    parsed records in one QHash by key text) (heap in use by malloc, mallinfo2, after malloc_trim);
//  - events: one progress event on a 100,000- and a 1,000,000-file task, deriving the task's status from its status
//    buckets, for a file that keeps downloading and for one from the middle of the waiting bucket that leaves it
//    (status changes per second);
//  - reply: the HTTP bridge's handler of a 100,000- and a 1,000,000-file job output reply (its log line, the
//    records, the hand-on) against the least it needs, reading the parsed reply into records alone
//    (kiln_output_files::readOutputList): time, and the peak resident memory the call adds (VmHWM after a reset),
//    beside the length of the log line it writes.
#include "KILNDownload.h"
#include "kiln_download_keys.h"
#include "kiln_http_proxy.h"
#include "kiln_output_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <memory>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

const int kEvents = 2000;
const int kJobsPerBatch = 1000; // as job pages bring them

QByteArray replyBytes(int count)
{
    QJsonArray files;
    for (int i = 0; i < count; ++i) {
        files.append(QJsonObject{{QStringLiteral("file"),
                                  QStringLiteral("layer%1/beauty.%2.exr").arg(i % 7).arg(i, 7, 10, QLatin1Char('0'))},
                                 {QStringLiteral("mtime"), 1767225600 + i}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("data"), files}}).toJson(QJsonDocument::Compact);
}

QString outputOf(const QString& jobId)
{
    return QStringLiteral("/out/") + jobId + QLatin1Char('/');
}

// What the HTTP bridge makes of the reply: one record per listed file.
QList<DownloadFile> recordsOf(const QByteArray& bytes, const QString& uId, const QString& jobId)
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
        file.FileSrc = outputOf(jobId) + file.FileDest;
        file.FileTime = QDateTime::fromSecsSinceEpoch(value.toObject().value(QStringLiteral("mtime")).toInt(), Qt::UTC);
        files << file;
    }
    return files;
}

using RecordsByKey = QHash<QString, DownloadFile>;

// The least a list needs: the records, each under its MD5 key text in one hash, each once.
void keyRecords(const QByteArray& bytes, const QString& uId, const QString& jobId, RecordsByKey& byKey)
{
    const QLatin1Char at('@');
    for (DownloadFile& file : recordsOf(bytes, uId, jobId)) {
        const QString text = QStringLiteral("s1") + at + file.FileSrc + at + file.FileDest + at + file.FileName;
        file.FileId = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
        byKey.insert(file.FileId, file);
    }
}

qint64 baselineNs(const QByteArray& bytes, const QString& uId, const QString& jobId)
{
    QElapsedTimer timer;
    timer.start();
    RecordsByKey byKey;
    keyRecords(bytes, uId, jobId, byKey);
    return timer.nsecsElapsed();
}

QVariantMap replyData(const QString& uId, int files, const QString& jobId)
{
    return QVariantMap{{QStringLiteral("ret"), true},
                       {QStringLiteral("strTaskUId"), uId},
                       {QStringLiteral("nTotalFiles"), files},
                       {QStringLiteral("output"), jobId}};
}

DownloadTask taskOf(int n)
{
    DownloadTask task;
    task.TaskId = QStringLiteral("job%1").arg(n);
    task.TaskIncId = QString::number(n);
    task.SceneName = QStringLiteral("shot");
    task.ServerName = QStringLiteral("east");
    task.SubCenterId = QStringLiteral("s1");
    task.WholeJob = true;
    return task;
}

void inWorker(KILNDownload* worker, const std::function<void()>& call)
{
    QMetaObject::invokeMethod(worker, call, Qt::BlockingQueuedConnection);
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

/// A worker downloading into a temporary folder, counting the files it saves.
struct Worker
{
    QTemporaryDir local;
    KILNDownload worker;
    std::atomic<int> saved{0};
    /// The lists handed over, kept as they came, as a receiving side holds them until it has queued them.
    QList<QList<DownloadFile>> handedOver;
    int handedOverFiles = 0;

    Worker()
    {
        worker.setCustomerType(1);
        QObject::connect(
            &worker, &KILNDownload::sigSaveFileData, &worker,
            [this](const QList<DownloadFile>& files) { saved += files.size(); }, Qt::DirectConnection);
        const auto keep = [this](const QList<DownloadFile>& files) {
            handedOver << files;
            handedOverFiles += files.size();
        };
        QObject::connect(&worker, &KILNDownload::sigCreate, &worker, keep, Qt::DirectConnection);
        QObject::connect(&worker, &KILNDownload::sigReStart, &worker, keep, Qt::DirectConnection);
        QObject::connect(
            &worker, &KILNDownload::sigGetGeneralConfig, &worker,
            [this](const QString& key, QVariant& value) {
                if (key == QLatin1String("defaultdownloadpath"))
                    value = local.path();
            },
            Qt::DirectConnection);
    }

    void waitForSaved(int count)
    {
        while (saved.load() < count)
            QThread::msleep(1);
    }

    /// Hands the queued files over to the (absent) transfer side, as the cache tick does.
    void handOver()
    {
        inWorker(&worker, [this] {
            worker.onInitTransfer();
            QMetaObject::invokeMethod(&worker, "onCacheTimer", Qt::DirectConnection);
        });
    }
};

void lists(int count)
{
    const QByteArray bytes = replyBytes(count);
    QElapsedTimer timer;
    timer.start();
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
    const qint64 parseNs = timer.nsecsElapsed();
    Q_UNUSED(parsed)

    Worker w;
    const DownloadTask task = taskOf(1);
    const QString uId = kiln_download::taskKey(task.TaskId, false);
    const qint64 baseNs = baselineNs(bytes, uId, task.TaskId);
    inWorker(&w.worker, [&] { w.worker.onAddTask({task}); });

    timer.restart();
    const QList<DownloadFile> files = recordsOf(bytes, uId, task.TaskId);
    const qint64 recordsNs = timer.nsecsElapsed();
    Q_EMIT w.worker.sigAddFile(files, replyData(uId, count, task.TaskId));
    w.waitForSaved(count);
    const qint64 modelNs = timer.nsecsElapsed();
    std::printf("lists: %d files, reply to model %.1f ms (%.2f us a file) vs baseline parse+records+QHash by file key "
                "%.1f ms (%.2f us a file): %.2fx (goal <= 2x); vs QJsonDocument::fromJson %.1f ms: %.2fx\n",
                count, modelNs / 1e6, modelNs / 1e3 / count, baseNs / 1e6, baseNs / 1e3 / count,
                double(modelNs) / double(baseNs), parseNs / 1e6, double(modelNs) / double(parseNs));
    std::printf("lists: of which parsing into records %.1f ms, the worker's rounds %.1f ms\n", recordsNs / 1e6,
                (modelNs - recordsNs) / 1e6);
}

// The heap one parsed reply document holds.
size_t parsedHeap(const QByteArray& bytes)
{
    const size_t before = heapInUse();
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
    return heapInUse() - before;
}

// The heap the records of @p jobs replies take, each once, in one QHash by its key text.
size_t oneCopyHeap(int jobs, const QByteArray& bytes)
{
    const size_t before = heapInUse();
    RecordsByKey byKey;
    for (int n = 0; n < jobs; ++n) {
        const DownloadTask task = taskOf(n);
        keyRecords(bytes, kiln_download::taskKey(task.TaskId, false), task.TaskId, byKey);
    }
    return heapInUse() - before;
}

void printHeld(const char* when, size_t held, int files, qint64 jsonBytes, double parsedBytes)
{
    std::printf("memory: %s: %.1f MiB, %.0f bytes a file: %.2fx the replies' JSON (%.1f MiB), "
                "%.2fx their parsed documents (%.1f MiB)\n",
                when, held / 1048576.0, double(held) / files, double(held) / double(jsonBytes), jsonBytes / 1048576.0,
                double(held) / parsedBytes, parsedBytes / 1048576.0);
}

void memory(int jobs, int filesPerJob)
{
    auto w = std::make_unique<Worker>();
    const size_t before = heapInUse();
    for (int first = 0; first < jobs; first += kJobsPerBatch) {
        QList<DownloadTask> tasks;
        for (int n = first; n < qMin(jobs, first + kJobsPerBatch); ++n)
            tasks << taskOf(n);
        inWorker(&w->worker, [&] { w->worker.onAddTask(tasks); });
    }
    const size_t withTasks = heapInUse();
    const QByteArray bytes = replyBytes(filesPerJob);
    const double parsedBytes = double(parsedHeap(bytes)) * jobs;
    qint64 jsonBytes = 0;
    for (int n = 0; n < jobs; ++n) {
        const DownloadTask task = taskOf(n);
        const QString uId = kiln_download::taskKey(task.TaskId, false);
        Q_EMIT w->worker.sigAddFile(recordsOf(bytes, uId, task.TaskId), replyData(uId, filesPerJob, task.TaskId));
        jsonBytes += bytes.size();
    }
    const int files = jobs * filesPerJob;
    w->waitForSaved(files);
    inWorker(&w->worker, [] {}); // the last round has returned
    std::printf("memory: %d jobs, %d files (tasks alone %.1f MiB)\n", jobs, files, (withTasks - before) / 1048576.0);
    printHeld("the worker, lists in, before the hand-over", heapInUse() - before, files, jsonBytes, parsedBytes);
    w->handOver();
    const size_t withHandedOver = heapInUse() - before;
    const int handedOver = w->handedOverFiles;
    w->handedOver.clear();
    const size_t workerAlone = heapInUse() - before;
    w.reset();
    const size_t oneCopy = oneCopyHeap(jobs, bytes);
    printHeld("the worker alone, after the hand-over", workerAlone, files, jsonBytes, parsedBytes);
    printHeld("the worker and the lists it handed over, kept as a receiver holds them", withHandedOver, files,
              jsonBytes, parsedBytes);
    std::printf("memory: %d files handed over; one copy (the parsed records, each once in one QHash by its key text) "
                "%.0f bytes a file; after the hand-over the worker alone %.2fx one copy, the worker and the lists it "
                "handed over %.2fx\n",
                handedOver, double(oneCopy) / files, double(workerAlone) / double(oneCopy),
                double(withHandedOver) / double(oneCopy));
}

void events(int count)
{
    Worker w;
    const DownloadTask task = taskOf(1);
    const QString uId = kiln_download::taskKey(task.TaskId, false);
    inWorker(&w.worker, [&] { w.worker.onAddTask({task}); });
    const QList<DownloadFile> files = recordsOf(replyBytes(count), uId, task.TaskId);
    Q_EMIT w.worker.sigAddFile(files, replyData(uId, count, task.TaskId));
    w.waitForSaved(count);
    const QString dest = kiln_download::normalFolder(w.local.path()) + QStringLiteral("east/shot_1/");
    const auto eventNs = [&](bool repeat) {
        QElapsedTimer t;
        t.start();
        inWorker(&w.worker, [&] {
            for (int i = 0; i < kEvents; ++i) {
                DownloadFile progress;
                const DownloadFile& f = files.at(count / 2 + (repeat ? 0 : i));
                progress.FileId =
                    kiln_download::fileKey(QStringLiteral("s1"), f.FileSrc, dest + f.FileDest, f.FileName);
                progress.CurSize = 1 + i;
                progress.TotalSize = 1000000;
                w.worker.onProgress(progress);
            }
        });
        return double(t.nsecsElapsed()) / kEvents;
    };
    const double leaving = eventNs(false);
    const double steady = eventNs(true);
    std::printf("events: one progress event on a %d-file task: %.1f us on a downloading file, %.1f us on a file "
                "from the middle of the waiting bucket leaving it (%.0f status changes a second)\n",
                count, steady / 1e3, leaving / 1e3, 1e9 / leaving);
}

// The job output reply as the service sends it: the files under "data", with the output folder and the figures.
QJsonDocument outputReply(int count)
{
    QJsonArray files;
    for (int i = 0; i < count; ++i) {
        files.append(
            QJsonObject{{QStringLiteral("file"),
                         QStringLiteral("/out/J1/layer%1/beauty.%2.exr").arg(i % 7).arg(i, 7, 10, QLatin1Char('0'))},
                        {QStringLiteral("mtime"), 1767225600 + i}});
    }
    const QJsonObject data{{QStringLiteral("files"), files},
                           {QStringLiteral("output"), QStringLiteral("/out")},
                           {QStringLiteral("status"), 1},
                           {QStringLiteral("total"), count}};
    return QJsonDocument(QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("data"), data}});
}

/// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

struct PeakRun
{
    qint64 ns = 0;
    double addedMiB = 0;
};

/// Resets the peak resident size (VmHWM) to the present one; false where the kernel does not allow it.
bool resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

/// Runs @p call with the peak resident size reset before it: its time and the resident memory its peak added.
PeakRun measuredPeak(const std::function<void()>& call)
{
    if (!resetPeak())
        std::printf("reply: the peak resident size cannot be reset here; the peak figures are from the start\n");
    const qint64 before = statusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    call();
    PeakRun run;
    run.ns = timer.nsecsElapsed();
    run.addedMiB = double(statusKiB("VmHWM") - before) / 1024.0;
    return run;
}

void reply(int count)
{
    const QJsonDocument doc = outputReply(count);
    const double jsonMiB = doc.toJson(QJsonDocument::Compact).size() / 1048576.0;
    kiln_http_proxy proxy(nullptr, nullptr, nullptr);
    int longestLine = 0;
    // The time and the peak resident size when the handler writes its first log line.
    QElapsedTimer sinceCall;
    qint64 atLogNs = -1;
    qint64 peakAtLogKiB = -1;
    QObject::connect(
        &proxy, &kiln_http_proxy::sigLog, &proxy,
        [&](int, int, const QString& text) {
            longestLine = qMax(longestLine, int(text.size()));
            if (atLogNs >= 0)
                return;
            atLogNs = sinceCall.nsecsElapsed();
            peakAtLogKiB = statusKiB("VmHWM");
        },
        Qt::DirectConnection);
    int handedOn = 0;
    QObject::connect(
        &proxy, &kiln_http_proxy::sigGetJobOutputFilesEnd, &proxy,
        [&handedOn](const QList<DownloadFile>& files) { handedOn = files.size(); }, Qt::DirectConnection);
    kiln_httpparam params;
    params.getJobOutput(QStringLiteral("J1"), QVariantMap{{QStringLiteral("strTaskUId"), QStringLiteral("u1")}});

    const PeakRun base = measuredPeak([&doc] {
        const kiln_output_files::OutputList list =
            kiln_output_files::readOutputList(doc, 0, QStringLiteral("u1"), false);
        Q_UNUSED(list)
    });
    qint64 before = 0;
    const PeakRun handler = measuredPeak([&] {
        before = statusKiB("VmRSS");
        sinceCall.start();
        proxy.onGetJobOutputFiles(params, doc);
    });
    const double toLogMiB = double(peakAtLogKiB - before) / 1024.0;
    std::printf("reply: %d files (%d handed on), JSON text %.1f MiB: the bridge's handler %.1f ms, peak +%.1f MiB vs "
                "baseline readOutputList alone %.1f ms, peak +%.1f MiB: %.2fx the time, %.2fx the peak\n",
                count, handedOn, jsonMiB, handler.ns / 1e6, handler.addedMiB, base.ns / 1e6, base.addedMiB,
                double(handler.ns) / double(base.ns), handler.addedMiB / base.addedMiB);
    std::printf("reply: %d files: up to its log line the handler takes %.2f ms and its peak adds %.1f MiB (%.2fx the "
                "JSON text); its longest log line %d characters\n",
                count, atLogNs / 1e6, toLogMiB, toLogMiB / jsonMiB, longestLine);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList parts = app.arguments().mid(1);
    const auto wanted = [&parts](const char* part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    if (wanted("lists")) {
        lists(100000);
        lists(1000000);
    }
    // "memory <jobs> <files a job>" picks the split; 100,000 jobs of 10 files by default.
    if (wanted("memory")) {
        const int at = parts.indexOf(QStringLiteral("memory"));
        const auto number = [&parts, at](int offset, int fallback) {
            bool ok = false;
            const int value = at < 0 ? 0 : parts.value(at + offset).toInt(&ok);
            return ok && value > 0 ? value : fallback;
        };
        memory(number(1, 100000), number(2, 10));
    }
    if (wanted("events")) {
        events(100000);
        events(1000000);
    }
    if (wanted("reply")) {
        reply(100000);
        reply(1000000);
    }
    return 0;
}
