// The scene table on its own: the test plays the analysis service by calling the table's slots, answers its
// confirmations and menus, and reads what its rows show.
#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "MessageBoxCapture.h"
#include "ShownTip.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "UrlOpenerCapture.h"
#include "kiln_cleaned_result.h"
#include "kiln_page_bar.h"
#include "kiln_scene_cells.h"
#include "kiln_scene_headerview.h"
#include "kiln_scene_item.h"
#include "kiln_scene_queues.h"
#include "kiln_scene_table.h"
#include "kiln_skin.h"
#include "kiln_testmain.h"

using kiln_general_types::Project;
using kiln_scene_types::Scene;

Q_DECLARE_METATYPE(QList<kiln_scene_types::Scene>)

namespace {

Scene makeScene(int number, const QString& projId = "pa", int status = 1)
{
    Scene scene;
    scene.SceneId = QString("s%1").arg(number, 5, 10, QChar('0'));
    scene.SceneName = QString("shot_%1").arg(number);
    scene.ProjId = projId;
    scene.ProjName = projId == "pa" ? "Alpha" : "Beta";
    scene.AnalysisStatus = status;
    scene.SceneType = 0x2000;
    return scene;
}

Project makeProject(const QString& id, const QString& name)
{
    Project project;
    project.ProjId = id;
    project.ProjName = name;
    return project;
}

/// The page's three hosts, a real shared record and the table on them.
struct TableFixture
{
    explicit TableFixture(int pageSize = 10, bool setargument = true)
    {
        new QHBoxLayout(&headerHost);
        new QHBoxLayout(&barHost);
        list = new QListWidget(&page);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->resize(800, 400);
        data.general.countperpage = pageSize;
        data.general.setargument = setargument;
        data.projects = {makeProject("pa", "Alpha"), makeProject("pb", "Beta")};
        table = std::make_unique<kiln_scene_table>(&data, resultWriter, &headerHost, &barHost, list, &page);
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (int i = 0; i < table->rowsInUse(); ++i)
            ids.append(table->row(i)->scene().SceneId);
        return ids;
    }
    void check(int row) { list->item(row)->setSelected(true); }

