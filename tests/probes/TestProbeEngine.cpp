// The analysis engine analyses Maya, Houdini, Cinema 4D and Elara scenes end to end: it builds each application's
// command line, the build's kiln_process starts the fake host, the host loads the real probe, and the client's
// result readers read what the probe wrote.
#include "EngineFixture.h"
#include "ProbeScenes.h"

#include "kiln_results_backend.h"
#include "kiln_runner.h"
#include "kiln_scenebase.h"
#include "kiln_sceneanalysis.h"
#include "kiln_testmain.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace kiln_general_types;
using kiln_scene_types::Scene;

class TestProbeEngine final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EngineFixture> m_fixture;
    kiln_results_backend m_backend;
    QHash<QString, Scene> m_last;
    QTemporaryDir m_c4dHome;

    /// Points the engine at the fake hosts and the build's probes and Elara analyser.
    void useRealProbes()
    {
        GeneralSet& general = m_fixture->general();
        general.renderListMaya.insert("2018", {probescenes::fakeMaya(), "maya-id"});
        general.renderListHoudini.insert("2018", {probescenes::fakeHoudini(), "houdini-id"});
        general.renderListC4d.insert("2018", {probescenes::fakeCinema4d(), "c4d-id"});
        general.analysisTimeout.time = 8; // Python with the sanitizers' runtimes starts slowly
        m_fixture->applyGeneral();
        const QString probes = m_fixture->appPath("script/pyd/py3");
        for (const QString& module : QDir(probescenes::moduleFolder()).entryList({"*Probe*.so"}, QDir::Files))
            QVERIFY(QFile::link(probescenes::moduleFolder() + "/" + module, probes + "/" + module));
        const QString elara = m_fixture->appPath("ess_analyzer/ess_analyzer");
        QFile::remove(elara);
        QVERIFY(QFile::link(probescenes::essAnalyzer(), elara));
        probescenes::writeC4dStartScript(m_c4dHome.path(), m_fixture->service().engine()->runFolder());
        // A runner of its own: the engine's tests count the build's runners, and these must not be among them.
        const QString runner = m_c4dHome.filePath("runner/") + kiln_runner::runnerFileName();
        QDir().mkpath(QFileInfo(runner).absolutePath());
        if (!QFile::exists(runner))
            QVERIFY(QFile::copy(TestAppFolder::buildAppDir() + "/" + kiln_runner::runnerFileName(), runner));
        m_fixture->service().engine()->setRunnerProgram(runner);
        qputenv("KILN_FAKE_C4D_HOME", m_c4dHome.path().toUtf8());
    }

    Scene waitFinal(const QString& name)
    {
        const auto isFinal = [this, &name] {
            const int status = m_last.value(name).AnalysisStatus;
            return m_last.contains(name) && (status == 3 || status == 4 || status == 5 || status == 7);
        };
        (void)QTest::qWaitFor(isFinal, kiln_test::kEventBoundMs);
        return m_last.value(name);
    }

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new EngineFixture);
        QVERIFY(m_fixture->isValid());
        QVERIFY(m_c4dHome.isValid());
        m_fixture->service().setResultBackend(&m_backend);
        const auto keep = [this](const Scene& scene) { m_last[scene.SceneName] = scene; };
        kiln_sceneanalysis& service = m_fixture->service();
        connect(&service, &kiln_sceneanalysis::sigAnalysisEnd, this, keep);
        connect(&service, &kiln_sceneanalysis::sigAnalysisError, this, keep);
        connect(&service, &kiln_sceneanalysis::sigAnalysisUpdate, this, keep);
        useRealProbes();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_last.clear();
    }

    void sceneIsAnalysedByItsProbe_data()
    {
        QTest::addColumn<int>("type");
        QTest::addRow("Maya") << int(RENDER_MAYA);
        QTest::addRow("Houdini") << int(RENDER_HOUDINI);
        QTest::addRow("Cinema 4D") << int(RENDER_C4D);
        QTest::addRow("Elara") << int(RENDER_ELARA);
    }
    void sceneIsAnalysedByItsProbe()
    {
        QFETCH(int, type);
        const QString folder = m_fixture->scenesFolder() + "/" + QString::number(type, 16);
        ProbeScene fixture;
        if (type == RENDER_MAYA)
            fixture = probescenes::maya(folder, false);
        else if (type == RENDER_HOUDINI)
            fixture = probescenes::houdini(folder, false);
        else if (type == RENDER_C4D)
            fixture = probescenes::cinema4d(folder, false);
        else
            fixture = probescenes::elara(folder, false);
        m_fixture->service().onScanDrop({fixture.scenePath}, EngineFixture::project(type).ProjId);
        const Scene scene = waitFinal(QFileInfo(fixture.scenePath).completeBaseName());
        QVERIFY2(
            scene.AnalysisStatus == 3 && scene.ErrorCode == 0,
            qPrintable(QString("status %1, error code 0x%2").arg(scene.AnalysisStatus).arg(scene.ErrorCode, 0, 16)));
        QStringList present;
        for (const auto& file : scene.AnalysisResult.reference_file)
            present.append(QDir::fromNativeSeparators(file.path));
        present.sort();
        QStringList expected = fixture.present;
        expected.sort();
        QCOMPARE(present, expected);
        QVERIFY(scene.AnalysisResult.missing_file.isEmpty());
        QVERIFY(!QFile::exists(m_fixture->service().engine()->runFolder() + "/c4d.dat"));
    }
};

KILN_TEST_GUILESS_MAIN(TestProbeEngine)
#include "TestProbeEngine.moc"
