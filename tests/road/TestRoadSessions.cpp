// Two sessions of one user at once: two client processes, each with a private runtime folder of its own, sharing
// the user's home, application folder and download folder, the same scenes dropped in both. The user's data is one
// session's at a time: the second says that it is in use and ends, and the first renders each scene as one job,
// tells of no job as not submitted, and brings every frame down whole with no partial file left beside it.
//
// The clients run as child processes (this program with "--road-session").

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "FarmRenderer.h"
#include "LocalFarm.h"
#include "MessageBoxRecorder.h"
#include "RoadClient.h"
#include "RoadFiles.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"

using namespace road_files;

namespace {

const char* const kSessionSwitch = "--road-session";
/// Read by the client child: it does not end before this file exists.
const char* const kHoldVariable = "KILN_ROAD_HOLD_UNTIL";
constexpr int kScenes = 2;
constexpr int kFilesPerScene = 2 * 3; // the stand-in's three frames, a PNG and an EXR each
constexpr qint64 kAssetBytes = 6 << 20;
constexpr qint64 kExtraOutputBytes = 4 << 20;
// Each bounded so that a row ends within the test function's time even when the sessions never end.
constexpr int kStartTimeoutMs = 60000;
constexpr int kSecondTimeoutMs = 90000;
constexpr int kFirstTimeoutMs = 120000;
const QStringList kFrameFiles{QStringLiteral("*.png"), QStringLiteral("*.exr")};
const QStringList kPartialFiles{QStringLiteral("*.TARN.cache"), QStringLiteral("*.FTP.CACHE"),
                                QStringLiteral("*.aspx")};

QStringList filesUnder(const QString& folder, const QStringList& filter)
{
    QStringList found;
    QDirIterator it(folder, filter, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// A session of the user: a private runtime folder of its own and the record of the message boxes it showed.
struct Session
{
    QTemporaryDir runtime;
    QTemporaryDir own;
    const QString notices = own.filePath("notices.txt");
    QProcess process;

    bool start(const QString& clientFolder, const QString& holdFile, const QStringList& address,
               const QStringList& scenes)
    {
        if (!QFile::setPermissions(runtime.path(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("KILN_ROAD_NOTICES", notices);
        environment.insert(kHoldVariable, holdFile);
        process.setProcessEnvironment(environment);
        return RoadClient::startChild(process, kSessionSwitch, clientFolder, address, scenes);
    }
    bool running() const { return process.state() != QProcess::NotRunning; }
    /// Whether it ended by itself within @p timeoutMs; it is killed when it did not.
    bool waitForEnd(int timeoutMs)
    {
        // The push channel is served by this thread's event loop: the wait spins it.
        if (QTest::qWaitFor([this] { return !running(); }, timeoutMs))
            return true;
        process.kill();
        kiln_test::waitForExit(process, 10000);
        return false;
    }
    bool endedWithZero() const { return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0; }
};

/// The test's folders; the clients' log is shown when the test failed.
struct Workspace
{
    QTemporaryDir work;
    const QString clientFolder = work.filePath("client");
    const QString scenes = RoadClient::scenesFolderOf(clientFolder);
    const QString downloads = RoadClient::downloadFolderOf(clientFolder);
    const QString holdFile = work.filePath("hold-released");

    Workspace() { kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); } // the service's helper programs
    ~Workspace()
    {
        if (QTest::currentTestFailed())
            qInfo().noquote() << RoadClient::logTail(clientFolder, 60);
    }
};

} // namespace

class TestRoadSessions final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoSessionsOfOneUserRenderEachSceneOnce_data();
    void twoSessionsOfOneUserRenderEachSceneOnce();
};

void TestRoadSessions::twoSessionsOfOneUserRenderEachSceneOnce_data()
{
    QTest::addColumn<bool>("whileDownloading"); ///< the second starts as the first's frames come down
    QTest::newRow("the second starts as the first uploads") << false;
    QTest::newRow("the second starts as the first downloads") << true;
}

void TestRoadSessions::twoSessionsOfOneUserRenderEachSceneOnce()
{
    QFETCH(bool, whileDownloading);
    Workspace space;
    RoadFarm farm(space.work.filePath("storage"));
    QVERIFY(farm.start());
    farm.farm().renderer().setExtraOutputBytes(kExtraOutputBytes);
    QStringList scenes;
    for (const char* name : {"quay", "dune"}) {
        QStringList assets;
        for (int i = 0; i < 3; ++i) {
            const QString asset = QString("maps/%1_%2.exr").arg(name).arg(i);
            QVERIFY(writeAsset(space.scenes + "/" + asset, kAssetBytes, char(name[0] + i)));
            assets << asset;
        }
        scenes << RoadClient::writeSceneInto(space.scenes, QString("%1.max").arg(name), assets);
    }
    // The one application folder of the user's two sessions, whose message-box program records what it is given.
    const QString inUse = space.work.filePath("in-use.txt");
    QVERIFY(QDir().mkpath(space.clientFolder + "/app"));
    QVERIFY(installMessageBoxRecorder(space.clientFolder + "/app", inUse, "%s|%s"));

    Session first;
    Session second;
    QVERIFY(first.start(space.clientFolder, space.holdFile, farm.address(), scenes));
    const QString storage = farm.userFolder();
    QTRY_VERIFY_WITH_TIMEOUT((whileDownloading ? bytesUnder(space.downloads) : bytesUnder(storage, {"quay*", "dune*"}))
                                     > 0
                                 || !first.running(),
                             kStartTimeoutMs);
    QVERIFY(first.running());
    QVERIFY(second.start(space.clientFolder, space.holdFile, farm.address(), scenes));
    const bool secondEnded = second.waitForEnd(kSecondTimeoutMs);
    // The first ends once its frames are down, and not before the second has.
    QVERIFY(QFile(space.holdFile).open(QIODevice::WriteOnly));
    const bool firstEnded = first.waitForEnd(kFirstTimeoutMs);

    // What a user of the two sessions would meet, all of it named when the test fails.
    QStringList faults;
    const QHash<QString, int> accepted = farm.farm().renderer().acceptedJobsPerScene();
    for (const QString& scene : scenes) {
        const int jobs = accepted.value(QFileInfo(scene).fileName());
        if (jobs != 1)
            faults << QString("%1 accepted as %2 jobs").arg(QFileInfo(scene).fileName()).arg(jobs);
    }
    for (const Session* session : {&first, &second}) {
        const QStringList told = textOf(session->notices).split('\n').filter("was not submitted");
        if (!told.isEmpty())
            faults << QString("the %1 session told: %2").arg(session == &first ? "first" : "second", told.join(" / "));
    }
    const QStringList partial = filesUnder(space.downloads, kPartialFiles);
    if (!partial.isEmpty())
        faults << QString("partial files left: %1").arg(partial.join(", "));
    if (!secondEnded)
        faults << "the second session did not end";
    if (!firstEnded)
        faults << "the first session did not bring its frames down";
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    QVERIFY(first.endedWithZero());
    QVERIFY(second.endedWithZero());
    const QMap<QString, QByteArray> rendered = digestsUnder(storage + "/output", kFrameFiles);
    QCOMPARE(rendered.size(), kScenes * kFilesPerScene);
    QCOMPARE(digestsUnder(space.downloads, kFrameFiles), rendered);
    QCOMPARE(filesUnder(space.downloads, kFrameFiles).size(), kScenes * kFilesPerScene);
    // The second said why it ended.
    QVERIFY2(textOf(inUse).contains("is in use by the client in another session"), qPrintable(textOf(inUse)));
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kSessionSwitch) == 0) {
        const QString hold = qEnvironmentVariable(kHoldVariable);
        return RoadClient::runAsChild(argc, argv, [&hold](const RoadClient& client) {
            return filesUnder(client.downloadFolder(), kPartialFiles).isEmpty()
                   && filesUnder(client.downloadFolder(), kFrameFiles).size() >= kScenes * kFilesPerScene
                   && QFileInfo::exists(hold);
        });
    }
    kiln_test::prepareProcess();
    QApplication app(argc, argv);
    TestRoadSessions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return kiln_test::exec(&test, argc, argv);
}

#include "TestRoadSessions.moc"
