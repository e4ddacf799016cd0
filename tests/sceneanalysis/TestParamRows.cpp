#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QtTest>

#include "ClientTranslation.h"
#include "DialogFixture.h"
#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "kiln_camera_size.h"
#include "kiln_row_clarisseitem.h"
#include "kiln_row_item.h"
#include "kiln_testmain.h"

using namespace kiln_scene_types;

namespace {

SceneCamera camera()
{
    SceneCamera c;
    c.name = QStringLiteral("CamA");
    c.renderable = QStringLiteral("1");
    c.width = QStringLiteral("1920");
    c.height = QStringLiteral("1080");
    c.start_frame = QStringLiteral("1");
    c.end_frame = QStringLiteral("10");
    c.by_frame_step = QStringLiteral("2");
    c.pre_frame = QStringLiteral("false");
    c.split_block = QStringLiteral("4");
    c.image_format = QStringLiteral("exr");
    c.filename_prefix = QStringLiteral("beauty");
    return c;
}

kiln_general_types::GeneralSet preRender(bool on)
{
    kiln_general_types::GeneralSet general;
    general.prerender = on;
    return general;
}

template <typename W> W* child(QWidget* parent, const char* name)
{
    return parent->findChild<W*>(QString::fromLatin1(name));
}

QStringList preRenderEdits(QWidget* row)
{
    return {child<QLineEdit>(row, "lineEdit_prerend1")->text(), child<QLineEdit>(row, "lineEdit_prerend2")->text(),
            child<QLineEdit>(row, "lineEdit_prerend3")->text()};
}

// Which of the columns a row shows, in a fixed order, as one text.
QString shownColumns(QWidget* row)
{
    QStringList shown;
    for (const char* name : {"checkBox_row", "gbxCustom", "groupBox_frame", "groupBox_camera", "gbx_outFileName",
                             "lblGpu", "groupBox_format", "label_output_format", "groupBox_blocks", "groupBox_lne_size",
                             "groupBox_prerender", "groupBox_xgt_frame", "priority_lineEdit"}) {
        if (child<QWidget>(row, name)->isVisibleTo(row))
            shown.append(QString::fromLatin1(name));
    }
    return shown.join(QLatin1Char(' '));
}

/// The width in which @p box draws its value when it is @p width wide.
QRect valueField(QWidget* box, int width)
{
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.rect = QRect(0, 0, width, combo->height());
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    }
    auto* spin = qobject_cast<QSpinBox*>(box);
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.rect = QRect(0, 0, width, spin->height());
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
}

/// The texts that @p box shows: a combo box's items, a spin box's values at the ends of its range.
QStringList valueTexts(QWidget* box)
{
    QStringList texts;
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    } else if (auto* spin = qobject_cast<QSpinBox*>(box)) {
        texts << QString::number(spin->minimum()) << QString::number(spin->maximum());
    }
    return texts;
}

/// The width that @p column needs to show its texts whole with this platform's fonts: what a column's layout
/// needs, a check box's own hint, or the room a combo or spin box leaves around its value plus its widest value
/// (and, in a spin box, two pixels either side and the cursor).
int neededWidth(QWidget* column)
{
    if (auto* box = qobject_cast<QGroupBox*>(column))
        return box->layout()->totalMinimumSize().width();
    if (qobject_cast<QCheckBox*>(column))
        return column->sizeHint().width();
    int widest = 0;
    for (const QString& text : valueTexts(column))
        widest = qMax(widest, column->fontMetrics().horizontalAdvance(text));
    const int around = column->width() - valueField(column, column->width()).width();
    return around + widest + (qobject_cast<QSpinBox*>(column) ? 6 : 0);
}

} // namespace

