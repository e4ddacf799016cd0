// Each probe runs in its fake host as a child process and writes its result file; the client's own result reader
// then reads that file: what it takes must be the scene's files, nodes, cameras and settings.
#include "ProbeScenes.h"

#include "kiln_analysis_result.h"
#include "kiln_testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using kiln_scene_types::Scene;

namespace {

QStringList referencePaths(const Scene& scene)
{
    QStringList paths;
    for (const auto& file : scene.AnalysisResult.reference_file)
        paths.append(QDir::fromNativeSeparators(file.path));
    paths.sort();
    return paths;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestProbeResults final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    /// Runs a fake host and returns the error text of a failed run (empty on success).
    QString runHost(const QString& program, const QStringList& args, const QString& workingFolder,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        QProcess host;
        host.setWorkingDirectory(workingFolder);
        host.setProcessEnvironment(env);
        host.start(program, args);
        if (!host.waitForFinished(kiln_test::kEventBoundMs))
            return QStringLiteral("the host did not end");
        if (host.exitStatus() != QProcess::NormalExit || host.exitCode() != 0)
            return QString::fromUtf8(host.readAllStandardError());
        return QString();
    }

    Scene read(const QString& resultFile, int type)
    {
        Scene scene;
        scene.SceneType = type;
        scene.ResultFile = resultFile;
        kiln_analysis_result reader(&scene);
        reader.parseResult(kiln_general_types::ProjectSetting());
        return scene;
    }

    void compareFiles(const Scene& scene, const ProbeScene& fixture)
    {
        QCOMPARE(referencePaths(scene), sorted(fixture.present));
        QStringList missing;
        for (const QString& path : scene.AnalysisResult.missing_file)
            missing.append(QDir::fromNativeSeparators(path));
        QCOMPARE(sorted(missing), sorted(fixture.missing));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void houdiniResult()
    {
        const QString folder = m_dir.filePath("houdini");
        const ProbeScene fixture = probescenes::houdini(folder, true);
        const QString ret = folder + "/a1b2.ret";
        const QString script = "import sys;sys.path.append(u'" + probescenes::moduleFolder()
                               + "');from HoudiniProbe import *;obj = HoudiniProbe();obj.analyse(u'" + ret + "')";
        const QString error = runHost(probescenes::fakeHoudini(), {fixture.scenePath, "-c", script}, folder);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Scene scene = read(ret, 0x4000);
        QCOMPARE(scene.AnalysisResult.application, QString("houdini"));
        QCOMPARE(scene.AnalysisResult.short_name, QString("fx.hip"));
        QCOMPARE(scene.ParamSet.proj_dir, folder);
        compareFiles(scene, fixture);
        QCOMPARE(scene.AnalysisResult.nodes.size(), 1);
        const auto& node = scene.AnalysisResult.nodes.first();
        QCOMPARE(node.node_name, QString("cache"));
        QCOMPARE(node.start_frame + "-" + node.end_frame + "/" + node.by_frame_step, QString("1-24/1"));
        QCOMPARE(node.output_file, QString("c.$F4.bgeo.sc"));
        QCOMPARE(node.image_format, QString("bgeo.sc"));
        QCOMPARE(node.render_type, QString("1"));
    }

    void mayaResult()
    {
        const QString folder = m_dir.filePath("maya");
        const ProbeScene fixture = probescenes::maya(folder, true);
        const QString ret = folder + "/c3d4.ret";
        const QString command = "python \"import sys;sys.path.append(u'" + probescenes::moduleFolder()
                                + "');from MayaProbe import *;obj = MayaProbe();obj.analyse(u'" + ret + "');\"";
        const QString error =
            runHost(probescenes::fakeMaya(),
                    {"-proj", folder, "-noAutoloadPlugins", "-command", command, "-file", fixture.scenePath}, folder);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Scene scene = read(ret, 0x2000);
        QCOMPARE(scene.AnalysisResult.application, QString("maya"));
        QCOMPARE(scene.AnalysisResult.name, fixture.scenePath);
        compareFiles(scene, fixture);
        const auto& render = scene.AnalysisResult.render_setting;
        QCOMPARE(render.start_frame + "-" + render.end_frame, QString("1-24"));
        QCOMPARE(render.image_width + "x" + render.image_height, QString("1920x1080"));
        QCOMPARE(render.cameras.size(), 1);
        QCOMPARE(render.cameras.first().name, QString("persp"));
        QCOMPARE(scene.AnalysisResult.layers.size(), 1);
        QCOMPARE(scene.AnalysisResult.layers.first().layer_name, QString("masterLayer"));
        // The layer's row in the parameter dialog reads the layer's own settings.
        const auto& layer = scene.AnalysisResult.layers.first().render_setting;
        QCOMPARE(layer.start_frame + "-" + layer.end_frame + " " + layer.image_width + "x" + layer.image_height,
                 QString("1-24 1920x1080"));
        QCOMPARE(layer.cameras.size(), 1);
        QCOMPARE(layer.cameras.first().name, QString("persp"));
    }

    void cinema4dResult()
    {
        const QString folder = m_dir.filePath("c4d");
        const ProbeScene fixture = probescenes::cinema4d(folder, true);
        const QString working = folder + "/client";
        const QString home = folder + "/Cinema 4D";
        QDir().mkpath(working);
        probescenes::writeC4dStartScript(home, working);
        const QString ret = folder + "/e5f6.ret";
        QFile request(working + "/c4d.dat");
        QVERIFY(request.open(QIODevice::WriteOnly));
        request.write(QJsonDocument(QJsonObject{{"ret", ret}, {"scene", fixture.scenePath}}).toJson());
        request.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KILN_FAKE_C4D_HOME", home);
        const QString error = runHost(probescenes::fakeCinema4d(), {"-nogui"}, working, env);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Scene scene = read(ret, 0x8000);
        QCOMPARE(scene.AnalysisResult.application, QString("c4d"));
        QCOMPARE(scene.AnalysisResult.name, fixture.scenePath);
        compareFiles(scene, fixture);
        const auto& render = scene.AnalysisResult.render_setting;
        QCOMPARE(render.start_frame + "-" + render.end_frame + "/" + render.by_frame_step, QString("0-100/1"));
        QCOMPARE(render.image_format, QString("PNG"));
    }

    void elaraResult()
    {
        const QString folder = m_dir.filePath("elara");
        const ProbeScene fixture = probescenes::elara(folder, true);
        const QString ret = folder + "/a7b8.ret";
        const QString error = runHost(probescenes::essAnalyzer(), {"-f", fixture.scenePath, "-o", ret}, folder);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Scene scene = read(ret, 0x10000);
        QCOMPARE(scene.AnalysisResult.application, QString("Elara"));
        compareFiles(scene, fixture);
        const auto& cameras = scene.AnalysisResult.render_setting.cameras;
        QCOMPARE(cameras.size(), 1);
        QCOMPARE(cameras.first().name + "/" + cameras.first().instance, QString("cam1/inst1"));
        QCOMPARE(cameras.first().width + "x" + cameras.first().height, QString("640x480"));
    }
};

KILN_TEST_GUILESS_MAIN(TestProbeResults)
#include "TestProbeResults.moc"
