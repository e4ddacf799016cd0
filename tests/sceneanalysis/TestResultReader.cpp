#include "kiln_analysis_result.h"
#include "kiln_nativepath.h"
#include "kiln_rendersetting_reader.h"
#include "kiln_log.h"
#include "kiln_results_backend.h"

#include "TestAppFolder.h"
#include "kiln_testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>

using kiln_scene_types::Scene;

class TestResultReader final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    Scene parse(const QByteArray& bytes, int type = 0x2000, kiln_general_types::ProjectSetting ps = {})
    {
        Scene scene;
        scene.SceneType = type;
        scene.ResultFile = write(QStringLiteral("r.ret"), bytes);
        scene.AnalysisResult.name = QStringLiteral("previous");
        kiln_analysis_result reader(&scene);
        reader.parseResult(ps);
        return scene;
    }

private Q_SLOTS:
    // Analysed again, a scene keeps the upload folder "/<scene>_<key>/" it already has; otherwise it gets a new one.
    void keepsTheUploadFoldersKey_data()
    {
        QTest::addColumn<QString>("ownKey");
        QTest::addColumn<QString>("storedFolder");
        QTest::addColumn<QString>("kept");
        QTest::addRow("its own key") << "0a1b2c"
                                     << ""
                                     << "0a1b2c";
        QTest::addRow("the stored folder's key") << ""
                                                 << "/shot_3d4e5f/"
                                                 << "3d4e5f";
        QTest::addRow("a stored folder in Windows form") << ""
                                                         << "\\shot_3d4e5f\\"
                                                         << "3d4e5f";
        QTest::addRow("another scene's folder") << ""
                                                << "/other_3d4e5f/"
                                                << "";
        QTest::addRow("a project folder") << ""
                                          << "/Interior/"
                                          << "";
        QTest::addRow("not a key") << ""
                                   << "/shot_3d4e5f/maps/"
                                   << "";
        QTest::addRow("no folder yet") << ""
                                       << ""
                                       << "";
    }
    void keepsTheUploadFoldersKey()
    {
        QFETCH(QString, ownKey);
        QFETCH(QString, storedFolder);
        QFETCH(QString, kept);
        Scene scene;
        scene.SceneName = QStringLiteral("shot");
        scene.OutputKey = ownKey;
        scene.SceneFile.dest_path = storedFolder;
        QCOMPARE(kiln_analysis_result::keptOutputKey(scene), kept);
        scene.SceneType = 0x2000;
        scene.ResultFile = write(QStringLiteral("r.ret"), "{\"name\": \"shot.max\"}");
        kiln_analysis_result reader(&scene);
        reader.parseResult({});
        QCOMPARE(scene.OutputKey.size(), 6);
        if (!kept.isEmpty())
            QCOMPARE(scene.OutputKey, kept);
    }

    void normalizesPaths_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addRow("drive with mixed separators") << "D:/maps\\\\tex//a.png"
                                                     << "D:/maps/tex/a.png";
        QTest::addRow("share with backslashes") << "\\\\srv\\share\\a"
                                                << "//srv/share/a";
        QTest::addRow("share with slashes") << "//srv/share/a"
                                            << "//srv/share/a";
        QTest::addRow("three leading") << "\\\\\\srv\\a"
                                       << "//srv/a";
        QTest::addRow("one leading") << "/home/a"
                                     << "/home/a";
        QTest::addRow("trailing run") << "a\\\\"
                                      << "a/";
        QTest::addRow("backslash then slash is two runs") << "a\\/b"
                                                          << "a//b";
        QTest::addRow("empty") << ""
                               << "";
    }
    void normalizesPaths()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(normalizeNativePath(in), out);
    }

    void refusesBadResultFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("truncated") << QByteArray("{\"name\": \"a\", \"reference_file\": [");
        QTest::addRow("not JSON") << QByteArray("Error: scene could not be opened");
        QTest::addRow("array at the top") << QByteArray("[1, 2]");
        QTest::addRow("empty") << QByteArray();
    }
    void refusesBadResultFiles()
    {
        QFETCH(QByteArray, bytes);
        const Scene scene = parse(bytes);
        QCOMPARE(scene.AnalysisResult.name, QString("previous"));
        QVERIFY(scene.OutputKey.isEmpty());
    }

    void readsKeysByType_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::addRow("missing keys give defaults") << QByteArray("{}") << "name"
                                                    << "";
        QTest::addRow("wrong type reads empty") << QByteArray("{\"name\": 12}") << "name"
                                                << "";
        QTest::addRow("non-ASCII name") << QByteArray("{\"name\": \"\xe5\x9c\xba\xe6\x99\xaf.ma\"}") << "name"
                                        << QString::fromUtf8("\xe5\x9c\xba\xe6\x99\xaf.ma");
        QTest::addRow("Windows path with bare backslashes")
            << QByteArray("{\"directory\": \"C:\\scenes\\new\\shot\"}") << "directory"
            << "C:/scenes/new/shot";
        QTest::addRow("escaped quote survives") << QByteArray("{\"name\": \"a\\\"b\"}") << "name"
                                                << "a\"b";
        QTest::addRow("other escape becomes a slash") << QByteArray("{\"name\": \"a\\nb\"}") << "name"
                                                      << "a/nb";
        QTest::addRow("fraction cut") << QByteArray("{\"start_frame\": 1.5}") << "start"
                                      << "1";
        QTest::addRow("text frame reads 0") << QByteArray("{\"start_frame\": \"abc\"}") << "start"
                                            << "0";
        QTest::addRow("error codes with an empty part")
            << QByteArray("{\"errors\": {\"error_codes\": \"3,,7\"}}") << "codes"
            << "3,0,7";
        QTest::addRow("empty error codes") << QByteArray("{\"errors\": {\"error_codes\": \"\"}}") << "codes"
                                           << "0";
        QTest::addRow("no error codes") << QByteArray("{\"errors\": {}}") << "codes"
                                        << "";
        QTest::addRow("blocks as text") << QByteArray("{\"num_blocks\": \"6\"}") << "blocks"
                                        << "0";
        QTest::addRow("blocks as number") << QByteArray("{\"num_blocks\": 6}") << "blocks"
                                          << "6";
    }
    void readsKeysByType()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const Scene scene = parse(bytes);
        QCOMPARE(scene.OutputKey.size(), 6);
        const auto& r = scene.AnalysisResult;
        QString actual;
        if (field == QLatin1String("name"))
            actual = r.name;
        else if (field == QLatin1String("directory"))
            actual = r.directory;
        else if (field == QLatin1String("start"))
            actual = r.render_setting.start_frame;
        else if (field == QLatin1String("blocks"))
            actual = QString::number(scene.ParamSet.blocks);
        else {
            QStringList codes;
            for (int code : r.errors.codes)
                codes << QString::number(code);
            actual = codes.join(',');
        }
        QCOMPARE(actual, expected);
    }

    void readsEachApplicationsResult_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("check"); // field=value pairs joined with ";"
        QTest::addRow("Houdini") << 0x4000
                                 << QByteArray(
                                        "{\"application\": \"houdini\", \"version\": \"19.5\", \"project_path\": "
                                        "\"D:\\proj\\hip\", \"nodes\": [{\"name\": \"/out/mantra1\", "
                                        "\"start_frame\": 1, \"end_frame\": 24.0, \"by_frame\": \"2\", "
                                        "\"render_type\": 0, \"output_file\": \"a.sim\"}]}")
                                 << "application=houdini;proj_dir=D:/proj/hip;node=/out/mantra1 1 24 2 sim";
        QTest::addRow("Cinema 4D") << 0x8000
                                   << QByteArray(
                                          "{\"application\": \"cinema4d\", \"image_format\": \"png\", "
                                          "\"image_width\": 1920, \"image_height\": \"1080\", \"start_frame\": 0, "
                                          "\"end_frame\": 90, \"by_frame_step\": 1}")
                                   << "application=cinema4d;size=1920x1080;frames=0-90;proj_dir=";
        QTest::addRow("Elara") << 0x10000
                               << QByteArray(
                                      "{\"application\": \"Elara\", \"appv\": \"1.0\", \"rend_time_type\": \"4\", "
                                      "\"customer_frame\": \"1 3,8\", \"cameras\": [{\"name\": \"cam1\", "
                                      "\"renderable\": \"1\", \"width\": 640, \"height\": 480}]}")
                               << "application=Elara;version=;camera=cam1 640 480 1-3,8";
        QTest::addRow("3ds Max") << 0x1000
                                 << QByteArray(
                                        "{\"renderer_full_name\": \"V-Ray 5\", \"corona_setting\": {\"time_limit\": "
                                        "\"10\", \"pass_limit\": \"5\"}, \"vray_setting\": {\"gi_on\": \"true\", "
                                        "\"irradmap_load_filename\": \"C:\\maps\\a.vrmap\"}}")
                                 << "renderer=V-Ray 5;corona=10/5;irradmap=C:/maps/a.vrmap;gi_on=true";
        QTest::addRow("Maya") << 0x2000
                              << QByteArray("{\"layers\": [{\"layer_name\": \"masterLayer\", \"renderable\": \"1\", "
                                            "\"start_frame\": 5, \"cameras\": [{\"name\": \"persp\"}]}], \"errors\": "
                                            "{\"lack_default_layer\": \"1\", \"error_layers\": [{\"name\": \"bad\"}]}}")
                              << "layer=masterLayer 1 5 persp;errors=1 bad";
    }
    void readsEachApplicationsResult()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, check);
        const Scene scene = parse(bytes, type);
        const auto& r = scene.AnalysisResult;
        for (const QString& pair : check.split(';')) {
            const QString field = pair.section('=', 0, 0);
            const QString expected = pair.section('=', 1);
            QString actual;
            if (field == "application")
                actual = r.application;
            else if (field == "version")
                actual = r.version;
            else if (field == "proj_dir")
                actual = scene.ParamSet.proj_dir;
            else if (field == "node")
                actual = QStringList({r.nodes.first().node_name, r.nodes.first().start_frame, r.nodes.first().end_frame,
                                      r.nodes.first().by_frame_step, r.nodes.first().image_format})
                             .join(' ');
            else if (field == "size")
                actual = r.render_setting.image_width + "x" + r.render_setting.image_height;
            else if (field == "frames")
                actual = r.render_setting.start_frame + "-" + r.render_setting.end_frame;
            else if (field == "camera") {
                const auto& c = r.render_setting.cameras.first();
                actual = QStringList({c.name, c.width, c.height, c.customer_frame}).join(' ');
            } else if (field == "renderer")
                actual = r.renderer_version;
            else if (field == "corona")
                actual = r.corona_setting.time_limit + "/" + r.corona_setting.pass_limit;
            else if (field == "irradmap")
                actual = r.vray_setting.irradmap_load_filename;
            else if (field == "gi_on")
                actual = r.vray_setting.gi_on;
            else if (field == "layer") {
                const auto& l = r.layers.first();
                actual = QStringList({l.layer_name, l.renderable, l.render_setting.start_frame,
                                      l.render_setting.cameras.first().name})
                             .join(' ');
            } else if (field == "errors")
                actual = r.errors.lack_default_layer + " " + r.errors.layers.join(',');
            QCOMPARE(actual, expected);
        }
    }

    void collectsFiles()
    {
        const QString tex = write(QStringLiteral("tex/a.png"), "x");
        const QString scenePath = write(QStringLiteral("shot.ma"), "x");
        const QString missing = m_dir.filePath(QStringLiteral("gone/b.png"));
        const QByteArray doc = QStringLiteral("{\"reference_file\": [{\"path\": \"%1\"}, {\"path\": \"%1\"}, "
                                              "{\"path\": \"%2\"}, {\"path\": \"%3\"}, {\"path\": \"/x/%4.png\"}, {}],"
                                              "\"missing_file\": [{\"path\": \"%1\"}]}")
                                   .arg(QString(tex).replace('/', "\\"), scenePath, missing, QString(QChar(0x0416)))
                                   .toUtf8();
        Scene scene;
        scene.SceneType = 0x2000;
        scene.SceneFile.path = scenePath;
        scene.ResultFile = write(QStringLiteral("files.ret"), doc);
        kiln_analysis_result reader(&scene);
        reader.parseResult({});
        const auto& r = scene.AnalysisResult;
        QCOMPARE(r.reference_file.size(), 1); // the scene itself is not its own reference
        QCOMPARE(r.reference_file.first().path, tex);
        QCOMPARE(r.analysis_file.count(tex), 3);
        QVERIFY(r.missing_file.contains(missing));
        QVERIFY(r.missing_file.contains(QString()));
        QCOMPARE(r.russian_file.size(), 1);
    }

    void ordersGpuRenderNodesFirst()
    {
        const Scene scene =
            parse("{\"nodes\": [{\"name\": \"A\", \"is_gpu\": 0, \"render_type\": 1},"
                  "{\"name\": \"B\", \"is_gpu\": 1, \"render_type\": 1},"
                  "{\"name\": \"C\", \"is_gpu\": 0, \"render_type\": \"1\", \"output_file\": \"x.bgeo.sc\"},"
                  "{\"name\": \"D\", \"output_file\": \"x.BGEO.SC\"}, 5]}",
                  0x4000);
        QStringList names;
        for (const auto& node : scene.AnalysisResult.nodes)
            names << node.node_name;
        QCOMPARE(names, QStringList({"C", "A", "B", "D"}));
        QCOMPARE(scene.AnalysisResult.nodes.at(0).image_format, QString("bgeo.sc"));
        QCOMPARE(scene.AnalysisResult.nodes.at(3).image_format, QString("exr"));
    }

    void reencodesFromTheLocalCodePage()
    {
        QTextCodec* gbk = QTextCodec::codecForName("GBK");
        QVERIFY(gbk);
        QTextCodec* before = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(gbk);
        const QString name = QString::fromUtf8("\xe5\x9c\xba\xe6\x99\xaf");
        const QByteArray doc = "{\"name\": \"" + gbk->fromUnicode(name) + "\"}";
        const Scene maya = parse(doc, 0x2000);
        const Scene c4d = parse(doc, 0x8000);
        kiln_general_types::ProjectSetting plugin;
        Scene fromPlugin;
        fromPlugin.SceneType = 0x2000;
        fromPlugin.ParamSet.from = 1;
        fromPlugin.ResultFile = write(QStringLiteral("p.ret"), doc);
        kiln_analysis_result(&fromPlugin).parseResult(plugin);
        QTextCodec::setCodecForLocale(before);
        QCOMPARE(maya.AnalysisResult.name, name);
        QVERIFY(c4d.AnalysisResult.name != name);
        QVERIFY(fromPlugin.AnalysisResult.name != name);
    }

    void readsCameras_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("sketch");
        QTest::addColumn<QString>("expected"); // width|height|format|prefix|custom
        QTest::addRow("number width, block height")
            << QByteArray("{\"image_height\": 1080, \"cameras\": [{\"name\": \"cam\", \"camera_width\": 1920}]}") << 0
            << false << "1920|1080|jpg|cam|";
        QTest::addRow("design sketch keeps the camera name")
            << QByteArray("{\"output_file_prefix\": \"out\", \"cameras\": [{\"name\": \"cam\"}]}") << 0 << true
            << "|||cam|";
        QTest::addRow("prefix from the block")
            << QByteArray("{\"output_file_prefix\": \"out\", \"image_format\": \"exr\", \"cameras\": [{\"name\": "
                          "\"cam\"}]}")
            << 0 << false << "||exr|out|";
        QTest::addRow("plug-in values") << QByteArray(
            "{\"cameras\": [{\"name\": \"c\", \"img_output_format\": \"png\", \"img_output_name\": "
            "\"n\"}]}") << 1 << false << "||png|n|";
        QTest::addRow("custom frames") << QByteArray(
            "{\"rend_time_type\": \"4\", \"customer_frame\": \"1 5,7-9,10 - 12, - ,3--4--6\", "
            "\"cameras\": [{}]}") << 0 << false
                                       << "||jpg||1-5,7-9,10-12,3-6";
        QTest::addRow("no custom frames without type 4")
            << QByteArray("{\"rend_time_type\": \"1\", \"customer_frame\": \"1-5\", \"cameras\": [{}]}") << 0 << false
            << "||||";
    }
    void readsCameras()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, from);
        QFETCH(bool, sketch);
        QFETCH(QString, expected);
        kiln_scene_types::RenderSetting rs;
        readRenderSetting({from, sketch}, QJsonDocument::fromJson(block).object(), rs);
        QCOMPARE(rs.cameras.size(), 1);
        const auto& c = rs.cameras.first();
        const QStringList want = expected.split('|');
        QCOMPARE(c.width, want.at(0));
        QCOMPARE(c.height, want.at(1));
        if (!want.at(2).isEmpty())
            QCOMPARE(c.image_format, want.at(2));
        if (!want.at(3).isEmpty())
            QCOMPARE(c.filename_prefix, want.at(3));
        QCOMPARE(c.customer_frame, want.at(4));
        QCOMPARE(c.split_render, QString("false"));
    }

    void convertsClarisseInformation()
    {
        const QString dependency = write(QStringLiteral("clarisse/tex/wood.exr"), "x");
        const QString project = write(QStringLiteral("clarisse/shot.project"),
                                      "image {\n name \"beauty\"\n layer {\n  name \"diffuse\"\n"
                                      "  enable_deep_output   yes\n  save_deep_data_as \"$PDIR/deep/a.exr\"\n }\n"
                                      " layer {\n  name \"spec\"\n  save_deep_data_as \"/abs/b.exr\"\n }\n}\n");
        const QString info =
            QStringLiteral(
                "Clarisse 4.0 starting\n"
                "<project>\n<filename>/projects/shot.project</filename>\n<version>4.0</version>\n"
                "<dependencies>\n<file>%1</file>\n<file>/gone/a.exr</file>\n<file>/gone/a.exr</file>\n<file></file>\n"
                "<file>/out/beauty.exr</file>\n</dependencies>\n"
                "<image>\n<layer><name>x/first</name></layer>\n<name>project://scene/beauty</name>\n"
                "<output>/out/beauty.exr</output>\n<save_to_disk>0</save_to_disk>\n"
                "<layer>\n<name>project://scene/beauty/diffuse</name>\n<output>C:/out/frames/diffuse.exr</output>\n"
                "<save_to_disk>0</save_to_disk>\n<unknown><deep>1</deep></unknown>\n</layer>\n"
                "<layer>\n<name>project://scene/beauty/spec</name>\n<save_to_disk>true</save_to_disk>\n</layer>\n"
                "</image>\n<settings>\n<fps>24</fps>\n<texture_cache>2048</texture_cache>\n</settings>\n"
                "</project>\nrender log line\n")
                .arg(dependency);
        Scene scene;
        scene.SceneType = 0x10001;
        scene.SceneFile.path = project;
        scene.ResultFile = write(QStringLiteral("clarisse/shot.ret"), info.toUtf8());
        kiln_general_types::ProjectSetting ps;
        ps.soft_version = QStringLiteral("clarisse 4.0");
        kiln_analysis_result(&scene).parseResult(ps);

        const auto& r = scene.AnalysisResult;
        QCOMPARE(r.reference_file.size(), 1);
        QCOMPARE(r.reference_file.first().path, dependency);
        QCOMPARE(r.missing_file, QStringList({"/gone/a.exr"}));
        QCOMPARE(r.directory, QString("/projects"));
        const auto& images = r.clarisse_setting.images;
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first().render_setting.pure_name, QString("beauty"));
        QCOMPARE(images.first().layers.size(), 3);
        QCOMPARE(images.first().layers.at(0).render_setting.pure_name, QString("/first"));
        const auto& diffuse = images.first().layers.at(1).render_setting;
        QCOMPARE(diffuse.pure_name, QString("diffuse"));
        QCOMPARE(diffuse.output_name, QString("diffuse.exr"));
        QCOMPARE(diffuse.enable_deep_output, QString("yes"));
        QCOMPARE(diffuse.save_deep_data_as, QString("/projects/deep/a.exr"));
        QCOMPARE(diffuse.save_deep_data_as_name, QString("a.exr"));
        QCOMPARE(images.first().layers.at(2).render_setting.save_deep_data_as, QString("/abs/b.exr"));
        QCOMPARE(r.clarisse_setting.fps, QString("24"));
        QVERIFY(r.render_setting.save_to_disk_found); // the deep output counts; "true" would not
        QCOMPARE(scene.ParamSet.proj_dir, m_dir.filePath(QStringLiteral("clarisse")));

        // The result file now holds the converted document; reading it again takes the JSON branch.
        Scene again;
        again.SceneType = 0x10001;
        again.SceneFile.path = project;
        again.ResultFile = scene.ResultFile;
        kiln_analysis_result(&again).parseResult(ps);
        QCOMPARE(again.AnalysisResult.version, QString("4.0"));
        QCOMPARE(again.AnalysisResult.name, QString("/projects/shot.project"));
        QVERIFY(again.AnalysisResult.reference_file.isEmpty());
        QVERIFY(again.AnalysisResult.renderer_version.isEmpty());
        QCOMPARE(again.AnalysisResult.clarisse_setting.images.first().layers.size(), 3);
        QVERIFY(!again.AnalysisResult.render_setting.save_to_disk_found);
    }

    void expandsAndRewritesInSequenceMode()
    {
        TestAppFolder app;
        QFile ini(app.iniFile());
        QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
        ini.write("\n[kiln.general]\nAssNoorSequence=2\n");
        ini.close();
        for (const char* name : {"seq/t(1).1001.tif", "seq/t(1).1002.tif", "seq/f.0001.exr", "seq/f.0002.exr",
                                 "seq/f.0001.exx", "seq/m.0_0.tif", "seq/m.1_1.tif"})
            write(QString::fromLatin1(name), "x");
        const QString tile = m_dir.filePath("seq/t(1).<udim>.tif");
        const QString uv = m_dir.filePath("seq/m.<u>_<v>.tif");
        const QString longer(2000, QLatin1Char(' '));
        const QByteArray doc = QStringLiteral("{\"reference_file\": [], \"missing_file\": [{\"path\": \"%1\"}, "
                                              "{\"path\": \"%2\"}, {\"path\": \"%4\"}], \"padding\": \"%3\"}")
                                   .arg(tile, m_dir.filePath("seq/f.####.exr"), longer, uv)
                                   .toUtf8();
        Scene scene;
        scene.SceneType = 0x2000;
        scene.ResultFile = write(QStringLiteral("seq.ret"), doc);
        kiln_analysis_result reader(&scene);
        QCOMPARE(reader.sequenceMode(), 2);
        reader.parseResult({});
        QCOMPARE(scene.AnalysisResult.missing_file.size(), 3);
        // The padding key keeps the file long; the rewrite below must leave no trace of it beyond the document.
        QFile::resize(scene.ResultFile, QFileInfo(scene.ResultFile).size());
        QSignalSpy logs(&reader, &kiln_analysis_result::sigLog);
        reader.checkMissingFiles(QStringLiteral("7zz"), m_dir.path());

        QStringList references;
        for (const auto& file : scene.AnalysisResult.reference_file)
            references << file.path;
        references.sort();
        QCOMPARE(references, QStringList({m_dir.filePath("seq/f.0001.exr"), m_dir.filePath("seq/f.0002.exr"),
                                          m_dir.filePath("seq/t(1).1001.tif"), m_dir.filePath("seq/t(1).1002.tif")}));
        QCOMPARE(scene.AnalysisResult.missing_file, QStringList({uv})); // "<u>" is no search pattern
        bool listed = false;
        for (const auto& call : logs)
            listed = listed || call.at(0).toString().startsWith("after search added: ");
        QVERIFY(listed);

        QFile rewritten(scene.ResultFile);
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(rewritten.readAll()).object();
        QVERIFY(!root.isEmpty());
        const QJsonArray missing = root.value("missing_file").toArray();
        QCOMPARE(missing.size(), 2); // the tile name stands for its two tiles
        QCOMPARE(missing.at(1).toObject().value("path").toString(), m_dir.filePath("seq/m.1_1.tif"));
        QCOMPARE(root.value("reference_file").toArray().size(), 4);
        QVERIFY(root.contains("padding"));
    }

    void servesTheEngineThroughItsSeam()
    {
        Scene scene;
        scene.SceneType = 0x2000;
        scene.ResultFile =
            write(QStringLiteral("seam.ret"), "{\"name\": \"seam\", \"missing_file\": [{\"path\": \"/gone\"}]}");
        const std::unique_ptr<kiln_result_reader> reader = kiln_results_backend::instance().createReader(&scene);
        QSignalSpy logs(reader.get(), &kiln_result_reader::sigLog);
        reader->parseResult({});
        reader->checkMissingFiles(QStringLiteral("7zz"), m_dir.path());
        reader->switchResult(1);
        QCOMPARE(scene.AnalysisResult.name, QString("seam"));
        QCOMPARE(scene.AnalysisResult.missing_file, QStringList({"/gone"}));
        QVERIFY(!logs.isEmpty());
        QCOMPARE(QString::fromWCharArray(logs.first().at(1).value<const wchar_t*>()), QString("kiln_analysisresult"));
    }

    void readsRedshiftSettings_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("args");
        const QString cwd = QDir::currentPath();
        // Without a command, the program the build ships in the application folder's "rs" (the test's own folder).
        QTest::addRow("defaults") << "" << -1 << "<app>/rs/redshiftCmdLine"
                                  << "printdependencies";
        QTest::addRow("relative command") << "RsCommand=/tools/rs.exe\n"
                                          << -1 << cwd + "/tools/rs.exe"
                                          << "printdependencies";
        QTest::addRow("full path") << "RsCommand=/tools/rs.exe\nRsCommandSearchMode=0\nRsAnalysisLevel=2\n"
                                   << 2 << "/tools/rs.exe"
                                   << "printdependencies";
        QTest::addRow("mode not a number") << "RsCommand=/tools/rs.exe\nRsCommandSearchMode=abc\nRsCommandArgs=\n"
                                           << -1 << "/tools/rs.exe"
                                           << "";
    }
    void readsRedshiftSettings()
    {
        QFETCH(QString, ini);
        QFETCH(int, level);
        QFETCH(QString, command);
        QFETCH(QString, args);
        TestAppFolder app;
        QFile file(app.iniFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[redshift]\n" + ini).toUtf8());
        file.close();
        Scene scene;
        const kiln_analysis_result reader(&scene);
        QCOMPARE(reader.rsAnalysisLevel(), level);
        QCOMPARE(reader.rsCommand(), QString(command).replace("<app>", app.path()));
        QCOMPARE(reader.rsCommandArgs(), args);
    }
};

KILN_TEST_GUILESS_MAIN(TestResultReader)
#include "TestResultReader.moc"
