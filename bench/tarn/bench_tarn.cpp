// Prints, from one run on loopback, in interleaved rounds (argument: their number, 3 by default), each figure the
// min and median of the per-round time ratios, with the processor time over all threads (both ends run in this
// process on either side):
//  - bulk: one 1 GiB file uploaded and downloaded over TARN to localfarm's storage server, against raw UDT
//    sendfile/recvfile of the same bytes between two sockets with the same rate control and buffers as the TARN
//    connection (goal: at least 0.8 of its rate each way), with TCP loopback as the physical reference;
//  - small files: 10,000 files of 4 KiB uploaded through one handler, against the per-file round-trip floor of the
//    same messages (task, acknowledgement, bytes, final result) on a raw UDT pair with the same rate control, from
//    and to memory, and against the same floor with the file work every upload does (the source looked at and
//    read, the bytes written to a temporary file that is moved into place and given the file's time), each on a
//    fresh connection.
#include "TarnTestSupport.h"

#include "LocalFarm.h"
#include "PairedRuns.h"
#include "TarnLog.h"
#include "TarnMessage.h"
#include "TarnStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tarn_test;

namespace {

constexpr qint64 bulkSize = 1024LL * 1024 * 1024;
constexpr int smallFiles = 10000;
constexpr int smallSize = 4096;

/// The same rate control as a TARN connection on both ends (the storage's listener and the test client set it),
/// with UDT's default buffers, as theirs.
constexpr bool withRateControl = true;

void rawUdtCopy(const QString& source, const QString& target)
{
    UdtPair pair(withRateControl);
    if (!pair.isValid())
        return;
    std::thread receiver([&] {
        std::fstream out(target.toStdString(), std::ios::out | std::ios::trunc | std::ios::binary);
        int64_t offset = 0;
        UDT::recvfile(pair.second(), out, offset, bulkSize);
    });
    std::fstream in(source.toStdString(), std::ios::in | std::ios::binary);
    int64_t offset = 0;
    UDT::sendfile(pair.first(), in, offset, bulkSize);
    receiver.join();
}

qint64 tcpCopy(const QString& source, const QString& target)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0)
        return -1;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    QElapsedTimer timer;
    timer.start();
    std::thread receiver([&] {
        const int peer = ::accept(listener, nullptr, nullptr);
        QFile out(target);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray buffer(1 << 20, '\0');
        for (ssize_t got; (got = ::read(peer, buffer.data(), buffer.size())) > 0;)
            out.write(buffer.constData(), got);
        ::close(peer);
    });
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    QFile in(source);
    in.open(QIODevice::ReadOnly);
    QByteArray buffer(1 << 20, '\0');
    for (qint64 got; (got = in.read(buffer.data(), buffer.size())) > 0;)
        for (qint64 sent = 0; sent < got;)
            sent += ::write(client, buffer.constData() + sent, static_cast<size_t>(got - sent));
    ::close(client);
    receiver.join();
    ::close(listener);
    return timer.elapsed();
}

QString smallName(int index)
{
    return QStringLiteral("f%1.bin").arg(index, 5, 10, QLatin1Char('0'));
}

/// The client's file work of one upload: its size and time, then its bytes through the library's file routine.
void sendFile(int socket, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    ::stat(name.constData(), &info);
    std::fstream in(name.constData(), std::ios::in | std::ios::binary);
    int64_t offset = 0;
    UDT::sendfile(socket, in, offset, info.st_size, 364000);
}

/// The server's file work of one upload: a temporary file, moved into place and given the file's time.
void receiveFile(int socket, const QString& folder, const QString& name)
{
    const QByteArray target = QFile::encodeName(folder + QLatin1Char('/') + name);
    const QByteArray partial = target + ".part";
    {
        std::fstream out(partial.constData(), std::ios::out | std::ios::trunc | std::ios::binary);
        int64_t offset = 0;
        UDT::recvfile(socket, out, offset, smallSize, 7280000);
    }
    ::rename(partial.constData(), target.constData());
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    ::utimensat(AT_FDCWD, target.constData(), times, 0);
}

/// Where the floor with file work takes each file from and puts it.
struct FloorFiles
{
    QString source; ///< the client's folder of the small files
    QString target; ///< the server's folder for them
};

