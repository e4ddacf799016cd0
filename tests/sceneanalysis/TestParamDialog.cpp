#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "DialogFixture.h"
#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "kiln_paramset.h"
#include "kiln_row_clarisseitem.h"
#include "kiln_row_item.h"
#include "kiln_testmain.h"

using namespace kiln_scene_types;

namespace {

SceneCamera camera(const QString& name, const QString& renderable)
{
    SceneCamera c;
    c.name = name;
    c.renderable = renderable;
    c.width = QStringLiteral("1920");
    c.height = QStringLiteral("1080");
    c.start_frame = QStringLiteral("1");
    c.end_frame = QStringLiteral("10");
    c.by_frame_step = QStringLiteral("1");
    c.pre_frame = QStringLiteral("false");
    c.split_block = QStringLiteral("0");
    c.image_format = QStringLiteral("exr");
    c.filename_prefix = QStringLiteral("beauty");
    return c;
}

Scene maxScene()
{
    Scene scene;
    scene.SceneId = QStringLiteral("s1");
    scene.SceneType = 0x1000;
    scene.SceneFile.path = QStringLiteral("/scenes/shot_010.max");
    scene.AnalysisResult.render_setting.cameras = {camera(QStringLiteral("CamA"), QStringLiteral("1")),
                                                   camera(QStringLiteral("CamB"), QStringLiteral("0"))};
    return scene;
}

SceneSubLayer layer(const QString& name, const QString& renderable)
{
    SceneSubLayer l;
    l.layer_name = name;
    l.renderable = renderable;
    l.render_setting.start_frame = QStringLiteral("1");
    l.render_setting.end_frame = QStringLiteral("50");
    l.render_setting.by_frame_step = QStringLiteral("1");
    l.render_setting.pre_frame = QStringLiteral("false");
    l.render_setting.image_width = QStringLiteral("1280");
    l.render_setting.image_height = QStringLiteral("720");
    l.render_setting.cameras = {camera(QStringLiteral("persp"), QStringLiteral("0")),
                                camera(QStringLiteral("shotCam"), QStringLiteral("1"))};
    return l;
}

SceneNode node(const QString& name, const QString& renderType, const QString& group)
{
    SceneNode n;
    n.node_name = name;
    n.renderable = QStringLiteral("1");
    n.start_frame = QStringLiteral("1");
    n.end_frame = QStringLiteral("24");
    n.by_frame_step = QStringLiteral("1");
    n.pre_frame = QStringLiteral("false");
    n.render_type = renderType;
    n.group = group;
    return n;
}

// Every field of a camera, to compare whole records.
QStringList fields(const SceneCamera& c)
{
    return {c.name,         c.renderable,    c.width,          c.height,         c.instance,     c.start_frame,
            c.end_frame,    c.by_frame_step, c.customer_frame, c.rend_time_type, c.pre_frame,    c.sub_task_frame,
            c.split_render, c.split_block,   c.is_region,      c.frame,          c.image_format, c.filename_prefix};
}

QLineEdit* edit(QWidget* parent, const char* name)
{
    return parent->findChild<QLineEdit*>(QString::fromLatin1(name));
}

} // namespace