/// The parameter rows of every kind, the Clarisse rows and the camera size dialog.
class TestParamRows final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_app.isValid()); }

    void freshFormDefaults()
    {
        kiln_row_item row(camera(), preRender(false));
        QCOMPARE(row.height(), 36);
        QVERIFY(!child<QPushButton>(&row, "btn_locked")->isChecked());
        QCOMPARE(child<QSpinBox>(&row, "spinBox_xgt_frame")->minimum(), -9999);
        QCOMPARE(child<QSpinBox>(&row, "spinBox_w")->maximum(), 99999);
        // A size is stepped with arrows as well as typed.
        for (const char* size : {"spinBox_w", "spinBox_h"})
            QCOMPARE(child<QSpinBox>(&row, size)->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
        QComboBox* formats = child<QComboBox>(&row, "comboBox_format");
        QStringList items;
        for (int i = 0; i < formats->count(); ++i)
            items.append(formats->itemText(i));
        QCOMPARE(items, QStringList({"tga", "jpg", "bmp", "png", "tif", "rla", "rpf", "exr"}));
    }

    void eachKindShowsItsColumns()
    {
        // In a language whose frame texts fit the frame column's designed width.
        const ClientTranslation english(QStringLiteral("en_US"));
        QVERIFY(english.isLoaded());
        SceneSubLayer layer;
        layer.layer_name = QStringLiteral("fg");
        SceneNode node;
        node.node_name = QStringLiteral("/out/a");
        SceneCamera custom = camera();
        custom.rend_time_type = QStringLiteral("4");
        const auto general = preRender(false);
        kiln_row_item layerRow(QStringLiteral("1"), layer, general);
        kiln_row_item cameraRow(QStringLiteral("1"), camera(), general);
        kiln_row_item customRow(QStringLiteral("1"), custom, general);
        kiln_row_item nodeRow(QStringLiteral("1"), node, general, -1);
        kiln_row_item sketchRow(camera());
        kiln_row_item sceneRow(QStringLiteral("1"), SceneResult(), general);
        kiln_row_item sizeRow(camera(), general);
        QCOMPARE(shownColumns(&layerRow), QStringLiteral("checkBox_row groupBox_frame groupBox_camera "
                                                         "label_output_format groupBox_lne_size groupBox_prerender"));
        QCOMPARE(shownColumns(&cameraRow), QStringLiteral("checkBox_row groupBox_frame gbx_outFileName groupBox_format "
                                                          "groupBox_blocks groupBox_lne_size groupBox_prerender"));
        QCOMPARE(shownColumns(&customRow), QStringLiteral("checkBox_row gbxCustom gbx_outFileName groupBox_format "
                                                          "groupBox_blocks groupBox_lne_size groupBox_prerender"));
        QCOMPARE(shownColumns(&nodeRow), QStringLiteral("checkBox_row groupBox_frame lblGpu label_output_format "
                                                        "groupBox_prerender priority_lineEdit"));
        QCOMPARE(shownColumns(&sketchRow), QStringLiteral("checkBox_row gbx_outFileName label_output_format "
                                                          "groupBox_blocks groupBox_lne_size groupBox_xgt_frame"));
        QCOMPARE(shownColumns(&sceneRow),
                 QStringLiteral("groupBox_frame label_output_format groupBox_lne_size groupBox_prerender"));
        QCOMPARE(shownColumns(&sizeRow), QStringLiteral("checkBox_row groupBox_format groupBox_lne_size"));
        // A row takes the place of the columns it does not show, also once the dialog has fitted its columns
        // again: the frame column that of the camera column (403 + 88), the size column that of the camera
        // column in the scene row and that of the pre-render frames and 30 more in the design-sketch row.
        for (kiln_row_item* row : {&cameraRow, &nodeRow}) {
            QCOMPARE(child<QWidget>(row, "groupBox_frame")->maximumWidth(), 491);
            row->fitColumns();
            QCOMPARE(child<QWidget>(row, "groupBox_frame")->maximumWidth(), 491);
        }
        QCOMPARE(child<QWidget>(&layerRow, "groupBox_frame")->maximumWidth(), 403);
        sceneRow.fitColumns();
        QCOMPARE(child<QWidget>(&sceneRow, "groupBox_lne_size")->maximumWidth(), 190 + 88);
        sketchRow.fitColumns();
        QCOMPARE(child<QWidget>(&sketchRow, "groupBox_lne_size")->maximumWidth(),
                 190 + child<QWidget>(&sketchRow, "groupBox_prerender")->maximumWidth() + 30);
        QCOMPARE(child<QWidget>(&sketchRow, "checkBox_row")->maximumWidth(), 162 + 30);
    }

    void columnsTakeTheirDesignedWidthsUnlessATextNeedsMore_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("designed");
        const QPair<const char*, int> columns[] = {
            {"checkBox_row", 162},      {"gbxCustom", 403},       {"groupBox_frame", 403}, {"groupBox_camera", 88},
            {"gbx_outFileName", 90},    {"groupBox_format", 100}, {"comboBox_format", 65}, {"groupBox_blocks", 60},
            {"groupBox_lne_size", 190}, {"spinBox_w", 55},        {"spinBox_h", 55},       {"groupBox_prerender", 146},
            {"groupBox_xgt_frame", 80}, {"spinBox_xgt_frame", 55}};
        for (const char* language : {"en_US", "zh_CN", "zh_TW"}) {
            for (const auto& column : columns)
                QTest::addRow("%s %s", language, column.first)
                    << QString::fromLatin1(language) << QString::fromLatin1(column.first) << column.second;
        }
    }

    /// Each column of a layer row (which widens none) keeps the width it is designed with where its texts fit in
    /// it with this platform's fonts, and grows by no more than they need where they do not.
    void columnsTakeTheirDesignedWidthsUnlessATextNeedsMore()
    {
        QFETCH(QString, language);
        QFETCH(QString, object);
        QFETCH(int, designed);
        const ClientTranslation translation(language);
        QVERIFY(translation.isLoaded());
        SceneSubLayer layer;
        layer.layer_name = QStringLiteral("fg");
        kiln_row_item row(QStringLiteral("1"), layer, preRender(false));
        // As the dialog does, once the row has chosen what it shows.
        row.fitColumns();
        auto* column = row.findChild<QWidget*>(object);
        QVERIFY(column);
        const int needed = neededWidth(column);
        qInfo().noquote()
            << QStringLiteral("%1 %2: designed %3, its texts need %4").arg(language, object).arg(designed).arg(needed);
        QCOMPARE(column->minimumWidth(), qMax(designed, needed));
        QCOMPARE(column->maximumWidth(), qMax(designed, needed));
    }

    void captionsFitTheirGreatestWidths_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("text");
        for (const char* language : {"en_US", "zh_CN", "zh_TW"}) {
            for (const char* answer : {"Yes", "No"})
                QTest::addRow("%s lblGpu %s", language, answer) << language << "lblGpu" << answer;
            for (const char* format : {"tga", "jpg", "bmp", "png", "tif", "rla", "rpf", "exr"})
                QTest::addRow("%s label_output_format %s", language, format)
                    << language << "label_output_format" << format;
        }
    }

    /// The GPU and output format cells are at most 60 px wide, and their texts fit in that.
    void captionsFitTheirGreatestWidths()
    {
        QFETCH(QString, language);
        QFETCH(QString, object);
        QFETCH(QString, text);
        const ClientTranslation translation(language);
        QVERIFY(translation.isLoaded());
        kiln_row_item row(QStringLiteral("1"), SceneNode(), preRender(false), -1);
        auto* label = row.findChild<QLabel*>(object);
        QVERIFY(label);
        label->setText(QCoreApplication::translate("kiln_row_item", qPrintable(text)));
        qInfo().noquote() << QStringLiteral("%1 %2 \"%3\": needs %4")
                                 .arg(language, object, label->text())
                                 .arg(label->sizeHint().width());
        QCOMPARE(label->minimumWidth(), 0);
        QCOMPARE(label->maximumWidth(), 60);
        QVERIFY(label->sizeHint().width() <= 60);
    }

    void checkStateFollowsRenderable_data()
    {
        QTest::addColumn<QString>("renderable");
        QTest::addColumn<bool>("cameraChecked");
        QTest::addColumn<bool>("nodeChecked");
        QTest::addRow("1") << "1" << true << true;
        QTest::addRow("0") << "0" << false << false;
        QTest::addRow("empty") << "" << true << false;
        QTest::addRow("true") << "true" << true << false;
    }

    void checkStateFollowsRenderable()
    {
        QFETCH(QString, renderable);
        QFETCH(bool, cameraChecked);
        QFETCH(bool, nodeChecked);
        SceneCamera c = camera();
        c.renderable = renderable;
        SceneNode node;
        node.renderable = renderable;
        kiln_row_item cameraRow(QStringLiteral("1"), c, preRender(false));
        kiln_row_item nodeRow(QStringLiteral("1"), node, preRender(false), 1);
        QCOMPARE(cameraRow.checkState() == Qt::Checked, cameraChecked);
        QCOMPARE(nodeRow.checkState() == Qt::Checked, nodeChecked);
    }

    void setCheckStateNotifiesOnlyWhenAsked()
    {
        kiln_row_item row(QStringLiteral("1"), camera(), preRender(false));
        QSignalSpy changed(&row, &kiln_row_item::sigCheckStateChanged);
        row.setCheckState(Qt::Unchecked, false);
        QCOMPARE(changed.count(), 0);
        row.setCheckState(Qt::Unchecked, true);
        QCOMPARE(changed.count(), 1);
        child<QCheckBox>(&row, "checkBox_row")->click();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toInt(), int(Qt::Checked));
    }

    void rangeWarnings_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("preRenderAfter");
        QTest::addRow("start after end") << "10"
                                         << "5"
                                         << "start frame is greater than the end frame!" << QStringList{"", "", ""};
        QTest::addRow("empty end") << "10"
                                   << ""
                                   << "" << QStringList{"", "", ""};
        QTest::addRow("over 9999 frames") << "1"
                                          << "10000"
                                          << "Frame range is over 9999!" << QStringList{"1", "5", "9"};
        QTest::addRow("9999 frames") << "1"
                                     << "9999"
                                     << "" << QStringList{"1", "5000", "9999"};
        QTest::addRow("one frame") << "7"
                                   << "7"
                                   << "" << QStringList{"", "", ""};
    }

    void rangeWarnings()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QStringList, preRenderAfter);
        kiln_row_item row(QStringLiteral("1"), camera(), preRender(true));
        QCOMPARE(preRenderEdits(&row), QStringList({"1", "5", "9"}));
        child<QLineEdit>(&row, "lineEdit_step")->setText(QStringLiteral("1"));
        child<QLineEdit>(&row, "lineEdit_startFrame")->setText(start);
        MessageBoxCapture capture;
        typeInto<QLineEdit>(&row, "lineEdit_endFrame", end);
        QCOMPARE(capture.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(capture.shown().first().text, message);
            // The message box as it is made.
            QCOMPARE(capture.shown().first().visibleButtons, (QStringList{"btn_ok", "btn_cancel"}));
        }
        QCOMPARE(preRenderEdits(&row), preRenderAfter);
        QCOMPARE(child<QLineEdit>(&row, "lineEdit_endFrame")->text(), end);
    }

    void preRenderFrameWarnings_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("warned");
        QTest::addRow("off the step") << "4" << true;
        QTest::addRow("rendered") << "9" << false;
        QTest::addRow("zero is not checked") << "0" << false;
        QTest::addRow("negative is not checked") << "-3" << false;
        QTest::addRow("empty is not checked") << "" << false;
        QTest::addRow("past the end") << "11" << true;
    }

    void preRenderFrameWarnings()
    {
        QFETCH(QString, frame);
        QFETCH(bool, warned);
        kiln_row_item row(QStringLiteral("1"), camera(), preRender(true));
        MessageBoxCapture capture;
        typeInto<QLineEdit>(&row, "lineEdit_prerend2", frame);
        QCOMPARE(capture.count(), warned ? 1 : 0);
        if (warned)
            QCOMPARE(capture.shown().first().text, QStringLiteral("invalid frame index!"));
        QCOMPARE(child<QLineEdit>(&row, "lineEdit_prerend2")->text(), frame);
    }

    void preRenderOptionOffLeavesTheEditsEmpty()
    {
        SceneCamera c = camera();
        c.pre_frame = QStringLiteral("1,5");
        kiln_row_item row(QStringLiteral("1"), c, preRender(false));
        QCOMPARE(preRenderEdits(&row), QStringList({"", "", ""}));
        typeInto<QLineEdit>(&row, "lineEdit_endFrame", QStringLiteral("20"));
        QCOMPARE(preRenderEdits(&row), QStringList({"", "", ""}));
        QCOMPARE(row.getCamera().pre_frame, QStringLiteral("false"));
    }

    void aspectLockCouplesTheSizes()
    {
        kiln_row_item row(QStringLiteral("1"), camera(), preRender(false));
        QSpinBox* width = child<QSpinBox>(&row, "spinBox_w");
        QSpinBox* height = child<QSpinBox>(&row, "spinBox_h");
        QLabel* ratio = child<QLabel>(&row, "label_ratio");
        child<QPushButton>(&row, "btn_locked")->click();
        QVERIFY(ratio->isVisibleTo(&row));
        QCOMPARE(ratio->text(), QStringLiteral("1.78"));
        width->setValue(1366);
        QCOMPARE(height->value(), 768);
        height->setValue(600);
        QCOMPARE(width->value(), 1067);
        child<QPushButton>(&row, "btn_locked")->click();
        QVERIFY(!ratio->isVisibleTo(&row));
        width->setValue(100);
        QCOMPARE(height->value(), 600);
    }

    void cameraReadBack()
    {
        SceneCamera c = camera();
        c.image_format = QStringLiteral("dpx");
        c.split_block = QStringLiteral("0");
        kiln_row_item row(QStringLiteral("3"), c, preRender(true));
        child<QLineEdit>(&row, "lineEdit_outFielName")->setText(QStringLiteral(" out "));
        child<QCheckBox>(&row, "checkBox_row")->setChecked(false);
        const SceneCamera back = row.getCamera();
        QCOMPARE(back.image_format, QStringLiteral("dpx"));
        QCOMPARE(back.filename_prefix, QStringLiteral("out"));
        QCOMPARE(back.sub_task_frame, QStringLiteral("3"));
        QCOMPARE(back.split_render, QStringLiteral("false"));
        QCOMPARE(back.renderable, QStringLiteral("0"));
        QCOMPARE(back.pre_frame, QStringLiteral("1,5,9"));
        QCOMPARE(back.width, QStringLiteral("1920"));
    }

    void designSketchReadBack()
    {
        SceneCamera c = camera();
        c.customer_frame = QStringLiteral("1-5");
        c.sub_task_frame = QStringLiteral("2");
        kiln_row_item row(c);
        child<QSpinBox>(&row, "spinBox_xgt_frame")->setValue(25);
        const SceneCamera back = row.getCamera();
        QCOMPARE(back.start_frame, QStringLiteral("25"));
        QCOMPARE(back.end_frame, QStringLiteral("25"));
        QCOMPARE(back.by_frame_step, QStringLiteral("1"));
        QCOMPARE(back.pre_frame, QStringLiteral("false"));
        QCOMPARE(back.sub_task_frame, QString());
        QCOMPARE(back.customer_frame, QString());
        QCOMPARE(back.split_block, QStringLiteral("4"));
    }

    void layerStartsWithTheRenderableCamera_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("renderable");
        QTest::addColumn<QString>("shown");
        QTest::addRow("none chosen, persp renderable") << "" << QStringList{"0", "1"} << "persp";
        QTest::addRow("a lost choice, persp renderable") << "gone" << QStringList{"0", "true"} << "persp";
        QTest::addRow("none chosen, none renderable") << "" << QStringList{"0", "0"} << "(default)";
        QTest::addRow("the choice stays") << "top" << QStringList{"0", "1"} << "top";
    }

    void layerStartsWithTheRenderableCamera()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, renderable);
        QFETCH(QString, shown);
        SceneSubLayer layer;
        layer.layer_name = QStringLiteral("beauty");
        SceneCamera top = camera();
        top.name = QStringLiteral("top");
        top.renderable = renderable.at(0);
        SceneCamera persp = camera();
        persp.name = QStringLiteral("persp");
        persp.renderable = renderable.at(1);
        layer.render_setting.cameras = {top, persp};
        layer.render_setting.select_camera = chosen;
        kiln_row_item row(QStringLiteral("1"), layer, preRender(false));
        auto* combo = child<QComboBox>(&row, "cmbCamera");
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE(combo->toolTip(), shown);
        QCOMPARE(row.getLayer().render_setting.select_camera, shown);
    }

    void layerKeepsItsCameraChoice()
    {
        SceneSubLayer layer;
        layer.layer_name = QStringLiteral("fg");
        SceneCamera shot = camera();
        shot.name = QStringLiteral("shotCam");
        shot.renderable = QStringLiteral("0");
        layer.render_setting.cameras = {shot};
        layer.render_setting.select_camera = QStringLiteral("missing");
        kiln_row_item row(QStringLiteral("1"), layer, preRender(false));
        QCOMPARE(row.getLayer().render_setting.select_camera, QStringLiteral("(default)"));
        Global_Setting_Frame global;
        global.cameraName = QStringLiteral("shotCam");
        global.preFrame1 = QStringLiteral("3");
        row.globalSettingChanged(global);
        QCOMPARE(row.getLayer().render_setting.select_camera, QStringLiteral("shotCam"));
        QCOMPARE(preRenderEdits(&row), QStringList({"3", "", ""}));
        row.setCheckState(Qt::Unchecked, false);
        global.preFrame1 = QStringLiteral("4");
        row.globalSettingChanged(global);
        QCOMPARE(preRenderEdits(&row), QStringList({"3", "", ""}));
    }

    void customFrameEditAcceptsTheSampleOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("sample") << "1,2-10x1,21-30x2,31-40x1a2" << true;
        QTest::addRow("empty") << "" << true;
        QTest::addRow("step x0") << "1-10x0" << false;
        QTest::addRow("five digits") << "12345" << false;
        QTest::addRow("negative later frame") << "1,-3" << false;
    }

    void customFrameEditAcceptsTheSampleOnly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        SceneCamera c = camera();
        c.rend_time_type = QStringLiteral("4");
        kiln_row_item row(QStringLiteral("1"), c, preRender(false));
        QLineEdit* custom = child<QLineEdit>(&row, "lineEdit_Custom");
        QVERIFY(custom->validator());
        int position = 0;
        QString text = typed;
        QCOMPARE(custom->validator()->validate(text, position) == QValidator::Acceptable, accepted);
        QVERIFY(custom->toolTip().contains(QStringLiteral("Custom the frame parameters")));
    }

    void sizeDialogStoresOnlyWhenAccepted_data()
    {
        QTest::addColumn<QString>("storedWidth");
        QTest::addColumn<int>("shownWidth");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("widthAfter");
        QTest::addRow("accepted") << "1920" << 1920 << "btn_ok"
                                  << "1280";
        QTest::addRow("not a number shows 1") << "abc" << 1 << "btn_ok"
                                              << "1280";
        QTest::addRow("too large shows the maximum") << "123456" << 99999 << "btn_ok"
                                                     << "1280";
        QTest::addRow("closed") << "1920" << 1920 << "btn_close"
                                << "1920";
    }

    void sizeDialogStoresOnlyWhenAccepted()
    {
        QFETCH(QString, storedWidth);
        QFETCH(int, shownWidth);
        QFETCH(QString, button);
        QFETCH(QString, widthAfter);
        SceneCamera c = camera();
        c.width = storedWidth;
        kiln_row_item row(QStringLiteral("1"), c, preRender(false));
        int shown = 0;
        whileModal("kiln_camera_size", [&](QWidget* d) {
            shown = child<QSpinBox>(d, "spinBox_w")->value();
            child<QSpinBox>(d, "spinBox_w")->setValue(1280);
            click(d, button.toLatin1().constData());
        });
        child<QSpinBox>(&row, "spinBox_w")->setValue(1920);
        Q_EMIT row.sigModifySizeSetting();
        QCOMPARE(shown, shownWidth);
        QCOMPARE(row.getCameraSize().width, widthAfter);
        QCOMPARE(row.getCameraSize().height, QStringLiteral("1080"));
    }

    void sizeDialogIsDraggedByItsFrameOnly()
    {
        kiln_camera_size dialog;
        dialog.setCameraHeight(0);
        QCOMPARE(dialog.cameraHeight(), 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint before = dialog.pos();
        QWidget* title = child<QWidget>(&dialog, "groupBox_Title");
        QWidget* main = child<QWidget>(&dialog, "widget_main");
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), title->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &press);
        QMouseEvent overMain(QEvent::MouseMove, QPoint(5, 5), main->mapToGlobal(QPoint(45, 25)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main, &overMain);
        QCOMPARE(dialog.pos(), before);
        QMouseEvent overTitle(QEvent::MouseMove, QPoint(45, 25), title->mapToGlobal(QPoint(45, 25)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &overTitle);
        QCOMPARE(dialog.pos(), before + QPoint(40, 20));
    }

    void clarisseRowProposesAndWarns()
    {
        RenderSetting image;
        image.pure_name = QStringLiteral("beauty");
        image.save_to_disk = QStringLiteral("1");
        image.start_frame = QStringLiteral("1");
        image.end_frame = QStringLiteral("10");
        image.by_frame_step = QStringLiteral("3");
        image.image_format = QStringLiteral("exr");
        kiln_row_clarisseitem row(image, SceneResult(), preRender(true), QStringLiteral("beauty"), false);
        QCOMPARE(row.outputType(), QStringLiteral("yes"));
        QCOMPARE(row.subLayerName(), QString());
        QCOMPARE(preRenderEdits(&row), QStringList({"1", "7", "10"}));
        MessageBoxCapture capture;
        typeInto<QLineEdit>(&row, "lineEdit_prerend2", QStringLiteral("4"));
        QCOMPARE(capture.count(), 0);
        typeInto<QLineEdit>(&row, "lineEdit_prerend2", QStringLiteral("5"));
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().last().text, QStringLiteral("invalid frame index!"));
        QCOMPARE(capture.shown().last().visibleButtons, (QStringList{"btn_ok", "btn_cancel"}));
        typeInto<QLineEdit>(&row, "lineEdit_prerend2", QStringLiteral("0"));
        QCOMPARE(capture.count(), 1);
        child<QLineEdit>(&row, "lineEdit_step")->setText(QStringLiteral("1"));
        typeInto<QLineEdit>(&row, "lineEdit_startFrame", QStringLiteral("1"));
        QCOMPARE(preRenderEdits(&row), QStringList({"1", "6", "10"}));
        typeInto<QLineEdit>(&row, "lineEdit_endFrame", QStringLiteral("1"));
        QCOMPARE(preRenderEdits(&row), QStringList({"", "", ""}));
        child<QLineEdit>(&row, "lineEdit_startFrame")->setText(QStringLiteral("10"));
        typeInto<QLineEdit>(&row, "lineEdit_endFrame", QStringLiteral("5"));
        QCOMPARE(capture.shown().last().text, QStringLiteral("start frame is greater than the end frame!"));
        QCOMPARE(preRenderEdits(&row), QStringList({"", "", ""}));
        child<QLineEdit>(&row, "lineEdit_startFrame")->setText(QStringLiteral("1"));
        child<QLineEdit>(&row, "lineEdit_prerend1")->setText(QStringLiteral("7"));
        typeInto<QLineEdit>(&row, "lineEdit_endFrame", QStringLiteral("10000"));
        QCOMPARE(capture.shown().last().text, QStringLiteral("Frame range is over 9999!"));
        QCOMPARE(preRenderEdits(&row), QStringList({"7", "", ""}));
    }

    // The frame fields sit in their box behind a shown "Range".
    void clarisseRowShowsItsRange()
    {
        RenderSetting image;
        image.pure_name = QStringLiteral("beauty");
        kiln_row_clarisseitem row(image, SceneResult(), preRender(false), QStringLiteral("beauty"), false);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto* range = child<QLabel>(&row, "label_range");
        QVERIFY(range->isVisible());
        QCOMPARE(range->text(), QStringLiteral("Range"));
        QCOMPARE(range->parentWidget(), child<QGroupBox>(&row, "groupBox"));
    }

    void clarisseRowTakesTheGlobalBarWhenChecked()
    {
        RenderSetting layer;
        layer.pure_name = QStringLiteral("diffuse");
        layer.save_to_disk = QStringLiteral("0");
        layer.start_frame = QStringLiteral("1");
        layer.end_frame = QStringLiteral("10");
        layer.by_frame_step = QStringLiteral("1");
        SceneResult result;
        result.render_setting.pre_frame = QStringLiteral("2,2,8");
        kiln_row_clarisseitem row(layer, result, preRender(true), QStringLiteral("beauty"), true);
        QCOMPARE(row.subLayerName(), QStringLiteral("diffuse"));
        QCOMPARE(row.layerName(), QStringLiteral("beauty"));
        QCOMPARE(row.outputType(), QStringLiteral("no"));
        QCOMPARE(preRenderEdits(&row), QStringList({"2", "8", ""}));
        QSignalSpy changed(&row, &kiln_row_clarisseitem::sigCheckStateChanged);
        row.setCheckState(Qt::Unchecked, true);
        QCOMPARE(changed.count(), 1);

        const auto push = [&row](const Global_Setting_Frame& g) {
            QVERIFY(QMetaObject::invokeMethod(&row, "slotGlobalSettingChanged",
                                              Q_ARG(kiln_scene_types::Global_Setting_Frame, g)));
        };
        Global_Setting_Frame global;
        global.startFrame = QStringLiteral("5");
        global.endFrame = QStringLiteral("9");
        global.frameStep = QString();
        global.preFrame1 = QStringLiteral("5");
        push(global);
        QCOMPARE(row.startFrame(), QStringLiteral("1"));
        row.setCheckState(Qt::Checked, false);
        push(global);
        QCOMPARE(row.startFrame(), QStringLiteral("1"));
        QCOMPARE(preRenderEdits(&row), QStringList({"5", "", ""}));
        global.frameStep = QStringLiteral("2");
        push(global);
        QCOMPARE(row.startFrame(), QStringLiteral("5"));
        QCOMPARE(row.frameStep(), QStringLiteral("2"));

        child<QLineEdit>(&row, "lineEdit_prerend1")->setText(QStringLiteral(" 7"));
        child<QLineEdit>(&row, "lineEdit_prerend2")->setText(QStringLiteral("7"));
        child<QLineEdit>(&row, "lineEdit_prerend3")->clear();
        QCOMPARE(row.preRenderFrames(), QStringList{"7"});
    }

private:
    TestAppFolder m_app;
};

KILN_TEST_MAIN(TestParamRows)
#include "TestParamRows.moc"
