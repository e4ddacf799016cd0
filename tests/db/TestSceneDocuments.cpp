// The JSON documents of the scene rows: what round-trips, and the documented differences.
#include <QJsonDocument>
#include <QJsonObject>

#include "KNSceneDocuments.h"
#include "kiln_testmain.h"

using namespace kiln_scene_types;
using kiln_general_types::ProjectSetting;

class TestSceneDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paramSetRoundTrips()
    {
        ProjectSetting s;
        s.gpu = true;
        s.blocks = 8;
        s.from = 2;
        s.soft_version = QStringLiteral("2020");
        s.autoload_plugin = true;
        s.split_pixel = 9;
        const QString text = KNSceneDocuments::ProjectSettingToJson(s);
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        QVERIFY(object.value(QStringLiteral("gpu")).isBool());
        QCOMPARE(object.value(QStringLiteral("blocks")).toInt(), 8);
        QCOMPARE(object.size(), 14);
        QVERIFY(!text.contains(QLatin1Char(' ')));
        const ProjectSetting back = KNSceneDocuments::JsonToProjectSetting(text);
        QVERIFY(back.gpu);
        QCOMPARE(back.blocks, 8);
        QCOMPARE(back.from, 2);
        QCOMPARE(back.soft_version, s.soft_version);
        QCOMPARE(back.autoload_plugin, false);
        QCOMPARE(back.split_pixel, 2);
    }

    void notAnObjectGivesTheDefault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("empty") << "";
        QTest::addRow("broken") << "{\"blocks\":";
        QTest::addRow("array") << "[1,2]";
    }
    void notAnObjectGivesTheDefault()
    {
        QFETCH(QString, text);
        const ProjectSetting s = KNSceneDocuments::JsonToProjectSetting(text);
        QCOMPARE(s.sub_task_frame, QStringLiteral("1"));
        QCOMPARE(s.blocks, 4);
        const SceneResult r = KNSceneDocuments::JsonToSceneResult(text);
        QVERIFY(r.application.isEmpty());
        QCOMPARE(r.vray_setting.frame_step, QStringLiteral("5"));
    }

    void resultRoundTripsWithItsDocumentedDifferences()
    {
        SceneResult r;
        r.application = QStringLiteral("Maya");
        r.renderer_version = QStringLiteral("Arnold 6");
        r.reference_file = {{QStringLiteral("/a.png"), QStringLiteral("/d"), QStringLiteral("a.png")}};
        r.drivers = QStringList{QStringLiteral("drv")};
        r.render_setting.start_frame = QStringLiteral("1");
        SceneCamera camera;
        camera.name = QStringLiteral("persp");
        camera.filename_prefix = QStringLiteral("img");
        r.render_setting.cameras = {camera};
        r.vray_setting.gi_on = QStringLiteral("1");
        r.vray_setting.frame_step = QStringLiteral("3");
        r.vray_setting.image_scale = QStringLiteral("50%");
        SceneSubLayer layer;
        layer.layer_name = QStringLiteral("beauty");
        layer.renderable = QStringLiteral("1");
        layer.render_setting.end_frame = QStringLiteral("100");
        r.layers = {layer};
        r.errors.codes = {7, 65};
        r.errors.lack_default_layer = QStringLiteral("1");
        SceneNode node;
        node.node_name = QStringLiteral("/out/mantra");
        node.start_frame = QStringLiteral("10.5");
        node.end_frame = QStringLiteral("-2.5");
        node.render_type = QString();
        r.nodes = {node};
        SceneLayer image;
        image.render_setting.output = QStringLiteral("img.exr");
        SceneSubLayer a;
        a.layer_name = QStringLiteral("A");
        a.render_setting.lut = QStringLiteral("srgb");
        SceneSubLayer b = a;
        b.layer_name = QStringLiteral("B");
        image.layers = {a, b};
        r.clarisse_setting.images = {image};
        r.clarisse_setting.fps = QStringLiteral("24");

        const SceneResult back = KNSceneDocuments::JsonToSceneResult(KNSceneDocuments::SceneResultToJson(r));
        QCOMPARE(back.application, r.application);
        QCOMPARE(back.reference_file.value(0).dest_file, QStringLiteral("a.png"));
        QCOMPARE(back.drivers, r.drivers);
        QCOMPARE(back.render_setting.cameras.value(0).filename_prefix, QStringLiteral("img"));
        QCOMPARE(back.vray_setting.gi_on, QStringLiteral("1"));
        QCOMPARE(back.vray_setting.frame_step, QStringLiteral("5"));
        QCOMPARE(back.vray_setting.image_scale, QStringLiteral("33%"));
        QCOMPARE(back.layers.value(0).layer_name, QStringLiteral("beauty"));
        QCOMPARE(back.layers.value(0).render_setting.end_frame, QStringLiteral("100"));
        QCOMPARE(back.errors.codes, (QList<int>{7, 65}));
        QCOMPARE(back.errors.lack_default_layer, QStringLiteral("1"));
        QCOMPARE(back.nodes.value(0).start_frame, QStringLiteral("10"));
        QCOMPARE(back.nodes.value(0).end_frame, QStringLiteral("-2"));
        QCOMPARE(back.nodes.value(0).render_type, QStringLiteral("0"));
        QCOMPARE(back.clarisse_setting.images.size(), 1);
        QCOMPARE(back.clarisse_setting.images.first().render_setting.output, QStringLiteral("img.exr"));
        QCOMPARE(back.clarisse_setting.images.first().layers.size(), 2);
        QVERIFY(back.clarisse_setting.images.first().layers.at(1).layer_name.isEmpty());
        QCOMPARE(back.clarisse_setting.images.first().layers.at(1).render_setting.lut, QStringLiteral("srgb"));
        QVERIFY(back.clarisse_setting.fps.isEmpty());
    }

    void absentBlocksKeepTheirDefaults()
    {
        const SceneResult r = KNSceneDocuments::JsonToSceneResult(
            QStringLiteral("{\"errors\":{\"layers\":[\"x\"]},\"nodes\":[{\"node_name\":\"n\"}],"
                           "\"layers\":[{}],\"reference_file\":[{}]}"));
        QVERIFY(r.errors.codes.isEmpty());
        QCOMPARE(r.errors.layers, QStringList{QStringLiteral("x")});
        QCOMPARE(r.nodes.value(0).start_frame, QStringLiteral("0"));
        QVERIFY(r.layers.value(0).layer_name.isEmpty());
        QVERIFY(r.reference_file.value(0).path.isEmpty());
        QVERIFY(r.clarisse_setting.images.isEmpty());
        QCOMPARE(r.vray_setting.image_scale, QStringLiteral("33%"));
    }
};

KILN_TEST_GUILESS_MAIN(TestSceneDocuments)
#include "TestSceneDocuments.moc"
