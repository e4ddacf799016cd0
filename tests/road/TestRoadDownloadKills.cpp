// Three jobs of four frames downloading at once and the client killed, round after round; each time it is started
// again on the same folders and runs until every frame of every job is down whole. No round may leave a task
// stored as finished with fewer files than its job rendered.
//
// The client runs as a child process (this program with "--road-client"), so that it can really be killed.

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "FarmRenderer.h"
#include "HttpServer.h"
#include "LocalFarm.h"
#include "RoadClient.h"
#include "RoadFiles.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"

#include <algorithm>
#include <functional>

using namespace road_files;

namespace {

const char* const kClientSwitch = "--road-client";
const QStringList kScenes{QStringLiteral("north.max"), QStringLiteral("south.max"), QStringLiteral("west.max")};
constexpr int kFrames = 4;
constexpr int kFiles = 3 * kFrames * 2; // a PNG and an EXR per frame
const QStringList kFrameFiles{QStringLiteral("*.png"), QStringLiteral("*.exr")};
constexpr int kRoundTimeoutMs = 150000;

/// One stored download task, as the client's download store holds it.
struct StoredTask
{
    int status = 0;
    int finishedFiles = 0;
};

/// The rows of @p table in the client's store file named @p storeFilter, read by @p read; empty while the client
/// has not made the store or holds it locked.
template <typename Row>
QList<Row> storedRows(const QString& clientFolder, const QString& storeFilter, const QString& sql,
                      const std::function<Row(const QSqlQuery&)>& read)
{
    QList<Row> rows;
    QDirIterator it(clientFolder + "/home", {storeFilter}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return rows;
    const QString path = it.next();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill-check"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql)) {
                while (query.next())
                    rows << read(query);
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kill-check"));
    return rows;
}

QList<StoredTask> storedTasks(const QString& clientFolder)
{
    return storedRows<StoredTask>(clientFolder, QStringLiteral("amf4_download_s*.db"),
                                  QStringLiteral("select Status, FinishFiles from tb_tasks"),
                                  [](const QSqlQuery& query) {
                                      return StoredTask{query.value(0).toInt(), query.value(1).toInt()};
                                  });
}

/// Whether the store holds a task stored finished.
bool aTaskStoredFinished(const QString& clientFolder)
{
    const QList<StoredTask> tasks = storedTasks(clientFolder);
    return std::any_of(tasks.cbegin(), tasks.cend(), [](const StoredTask& t) { return t.status == 4; });
}

int renderedFrames(const QString& userFolder)
{
    return digestsUnder(userFolder + "/output", {QStringLiteral("*.png")}).size();
}

/// Where a round kills its client.
enum class KillPoint {
    AfterTheSubmits, ///< the three download tasks are stored, none of their frames rendered yet
    BetweenFrames,   ///< a task stored finished with the frames rendered so far, more to come
    MidDownload,     ///< about half of the output bytes down
};

} // namespace

class TestRoadDownloadKills final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTaskEndsWithEachFileOfItsJob_data();
    void everyTaskEndsWithEachFileOfItsJob();

private:
    void killAt(QProcess& client, KillPoint point, RoadFarm& farm, const QString& clientFolder);
    void check(RoadFarm& farm, const QString& clientFolder);
};

void TestRoadDownloadKills::everyTaskEndsWithEachFileOfItsJob_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("backAfterTheRender");
    QTest::addRow("after the submits, back while the jobs render") << int(KillPoint::AfterTheSubmits) << false;
    QTest::addRow("between frames, back after the render") << int(KillPoint::BetweenFrames) << true;
    QTest::addRow("mid download, back at once") << int(KillPoint::MidDownload) << false;
}

