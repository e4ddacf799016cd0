// The client killed in the middle of an upload and started again: the stored upload job resumes, and the job is
// submitted once, rendered and its frames downloaded, with every file on the storage as the user's.
//
// The client runs as a child process (this program with "--road-client"), so that it can really be killed.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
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

/**
 * The client's side: "--road-client <folder> <address...> [scene]". Logs in, opens the window, drops the scene when
 * one is named, and runs until it is killed or the job's frames are all downloaded.
 */
int runClient(int argc, char* argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(2);
    if (args.size() < 5)
        return 2;
    RoadClient client(args.at(0));
    if (!client.useService(args.mid(1, 4)))
        return 3;
    client.openWindow();
    if (args.size() > 5 && !client.dropScenes({args.at(5)}))
        return 4;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, &app, [&client, &app] {
        if (digestsUnder(client.downloadFolder(), {QStringLiteral("*.png")}).size() == kFrames)
            app.quit();
    });
    done.start(100);
    return app.exec();
}

} // namespace

class TestRoadRestart final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedMidUploadResumesAndCompletes();

private:
    static bool startClient(QProcess& process, const QString& folder, const QStringList& address,
                            const QString& scene = QString());
};

bool TestRoadRestart::startClient(QProcess& process, const QString& folder, const QStringList& address,
                                  const QString& scene)
{
    QStringList args{QString::fromLatin1(kClientSwitch), folder};
    args << address;
    if (!scene.isEmpty())
        args << scene;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationFilePath(), args);
    return process.waitForStarted(10000);
}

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
    QVERIFY(startClient(first, clientFolder, farm.address(), scene));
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
    QVERIFY(startClient(second, clientFolder, farm.address()));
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
        return runClient(argc, argv);
    kiln_test::prepareProcess();
    QApplication app(argc, argv);
    TestRoadRestart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return kiln_test::exec(&test, argc, argv);
}

#include "TestRoadRestart.moc"
