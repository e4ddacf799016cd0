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

    // Equal parameter sets in a row share one document: a set that differs in any one member, between two equal
    // ones, still writes its own.
    void eachParamSetOfARunWritesItsOwnMembers()
    {
        ProjectSetting s;
        s.soft_version = QStringLiteral("2020");
        s.node_pool = QStringLiteral("pool-1");
        const QString first = KNSceneDocuments::ProjectSettingToJson(s);
        const QJsonObject members = QJsonDocument::fromJson(first.toUtf8()).object();
        QCOMPARE(members.size(), 14);
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            QJsonObject other = members;
            if (it.value().isBool())
                other.insert(it.key(), !it.value().toBool());
            else if (it.value().isDouble())
                other.insert(it.key(), it.value().toInt() + 1);
            else
                other.insert(it.key(), it.value().toString() + QStringLiteral("-changed"));
            const ProjectSetting changed = KNSceneDocuments::JsonToProjectSetting(
                QString::fromUtf8(QJsonDocument(other).toJson(QJsonDocument::Compact)));
            const QString written = KNSceneDocuments::ProjectSettingToJson(changed);
            QVERIFY2(QJsonDocument::fromJson(written.toUtf8()).object() == other, qPrintable(it.key()));
            QCOMPARE(KNSceneDocuments::ProjectSettingToJson(s), first);
        }
    }

    // The results of scenes not analysed yet share one document: a result with any one member set writes it.
    void aResultWithAnyOneMemberWritesIt_data()
    {
        QTest::addColumn<int>("member");
        const char* names[] = {"name",         "reference file", "analysis file", "missing file",
                               "russian file", "drivers",        "renderer",      "output",
                               "camera",       "V-Ray",          "layer",         "error code",
                               "error layer",  "lack of layer",  "node",          "Clarisse image"};
        for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i)
            QTest::addRow("%s", names[i]) << i;
    }
    void aResultWithAnyOneMemberWritesIt()
    {
        QFETCH(int, member);
        const QString nothing = KNSceneDocuments::SceneResultToJson(SceneResult());
        SceneResult r;
        const QString x = QStringLiteral("x");
        switch (member) {
        case 0:
            r.name = x;
            break;
        case 1:
            r.reference_file.append(SceneFile(x));
            break;
        case 2:
            r.analysis_file << x;
            break;
        case 3:
            r.missing_file << x;
            break;
        case 4:
            r.russian_file << x;
            break;
        case 5:
            r.drivers << x;
            break;
        case 6:
            r.render_setting.renderer = x;
            break;
        case 7:
            r.render_setting.output = x;
            break;
        case 8:
            r.render_setting.cameras.append(SceneCamera());
            break;
        case 9:
            r.vray_setting.gi_on = x;
            break;
        case 10:
            r.layers.append(SceneSubLayer());
            break;
        case 11:
            r.errors.codes << 7;
            break;
        case 12:
            r.errors.layers << x;
            break;
        case 13:
            r.errors.lack_default_layer = x;
            break;
        case 14:
            // Frames and the render type read back as whole numbers: written as such, they round-trip.
            r.nodes.append(SceneNode());
            r.nodes.last().start_frame = QStringLiteral("1");
            r.nodes.last().end_frame = QStringLiteral("2");
            r.nodes.last().render_type = QStringLiteral("0");
            break;
        default:
            r.clarisse_setting.images.append(SceneLayer());
            break;
        }
        const QString written = KNSceneDocuments::SceneResultToJson(r);
        QVERIFY(written != nothing);
        QCOMPARE(KNSceneDocuments::SceneResultToJson(KNSceneDocuments::JsonToSceneResult(written)), written);
        QCOMPARE(KNSceneDocuments::SceneResultToJson(SceneResult()), nothing);
    }
};

KILN_TEST_GUILESS_MAIN(TestSceneDocuments)
#include "TestSceneDocuments.moc"
