// The engine's parts that need no running engine: pre-render frames, the result checks, the analysers' command
// lines, the runner's argument text and the scene record's path rule.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "TestAppFolder.h"
#include "kiln_analysercmd.h"
#include "kiln_commandline.h"
#include "kiln_preframes.h"
#include "kiln_resultcheck.h"
#include "kiln_runner.h"
#include "kiln_scene_types.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;

namespace {

/// What an analysis of project "p" (version 2018 of Maya, Houdini and Clarisse installed) is built from, with its
/// work files under @p folder and earlier results reused.
kiln_analysercmd::Input installed2018(const QString& folder)
{
    kiln_analysercmd::Input input;
    input.project.ProjId = "p";
    input.project.ProjSetting.soft_version = "2018";
    input.project.ProjSetting.proj_dir = "/proj";
    input.general.scriptPath = folder + "/script";
    input.general.pyVersions.insert("py3", {"2018"});
    input.general.renderListMaya.insert("2018", {"/bin/maya", "id"});
    input.general.renderListHoudini.insert("2018", {"/bin/houdini", "id"});
    input.general.renderListClarisse.insert("2018", {"/bin/clarisse", "id"});
    input.runFolder = folder;
    input.allowReuse = true;
    return input;
}

/// The scene @p id named @p name of the file @p path, of @p type.
kiln_scene_types::Scene droppedScene(const QString& id, const QString& name, const QString& path, int type)
{
    kiln_scene_types::Scene scene;
    scene.SceneId = id;
    scene.SceneName = name;
    scene.SceneFile = kiln_scene_types::SceneFile(path);
    scene.SceneType = type;
    return scene;
}

/// Leaves @p text in @p file as an earlier analysis's result; false when it cannot.
bool leaveResult(const QString& file, const QByteArray& text)
{
    QFile result(file);
    return result.open(QIODevice::WriteOnly) && result.write(text) == text.size();
}

} // namespace
using kiln_scene_types::Scene;

class TestEngineParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preFrames_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("frames");
        QTest::addRow("whole range") << 1 << 100 << 1 << "1,51,100";
        QTest::addRow("middle search goes up") << 1 << 10 << 3 << "1,7,10";
        QTest::addRow("lower index wins a tie") << 0 << 9 << 2 << "0,4,8";
        QTest::addRow("last equals middle") << 5 << 6 << 1 << "5,6";
        QTest::addRow("step past the end") << 1 << 10 << 20 << "1";
        QTest::addRow("negative frames") << -5 << 5 << 1 << "-5,0,5";
        QTest::addRow("end before start") << 5 << 1 << 1 << "untouched";
        QTest::addRow("step 0") << 1 << 10 << 0 << "untouched";
        QTest::addRow("negative step") << 1 << 10 << -2 << "untouched";
        QTest::addRow("absurd range") << INT_MIN << INT_MAX << 1 << "untouched";
    }
    void preFrames()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, step);
        QFETCH(QString, frames);
        PreFrameSet out{"untouched", QBitArray()};
        kiln_preframes().makePreFrames(start, end, step, out);
        QCOMPARE(out.text, frames);
    }

    void renderedFrames()
    {
        PreFrameSet out;
        kiln_preframes helper;
        helper.makePreFrames(1, 10, 3, out);
        for (const int frame : {1, 4, 7, 10})
            QVERIFY(helper.isRenderedFrame(out.rendered, 1, frame));
        for (const int frame : {0, 2, 11, 13})
            QVERIFY(!helper.isRenderedFrame(out.rendered, 1, frame));
    }

    void resultChecks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("change");
        QTest::addColumn<uint>("code");
        QTest::addRow("sound Maya") << int(RENDER_MAYA) << "" << 0u;
        QTest::addRow("missing files warn") << int(RENDER_MAYA) << "missing" << 0x20000002u;
        QTest::addRow("newer version fails, dropping the warning")
            << int(RENDER_MAYA) << "missing,newer" << 0x10001000u;
        QTest::addRow("cyrillic warning survives a failure") << int(RENDER_MAYA) << "cyrillic,newer" << 0x30001001u;
        QTest::addRow("no application key") << int(RENDER_MAYA) << "noapp" << 0x10002000u;
        QTest::addRow("10000 frames fail") << int(RENDER_MAYA) << "end10000" << 0x10000800u;
        QTest::addRow("9999 frames pass") << int(RENDER_MAYA) << "end9999" << 0u;
        QTest::addRow("start after end") << int(RENDER_MAYA) << "reversed" << 0x10000010u;
        QTest::addRow("no master layer") << int(RENDER_MAYA) << "nomaster" << 0x10000004u;
        QTest::addRow("layer name ends with a dot") << int(RENDER_MAYA) << "dotlayer" << 0x10000100u;
        QTest::addRow("camera with a colon") << int(RENDER_MAX) << "colon" << 0x10000040u;
        QTest::addRow("camera with a leading blank") << int(RENDER_MAX) << "blank" << 0x10000040u;
        QTest::addRow("region rendering warns") << int(RENDER_MAX) << "region" << 0x20000800u;
        QTest::addRow("region rendering in split sketch") << int(RENDER_MAX) << "region,sketch" << 0x10000200u;
        QTest::addRow("corona without limits") << int(RENDER_MAX) << "corona00" << 0x10000400u;
        QTest::addRow("corona with a time limit") << int(RENDER_MAX) << "corona05" << 0x20000020u;
        QTest::addRow("houdini without nodes") << int(RENDER_HOUDINI) << "" << 0x10000080u;
        QTest::addRow("clarisse without output") << int(RENDER_CLARISSE) << "" << 0x10010000u;
        QTest::addRow("error codes") << int(RENDER_MAX) << "codes" << 0x200017D0u;
        QTest::addRow("error code 103 adds nothing") << int(RENDER_MAX) << "code103" << 0u;
    }
    void resultChecks()
    {
        QFETCH(int, type);
        QFETCH(QString, change);
        QFETCH(uint, code);
        Scene scene;
        scene.SceneType = type;
        scene.ParamSet.soft_version = type == RENDER_MAX ? "3ds Max 2018" : "2018";
        kiln_scene_types::SceneResult& r = scene.AnalysisResult;
        r.version = "2018";
        r.render_setting.start_frame = "1";
        r.render_setting.end_frame = "10";
        kiln_scene_types::SceneSubLayer master;
        master.layer_name = "MasterLayer";
        master.renderable = "1";
        r.layers = {master};
        kiln_scene_types::SceneCamera camera;
        camera.name = "Cam01";
        r.render_setting.cameras = {camera};
        QByteArray text =
            "{\"application\": \"x\", \"layers\": [{\"renderable\": \"1\"}], \"cameras\": [{\"renderable\": \"1\"}]}";
        const QStringList changes = change.split(',', Qt::SkipEmptyParts);
        if (changes.contains("missing"))
            r.missing_file = QStringList{"/a.png"};
        if (changes.contains("newer"))
            r.version = "2020";
        if (changes.contains("cyrillic"))
            r.russian_file = QStringList{QString::fromUtf8("/текстура.png")};
        if (changes.contains("noapp"))
            text.replace("application", "app");
        if (changes.contains("end10000"))
            r.render_setting.end_frame = "10000";
        if (changes.contains("end9999"))
            r.render_setting.end_frame = "9999";
        if (changes.contains("reversed"))
            r.render_setting.start_frame = "20";
        if (changes.contains("nomaster"))
            r.layers.first().layer_name = "layer1";
        if (changes.contains("dotlayer")) {
            kiln_scene_types::SceneSubLayer layer;
            layer.layer_name = "shadow.";
            r.layers.append(layer);
        }
        if (changes.contains("colon"))
            r.render_setting.cameras.first().name = "Cam:01";
        if (changes.contains("blank"))
            r.render_setting.cameras.first().name = " Cam";
        if (changes.contains("region"))
            r.render_setting.is_region = "true";
        if (changes.contains("sketch"))
            scene.ParamSet.design_sketch = scene.ParamSet.split_render = true;
        if (changes.contains("corona00"))
            r.corona_setting.pass_limit = r.corona_setting.time_limit = "0";
        if (changes.contains("corona05")) {
            r.corona_setting.pass_limit = "0";
            r.corona_setting.time_limit = "5";
        }
        if (changes.contains("codes"))
            r.errors.codes = {101, 102, 103, 104, 105, 106, 107, 201};
        if (changes.contains("code103"))
            r.errors.codes = {103};
        kiln_resultcheck::evaluate(scene, text);
        QCOMPARE(uint(scene.ErrorCode), code);
    }

    void camerasAllHiddenFailMaya()
    {
        Scene scene;
        scene.SceneType = RENDER_MAYA;
        kiln_scene_types::SceneSubLayer master;
        master.layer_name = "masterLayer";
        master.renderable = "1";
        scene.AnalysisResult.layers = {master};
        const QByteArray text = "{\"application\": \"maya\", \"layers\": [{\"renderable\": \"1\", \"cameras\": "
                                "[{\"renderable\": \"0\"}]}]}";
        kiln_resultcheck::evaluate(scene, text);
        QCOMPARE(uint(scene.ErrorCode), 0x10004000u);
    }

    void resultTextJoinsLinesWithoutTheirEnds()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("r.ret"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"renderable\":\r\n \"0\",\n\"\xc3\xa9\"}\n");
        file.close();
        QByteArray text;
        QVERIFY(kiln_resultcheck::readResultText(file.fileName(), &text));
        QCOMPARE(text, QByteArray("{\"renderable\": \"0\",\"\xc3\xa9\"}"));
        QVERIFY(!kiln_resultcheck::readResultText(dir.filePath("missing.ret"), &text));
    }

    // The figures are read in pieces of 256 KiB: texts, line ends and runs of '\r' that cross from one piece into
    // the next are counted as in the text read whole.
    void resultFiguresAcrossPieces_data()
    {
        QTest::addColumn<int>("padding");
        constexpr int piece = 1 << 18;
        for (const int before : {piece + 10, piece - 1, piece - 3, piece - 7, piece - 8, piece - 17, 2 * piece - 4})
            QTest::addRow("%d before a piece end", piece - before) << before;
        QTest::addRow("small file") << 10;
    }

    void resultFiguresAcrossPieces()
    {
        QFETCH(int, padding);
        QTemporaryDir dir;
        QFile file(dir.filePath("r.ret"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray returns(5000, '\r');
        file.write(QByteArray(padding, 'x') + "\"render\r\nable\": \"0\"" + returns + "y\"lay\r\r\ners\"\r\r\r");
        file.close();
        QByteArray text;
        QVERIFY(kiln_resultcheck::readResultText(file.fileName(), &text));
        QCOMPARE(text, QByteArray(padding, 'x') + "\"renderable\": \"0\"" + returns + "y\"layers\"");
        kiln_resultcheck::TextFigures figures;
        QVERIFY(kiln_resultcheck::readTextFigures(file.fileName(), &figures));
        QCOMPARE(figures.renderables, 1);
        QCOMPARE(figures.hidden, 1);
        QCOMPARE(figures.layerKeys, 1);
        QVERIFY(!figures.application);
        const kiln_resultcheck::TextFigures whole = kiln_resultcheck::textFigures(text);
        QCOMPARE(whole.renderables, 1);
        QCOMPARE(whole.hidden, 1);
        QCOMPARE(whole.layerKeys, 1);
        QVERIFY(!kiln_resultcheck::readTextFigures(dir.filePath("missing.ret"), &figures));
    }

    void slashPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("slashed");
        QTest::addRow("drive") << "C:\\scenes\\\\shot01\\"
                               << "C:/scenes/shot01";
        QTest::addRow("share") << "\\\\server\\share\\a.hip"
                               << "//server/share/a.hip";
        QTest::addRow("posix") << "/home//u/a.hip"
                               << "/home/u/a.hip";
    }
    void slashPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, slashed);
        QCOMPARE(kiln_analysercmd::toSlashPath(path), slashed);
    }

    void sceneFileKeepsTheShareAndUsesNativeSeparators()
    {
        QCOMPARE(kiln_scene_types::SceneFile("  /home//u\\\\scenes/a.ma ").path, QString("/home/u/scenes/a.ma"));
        QCOMPARE(kiln_scene_types::SceneFile("\\\\srv\\share\\a.max").path, QString("//srv/share/a.max"));
        Scene a;
        Scene b;
        b.SceneName = "other";
        QVERIFY(a == b);
        b.SceneId = "x";
        QVERIFY(a != b);
        QCOMPARE(a.AnalysisStatus, 1);
        QCOMPARE(a.ProgressText, QString("-"));
        QCOMPARE(a.ErrorCode, 0);
        QCOMPARE(a.CompressState, 0);
        QCOMPARE(a.SceneType + a.AutoDownload + a.stype, 0);
        QVERIFY(!a.SetParam && !a.HoudiniCal && !a.CommitAfterApply);
        QCOMPARE(a.ParamSet.sub_task_frame, QString("1"));
        QCOMPARE(a.ParamSet.blocks, 4);
        QCOMPARE(a.ParamSet.split_pixel, 2);
        QCOMPARE(a.ParamSet.from, 0);
        const kiln_scene_types::VraySetting vray;
        QCOMPARE(vray.frame_step, QString("5"));
        QCOMPARE(vray.image_scale, QString("33%"));
        QVERIFY(vray.gi_on.isEmpty() && vray.photonmap_load_filename.isEmpty());
    }

    void codeLiteralsEscapeWhatCouldBreakOut()
    {
        QCOMPARE(kiln_analysercmd::escapeCjk(QString::fromUtf8("/tmp/\xe4\xb8\xad.ret")), QString("/tmp/\\u4e2d.ret"));
        QCOMPARE(kiln_analysercmd::pythonLiteral("it's \\ here"), QString("u'it\\'s \\\\ here'"));
        QCOMPARE(kiln_analysercmd::pythonLiteral(QString::fromUtf8("\xe4\xb8\xad")), QString("u'\\u4e2d'"));
        QCOMPARE(kiln_analysercmd::quotedStringBody("a\"b\\c"), QString("a\\\"b\\\\c"));
        for (const char* bad : {"it's", "a\"b", "a/b", "a\\b", ".", "..", ""})
            QVERIFY2(!kiln_analysercmd::isUsableSceneName(QString::fromUtf8(bad)), bad);
        QVERIFY(kiln_analysercmd::isUsableSceneName("shot.final"));
    }

    void resultNameFollowsTheSceneAndTheVersion()
    {
        Scene scene;
        scene.SceneId = "abc";
        const QString a = kiln_analysercmd::resultFileName(scene, "2018");
        QCOMPARE(kiln_analysercmd::resultFileName(scene, "2018"), a);
        QVERIFY(kiln_analysercmd::resultFileName(scene, "2019") != a);
        QVERIFY(a.endsWith(".ret"));
        QCOMPARE(a.size(), 36);
    }

    void commandLinesOfEachApplication()
    {
        TestAppFolder app; // the scenes' work folders lie in its script/temp
        QTemporaryDir dir;
        kiln_analysercmd::Input input = installed2018(dir.path());
        Scene scene = droppedScene("id1", "a", "/s/a.mb", RENDER_MAYA);
        QString program;
        QStringList arguments;
        QCOMPARE(kiln_analysercmd::build(scene, input, program, arguments), kiln_analysercmd::Built);
        QCOMPARE(program, QString("/bin/maya"));
        QCOMPARE(arguments.mid(0, 4), QStringList({"-proj", "/proj", "-noAutoloadPlugins", "-command"}));
        QVERIFY(arguments.at(4).contains("from MayaProbe import *"));
        QCOMPARE(arguments.mid(5), QStringList({"-file", "/s/a.mb"}));

        // An earlier result is reused unless asked to analyse again.
        QVERIFY(leaveResult(scene.ResultFile, "{}"));
        arguments.clear();
        QCOMPARE(kiln_analysercmd::build(scene, input, program, arguments), kiln_analysercmd::Reuse);
        input.allowReuse = false;
        QCOMPARE(kiln_analysercmd::build(scene, input, program, arguments), kiln_analysercmd::Built);
        QVERIFY(QFile::exists(scene.ResultFile));

        input.project.ProjSetting.soft_version = "2019"; // not installed
        arguments.clear();
        QCOMPARE(kiln_analysercmd::build(scene, input, program, arguments), kiln_analysercmd::Failed);
        scene.SceneType = RENDER_CLARISSE;
        program = "unset";
        arguments.clear();
        QCOMPARE(kiln_analysercmd::build(scene, input, program, arguments), kiln_analysercmd::Built);
        QVERIFY(program.isEmpty());
        QCOMPARE(arguments.at(2), QString(">"));
        scene.SceneType = RENDER_MAX;
        QCOMPARE(kiln_analysercmd::build(scene, input, program, arguments), kiln_analysercmd::Failed);
        QCOMPARE(uint(scene.ErrorCode), 0x10008000u);
    }

    /// A Clarisse result is rewritten into the form the job takes, which the analyser's reader cannot read back: a
    /// Clarisse scene dropped again is analysed again, where the other applications' results are reused.
    void aClarisseSceneIsAnalysedAgain()
    {
        TestAppFolder app;
        QTemporaryDir dir;
        const kiln_analysercmd::Input input = installed2018(dir.path());
        Scene scene = droppedScene("id2", "forest", "/s/forest.project", RENDER_CLARISSE);
        QString program;
        QStringList arguments;
        QCOMPARE(kiln_analysercmd::build(scene, input, program, arguments), kiln_analysercmd::Built);
        QVERIFY(leaveResult(scene.ResultFile, "{\"application\": \"clarisse\", \"images\": []}"));
        arguments.clear();
        QCOMPARE(kiln_analysercmd::build(scene, input, program, arguments), kiln_analysercmd::Built);
    }

    void statusFileIsReadAndRemoved_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("value");
        QTest::addRow("ran to its end") << true << QByteArray("0") << 0;
        QTest::addRow("timed out") << true << QByteArray("1\n") << 1;
        QTest::addRow("failed") << true << QByteArray("  2") << 2;
        QTest::addRow("no number") << true << QByteArray() << 0;
        QTest::addRow("never written") << false << QByteArray() << -1;
    }
    void statusFileIsReadAndRemoved()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(int, value);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (present)
            QVERIFY(leaveResult(folder.filePath("7.ret"), content));
        QStringList problems;
        QCOMPARE(kiln_runner::readProcessResult(folder.path(), "7.ret", &problems), value);
        QVERIFY(!QFile::exists(folder.filePath("7.ret")));
        // A missing file is told twice: it could not be read, and not removed either.
        const QStringList expected =
            present ? QStringList() : QStringList{"open file 7.ret failed", "remove file 7.ret failed"};
        QCOMPARE(problems.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(problems.at(i).startsWith(expected.at(i) + ", "), qPrintable(problems.at(i)));
    }

    void argumentTextSplitsBackIntoTheSameArguments()
    {
        const QStringList arguments{"-c", "python \"import x;f(u'a b')\"", "", "a\"\"b", "> out", ">", "/r.ret"};
        QCOMPARE(kiln_commandline::split(kiln_runner::joinArguments(arguments)), arguments);
        QCOMPARE(kiln_commandline::split("a  \"b c\" \"\""), QStringList({"a", "b c", ""}));
    }
};

KILN_TEST_GUILESS_MAIN(TestEngineParts)
#include "TestEngineParts.moc"
