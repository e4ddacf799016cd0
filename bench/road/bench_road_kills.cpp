// The client killed at random moments: 20 times in the middle of an upload and 20 times in the middle of a
// download, each time started again on the same folders until its job's frames are all down. After every round it
// checks that each file is whole (MD5 against its source), that the job was submitted once, and that every file of
// the job's tasks reached the download folder with no temporary file left. Too slow for the test suite (about ten
// minutes); it prints one line per round and a summary, and ends with status 1 when any round failed.
//
// Arguments: "[<upload rounds> <download rounds> [<seed> [ftp]]]" (default 20 20, seed from the clock, TARN).
// The client runs as a child process (this program with "--road-client"), so that it can really be killed.

#include "FarmRenderer.h"
#include "HttpServer.h"
#include "LocalFarm.h"
#include "RoadClient.h"
#include "RoadFiles.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <random>

namespace {

const char* const kClientSwitch = "--road-client";
const QString kSubmitPath = QStringLiteral("/api/web/v1/job/submit");
constexpr int kFrames = 3;
constexpr qint64 kExtraOutputBytes = 24 << 20; // beside each frame's PNG: downloads take a while
constexpr qint64 kAssetBytes = 12 << 20;
constexpr int kRoundTimeoutMs = 120000;

/// Output-file list requests so far, by job or by task.
int outputListRequests(const localfarm::HttpServer& http)
{
    int count = 0;
    for (const char* path :
         {"/api/web/v1/job/output_files2", "/api/web/v1/task/output_files", "/api/web/v1/task/multi_task_output_files"})
        count += http.requestCount(QString::fromLatin1(path));
    return count;
}

bool isTemporary(const QString& name)
{
    return name.endsWith(QLatin1String(".cache"), Qt::CaseInsensitive);
}

/// File name -> MD5 of every file under @p folder whose name starts with @p prefix (all files for an empty one).
QMap<QString, QByteArray> md5sUnder(const QString& folder, const QString& prefix = QString())
{
    QMap<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (!name.startsWith(prefix))
            continue;
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Md5);
        if (file.open(QIODevice::ReadOnly) && hash.addData(&file))
            digests.insert(name, hash.result().toHex());
    }
    return digests;
}

/// Files under @p folder that are finished, not temporary.
int finishedFilesUnder(const QString& folder, bool* temporaryLeft)
{
    int count = 0;
    *temporaryLeft = false;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (isTemporary(it.fileName()))
            *temporaryLeft = true;
        else
            ++count;
    }
    return count;
}