/// The per-file floor: the same frames and bytes as one upload, exchanged on a raw pair without a handler. With
/// @p files, each file is also looked at and read from the client's folder and, on the server, written to a
/// temporary file, moved into place and given its time, as every upload must; without, the bytes come from and go
/// to memory.
void rawRoundTrips(int count, const FloorFiles* files = nullptr)
{
    UdtPair pair(withRateControl);
    if (!pair.isValid())
        return;
    const QString task = TARN::TarnBase::serializeParam({{QStringLiteral("appKey"), QStringLiteral("kiln")},
                                                         {QStringLiteral("appVersion"), QStringLiteral("4.0.0")},
                                                         {QStringLiteral("bReplace"), QStringLiteral("false")},
                                                         {QStringLiteral("bVerify"), QStringLiteral("false")},
                                                         {QStringLiteral("destPath"), QStringLiteral("small")},
                                                         {QStringLiteral("fileName"), QStringLiteral("f00000.bin")},
                                                         {QStringLiteral("fileSize"), QString::number(smallSize)},
                                                         {QStringLiteral("mac"), QStringLiteral("a1b2c3d4e5f6")},
                                                         {QStringLiteral("mtime"), QStringLiteral("1700000000")},
                                                         {QStringLiteral("operator"), QStringLiteral("upload")},
                                                         {QStringLiteral("rootPath"), QStringLiteral("/alice")},
                                                         {QStringLiteral("userName"), QStringLiteral("alice")}});
    const QString ack = QStringLiteral("{\"ackRespond\":\"true\",\"bTransfer\":\"true\",\"offset\":\"0\"}");
    const QString final = QStringLiteral("{\"fileName\":\"f00000.bin\"}");
    const QByteArray bytes(smallSize, 'x');
    std::thread server([&] {
        QByteArray data(smallSize, '\0');
        QString text;
        for (int i = 0; i < count; ++i) {
            TARN::TarnBase::recv(pair.second(), TARN::TaskParam, text);
            TARN::TarnBase::send(pair.second(), TARN::TaskParamAck, ack);
            if (files)
                receiveFile(pair.second(), files->target, smallName(i));
            else
                for (int got = 0; got < smallSize;)
                    got += UDT::recv(pair.second(), data.data() + got, smallSize - got, 0);
            TARN::TarnBase::send(pair.second(), TARN::FinalResult, final);
        }
    });
    QString text;
    for (int i = 0; i < count; ++i) {
        TARN::TarnBase::send(pair.first(), TARN::TaskParam, task);
        TARN::TarnBase::recv(pair.first(), TARN::TaskParamAck, text);
        if (files)
            sendFile(pair.first(), files->source + QLatin1Char('/') + smallName(i));
        else
            UdtPair::sendRaw(pair.first(), bytes);
        TARN::TarnBase::recv(pair.first(), TARN::FinalResult, text);
    }
    server.join();
}

void pairLine(const char* what, const benchpairs::PairedRatios& ratios, const char* goal)
{
    std::printf("  %-44s %s%s\n", what, qPrintable(ratios.text()), goal);
}

/// The per-round figures of one side, printed after the pairs.
void costLine(const char* what, const QList<benchpairs::Cost>& costs)
{
    QList<double> wall;
    QList<double> processor;
    for (const benchpairs::Cost& cost : costs) {
        wall << cost.wall;
        processor << cost.processor;
    }
    std::printf("  %-44s median %.2f s (processor %.2f s)\n", what, benchpairs::median(wall),
                benchpairs::median(processor));
}

/// Small files: per round, 10,000 uploads through one handler on a fresh connection into a folder of their own,
/// then the floor from and to memory, then the floor with the file work, each on a fresh raw pair.
bool smallFigures(localfarm::LocalFarm& farm, const QTemporaryDir& local, int rounds)
{
    benchpairs::PairedRatios againstFloor;
    benchpairs::PairedRatios againstFiles;
    QList<benchpairs::Cost> tarn;
    int done = 0;
    for (int round = 0; round < rounds; ++round) {
        TarnTestClient client;
        if (!client.connect(farm.tarnStorage().port())) {
            std::fprintf(stderr, "bench_tarn: no TARN connection\n");
            return false;
        }
        const QString folder = QStringLiteral("small%1").arg(round);
        tarn << benchpairs::measure([&] {
            for (int i = 0; i < smallFiles; ++i)
                done += client.upload(local.filePath(QStringLiteral("small")), smallName(i), folder,
                                      QStringLiteral("false"))
                            ? 1
                            : 0;
        });
        const benchpairs::Cost floor = benchpairs::measure([] { rawRoundTrips(smallFiles); });
        QTemporaryDir floorTarget;
        const FloorFiles floorFiles{local.filePath(QStringLiteral("small")), floorTarget.path()};
        const benchpairs::Cost files = benchpairs::measure([&] { rawRoundTrips(smallFiles, &floorFiles); });
        againstFloor.add(tarn.last(), floor);
        againstFiles.add(tarn.last(), files);
    }
    std::printf("%d files of 4 KiB through one handler, %d of %d uploaded, %d interleaved rounds, time ratios (%s):\n",
                smallFiles, done, smallFiles * rounds, rounds, qPrintable(benchpairs::loadText()));
    costLine("TARN uploads", tarn);
    pairLine("TARN uploads / raw UDT round trips", againstFloor, "");
    pairLine("TARN uploads / the same with file work", againstFiles, "");
    return done == smallFiles * rounds;
}