    QWidget page;
    QWidget headerHost;
    QWidget barHost;
    QListWidget* list = nullptr;
    kiln_scene_types::SceneData data;
    kiln_cleaned_result_writer resultWriter;
    std::unique_ptr<kiln_scene_table> table;
};

/// Selectors on the state properties as the skin has them (the icon's picture stands as a colour here): a stale
/// property, or a cell not polished again after its property changed, shows in the cell's colour.
const char kStateSkin[] = "QLabel[color_type=\"Normal\"] { color: #333333; }"
                          "QLabel[color_type=\"Failed\"] { color: #d01010; }"
                          "QLabel[color_type=\"Completed\"] { color: #10a010; }"
                          "QLabel[color_type=\"Warning\"] { color: #c08000; }"
                          "QLabel[color_type=\"Paused\"] { color: #707070; }"
                          "QLabel#label_anaIcon { min-width: 16px; max-width: 16px; }"
                          "QLabel#label_anaIcon[icon_type=\"Failed\"] { color: #e00000; }"
                          "QLabel#label_anaIcon[icon_type=\"Timeout\"] { color: #e00001; }"
                          "QLabel#label_anaIcon[icon_type=\"Completed\"] { color: #00e000; }"
                          "QLabel#label_anaIcon[icon_type=\"Warning\"] { color: #e0e000; }"
                          "QLabel#label_anaIcon[icon_type=\"Paused\"] { color: #0000e0; }";

/// What a drawn state cell shows: its picture, its text and the text's tip.
QString drawnCell(kiln_scene_state_cell* cell)
{
    const QRect text = cell->textRect();
    return QStringList{cell->iconShown() ? "picture" : "no picture", cell->shownText(),
                       shownTip(cell, QPoint(text.left() + 1, text.center().y()))}
        .join(';');
}

/// What a drawn result cell shows: each part shown or not, its text and its tip.
QString drawnCell(kiln_scene_result_cell* cell)
{
    QStringList parts;
    for (auto part : {kiln_scene_result_cell::Icon, kiln_scene_result_cell::Text, kiln_scene_result_cell::Detail,
                      kiln_scene_result_cell::ParamSet}) {
        parts.append(cell->isShown(part)
                         ? cell->shownText(part) + " tip " + shownTip(cell, cell->partRect(part).center())
                         : QString("hidden"));
    }
    return parts.join(';');
}

/// Everything a row shows, cell by cell: shown or not, text, check, tool tip, the skin's state properties and what
/// the style sheet made of them.
QStringList shownCells(const kiln_scene_item& row)
{
    QList<QWidget*> widgets = row.findChildren<QWidget*>();
    std::sort(widgets.begin(), widgets.end(),
              [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    QStringList cells;
    for (QWidget* widget : qAsConst(widgets)) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text() + (button->isChecked() ? "[x]" : "[ ]");
        else if (auto* state = qobject_cast<kiln_scene_state_cell*>(widget))
            text = drawnCell(state);
        else if (auto* result = qobject_cast<kiln_scene_result_cell*>(widget))
            text = drawnCell(result);
        cells.append(QStringList{widget->objectName(), widget->isVisibleTo(&row) ? "shown" : "hidden", text,
                                 shownTip(widget), widget->property("icon_type").toString(),
                                 widget->property("color_type").toString(),
                                 widget->palette().color(widget->foregroundRole()).name()}
                         .join('|'));
    }
    return cells;
}

Scene sceneOf(int number, int status, uint code, const QString& name, const QString& text)
{
    Scene scene = makeScene(number, number % 2 ? "pb" : "pa", status);
    scene.ErrorCode = int(code);
    scene.SceneName = name;
    scene.SceneFile.path = "/work/" + name + ".ma";
    scene.ErrorMsg = status == 2 ? QString() : text;
    scene.ProgressText = status == 2 ? text : QString("-");
    scene.StartTime = number % 2 ? QDateTime() : QDateTime(QDate(2026, 3, number + 1), QTime(9, 30));
    return scene;
}

/**
 * The scene page as the client lays it out below its toolbar: the header bar over the list over the pager, in the
 * default skin, at a window's width. Like the real page it tells its rows its width.
 */
struct SkinnedPage
{
    /// @p scenes rows on a page of 20: more than 14 do not fit the list's height.
    explicit SkinnedPage(int width, int scenes = 4)
    {
        skinned = TestSkin::registerBuiltSkin(app.path());
        page.setObjectName("wgtSceneAnalysis");
        auto* grid = new QGridLayout(&page);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
        auto* headerHost = hostBox("gbxHeader", 41);
        list = new QListWidget(&page);
        list->setObjectName("analyzeListWidget");
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        auto* barHost = hostBox("gbxPageBar", 36);
        grid->addWidget(headerHost, 0, 0);
        grid->addWidget(list, 1, 0);
        grid->addWidget(barHost, 2, 0);
        data.general.setargument = true;
        data.general.countperpage = 20;
        data.projects = {makeProject("pa", "Alpha"), makeProject("pb", "Beta")};
        table = std::make_unique<kiln_scene_table>(&data, resultWriter, headerHost, barHost, list, &page);
        page.setStyleSheet(kiln_skin::styleSheet("sceneAnalysis"));
        Q_EMIT table->sigChangedSkin();
        page.resize(width, 520);
        Q_EMIT table->sigResize(width);
        loadScenes(scenes);
    }

    /// Rows of each kind of result cell (a long progress text, a warning beside its buttons, a failure, a wait),
    /// then waiting rows up to @p count.
    void loadScenes(int count)
    {
        const QString name("living_room_take_38_lighting_pass");
        QList<Scene> scenes{sceneOf(0, 2, 0, name, "Opening " + name + ".max for the scene check of its cameras"),
                            sceneOf(1, 7, 0x20000002, "kitchen_wide", "Scene analysis found missing maps"),
                            sceneOf(2, 4, 0x10000008, "garden_night", "Render layers"),
                            sceneOf(3, 1, 0, "hall", QString())};
        for (int number = scenes.size(); number < count; ++number)
            scenes.append(sceneOf(number, 1, 0, QString("shot_%1").arg(number), QString()));
        table->onLoadScene(scenes);
        // The page tells the rows in place its width again at each resize of its window.
        Q_EMIT table->sigResize(page.width());
    }

    QGroupBox* hostBox(const char* name, int height)
    {
        auto* box = new QGroupBox(&page);
        box->setObjectName(name);
        box->setFixedHeight(height);
        auto* layout = new QHBoxLayout(box);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        return box;
    }

    kiln_scene_headerview* header() const { return table->header(); }
    QSplitter* splitter() const { return header()->findChild<QSplitter*>(); }

    /// The left edges of the header's columns on the page: the header's own for the check box, then each title's.
    QList<int> columnLefts() const
    {
        QList<int> lefts{header()->mapTo(&page, QPoint()).x()};
        for (int i = 0; i < splitter()->count(); ++i)
            lefts.append(splitter()->widget(i)->mapTo(&page, QPoint()).x());
        return lefts;
    }

    /// The right edge of the last row's actions cell in the list's viewport.
    int actionsEnd() const
    {
        const QWidget* operations = table->row(table->rowsInUse() - 1)->findChild<QWidget*>("gbx_oper");
        return operations->mapTo(list->viewport(), QPoint(operations->width(), 0)).x();
    }

    /// Each row cell that does not begin where its column does (1 px allowed), each row wider than the list and each
    /// cell reaching past the list or into the next column, and a list that can scroll sideways: one line each.
    QStringList misalignment() const
    {
        const char* const cells[] = {"chb_scene",     "label_projName", "gbx_sceneName", "gbx_state",
                                     "gbx_startTime", "gbx_result",     "gbx_oper"};
        const QList<int> lefts = columnLefts();
        const QWidget* viewport = list->viewport();
        QStringList faults;
        for (int r = 0; r < table->rowsInUse(); ++r) {
            const kiln_scene_item* row = table->row(r);
            // The row's check box draws its box under the header's.
            const int box = kiln_scene_headerview::checkIndicatorLeft(row->findChild<QCheckBox*>("chb_scene"), &page);
            const int headerBox = header()->checkIndicatorLeft() + header()->mapTo(&page, QPoint()).x();
            if (qAbs(box - headerBox) > 1)
                faults << QString("row %1: its check box is drawn at %2, the header's at %3")
                              .arg(r)
                              .arg(box)
                              .arg(headerBox);
            for (int c = 1; c < 7; ++c) {
                const int left = row->findChild<QWidget*>(cells[c])->mapTo(&page, QPoint()).x();
                if (qAbs(left - lefts.at(c)) > 1)
                    faults << QString("row %1: %2 begins at %3, its column at %4")
                                  .arg(r)
                                  .arg(cells[c])
                                  .arg(left)
                                  .arg(lefts.at(c));
            }
            const QRect inList(row->mapTo(viewport, QPoint()), row->size());
            if (inList.left() < 0 || inList.width() > viewport->width())
                faults << QString("row %1 spans %2..%3 of a list %4 wide")
                              .arg(r)
                              .arg(inList.left())
                              .arg(inList.right())
                              .arg(viewport->width());
            const QWidget* operations = row->findChild<QWidget*>("gbx_oper");
            const int end = operations->mapTo(viewport, QPoint(operations->width(), 0)).x();
            if (end > viewport->width())
                faults << QString("row %1 ends at %2 past the list's %3").arg(r).arg(end).arg(viewport->width());
            const auto* result = row->findChild<kiln_scene_result_cell*>();
            const QWidget* commit = row->findChild<QWidget*>("btn_commit");
            const QRect text = result->partRect(kiln_scene_result_cell::Text);
            const int resultEnd = result->mapTo(&page, text.topRight()).x();
            if (result->isShown(kiln_scene_result_cell::Text) && resultEnd >= commit->mapTo(&page, QPoint()).x())
                faults << QString("row %1: the result runs to %2 over the commit button").arg(r).arg(resultEnd);
        }
        if (list->horizontalScrollBar()->maximum() > 0)
            faults << QString("the list scrolls %1 px sideways").arg(list->horizontalScrollBar()->maximum());
        return faults;
    }

    TestAppFolder app;
    bool skinned = false;
    QWidget page;
    QListWidget* list = nullptr;
    kiln_scene_types::SceneData data;
    kiln_cleaned_result_writer resultWriter;
    std::unique_ptr<kiln_scene_table> table;
};

/// Drags the splitter handle at the right edge of header column @p column by @p by pixels, as the user's mouse does.
void dragRightEdge(QSplitter* splitter, int column, int by)
{
    QWidget* handle = splitter->handle(column);
    const QPoint from = handle->rect().center();
    const QPoint to = from + QPoint(by, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}

} // namespace

class TestSceneTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<QList<Scene>>("QList<kiln_scene_types::Scene>"); }