/// The render-parameter dialog of every application kind, driven as a user would through its modal loop.
class TestParamDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_app.isValid()); }

    void unknownApplicationShowsNothing()
    {
        Scene scene = maxScene();
        scene.SceneType = 0x1234;
        kiln_paramset dialog({}, &scene, {}, nullptr);
        QCOMPARE(dialog.run(), 0);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!scene.SetParam);
    }

    // A duplicated job has no local file: the title names its file on the farm or its scene name, never a bare dash.
    // The title names the scene file's last part, whatever else the scene knows.
    void titleNamesTheSceneFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("destFile");
        QTest::addColumn<QString>("sceneName");
        QTest::addColumn<QString>("shown");
        QTest::addRow("analysed scene") << "/scenes/shot_010.max"
                                        << ""
                                        << "shot_010"
                                        << "shot_010.max";
        QTest::addRow("windows path") << "D:\\scenes\\shot_020.max"
                                      << ""
                                      << "shot_020"
                                      << "shot_020.max";
        QTest::addRow("duplicated job") << ""
                                        << "/jobs/shot/shot.max"
                                        << "shot"
                                        << "";
    }

    void titleNamesTheSceneFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, destFile);
        QFETCH(QString, sceneName);
        QFETCH(QString, shown);
        Scene scene = maxScene();
        scene.SceneFile.path = path;
        scene.SceneFile.dest_file = destFile;
        scene.SceneName = sceneName;
        kiln_paramset dialog({}, &scene, {}, nullptr);
        QString name;
        QString dash;
        whileModal("kiln_paramset", [&](QWidget* d) {
            name = d->findChild<QLabel*>(QStringLiteral("label_sceneName"))->text();
            auto* label = d->findChild<QLabel*>(QStringLiteral("label_24"));
            dash = label->isVisibleTo(d) ? label->text() : QString();
            click(d, "btn_close");
        });
        dialog.run();
        QCOMPARE(name, shown);
        QCOMPARE(dash, QString("-"));
    }

    void maxEditsCamerasAndWritesBack()
    {
        Scene scene = maxScene();
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) {
            const auto rows = listRows<kiln_row_item>(d);
            QCOMPARE(rows.size(), 2);
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("btnVRaySet"))->isVisibleTo(d));
            QCOMPARE(rows.at(0)->checkState(), int(Qt::Checked));
            edit(rows.at(0), "lineEdit_endFrame")->setText(QStringLiteral("20"));
            edit(rows.at(0), "lineEdit_outFielName")->setText(QStringLiteral("  final  "));
            rows.at(0)->findChild<QComboBox*>(QStringLiteral("comboBox_blocks"))->setCurrentText(QStringLiteral("4"));
            click(d, "btn_ok");
        });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QVERIFY(scene.SetParam);
        QVERIFY(!scene.CommitAfterApply);
        const SceneCamera& a = scene.AnalysisResult.render_setting.cameras.at(0);
        QCOMPARE(a.end_frame, QStringLiteral("20"));
        QCOMPARE(a.filename_prefix, QStringLiteral("final"));
        QCOMPARE(a.split_block, QStringLiteral("4"));
        QCOMPARE(a.split_render, QStringLiteral("true"));
        QCOMPARE(a.image_format, QStringLiteral("exr"));
        QCOMPARE(scene.AnalysisResult.render_setting.cameras.at(1).renderable, QStringLiteral("0"));
    }

    void maxRefusesBadRows_data()
    {
        QTest::addColumn<int>("cameraIndex");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addRow("no renderable camera") << 0 << "renderable"
                                              << "0"
                                              << "No selected camera!";
        QTest::addRow("empty step") << 0 << "by_frame_step"
                                    << ""
                                    << "Camera[CamA]'s frame-step invalid!";
        QTest::addRow("colon in an unrendered camera's output")
            << 1 << "filename_prefix"
            << "a:b"
            << "Output filename is empty or contains special characters(\\/<>:*?\"|)!";
        QTest::addRow("backslash in output") << 0 << "filename_prefix"
                                             << "a\\b"
                                             << "Output filename is empty or contains special characters(\\/<>:*?\"|)!";
        QTest::addRow("empty output") << 0 << "filename_prefix"
                                      << ""
                                      << "Output filename is empty or contains special characters(\\/<>:*?\"|)!";
        QTest::addRow("illegal custom frames") << 1 << "customer_frame"
                                               << "1-10x0"
                                               << "The custom frame sequence is illegal.";
        QTest::addRow("pre-render frame outside the range") << 0 << "pre_frame"
                                                            << "1,5,12"
                                                            << "Pre-rendered frames are not in the set range!";
    }

    void maxRefusesBadRows()
    {
        QFETCH(int, cameraIndex);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Scene scene = maxScene();
        SceneCamera& c = scene.AnalysisResult.render_setting.cameras[cameraIndex];
        if (field == QLatin1String("renderable"))
            c.renderable = value;
        else if (field == QLatin1String("by_frame_step"))
            c.by_frame_step = value;
        else if (field == QLatin1String("filename_prefix"))
            c.filename_prefix = value;
        else if (field == QLatin1String("pre_frame"))
            c.pre_frame = value;
        else if (field == QLatin1String("customer_frame")) {
            c.customer_frame = value;
            c.rend_time_type = QStringLiteral("4");
        }
        kiln_general_types::GeneralSet general;
        general.prerender = true;
        MessageBoxCapture capture;
        bool stayedOpen = false;
        kiln_paramset dialog({}, &scene, general, nullptr);
        whileModal("kiln_paramset", [&stayedOpen](QWidget* d) {
            click(d, "btnSubmit");
            stayedOpen = d->isVisible();
            click(d, "btn_close");
        });
        QCOMPARE(dialog.run(), int(QDialog::Rejected));
        QVERIFY(stayedOpen);
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().first().text, message);
        // The message box as it is made.
        QCOMPARE(capture.shown().first().visibleButtons, (QStringList{"btn_ok", "btn_cancel"}));
        QVERIFY(!scene.CommitAfterApply);
        QVERIFY(!scene.SetParam);
    }

    void submitAcceptsAndMarksTheScene()
    {
        Scene scene = maxScene();
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) { click(d, "btnSubmit"); });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QVERIFY(scene.CommitAfterApply);
        QVERIFY(scene.SetParam);
    }

    void eachButtonDoesItsOwnThing_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("byDefault");
        // An analysed scene is kept (OK) or kept and submitted (Submit); a scene rebuilt from an earlier job is
        // submitted whenever its dialog is accepted, so a second button would do the same thing.
        QTest::newRow("analysed scene") << 0 << QStringList{"btnVRaySet", "btnSubmit", "btn_ok"}
                                        << QStringLiteral("btn_ok");
        QTest::newRow("earlier job again")
            << 1 << QStringList{"btnVRaySet", "btnSubmit"} << QStringLiteral("btnSubmit");
    }

    void eachButtonDoesItsOwnThing()
    {
        Scene scene = maxScene();
        QFETCH(int, stype);
        scene.stype = stype;
        QFETCH(QStringList, shown);
        QFETCH(QString, byDefault);
        QStringList visible;
        QString defaultButton;
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [&](QWidget* d) {
            for (QPushButton* button : d->findChild<QWidget*>("gbx_btn")->findChildren<QPushButton*>()) {
                if (button->isVisible())
                    visible << button->objectName();
                if (button->isDefault())
                    defaultButton = button->objectName();
            }
            // Return presses the default button, which accepts the scene's rows.
            QTest::keyClick(d, Qt::Key_Return);
        });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QCOMPARE(visible, shown);
        QCOMPARE(defaultButton, byDefault);
        QVERIFY(scene.SetParam);
    }

    void cancelKeepsTheBlocksAppliedToAll()
    {
        Scene scene = maxScene();
        scene.ParamSet.design_sketch = true;
        scene.ParamSet.blocks = 4;
        scene.ParamSet.split_render = true;
        scene.AnalysisResult.vray_setting.gi_on = QStringLiteral("TRUE");
        const Scene before = scene;
        int blocksWhileOpen = -1;
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [&](QWidget* d) {
            d->findChild<QComboBox*>(QStringLiteral("cmbMaxNodesGlobal"))->setCurrentText(QStringLiteral("8"));
            click(d, "btnOkGlobal");
            blocksWhileOpen = scene.ParamSet.blocks;
            edit(listRows<kiln_row_item>(d).at(0), "lineEdit_outFielName")->setText(QStringLiteral("changed"));
            click(d, "btn_close");
        });
        QCOMPARE(dialog.run(), int(QDialog::Rejected));
        QCOMPARE(blocksWhileOpen, 8);
        // The bar stored its blocks at once; the rows' own edits are dropped.
        QCOMPARE(scene.ParamSet.blocks, 8);
        QCOMPARE(scene.ParamSet.split_render, true);
        QCOMPARE(scene.ParamSet.design_sketch, true);
        for (int i = 0; i < before.AnalysisResult.render_setting.cameras.size(); ++i)
            QCOMPARE(fields(scene.AnalysisResult.render_setting.cameras.at(i)),
                     fields(before.AnalysisResult.render_setting.cameras.at(i)));
        QCOMPARE(scene.AnalysisResult.vray_setting.gi_on, QStringLiteral("TRUE"));
        QVERIFY(!scene.SetParam);
        QVERIFY(!scene.CommitAfterApply);
    }

    void escapeRejectsWithoutWriting()
    {
        Scene scene;
        scene.SceneType = 0x4000;
        scene.ParamSet.blocks = 3;
        scene.AnalysisResult.nodes = {node(QStringLiteral("/out/a"), QStringLiteral("1"), QString())};
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) {
            edit(listRows<kiln_row_item>(d).at(0), "lineEdit_endFrame")->setText(QStringLiteral("99"));
            edit(listRows<kiln_row_item>(d).at(0), "priority_lineEdit")->setText(QStringLiteral("9"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QCOMPARE(dialog.run(), int(QDialog::Rejected));
        QCOMPARE(scene.AnalysisResult.nodes.at(0).end_frame, QStringLiteral("24"));
        QCOMPARE(scene.AnalysisResult.nodes.at(0).group, QString());
        QCOMPARE(scene.ParamSet.blocks, 3);
        QVERIFY(!scene.SetParam);
    }

    void designSketchTakesTheLargestBlockCount()
    {
        Scene scene = maxScene();
        scene.ParamSet.design_sketch = true;
        scene.AnalysisResult.render_setting.cameras[0].split_block = QStringLiteral("2");
        scene.AnalysisResult.render_setting.cameras[1].split_block = QStringLiteral("6");
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) {
            QVERIFY(!d->findChild<QLineEdit*>(QStringLiteral("lneStartFrameGlobal"))->isVisibleTo(d));
            auto* spin = listRows<kiln_row_item>(d).at(0)->findChild<QSpinBox*>(QStringLiteral("spinBox_xgt_frame"));
            spin->setValue(25);
            click(d, "btn_ok");
        });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QCOMPARE(scene.ParamSet.blocks, 6);
        QVERIFY(scene.ParamSet.split_render);
        const SceneCamera& a = scene.AnalysisResult.render_setting.cameras.at(0);
        QCOMPARE(a.start_frame, QStringLiteral("25"));
        QCOMPARE(a.end_frame, QStringLiteral("25"));
        QCOMPARE(a.by_frame_step, QStringLiteral("1"));
        QCOMPARE(a.pre_frame, QStringLiteral("false"));
    }

    void mayaLayersTakeTheGlobalBar()
    {
        Scene scene;
        scene.SceneType = 0x2000;
        scene.AnalysisResult.render_setting.by_frame_step = QStringLiteral("2");
        scene.AnalysisResult.render_setting.cameras = {camera(QStringLiteral("shotCam"), QStringLiteral("1"))};
        scene.AnalysisResult.layers = {layer(QStringLiteral("fg"), QStringLiteral("1")),
                                       layer(QStringLiteral("MASTERLAYER"), QStringLiteral("1")),
                                       layer(QStringLiteral("bg"), QStringLiteral("0"))};
        kiln_general_types::GeneralSet general;
        general.prerender = true;
        kiln_paramset dialog({}, &scene, general, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) {
            const auto rows = listRows<kiln_row_item>(d);
            QCOMPARE(rows.size(), 3);
            QCOMPARE(rows.at(0)->findChild<QCheckBox*>(QStringLiteral("checkBox_row"))->toolTip(),
                     QStringLiteral("MASTERLAYER"));
            QCOMPARE(rows.at(0)->checkState(), int(Qt::Unchecked));
            QCOMPARE(edit(d, "lneStepGlobal")->text(), QStringLiteral("2"));
            edit(d, "lneStartFrameGlobal")->setText(QStringLiteral("10"));
            edit(d, "lneEndFrameGlobal")->setText(QStringLiteral("20"));
            d->findChild<QComboBox*>(QStringLiteral("cmbCameraGlobal"))->setCurrentText(QStringLiteral("shotCam"));
            edit(d, "lnePrerend1Global")->setText(QStringLiteral("10"));
            edit(d, "lnePrerend2Global")->setText(QStringLiteral("20"));
            click(d, "btnOkGlobal");
            click(d, "btn_ok");
        });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        const SceneSubLayer& fg = scene.AnalysisResult.layers.at(0);
        QCOMPARE(fg.render_setting.start_frame, QStringLiteral("10"));
        QCOMPARE(fg.render_setting.end_frame, QStringLiteral("20"));
        QCOMPARE(fg.render_setting.by_frame_step, QStringLiteral("2"));
        QCOMPARE(fg.render_setting.select_camera, QStringLiteral("shotCam"));
        QCOMPARE(fg.render_setting.pre_frame, QStringLiteral("10,20"));
        const SceneSubLayer& master = scene.AnalysisResult.layers.at(1);
        QCOMPARE(master.renderable, QStringLiteral("0"));
        QCOMPARE(master.render_setting.start_frame, QStringLiteral("1"));
        // Left alone, the master layer keeps the camera the analysis found renderable.
        QCOMPARE(master.render_setting.select_camera, QStringLiteral("shotCam"));
        QCOMPARE(scene.AnalysisResult.layers.at(2).render_setting.start_frame, QStringLiteral("1"));
    }

    void globalBarRefusesBadRanges_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("pre");
        QTest::addColumn<QString>("message");
        QTest::addRow("start after end") << "10"
                                         << "5"
                                         << ""
                                         << "start frame is greater than the end frame!";
        QTest::addRow("over 9999 frames") << "1"
                                          << "10000"
                                          << ""
                                          << "Frame range is over 9999!";
        QTest::addRow("empty end without camera") << "1"
                                                  << ""
                                                  << ""
                                                  << "start frame/end frame/step frame is empty!";
        QTest::addRow("pre-render frame off the step") << "1"
                                                       << "9"
                                                       << "2"
                                                       << "Pre-rendered frames are not in the set range!";
        QTest::addRow("9999 frames pass") << "1"
                                          << "9999"
                                          << ""
                                          << "";
    }

    void globalBarRefusesBadRanges()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, pre);
        QFETCH(QString, message);
        Scene scene = maxScene();
        MessageBoxCapture capture;
        QStringList rowEnds;
        kiln_paramset dialog({}, &scene, {}, nullptr);
        QSignalSpy pushed(&dialog, &kiln_paramset::sigGlobalSettingsFrame);
        whileModal("kiln_paramset", [&](QWidget* d) {
            edit(d, "lneStartFrameGlobal")->setText(start);
            edit(d, "lneEndFrameGlobal")->setText(end);
            edit(d, "lneStepGlobal")->setText(QStringLiteral("2"));
            edit(d, "lnePrerend1Global")->setText(pre);
            click(d, "btnOkGlobal");
            for (kiln_row_item* row : listRows<kiln_row_item>(d))
                rowEnds.append(edit(row, "lineEdit_endFrame")->text());
            click(d, "btn_close");
        });
        dialog.run();
        QCOMPARE(capture.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(capture.shown().first().text, message);
        QCOMPARE(pushed.count(), message.isEmpty() ? 1 : 0);
        // Only the checked row (CamA) follows the bar.
        QCOMPARE(rowEnds, message.isEmpty() ? QStringList({end, QStringLiteral("10")})
                                            : QStringList({QStringLiteral("10"), QStringLiteral("10")}));
    }

    void houdiniNodesCarryTheirOrder()
    {
        Scene scene;
        scene.SceneType = 0x4000;
        scene.AnalysisResult.nodes = {node(QStringLiteral("/out/a"), QStringLiteral("0"), QString()),
                                      node(QStringLiteral("/out/b"), QStringLiteral("1"), QStringLiteral("5")),
                                      node(QStringLiteral("/out/c"), QStringLiteral("0"), QString())};
        scene.AnalysisResult.nodes[2].renderable = QStringLiteral("true");
        QStringList shownOrders;
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [&](QWidget* d) {
            const auto rows = listRows<kiln_row_item>(d);
            for (kiln_row_item* row : rows) {
                shownOrders.append(edit(row, "priority_lineEdit")->text());
                QCOMPARE(row->checkState(), int(Qt::Checked));
            }
            edit(rows.at(2), "priority_lineEdit")->setText(QStringLiteral("7"));
            edit(rows.at(0), "lineEdit_step")->setText(QString());
            click(d, "btn_ok");
            edit(rows.at(0), "lineEdit_step")->setText(QStringLiteral("2"));
            click(d, "btn_ok");
        });
        MessageBoxCapture capture;
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QCOMPARE(shownOrders, QStringList({"1", "5", "3"}));
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().first().text, QStringLiteral("Node[/out/a]'s frame-step invalid!"));
        const QList<SceneNode>& nodes = scene.AnalysisResult.nodes;
        QCOMPARE(nodes.at(0).group, QStringLiteral("1"));
        QCOMPARE(nodes.at(0).by_frame_step, QStringLiteral("2"));
        QCOMPARE(nodes.at(1).group, QStringLiteral("5"));
        QCOMPARE(nodes.at(2).group, QStringLiteral("7"));
        QCOMPARE(nodes.at(2).renderable, QStringLiteral("1"));
    }

    void houdiniWithoutResolveNodesShowsNoOrder()
    {
        Scene scene;
        scene.SceneType = 0x4000;
        scene.AnalysisResult.nodes = {node(QStringLiteral("/out/a"), QStringLiteral("0"), QStringLiteral("3"))};
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) {
            QLineEdit* order = edit(listRows<kiln_row_item>(d).at(0), "priority_lineEdit");
            QCOMPARE(order->text(), QStringLiteral("0"));
            QVERIFY(!order->isEnabled());
            click(d, "btn_ok");
        });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QCOMPARE(scene.AnalysisResult.nodes.at(0).group, QStringLiteral("3"));
    }

    void cinema4dEditsTheWholeScene()
    {
        Scene scene;
        scene.SceneType = 0x8000;
        RenderSetting& rs = scene.AnalysisResult.render_setting;
        rs.start_frame = QStringLiteral("1");
        rs.end_frame = QStringLiteral("100");
        rs.by_frame_step = QStringLiteral("1");
        rs.sub_task_frame = QStringLiteral("5");
        rs.image_width = QStringLiteral("800");
        rs.image_height = QStringLiteral("600");
        kiln_general_types::GeneralSet general;
        general.prerender = true;
        QStringList proposed;
        kiln_paramset dialog({}, &scene, general, nullptr);
        whileModal("kiln_paramset", [&](QWidget* d) {
            kiln_row_item* row = listRows<kiln_row_item>(d).at(0);
            QVERIFY(!row->findChild<QCheckBox*>(QStringLiteral("checkBox_row"))->isVisibleTo(row));
            QCOMPARE(edit(row, "lineEdit_subTask")->text(), QStringLiteral("5"));
            proposed = row->preRenderFrames();
            edit(row, "lineEdit_endFrame")->setText(QStringLiteral("40"));
            Q_EMIT edit(row, "lineEdit_endFrame")->editingFinished();
            row->findChild<QSpinBox*>(QStringLiteral("spinBox_w"))->setValue(1024);
            click(d, "btn_ok");
        });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QCOMPARE(proposed, QStringList({"1", "51", "100"}));
        QCOMPARE(rs.end_frame, QStringLiteral("40"));
        QCOMPARE(rs.pre_frame, QStringLiteral("1,21,40"));
        QCOMPARE(rs.image_width, QStringLiteral("1024"));
        QVERIFY(scene.SetParam);
    }

    void elaraNeedsACheckedCamera()
    {
        Scene scene = maxScene();
        scene.SceneType = 0x10000;
        MessageBoxCapture capture;
        kiln_paramset dialog({}, &scene, {}, nullptr);
        QSignalSpy pushed(&dialog, &kiln_paramset::sigGlobalSettingsFrame);
        whileModal("kiln_paramset", [](QWidget* d) {
            QVERIFY(!d->findChild<QWidget*>(QStringLiteral("gbx_global"))->isEnabled());
            const auto rows = listRows<kiln_row_item>(d);
            for (kiln_row_item* row : rows)
                row->setCheckState(Qt::Unchecked, true);
            click(d, "btn_ok");
            rows.at(1)->setCheckState(Qt::Checked, true);
            rows.at(1)->findChild<QComboBox*>(QStringLiteral("comboBox_format"))->setCurrentText(QStringLiteral("png"));
            click(d, "btn_ok");
        });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().first().text, QStringLiteral("No selected camera!"));
        QCOMPARE(pushed.count(), 0);
        QCOMPARE(scene.AnalysisResult.render_setting.cameras.at(1).renderable, QStringLiteral("1"));
        QCOMPARE(scene.AnalysisResult.render_setting.cameras.at(1).image_format, QStringLiteral("png"));
    }

    void clarisseAcceptanceIsAnnouncedLikeTheOthers()
    {
        Scene scene;
        scene.SceneType = 0x10001;
        SceneLayer image;
        image.render_setting.pure_name = QStringLiteral("beauty");
        image.render_setting.save_to_disk = QStringLiteral("1");
        image.render_setting.start_frame = QStringLiteral("1");
        image.render_setting.end_frame = QStringLiteral("10");
        image.render_setting.by_frame_step = QStringLiteral("1");
        SceneSubLayer diffuse;
        diffuse.render_setting = image.render_setting;
        diffuse.render_setting.pure_name = QStringLiteral("diffuse");
        diffuse.render_setting.save_to_disk = QStringLiteral("0");
        image.layers = {diffuse};
        scene.AnalysisResult.clarisse_setting.images = {image};
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) {
            const auto rows = listRows<kiln_row_clarisseitem>(d);
            QCOMPARE(rows.size(), 2);
            QVERIFY(rows.at(0)->isChecked());
            QVERIFY(!rows.at(1)->isChecked());
            auto* header = d->findChild<QCheckBox*>(QStringLiteral("checkBox_row_clarisse"));
            QCOMPARE(header->checkState(), Qt::PartiallyChecked);
            header->setCheckState(Qt::Unchecked);
            QVERIFY(!rows.at(0)->isChecked());
            header->setCheckState(Qt::Checked);
            QVERIFY(rows.at(1)->isChecked());
            edit(rows.at(1), "lineEdit_endFrame")->setText(QStringLiteral("5"));
            rows.at(1)->findChild<QComboBox*>(QStringLiteral("comboBox_outputType"))->setCurrentIndex(0);
            click(d, "btn_ok");
        });
        QCOMPARE(dialog.run(), int(QDialog::Accepted));
        QVERIFY(scene.SetParam);
        const SceneLayer& written = scene.AnalysisResult.clarisse_setting.images.at(0);
        QCOMPARE(written.render_setting.save_to_disk, QStringLiteral("1"));
        QCOMPARE(written.render_setting.end_frame, QStringLiteral("10"));
        QCOMPARE(written.layers.at(0).render_setting.end_frame, QStringLiteral("5"));
        QCOMPARE(written.layers.at(0).render_setting.save_to_disk, QStringLiteral("1"));
    }

    void clarisseNeedsACheckedRow()
    {
        Scene scene;
        scene.SceneType = 0x10001;
        SceneLayer image;
        image.render_setting.pure_name = QStringLiteral("beauty");
        scene.AnalysisResult.clarisse_setting.images = {image};
        MessageBoxCapture capture;
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) {
            click(d, "btn_ok");
            click(d, "btn_close");
        });
        QCOMPARE(dialog.run(), int(QDialog::Rejected));
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().first().text, QStringLiteral("No renderable layers!"));
        QVERIFY(!scene.SetParam);
    }

    void headerBoxFollowsTheRows()
    {
        Scene scene = maxScene();
        kiln_paramset dialog({}, &scene, {}, nullptr);
        whileModal("kiln_paramset", [](QWidget* d) {
            auto* header = d->findChild<QCheckBox*>(QStringLiteral("checkBox_row"));
            const auto rows = listRows<kiln_row_item>(d);
            QCOMPARE(header->checkState(), Qt::PartiallyChecked);
            header->setCheckState(Qt::Checked);
            QCOMPARE(rows.at(1)->checkState(), int(Qt::Checked));
            rows.at(0)->findChild<QCheckBox*>(QStringLiteral("checkBox_row"))->click();
            QCOMPARE(header->checkState(), Qt::PartiallyChecked);
            QCOMPARE(rows.at(1)->checkState(), int(Qt::Checked));
            click(d, "btn_close");
        });
        QCOMPARE(dialog.run(), int(QDialog::Rejected));
    }

private:
    TestAppFolder m_app;
};

KILN_TEST_MAIN(TestParamDialog)
#include "TestParamDialog.moc"
