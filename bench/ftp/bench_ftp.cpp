// Figures of the FTP method: listing lines parsed per second against a plain split parser, 1 GiB uploads and
// downloads through TarnClient against curl to the same pyftpdlib server, at the block sizes 100 and 1024 KiB, a
// tree of small files uploaded with plain names against the same tree with names that a server may change, whose
// stored names a listing confirms, and 1 GiB downloads against lftp get in interleaved pairs.

#include "FtpStorage.h"
#include "PairedRuns.h"
#include "kiln_paths.h"
#include "qftp.h"
#include "tarn_c.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

constexpr qint64 GiB = qint64(1) << 30;
const QString User = QStringLiteral("bench");
const QString Password = QStringLiteral("invented-bench-pw");

QList<QByteArray> listingLines(int count)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QList<QByteArray> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QByteArray line;
        switch (i % 4) {
        case 0:
            line = QByteArray("-rw-r--r--   1 user group ") + QByteArray::number(1000 + i) + ' ' + months[i % 12]
                   + QByteArray(" 1") + QByteArray::number(i % 10) + "  2019 frame_" + QByteArray::number(i)
                   + ".exr\r\n";
            break;
        case 1:
            line = QByteArray("drwxr-xr-x   2 user group 4096 ") + months[i % 12] + "  " + QByteArray::number(1 + i % 9)
                   + " 1" + QByteArray::number(i % 10) + ":3" + QByteArray::number(i % 10) + " folder_"
                   + QByteArray::number(i) + "\r\n";
            break;
        case 2:
            line = QByteArray("12-3") + QByteArray::number(i % 2) + "-18  11:5" + QByteArray::number(i % 10)
                   + "AM              " + QByteArray::number(i) + " scene_" + QByteArray::number(i) + ".max\r\n";
            break;
        default:
            line = QByteArray("01-05-19  02:05PM       <DIR>          dir_") + QByteArray::number(i) + "\r\n";
            break;
        }
        lines.append(line);
    }
    return lines;
}

/// The baseline: split at white space, read the size column, take the rest as the name.
bool splitParse(const QByteArray& line, QString* name, qint64* size)
{
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() < 4)
        return false;
    const bool unixForm = parts.size() >= 9;
    *size = parts.at(unixForm ? 4 : 2).toLongLong();
    *name = QString::fromLatin1(parts.mid(unixForm ? 8 : 3).join(' '));
    return true;
}

void parseFigures()
{
    const QList<QByteArray> lines = listingLines(100000);
    QElapsedTimer timer;
    timer.start();
    int parsed = 0;
    for (const QByteArray& line : lines) {
        QUrlInfo info;
        parsed += QFtpDTP::parseDir(line, QString(), &info) ? 1 : 0;
    }
    const double ours = lines.size() / (timer.nsecsElapsed() / 1e9);
    timer.restart();
    int split = 0;
    for (const QByteArray& line : lines) {
        QString name;
        qint64 size = 0;
        split += splitParse(line, &name, &size) ? 1 : 0;
    }
    const double baseline = lines.size() / (timer.nsecsElapsed() / 1e9);
    std::printf("parseDir over %d Unix and DOS lines (%d parsed): %.0f lines/s; split parser (%d): %.0f lines/s; "
                "ratio %.2f (goal above 1500000 lines/s)\n\n",
                int(lines.size()), parsed, ours, split, baseline, ours / baseline);
}

void writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + i / 4093);
    for (qint64 done = 0; done < size; done += block.size())
        file.write(block);
}

