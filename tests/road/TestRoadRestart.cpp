// The client killed in the middle of an upload and started again: the stored upload job resumes, and the job is
// submitted once, rendered and its frames downloaded, with every file on the storage as the user's. Killed right
// after its submit was accepted, the job renders while no client runs, and the client started again downloads it.
//
// The client runs as a child process (this program with "--road-client"), so that it can really be killed.

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "FarmRenderer.h"
#include "LocalFarm.h"
#include "RoadClient.h"
#include "RoadFiles.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"

using namespace road_files;

namespace {

const char* const kClientSwitch = "--road-client";
constexpr int kFrames = 3;
const QString kSubmitPath = QStringLiteral("/api/web/v1/job/submit");

/// Whether the upload manager of the client in @p clientFolder has marked a job as accepted.
bool hasSubmitMark(const QString& clientFolder)
{
    QDirIterator it(clientFolder + "/home", {"upload_submitted.json"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    return it.hasNext();
}

/// The scene's upload folders ("<scene>_<key>") on the storage.
QStringList uploadFoldersOf(const QString& storage, const QString& scene)
{
    return QDir(storage).entryList({scene + "_*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

/// The transfer methods' partial files under @p folder.
QStringList cacheFilesUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, {"*.FTP.CACHE", "*.TARN.cache", "*.aspx"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

/// The child clients' transfer method, for as long as the object lives.
struct ChildMethod
{
    explicit ChildMethod(const QByteArray& method) { qputenv("KILN_ROAD_METHOD", method); }
    ~ChildMethod() { qunsetenv("KILN_ROAD_METHOD"); }
};

/// A test's folders; the client's log is shown when the test failed.
struct Workspace
{
    QTemporaryDir work;
    const QString clientFolder = work.filePath("client");
    const QString scenes = RoadClient::scenesFolderOf(clientFolder);

    Workspace() { kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); } // the service's helper programs
    ~Workspace()
    {
        if (QTest::currentTestFailed())
            qInfo().noquote() << RoadClient::logTail(clientFolder, 60);
    }
};

/// Starts the client again on @p clientFolder and waits until it ends by itself, its frames down.
void runAgainToTheEnd(const QString& clientFolder, const QStringList& address)
{
    QProcess again;
    QVERIFY(RoadClient::startChild(again, kClientSwitch, clientFolder, address));
    // The push channel is served by this thread's event loop: wait spinning it.
    QTRY_VERIFY_WITH_TIMEOUT(again.state() == QProcess::NotRunning, 120000);
    QCOMPARE(again.exitStatus(), QProcess::NormalExit);
    QCOMPARE(again.exitCode(), 0);
}

} // namespace

class TestRoadRestart final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedMidUploadResumesAndCompletes();
    void killedRightAfterTheSubmitDownloadsOnItsReturn();
    void killedAsTheUploadStartsResumesIntoTheSameFolder_data();
    void killedAsTheUploadStartsResumesIntoTheSameFolder();
};

void TestRoadRestart::killedMidUploadResumesAndCompletes()
{
    Workspace space;
    const QString& clientFolder = space.clientFolder;
    const QString& scenes = space.scenes;
    RoadFarm farm(space.work.filePath("storage"));
    QVERIFY(farm.start());
    QVERIFY(writeAsset(scenes + "/maps/label.png", 2000, 'l'));
    QStringList assets{"maps/label.png"};
    for (const char* name : {"maps/rock.exr", "maps/sky.exr", "maps/sea.exr"}) {
        QVERIFY(writeAsset(scenes + "/" + name, 24 << 20, name[5]));
        assets << name;
    }
    const QString scene = RoadClient::writeSceneInto(scenes, "harbour.max", assets);
    qint64 total = QFileInfo(scene).size();
    for (const QString& asset : assets)
        total += QFileInfo(scenes + "/" + asset).size();

    // Killed while the assets are on their way.
    QProcess first;
    QVERIFY(RoadClient::startChild(first, kClientSwitch, clientFolder, farm.address(), {scene}));
    const QString storage = farm.userFolder();
    QElapsedTimer waited;
    waited.start();
    while (bytesUnder(storage) < total / 10 && first.state() == QProcess::Running && waited.elapsed() < 90000)
        QTest::qWait(5);
    first.kill();
    QVERIFY(kiln_test::waitForExit(first, 10000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit); // it did not end by itself
    const qint64 before = bytesUnder(storage);
    QVERIFY2(before > 0 && before < total, qPrintable(QString("%1 of %2 bytes up").arg(before).arg(total)));
    QCOMPARE(farm.farm().http().requestCount(kSubmitPath), 0);

    // Started again on the same folders, it takes the stored job up where it was.
    runAgainToTheEnd(clientFolder, farm.address());
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(farm.farm().http().requestCount(kSubmitPath), 1);
    const QMap<QString, QByteArray> uploaded = digestsUnder(storage, {"*.max", "*.png", "*.exr"});
    QCOMPARE(uploaded.value("harbour.max"), digestOf(scene));
    for (const QString& asset : assets)
        QCOMPARE(uploaded.value(QFileInfo(asset).fileName()), digestOf(scenes + "/" + asset));
    const QMap<QString, QByteArray> rendered = digestsUnder(storage + "/output", {"*.png"});
    QCOMPARE(rendered.size(), kFrames);
    QCOMPARE(digestsUnder(RoadClient::downloadFolderOf(clientFolder), {"*.png"}), rendered);
}

void TestRoadRestart::killedRightAfterTheSubmitDownloadsOnItsReturn()
{
    Workspace space;
    const QString& clientFolder = space.clientFolder;
    RoadFarm farm(space.work.filePath("storage"));
    QVERIFY(farm.start());
    farm.farm().renderer().setTickInterval(1000); // no frame is done before the kill
    const QString& scenes = space.scenes;
    QVERIFY(writeAsset(scenes + "/maps/label.png", 2000, 'l'));
    const QString scene = RoadClient::writeSceneInto(scenes, "pier.max", {"maps/label.png"});

    // Killed a moment after the service accepted the job, before any of its frames is rendered.
    QProcess first;
    QVERIFY(RoadClient::startChild(first, kClientSwitch, clientFolder, farm.address(), {scene}));
    QTRY_VERIFY_WITH_TIMEOUT(hasSubmitMark(clientFolder) || first.state() != QProcess::Running, 90000);
    QTest::qWait(1500);
    first.kill();
    QVERIFY(kiln_test::waitForExit(first, 10000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    QCOMPARE(farm.farm().http().requestCount(kSubmitPath), 1);

    // The job renders while no client runs: the events of its frames reach nobody.
    const QString output = farm.userFolder() + "/output";
    QTRY_COMPARE_WITH_TIMEOUT(digestsUnder(output, {"*.png"}).size(), kFrames, 60000);

    runAgainToTheEnd(clientFolder, farm.address());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(farm.farm().http().requestCount(kSubmitPath), 1);
    QCOMPARE(digestsUnder(RoadClient::downloadFolderOf(clientFolder), {"*.png"}), digestsUnder(output, {"*.png"}));
}

void TestRoadRestart::killedAsTheUploadStartsResumesIntoTheSameFolder_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("TARN") << QByteArray("tarn");
    QTest::newRow("FTP") << QByteArray("ftp");
    QTest::newRow("Aspera") << QByteArray("aspera");
}

// Killed as its first bytes reach the storage, before the upload job is in the store: the started again client
// analyses the handed-over scene again, and its upload continues in the scene's folder, leaving no partial file.
void TestRoadRestart::killedAsTheUploadStartsResumesIntoTheSameFolder()
{
    QFETCH(QByteArray, method);
    const ChildMethod childMethod(method);
    Workspace space;
    const QString& scenes = space.scenes;
    RoadFarm farm(space.work.filePath("storage"));
    QVERIFY(farm.start());
    QStringList assets;
    for (const char* name : {"maps/hull.exr", "maps/mast.exr"}) {
        QVERIFY(writeAsset(scenes + "/" + name, 24 << 20, name[5]));
        assets << name;
    }
    const QString scene = RoadClient::writeSceneInto(scenes, "dock.max", assets);
    const QString asperaRecord = space.work.filePath("ascp-record.jsonl");
    const AsperaRecording recording(asperaRecord);

    QProcess first;
    QVERIFY(RoadClient::startChild(first, kClientSwitch, space.clientFolder, farm.address(), {scene}));
    const QString storage = farm.userFolder();
    QTRY_VERIFY_WITH_TIMEOUT((uploadFoldersOf(storage, "dock").size() == 1
                              && bytesUnder(storage + "/" + uploadFoldersOf(storage, "dock").first()) > 0)
                                 || first.state() != QProcess::Running,
                             90000);
    first.kill();
    QVERIFY(kiln_test::waitForExit(first, 10000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    const QStringList folders = uploadFoldersOf(storage, "dock");
    QCOMPARE(folders.size(), 1);

    runAgainToTheEnd(space.clientFolder, farm.address());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(uploadFoldersOf(storage, "dock"), folders);
    QCOMPARE(cacheFilesUnder(storage), QStringList());
    const QMap<QString, QByteArray> uploaded = digestsUnder(storage + "/" + folders.first(), {"*.max", "*.exr"});
    QCOMPARE(uploaded.value("dock.max"), digestOf(scene));
    for (const QString& asset : assets)
        QCOMPARE(uploaded.value(QFileInfo(asset).fileName()), digestOf(scenes + "/" + asset));
    QCOMPARE(farm.farm().http().requestCount(kSubmitPath), 1);
    // Both clients uploaded by the chosen method.
    const AsperaRecord aspera(asperaRecord);
    if (method == "aspera") {
        QVERIFY(aspera.hasSession("send"));
        QVERIFY(aspera.files.contains(QSet<QString>{"dock.max", "hull.exr", "mast.exr"}));
    } else {
        QVERIFY2(aspera.sessions.isEmpty(), "an ascp session ran");
    }
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kClientSwitch) == 0)
        return RoadClient::runAsChild(argc, argv, [](const RoadClient& client) {
            return digestsUnder(client.downloadFolder(), {QStringLiteral("*.png")}).size() == kFrames;
        });
    kiln_test::prepareProcess();
    QApplication app(argc, argv);
    TestRoadRestart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return kiln_test::exec(&test, argc, argv);
}

#include "TestRoadRestart.moc"
