#include "kiln_analysis_result.h"
#include "kiln_commitjson.h"
#include "kiln_duplicatefiles.h"
#include "kiln_filepatterns.h"
#include "kiln_prerender.h"
#include "kiln_scenetemp.h"

#include "TestAppFolder.h"
#include "kiln_testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using kiln_scene_types::Scene;
using kiln_scene_types::SceneFile;

namespace {

SceneFile file(const QString& path, const QString& dest = QString())
{
    SceneFile f;
    f.path = path;
    f.dest_file = dest;
    return f;
}

QJsonObject jsonOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

class TestResultDocuments final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString touch(const QString& relative)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

private Q_SLOTS:
    void assignsDestinationsAndDrivers()
    {
        const QString tex = touch(QStringLiteral("maps/wood.jpg"));
        const QString scenePath = touch(QStringLiteral("s1.max"));
        touch(QStringLiteral("later/back.png"));
        Scene scene;
        scene.SceneType = 0x1000;
        scene.ProjName = QStringLiteral("P");
        scene.SceneName = QStringLiteral("S1");
        scene.OutputKey = QStringLiteral("0a1b2c");
        scene.SceneFile.path = scenePath;
        auto& r = scene.AnalysisResult;
        r.reference_file = {file(tex), file(m_dir.path()), file(m_dir.filePath("gone.png")),
                            file("//server/share/tex/a.png")};
        r.missing_file = QStringList{m_dir.filePath("later/back.png"), m_dir.filePath("LATER/back.png")};
        r.vray_setting.irradmap_load_filename = tex;
        kiln_analysis_result(&scene).switchResult(1);

        QCOMPARE(scene.SceneFile.dest_path, QString("/S1_0a1b2c/"));
        QCOMPARE(scene.SceneFile.dest_file, QString("//S1_0a1b2c//s1.max"));
        QStringList paths;
        for (const auto& f : r.reference_file)
            paths << f.path;
        QCOMPARE(paths, QStringList({tex, m_dir.filePath("later/back.png")}));
        QVERIFY(r.missing_file.contains(m_dir.filePath("gone.png")));
        QVERIFY(r.missing_file.contains("//server/share/tex/a.png"));
        QVERIFY(r.reference_file.first().dest_file.endsWith("/wood.jpg"));
        QVERIFY(r.reference_file.first().dest_path.startsWith("/S1_0a1b2c/"));
        QVERIFY(r.vray_setting.irradmap_load_filename.endsWith("/wood.jpg"));
        QVERIFY(r.vray_setting.irradmap_load_filename.startsWith("//S1_0a1b2c/"));

        // A Maya scene: drive dropped from the folder, no drivers.
        Scene maya;
        maya.SceneType = 0x2000;
        maya.AnalysisResult.reference_file = {file("D:/proj/tex/a.png")};
        kiln_analysis_result reader(&maya);
        maya.SceneFile.path = QStringLiteral("D:/proj/shot.ma");
        reader.switchResult(1);
        QVERIFY(maya.AnalysisResult.drivers.isEmpty());
        QCOMPARE(maya.SceneFile.dest_path, QString("/proj"));
    }

    void writesTheCleanedResult()
    {
        TestAppFolder app;
        const QString archive = touch(QStringLiteral("pack/s.7z"));
        Scene scene;
        scene.SceneId = QStringLiteral("42");
        scene.SceneName = QStringLiteral("..");
        kiln_analysis_result::writeResultJson(scene, false, 0); // a folder name of its own, inside the temp folder
        QVERIFY(!QFileInfo::exists(app.filePath("script/42.json")));
        QVERIFY(QFileInfo::exists(kiln_scenetemp::cleanedResultFile(scene.SceneName, scene.SceneId)));
        QVERIFY(kiln_scenetemp::sceneFolder(scene.SceneName).startsWith(app.path() + "/script/temp/"));
        scene.SceneName = QStringLiteral("s");
        scene.SceneType = 0x1000;
        scene.SceneFile.path = QStringLiteral("/w/s.max");
        scene.SceneFile.dest_path = QStringLiteral("/P/");
        scene.SceneFile.dest_file = QStringLiteral("//P//s.max");
        scene.ResultFile = QStringLiteral("/w/abc.ret");
        scene.OutputKey = QStringLiteral("1a2b3c");
        scene.AnalysisResult.reference_file = {file("/w/b.png", "/P////w/b.png"), file("/w/B.png", "/P///w/B.png"),
                                               file("/w/b.png", "/other")};
        kiln_analysis_result::writeResultJson(scene, false, 0);

        const QString path = app.filePath("script/temp/s/42.json");
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QJsonObject expected =
            jsonOf("{\"files\": [ {\"src\": \"/w/s.max\", \"dest\": \"/P/s.max\"}, {\"src\": \"/w/abc.ret\", \"dest\": "
                   "\"/ret/abc.ret\"}, {\"src\": \"/w/B.png\", \"dest\": \"/P//w/B.png\"}, {\"src\": \"/w/b.png\", "
                   "\"dest\": \"/P//w/b.png\"}], \"maxpackagetype\": 0, \"retfile\": \"/w/abc.ret\", "
                   "\"render_key\": \"1a2b3c\"}");
        QCOMPARE(QJsonDocument::fromJson(written.readAll()).object(), expected);
        written.close();

        scene.CompressState = 3;
        scene.CompressFile = archive;
        scene.SceneType = 0x2000;
        kiln_analysis_result::writeResultJson(scene, true, 1);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QJsonObject packed = QJsonDocument::fromJson(written.readAll()).object();
        QCOMPARE(packed.value("files").toArray().size(), 2);
        QCOMPARE(packed.value("files").toArray().at(0).toObject().value("dest").toString(), QString("/P//s.7z"));
        QVERIFY(!packed.contains("maxpackagetype"));
    }

