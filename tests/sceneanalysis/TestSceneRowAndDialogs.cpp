// The scene row's texts, cells and dialogs, the analysis warning dialog and the V-Ray dialog, with their modal
// runs answered by the test.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

#include "LayoutWalk.h"
#include "MessageBoxCapture.h"
#include "ModalDialogDriver.h"
#include "TestAppFolder.h"
#include "kiln_cleaned_result.h"
#include "kiln_scene_cells.h"
#include "kiln_scene_headerview.h"
#include "kiln_scene_item.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_texts.h"
#include "kiln_scenetemp.h"
#include "kiln_testmain.h"
#include "kiln_vray_set.h"
#include "kiln_warning_info.h"

using kiln_scene_types::Scene;

Q_DECLARE_METATYPE(QList<kiln_scene_types::Scene>)

namespace {

Scene makeScene(int status, int code = 0, const QString& message = QString())
{
    Scene scene;
    scene.SceneId = "row1";
    scene.SceneName = "shot";
    scene.ProjName = "Alpha";
    scene.SceneType = 0x2000;
    scene.AnalysisStatus = status;
    scene.ErrorCode = code;
    scene.ErrorMsg = message;
    return scene;
}

/// Runs @p work inside the next modal dialog of @p className (once it is shown), then leaves it with @p button.
void whileModal(const QByteArray& className, std::function<void(QWidget*)> work, const QString& button = "btn_ok")
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, work, button] {
        QWidget* modal = ModalDialogDriver::activeModal(className);
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        work(modal);
        if (auto* push = modal->findChild<QPushButton*>(button))
            push->click();
    });
    poll->start();
}

kiln_scene_result_cell* resultCell(const kiln_scene_item& row)
{
    return row.findChild<kiln_scene_result_cell*>();
}

kiln_scene_state_cell* stateCell(const kiln_scene_item& row)
{
    return row.findChild<kiln_scene_state_cell*>();
}

QString resultText(const kiln_scene_item& row)
{
    return resultCell(row)->shownText(kiln_scene_result_cell::Text);
}

/// The tip a user sees with the pointer on the result cell's text.
QString resultTip(const kiln_scene_item& row)
{
    kiln_scene_result_cell* cell = resultCell(row);
    return shownTip(cell, cell->partRect(kiln_scene_result_cell::Text).center());
}

/// Whether the result cell's text fits inside the frame and padding that its look draws around it.
bool fitsItsPart(const kiln_scene_result_cell* cell)
{
    const kiln_scene_part_button* look = cell->look(kiln_scene_result_cell::Text);
    const QString text = cell->shownText(kiln_scene_result_cell::Text);
    const QStyleOptionButton option = look->optionFor(cell->partRect(kiln_scene_result_cell::Text), text);
    const QRect contents = look->style()->subElementRect(QStyle::SE_PushButtonContents, &option, look);
    return look->fontMetrics().horizontalAdvance(text) <= contents.width() + 1;
}

/// A row of one scene under a header whose column @p column is @p width wide, shown; parameters may be set.
struct ShownRow
{
    kiln_scene_types::SceneData data;
    kiln_scene_headerview header;
    std::unique_ptr<kiln_scene_item> row;

    ShownRow(const Scene& scene, kiln_cleaned_result_writer& writer, int column, int width)
    {
        data.general.setargument = true;
        header.initial({"project name", "scene name", "annlysis state", "start time", "analysis result", "operator"});
        header.setColumnWidth(column, width);
        row = std::make_unique<kiln_scene_item>(nullptr, scene, &data, writer, &header, nullptr);
        row->show();
    }
};

QStringList tabNames(QWidget* dialog)
{
    QStringList names;
    auto* tabs = dialog->findChild<QTabWidget*>("tabWarningInfo");
    for (int i = 0; i < tabs->count(); ++i)
        names.append(tabs->widget(i)->objectName());
    return names;
}

/// A scene with three missing files, two of them on disk by now (one already a reference), and its scene file.
struct RecheckScene
{
    QTemporaryDir dir;
    Scene scene = makeScene(7, 0x20000002);
    QString back = dir.filePath("back.png");
    QString still = dir.filePath("still-missing.png");

    RecheckScene()
    {
        scene.SceneFile = kiln_scene_types::SceneFile(dir.filePath("shot.ma"));
        const QString known = dir.filePath("known.png");
        scene.AnalysisResult.reference_file.append(kiln_scene_types::SceneFile(known));
        scene.AnalysisResult.missing_file = QStringList{back, known, still};
        for (const QString& path : {back, known, scene.SceneFile.path}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
    }

    void verifyRechecked() const
    {
        QCOMPARE(scene.AnalysisResult.missing_file, QStringList{still});
        QCOMPARE(scene.AnalysisResult.reference_file.size(), 2);
        QCOMPARE(scene.ErrorCode, 0x20000002);
    }
};

/// A shown row whose window has the focus, its check box focused, so that keys go where a user's would.
struct FocusedRow : ShownRow
{
    FocusedRow(const Scene& scene, kiln_cleaned_result_writer& writer)
        : ShownRow(scene, writer, 5, 400)
    {
        QApplication::setActiveWindow(row.get());
        row->findChild<QCheckBox*>("chb_scene")->setFocus(Qt::OtherFocusReason);
    }
    bool ready() const { return QTest::qWaitForWindowActive(row.get()) && QApplication::focusWidget(); }
    /// Where the focus is, as the part names of the test tables: "Detail", "ParamSet", or "out" of the cell.
    QString focus() const
    {
        kiln_scene_result_cell* cell = resultCell(*row);
        if (QApplication::focusWidget() != cell)
            return cell->focusedPart() == kiln_scene_result_cell::None ? "out" : "out, yet a part";
        switch (cell->focusedPart()) {
        case kiln_scene_result_cell::Detail:
            return "Detail";
        case kiln_scene_result_cell::ParamSet:
            return "ParamSet";
        default:
            return "the cell without a part";
        }
    }
    void key(Qt::Key key) const { QTest::keyClick(QApplication::focusWidget(), key); }
};

} // namespace

class TestSceneRowAndDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<QList<Scene>>("QList<kiln_scene_types::Scene>"); }

    void resultTextsFollowTheErrorBits_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<bool>("allowed");
        QTest::addRow("two failures, last without detail")
            << 4 << 0x10000005u << ""
            << "Masterlayers error, analysis process crashed" << false << false;
        QTest::addRow("message first, then a failure") << 4 << 0x10000008u << "Oops"
                                                       << "Oops, renderable layers do not exist" << true << false;
        QTest::addRow("project missing is the sign bit alone") << 4 << 0x80000000u << ""
                                                               << "Scene's project is missing" << false << false;
        QTest::addRow("a bit without its class adds nothing") << 4 << 0x4u << ""
                                                              << "" << false << false;
        QTest::addRow("two warnings") << 7 << 0x20001002u << ""
                                      << "Missing files, Please resubmit after delete pgYetiPreRender!" << false
                                      << true;
        QTest::addRow("warning bits are not failures") << 4 << 0x20000002u << ""
                                                       << "" << false << false;
        QTest::addRow("time-out") << 5 << 0u << ""
                                  << "analysis timeout" << true << false;
        QTest::addRow("finished") << 3 << 0u << ""
                                  << "-" << false << true;
        QTest::addRow("waiting") << 1 << 0u << ""
                                 << "-" << false << false;
        QTest::addRow("committing") << 10 << 0u << ""
                                    << "-" << false << false;
    }
    void resultTextsFollowTheErrorBits()
    {
        QFETCH(int, status);
        QFETCH(uint, code);
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(bool, detail);
        QFETCH(bool, allowed);
        bool paramAllowed = !allowed;
        const ResultText result = analysisResultText(makeScene(status, int(code), message), &paramAllowed);
        QCOMPARE(result.text, text);
        QCOMPARE(result.showDetail, detail);
        QCOMPARE(paramAllowed, allowed);
        QCOMPARE(result.showIcon, status == 4 || status == 5 || status == 7);
    }

    void stateTextsCoverTheFilterValues()
    {
        QCOMPARE(analysisStatusText(0).text, QString("all"));
        QCOMPARE(analysisStatusText(9).text, QString("compressing"));
        QCOMPARE(analysisStatusText(5).colorType, QString("Failed"));
        QCOMPARE(analysisStatusText(7).iconType, QString("Warning"));
        QVERIFY(analysisStatusText(11).text.isEmpty());
        QCOMPARE(analysisStatusText(11).colorType, QString("Normal"));
    }

    void cellsShowTheStateAndTheButtons_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("setargument");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("parameters");
        QTest::addRow("finished, parameters on") << 3 << true << false << true;
        QTest::addRow("finished, parameters off") << 3 << false << false << false;
        QTest::addRow("warning") << 7 << true << true << true;
        QTest::addRow("failed") << 4 << true << false << false;
        QTest::addRow("waiting") << 1 << true << true << false;
    }
    void cellsShowTheStateAndTheButtons()
    {
        QFETCH(int, status);
        QFETCH(bool, setargument);
        QFETCH(bool, result);
        QFETCH(bool, parameters);
        kiln_scene_types::SceneData data;
        data.general.setargument = setargument;
        kiln_scene_item row(nullptr,
                            makeScene(status, status == 7   ? 0x20000002
                                              : status == 4 ? 0x10000002
                                                            : 0),
                            &data, m_writer, nullptr, nullptr);
        QCOMPARE(stateCell(row)->shownText(), analysisStatusText(status).text);
        QCOMPARE(row.findChild<QLabel*>("label_anaState")->property("color_type").toString(),
                 analysisStatusText(status).colorType);
        QCOMPARE(stateCell(row)->iconShown(), !analysisStatusText(status).iconType.isEmpty());
        QCOMPARE(resultCell(row)->isShown(kiln_scene_result_cell::ParamSet), parameters);
        QCOMPARE(resultCell(row)->isShown(kiln_scene_result_cell::Text), result || status == 4);
    }

    void namesAreCutToTheirCellEachTime()
    {
        kiln_scene_types::SceneData data;
        Scene scene = makeScene(1);
        scene.SceneName = QString(200, QLatin1Char('w'));
        kiln_scene_item row(nullptr, scene, &data, m_writer, nullptr, nullptr);
        auto* name = row.findChild<QLabel*>("label_sceneName");
        auto* cellBox = row.findChild<QWidget*>("gbx_sceneName");
        const auto shownAt = [&](int width) {
            cellBox->setFixedWidth(width);
            row.adjustUi();
            const QString text = name->text();
            return name->fontMetrics().horizontalAdvance(text) <= width - 15 ? text : QString("too wide: ") + text;
        };
        const QString wide = shownAt(300);
        QVERIFY(wide.endsWith(QChar(0x2026)));
        const QString narrow = shownAt(150);
        QVERIFY(narrow.endsWith(QChar(0x2026)));
        QVERIFY(narrow.size() < wide.size());
        QCOMPARE(shownAt(300), wide);
        // Another scene in the same row at the same width: its own name, cut alike.
        scene.SceneName = QString(200, QLatin1Char('m'));
        row.setScene(scene);
        QVERIFY(name->text().startsWith(QLatin1Char('m')));
        QVERIFY(name->text().endsWith(QChar(0x2026)));
        QCOMPARE(shownAt(300).size(), name->text().size());
        scene.SceneName = QStringLiteral("short");
        row.setScene(scene);
        QCOMPARE(name->text(), QStringLiteral("short"));
    }

    void namesWithMarkupShowAsTyped_data()
    {
        QTest::addColumn<QString>("sceneName");
        QTest::addColumn<QString>("projectName");
        QTest::addRow("a bold tag in the scene name") << "<b>shot</b>"
                                                      << "Alpha";
        QTest::addRow("an underlined project name") << "shot"
                                                    << "<u>Al</u>";
        QTest::addRow("a line break in the scene name") << "<br>a<br>b"
                                                        << "Alpha";
    }
    void namesWithMarkupShowAsTyped()
    {
        QFETCH(QString, sceneName);
        QFETCH(QString, projectName);
        kiln_scene_types::SceneData data;
        Scene scene = makeScene(1);
        scene.SceneName = sceneName;
        scene.ProjName = projectName;
        const kiln_scene_item row(nullptr, scene, &data, m_writer, nullptr, nullptr);
        const QList<QPair<const char*, QString>> labels{{"label_sceneName", sceneName},
                                                        {"label_projName", projectName}};
        for (const auto& [name, typedText] : labels) {
            const auto* label = row.findChild<QLabel*>(name);
            const QString shown = label->text();
            QVERIFY2(shown == typedText || (shown.endsWith(QChar(0x2026)) && typedText.startsWith(shown.chopped(1))),
                     qPrintable(shown));
            QLabel typed;
            typed.setTextFormat(Qt::PlainText);
            typed.setFont(label->font());
            typed.setText(shown);
            QCOMPARE(label->sizeHint(), typed.sizeHint());
        }
    }

    void namesAreCutWhereTheFontCutsThem_data()
    {
        QTest::addColumn<QString>("sceneName");
        QTest::addRow("letters and digits") << "shot_1234_v3_final";
        QTest::addRow("kerned pairs") << "AVATAR To Wa Ty LT P. Yo";
        QTest::addRow("accents and Latin Extended") << QString::fromUtf8("Ćęść Žluťoučký kůň ǅǈ ȘȚ");
        QTest::addRow("spaces and punctuation") << "a  b, (c) [d] {e} \"f\" 'g' -h- !?";
        QTest::addRow("a soft hyphen") << QString::fromUtf8("Dampf\u00adschiff\u00adfahrt");
        QTest::addRow("another script") << QString::fromUtf8("场景_客厅_最终版本_第三稿");
        QTest::addRow("a combining mark") << QString::fromUtf8("Cafe\u0301 de la gare");
        QTest::addRow("two characters") << "ab";
    }
    void namesAreCutWhereTheFontCutsThem()
    {
        QFETCH(QString, sceneName);
        kiln_scene_types::SceneData data;
        Scene scene = makeScene(1);
        scene.SceneName = sceneName;
        kiln_scene_item row(nullptr, scene, &data, m_writer, nullptr, nullptr);
        auto* name = row.findChild<QLabel*>("label_sceneName");
        auto* cellBox = row.findChild<QWidget*>("gbx_sceneName");
        const int whole = name->fontMetrics().horizontalAdvance(sceneName) + 15;
        for (int width = 15; width <= whole + 2; ++width) {
            cellBox->setFixedWidth(width);
            row.adjustUi();
            QCOMPARE(name->text(), name->fontMetrics().elidedText(sceneName, Qt::ElideRight, width - 15));
        }
    }

    void resultTextIsCutToItsColumn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<bool>("cut");
        const QString opening("Opening living_room_take_38_lighting_pass.max");
        QTest::addRow("long progress, narrow column") << 2 << opening << 160 << true;
        QTest::addRow("long progress, the page's column") << 2 << opening + " for the scene check" << 300 << true;
        QTest::addRow("long progress, wide column") << 2 << opening << 700 << false;
        QTest::addRow("short progress") << 2 << "parsing 40%" << 160 << false;
        QTest::addRow("another script") << 2 << QString::fromUtf8("正在打开场景文件_客厅_第三十八次_灯光通道.max")
                                        << 160 << true;
        QTest::addRow("warning beside its details and parameters")
            << 7 << "Scene analysis found missing maps in living_room_take_38_lighting_pass.max" << 500 << true;
    }
    void resultTextIsCutToItsColumn()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, columnWidth);
        QFETCH(bool, cut);
        kiln_scene_types::SceneData data;
        data.general.setargument = true;
        kiln_scene_headerview header;
        header.initial({"project name", "scene name", "annlysis state", "start time", "analysis result", "operator"});
        // The row starts at another width, so that the case's width is a change of the column.
        header.setColumnWidth(5, columnWidth >= 500 ? 160 : 700);
        // An analysing row shows its progress; a warning row its message and findings beside two more buttons.
        Scene scene = status == 7 ? makeScene(status, 0x20000002, text) : makeScene(status);
        scene.ProgressText = text;
        const QString whole = status == 7 ? analysisResultText(scene, nullptr).text : text;
        kiln_scene_item row(nullptr, scene, &data, m_writer, &header, nullptr);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        header.setColumnWidth(5, columnWidth);
        Q_EMIT header.sigColumnWidthChanged();
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        kiln_scene_result_cell* drawn = resultCell(row);
        auto* cell = row.findChild<QWidget*>("gbx_result");
        const QString shown = resultText(row);
        QCOMPARE(resultTip(row), whole);
        QCOMPARE(shown != whole, cut);
        if (cut) {
            QVERIFY2(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1)), qPrintable(shown));
        }
        QVERIFY2(fitsItsPart(drawn), qPrintable(shown));
        // Nothing of the result cell reaches into the next column.
        for (const QWidget* part : cell->findChildren<QWidget*>()) {
            if (part->isVisible())
                QVERIFY2(part->geometry().right() < cell->width(), qPrintable(part->objectName()));
        }
        for (auto part : {kiln_scene_result_cell::Icon, kiln_scene_result_cell::Text, kiln_scene_result_cell::Detail,
                          kiln_scene_result_cell::ParamSet}) {
            if (drawn->isShown(part))
                QVERIFY2(drawn->mapTo(cell, drawn->partRect(part).topRight()).x() < cell->width(), qPrintable(shown));
        }
        // The cell takes the column's room up to the next column; the header's table width is another measure.
        QCOMPARE(cell->width(), header.columnSpan(5));
        const QStringList faults = LayoutWalk().faults(cell);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void cutCellsDescribeTheirWholeTextToAssistiveTools_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addRow("warning") << 7 << 0x20000002 << "Scene analysis found missing maps in living_room_take_38.max";
        QTest::addRow("failed") << 4 << 0x10000008 << "";
        QTest::addRow("analysing") << 2 << 0 << "";
    }
    void cutCellsDescribeTheirWholeTextToAssistiveTools()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        QFETCH(QString, message);
        kiln_scene_types::SceneData data;
        kiln_scene_headerview header;
        header.initial({"project name", "scene name", "annlysis state", "start time", "analysis result", "operator"});
        header.setColumnWidth(5, 160);
        Scene scene = makeScene(1);
        scene.SceneFile.path = "/work/scenes/living_room_take_38_lighting_pass.ma";
        kiln_scene_item row(nullptr, scene, &data, m_writer, &header, nullptr);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QWidget* name = row.findChild<QWidget*>("label_sceneName");
        kiln_scene_state_cell* state = stateCell(row);
        kiln_scene_result_cell* result = resultCell(row);
        // Each cut cell or drawn part: where the pointer rests on it, and its accessible interface.
        using Described = QPair<QString, std::function<QPair<QString, QAccessibleInterface*>()>>;
        const auto partOf = [result](kiln_scene_result_cell::Part part) {
            return [result, part] {
                const QRect rect = result->partRect(part);
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(result);
                // A text cut to no room has no place for the pointer: its tip is the cell's whole text, and its
                // interface is the cell's child all the same.
                if (rect.width() == 0) {
                    QAccessibleInterface* child = nullptr;
                    for (int i = 0; face && i < face->childCount(); ++i) {
                        if (face->child(i)->rect().topLeft() == result->mapToGlobal(rect.topLeft()))
                            child = face->child(i);
                    }
                    return qMakePair(result->wholeText(), child);
                }
                const QPoint global = result->mapToGlobal(rect.center());
                return qMakePair(shownTip(result, rect.center()),
                                 face ? face->childAt(global.x(), global.y()) : nullptr);
            };
        };
        const QList<Described> cells{
            {"scene name", [name] { return qMakePair(shownTip(name), QAccessible::queryAccessibleInterface(name)); }},
            {"state",
             [state] {
                 const QPoint at(state->textRect().left() + 1, state->textRect().center().y());
                 return qMakePair(shownTip(state, at), QAccessible::queryAccessibleInterface(state));
             }},
            {"result picture", partOf(kiln_scene_result_cell::Icon)},
            {"result text", partOf(kiln_scene_result_cell::Text)},
        };
        const auto description = [](QAccessibleInterface* face) {
            return face ? face->text(QAccessible::Description) : QString("no accessible interface");
        };
        // A tool that starts reading finds every cell described as its tip reads, and each new text of the row.
        QAccessible::setActive(true);
        const auto toolGone = qScopeGuard([] { QAccessible::setActive(false); });
        for (int pass = 0; pass < 2; ++pass) {
            for (const Described& cell : cells) {
                // A picture not shown has no place for the pointer; the failures and warnings show theirs.
                if (cell.first == "result picture" && !result->isShown(kiln_scene_result_cell::Icon)) {
                    QVERIFY(pass == 0 || status == 2);
                    continue;
                }
                const auto [tip, face] = cell.second();
                QVERIFY2(!tip.isEmpty(), qPrintable(cell.first));
                QCOMPARE(description(face), tip);
            }
            scene = makeScene(status, code, message);
            scene.SceneFile.path = "/work/scenes/kitchen_take_2.ma";
            scene.ProgressText = "Opening kitchen_take_2_lighting_pass.ma for the scene check";
            row.setScene(scene);
        }
        row.onAnalysisAss("Opening kitchen_take_2.ma, 40%");
        const auto [tip, face] = cells.last().second();
        QCOMPARE(description(face), tip);
        // Without a tool the cells hold no description to keep up.
        QAccessible::setActive(false);
        for (QWidget* cell : {name, static_cast<QWidget*>(state), static_cast<QWidget*>(result)})
            QCOMPARE(cell->accessibleDescription(), QString());
    }

    void resultTextIsCutAgainForANewSkin()
    {
        kiln_scene_types::SceneData data;
        kiln_scene_headerview header;
        header.initial({"project name", "scene name", "annlysis state", "start time", "analysis result", "operator"});
        header.setColumnWidth(5, 300);
        Scene scene = makeScene(2);
        scene.ProgressText = "Opening living_room_take_38_lighting_pass.max for the scene check";
        kiln_scene_item row(nullptr, scene, &data, m_writer, &header, nullptr);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const auto laidOut = [] {
            for (int pass = 0; pass < 4; ++pass)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        };
        laidOut();
        const QString plain = resultText(row);
        QVERIFY(fitsItsPart(resultCell(row)));
        const auto plainSkin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        qApp->setStyleSheet("QPushButton#btn_result { padding: 0px 60px; border: 1px solid gray; }");
        laidOut();
        QVERIFY2(fitsItsPart(resultCell(row)), qPrintable(resultText(row)));
        QVERIFY(resultText(row).size() < plain.size());
        QCOMPARE(resultTip(row), scene.ProgressText);
        // At any width of its column the cut text fits its part within the cell's frame.
        for (int width = 240; width <= 330; width += 5) {
            header.setColumnWidth(5, width);
            Q_EMIT header.sigColumnWidthChanged();
            laidOut();
            const kiln_scene_result_cell* drawn = resultCell(row);
            const QString at = QString("%1: %2").arg(width).arg(resultText(row));
            QVERIFY2(fitsItsPart(drawn), qPrintable(at));
            QVERIFY2(drawn->rect().contains(drawn->partRect(kiln_scene_result_cell::Text)), qPrintable(at));
        }
    }

    void packingKeepsTheProgressTextAndFinishedRowsFreeze()
    {
        kiln_scene_types::SceneData data;
        Scene scene = makeScene(2);
        scene.ProgressText = "packing 10%";
        kiln_scene_item row(nullptr, scene, &data, m_writer, nullptr, nullptr);
        QCOMPARE(resultText(row), QString("packing 10%"));
        Scene update = scene;
        update.AnalysisStatus = 8;
        update.CompressState = 2;
        update.ProgressText = "other";
        row.setScene(update);
        QCOMPARE(stateCell(row)->shownText(), QString("wait compress"));
        QCOMPARE(row.scene().ProgressText, QString("packing 10%"));
        row.setScene(update); // the row's scene is packing now
        QCOMPARE(stateCell(row)->shownText(), QString("compressing"));
        QCOMPARE(row.scene().ProgressText, QString("packing 10%"));
        update.CompressState = 0;
        row.setScene(update);
        QCOMPARE(row.scene().ProgressText, QString("other"));

        row.setScene(makeScene(4, 0x10000002));
        row.onAnalysisAss("late progress");
        QCOMPARE(resultText(row), QString("Analysis failed"));
    }

    void detailButtonActsByState()
    {
        kiln_scene_types::SceneData data;
        kiln_scene_item row(nullptr, makeScene(5), &data, m_writer, nullptr, nullptr);
        QSignalSpy restart(&row, &kiln_scene_item::sigRestart);
        row.showMore();
        QCOMPARE(restart.size(), 1);
        QCOMPARE(restart.first().first().value<QList<Scene>>().size(), 1);

        MessageBoxCapture capture("btn_close");
        row.setScene(makeScene(4, 0x10000008));
        row.showMore();
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().first().errorTitle, QString("analysis failed"));
        row.setScene(makeScene(4, 0x10000100));
        row.showMore();
        QCOMPARE(capture.count(), 1);
    }

    void resultCellClicksReachTheirPart_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("reached");
        using Cell = kiln_scene_result_cell;
        QTest::addRow("timed out: the link restarts") << 5 << int(Cell::Detail) << "restart";
        QTest::addRow("timed out: the text does nothing") << 5 << int(Cell::Text) << "";
        QTest::addRow("timed out: the picture does nothing") << 5 << int(Cell::Icon) << "";
        QTest::addRow("timed out: beside the parts nothing") << 5 << int(Cell::None) << "";
        QTest::addRow("finished: param set opens the parameters") << 3 << int(Cell::ParamSet) << "parameters";
        QTest::addRow("warning: param set opens the parameters") << 7 << int(Cell::ParamSet) << "parameters";
        QTest::addRow("warning: the link is not param set") << 7 << int(Cell::Detail) << "warnings";
        QTest::addRow("finished: beside param set nothing") << 3 << int(Cell::None) << "";
    }
    void resultCellClicksReachTheirPart()
    {
        QFETCH(int, status);
        QFETCH(int, part);
        QFETCH(QString, reached);
        const auto clicked = kiln_scene_result_cell::Part(part);
        Scene scene = makeScene(status, status == 7 ? 0x20000002 : 0, status == 7 ? "holes" : "");
        // The parameter dialog is left at once; the row then commits the scene as asked.
        scene.CommitAfterApply = true;
        const ShownRow shown(scene, m_writer, 5, 400);
        const kiln_scene_item& row = *shown.row;
        QVERIFY(QTest::qWaitForWindowExposed(shown.row.get()));
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        kiln_scene_result_cell* cell = resultCell(row);
        QSignalSpy restart(&row, &kiln_scene_item::sigRestart);
        QSignalSpy commit(&row, &kiln_scene_item::sigCommit);
        QStringList dialogs;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&dialogs] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogs.append(modal->metaObject()->className());
                modal->close();
            }
        });
        closer.start(10);
        const QPoint at = clicked == kiln_scene_result_cell::None ? QPoint(cell->width() - 2, cell->height() / 2)
                                                                  : cell->partRect(clicked).center();
        QVERIFY(clicked == kiln_scene_result_cell::None || cell->isShown(clicked));
        QCOMPARE(cell->partAt(at), clicked);
        // The pointer turns to a hand over the link and param set only.
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &move);
        const bool hand = clicked == kiln_scene_result_cell::Detail || clicked == kiln_scene_result_cell::ParamSet;
        QCOMPARE(cell->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Every part takes its press as its button did; a press beside them goes on to the row.
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &press);
        QCOMPARE(press.isAccepted(), clicked != kiln_scene_result_cell::None);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &release);
        QCOMPARE(restart.size(), reached == "restart" ? 1 : 0);
        QCOMPARE(commit.size(), reached == "parameters" ? 1 : 0);
        QCOMPARE(dialogs, reached == "parameters" ? QStringList{"kiln_paramset"}
                          : reached == "warnings" ? QStringList{"kiln_warning_info"}
                                                  : QStringList());
    }

    void resultCellPartsTakeTheKeyboardFocus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("focus");
        QTest::addRow("warning: Tab reaches the link, param set, then leaves")
            << 7 << QStringList{"Tab", "Tab", "Tab"} << QStringList{"Detail", "ParamSet", "out"};
        QTest::addRow("warning: Backtab goes back in reverse")
            << 7 << QStringList{"Tab", "Tab", "Tab", "Backtab", "Backtab", "Backtab"}
            << QStringList{"Detail", "ParamSet", "out", "ParamSet", "Detail", "out"};
        QTest::addRow("finished: param set alone")
            << 3 << QStringList{"Tab", "Tab", "Backtab"} << QStringList{"ParamSet", "out", "ParamSet"};
        QTest::addRow("timed out: the link alone") << 5 << QStringList{"Tab", "Tab"} << QStringList{"Detail", "out"};
        QTest::addRow("waiting: nothing to press is skipped")
            << 1 << QStringList{"Tab", "Backtab"} << QStringList{"out", "out"};
    }
    void resultCellPartsTakeTheKeyboardFocus()
    {
        QFETCH(int, status);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, focus);
        const FocusedRow shown(makeScene(status, status == 7 ? 0x20000002 : 0), m_writer);
        QVERIFY(shown.ready());
        kiln_scene_result_cell* cell = resultCell(*shown.row);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(cell);
        QStringList reached;
        for (const QString& key : keys) {
            shown.key(key == "Tab" ? Qt::Key_Tab : Qt::Key_Backtab);
            reached.append(shown.focus());
            const kiln_scene_result_cell::Part part = cell->focusedPart();
            if (part == kiln_scene_result_cell::None)
                continue;
            // A tool finds the focused part focused, and no other part.
            QAccessibleInterface* focused = face->focusChild();
            QVERIFY(focused);
            QCOMPARE(focused->text(QAccessible::Name), cell->shownText(part));
            QVERIFY(focused->state().focused);
            for (int i = 0; i < face->childCount(); ++i)
                QCOMPARE(bool(face->child(i)->state().focused), face->child(i) == focused);
        }
        QCOMPARE(reached, focus);
    }

    void resultCellPartsTakeSpaceAsTheirButtons_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("reached");
        QTest::addRow("timed out: Space on the link restarts") << 5 << 1 << int(Qt::Key_Space) << "restart";
        QTest::addRow("warning: Space on the link shows the warnings") << 7 << 1 << int(Qt::Key_Space) << "warnings";
        QTest::addRow("warning: Space on param set opens the parameters")
            << 7 << 2 << int(Qt::Key_Space) << "parameters";
        QTest::addRow("finished: Space on param set opens the parameters")
            << 3 << 1 << int(Qt::Key_Space) << "parameters";
        QTest::addRow("timed out: Enter is no click of a plain button") << 5 << 1 << int(Qt::Key_Return) << "";
        QTest::addRow("warning: nor is Enter on param set") << 7 << 2 << int(Qt::Key_Enter) << "";
    }
    void resultCellPartsTakeSpaceAsTheirButtons()
    {
        QFETCH(int, status);
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, reached);
        Scene scene = makeScene(status, status == 7 ? 0x20000002 : 0, status == 7 ? "holes" : "");
        scene.CommitAfterApply = true;
        const FocusedRow shown(scene, m_writer);
        QVERIFY(shown.ready());
        for (int i = 0; i < tabs; ++i)
            shown.key(Qt::Key_Tab);
        QVERIFY(shown.focus() != "out");
        QSignalSpy restart(shown.row.get(), &kiln_scene_item::sigRestart);
        QSignalSpy commit(shown.row.get(), &kiln_scene_item::sigCommit);
        QStringList dialogs;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&dialogs] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogs.append(modal->metaObject()->className());
                modal->close();
            }
        });
        closer.start(10);
        // As a button, the part is clicked when the key comes up, not when it goes down.
        QWidget* cell = resultCell(*shown.row);
        QTest::keyPress(cell, Qt::Key(key));
        QCOMPARE(restart.size() + commit.size() + dialogs.size(), 0);
        QTest::keyRelease(cell, Qt::Key(key));
        QCOMPARE(restart.size(), reached == "restart" ? 1 : 0);
        QCOMPARE(commit.size(), reached == "parameters" ? 1 : 0);
        QCOMPARE(dialogs, reached == "parameters" ? QStringList{"kiln_paramset"}
                          : reached == "warnings" ? QStringList{"kiln_warning_info"}
                                                  : QStringList());
    }

    void resultCellFocusLeavesAPartThatGoes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("focus");
        QTest::addRow("param set goes, the link stays: the link") << 7 << 2 << 5 << "Detail";
        QTest::addRow("the link goes, param set stays: param set") << 7 << 1 << 3 << "ParamSet";
        QTest::addRow("param set and the link go: out of the cell") << 7 << 2 << 1 << "out";
        QTest::addRow("param set alone goes: out of the cell") << 3 << 1 << 1 << "out";
        QTest::addRow("param set stays: it keeps the focus") << 7 << 2 << 3 << "ParamSet";
    }
    void resultCellFocusLeavesAPartThatGoes()
    {
        QFETCH(int, status);
        QFETCH(int, tabs);
        QFETCH(int, next);
        QFETCH(QString, focus);
        const FocusedRow shown(makeScene(status, status == 7 ? 0x20000002 : 0), m_writer);
        QVERIFY(shown.ready());
        for (int i = 0; i < tabs; ++i)
            shown.key(Qt::Key_Tab);
        QVERIFY(shown.focus() != "out");
        // A page change gives the row a scene in another state.
        shown.row->setScene(makeScene(next));
        QCOMPARE(shown.focus(), focus);
        kiln_scene_result_cell* cell = resultCell(*shown.row);
        const bool tabbable =
            cell->isShown(kiln_scene_result_cell::Detail) || cell->isShown(kiln_scene_result_cell::ParamSet);
        QCOMPARE(bool(cell->focusPolicy() & Qt::TabFocus), tabbable);
    }

    void assistiveToolsFindAndPressTheResultParts()
    {
        const ShownRow shown(makeScene(5), m_writer, 5, 400);
        kiln_scene_item& row = *shown.row;
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QAccessible::setActive(true);
        const auto toolGone = qScopeGuard([] { QAccessible::setActive(false); });
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(resultCell(row));
        QVERIFY(face);
        // A timed out scene: its picture, its text and the retry link, each a button; only the link is pressed.
        QStringList names;
        QAccessibleInterface* link = nullptr;
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* part = face->child(i);
            QCOMPARE(part->role(), QAccessible::Button);
            QCOMPARE(part->parent(), face);
            QCOMPARE(face->indexOfChild(part), i);
            names.append(part->text(QAccessible::Name));
            if (part->actionInterface())
                link = part;
        }
        QCOMPARE(names, QStringList({"", "analysis timeout", "rerty"}));
        QVERIFY(link);
        QCOMPARE(link->text(QAccessible::Name), QString("rerty"));
        QSignalSpy restart(&row, &kiln_scene_item::sigRestart);
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(restart.size(), 1);
        // The state cell reads as its text, without its hidden looks as parts.
        QAccessibleInterface* state = QAccessible::queryAccessibleInterface(stateCell(row));
        QCOMPARE(state->text(QAccessible::Name), stateCell(row)->shownText());
        QCOMPARE(state->childCount(), 0);
    }

    void stateCellPaintsTheSkinsLookOfItsState()
    {
        const QString pictures = "QLabel#label_anaIcon { min-width: 16px; max-width: 16px; min-height: 16px;"
                                 " max-height: 16px; }"
                                 "QLabel#label_anaIcon[icon_type=\"Completed\"] { background: #0000e0; }"
                                 "QLabel#label_anaIcon[icon_type=\"Failed\"] { background: #e000e0; }";
        const auto skin = [&pictures](const QString& finished) {
            qApp->setStyleSheet(pictures + "QLabel#label_anaState[color_type=\"Completed\"] { color: " + finished
                                + "; } QLabel#label_anaState[color_type=\"Failed\"] { color: #d00000; }");
        };
        const auto plainSkin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        skin("#00a000");
        const ShownRow shown(makeScene(3), m_writer, 3, 200);
        kiln_scene_item& row = *shown.row;
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        kiln_scene_state_cell* cell = stateCell(row);
        // How many pixels of @p colour the cell paints inside @p rect.
        const auto painted = [cell](const QRect& rect, const char* colour) {
            const QImage image = cell->grab().toImage();
            int count = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x)
                    count += image.pixelColor(x, y) == QColor(colour) ? 1 : 0;
            }
            return count;
        };
        const QRect whole = cell->rect();
        QCOMPARE(cell->shownText(), QString("analysis finished"));
        QCOMPARE(painted(cell->iconRect(), "#0000e0"), 16 * 16);
        QVERIFY(painted(cell->textRect(), "#00a000") > 0);

        row.setScene(makeScene(4, 0x10000002));
        QCOMPARE(cell->shownText(), QString("analysis failed"));
        QCOMPARE(painted(cell->iconRect(), "#e000e0"), 16 * 16);
        QCOMPARE(painted(whole, "#0000e0"), 0);
        QVERIFY(painted(cell->textRect(), "#d00000") > 0);
        QCOMPARE(painted(whole, "#00a000"), 0);

        row.setScene(makeScene(1));
        QCOMPARE(cell->shownText(), QString("wait analysis"));
        QVERIFY(!cell->iconShown());
        QCOMPARE(painted(whole, "#e000e0") + painted(whole, "#d00000"), 0);
        QCOMPARE(cell->textRect().left(), 0);

        // A new skin: the cell paints the new colour of its state.
        row.setScene(makeScene(3));
        QVERIFY(painted(whole, "#00a000") > 0);
        skin("#b0b000");
        QCOMPARE(painted(whole, "#00a000"), 0);
        QVERIFY(painted(cell->textRect(), "#b0b000") > 0);
        QCOMPARE(painted(cell->iconRect(), "#0000e0"), 16 * 16);
    }

    void warningWithNothingLeftTurnsFinishedOnce_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("cleared");
        QTest::addRow("no class bit, lists empty") << 0x2 << true;
        QTest::addRow("class bit set") << 0x20000002 << false;
    }
    void warningWithNothingLeftTurnsFinishedOnce()
    {
        QFETCH(int, code);
        QFETCH(bool, cleared);
        kiln_scene_types::SceneData data;
        kiln_scene_item row(nullptr, makeScene(7, code, "msg"), &data, m_writer, nullptr, nullptr);
        QSignalSpy nomore(&row, &kiln_scene_item::sigNomoreWarning);
        ModalDialogDriver::answerNext("kiln_warning_info", "btn_ok");
        row.showMore();
        QCOMPARE(nomore.size(), cleared ? 1 : 0);
        QCOMPARE(row.scene().AnalysisStatus, cleared ? 3 : 7);
        QCOMPARE(row.scene().ErrorMsg.isEmpty(), cleared);
    }

    void parameterButtonActsOnlyForFinishedAndWarningScenes()
    {
        kiln_scene_types::SceneData data;
        kiln_scene_item row(nullptr, makeScene(1), &data, m_writer, nullptr, nullptr);
        QSignalSpy commit(&row, &kiln_scene_item::sigCommit);
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(10);
        row.onParamset();
        QCOMPARE(commit.size(), 0);
        Scene scene = makeScene(3);
        scene.CommitAfterApply = true;
        row.setScene(scene);
        row.onParamset();
        QCOMPARE(commit.size(), 1);
    }

    void warningTextIsPlainAndTheErrFileComesFirst()
    {
        QTemporaryDir dir;
        Scene scene = makeScene(7, 0x20000040 | 0x20000400);
        scene.ResultFile = dir.filePath("shot.ret");
        QFile err(scene.ResultFile + ".err");
        QVERIFY(err.open(QIODevice::WriteOnly));
        err.write("<b>camera</b> &amp; <a href=\"http://x\">link</a>");
        err.close();
        kiln_warning_info dialog(m_writer, false, 1, nullptr);
        QString shownText;
        QStringList tabs;
        whileModal("kiln_warning_info", [&](QWidget* modal) {
            shownText = modal->findChild<QTextBrowser*>("textBrowser")->toPlainText();
            tabs = tabNames(modal);
        });
        QCOMPARE(dialog.execScene(&scene), 1);
        QVERIFY2(shownText.startsWith("<b>camera</b> &amp; <a href=\"http://x\">link</a>\n\n\"Separate render"),
                 qPrintable(shownText));
        QCOMPARE(tabs, QStringList{"tab_terrible_info"});
    }

    void tabsShowOnlyWhatThereIs_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("layers");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("recheck");
        QTest::addRow("camera warning without .err file")
            << 0x20000080 << QStringList() << QStringList() << QStringList() << false;
        QTest::addRow("russian file with the camera bit")
            << (0x20000080 | 0x20000001) << QStringList() << QStringList() << QStringList{"tab_terrible_info"} << false;
        QTest::addRow("missing files first") << 0x20000002 << QStringList{"/a/1.png", "/a/2.png", "/a/3.png"}
                                             << QStringList() << QStringList{"tab_missingfile"} << true;
        QTest::addRow("layers and same names") << 0x20000200 << QStringList() << QStringList{"L1"}
                                               << QStringList{"tab_layer_error", "tab_duplicate_files"} << false;
    }
    void tabsShowOnlyWhatThereIs()
    {
        QFETCH(int, code);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, layers);
        QFETCH(QStringList, tabs);
        QFETCH(bool, recheck);
        Scene scene = makeScene(7, code);
        scene.ResultFile = "/nonexistent/shot.ret";
        scene.AnalysisResult.missing_file = missing;
        scene.AnalysisResult.errors.layers = layers;
        kiln_warning_info dialog(m_writer, false, 1, nullptr);
        QStringList shownTabs;
        bool recheckShown = false;
        QStringList items;
        whileModal("kiln_warning_info", [&](QWidget* modal) {
            shownTabs = tabNames(modal);
            recheckShown = modal->findChild<QPushButton*>("btn_recheck")->isVisible();
            auto* list = modal->findChild<QListWidget*>("lwtMissingFiles");
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text() + "|" + list->item(i)->toolTip();
        });
        dialog.execScene(&scene);
        QCOMPARE(shownTabs, tabs);
        QCOMPARE(recheckShown, recheck);
        QCOMPARE(items.size(), missing.size());
        if (!missing.isEmpty())
            QCOMPARE(items.first(), missing.first() + "|" + missing.first());
    }

    void copyPathPutsThatPathOnTheClipboard()
    {
        Scene scene = makeScene(7, 0x20000002);
        scene.AnalysisResult.missing_file = QStringList{"/maps/one.png", "/maps/two.png"};
        kiln_warning_info dialog(m_writer, false, 1, nullptr);
        whileModal("kiln_warning_info", [](QWidget* modal) {
            auto* list = modal->findChild<QListWidget*>("lwtMissingFiles");
            QTimer::singleShot(0, qApp, [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                QAction* copy = menu->actions().first();
                QCOMPARE(copy->text(), QString("copy path"));
                menu->close();
                copy->trigger();
            });
            Q_EMIT list->customContextMenuRequested(list->visualItemRect(list->item(1)).center());
        });
        dialog.execScene(&scene);
        QCOMPARE(QApplication::clipboard()->text(), QString("/maps/two.png"));
    }

    // The click runs on the GUI thread, which must not wait for the disk: the missing files are looked for, the
    // destinations' settings read and the cleaned result file written on the writer's thread, behind the file jobs
    // asked for before (one held here until the click has returned), and the answer comes as an event.
    void recheckMovesFilesThatAppearedIntoTheReferences()
    {
        TestAppFolder app;
        RecheckScene r;
        const QString cleaned = kiln_scenetemp::cleanedResultFile(r.scene.SceneName, r.scene.SceneId);
        auto held = std::make_shared<QSemaphore>();
        m_writer.run([held] { held->acquire(); });
        auto release = qScopeGuard([held] { held->release(); });
        kiln_warning_info dialog(m_writer, false, 1, nullptr);
        int shownAtTheClick = -1;
        bool writtenByTheClick = true;
        QStringList shownAfter;
        QStringList tabsAfter;
        whileModal("kiln_warning_info", [&](QWidget* modal) {
            auto* list = modal->findChild<QListWidget*>("lwtMissingFiles");
            modal->findChild<QPushButton*>("btn_recheck")->click();
            shownAtTheClick = list->count();
            writtenByTheClick = QFile::exists(cleaned);
            release.dismiss();
            held->release();
            QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, kiln_test::kEventBoundMs);
            shownAfter << list->item(0)->text();
            tabsAfter = tabNames(modal);
        });
        QCOMPARE(dialog.execScene(&r.scene), 1);
        QCOMPARE(shownAtTheClick, 3);
        QVERIFY2(!writtenByTheClick, "the re-check wrote the cleaned result file on the GUI thread");
        QCOMPARE(shownAfter, QStringList{r.still});
        QCOMPARE(tabsAfter, QStringList{"tab_missingfile"});
        r.verifyRechecked();
        // The answer comes after the write.
        QFile file(cleaned);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().contains(QFile::encodeName(r.back)), "the file lists the re-checked references");
    }

    // "ok" right after the click: the dialog ends with "ok" once the re-check's answer has changed the scene.
    void okWhileRecheckingEndsWithItsAnswer()
    {
        TestAppFolder app;
        RecheckScene r;
        auto held = std::make_shared<QSemaphore>();
        m_writer.run([held] { held->acquire(); });
        auto release = qScopeGuard([held] { held->release(); });
        kiln_warning_info dialog(m_writer, false, 1, nullptr);
        whileModal("kiln_warning_info", [&](QWidget* modal) {
            modal->findChild<QPushButton*>("btn_recheck")->click();
            // Let go of the writer only after "ok" has been clicked.
            QTimer::singleShot(0, qApp, [held] { held->release(); });
            release.dismiss();
        });
        QCOMPARE(dialog.execScene(&r.scene), 1);
        r.verifyRechecked();
    }

    void duplicateCheckFillsTheTreeAndNeverOutlivesTheDialog()
    {
        Scene scene = makeScene(7, 0x20000200);
        scene.AnalysisResult.reference_file = {kiln_scene_types::SceneFile("/a/x.png"),
                                               kiln_scene_types::SceneFile("/b/X.png")};
        {
            kiln_warning_info dialog(m_writer, false, 1, nullptr);
            QStringList tree;
            whileModal("kiln_warning_info", [&](QWidget* modal) {
                auto* widget = modal->findChild<QTreeWidget*>("treeWidget");
                QTRY_COMPARE(widget->topLevelItemCount() == 1 && widget->topLevelItem(0)->childCount() == 2, true);
                tree << widget->topLevelItem(0)->text(0);
            });
            dialog.execScene(&scene);
            QCOMPARE(tree, QStringList{"x.png"});
        }
        // A long check still running when the dialog goes: its result must not reach the dead dialog.
        for (int i = 0; i < 300000; ++i)
            scene.AnalysisResult.reference_file.append(kiln_scene_types::SceneFile(QString("/f%1/x.png").arg(i)));
        for (int round = 0; round < 2; ++round) {
            kiln_warning_info dialog(m_writer, false, 1, nullptr);
            whileModal("kiln_warning_info", [](QWidget*) {});
            dialog.execScene(&scene);
        }
        QTest::qWait(50);
        QCOMPARE(scene.AnalysisResult.reference_file.size(), 300002);
    }

    void vraySettingsEditThreeFields_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("shownMode");
        QTest::addColumn<bool>("stepRow");
        QTest::addColumn<bool>("scaleRow");
        QTest::addColumn<QString>("storedMode");
        QTest::addColumn<QString>("storedStep");
        QTest::addColumn<QString>("storedScale");
        QTest::addRow("defaults") << ""
                                  << "5"
                                  << "33%"
                                  << "Single frame" << false << false << "0"
                                  << "5"
                                  << "33%";
        QTest::addRow("prepass") << "6"
                                 << "5"
                                 << "33%"
                                 << "Animation(prepass)" << false << true << "6"
                                 << "5"
                                 << "33%";
        QTest::addRow("unknown mode 5") << "5"
                                        << "5"
                                        << "33%"
                                        << "Single frame" << false << false << "0"
                                        << "5"
                                        << "33%";
        QTest::addRow("unknown scale, step too small") << "1"
                                                       << "0"
                                                       << "12.5%"
                                                       << "Multi frame" << true << true << "1"
                                                       << "1"
                                                       << "100%";
        QTest::addRow("step too large") << "4"
                                        << "250000"
                                        << "25%"
                                        << "Incremental add to current map" << true << true << "4"
                                        << "99999"
                                        << "25%";
    }
    void vraySettingsEditThreeFields()
    {
        QFETCH(QString, mode);
        QFETCH(QString, step);
        QFETCH(QString, scale);
        QFETCH(QString, shownMode);
        QFETCH(bool, stepRow);
        QFETCH(bool, scaleRow);
        QFETCH(QString, storedMode);
        QFETCH(QString, storedStep);
        QFETCH(QString, storedScale);
        kiln_scene_types::SceneResult result;
        result.vray_setting.irradmap_mode = mode;
        result.vray_setting.frame_step = step;
        result.vray_setting.image_scale = scale;
        result.vray_setting.lightcache_load_filename = "/cache/lc.vrlmap";
        kiln_vray_set dialog(result, nullptr);
        QCOMPARE(dialog.findChild<QComboBox*>("cmbIrradmapMode")->currentText(), shownMode);
        QCOMPARE(dialog.findChild<QGroupBox*>("gbxStep")->isVisibleTo(&dialog), stepRow);
        QCOMPARE(dialog.findChild<QGroupBox*>("gbxScale")->isVisibleTo(&dialog), scaleRow);
        const kiln_scene_types::VraySetting stored = dialog.getVraySetting();
        QCOMPARE(stored.irradmap_mode, storedMode);
        QCOMPARE(stored.frame_step, storedStep);
        QCOMPARE(stored.image_scale, storedScale);
        QCOMPARE(stored.lightcache_load_filename, QString("/cache/lc.vrlmap"));
    }

    void vrayModeSwitchesRowsAndTheRunAnswers()
    {
        kiln_vray_set dialog(kiln_scene_types::SceneResult(), nullptr);
        auto* modes = dialog.findChild<QComboBox*>("cmbIrradmapMode");
        modes->setCurrentIndex(modes->findText("Multi frame"));
        QVERIFY(dialog.findChild<QGroupBox*>("gbxStep")->isVisibleTo(&dialog));
        modes->setCurrentIndex(modes->findText("From File"));
        QVERIFY(!dialog.findChild<QGroupBox*>("gbxScale")->isVisibleTo(&dialog));
        modes->setCurrentIndex(modes->findText("Incremental add to current map"));
        dialog.findChild<QSpinBox*>("spbGiStep")->setValue(250);
        auto* scales = dialog.findChild<QComboBox*>("cmbGiScale");
        scales->setCurrentIndex(scales->findText("25%"));
        ModalDialogDriver::answerNext("kiln_vray_set", "btn_ok");
        QCOMPARE(dialog.exec(), 1);
        const kiln_scene_types::VraySetting stored = dialog.getVraySetting();
        QCOMPARE(stored.irradmap_mode, QString("4"));
        QCOMPARE(stored.frame_step, QString("250"));
        QCOMPARE(stored.image_scale, QString("25%"));
        ModalDialogDriver::answerNext("kiln_vray_set", "btn_close");
        QCOMPARE(dialog.exec(), 0);
    }

private:
    /// Where the rows' dialogs write cleaned result files, as the analysis service's writer.
    kiln_cleaned_result_writer m_writer;
};

KILN_TEST_MAIN(TestSceneRowAndDialogs)
#include "TestSceneRowAndDialogs.moc"
