// The whole road's figure: a scene with 1,000 asset files (1 GiB in all) from its drop on the scene page to
// "uploaded and submitted" through the whole client, against TarnClient uploading the same files alone to the
// same loopback storage in the same run; then the same scene submitted again, which should send no file twice.
// Arguments "<files> <MiB>" shrink the scene for a quick look.

#include "HttpServer.h"
#include "LocalFarm.h"
#include "RoadClient.h"
#include "TarnStorage.h"
#include "TarnUploadRun.h"
#include "kiln_testmain.h"
#include "kiln_transfer_settings.h"
#include "tarn_c.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSettings>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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
    std::fprintf(stderr, "bench_road: %s\n", qPrintable(why));
    if (client)
        std::fprintf(stderr, "%s\n", qPrintable(client->logTail(40)));
    std::exit(1);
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

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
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
        if (QFileInfo(stored).size() != asset.size || digestOf(stored) != digestOf(local))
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

/// Drops @p scene and waits for the service's @p answer-th job; seconds from the drop to that answer.
double roadSeconds(RoadClient& client, SubmitWatch& watch, const QString& scene, int answer)
{
    watch.start();
    if (!client.dropScenes({scene}))
        fail(QStringLiteral("the scene page took no drop"), &client);
    tarnbench::waitFor([&watch, answer] { return watch.answers() >= answer; });
    if (watch.answers() < answer)
        fail(QStringLiteral("no job was submitted"), &client);
    return watch.lastAnswerSeconds();
}

/// Uploads the assets through TarnClient alone, @p concurrence at a time, into the storage's folder of "bench".
double aloneSeconds(RoadClient& client, const QList<Asset>& assets, int concurrence)
{
    localfarm::TarnStorage& storage = client.farm().tarnStorage();
    TarnClient alone(QStringLiteral("/nonexistent/tarn_c.log4cpp.properties"));
    alone.SetMaxConcurrence(TARN_UPLOAD, concurrence);
    const TarnTransConfig config = tarnbench::storageConfig(storage, QStringLiteral("bench"));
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

/// Identity and last change of every file below @p folder: a file written again changes one of them.
QMap<QString, QPair<quint64, qint64>> versionsUnder(const QString& folder)
{
    QMap<QString, QPair<quint64, qint64>> versions;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            versions.insert(path,
                            {quint64(info.st_ino), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec});
    }
    return versions;
}

int uploadConcurrence(RoadClient& client)
{
    QSettings defaults(client.app().iniFile(), QSettings::IniFormat);
    kiln_transfer_settings settings;
    settings.read(nullptr, defaults, QString());
    return settings.globals.uploadmaxconcurrence;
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
    const int concurrence = uploadConcurrence(client);

    // Alone first, while no window runs beside it.
    const double alone = aloneSeconds(client, assets, concurrence);

    SubmitWatch watch(client.farm().http());
    client.openWindow();
    localfarm::TarnStorage& storage = client.farm().tarnStorage();
    const QString storageRoot = storage.userFolder(localfarm::LocalFarm::demoUser());
    const double whole = roadSeconds(client, watch, scene, 1);
    checkStored(client, jobFolderOf(storageRoot, scene), assets);

    std::printf("a scene with %d asset files (%.2f GiB in all), from drop to uploaded and submitted:\n", count,
                double(total) / (1024 * MiB));
    std::printf("  whole client %.2f s, TarnClient alone %.2f s (%d uploads at a time), ratio %.2f (goal: at most "
                "1.3x)\n",
                whole, alone, concurrence, whole / alone);
    std::fflush(stdout);

    const QMap<QString, QPair<quint64, qint64>> before = versionsUnder(storageRoot);
    const int connectionsBefore = storage.connectionCount();
    const double again = roadSeconds(client, watch, scene, 2);
    const QMap<QString, QPair<quint64, qint64>> after = versionsUnder(storageRoot);
    int sentAgain = 0;
    qint64 bytesAgain = 0;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (after.value(it.key()) != it.value()) {
            ++sentAgain;
            bytesAgain += QFileInfo(it.key()).size();
        }
    }
    std::printf("  the same scene again: %.2f s to submitted; files stored again over TARN: %d of %d (%.1f MiB), "
                "new TARN connections %d (goal: no file sent twice)\n",
                again, sentAgain, int(before.size()), double(bytesAgain) / MiB,
                storage.connectionCount() - connectionsBefore);
    return 0;
}
