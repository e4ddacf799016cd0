// Figures of the transfer client: core operations at growing queue sizes, the upload folder walk against find,
// and uploads through TarnClient against raw UDT sendfile/recvfile on the same loopback with the same rate control
// and buffers, in interleaved pairs; both ends run in this process on either side, so the processor time covers
// both.

#include "PairedRuns.h"
#include "TarnCcc.h"
#include "TarnStorage.h"
#include "TarnUploadRun.h"
#include "kiln_paths.h"
#include "tarn_c.h"
#include "tarn_c_p.h"

#include <udt/udt.h>

#include <netinet/in.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using tarnbench::waitFor;

constexpr qint64 GiB = qint64(1) << 30;

TarnTransTask parkedUpload(qint64 id, const QString& name)
{
    TarnTransTask t;
    t.id = id;
    t.type = TARN_UPLOAD;
    t.name = name;
    t.srcPath = QStringLiteral("/bench/src");
    t.destPath = QStringLiteral("/bench/dest");
    t.fileId = QStringLiteral("file-%1").arg(id);
    t.config.serverId = QStringLiteral("bench"); // no user path: the task waits, parked, and never transfers
    return t;
}

void dispatchHeld(TarnClient& client, int count, qint64 firstId)
{
    QList<TarnTransTask> tasks;
    for (int i = 0; i < count; ++i)
        tasks.append(parkedUpload(firstId + i, QStringLiteral("held%1").arg(i)));
    client.DispatchTransTask(tasks, TARN_UPLOAD);
    waitFor([&client] { return client.SysStatus().uploadsQueued == 0; });
}

// Draws ids as a build does (each new one also taken for the rest of the batch) beside parked tasks.
void taskIds()
{
    constexpr int draws = 100000;
    std::printf("new task ids at held tasks (ids a second):\n");
    for (const int held : {1000, 100000}) {
        TarnClientPrivate core;
        QList<TarnTransTask> tasks;
        for (int i = 0; i < held; ++i)
            tasks.append(parkedUpload(i + 1, QStringLiteral("held%1").arg(i)));
        core.DispatchTransTask(tasks, TARN_UPLOAD);
        waitFor([&core] { return core.sysStatus().uploadsQueued == 0; });
        QSet<qint64> given;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < draws; ++i)
            given.insert(core.FreshTaskId(given));
        std::printf("%10d held: %.0f ids a second\n", held, draws * 1e9 / timer.nsecsElapsed());
    }
    std::printf("\n");
}

void coreOperations()
{
    std::printf("core operations (per operation, microseconds) at held tasks:\n");
    std::printf("%10s %14s %14s %16s %16s %18s\n", "held", "build", "dispatch", "CancelList id", "per cancelled",
                "PriorityTransfer");
    for (const int held : {1000, 10000, 100000}) {
        TarnClient client(QStringLiteral("/nonexistent/tarn_c.log4cpp.properties"));
        dispatchHeld(client, held, 0);

        constexpr int batch = 100000;
        QList<TarnTransTask> asked;
        for (int i = 0; i < batch; ++i) {
            TarnTransTask t = parkedUpload(-1, QStringLiteral("new%1").arg(i));
            t.fileId.clear();
            asked.append(t);
        }
        QList<TarnTransTask> created;
        bool built = false;
        const auto c1 = QObject::connect(&client, &TarnClient::SigCreate,
                                         [&created](QList<TarnTransTask> tasks) { created += tasks; });
        const auto c2 = QObject::connect(&client, &TarnClient::SigExistTasks, [&built] { built = true; });
        QElapsedTimer timer;
        timer.start();
        client.BuildTransferTasks(asked);
        waitFor([&built] { return built; });
        const double buildUs = timer.nsecsElapsed() / 1000.0 / batch;
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        timer.restart();
        client.DispatchTransTask(created, TARN_UPLOAD);
        const double dispatchUs = timer.nsecsElapsed() / 1000.0 / batch;
        waitFor([&client] { return client.SysStatus().uploadsQueued == 0; });

        QList<TarnTransTask> priority;
        for (int i = 0; i < 1000; ++i)
            priority.append(parkedUpload(qint64(i) * held / 1000, QString()));
        timer.restart();
        client.PriorityTransfer(priority, TARN_UPLOAD);
        const double priorityUs = timer.nsecsElapsed() / 1000.0 / priority.size();

        QList<qint64> ids;
        for (int i = 0; i < 10000; ++i)
            ids.append(qint64(i) * held / 10000);
        // Ids repeat below 10,000 held tasks: per cancelled task is the figure comparable across rows.
        bool cancelled = false;
        int cancelledTasks = 0;
        const auto c3 = QObject::connect(&client, &TarnClient::SigCancelEnd,
                                         [&cancelled, &cancelledTasks](QList<TarnTransTask> tasks) {
                                             cancelledTasks = tasks.size();
                                             cancelled = true;
                                         });
        timer.restart();
        client.CancelList(ids, TARN_UPLOAD);
        waitFor([&cancelled] { return cancelled; });
        const double cancelUs = timer.nsecsElapsed() / 1000.0 / ids.size();
        const double perCancelledUs = timer.nsecsElapsed() / 1000.0 / qMax(1, cancelledTasks);
        QObject::disconnect(c3);
        client.CancelAll(TARN_UPLOAD);
        std::printf("%10d %14.2f %14.2f %16.2f %16.2f %18.2f\n", held, buildUs, dispatchUs, cancelUs, perCancelledUs,
                    priorityUs);
    }
    std::printf("goal: flat per-operation cost from 1k to 100k held tasks\n\n");
}