/// Bulk: per round, 1 GiB between two raw UDT sockets, then uploaded over TARN and downloaded back.
bool bulkFigures(localfarm::LocalFarm& farm, const QTemporaryDir& local, int rounds)
{
    const QString source = local.filePath(QStringLiteral("bulk.bin"));
    if (!writeFile(source, bulkSize)) {
        std::fprintf(stderr, "bench_tarn: cannot write %s\n", qPrintable(source));
        return false;
    }
    TarnTestClient client;
    if (!client.connect(farm.tarnStorage().port())) {
        std::fprintf(stderr, "bench_tarn: no TARN connection\n");
        return false;
    }
    benchpairs::PairedRatios uploads;
    benchpairs::PairedRatios downloads;
    QList<benchpairs::Cost> raws;
    for (int round = 0; round < rounds; ++round) {
        raws << benchpairs::measure([&] { rawUdtCopy(source, local.filePath(QStringLiteral("raw.bin"))); });
        QFile::remove(local.filePath(QStringLiteral("raw.bin")));
        bool moved = true;
        const benchpairs::Cost upload = benchpairs::measure([&] {
            moved = client.upload(local.path(), QStringLiteral("bulk.bin"), QStringLiteral("bench"),
                                  QStringLiteral("false"));
        });
        const benchpairs::Cost download = benchpairs::measure([&] {
            moved = client.download(QStringLiteral("bench"), QStringLiteral("bulk.bin"),
                                    local.filePath(QStringLiteral("back")), QStringLiteral("false"))
                    && moved;
        });
        QFile::remove(farm.tarnStorage().userFolder(QStringLiteral("alice")) + QStringLiteral("/bench/bulk.bin"));
        QFile::remove(local.filePath(QStringLiteral("back/bulk.bin")));
        if (!moved) {
            std::fprintf(stderr, "bench_tarn: the bulk transfer failed: %s\n",
                         qPrintable(client.handler().getLastError()));
            return false;
        }
        uploads.add(upload, raws.last());
        downloads.add(download, raws.last());
    }
    const double tcpSeconds = tcpCopy(source, local.filePath(QStringLiteral("tcp.bin"))) / 1000.0;
    QFile::remove(local.filePath(QStringLiteral("tcp.bin")));
    std::printf("\n1 GiB over loopback, %d interleaved rounds (raw, upload, download), time ratios (%s):\n", rounds,
                qPrintable(benchpairs::loadText()));
    costLine("raw UDT sendfile/recvfile, TARN rate control", raws);
    std::printf("  %-44s %.2f s\n", "TCP loopback (physical reference, once)", tcpSeconds);
    pairLine("TARN upload / raw UDT", uploads, " (goal: wall time <= 1.25, a rate of at least 0.8)");
    pairLine("TARN download / raw UDT", downloads, " (goal: wall time <= 1.25, a rate of at least 0.8)");
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TARN::configureLog(QString());
    localfarm::LocalFarm farm;
    if (!farm.startTarnStorage(0)) {
        std::fprintf(stderr, "bench_tarn: the storage server does not start\n");
        return 1;
    }
    const int rounds = qMax(1, app.arguments().value(1, QStringLiteral("3")).toInt());
    QTemporaryDir local;
    QDir().mkpath(local.filePath(QStringLiteral("small")));
    for (int i = 0; i < smallFiles; ++i)
        writeFile(local.filePath(QStringLiteral("small/") + smallName(i)), smallSize);
    // First, before the bulk files' write-back competes for the disk.
    const bool small = smallFigures(farm, local, rounds);
    return bulkFigures(farm, local, rounds) && small ? 0 : 1;
}
