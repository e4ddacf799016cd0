// The whole road's figure: a scene with 1,000 asset files (1 GiB in all) from its drop on the scene page to
// "uploaded and submitted" through the whole client, against TarnClient uploading the same files alone to the
// same loopback storage in the same run; then the same scene submitted again, which should send no file twice.
// Arguments "<files> <MiB>" shrink the scene for a quick look; KILN_BENCH_ROAD_LOG=<file> keeps the client's logs.

#include "HttpServer.h"
#include "LocalFarm.h"
#include "RoadBenchFailure.h"
#include "RoadClient.h"
#include "RoadFiles.h"
#include "TarnStorage.h"
#include "TarnUploadRun.h"
#include "kiln_testmain.h"
#include "kiln_transfer_settings.h"
#include "kiln_user_settings_file.h"
#include "tarn_c.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr qint64 MiB = qint64(1) << 20;
const QString kSubmitPath = QStringLiteral("/api/web/v1/job/submit");

struct Asset
{
    QString relative; ///< below the scenes folder
    qint64 size = 0;
};

[[noreturn]] void fail(const QString& why, RoadClient* client = nullptr)
{
    failRoadBench("bench_road", why, client);
}

/// A few large files that take half the bytes and many small ones of varying sizes that share the rest.
QList<Asset> assetList(int count, qint64 total)
{
    const int large = qMin(4, count / 4);
    QList<Asset> assets;
    qint64 left = total;
    for (int i = 0; i < large; ++i) {
        assets.append({QStringLiteral("maps/large/plate_%1.exr").arg(i), total / 2 / large});
        left -= assets.last().size;
    }
    const int small = count - large;
    const qint64 smallTotal = left;
    QList<double> weights;
    double sum = 0;
    for (int i = 0; i < small; ++i) {
        weights.append(1.0 + ((i * 37) % 13 - 6) / 8.0);
        sum += weights.last();
    }
    for (int i = 0; i < small; ++i) {
        const qint64 size = i + 1 == small ? left : qint64(double(smallTotal) * weights[i] / sum);
        const QString folder = QStringLiteral("maps/set_%1").arg(i / 100, 2, 10, QLatin1Char('0'));
        assets.append({folder + QStringLiteral("/texture_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), size});
        left -= size;
    }
    return assets;
}

/// Deterministic bytes: one pseudo-random mebibyte, read from a different offset for each file.
void writeAssets(const QString& folder, const QList<Asset>& assets)
{
    QByteArray block(int(MiB), Qt::Uninitialized);
    std::mt19937 random(27);
    for (int i = 0; i < block.size(); i += 4) {
        const quint32 word = random();
        memcpy(block.data() + i, &word, 4);
    }
    const QByteArray twice = block + block;
    for (int i = 0; i < assets.size(); ++i) {
        const QString path = folder + QLatin1Char('/') + assets[i].relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            fail(QStringLiteral("cannot write %1").arg(path));
        const int offset = int((qint64(i) * 7919) % MiB);
        for (qint64 written = 0; written < assets[i].size;) {
            const qint64 part = qMin(MiB, assets[i].size - written);
            file.write(twice.constData() + offset, part);
            written += part;
        }
    }
}

/// The folder of the storage that holds a scene's upload: the one where its scene file lies, keyed by scene id.
QString jobFolderOf(const QString& storageRoot, const QString& scene)
{
    QDirIterator it(storageRoot, {QFileInfo(scene).fileName()}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).absolutePath() : QString();
}

/// Fails loudly unless every asset lies below @p jobFolder (at its local path) byte for byte.
void checkStored(RoadClient& client, const QString& jobFolder, const QList<Asset>& assets)
{
    if (jobFolder.isEmpty())
        fail(QStringLiteral("the storage holds no scene file"), &client);
    for (const Asset& asset : assets) {
        const QString local = client.scenesFolder() + QLatin1Char('/') + asset.relative;
        const QString stored = jobFolder + local;
        if (QFileInfo(stored).size() != asset.size || road_files::digestOf(stored) != road_files::digestOf(local))
            fail(QStringLiteral("the storage does not hold %1 as it is (%2)").arg(asset.relative, stored), &client);
    }
}

/**
 * Answers of the service's job submission that name a job, with the time since start(): the route keeps its
 * handler and is only watched.
 */
class SubmitWatch
{
public:
    explicit SubmitWatch(localfarm::HttpServer& server)
    {
        const localfarm::HttpServer::Handler submit = server.handler(QStringLiteral("POST"), kSubmitPath);
        server.route(QStringLiteral("POST"), kSubmitPath, [this, submit](const localfarm::HttpRequest& request) {
            const localfarm::HttpResponse response = submit(request);
            const QJsonObject reply = QJsonDocument::fromJson(response.body).object();
            if (!reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("job_ids")).toArray().isEmpty()) {
                m_lastAnswerNs = m_clock.nsecsElapsed();
                ++m_answers;
            }
            return response;
        });
    }

    void start() { m_clock.start(); }
    int answers() const { return m_answers; }
    double lastAnswerSeconds() const { return m_lastAnswerNs / 1e9; }

private:
    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastAnswerNs{0};
    std::atomic<int> m_answers{0};
};

/// Drops @p scene and waits for the service's next job; seconds from the drop to that answer.
double roadSeconds(RoadClient& client, SubmitWatch& watch, const QString& scene)
{
    const int answer = watch.answers() + 1;
    // What earlier steps wrote goes to disk now, not while this road is timed.
    ::sync();
    watch.start();
    if (!client.dropScenes({scene}))
        fail(QStringLiteral("the scene page took no drop"), &client);
    tarnbench::waitFor([&watch, answer] { return watch.answers() >= answer; });
    if (watch.answers() < answer)
        fail(QStringLiteral("no job was submitted"), &client);
    return watch.lastAnswerSeconds();
}

/// What the client's settings give for TARN uploads: the configuration and how many go at a time.
struct UploadSettings
{
    TarnTransConfig config;
    int concurrence = 0;
};

/**
 * The demo user's stored transfer settings and the defaults file, as the client reads them, for a log-in of
 * @p user on the stand-in's TARN storage.
 */
UploadSettings clientUploadSettings(RoadClient& client, const QString& user)
{
    QSettings defaults(client.app().iniFile(), QSettings::IniFormat);
    const std::unique_ptr<QSettings> stored = kiln_user_settings_file::open(localfarm::LocalFarm::demoUser());
    kiln_general_types::AuthSet::LoginInfo login;
    login.UserName = user;
    login.Path = localfarm::TarnStorage::userRootPath(user);
    login.server.ServerId = QStringLiteral("1");
    login.server.UdtServer = QStringLiteral("127.0.0.1");
    login.server.UdtPort = QString::number(client.farm().tarnStorage().port());
    kiln_transfer_settings settings;
    settings.read(stored.get(), defaults, login.server.ServerId);
    return {settings.build(login, kiln_transfer_lines(), kiln_aspera_account(), defaults),
            settings.globals.uploadmaxconcurrence};
}

/// Sets @p value at @p key in the demo user's settings; the client reads them when its window opens.
void setUserSetting(const QString& key, const QVariant& value)
{
    const std::unique_ptr<QSettings> stored = kiln_user_settings_file::open(localfarm::LocalFarm::demoUser());
    stored->setValue(key, value);
    stored->sync();
}

/// Uploads the assets through TarnClient alone with the client's settings into the storage's folder of "bench".
double aloneSeconds(RoadClient& client, const QList<Asset>& assets)
{
    localfarm::TarnStorage& storage = client.farm().tarnStorage();
    const UploadSettings settings = clientUploadSettings(client, QStringLiteral("bench"));
    TarnClient alone(QStringLiteral("/nonexistent/tarn_c.log4cpp.properties"));
    alone.SetMaxConcurrence(TARN_UPLOAD, settings.concurrence);
    const TarnTransConfig& config = settings.config;
    QList<TarnTransTask> tasks;
    for (int i = 0; i < assets.size(); ++i) {
        const QFileInfo local(client.scenesFolder() + QLatin1Char('/') + assets[i].relative);
        TarnTransTask task;
        task.id = 1 + i;
        task.type = TARN_UPLOAD;
        task.name = local.fileName();
        task.srcPath = local.absolutePath();
        task.destPath = QStringLiteral("/alone/") + QFileInfo(assets[i].relative).path();
        task.config = config;
        tasks.append(task);
    }
    int failures = 0;
    ::sync();
    const double seconds = tarnbench::uploadSeconds(alone, tasks, &failures);
    if (failures > 0)
        fail(QStringLiteral("%1 uploads of TarnClient alone failed").arg(failures));
    const QString folder = storage.userFolder(QStringLiteral("bench"));
    for (const Asset& asset : assets) {
        const QString stored = folder + QStringLiteral("/alone/") + asset.relative;
        if (QFileInfo(stored).size() != asset.size)
            fail(QStringLiteral("TarnClient alone did not store %1").arg(stored));
    }
    QDir(folder).removeRecursively();
    return seconds;
}

using Versions = QMap<QString, QPair<quint64, qint64>>;

/// Identity and last change of every file below @p folder named @p names: a file written again changes one of them.
Versions versionsUnder(const QString& folder, const QSet<QString>& names)
{
    Versions versions;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info
        {
        };
        if (names.contains(it.fileName()) && ::stat(QFile::encodeName(path).constData(), &info) == 0)
            versions.insert(path,
                            {quint64(info.st_ino), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec});
    }
    return versions;
}

/// Submits @p scene once more and prints how many of its files the storage received again, anywhere.
void submitAgain(RoadClient& client, SubmitWatch& watch, const QString& scene, const QList<Asset>& assets,
                 const char* label)
{
    QSet<QString> names{QFileInfo(scene).fileName()};
    for (const Asset& asset : assets)
        names.insert(QFileInfo(asset.relative).fileName());
    const QString storageRoot = client.farm().tarnStorage().userFolder(localfarm::LocalFarm::demoUser());
    const Versions before = versionsUnder(storageRoot, names);
    const double seconds = roadSeconds(client, watch, scene);
    const Versions after = versionsUnder(storageRoot, names);
    int sent = 0;
    qint64 bytes = 0;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (before.value(it.key()) != it.value()) {
            ++sent;
            bytes += QFileInfo(it.key()).size();
        }
    }
    std::printf("  %s: %.2f s to submitted; files of the scene sent again: %d of %d (%.1f MiB; goal: none)\n", label,
                seconds, sent, int(names.size()), double(bytes) / MiB);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    kiln_test::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const int count = arguments.value(0, QStringLiteral("1000")).toInt();
    const qint64 total = arguments.value(1, QStringLiteral("1024")).toLongLong() * MiB;
    if (count < 1 || total < count)
        fail(QStringLiteral("usage: bench_road [<files> <MiB>]"));

    RoadClient client;
    if (!client.isReady())
        fail(QStringLiteral("the client or the stand-in service did not start"), &client);
    const QList<Asset> assets = assetList(count, total);
    writeAssets(client.scenesFolder(), assets);
    QStringList relatives;
    for (const Asset& asset : assets)
        relatives.append(asset.relative);
    const QString scene = client.writeScene(QStringLiteral("warehouse.max"), relatives);
    // The per-user template caps TARN uploads at 100 Mbit/s, which on loopback would time the cap: both roads
    // go unlimited.
    setUserSetting(QStringLiteral("kiln.transfer/tarn.uploadtargetrate"), 0);
    const int concurrence = clientUploadSettings(client, QStringLiteral("bench")).concurrence;

    // Alone first, while no window runs beside it.
    const double alone = aloneSeconds(client, assets);

    SubmitWatch watch(client.farm().http());
    client.openWindow();
    const double whole = roadSeconds(client, watch, scene);
    const QString storageRoot = client.farm().tarnStorage().userFolder(localfarm::LocalFarm::demoUser());
    checkStored(client, jobFolderOf(storageRoot, scene), assets);

    std::printf("a scene with %d asset files (%.2f GiB in all), from drop to uploaded and submitted:\n", count,
                double(total) / (1024 * MiB));
    // Alone once more, now beside the open window: the two runs of it bracket the client's.
    const double aloneAfter = aloneSeconds(client, assets);
    const double aloneMean = (alone + aloneAfter) / 2;
    std::printf("  whole client %.2f s, TarnClient alone %.2f s (%.2f s before, %.2f s after; %d uploads at a time), "
                "ratio %.2f (goal: at most 1.3x)\n",
                whole, aloneMean, alone, aloneAfter, concurrence, whole / aloneMean);
    std::fflush(stdout);

    // The default 3ds Max package mode gives every analysis an upload folder of its own ("<scene>_<key>"); mode 0
    // uploads into the project's folder, where the server check can find what an earlier upload left.
    submitAgain(client, watch, scene, assets, "the same scene again (package mode 1, a folder per analysis)");
    setUserSetting(QStringLiteral("kiln.general/maxpackagetype"), 0);
    const int submitted = watch.answers();
    client.openWindow();
    // A window opened again takes up the upload jobs it stored: let what they do end before the next drop.
    for (int answers = -1; answers != watch.answers();) {
        answers = watch.answers();
        QElapsedTimer quiet;
        quiet.start();
        tarnbench::waitFor([&quiet] { return quiet.elapsed() > 3000; });
    }
    std::printf("  the window opened again submitted %d stored job(s) again\n", watch.answers() - submitted);
    std::fflush(stdout);
    const double projectFolder = roadSeconds(client, watch, scene);
    std::printf("  package mode 0 (the project's folder): first submission %.2f s\n", projectFolder);
    std::fflush(stdout);
    submitAgain(client, watch, scene, assets, "the same scene again (package mode 0)");
    const QString logCopy = qEnvironmentVariable("KILN_BENCH_ROAD_LOG");
    QFile log(logCopy);
    if (!logCopy.isEmpty() && log.open(QIODevice::WriteOnly))
        log.write(client.logTail(std::numeric_limits<int>::max()).toUtf8());
    return 0;
}