void folderWalk()
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    for (int d = 0; d < 10000; ++d) {
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(tree).arg(d / 100).arg(d % 100);
        QDir().mkpath(folder);
        for (int f = 0; f < 10; ++f) {
            QFile file(QStringLiteral("%1/f%2.txt").arg(folder).arg(f));
            file.open(QIODevice::WriteOnly);
        }
    }
    QElapsedTimer timer;
    timer.start();
    QProcess find;
    find.start(QStringLiteral("find"), {tree, QStringLiteral("-type"), QStringLiteral("f")});
    find.waitForFinished(-1);
    const int found = find.readAllStandardOutput().count('\n');
    const double findMs = timer.nsecsElapsed() / 1e6;

    TarnClient client(QStringLiteral("/nonexistent/tarn_c.log4cpp.properties"));
    int files = 0;
    bool built = false;
    QObject::connect(&client, &TarnClient::SigCreate, [&files](QList<TarnTransTask> tasks, TARNCMDTYPE type) {
        if (type == TARN_UPLOAD)
            files += tasks.size();
    });
    QObject::connect(&client, &TarnClient::SigExistTasks, [&built] { built = true; });
    TarnTransTask folder;
    folder.type = TARN_UPLOAD_DIR;
    folder.srcPath = tree;
    folder.destPath = QStringLiteral("/bench");
    timer.restart();
    client.BuildTransferTask(folder);
    waitFor([&built] { return built; });
    const double walkMs = timer.nsecsElapsed() / 1e6;
    std::printf("upload walk of %d files: %.1f ms; find -type f (%d files): %.1f ms; ratio %.2f (goal <= 3)\n\n", files,
                walkMs, found, findMs, walkMs / findMs);
}

bool writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(8 << 20, 'k');
    for (qint64 left = size; left > 0; left -= block.size())
        file.write(block.constData(), qMin<qint64>(left, block.size()));
    return true;
}

/// Raw UDT: @p streams connections from one sender to one receiver on loopback, each moving @p file whole, with
/// the rate control that the storage's listener and the client's connection pool set, and the pool's segment size
/// and send buffer.
void rawUdt(const QString& file, const QString& targetFolder, int streams)
{
    const int64_t size = QFileInfo(file).size();
    UDTSOCKET listener = UDT::socket(AF_INET, SOCK_STREAM, 0);
    const int mss = TarnConfig().mss;
    UDT::setsockopt(listener, 0, UDT_MSS, &mss, sizeof(mss));
    TARN_CCC::TarnCccFactory listenerControl;
    UDT::setsockopt(listener, 0, UDT_CC, &listenerControl, sizeof(listenerControl));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    UDT::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    UDT::listen(listener, streams);
    int length = sizeof(address);
    UDT::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    std::vector<std::thread> threads;
    for (int i = 0; i < streams; ++i) {
        threads.emplace_back([&address, &file, size] {
            UDTSOCKET socket = UDT::socket(AF_INET, SOCK_STREAM, 0);
            // The segment size, send buffer and rate control that the client's connection pool sets.
            const int mss = TarnConfig().mss;
            const int sendBuffer = 1024000;
            UDT::setsockopt(socket, 0, UDT_MSS, &mss, sizeof(mss));
            UDT::setsockopt(socket, 0, UDT_SNDBUF, &sendBuffer, sizeof(sendBuffer));
            TARN_CCC::TarnCccFactory control;
            UDT::setsockopt(socket, 0, UDT_CC, &control, sizeof(control));
            UDT::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
            std::fstream in(file.toStdString(), std::ios::in | std::ios::binary);
            int64_t offset = 0;
            UDT::sendfile(socket, in, offset, size);
            char done = 0;
            UDT::recv(socket, &done, 1, 0);
            UDT::close(socket);
        });
    }
    for (int i = 0; i < streams; ++i) {
        UDTSOCKET peer = UDT::accept(listener, nullptr, nullptr);
        threads.emplace_back([peer, size, i, &targetFolder] {
            std::fstream out(QStringLiteral("%1/raw%2.bin").arg(targetFolder).arg(i).toStdString(),
                             std::ios::out | std::ios::binary | std::ios::trunc);
            int64_t offset = 0;
            UDT::recvfile(peer, out, offset, size);
            const char done = 1;
            UDT::send(peer, &done, 1, 0);
            UDT::close(peer);
        });
    }
    for (std::thread& t : threads)
        t.join();
    UDT::close(listener);
}