/// Spins this thread's event loop (it serves the stand-in's push channel) until @p ready or @p timeoutMs.
bool waitFor(const std::function<bool()>& ready, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

enum class Phase { Upload, Download };

/// Where a round kills its client, drawn at random.
struct KillPoint
{
    enum Kind { BytesMoved, AfterSubmit, AfterOutputList } kind = BytesMoved;
    double fraction = 0; ///< of the bytes of the phase, for BytesMoved
    int delayMs = 0;     ///< after the event, for the others
    QString describe() const;
};

QString KillPoint::describe() const
{
    switch (kind) {
    case AfterSubmit:
        return QStringLiteral("%1 ms after the submit").arg(delayMs);
    case AfterOutputList:
        return QStringLiteral("%1 ms after the output list").arg(delayMs);
    default:
        return QStringLiteral("at %1% of the bytes").arg(int(fraction * 100));
    }
}

class KillLoop
{
public:
    KillLoop(const QString& work, quint32 seed)
        : m_work(work)
        , m_farm(work + QStringLiteral("/storage"))
        , m_random(seed)
    {
    }

    bool start();
    /// One round; false with @p why when a check failed.
    bool round(Phase phase, int index, QString* why, bool* killed);

private:
    KillPoint drawKillPoint(Phase phase);
    QString writeRound(const QString& tag, const QString& folder, QStringList* assets);
    bool killAt(QProcess& process, const KillPoint& point, Phase phase, const QString& folder, qint64 phaseBytes,
                const QString& tag, bool* killed);
    bool finish(const QString& folder, QString* why);
    bool check(const QString& tag, const QString& folder, const QStringList& assets, int submitsBefore, QString* why);

    QString m_work;
    RoadFarm m_farm;
    std::mt19937 m_random;
};

bool KillLoop::start()
{
    if (!m_farm.start())
        return false;
    m_farm.farm().renderer().setExtraOutputBytes(kExtraOutputBytes);
    return true;
}

KillPoint KillLoop::drawKillPoint(Phase phase)
{
    std::uniform_real_distribution<double> share(0.02, 0.98);
    std::uniform_int_distribution<int> kind(0, 3);
    KillPoint point;
    point.fraction = share(m_random);
    // One round in four kills shortly after the event where a restart is most at risk of doing work twice.
    if (kind(m_random) == 0) {
        point.kind = phase == Phase::Upload ? KillPoint::AfterSubmit : KillPoint::AfterOutputList;
        point.delayMs = std::uniform_int_distribution<int>(0, 1500)(m_random);
    }
    return point;
}

QString KillLoop::writeRound(const QString& tag, const QString& folder, QStringList* assets)
{
    const QString scenes = RoadClient::scenesFolderOf(folder);
    for (int i = 0; i < 3; ++i) {
        const QString relative = QStringLiteral("maps/%1_%2.exr").arg(tag).arg(i);
        if (!road_files::writeAsset(scenes + QLatin1Char('/') + relative, kAssetBytes, char('a' + i)))
            return QString();
        assets->append(relative);
    }
    return RoadClient::writeSceneInto(scenes, tag + QStringLiteral(".max"), *assets);
}

bool KillLoop::killAt(QProcess& process, const KillPoint& point, Phase phase, const QString& folder, qint64 phaseBytes,
                      const QString& tag, bool* killed)
{
    localfarm::HttpServer& http = m_farm.farm().http();
    const int submits = http.requestCount(kSubmitPath);
    const int lists = outputListRequests(http);
    const QString storage = m_farm.userFolder();
    const auto moved = [&] {
        if (phase == Phase::Download)
            return road_files::bytesUnder(RoadClient::downloadFolderOf(folder));
        qint64 bytes = 0;
        QDirIterator it(storage, {tag + QStringLiteral("*")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            bytes += it.fileInfo().size();
        }
        return bytes;
    };
    const auto reached = [&] {
        if (process.state() != QProcess::Running)
            return true;
        if (point.kind == KillPoint::AfterSubmit)
            return http.requestCount(kSubmitPath) > submits;
        if (point.kind == KillPoint::AfterOutputList)
            return outputListRequests(http) > lists;
        return moved() >= qint64(point.fraction * phaseBytes);
    };
    if (!waitFor(reached, kRoundTimeoutMs))
        return false;
    if (point.delayMs > 0)
        waitFor([&] { return process.state() != QProcess::Running; }, point.delayMs);
    *killed = process.state() == QProcess::Running;
    process.kill();
    return kiln_test::waitForExit(process, 10000);
}

bool KillLoop::finish(const QString& folder, QString* why)
{
    QProcess again;
    if (!RoadClient::startChild(again, kClientSwitch, folder, m_farm.address())) {
        *why = QStringLiteral("the client did not start again");
        return false;
    }
    const bool ended = waitFor([&] { return again.state() == QProcess::NotRunning; }, kRoundTimeoutMs);
    if (!ended) {
        again.kill();
        kiln_test::waitForExit(again, 10000);
        *why = QStringLiteral("the restarted client did not finish its job's downloads");
        return false;
    }
    if (again.exitStatus() != QProcess::NormalExit || again.exitCode() != 0) {
        *why = QStringLiteral("the restarted client ended with %1").arg(again.exitCode());
        return false;
    }
    return true;
}

bool KillLoop::check(const QString& tag, const QString& folder, const QStringList& assets, int submitsBefore,
                     QString* why)
{
    const int submits = m_farm.farm().http().requestCount(kSubmitPath) - submitsBefore;
    if (submits != 1) {
        *why = QStringLiteral("submitted %1 times").arg(submits);
        return false;
    }
    const QString storage = m_farm.userFolder();
    const QMap<QString, QByteArray> stored = md5sUnder(storage, tag);
    const QString scenes = RoadClient::scenesFolderOf(folder);
    for (const QString& relative : assets + QStringList{tag + QStringLiteral(".max")}) {
        const QString name = QFileInfo(relative).fileName();
        const QMap<QString, QByteArray> local = md5sUnder(scenes, name);
        if (stored.value(name) != local.value(name)) {
            *why = QStringLiteral("%1 is not whole on the storage").arg(name);
            return false;
        }
    }
    const QMap<QString, QByteArray> rendered = md5sUnder(storage + QStringLiteral("/output"), tag);
    const QMap<QString, QByteArray> downloaded = md5sUnder(RoadClient::downloadFolderOf(folder));
    bool temporaryLeft = false;
    finishedFilesUnder(RoadClient::downloadFolderOf(folder), &temporaryLeft);
    if (rendered.size() != 2 * kFrames || downloaded != rendered || temporaryLeft) {
        *why = QStringLiteral("%1 of %2 output files down whole%3")
                   .arg(downloaded.size())
                   .arg(rendered.size())
                   .arg(temporaryLeft ? QStringLiteral(", temporary files left") : QString());
        return false;
    }
    return true;
}

bool KillLoop::round(Phase phase, int index, QString* why, bool* killed)
{
    const QString tag =
        QStringLiteral("%1%2").arg(phase == Phase::Upload ? "up" : "down").arg(index, 2, 10, QLatin1Char('0'));
    const QString folder = m_work + QLatin1Char('/') + tag;
    QStringList assets;
    const QString scene = writeRound(tag, folder, &assets);
    if (scene.isEmpty()) {
        *why = QStringLiteral("cannot write the scene");
        return false;
    }
    const int submitsBefore = m_farm.farm().http().requestCount(kSubmitPath);
    const KillPoint point = drawKillPoint(phase);
    QProcess first;
    if (!RoadClient::startChild(first, kClientSwitch, folder, m_farm.address(), {scene})) {
        *why = QStringLiteral("the client did not start");
        return false;
    }
    if (phase == Phase::Download && point.kind == KillPoint::BytesMoved
        && !waitFor([&] { return m_farm.farm().http().requestCount(kSubmitPath) > submitsBefore; }, kRoundTimeoutMs)) {
        *why = QStringLiteral("no submit before the download");
        return false;
    }
    const qint64 phaseBytes = phase == Phase::Upload ? 3 * kAssetBytes : kFrames * kExtraOutputBytes;
    if (!killAt(first, point, phase, folder, phaseBytes, tag, killed)) {
        *why = QStringLiteral("the kill point (%1) was never reached").arg(point.describe());
        return false;
    }
    std::printf("  %s killed %s%s\n", qPrintable(tag), qPrintable(point.describe()),
                *killed ? "" : " (it had ended already)");
    const bool ok = finish(folder, why) && check(tag, folder, assets, submitsBefore, why);
    if (!ok)
        std::printf("%s\n", qPrintable(RoadClient::logTail(folder, 30)));
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kClientSwitch) == 0)
        return RoadClient::runAsChild(argc, argv, [](const RoadClient& client) {
            bool temporaryLeft = false;
            return finishedFilesUnder(client.downloadFolder(), &temporaryLeft) >= 2 * kFrames && !temporaryLeft;
        });
    kiln_test::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const int uploads = arguments.value(0, QStringLiteral("20")).toInt();
    const int downloads = arguments.value(1, QStringLiteral("20")).toInt();
    const quint32 seed = arguments.size() > 2 ? arguments.at(2).toUInt() : quint32(QDateTime::currentMSecsSinceEpoch());
    const bool ftp = arguments.value(3) == QLatin1String("ftp");
    if (ftp)
        qputenv("KILN_ROAD_METHOD", "ftp");                      // read by the client processes
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); // the service's helper programs
    QTemporaryDir work;
    KillLoop loop(work.path(), seed);
    if (!loop.start()) {
        std::fprintf(stderr, "bench_road_kills: the stand-in service did not start\n");
        return 1;
    }
    std::printf("client killed at random moments (seed %u, %s)\n", seed, ftp ? "FTP" : "TARN");
    int failed = 0;
    int kills[2] = {0, 0};
    for (const Phase phase : {Phase::Upload, Phase::Download}) {
        const int rounds = phase == Phase::Upload ? uploads : downloads;
        for (int i = 1; i <= rounds; ++i) {
            QString why;
            bool killed = false;
            const bool ok = loop.round(phase, i, &why, &killed);
            kills[phase == Phase::Upload ? 0 : 1] += killed ? 1 : 0;
            if (!ok) {
                ++failed;
                std::printf("  FAILED: %s\n", qPrintable(why));
            }
            std::fflush(stdout);
        }
    }
    std::printf("%d uploads (%d killed while running) and %d downloads (%d killed while running): %d rounds "
                "failed; every other round had each file whole (MD5), its job submitted once and every task's "
                "files down\n",
                uploads, kills[0], downloads, kills[1], failed);
    return failed == 0 ? 0 : 1;
}