/// Seconds that @p program takes with @p arguments; a negative figure when it failed or is not installed.
double toolSeconds(const QString& program, const QStringList& arguments)
{
    ::sync();
    QElapsedTimer timer;
    timer.start();
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(-1);
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        std::printf("%s failed: %s%s\n", qPrintable(program), qPrintable(tool.errorString()),
                    tool.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

/// lftp's get of @p remote into @p local, each run a fresh connection as the client's.
bool lftpGet(quint16 port, const QString& remote, const QString& local)
{
    const QString script = QStringLiteral("set ftp:ssl-allow no; set xfer:clobber on; open -u %1,%2 -p %3 127.0.0.1; "
                                          "get %4 -o %5")
                               .arg(User, Password)
                               .arg(port)
                               .arg(remote, local);
    QProcess tool;
    tool.start(QStringLiteral("lftp"), {QStringLiteral("-c"), script});
    tool.waitForFinished(-1);
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        return true;
    std::printf("lftp failed: %s%s\n", qPrintable(tool.errorString()), tool.readAllStandardError().constData());
    return false;
}

/// Runs @p task through @p client and waits, without spinning, for its end; a failure is printed.
void runTask(TarnClient& client, const TarnTransTask& task)
{
    QEventLoop loop;
    const auto finished = QObject::connect(&client, &TarnClient::SigFinish, &loop, &QEventLoop::quit);
    const auto failed = QObject::connect(&client, &TarnClient::SigFailure, &loop, [&loop](TarnTransTask t) {
        std::printf("failed: %s\n", qPrintable(t.errorText));
        loop.quit();
    });
    client.DispatchTransTask(task);
    loop.exec();
    QObject::disconnect(finished);
    QObject::disconnect(failed);
}

double clientSeconds(TarnClient& client, const TarnTransTask& task)
{
    // What earlier runs wrote goes to disk now, not while the next one is timed.
    ::sync();
    QElapsedTimer timer;
    timer.start();
    runTask(client, task);
    return timer.nsecsElapsed() / 1e9;
}

/// Seconds until every task of @p tasks has ended; the failures are counted into @p failures.
double tasksSeconds(TarnClient& client, const QList<TarnTransTask>& tasks, int* failures)
{
    int ended = 0;
    int failed = 0;
    QEventLoop loop;
    const auto end = [&ended, &loop, &tasks] {
        if (++ended == tasks.size())
            loop.quit();
    };
    QObject::connect(&client, &TarnClient::SigFinish, &loop, end);
    QObject::connect(&client, &TarnClient::SigFailure, &loop, [&failed, end] {
        ++failed;
        end();
    });
    QTimer::singleShot(1800000, &loop, &QEventLoop::quit);
    ::sync();
    QElapsedTimer timer;
    timer.start();
    for (const TarnTransTask& task : tasks)
        client.DispatchTransTask(task);
    if (!tasks.isEmpty())
        loop.exec();
    *failures = failed;
    return timer.nsecsElapsed() / 1e9;
}

/// The FTP configuration of the benchmark's account on @p storage.
TarnTransConfig benchConfig(const localfarm::FtpStorage& storage)
{
    TarnTransConfig config;
    config.serverId = QStringLiteral("bench");
    config.rootPath = QStringLiteral("/bench");
    config.uploadMethod = config.downloadMethod = TARN_METHOD_FTP;
    config.ftpHost = QStringLiteral("127.0.0.1");
    config.ftpPort = QString::number(storage.port());
    config.ftpUser = User;
    config.ftpPassword = Password;
    config.bReplace = true;
    return config;
}

/// Uploads of 1,000 files of 4 KiB in 10 folders: plain names, confirmed by SIZE, against names with a tab, each
/// confirmed by a listing of its folder.
void nameFigures()
{
    constexpr int Folders = 10;
    constexpr int FilesAFolder = 100;
    QTemporaryDir dir;
    kiln_paths::setApplicationDir(dir.path());
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/localfarm_ftp.py"),
                dir.filePath(QStringLiteral("localfarm_ftp.py")));
    localfarm::FtpStorage storage;
    storage.addAccount(User, Password, dir.filePath(QStringLiteral("storage/bench")));
    if (!storage.start()) {
        std::printf("no FTP server: %s\n", qPrintable(storage.lastError()));
        return;
    }
    TarnClient client(QStringLiteral("/nonexistent/tarn_c.log4cpp.properties"));
    client.SetMaxConcurrence(TARN_UPLOAD, 5);
    const QByteArray bytes(4096, 'n');
    const auto tree = [&](const QString& kind, const QString& pattern) {
        QList<TarnTransTask> tasks;
        for (int f = 0; f < Folders; ++f) {
            const QString local = dir.filePath(QStringLiteral("%1/f%2").arg(kind).arg(f));
            QDir().mkpath(local);
            for (int i = 0; i < FilesAFolder; ++i) {
                TarnTransTask up;
                up.id = 1 + tasks.size() + (kind == QLatin1String("plain") ? 0 : 100000);
                up.type = TARN_UPLOAD;
                up.name = pattern.arg(i, 4, 10, QLatin1Char('0'));
                QFile file(local + QLatin1Char('/') + up.name);
                file.open(QIODevice::WriteOnly);
                file.write(bytes);
                up.srcPath = local;
                up.destPath = QStringLiteral("/%1/f%2").arg(kind).arg(f);
                up.config = benchConfig(storage);
                tasks << up;
            }
        }
        return tasks;
    };
    const QList<TarnTransTask> plain = tree(QStringLiteral("plain"), QStringLiteral("frame_%1.exr"));
    const QList<TarnTransTask> bendable = tree(QStringLiteral("bendable"), QStringLiteral("frame\t%1.exr"));
    int plainFailures = 0;
    int bendableFailures = 0;
    const double plainSeconds = tasksSeconds(client, plain, &plainFailures);
    const double bendableSeconds = tasksSeconds(client, bendable, &bendableFailures);
    std::printf("%d uploads of 4 KiB in %d folders, 5 connections: plain names %.2f s (%.1f ms a file, %d failed), "
                "names with a tab confirmed by a listing %.2f s (%.1f ms a file, %d failed), ratio %.2f\n\n",
                int(plain.size()), Folders, plainSeconds, plainSeconds * 1000 / plain.size(), plainFailures,
                bendableSeconds, bendableSeconds * 1000 / bendable.size(), bendableFailures,
                bendableSeconds / plainSeconds);
    std::fflush(stdout);
}

void transferFigures()
{
    QTemporaryDir dir;
    kiln_paths::setApplicationDir(dir.path());
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/localfarm_ftp.py"),
                dir.filePath(QStringLiteral("localfarm_ftp.py")));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    writeFile(source, GiB);
    localfarm::FtpStorage storage;
    storage.addAccount(User, Password, dir.filePath(QStringLiteral("storage/bench")));
    if (!storage.start()) {
        std::printf("no FTP server: %s\n", qPrintable(storage.lastError()));
        return;
    }
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/").arg(storage.port());
    const QString account = User + QLatin1Char(':') + Password;
    TarnClient client(QStringLiteral("/nonexistent/tarn_c.log4cpp.properties"));
    const TarnTransConfig config = benchConfig(storage);
    std::printf("1 GiB through TarnClient's FTP method against curl, same pyftpdlib server (MB/s):\n");
    const double mb = GiB / 1e6;
    for (const int block : {100, 1024}) {
        QSettings(dir.filePath(QStringLiteral("data/com.kiln.users.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("kiln.ftp/buffersize"), block);
        TarnTransTask up;
        up.id = 1 + block;
        up.type = TARN_UPLOAD;
        up.name = QStringLiteral("source.bin");
        up.srcPath = dir.path();
        up.destPath = QStringLiteral("/up%1").arg(block);
        up.config = config;
        const double ours = clientSeconds(client, up);
        const double curl =
            toolSeconds(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-u"), account,
                                                 QStringLiteral("-T"), source, url + QStringLiteral("curl_up.bin")});
        std::printf("  upload, block %4d KiB: TarnClient %.0f MB/s, curl -T %.0f MB/s, ratio %.2f (goal >= 0.9)\n",
                    block, mb / ours, mb / curl, curl / ours);
        TarnTransTask down = up;
        down.id = 2 + block;
        down.type = TARN_DOWNLOAD;
        down.srcPath = up.destPath;
        down.destPath = dir.filePath(QStringLiteral("down%1").arg(block));
        const double oursDown = clientSeconds(client, down);
        const QString remote = up.destPath + QStringLiteral("/source.bin");
        const double curlDown = toolSeconds(QStringLiteral("curl"),
                                            {QStringLiteral("-s"), QStringLiteral("-u"), account, QStringLiteral("-o"),
                                             dir.filePath(QStringLiteral("curl_down.bin")), url + remote.mid(1)});
        std::printf("  download (block %4d KiB): TarnClient %.0f MB/s, curl -o %.0f MB/s, ratio %.2f (goal >= 0.9)\n",
                    block, mb / oursDown, mb / curlDown, curlDown / oursDown);
        QDir(dir.filePath(QStringLiteral("storage/bench") + up.destPath)).removeRecursively();
        QDir(down.destPath).removeRecursively();
        std::fflush(stdout);
    }
}

/// One side of a download pair: the output removed and everything written so far on the disk first, then the
/// wall time and the processor time (the bench's own over all its threads, or the waited-for child's).
template <typename Run> benchpairs::Cost downloadCost(const QString& output, Run run)
{
    QFile::remove(output);
    ::sync();
    const double childrenBefore = benchpairs::childrenSeconds();
    benchpairs::Cost cost = benchpairs::measure(run);
    cost.processor += benchpairs::childrenSeconds() - childrenBefore;
    if (QFileInfo(output).size() != GiB)
        std::printf("  %s has %lld bytes, not 1 GiB\n", qPrintable(output), QFileInfo(output).size());
    return cost;
}

/// 1 GiB downloads through TarnClient's FTP method against lftp get from the same pyftpdlib server, in @p rounds
/// interleaved pairs (client, lftp, client, lftp, ...), each run after a sync.
void downloadPairs(int rounds)
{
    QTemporaryDir dir;
    kiln_paths::setApplicationDir(dir.path());
    QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/localfarm_ftp.py"),
                dir.filePath(QStringLiteral("localfarm_ftp.py")));
    const QString home = dir.filePath(QStringLiteral("storage/bench"));
    QDir().mkpath(home + QStringLiteral("/down"));
    writeFile(home + QStringLiteral("/down/source.bin"), GiB);
    localfarm::FtpStorage storage;
    storage.addAccount(User, Password, home);
    if (!storage.start()) {
        std::printf("no FTP server: %s\n", qPrintable(storage.lastError()));
        return;
    }
    TarnClient client(QStringLiteral("/nonexistent/tarn_c.log4cpp.properties"));
    TarnTransTask down;
    down.id = 1;
    down.type = TARN_DOWNLOAD;
    down.name = QStringLiteral("source.bin");
    down.srcPath = QStringLiteral("/down");
    down.destPath = dir.filePath(QStringLiteral("client"));
    down.config = benchConfig(storage);
    const QString ours = down.destPath + QStringLiteral("/source.bin");
    const QString theirs = dir.filePath(QStringLiteral("lftp.bin"));
    std::printf("1 GiB downloads, TarnClient's FTP method against lftp get, same pyftpdlib server, %d interleaved "
                "pairs (%s):\n",
                rounds, qPrintable(benchpairs::loadText()));
    const auto lftpRun = [&] { lftpGet(storage.port(), QStringLiteral("/down/source.bin"), theirs); };
    // The machine's first 1 GiB written into new files is slower, whoever writes it: an uncounted lftp run first.
    std::printf("  warm-up, not counted: lftp get %.2f s\n", downloadCost(theirs, lftpRun).wall);
    benchpairs::PairedRatios ratios;
    for (int round = 0; round < rounds; ++round) {
        down.id = 1 + round;
        const benchpairs::Cost clientCost = downloadCost(ours, [&] { runTask(client, down); });
        const benchpairs::Cost lftpCost = downloadCost(theirs, lftpRun);
        ratios.add(clientCost, lftpCost);
        std::printf("  pair %d: TarnClient %.2f s (processor %.2f s), lftp get %.2f s (processor %.2f s)\n", round + 1,
                    clientCost.wall, clientCost.processor, lftpCost.wall, lftpCost.processor);
        std::fflush(stdout);
    }
    std::printf("  TarnClient / lftp get: %s (goal: wall time at most 1.1x); %s\n\n", qPrintable(ratios.text()),
                qPrintable(benchpairs::loadText()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList parts = app.arguments().mid(1);
    if (parts.isEmpty() || parts.contains(QLatin1String("parse")))
        parseFigures();
    if (parts.isEmpty() || parts.contains(QLatin1String("transfer")))
        transferFigures();
    if (parts.isEmpty() || parts.contains(QLatin1String("names")))
        nameFigures();
    const int download = parts.indexOf(QLatin1String("download"));
    if (parts.isEmpty() || download >= 0)
        downloadPairs(qMax(1, parts.value(download + 1, QStringLiteral("7")).toInt()));
    return 0;
}