void TestRoadDownloadKills::everyTaskEndsWithEachFileOfItsJob()
{
    QFETCH(int, point);
    QFETCH(bool, backAfterTheRender);
    QTemporaryDir work;
    const QString clientFolder = work.filePath("client");
    const auto report = qScopeGuard([&clientFolder] {
        if (QTest::currentTestFailed())
            qInfo().noquote() << RoadClient::logTail(clientFolder, 60);
    });
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); // the service's helper programs
    RoadFarm farm(work.filePath("storage"));
    QVERIFY(farm.start());
    farm.farm().renderer().setFramesPerJob(kFrames);
    farm.farm().renderer().setExtraOutputBytes(KillPoint(point) == KillPoint::MidDownload ? 8 << 20 : 64 << 10);
    // Slow enough frames that the tasks wait between them with everything listed so far down.
    farm.farm().renderer().setTickInterval(3000);
    QStringList scenes;
    QVERIFY(QDir().mkpath(RoadClient::scenesFolderOf(clientFolder)));
    for (const QString& name : kScenes) {
        scenes << RoadClient::writeSceneInto(RoadClient::scenesFolderOf(clientFolder), name, {}, kFrames);
        QVERIFY(QFileInfo::exists(scenes.last()));
    }

    QProcess first;
    QVERIFY(RoadClient::startChild(first, kClientSwitch, clientFolder, farm.address(), scenes));
    killAt(first, KillPoint(point), farm, clientFolder);
    if (QTest::currentTestFailed())
        return;
    if (backAfterTheRender) // the events of the frames rendered meanwhile reach nobody
        QVERIFY(QTest::qWaitFor([&farm] { return renderedFrames(farm.userFolder()) == 3 * kFrames; }, kRoundTimeoutMs));

    QProcess again;
    QVERIFY(RoadClient::startChild(again, kClientSwitch, clientFolder, farm.address()));
    const bool ended = QTest::qWaitFor([&again] { return again.state() == QProcess::NotRunning; }, kRoundTimeoutMs);
    if (!ended) {
        again.kill();
        kiln_test::waitForExit(again, 10000);
    }
    QVERIFY2(ended, "the client started again did not bring every frame down");
    QCOMPARE(again.exitStatus(), QProcess::NormalExit);
    QCOMPARE(again.exitCode(), 0);
    check(farm, clientFolder);
}

void TestRoadDownloadKills::killAt(QProcess& client, KillPoint point, RoadFarm& farm, const QString& clientFolder)
{
    const QString downloads = RoadClient::downloadFolderOf(clientFolder);
    const QString user = farm.userFolder();
    std::function<bool()> reached;
    switch (point) {
    case KillPoint::AfterTheSubmits:
        reached = [&] { return storedTasks(clientFolder).size() == kScenes.size(); };
        break;
    case KillPoint::BetweenFrames:
        reached = [&] { return renderedFrames(user) < 3 * kFrames && aTaskStoredFinished(clientFolder); };
        break;
    case KillPoint::MidDownload:
        reached = [&] { return bytesUnder(downloads) >= 3 * kFrames * (4 << 20); };
        break;
    }
    QVERIFY(QTest::qWaitFor([&] { return client.state() != QProcess::Running || reached(); }, kRoundTimeoutMs));
    if (point == KillPoint::AfterTheSubmits)
        QTest::qWait(300); // a moment later, while the rest of what the accepted submits wrote is on its way
    QCOMPARE(client.state(), QProcess::Running);
    client.kill();
    QVERIFY(kiln_test::waitForExit(client, 10000));
    QCOMPARE(client.exitStatus(), QProcess::CrashExit);
    if (point == KillPoint::AfterTheSubmits)
        QVERIFY2(renderedFrames(user) < 3 * kFrames, "the jobs had rendered before the kill");
}

void TestRoadDownloadKills::check(RoadFarm& farm, const QString& clientFolder)
{
    QCOMPARE(farm.farm().http().requestCount(QStringLiteral("/api/web/v1/job/submit")), kScenes.size());
    const QMap<QString, QByteArray> rendered = digestsUnder(farm.userFolder() + "/output", kFrameFiles);
    QCOMPARE(rendered.size(), kFiles);
    QCOMPARE(digestsUnder(RoadClient::downloadFolderOf(clientFolder), kFrameFiles), rendered);
    const QList<StoredTask> tasks = storedTasks(clientFolder);
    QCOMPARE(tasks.size(), kScenes.size());
    for (const StoredTask& task : tasks) {
        QVERIFY2(task.status != 4 || task.finishedFiles == kFrames * 2,
                 qPrintable(QString("a task stored finished with %1 files").arg(task.finishedFiles)));
    }
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kClientSwitch) == 0)
        return RoadClient::runAsChild(argc, argv, [](const RoadClient& client) {
            return digestsUnder(client.downloadFolder(), kFrameFiles).size() == kFiles;
        });
    kiln_test::prepareProcess();
    QApplication app(argc, argv);
    TestRoadDownloadKills test;
    QTEST_SET_MAIN_SOURCE_PATH
    return kiln_test::exec(&test, argc, argv);
}

#include "TestRoadDownloadKills.moc"