    void buildsTheSubmissionDocument_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("package");
        QTest::addColumn<QString>("expected");
        const QString common = "\"auto_download\":0,\"analysis_id\":\"1234\",\"do_analysis\":true,\"download_type\":1,"
                               "\"job_name\":\"shot\",\"pool_id\":\"pool\",\"prerender_priority\":0,\"priority\":50,"
                               "\"render_path\":\"\",\"scene_file\":\"/proj/shot.ma\",\"send_mail\":false,"
                               "\"skip_rendered_frame\":false,\"tag_id\":\"p1\",\"timeout_remind\":0";
        QTest::addRow("unknown application")
            << 0 << 1 << "{" + common + ",\"guid\":\"{ID}\",\"job_load\":1,\"project_dir\":\"\"}";
        QTest::addRow("Elara")
            << 0x10000 << 1
            << "{" + common
                   + ",\"by_frame\":\"\",\"cameras\":[],\"filename_prefix\":\"\",\"frame_padding\":\"\","
                     "\"guid\":\"Elara\",\"image_format\":\"\",\"image_height\":\"\",\"image_width\":\"\","
                     "\"job_business_type\":0,\"job_load\":1,\"output_dir\":\"\\\\/srv/proj/images/shot\","
                     "\"prerender\":\"\",\"project_dir\":\"/work/proj\",\"renderer\":\"\",\"start_frame\":0,"
                     "\"stop_frame\":0,\"sub_task_frames\":\"\"}";
        QTest::addRow("3ds Max, package mode 2") << 0x1000 << 2 << "MAX";
    }
    void buildsTheSubmissionDocument()
    {
        QFETCH(int, type);
        QFETCH(int, package);
        QFETCH(QString, expected);
        Scene scene;
        scene.SceneType = type;
        scene.SceneName = QStringLiteral("shot");
        scene.ProjId = QStringLiteral("p1");
        scene.ResultFile = QStringLiteral("/t/1234.ret");
        scene.SceneFile.dest_path = QStringLiteral("\\\\srv\\proj");
        scene.SceneFile.dest_file = QStringLiteral("\\\\proj\\\\shot.ma");
        scene.ParamSet.soft_id = QStringLiteral("{ID}");
        scene.ParamSet.node_pool = QStringLiteral("pool");
        scene.ParamSet.proj_dir = QStringLiteral("D:/work/proj");
        const QString text = makeCommitJson(scene, {}, package, false, 0, QString());
        QVERIFY(!text.contains(' '));
        if (expected == QLatin1String("MAX")) {
            const QJsonObject o = jsonOf(text);
            QCOMPARE(o.value("model").toInt(), 2);
            QCOMPARE(o.value("job_load").toInt(), 2);
            QCOMPARE(o.value("project_dir").toString(), QString());
            QVERIFY(!o.contains("output_dir"));
            QVERIFY(!o.contains("analysis_path"));
            QCOMPARE(o.value("max_options").toObject(), jsonOf("{\"gi_on\":false,\"gamma_correction\":\"0\"}"));
            return;
        }
        QCOMPARE(jsonOf(text), jsonOf(expected));
        // Compact, with every object's keys in ascending order.
        QCOMPARE(text, QString::fromUtf8(QJsonDocument(jsonOf(text)).toJson(QJsonDocument::Compact)));
    }

    void writesApplicationBlocks()
    {
        Scene maya;
        maya.SceneType = 0x2000;
        kiln_scene_types::SceneSubLayer a, b, c;
        a.layer_name = "A";
        b.layer_name = "B";
        c.layer_name = "C";
        for (auto* l : {&a, &b, &c})
            l->renderable = "1";
        c.render_setting.frame_padding = "4";
        b.render_setting.select_camera = a.render_setting.select_camera = "(default)";
        c.render_setting.select_camera = "(default)";
        maya.AnalysisResult.layers = {a, b, c};
        kiln_general_types::GeneralSet general;
        general.layerop = 1;
        QJsonObject o = jsonOf(makeCommitJson(maya, general, 1, true, 2, QString()));
        const QJsonArray layers = o.value("layers").toArray();
        QCOMPARE(layers.size(), 2);
        QCOMPARE(layers.at(0).toObject().value("name").toString(), QString("A,B"));
        QCOMPARE(layers.at(0).toObject().value("render_default_camera").toBool(), true);
        QCOMPARE(o.value("render_split_by_layer").toBool(), true);
        QCOMPARE(o.value("job_business_type").toInt(), 2);
        QCOMPARE(o.value("gpu_num").toInt(), 2);
        general.layerop = 2;
        o = jsonOf(makeCommitJson(maya, general, 1, false, 0, QString()));
        QVERIFY(!o.contains("layers"));
        QCOMPARE(o.value("render_split_by_layer").toBool(), false);

        Scene max;
        max.SceneType = 0x1000;
        auto& v = max.AnalysisResult.vray_setting;
        v.gi_on = "TRUE";
        v.gi_primary_type = "0";
        v.gi_secondary_type = "3";
        v.irradmap_mode = "2";
        v.image_scale = "12.5%";
        const QJsonObject options =
            jsonOf(makeCommitJson(max, {}, 1, false, 0, QString())).value("max_options").toObject();
        QCOMPARE(options.value("gi_on").toBool(), true);
        QVERIFY(options.contains("irradmap_mode") && options.contains("lightcache_mode"));
        QVERIFY(!options.contains("photonmap_mode"));
        QCOMPARE(options.value("dependent_options").toObject(), jsonOf("{\"image_scale\":\"0.125\"}"));

        Scene clarisse;
        clarisse.SceneType = 0x10001;
        kiln_scene_types::SceneLayer image;
        image.render_setting.save_to_disk = "0";
        image.render_setting.enable_deep_output = "no";
        kiln_scene_types::SceneSubLayer layer;
        layer.render_setting.save_to_disk = "1";
        layer.render_setting.renderer_full_name = "project://scene/beauty/diffuse"; // no second "//" piece issue
        kiln_scene_types::SceneSubLayer bare;
        bare.render_setting.save_to_disk = "1";
        bare.render_setting.renderer_full_name = "diffuse";
        image.layers = {layer, bare};
        clarisse.AnalysisResult.clarisse_setting.images = {image};
        const QJsonArray entries = jsonOf(makeCommitJson(clarisse, {}, 1, false, 0, QString()))
                                       .value("clarisse_options")
                                       .toObject()
                                       .value("layers")
                                       .toArray();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).toObject().value("name").toString(), QString("scene/beauty/diffuse"));
        QCOMPARE(entries.at(1).toObject().value("name").toString(), QString());
        QCOMPARE(entries.at(0).toObject().value("sub_layer").toBool(), true);
    }

    void sendsHoudiniAndCinema4dBlocks()
    {
        Scene houdini;
        houdini.SceneType = 0x4000;
        houdini.ParamSet.soft_id = "{A-B}";
        houdini.ParamSet.sub_task_frame = "3";
        QJsonObject o = jsonOf(makeCommitJson(houdini, {}, 1, false, 0, QString()));
        QCOMPARE(o.value("houdini_options").toObject(), QJsonObject());
        QCOMPARE(o.value("guid").toString(), QString("A-B"));
        QCOMPARE(o.value("sub_task_frames").toString(), QString("3"));
        kiln_scene_types::SceneNode node;
        node.node_name = "/out/m";
        node.renderable = "1";
        node.start_frame = "1";
        node.end_frame = "9";
        node.render_type = "1";
        kiln_scene_types::SceneNode hidden = node;
        hidden.renderable = "0";
        houdini.AnalysisResult.nodes = {node, hidden};
        houdini.HoudiniCal = true;
        o = jsonOf(makeCommitJson(houdini, {}, 1, true, 4, QString()));
        const QJsonObject expectedNode = jsonOf(
            "{\"name\":\"/out/m\",\"start_frame\":1,\"stop_frame\":9,\"by_frame\":\"\",\"sub_task_frames\":\"\","
            "\"image_format\":\"exr\",\"prerender\":\"\",\"type_name\":\"\",\"output_file\":\"\",\"render_mode\":\"1\","
            "\"output_dir\":\"\",\"group\":\"\",\"attr\":\"\"}");
        QCOMPARE(o.value("houdini_options").toObject().value("nodes").toArray(), QJsonArray({expectedNode}));
        QCOMPARE(o.value("download_type").toInt(), 0);
        QCOMPARE(o.value("gpu_num").toInt(), 4);

        Scene c4d;
        c4d.SceneType = 0x8000;
        c4d.AnalysisResult.render_setting.renderer = "standard";
        c4d.ParamSet.sub_task_frame = "2";
        o = jsonOf(makeCommitJson(c4d, {}, 1, true, 2, "redshift"));
        QCOMPARE(o.value("renderer").toString(), QString("redshift"));
        QCOMPARE(o.value("job_business_type").toInt(), 2);
        QCOMPARE(o.value("sub_task_frames").toString(), QString("2"));
        o = jsonOf(makeCommitJson(c4d, {}, 1, false, 0, "redshift"));
        QCOMPARE(o.value("renderer").toString(), QString("standard"));
        QVERIFY(!o.contains("gpu_num"));

        // A scene rebuilt from an earlier job names its output folder with its key.
        Scene again = c4d;
        again.stype = 1;
        again.SceneName = "shot";
        again.OutputKey = "0a1b2c";
        again.analysis_id = "77";
        o = jsonOf(makeCommitJson(again, {}, 0, false, 0, QString()));
        QVERIFY(o.value("output_dir").toString().endsWith("/images/shot_0a1b2c"));
        QCOMPARE(o.value("stype").toInt(), 1);
        QCOMPARE(o.value("analysis_id").toString(), QString("77"));
        QCOMPARE(jsonOf(o.value("analysis_path").toString()), jsonOf("{\"reference_file\":[]}"));
    }

    void convertsServerPaths_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("out");
        QTest::addRow("drive") << "D:\\\\a\\\\b" << true << "D:/a/b";
        QTest::addRow("share kept") << "\\\\host\\share\\dir" << true << "\\/host/share/dir";
        QTest::addRow("slash share kept") << "//host/share/dir" << true << "\\/host/share/dir";
        QTest::addRow("share dropped") << "\\\\host\\share\\dir" << false << "/host/share/dir";
        QTest::addRow("mixed run") << "a\\/b" << false << "a//b";
    }
    void convertsServerPaths()
    {
        QFETCH(QString, in);
        QFETCH(bool, keep);
        QFETCH(QString, out);
        QCOMPARE(toServerPath(in, keep), out);
    }

    void makesPreRenderFrames_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("text");
        QTest::addRow("1-100") << 1 << 100 << 1 << "1,51,100";
        QTest::addRow("step 3") << 1 << 10 << 3 << "1,7,10";
        QTest::addRow("two frames") << 1 << 2 << 1 << "1,2";
        QTest::addRow("one frame") << 5 << 5 << 1 << "false";
        QTest::addRow("step 0") << 1 << 10 << 0 << "false";
        QTest::addRow("reversed") << 10 << 5 << 1 << "";
    }
    void makesPreRenderFrames()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, step);
        QFETCH(QString, text);
        QString out = QStringLiteral("unset");
        makePreRenderFrames(start, end, step, out, true);
        QCOMPARE(out, text);
    }

    void fillsPreRenderFramesByMode()
    {
        kiln_scene_types::SceneCamera camera;
        camera.start_frame = "1";
        camera.end_frame = "100";
        camera.by_frame_step = "1";
        Scene max;
        max.SceneType = 0x1000;
        camera.pre_frame = "1,5,9";
        max.AnalysisResult.render_setting.cameras << camera;
        camera.pre_frame = "false";
        max.AnalysisResult.render_setting.cameras << camera;
        Scene kept = max;
        fillPreRenderFrames(kept, 2);
        QCOMPARE(kept.AnalysisResult.render_setting.cameras.at(1).pre_frame, QString("false"));
        fillPreRenderFrames(max, 1);
        QCOMPARE(max.AnalysisResult.render_setting.cameras.at(0).pre_frame, QString("1,5,9"));
        QCOMPARE(max.AnalysisResult.render_setting.cameras.at(1).pre_frame, QString("1,51,100"));

        Scene c4d;
        c4d.SceneType = 0x8000;
        auto& rs = c4d.AnalysisResult.render_setting;
        rs.start_frame = "1";
        rs.end_frame = "10";
        rs.by_frame_step = "3";
        rs.pre_frame = "2,3";
        fillPreRenderFrames(c4d, 0);
        QCOMPARE(rs.pre_frame, QString("1,7,10"));

        Scene clarisse;
        clarisse.SceneType = 0x10001;
        kiln_scene_types::SceneLayer image;
        image.render_setting.start_frame = "1";
        image.render_setting.end_frame = "9";
        image.render_setting.by_frame_step = "1";
        kiln_scene_types::SceneSubLayer layer;
        layer.render_setting = image.render_setting;
        image.layers << layer;
        clarisse.AnalysisResult.clarisse_setting.images << image;
        fillPreRenderFrames(clarisse, 1);
        QCOMPARE(clarisse.AnalysisResult.clarisse_setting.images.at(0).render_setting.pre_frame, QString());
        QCOMPARE(clarisse.AnalysisResult.clarisse_setting.images.at(0).layers.at(0).render_setting.pre_frame,
                 QString("1,5,9"));
    }

    void findsDuplicateNames()
    {
        Scene scene;
        scene.AnalysisResult.reference_file = {file("C:\\a\\tex.png"), file("D:\\b\\Tex.PNG"), file("C:\\a\\tex.png"),
                                               file("C:\\a\\one.png")};
        scene.AnalysisResult.missing_file = QStringList{"E:\\c\\tex.png", "E:\\c\\one.png", "E:\\c\\solo.png"};
        const auto groups = findDuplicateFiles(scene);
        QCOMPARE(groups.keys(), QStringList({"tex.png"}));
        QCOMPARE(groups.value("tex.png"), QSet<QString>({"C:\\a\\tex.png", "D:\\b\\Tex.PNG", "E:\\c\\tex.png"}));
    }

    void reducesSequencesWithRegexCharacters()
    {
        const std::atomic<bool> stopped{false};
        const QSet<QString> reduced = kiln_filepatterns::reduceSequences(
            {"/s/a(1).0001.ass", "/s/a(1).0002.ass", "/s/b.ass", "/s/aX1).0003.ass"}, "ass", stopped);
        QCOMPARE(reduced.size(), 3);
        QVERIFY(reduced.contains("/s/b.ass"));
        QVERIFY(reduced.contains("/s/aX1).0003.ass"));
    }

    void searchesSequencesAndTiles()
    {
        for (const char* name : {"seq/tex.0001.exr", "seq/tex.0002.exr", "seq/tex.01.exr", "seq/tex+.0001.exr",
                                 "udim/t.1001.tif", "udim/t.1002.tif", "pr/f.0007.png", "pr/f.07.png"})
            touch(QString::fromLatin1(name));
        QStringList missing{m_dir.filePath("seq/tex.####.exr"), m_dir.filePath("udim/t.<UDIM>.tif"),
                            m_dir.filePath("pr/f.%04d.png"), m_dir.filePath("none/x.####.exr")};
        const std::atomic<bool> stopped{false};
        const QSet<QString> found = kiln_filepatterns::searchPatterns(missing, stopped);
        QCOMPARE(found, QSet<QString>({m_dir.filePath("seq/tex.0001.exr"), m_dir.filePath("seq/tex.0002.exr"),
                                       m_dir.filePath("udim/t.1001.tif"), m_dir.filePath("udim/t.1002.tif"),
                                       m_dir.filePath("pr/f.0007.png")}));
        QCOMPARE(missing, QStringList({m_dir.filePath("none/x.####.exr")}));

        QCOMPARE(kiln_filepatterns::expandTokens(m_dir.filePath("udim/t.<udim>.tif")),
                 QStringList({m_dir.filePath("udim/t.1001.tif"), m_dir.filePath("udim/t.1002.tif")}));
        QCOMPARE(kiln_filepatterns::expandTokens(m_dir.filePath("seq/<attr:x>.tex.<udim>.exr")), QStringList());
        QCOMPARE(kiln_filepatterns::expandTokens(m_dir.filePath("plain.exr")),
                 QStringList({m_dir.filePath("plain.exr")}));
    }
};

KILN_TEST_GUILESS_MAIN(TestResultDocuments)
#include "TestResultDocuments.moc"
