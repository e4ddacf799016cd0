// The client killed at a random moment of each stage of the road and started again on the same folders: each
// scene is accepted as one job, every uploaded file is whole on the storage, every rendered file comes down whole
// and nothing temporary is left on either side. One round per stage; bench_road_kills runs many. The seed is
// printed, and KILN_ROAD_KILLS_SEED repeats a run. Against the strict stand-in (KILN_LOCALFARM_STRICT=1) it runs the
// upload, render-again, mark-file, prompt-answer and submit-taken stages.
//
// The client runs as a child process (this program with "--road-client"), so that it can really be killed.

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include "LocalFarm.h"
#include "RoadKillLoop.h"
#include "TestAppFolder.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"

namespace {

const char* const kClientSwitch = "--road-client";

quint32 seedOfThisRun()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("KILN_ROAD_KILLS_SEED").toUInt(&given);
    return given ? seed : quint32(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

Q_DECLARE_METATYPE(RoadKillLoop::Stage)

class TestRoadKills final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); // the service's helper programs
        QVERIFY(m_work.isValid());
        const quint32 seed = seedOfThisRun();
        qInfo("kill-loop seed %u (KILN_ROAD_KILLS_SEED=%u repeats it)", seed, seed);
        m_loop = std::make_unique<RoadKillLoop>(m_work.path(), seed, kClientSwitch);
        QVERIFY(m_loop->start());
    }
    void cleanupTestCase() { m_loop.reset(); }

    void killedInEachStageEndsWithOneJobAndWholeFiles_data()
    {
        QTest::addColumn<RoadKillLoop::Stage>("stage");
        // Against the strict stand-in, the stages whose road its answers change: the uploads, the renders again
        // (whose submits look for their jobs) and the cut mark file.
        const bool strict = localfarm::LocalFarm::strictFromEnvironment();
        const QList<RoadKillLoop::Stage> strictStages{
            RoadKillLoop::Stage::TarnUpload,      RoadKillLoop::Stage::FtpUpload,
            RoadKillLoop::Stage::AsperaUpload,    RoadKillLoop::Stage::ReRender,
            RoadKillLoop::Stage::ReRenderQuit,    RoadKillLoop::Stage::ReRenderCutOff,
            RoadKillLoop::Stage::ReRenderProject, RoadKillLoop::Stage::MarkFile,
            RoadKillLoop::Stage::Accepted,        RoadKillLoop::Stage::PromptAnswer,
            RoadKillLoop::Stage::SubmitTaken};
        for (const RoadKillLoop::Stage stage : RoadKillLoop::stages()) {
            if (!strict || strictStages.contains(stage))
                QTest::newRow(qPrintable(RoadKillLoop::nameOf(stage))) << stage;
        }
    }
    void killedInEachStageEndsWithOneJobAndWholeFiles()
    {
        QFETCH(RoadKillLoop::Stage, stage);
        QString why;
        bool killed = false;
        const bool passed = m_loop->round(stage, ++m_round, &why, &killed);
        if (!passed)
            qInfo().noquote() << m_loop->lastLogTail();
        QVERIFY2(passed, qPrintable(why));
    }

private:
    QTemporaryDir m_work;
    std::unique_ptr<RoadKillLoop> m_loop;
    int m_round = 0;
};

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kClientSwitch) == 0)
        return RoadKillLoop::runChild(argc, argv);
    kiln_test::prepareProcess();
    QApplication app(argc, argv);
    TestRoadKills test;
    QTEST_SET_MAIN_SOURCE_PATH
    return kiln_test::exec(&test, argc, argv);
}

#include "TestRoadKills.moc"