void clientUploads(TarnClient& client, localfarm::TarnStorage& storage, const QString& folder, const QString& name,
                   int streams)
{
    client.SetMaxConcurrence(TARN_UPLOAD, streams);
    const TarnTransConfig config = tarnbench::storageConfig(storage, QStringLiteral("bench"));
    QList<TarnTransTask> tasks;
    for (int i = 0; i < streams; ++i) {
        TarnTransTask t;
        t.id = 1000 + i;
        t.type = TARN_UPLOAD;
        t.name = name;
        t.srcPath = folder;
        t.destPath = QStringLiteral("/stream%1").arg(i);
        t.config = config;
        tasks.append(t);
    }
    tarnbench::uploadSeconds(client, tasks);
}

/// Per stream count, @p rounds interleaved pairs (raw UDT, then the client), each side's figure and the ratios.
void uploads(int rounds)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    writeFile(source, GiB);
    localfarm::TarnStorage storage(dir.filePath(QStringLiteral("storage")));
    storage.start();
    const QString raw = dir.filePath(QStringLiteral("raw"));
    QDir().mkpath(raw);
    std::printf("uploads of 1 GiB per stream over loopback, %d interleaved pairs (raw UDT with the client's MSS, send "
                "buffer and rate control; %s):\n",
                rounds, qPrintable(benchpairs::loadText()));
    TarnClient client(QStringLiteral("/nonexistent/tarn_c.log4cpp.properties"));
    for (const int streams : {1, 5}) {
        benchpairs::PairedRatios ratios;
        QList<double> oursMb;
        QList<double> rawMb;
        const double mb = double(streams) * GiB / 1e6;
        for (int round = 0; round < rounds; ++round) {
            const benchpairs::Cost udt = benchpairs::measure([&] { rawUdt(source, raw, streams); });
            QDir(raw).removeRecursively();
            QDir().mkpath(raw);
            const benchpairs::Cost ours = benchpairs::measure(
                [&] { clientUploads(client, storage, dir.path(), QStringLiteral("source.bin"), streams); });
            QDir(storage.userFolder(QStringLiteral("bench"))).removeRecursively();
            ratios.add(ours, udt);
            oursMb << mb / ours.wall;
            rawMb << mb / udt.wall;
        }
        std::printf("  %d stream(s): TarnClient median %.0f MB/s, raw UDT sendfile/recvfile median %.0f MB/s; "
                    "TarnClient / raw UDT %s (goal: wall time <= 1.25, a rate of at least 0.8)\n",
                    streams, benchpairs::median(oursMb), benchpairs::median(rawMb), qPrintable(ratios.text()));
        std::fflush(stdout);
    }
    std::printf("  %s\n", qPrintable(benchpairs::loadText()));
    // The server first: it ends its side of the pooled connections while they are still alive.
    storage.stop();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    kiln_paths::setApplicationDir(QCoreApplication::applicationDirPath());
    UDT::startup();
    const QStringList parts = app.arguments().mid(1);
    if (parts.isEmpty() || parts.contains(QLatin1String("core")))
        coreOperations();
    if (parts.isEmpty() || parts.contains(QLatin1String("ids")))
        taskIds();
    if (parts.isEmpty() || parts.contains(QLatin1String("walk")))
        folderWalk();
    const int upload = parts.indexOf(QLatin1String("upload"));
    if (parts.isEmpty() || upload >= 0)
        uploads(qMax(1, parts.value(upload + 1, QStringLiteral("3")).toInt()));
    UDT::cleanup();
    return 0;
}
