// The whole client quit while many analyses run and analysed scenes are being stored, uploaded and submitted: the
// window closes and the program ends normally, with status 0, every round. The moment of the quit (1-15 s after the
// dropped scenes reached the page) comes from a seed, printed; KILN_ROAD_QUIT_SEED sets it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "RoadClient.h"
#include "kiln_scene_list.h"
#include "kiln_scene_table.h"
#include "kiln_sceneanalysis_widget.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"

namespace {

const char kQuitSwitch[] = "--quit-under-load";
// Where the child writes how busy it was when it quit, and how long after the scenes reached the page it quits.
const char kLoadVariable[] = "KILN_ROAD_QUIT_LOAD";
const char kAfterVariable[] = "KILN_ROAD_QUIT_AFTER_MS";
const int kScenes = 600;
const int kRounds = 3;

int analysing(const kiln_scene_table& table)
{
    int count = 0;
    for (const kiln_scene_types::Scene& scene : table.scenes().all()) {
        const int status = scene.AnalysisStatus;
        count += status == 3 || status == 4 || status == 5 || status == 7 ? 0 : 1;
    }
    return count;
}

} // namespace

class TestRoadQuitUnderLoad final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aQuitWhileManyAnalysesRunEndsNormally();
};

void TestRoadQuitUnderLoad::aQuitWhileManyAnalysesRunEndsNormally()
{
    const quint32 seed = qEnvironmentVariableIsSet("KILN_ROAD_QUIT_SEED")
                             ? quint32(qEnvironmentVariableIntValue("KILN_ROAD_QUIT_SEED"))
                             : QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    QTemporaryDir work;
    kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); // the service's helper programs
    RoadFarm farm(work.filePath("storage"));
    QVERIFY(farm.start());
    const QString scenesFolder = RoadClient::scenesFolderOf(work.filePath("client"));
    QVERIFY(QDir().mkpath(scenesFolder));
    QStringList scenes;
    for (int i = 0; i < kScenes; ++i) {
        scenes << RoadClient::writeSceneInto(scenesFolder, QString("shot_%1.max").arg(i, 4, 10, QLatin1Char('0')),
                                             QStringList());
        QVERIFY(QFile::exists(scenes.last()));
    }
    for (int round = 0; round < kRounds; ++round) {
        const int after = 1000 + random.bounded(14000);
        const QString load = work.filePath(QString("load-%1.txt").arg(round));
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kLoadVariable, load);
        environment.insert(kAfterVariable, QString::number(after));
        client.setProcessEnvironment(environment);
        QVERIFY(RoadClient::startChild(client, kQuitSwitch, work.filePath(QString("client-%1").arg(round)),
                                       farm.address(), scenes));
        // The push channel is served by this thread's event loop: the wait spins it.
        QVERIFY2(QTest::qWaitFor([&client] { return client.state() == QProcess::NotRunning; }, 240000),
                 qPrintable(QString("round %1 did not end").arg(round)));
        QFile said(load);
        QVERIFY(said.open(QIODevice::ReadOnly));
        const QByteArray busy = said.readAll();
        qInfo("round %d: quit %d ms after the drop reached the page, %s", round, after, busy.constData());
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        // It quit under load: analyses were still running.
        QVERIFY2(busy.split(' ').value(0).toInt() > 0, busy.constData());
    }
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kQuitSwitch) == 0) {
        const int after = qEnvironmentVariableIntValue(kAfterVariable);
        const QString load = qEnvironmentVariable(kLoadVariable);
        QElapsedTimer onPage;
        return RoadClient::runAsChild(argc, argv, [after, load, onPage](RoadClient& client) mutable {
            const kiln_scene_table& table = *client.scenePage()->table();
            const int shown = table.scenes().all().size();
            if (!onPage.isValid() && shown > 0)
                onPage.start();
            if (!onPage.isValid() || onPage.elapsed() < after)
                return false;
            QFile file(load);
            if (file.open(QIODevice::WriteOnly))
                file.write(QString("%1 analysing of %2 scenes on the page").arg(analysing(table)).arg(shown).toUtf8());
            return true;
        });
    }
    kiln_test::prepareProcess();
    QApplication app(argc, argv);
    TestRoadQuitUnderLoad test;
    QTEST_SET_MAIN_SOURCE_PATH
    return kiln_test::exec(&test, argc, argv);
}

#include "TestRoadQuitUnderLoad.moc"
