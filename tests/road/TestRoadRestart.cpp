// The client killed in the middle of an upload and started again: the stored upload job resumes, and the job is
// submitted once, rendered and its frames downloaded, with every file on the storage as the user's.
//
// The client runs as a child process (this program with "--road-client"), so that it can really be killed.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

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

} // namespace

class TestRoadRestart final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedMidUploadResumesAndCompletes();
};

void TestRoadRestart::killedMidUploadResumesAndCompletes()
{
    QTemporaryDir work;
    const QString clientFolder = work.filePath("client");
    const auto report = qScopeGuard([&clientFolder] {
        if (QTest::currentTestFailed())
            qInfo().noquote() << RoadClient::logTail(clientFolder, 60);
    });
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); // the service's helper programs
    RoadFarm farm(work.filePath("storage"));
    QVERIFY(farm.start());
    const QString scenes = RoadClient::scenesFolderOf(clientFolder);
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
    QVERIFY(RoadClient::startChild(first, kClientSwitch, clientFolder, farm.address(), scene));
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
    QCOMPARE(farm.farm().http().requestCount("/api/web/v1/job/submit"), 0);

    // Started again on the same folders, it takes the stored job up where it was.
    QProcess second;
    QVERIFY(RoadClient::startChild(second, kClientSwitch, clientFolder, farm.address()));
    // The push channel is served by this thread's event loop: wait spinning it.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 120000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(farm.farm().http().requestCount("/api/web/v1/job/submit"), 1);
    const QMap<QString, QByteArray> uploaded = digestsUnder(storage, {"*.max", "*.png", "*.exr"});
    QCOMPARE(uploaded.value("harbour.max"), digestOf(scene));
    for (const QString& asset : assets)
        QCOMPARE(uploaded.value(QFileInfo(asset).fileName()), digestOf(scenes + "/" + asset));
    const QMap<QString, QByteArray> rendered = digestsUnder(storage + "/output", {"*.png"});
    QCOMPARE(rendered.size(), kFrames);
    QCOMPARE(digestsUnder(RoadClient::downloadFolderOf(clientFolder), {"*.png"}), rendered);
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