    void pagesFiltersAndSearchOverManyScenes_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstOnPage2");
        // 250 scenes: even numbers in project "pa", odd in "pb"; state = number % 10 (0 reads as 1).
        QTest::addRow("everything") << "" << 0 << "" << 250 << "s00010";
        QTest::addRow("one project, every state") << "pb" << 0 << "" << 125 << "s00021";
        QTest::addRow("every project, one state") << "" << 3 << "" << 25 << "s00103";
        QTest::addRow("one project and one state") << "pa" << 4 << "" << 25 << "s00104";
        QTest::addRow("search by name part") << "" << 0 << "shot_1" << 111 << "s00019";
        QTest::addRow("search by project name, any case") << "" << 0 << "bETA" << 125 << "s00021";
        QTest::addRow("two parts, either matches") << "" << 0 << "shot_7, shot_9" << 22 << "s00078";
        QTest::addRow("only commas match everything") << "" << 0 << ",,," << 250 << "s00010";
        QTest::addRow("a blank part matches everything") << "" << 0 << "zzz, ,qqq" << 250 << "s00010";
        QTest::addRow("search and filter together") << "pa" << 0 << "shot_2" << 31 << "s00208";
        QTest::addRow("nothing matches") << "" << 0 << "nothing" << 0 << "";
    }
    void pagesFiltersAndSearchOverManyScenes()
    {
        QFETCH(QString, project);
        QFETCH(int, state);
        QFETCH(QString, search);
        QFETCH(int, count);
        QFETCH(QString, firstOnPage2);
        TableFixture f;
        QList<Scene> scenes;
        for (int i = 0; i < 250; ++i)
            scenes.append(makeScene(i, i % 2 ? "pb" : "pa", i % 10 == 0 ? 1 : i % 10));
        QSignalSpy counted(f.table.get(), &kiln_scene_table::sigCurrentStateCountChanged);
        f.table->onLoadScene(scenes);
        f.table->search(search);
        f.table->selectProjFilter(1, project);
        f.table->selectProjFilter(3, state);
        QCOMPARE(counted.last().first().toInt(), count);
        QCOMPARE(f.table->pageBar()->pageCount(), std::max(1, (count + 9) / 10));
        QCOMPARE(f.table->rowsInUse(), std::min(10, count));
        f.table->pageBar()->setCurrentPage(2);
        if (firstOnPage2.isEmpty()) {
            QCOMPARE(f.table->rowsInUse(), 0);
        } else {
            QCOMPARE(f.shownIds().first(), firstOnPage2);
            for (const QString& id : f.shownIds()) {
                const Scene shown = f.table->scenes().all().at(id.mid(1).toInt());
                QVERIFY(project.isEmpty() || shown.ProjId == project);
                QVERIFY(state == 0 || shown.AnalysisStatus == state);
            }
        }
    }

    void aReusedRowShowsItsNewSceneAsAFreshRowWould_data()
    {
        QTest::addColumn<Scene>("before");
        QTest::addColumn<Scene>("after");
        const QString longName(200, QLatin1Char('w'));
        QTest::addRow("failed, then finished")
            << sceneOf(0, 4, 0x10000002u, "broken", "Oops") << sceneOf(1, 3, 0, "done", "");
        QTest::addRow("finished, then failed")
            << sceneOf(0, 3, 0, "done", "") << sceneOf(1, 4, 0x10000008u, "broken", "");
        QTest::addRow("warning with details, then waiting")
            << sceneOf(0, 7, 0x20000002u, "holes", "") << sceneOf(1, 1, 0, "queued", "");
        QTest::addRow("analysing with progress, then timed out")
            << sceneOf(0, 2, 0, "busy", "parsing 40%") << sceneOf(1, 5, 0, "slow", "");
        QTest::addRow("timed out, then analysing")
            << sceneOf(0, 5, 0, "slow", "") << sceneOf(1, 2, 0, "busy", "reading the scene");
        QTest::addRow("paused, then compressing") << sceneOf(0, 6, 0, "held", "") << sceneOf(1, 9, 0, "packing", "");
        QTest::addRow("failed, then another failure")
            << sceneOf(0, 4, 0x10000008u, "broken", "Oops") << sceneOf(1, 4, 0x10000005u, "crashed", "Other");
        QTest::addRow("long name, then a short one") << sceneOf(0, 1, 0, longName, "") << sceneOf(1, 1, 0, "s", "");
        QTest::addRow("same state, other names") << sceneOf(0, 3, 0, "first", "") << sceneOf(1, 3, 0, "second", "");
        QTest::addRow("same scene twice")
            << sceneOf(1, 7, 0x20001002u, "twin", "") << sceneOf(1, 7, 0x20001002u, "twin", "");
    }
    void aReusedRowShowsItsNewSceneAsAFreshRowWould()
    {
        QFETCH(Scene, before);
        QFETCH(Scene, after);
        qApp->setStyleSheet(kStateSkin);
        const auto plainSkin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        TableFixture f(1);
        f.table->onLoadScene({before, after});
        // Shown, so that its cells are polished with the skin before the row takes its next scene.
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        kiln_scene_item* row = f.table->row(0);
        QCOMPARE(row->scene().SceneId, before.SceneId);
        f.table->pageBar()->setCurrentPage(2);
        QCOMPARE(f.table->row(0), row);
        QCOMPARE(row->scene().SceneId, after.SceneId);
        const auto freshRow = [&f](const Scene& scene) {
            auto row = std::make_unique<kiln_scene_item>(f.table.get(), scene, &f.data, f.resultWriter,
                                                         f.table->header(), &f.page);
            row->show();
            return row;
        };
        QCOMPARE(shownCells(*row), shownCells(*freshRow(after)));
        // And back: the row shows its first scene again as it did before.
        f.table->pageBar()->setCurrentPage(1);
        QCOMPARE(shownCells(*row), shownCells(*freshRow(before)));
    }

    void projectAndStateFiltersOfferTheirEntries()
    {
        TableFixture f;
        QSignalSpy entries(f.table.get(), &kiln_scene_table::sigProjListChanged);
        f.table->projListChanged();
        const QVariantList list = entries.last().first().toList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).toMap().value("all").toString(), QString());
        QCOMPARE(list.at(2).toMap().value("Beta").toString(), QString("pb"));
        QCOMPARE(f.table->projectById("pb").ProjName, QString("Beta"));
        QVERIFY(f.table->projectById("nope").ProjId.isEmpty());
    }

    void newScenesFillThePageAndThenOnlyCount()
    {
        TableFixture f;
        for (int i = 0; i < 12; ++i)
            f.table->addScene(makeScene(i));
        QCOMPARE(f.table->rowsInUse(), 10);
        QCOMPARE(f.table->pageBar()->pageCount(), 2);
        QVERIFY(!f.shownIds().contains("s00011"));
        // Deleting the first row moves the others up and brings in the first scene of the next page.
        f.table->sceneChanged(makeScene(0, "pa", 3));
        f.table->commitScene(f.table->row(0)->scene());
        QCOMPARE(f.shownIds().first(), QString("s00001"));
        QCOMPARE(f.shownIds().last(), QString("s00010"));
        QCOMPARE(f.table->rowsInUse(), 10);
    }

    void endedScenesLeaveOrStayBySettings_data()
    {
        QTest::addColumn<bool>("setargument");
        QTest::addColumn<bool>("analysiserror");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("uploaded");
        QTest::addRow("finished, parameters wanted") << true << false << 3 << false;
        QTest::addRow("finished, straight to commit") << false << false << 3 << true;
        QTest::addRow("warning while warnings hold") << false << true << 7 << false;
        QTest::addRow("warning while they do not") << false << false << 7 << true;
        QTest::addRow("failed stays") << false << false << 4 << false;
    }
    void endedScenesLeaveOrStayBySettings()
    {
        QFETCH(bool, setargument);
        QFETCH(bool, analysiserror);
        QFETCH(int, status);
        QFETCH(bool, uploaded);
        TableFixture f(10, setargument);
        f.data.general.analysiserror = analysiserror;
        f.table->addScene(makeScene(1));
        QSignalSpy upload(f.table.get(), &kiln_scene_table::sigUpload);
        const Scene ended = makeScene(1, "pa", status);
        if (status == 3)
            f.table->sceneEnd(ended);
        else
            f.table->sceneError(ended);
        QCoreApplication::processEvents(); // the end of the turn the scene ended in
        QCOMPARE(upload.size(), uploaded ? 1 : 0);
        QCOMPARE(f.table->rowsInUse(), uploaded ? 0 : 1);
        if (!uploaded)
            QCOMPARE(f.table->row(0)->scene().AnalysisStatus, status);
    }

    // A burst of ends (the watchdog ends every run it finds over in one tick) leaves the page in one update and
    // goes to the commit, and so to the store, as one list in the order the scenes ended.
    void scenesEndingInOneTurnLeaveTogether()
    {
        TableFixture f(10, false);
        for (int i = 0; i < 15; ++i)
            f.table->addScene(makeScene(i));
        QSignalSpy upload(f.table.get(), &kiln_scene_table::sigUpload);
        QSignalSpy counts(f.table.get(), &kiln_scene_table::sigSceneCountChanged);
        const QList<int> ending{12, 0, 3, 9, 4};
        for (const int number : ending)
            f.table->sceneEnd(makeScene(number, "pa", 3));
        f.table->sceneError(makeScene(5, "pa", 4));
        QTRY_VERIFY(!upload.isEmpty());
        QCOMPARE(upload.size(), 1);
        QStringList committed;
        for (const Scene& scene : upload.first().first().value<QList<Scene>>())
            committed.append(scene.SceneId);
        QCOMPARE(committed, (QStringList{"s00012", "s00000", "s00003", "s00009", "s00004"}));
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.first().first().toInt(), 10);
        QCOMPARE(f.shownIds(), (QStringList{"s00001", "s00002", "s00005", "s00006", "s00007", "s00008", "s00010",
                                            "s00011", "s00013", "s00014"}));
        QCOMPARE(f.table->row(2)->scene().AnalysisStatus, 4);
    }

    void turningParametersOffCommitsTheFinishedScenes()
    {
        TableFixture f;
        f.table->onLoadScene({makeScene(1, "pa", 3), makeScene(2, "pa", 2), makeScene(3, "pa", 7)});
        QSignalSpy upload(f.table.get(), &kiln_scene_table::sigUpload);
        kiln_general_types::GeneralSet settings = f.data.general;
        settings.setargument = false;
        f.table->generalSetChanged(settings);
        QCOMPARE(upload.size(), 1);
        QCOMPARE(upload.first().first().value<QList<Scene>>().size(), 2);
        QCOMPARE(f.shownIds(), QStringList{"s00002"});
        // Nothing left to commit: the signal still comes, empty.
        f.table->generalSetChanged(settings);
        QCOMPARE(upload.size(), 2);
        QVERIFY(upload.last().first().value<QList<Scene>>().isEmpty());
    }

    void pageSizeChangesGrowThePoolAndABadSizeIsOne()
    {
        TableFixture f(0);
        QCOMPARE(f.table->pageSize(), 1);
        for (int i = 0; i < 30; ++i)
            f.table->addScene(makeScene(i));
        QCOMPARE(f.table->rowsInUse(), 1);
        QCOMPARE(f.table->pageBar()->pageCount(), 30);
        kiln_general_types::GeneralSet settings = f.data.general;
        settings.countperpage = 20;
        f.table->generalSetChanged(settings);
        QCOMPARE(f.table->rowsInUse(), 20);
        settings.countperpage = 10;
        f.table->generalSetChanged(settings);
        QCOMPARE(f.table->rowsInUse(), 10);
        QCOMPARE(f.list->count(), 20);
        settings.countperpage = -5;
        f.table->generalSetChanged(settings);
        QCOMPARE(f.table->pageSize(), 1);
    }

    void twoFingersPanTheListOverItsRows()
    {
        TableFixture f(20);
        for (int i = 0; i < 20; ++i)
            f.table->addScene(makeScene(i));
        f.list->resize(800, 150);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QScrollBar* bar = f.list->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        // Both fingers rest on a row's cells and move up: the list follows them.
        QWidget* cell = f.table->row(1)->findChild<QWidget*>("label_sceneName");
        QVERIFY(cell->isVisible());
        QTouchDevice* device = QTest::createTouchDevice();
        QWidget* viewport = f.list->viewport();
        QPoint first = cell->mapTo(viewport, cell->rect().center());
        QPoint second = first + QPoint(40, 0);
        QTest::touchEvent(viewport, device).press(0, first, viewport).press(1, second, viewport);
        for (int step = 0; step < 10; ++step) {
            first -= QPoint(0, 10);
            second -= QPoint(0, 10);
            QTest::touchEvent(viewport, device).move(0, first, viewport).move(1, second, viewport);
        }
        QTest::touchEvent(viewport, device).release(0, first, viewport).release(1, second, viewport);
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, kiln_test::kEventBoundMs);
    }

    void selectionDecidesTheCheckBoxes()
    {
        TableFixture f;
        for (int i = 0; i < 3; ++i)
            f.table->addScene(makeScene(i));
        f.check(1);
        QCOMPARE(f.table->row(1)->checkState(), Qt::Checked);
        QCOMPARE(f.table->row(0)->checkState(), Qt::Unchecked);
        Q_EMIT f.table->header()->sigCheckStateChanged(Qt::Checked);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.table->row(i)->checkState(), Qt::Checked);
        QVERIFY(f.table->header()->isChecked());
        Q_EMIT f.table->header()->sigCheckStateChanged(Qt::Unchecked);
        QCOMPARE(f.table->row(2)->checkState(), Qt::Unchecked);
    }

    void buttonsClearTheSelectionAndSendTheCheckedScenes_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addRow("start") << "start";
        QTest::addRow("stop") << "pause";
        QTest::addRow("re-analysis") << "restart";
    }
    void buttonsClearTheSelectionAndSendTheCheckedScenes()
    {
        QFETCH(QString, operation);
        TableFixture f;
        for (int i = 0; i < 4; ++i)
            f.table->addScene(makeScene(i));
        QPushButton button;
        QVERIFY(connect(&button, SIGNAL(clicked()), f.table.get(), qPrintable("1" + operation + "()")));
        const char* signal = operation == "start"   ? SIGNAL(sigStartScene(QList<kiln_scene_types::Scene>))
                             : operation == "pause" ? SIGNAL(sigPauseScene(QList<kiln_scene_types::Scene>))
                                                    : SIGNAL(sigRestartScene(QList<kiln_scene_types::Scene>));
        QSignalSpy sent(f.table.get(), signal);
        button.click(); // nothing checked: nothing sent
        QCOMPARE(sent.size(), 0);
        f.check(1);
        f.check(3);
        button.click();
        QCOMPARE(sent.size(), 1);
        const auto scenes = sent.first().first().value<QList<Scene>>();
        QCOMPARE(scenes.size(), 2);
        QCOMPARE(scenes.at(1).SceneId, QString("s00003"));
        QCOMPARE(f.table->row(1)->checkState(), Qt::Unchecked);
    }

    void deletingAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("left");
        QTest::addRow("confirmed") << "btn_ok" << 1;
        QTest::addRow("declined") << "btn_cancel" << 3;
    }
    void deletingAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(int, left);
        TableFixture f;
        for (int i = 0; i < 3; ++i)
            f.table->addScene(makeScene(i));
        MessageBoxCapture capture(answer);
        QSignalSpy removed(f.table.get(), &kiln_scene_table::sigRemoveScene);
        f.check(0);
        f.check(2);
        f.table->remove();
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().first().text, QString("Are you sure to delete those scene?"));
        QCOMPARE(f.table->rowsInUse(), left);
        QCOMPARE(removed.size(), left == 1 ? 1 : 0);
        // A row's own delete button asks the same question.
        f.table->removeFromTable(f.table->row(0)->scene());
        QCOMPARE(capture.count(), 2);
        QCOMPARE(f.table->rowsInUse(), left - (answer == "btn_ok" ? 1 : 0));
    }

    // A click on a row's box is a click on the row: a plain click selects that row alone, so ticking rows one by
    // one leaves only the last one ticked, and the commit sends what the boxes show; with Ctrl each click adds
    // its row and the commit sends them all.
    void tickingRowsOneByOneCommitsWhatTheBoxesShow_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("committed");
        QTest::addRow("plain clicks") << int(Qt::NoModifier) << QStringList{"s00004"};
        QTest::addRow("clicks with Ctrl")
            << int(Qt::ControlModifier) << QStringList{"s00001", "s00002", "s00003", "s00004"};
    }
    void tickingRowsOneByOneCommitsWhatTheBoxesShow()
    {
        QFETCH(int, modifiers);
        QFETCH(QStringList, committed);
        TableFixture f;
        f.table->onLoadScene(
            {makeScene(1, "pa", 3), makeScene(2, "pa", 3), makeScene(3, "pa", 7), makeScene(4, "pa", 3)});
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QPushButton commit;
        connect(&commit, &QPushButton::clicked, f.table.get(), &kiln_scene_table::commit);
        QSignalSpy upload(f.table.get(), &kiln_scene_table::sigUpload);
        QStringList ticked;
        for (int i = 0; i < 4; ++i) {
            auto* box = f.table->row(i)->findChild<QCheckBox*>("chb_scene");
            QTest::mouseClick(box, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), QPoint(4, box->height() / 2));
        }
        for (int i = 0; i < 4; ++i) {
            if (f.table->row(i)->findChild<QCheckBox*>("chb_scene")->isChecked())
                ticked << f.table->row(i)->scene().SceneId;
        }
        QCOMPARE(ticked, committed);
        commit.click();
        QCOMPARE(upload.size(), 1);
        QStringList sent;
        for (const Scene& scene : upload.first().first().value<QList<Scene>>())
            sent << scene.SceneId;
        QCOMPARE(sent, committed);
    }

    void committingSendsOnlyFinishedAndWarningScenes()
    {
        TableFixture f;
        f.table->onLoadScene({makeScene(1, "pa", 1), makeScene(2, "pa", 3), makeScene(3, "pa", 7)});
        QSignalSpy upload(f.table.get(), &kiln_scene_table::sigUpload);
        f.check(0);
        f.table->commit();
        QCOMPARE(upload.size(), 1);
        QVERIFY(upload.last().first().value<QList<Scene>>().isEmpty());
        for (int i = 0; i < 3; ++i)
            f.check(i);
        f.table->commit();
        QCOMPARE(upload.last().first().value<QList<Scene>>().size(), 2);
        QCOMPARE(f.shownIds(), QStringList{"s00001"});
        // A row's commit button works only for those two states.
        f.table->commitScene(f.table->row(0)->scene());
        QCOMPARE(upload.size(), 2);
    }

    // With nothing checked every operation does nothing, and a row's commit of a scene not analysed neither: no
    // signal, no message.
    void operationsWithNothingToActOnStaySilent()
    {
        TableFixture f;
        f.table->onLoadScene({makeScene(1, "pa", 1), makeScene(2, "pa", 3)});
        MessageBoxCapture capture("btn_ok");
        QList<std::shared_ptr<QSignalSpy>> spies;
        const QMetaObject* meta = f.table->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                spies.append(std::make_shared<QSignalSpy>(f.table.get(), "2" + meta->method(i).methodSignature()));
        }
        const auto emitted = [&spies] {
            QStringList names;
            for (const auto& spy : qAsConst(spies)) {
                if (!spy->isEmpty())
                    names << QString::fromLatin1(spy->signal());
            }
            return names;
        };
        for (void (kiln_scene_table::*operation)() :
             {&kiln_scene_table::start, &kiln_scene_table::pause, &kiln_scene_table::restart, &kiln_scene_table::remove,
              &kiln_scene_table::commit, &kiln_scene_table::priority})
            (f.table.get()->*operation)();
        f.table->commitScene(f.table->row(0)->scene());
        QCOMPARE(emitted(), QStringList());
        QCOMPARE(capture.count(), 0);
        // An analysed scene goes.
        f.table->commitScene(f.table->row(1)->scene());
        QVERIFY(emitted().contains("sigUpload(QList<kiln_scene_types::Scene>)"));
    }

    void priorityMovesWaitingScenesBehindTheAnalysedOne()
    {
        TableFixture f;
        QList<Scene> scenes;
        for (int i = 0; i < 6; ++i)
            scenes.append(makeScene(i));
        f.table->onLoadScene(scenes);
        f.table->sceneChanged(makeScene(1, "pa", 2));
        QSignalSpy moved(f.table.get(), &kiln_scene_table::sigPriorityScene);
        f.check(4);
        f.check(5);
        f.check(1); // analysing: not moved
        f.table->priority();
        QCOMPARE(f.shownIds(), (QStringList{"s00000", "s00001", "s00004", "s00005", "s00002", "s00003"}));
        QCOMPARE(moved.last().first().value<QList<Scene>>().size(), 2);
        // A row's button with the analysed scene gone from the list: behind the first scene.
        f.table->commitScene(makeScene(1, "pa", 3));
        f.table->priorityScene(makeScene(3));
        QCOMPARE(f.shownIds(), (QStringList{"s00000", "s00003", "s00004", "s00005", "s00002"}));
    }

    void clearingAsksOnceAndOnlyWhenThereAreScenes()
    {
        TableFixture f;
        MessageBoxCapture capture("btn_ok");
        QSignalSpy cleared(f.table.get(), &kiln_scene_table::sigClear);
        f.table->clearScenes();
        QCOMPARE(capture.count(), 0);
        f.table->addScene(makeScene(1));
        f.table->clearScenes();
        QCOMPARE(capture.count(), 1);
        QCOMPARE(capture.shown().first().text, QString("Are you sure to clear all scenes?"));
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(f.table->rowsInUse(), 0);
        QVERIFY(f.table->scenes().all().isEmpty());
    }

    void contextMenuEnablesByTheCheckedStates_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("enabled");
        QTest::addRow("waiting") << QList<int>{1} << QStringList{"stop analysis", "delete", "priority", "path"};
        QTest::addRow("analysing") << QList<int>{2} << QStringList{"stop analysis", "delete", "path"};
        QTest::addRow("finished") << QList<int>{3} << QStringList{"re-analysis", "delete", "commit", "path"};
        QTest::addRow("failed") << QList<int>{4} << QStringList{"re-analysis", "delete", "path"};
        QTest::addRow("paused") << QList<int>{6} << QStringList{"start analysis", "re-analysis", "delete", "path"};
        QTest::addRow("compressing") << QList<int>{9} << QStringList{"stop analysis", "delete", "path"};
        QTest::addRow("three states together")
            << QList<int>{1, 3, 6}
            << QStringList{"start analysis", "stop analysis", "re-analysis", "delete", "commit", "priority"};
    }
    void contextMenuEnablesByTheCheckedStates()
    {
        QFETCH(QList<int>, states);
        QFETCH(QStringList, enabled);
        TableFixture f;
        for (int i = 0; i < states.size(); ++i)
            f.table->addScene(makeScene(i, "pa", states.at(i)));
        for (int i = 0; i < states.size(); ++i)
            f.check(i);
        QStringList seen;
        QTimer::singleShot(0, qApp, [&seen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            seen << menu->objectName();
            for (QAction* action : menu->actions()) {
                if (action->isEnabled())
                    seen << action->text();
            }
            menu->close();
        });
        Q_EMIT f.table->row(0)->customContextMenuRequested(QPoint());
        QCOMPARE(seen, QStringList{"sceneAnalysisListMenu"} + enabled);
    }

    void contextMenuEntriesWearTheirPictures()
    {
        TestAppFolder app;
        QVERIFY(TestSkin::registerBuiltSkin(app.path()));
        TableFixture f;
        f.table->addScene(makeScene(0));
        f.check(0);
        const QList<QPair<QString, QString>> expected = {
            {"start analysis", ":/menu-icon/start.png"}, {"stop analysis", ":/menu-icon/pause.png"},
            {"re-analysis", ":/menu-icon/restart.png"},  {"delete", ":/menu-icon/delete.png"},
            {"commit", ":/menu-icon/submit.png"},        {"priority", ":/menu-icon/priority.png"},
            {"path", ":/menu-icon/open-dir.png"}};
        QList<QPair<QString, QImage>> seen;
        QTimer::singleShot(0, qApp, [&seen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions())
                seen.append({action->text(), action->icon().pixmap(16, 16).toImage()});
            menu->close();
        });
        Q_EMIT f.table->row(0)->customContextMenuRequested(QPoint());
        QCOMPARE(seen.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QImage picture = QIcon(expected.at(i).second).pixmap(16, 16).toImage();
            QVERIFY2(!picture.isNull(), qPrintable(expected.at(i).second));
            QCOMPARE(seen.at(i).first, expected.at(i).first);
            QVERIFY2(seen.at(i).second == picture, qPrintable(expected.at(i).first));
        }
    }

    void contextMenuOnAnUncheckedRowActsOnItAlone()
    {
        TableFixture f;
        for (int i = 0; i < 3; ++i)
            f.table->addScene(makeScene(i));
        f.check(0);
        f.check(1);
        QSignalSpy paused(f.table.get(), &kiln_scene_table::sigPauseScene);
        QTimer::singleShot(0, qApp, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* stop = menu->actions().at(1);
            menu->close();
            stop->trigger();
        });
        Q_EMIT f.table->row(2)->customContextMenuRequested(QPoint());
        QCOMPARE(paused.size(), 1);
        const auto scenes = paused.first().first().value<QList<Scene>>();
        QCOMPARE(scenes.size(), 1);
        QCOMPARE(scenes.first().SceneId, QString("s00002"));
        // The menu's entries leave the row checked, unlike the page's buttons.
        QCOMPARE(f.table->row(2)->checkState(), Qt::Checked);
    }

    void pathEntryOpensTheSceneFolderCreatingIt()
    {
        TableFixture f;
        QTemporaryDir root;
        const QString folder = root.path() + "/shots/seq 01";
        Scene scene = makeScene(1);
        scene.SceneFile.path = folder + "/scene.ma";
        f.table->addScene(scene);
        UrlOpenerCapture opener;
        QTimer::singleShot(0, qApp, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* path = menu->actions().last();
            menu->close();
            path->trigger();
        });
        Q_EMIT f.table->row(0)->customContextMenuRequested(QPoint());
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(opener.opened(), QList<QUrl>{QUrl::fromLocalFile(folder)});
    }

    void progressReachesOnlyAnalysingRows()
    {
        TableFixture f;
        f.table->addScene(makeScene(1));
        f.table->sceneChanged(makeScene(1, "pa", 2));
        Scene progress = makeScene(1, "pa", 2);
        progress.ProgressText = "parsing ret file";
        f.table->progressScene(progress);
        const auto* result = f.table->row(0)->findChild<kiln_scene_result_cell*>();
        QCOMPARE(result->shownText(kiln_scene_result_cell::Text), QString("parsing ret file"));
        QCOMPARE(f.table->scenes().all().first().ProgressText, QString("parsing ret file"));
        f.table->sceneChanged(makeScene(1, "pa", 4));
        progress.ProgressText = "late";
        f.table->progressScene(progress);
        QVERIFY(result->shownText(kiln_scene_result_cell::Text) != QString("late"));
    }

    void rowCellsLineUpWithTheirColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("scenes");
        QTest::addRow("main window") << 1130 << 0 << 0 << 4;
        QTest::addRow("wide window") << 1600 << 0 << 0 << 4;
        QTest::addRow("scene name dragged wider") << 1130 << 2 << 90 << 4;
        QTest::addRow("state dragged narrower") << 1600 << 3 << -60 << 4;
        QTest::addRow("project name dragged wider") << 1130 << 1 << 50 << 4;
        QTest::addRow("start time dragged narrower") << 1600 << 4 << -40 << 4;
        QTest::addRow("full page over the scroll bar") << 1130 << 0 << 0 << 20;
        QTest::addRow("full page, state dragged narrower") << 1600 << 3 << -60 << 20;
    }
    void rowCellsLineUpWithTheirColumns()
    {
        QFETCH(int, width);
        QFETCH(int, column);
        QFETCH(int, by);
        QFETCH(int, scenes);
        SkinnedPage p(width, scenes);
        QVERIFY(p.skinned);
        p.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.page));
        QScrollBar* bar = p.list->verticalScrollBar();
        // The columns end where the list's rows do: at the scroll bar while the rows overflow the list.
        QTRY_COMPARE(bar->isVisible(), scenes > 14);
        QTRY_VERIFY2(p.misalignment().isEmpty(), qPrintable(p.misalignment().join('\n')));
        if (column > 0) {
            const QList<int> before = p.columnLefts();
            dragRightEdge(p.splitter(), column, by);
            // The drag moved that column's edge its way, and the rows follow it.
            const int moved = p.columnLefts().at(column + 1) - before.at(column + 1);
            QVERIFY2(moved != 0 && (moved > 0) == (by > 0), qPrintable(QString::number(moved)));
            QTRY_VERIFY2(p.misalignment().isEmpty(), qPrintable(p.misalignment().join('\n')));
        }
        // Selecting the last row scrolls nothing sideways.
        p.list->setCurrentRow(p.table->rowsInUse() - 1);
        QCOMPARE(p.list->horizontalScrollBar()->value(), 0);
        QVERIFY2(p.misalignment().isEmpty(), qPrintable(p.misalignment().join('\n')));
        if (!bar->isVisible())
            return;
        // Back to a few rows the bar hides and the columns take its room back.
        const int barWidth = bar->width();
        const int endBesideTheBar = p.actionsEnd();
        p.loadScenes(4);
        QTRY_VERIFY(!bar->isVisible());
        QTRY_VERIFY2(p.misalignment().isEmpty(), qPrintable(p.misalignment().join('\n')));
        QTRY_COMPARE(p.actionsEnd(), endBesideTheBar + barWidth);
    }

    /// The header's splitter settles its columns only once the page is shown: the rows take those widths without a
    /// drag, and their new widths move no column again.
    void rowsTakeTheColumnsTheHeaderSettlesOnFirstShow()
    {
        SkinnedPage p(1130);
        QVERIFY(p.skinned);
        QSignalSpy widths(p.header(), &kiln_scene_headerview::sigColumnWidthChanged);
        const QList<int> unsettled = p.columnLefts();
        p.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.page));
        QVERIFY(p.columnLefts() != unsettled);
        QTRY_VERIFY2(p.misalignment().isEmpty(), qPrintable(p.misalignment().join('\n')));
        widths.clear();
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        QCOMPARE(widths.size(), 0);
        QVERIFY(p.misalignment().isEmpty());
    }

    void cancelledDuplicateJobCommitsNothingAndLeavesNoRow()
    {
        TableFixture f;
        QSignalSpy copied(f.table.get(), &kiln_scene_table::sigCommitCopyScene);
        const int rowsBefore = f.page.findChildren<kiln_scene_item*>().size();
        const auto dialogs = std::make_shared<int>(0);
        QTimer poll;
        connect(&poll, &QTimer::timeout, [dialogs] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++*dialogs;
                modal->close();
            }
        });
        poll.start(10);
        f.table->onDuplicateJobRep2ParamSetST(makeScene(7, "pa", 3), makeProject("pa", "Alpha"));
        QCOMPARE(copied.size(), 0);
        QCOMPARE(f.page.findChildren<kiln_scene_item*>().size(), rowsBefore);
    }
};

KILN_TEST_MAIN(TestSceneTable)
#include "TestSceneTable.moc"
