// The download page offscreen over its real worker and proxy: pages, selection, search, filters, sort, menus,
// notices, the layer column and the file pane. The store is played by the test.

#include "ElideLabel.h"
#include "EventCounter.h"
#include "FormGeometry.h"
#include "KILNDownload.h"
#include "KILNDownloadProxy.h"
#include "KILNDownloadWidget.h"
#include "KILNHeaderItem.h"
#include "KILNHeaderView.h"
#include "KILNItemWidget.h"
#include "MessageBoxCapture.h"
#include "TableWidgetItem.h"
#include "TestAppFolder.h"
#include "kiln_download_keys.h"
#include "kiln_page_bar.h"
#include "kiln_types.h"

#include "kiln_testmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>
#include <memory>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

/// A change a test makes to a task the page shows.
using TaskChange = std::function<void(DownloadTask&)>;

Q_DECLARE_METATYPE(QList<QString>)
Q_DECLARE_METATYPE(TaskChange)

namespace {

const QString kDest = QStringLiteral("/tmp/kiln-download-page/");

/// A stored task as the store gives it back: done tasks older than two days keep their files unloaded.
DownloadTask stored(const QString& id, int status, const QString& scene, int hoursAgo)
{
    DownloadTask task;
    task.TaskId = id;
    task.TaskIncId = id;
    task.UniqueId = kiln_download::taskKey(id, false);
    task.SceneName = scene;
    task.ProjName = QStringLiteral("Forest");
    task.Dest = kDest + id + QLatin1Char('/');
    task.Status = status;
    task.BeginTime = QDateTime::currentDateTime().addSecs(-3600 * hoursAgo);
    task.WholeJob = true;
    return task;
}

DownloadFile fileOf(const DownloadTask& task, int n, int status)
{
    DownloadFile file;
    file.TaskUId = task.UniqueId;
    file.FileName = QStringLiteral("f%1.exr").arg(n, 3, 10, QLatin1Char('0'));
    file.FileSrc = QStringLiteral("/out/");
    file.FileDest = task.Dest;
    file.FileId = kiln_download::fileKey(QStringLiteral("s1"), file.FileSrc, file.FileDest, file.FileName);
    file.Status = status;
    file.TotalSize = 100;
    return file;
}

} // namespace

class TestDownloadPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<QList<QString>>("QList<QString>");
        m_app = std::make_unique<TestAppFolder>();
    }

    void init() { openPage(0); }

    void cleanup()
    {
        m_page.reset();
        m_files.clear();
    }

    void formGeometry_data()
    {
        const QSize none(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        form_geometry::addRows({
            {"groupBox_toolbar", "minimumSize", QSize(0, 0)},
            {"groupBox_toolbar", "maximumSize", none},
            {"groupBox_toolbar", "layout.objectName", QStringLiteral("horizontalLayout")},
            {"groupBox_toolbar", "layout.spacing", 6},
            {"groupBox_toolbar", "layout.margins", QStringLiteral("0 0 0 0")},
            {"groupBox_search", "minimumSize", QSize(217, 26)},
            {"groupBox_search", "maximumSize", QSize(217, 26)},
            {"groupBox_search", "layout.margins", QStringLiteral("11 0 11 0")},
            {"groupBox_pagebar", "layout.margins", QStringLiteral("16 0 16 0")},
            {"widget_file", "minimumSize", QSize(0, 150)},
            {"KILNDownloadWidget", "windowTitle", QStringLiteral("KNDownloadWidget")},
            {"KILNDownloadWidget", "layout.objectName", QStringLiteral("verticalLayout_2")},
            {"groupBox_buttons", "layout.objectName", QStringLiteral("horizontalLayout_3")},
            {"groupBox_buttons", "layout.spacing", 6},
            {"groupBox_search", "layout.objectName", QStringLiteral("horizontalLayout_4")},
            {"lineEdit_search", "placeholderText", QStringLiteral("search")},
            {"btn_search", "text", QString()},
            {"splitter", "orientation", int(Qt::Vertical)},
            {"splitter", "childrenCollapsible", false},
            {"widget_task", "layout.objectName", QStringLiteral("verticalLayout")},
            {"widget_task_header", "layout.objectName", QStringLiteral("horizontalLayout_6")},
            {"groupBox_pagebar", "layout.objectName", QStringLiteral("horizontalLayout_14")},
            {"groupBox_bottom_toolbar", "layout.objectName", QStringLiteral("horizontalLayout_2")},
            {"groupBox_bottom_toolbar", "layout.spacing", 3},
            {"groupBox_goto_page", "layout.spacing", 4},
            {"groupBox_goto_page", "layout.margins", QStringLiteral("10 0 0 0")},
            {"btn_goto_page", "text", QStringLiteral("go")},
            {"widget_file", "layout.objectName", QStringLiteral("horizontalLayout_12")},
            {"tabWidget_download_file", "tabPosition", int(QTabWidget::South)},
            {"tabWidget_download_file", "documentMode", false},
            {"widget_filelist_header", "layout.objectName", QStringLiteral("horizontalLayout_7")},
            {"widget_filefailed_header", "layout.objectName", QStringLiteral("horizontalLayout_8")},
            {"widget_filefinished_header", "layout.objectName", QStringLiteral("horizontalLayout_13")},
            {"btn_close", "minimumSize", QSize(32, 32)},
            {"btn_close", "maximumSize", QSize(32, 32)},
            {"tableWidget_tasks", "tableId", 0},
            {"tableWidget_tasks", "sortingEnabled", false},
            {"tableWidget_file_list", "tableId", 1},
            {"tableWidget_file_list", "name", QStringLiteral("download list")},
            {"tableWidget_file_failed", "tableId", 2},
            {"tableWidget_file_failed", "name", QStringLiteral("download failed")},
            {"tableWidget_file_finished", "tableId", 3},
            {"tableWidget_file_finished", "name", QStringLiteral("download finished")},
        });
    }

    // The page's parts at the sizes and margins its form gives them.
    void formGeometry()
    {
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QCOMPARE(form_geometry::read(m_page.get(), object, property), value);
    }

    void headerItemsFollowTheirTables_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("share");      // "sectionWidth"; 0: none
        QTest::addColumn<int>("contentMin"); // 0: none
        QTest::addColumn<int>("code");       // "nSFTaskType"; 0: none
        QTest::addColumn<QString>("parts");  // c: check box, m: menu, l: separator, s: sorts, w: cell widget
        const auto row = [](const char* object, const char* title, int left, int share, int contentMin, int code,
                            const char* parts) {
            QTest::newRow(object) << title << left << share << contentMin << code << parts;
        };
        row("taskHeader-1", "project name", 18, 120, 0, 6, "cmlw");
        row("taskHeader-2", "task id", 12, 100, 0, 4, "lw");
        row("taskHeader-3", "scene name", 12, 120, 0, 5, "lw");
        row("taskHeader-4", "layer", 12, 120, 0, 0, "lw");
        row("taskHeader-5", "failed/remain/finished/skipped", 12, 0, 120, 0, "lw");
        row("taskHeader-6", "download status", 12, 0, 0, 3, "mlw");
        row("taskHeader-7", "start time", 12, 145, 0, 1, "lsw");
        row("taskHeader-8", "end time", 12, 145, 0, 2, "lsw");
        row("taskHeader-9", "operator", 12, 0, 140, 0, "w");
        row("fileListHeader-1", "name", 18, 450, 0, 0, "lw");
        row("fileListHeader-2", "download progress", 12, 160, 120, 0, "lw");
        row("fileListHeader-3", "download status", 12, 100, 0, 0, "lw");
        row("fileListHeader-4", "time", 12, 145, 0, 0, "l");
        row("fileListHeader-5", "rate", 12, 0, 80, 0, "");
        row("fileFailedHeader-1", "name", 18, 450, 0, 0, "lw");
        row("fileFailedHeader-2", "download progress", 12, 160, 120, 0, "lw");
        row("fileFailedHeader-3", "time", 12, 145, 0, 0, "l");
        row("fileFailedHeader-4", "failed reason", 12, 200, 0, 0, "l");
        row("fileFailedHeader-5", "", 12, 0, 100, 0, "w");
        row("fileFinishedHeader-1", "name", 18, 450, 0, 0, "lw");
        row("fileFinishedHeader-2", "time", 12, 145, 0, 0, "l");
        row("fileFinishedHeader-3", "size", 12, 0, 80, 0, "");
    }

    // Every column title of the four tables with its margins, share, options and filter code.
    void headerItemsFollowTheirTables()
    {
        QFETCH(QString, title);
        QFETCH(int, left);
        QFETCH(int, share);
        QFETCH(int, contentMin);
        QFETCH(int, code);
        QFETCH(QString, parts);
        auto* item = m_page->findChild<KILNHeaderItem*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(item);
        QCOMPARE(item->text(), title);
        QCOMPARE(item->leftMargin(), left);
        QCOMPARE(item->rightMargin(), 12);
        QCOMPARE(item->property("sectionWidth").toInt(), share);
        QCOMPARE(item->contentMinWidth(), contentMin);
        QCOMPARE(item->property("nSFTaskType").toInt(), code);
        const auto shown = [item](const char* part) { return !item->findChild<QWidget*>(part)->isHidden(); };
        QCOMPARE(shown("widget_checkBox"), parts.contains('c'));
        QCOMPARE(shown("widget_menu"), parts.contains('m'));
        QCOMPARE(shown("widget_line_out"), parts.contains('l'));
        QCOMPARE(item->isSortEnabled(), parts.contains('s'));
        QCOMPARE(item->property("bHasItemWidget").toBool(), parts.contains('w'));
    }

    // Every table scrolls by 10 px a step, both ways (the page step of 20 that the page sets is the viewport's
    // extent again after each layout: Qt's per-pixel item views set it so).
    void tablesScrollInStepsOfTen()
    {
        for (const char* name :
             {"tableWidget_tasks", "tableWidget_file_list", "tableWidget_file_failed", "tableWidget_file_finished"}) {
            auto* table = m_page->findChild<QTableWidget*>(name);
            QVERIFY2(table, name);
            for (QScrollBar* bar : {table->horizontalScrollBar(), table->verticalScrollBar()})
                QCOMPARE(bar->singleStep(), 10);
        }
    }

    void shorterPagesHideRowsAndLongerOnesAddThem()
    {
        load(tasks(7), 5);
        QTRY_COMPARE(visibleRows(), 5);
        pager()->setCurrentPage(2, true);
        QTRY_COMPARE(visibleRows(), 2);
        QCOMPARE(table()->rowCount(), 5);
        pager()->setCurrentPage(1, true);
        QTRY_COMPARE(visibleRows(), 5);
    }

    void selectionFollowsBoxesRowsAndPages()
    {
        load(tasks(7), 5);
        QTRY_COMPARE(visibleRows(), 5);
        KILNHeaderItem* all = headerItem(0);
        all->findChild<QCheckBox*>()->click();
        QCOMPARE(m_page->selectedTasks().size(), 5);
        QCOMPARE(all->checkState(), Qt::Checked);
        // Unchecking a row's box drops that row; checking one leaves that row alone selected.
        auto* box = firstCell(2)->findChild<QCheckBox*>();
        box->click();
        QCOMPARE(m_page->selectedTasks().size(), 4);
        QVERIFY(!m_page->selectedTasks().contains(taskAt(2)));
        QCOMPARE(all->checkState(), Qt::PartiallyChecked);
        box->click();
        QCOMPARE(m_page->selectedTasks(), QSet<QString>{taskAt(2)});
        QVERIFY(!firstCell(0)->isChecked());
        QCOMPARE(all->checkState(), Qt::PartiallyChecked);
        // Selecting rows by the table keeps the set equal to the selected visible rows.
        table()->clearSelection();
        table()->selectRow(0);
        QCOMPARE(m_page->selectedTasks(), QSet<QString>{taskAt(0)});
        QVERIFY(firstCell(0)->isChecked());
        QVERIFY(!firstCell(2)->isChecked());
        // Another page drops the selection.
        pager()->setCurrentPage(2, true);
        QTRY_COMPARE(visibleRows(), 2);
        QVERIFY(m_page->selectedTasks().isEmpty());
        QCOMPARE(all->checkState(), Qt::Unchecked);
    }

    void searchBuildsOneParameterPerPart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("rows");
        QTest::newRow("two parts between commas") << ",alpha,,beta" << QStringList{"alpha", "beta"} << 2;
        QTest::newRow("one part") << "gam" << QStringList{"gam"} << 1;
        QTest::newRow("empty removes") << "" << QStringList() << 4;
        QTest::newRow("lone comma removes") << "," << QStringList() << 4;
    }
    void searchBuildsOneParameterPerPart()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(int, rows);
        load({stored("a1", 4, "alpha", 72), stored("a2", 4, "beta", 72), stored("a3", 4, "gamma", 72),
              stored("a4", 4, "delta", 72)},
             10);
        QTRY_COMPARE(visibleRows(), 4);
        QSignalSpy replaced(m_page.get(), &KILNDownloadWidget::sigReplaceFilterParams);
        QSignalSpy removed(m_page.get(), &KILNDownloadWidget::sigRemoveFilterParams);
        auto* field = m_page->findChild<QLineEdit*>("lineEdit_search");
        field->setText("zzz");
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(visibleRows(), 0);
        field->setText(text);
        m_page->findChild<QPushButton*>("btn_search")->click();
        if (values.isEmpty()) {
            QCOMPARE(removed.size(), 1);
            QCOMPARE(removed.last().at(0).value<QList<QString>>(), QList<QString>{"search_0"});
        } else {
            QCOMPARE(replaced.size(), 2);
            const auto params = replaced.last().at(1).value<kiln_download::FilterPairs>();
            QCOMPARE(params.size(), values.size());
            for (int n = 0; n < values.size(); ++n) {
                QCOMPARE(params.at(n).first, QStringLiteral("search_%1").arg(n));
                QCOMPARE(params.at(n).second.op, QStringLiteral("match"));
                QCOMPARE(params.at(n).second.value.toString(), values.at(n));
            }
        }
        QTRY_COMPARE(visibleRows(), rows);
    }

    void menuEnablesWhatTheSelectedStatesAllow_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("paused and finished") << QList<int>{0, 1} << QStringList{"start", "restart", "delete"};
        QTest::newRow("finished alone") << QList<int>{1} << QStringList{"restart", "delete", "details", "open_dir"};
        QTest::newRow("nothing selected") << QList<int>() << QStringList();
    }
    void menuEnablesWhatTheSelectedStatesAllow()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, enabled);
        // Sorted by start time, newest first: the paused task is row 0, the finished one row 1.
        load({stored("p1", 3, "paused", 1), stored("d1", 4, "done", 72)}, 10);
        QTRY_COMPARE(visibleRows(), 2);
        QCOMPARE(firstCell(0)->task()->Status, int(kiln_download::Paused));
        for (int row : rows)
            table()->selectRow(row); // with the selection behaviour of rows, this adds the row
        if (rows.size() == 2)
            table()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 8), true);
        Q_EMIT table()->customContextMenuRequested(table()->visualItemRect(table()->item(0, 0)).center());
        auto* menu = m_page->findChild<QMenu*>("menu_task");
        QVERIFY(menu);
        QStringList on;
        for (const QString key : {"start", "pause", "restart", "delete", "priority", "details", "open_dir"}) {
            auto* action = menu->findChild<QAction*>("act_" + key);
            QVERIFY2(action, qPrintable(key));
            if (action->isEnabled())
                on << key;
        }
        QCOMPARE(on, enabled);
        menu->close();
    }

    void statusFilterOffersEightStatesAndFilters()
    {
        load({stored("p1", 3, "paused", 1), stored("d1", 4, "done", 72), stored("f1", 5, "failed", 72)}, 10);
        QTRY_COMPARE(visibleRows(), 3);
        QSignalSpy added(m_page.get(), &KILNDownloadWidget::sigAddFilterParam);
        headerItem(5)->findChild<QPushButton*>("btn_menu")->click();
        auto* menu = m_page->findChild<QMenu*>("menu_filter_status");
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 9);
        QVERIFY(actions.first()->isChecked());
        QStringList words;
        for (QAction* action : actions.mid(1))
            words << action->text();
        QVERIFY(!words.contains(KILNItemWidget::statusText(kiln_download::Checking)));
        actions.at(int(kiln_download::Paused))->trigger();
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().at(0).toString(), QStringLiteral("3"));
        QCOMPARE(added.first().at(1).value<kiln_download::FilterParam>().value.toInt(), 3);
        QTRY_COMPARE(visibleRows(), 1);
        QCOMPARE(firstCell(0)->task()->TaskId, QStringLiteral("p1"));
    }

    void projectFilterOfADeletedProjectIsDropped()
    {
        load({stored("p1", 3, "paused", 1)}, 10);
        QTRY_COMPARE(visibleRows(), 1);
        kiln_general_types::Project forest;
        forest.ProjId = QStringLiteral("p-1");
        forest.ProjName = QStringLiteral("Forest");
        Q_EMIT m_page->proxy()->sigAddProject({forest});
        QTRY_COMPARE(m_page->proxy()->projects().size(), 1);
        headerItem(0)->findChild<QPushButton*>("btn_menu")->click();
        auto* menu = m_page->findChild<QMenu*>("menu_filter_project");
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        menu->actions().at(1)->trigger();
        menu->close();
        QTRY_COMPARE(visibleRows(), 1);
        Q_EMIT m_page->proxy()->sigRemoveProject(forest);
        QSignalSpy removed(m_page.get(), &KILNDownloadWidget::sigRemoveFilterParam);
        QTRY_VERIFY(m_page->proxy()->projects().isEmpty());
        headerItem(0)->findChild<QPushButton*>("btn_menu")->click();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(0).toString(), QStringLiteral("6"));
    }

    void sortByStartTimeBothWays()
    {
        load({stored("old", 4, "a", 72), stored("new", 4, "b", 50)}, 10);
        QTRY_COMPARE(visibleRows(), 2);
        QSignalSpy sorted(m_page.get(), &KILNDownloadWidget::sigSetSortParam);
        auto* view = qobject_cast<KILNHeaderView*>(table()->horizontalHeader());
        view->setSortOrder(6, 1);
        QTRY_COMPARE(firstCell(0)->task()->TaskId, QStringLiteral("old"));
        view->setSortOrder(6, -1);
        QTRY_COMPARE(firstCell(0)->task()->TaskId, QStringLiteral("new"));
        QCOMPARE(sorted.size(), 2);
        QCOMPARE(sorted.first().at(0).value<kiln_download::SortParam>().column, 1);
        QCOMPARE(sorted.first().at(0).value<kiln_download::SortParam>().order, true);
    }

    void commandsAskFirstAndActOnTheSelection()
    {
        load(tasks(3), 10);
        QTRY_COMPARE(visibleRows(), 3);
        MessageBoxCapture boxes(QStringLiteral("btn_ok"));
        QSignalSpy removed(m_page.get(), &KILNDownloadWidget::sigRemoveTasks);
        QSignalSpy cleared(m_page.get(), &KILNDownloadWidget::sigClearAllTasks);
        // A row's delete button removes that row's task, after a question.
        const QString id = taskAt(1);
        KILNItemWidget* buttons = cellWidget(1, 8);
        buttons->findChild<QPushButton*>("pushButton_cancel")->click();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(0).value<QList<QString>>(), QList<QString>{id});
        QTRY_COMPARE(visibleRows(), 2);
        // The tool bar's buttons do nothing without a selection, and ask nothing.
        m_page->findChild<QPushButton*>("btn_delete")->click();
        QCOMPARE(boxes.count(), 1);
        // A cancelled question changes nothing.
        boxes.setAnswer(QStringLiteral("btn_cancel"));
        pager()->clear();
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(cleared.size(), 0);
        boxes.setAnswer(QStringLiteral("btn_ok"));
        pager()->clear();
        QCOMPARE(cleared.size(), 1);
        QTRY_COMPARE(visibleRows(), 0);
        // With nothing left, clearing asks nothing and sends nothing. The worker's answer comes after its count.
        QVERIFY(m_page->proxy()->task(kiln_download::taskKey("t0", false)).UniqueId.isEmpty());
        pager()->clear();
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(cleared.size(), 1);
    }

    void noticesOfListedScenes_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QStringList{"a"} << "a scene is already in the download list.";
        QTest::newRow("three") << QStringList{"a", "b", "c"} << "a, b, c scenes are already in the download list.";
        QTest::newRow("four") << QStringList{"a", "b", "c", "d"}
                              << "a, b, c... scenes are already in the download list.";
    }
    void noticesOfListedScenes()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        MessageBoxCapture boxes(QStringLiteral("btn_ok"));
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onExistTask", Q_ARG(QList<QString>, names)));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.shown().first().text, text);
        QVERIFY(!boxes.shown().first().visibleButtons.contains(QStringLiteral("btn_cancel")));
    }

    void layerColumnOnlyForCustomerTypeTwo_data()
    {
        QTest::addColumn<int>("customerType");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("type 2") << 2 << false;
        QTest::newRow("type 0") << 0 << true;
        QTest::newRow("type 3") << 3 << true;
    }
    void layerColumnOnlyForCustomerTypeTwo()
    {
        QFETCH(int, customerType);
        QFETCH(bool, hidden);
        openPage(customerType);
        QCOMPARE(table()->isColumnHidden(3), hidden);
        QCOMPARE(table()->columnCount(), 9);
    }

    void filePaneFillsLazilyAndCountsEveryFile()
    {
        const DownloadTask failed = stored("f1", 5, "failed", 72);
        QList<DownloadFile> files;
        for (int n = 0; n < 100; ++n)
            files << fileOf(failed, n, kiln_download::Failed);
        files << fileOf(failed, 100, kiln_download::Finished) << fileOf(failed, 101, kiln_download::Compressing);
        m_files.insert(failed.UniqueId, files);
        load({failed}, 10);
        QTRY_COMPARE(visibleRows(), 1);
        QSignalSpy shown(m_page.get(), &KILNDownloadWidget::sigShowFile);
        Q_EMIT firstCell(0)->sigDoubleClicked();
        QCOMPARE(shown.size(), 1);
        auto* tabs = m_page->findChild<QTabWidget*>("tabWidget_download_file");
        tabs->setCurrentIndex(1);
        auto* failedTable = m_page->findChild<QTableWidget*>("tableWidget_file_failed");
        QTRY_COMPARE(visibleRows(failedTable), 26); // the task row and 25 files
        QCOMPARE(tabs->tabText(1), QStringLiteral(" download failed (100) "));
        QCOMPARE(tabs->tabText(2), QStringLiteral(" download finished (1) "));
        QCOMPARE(tabs->tabText(0), QStringLiteral(" download list (0) "));
        // Scrolling to the end adds ten rows.
        failedTable->verticalScrollBar()->setValue(failedTable->verticalScrollBar()->maximum());
        QTRY_COMPARE(visibleRows(failedTable), 36);
        // "all again" sends every failed id, not only the rows shown.
        QSignalSpy again(m_page.get(), &KILNDownloadWidget::sigStartFile);
        Q_EMIT failedTable->customContextMenuRequested(QPoint(5, 5));
        auto* menu = m_page->findChild<QMenu*>("menu_failed");
        QVERIFY(menu);
        menu->findChild<QAction*>("act_again")->trigger();
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first().at(1).value<QList<QString>>().size(), 100);
        menu->close();
        // A row's own button sends its file alone.
        cellWidget(failedTable, 1, 4)->findChild<QPushButton*>("btn_redownload")->click();
        QCOMPARE(again.size(), 2);
        QCOMPARE(again.last().at(1).value<QList<QString>>().size(), 1);
        // Switching tabs empties the old rows and fills the new tab from the top.
        tabs->setCurrentIndex(2);
        auto* finishedTable = m_page->findChild<QTableWidget*>("tableWidget_file_finished");
        QTRY_COMPARE(visibleRows(finishedTable), 2);
        QCOMPARE(visibleRows(failedTable), 0);
        // Closing sends an empty id; the titles lose their counts.
        m_page->findChild<QWidget*>("widget_filefinished_header")->findChild<QPushButton*>("btn_close")->click();
        QCOMPARE(shown.last().at(0).toString(), QString());
        QVERIFY(m_page->findChild<QWidget*>("widget_file")->isHidden());
        QCOMPARE(visibleRows(finishedTable), 0);
    }

    void headerMarginsComeFromTheStyleProperty()
    {
        m_page->setHeaderMargin(QStringLiteral(R"({"taskHeader-2":{"left":30,"right":4},"taskHeader-99":{"left":1}})"));
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onUpdateStyle"));
        QCOMPARE(headerItem(1)->leftMargin(), 30);
        QCOMPARE(headerItem(1)->rightMargin(), 4);
        QCOMPARE(headerItem(2)->leftMargin(), 12);
        m_page->setHeaderMargin(QStringLiteral("[1, 2]"));
        QCOMPARE(m_page->headerMargin(), QStringLiteral("{}"));
    }

    // Tasks the worker does not hold, drawn by hand: every page list then comes from this test.
    void aBurstOfPageListsIsDrawnOnceFromTheLast()
    {
        QSignalSpy drawn(m_page.get(), &KILNDownloadWidget::sigShowTaskPage);
        const QList<DownloadTask> all{stored("b1", 1, "one", 1), stored("b2", 1, "two", 2),
                                      stored("b3", 1, "three", 3)};
        for (const QList<DownloadTask>& page : {all, all.mid(0, 1), all, all.mid(1)})
            postPage(page);
        QTRY_COMPARE(visibleRows(), 2);
        QCOMPARE(drawn.count(), 1);
        QCOMPARE(taskAt(0), all.at(1).UniqueId);
        QCOMPARE(taskAt(1), all.at(2).UniqueId);
    }

    void aChangedTaskRedrawsOnlyItsRow()
    {
        QList<DownloadTask> page;
        showThreeTasksCountingStatusShows(QStringLiteral("c"), page);
        if (QTest::currentTestFailed())
            return;
        const QList<std::shared_ptr<EventCounter>>& shows = m_statusShows;
        page[1].Status = kiln_download::Finished;
        page[1].FinishFiles = 3;
        postPage(page);
        QTRY_COMPARE(labelOf(cellWidget(1, 5)), KILNItemWidget::statusText(kiln_download::Finished));
        QCOMPARE(shows.at(0)->count(), 0);
        QVERIFY(shows.at(1)->count() > 0);
        QCOMPARE(shows.at(2)->count(), 0);
        QCOMPARE(firstCell(1)->task()->FinishFiles, 3);
        QCOMPARE(labelOf(cellWidget(0, 5)), KILNItemWidget::statusText(1));
        QCOMPARE(visibleRows(), 3);
    }

    // Each accepted job comes at the top of the page and moves the others down a row: a row then shows the task of
    // the row above, and its cells that look the same for both (here the status) are not drawn again.
    void aNewTaskAtTheTopRedrawsOnlyTheCellsThatDiffer()
    {
        QList<DownloadTask> page;
        showThreeTasksCountingStatusShows(QStringLiteral("m"), page);
        if (QTest::currentTestFailed())
            return;
        page.prepend(stored("m0", 1, "zero", 0));
        postPage(page);
        QTRY_COMPARE(visibleRows(), 4);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(m_statusShows.at(row)->count(), 0);
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(taskAt(row), page.at(row).UniqueId);
            QCOMPARE(labelOf(cellWidget(row, 1)), page.at(row).UniqueId);
            QCOMPARE(labelOf(cellWidget(row, 2)), page.at(row).SceneName);
            QCOMPARE(labelOf(cellWidget(row, 5)), KILNItemWidget::statusText(1));
        }
    }

    void aTaskRefreshRedrawsOnlyTheCellsThatShowANewValue_data()
    {
        QTest::addColumn<TaskChange>("change");
        QTest::addColumn<QList<int>>("redrawn");
        QTest::newRow("a field no cell shows")
            << TaskChange([](DownloadTask& task) { task.TotalFiles += 4; }) << QList<int>();
        QTest::newRow("one more file down")
            << TaskChange([](DownloadTask& task) { task.FinishFiles += 1; }) << QList<int>{4};
        QTest::newRow("status and end time") << TaskChange([](DownloadTask& task) {
            task.Status = kiln_download::Finished;
            task.EndTime = task.BeginTime.addSecs(60);
        }) << QList<int>{5, 7};
    }

    // The worker sends a refresh for every change of a task, most of them while its files come down.
    void aTaskRefreshRedrawsOnlyTheCellsThatShowANewValue()
    {
        QFETCH(const TaskChange, change);
        QFETCH(const QList<int>, redrawn);
        QList<DownloadTask> page{stored("r1", 1, "one", 1)};
        postPage(page);
        QTRY_COMPARE(visibleRows(), 1);
        QMap<int, std::shared_ptr<EventCounter>> shows;
        for (int column = 0; column < table()->columnCount(); ++column) {
            if (table()->isColumnHidden(column))
                continue;
            QWidget* margin = cellWidget(0, column)->findChild<QWidget*>("widget_margin_left");
            QTRY_VERIFY(margin->isVisible());
            shows.insert(column, std::make_shared<EventCounter>(margin, QEvent::Show));
        }
        change(page[0]);
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onRefreshTask", Qt::DirectConnection,
                                          QGenericArgument("QList<kiln_download::DownloadTask>", &page)));
        for (auto it = shows.cbegin(); it != shows.cend(); ++it)
            QCOMPARE(it.value()->count() > 0, redrawn.contains(it.key()));
        QCOMPARE(firstCell(0)->task()->TotalFiles, page[0].TotalFiles);
        QCOMPARE(labelOf(cellWidget(0, 5)), KILNItemWidget::statusText(page[0].Status));
    }

    void fileUpdatesMoveRowsBetweenTabs()
    {
        // A task the worker does not hold, drawn by hand: the pane's lists then come only from this test.
        const DownloadTask task = stored("m1", 1, "moving", 1);
        const QList<DownloadTask> page{task};
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onShowTask",
                                          QGenericArgument("QList<kiln_download::DownloadTask>", &page)));
        QTRY_COMPARE(visibleRows(), 1);
        Q_EMIT firstCell(0)->sigDoubleClicked();
        QMap<int, QList<QString>> buckets;
        QMap<QString, DownloadFile> files;
        for (int n = 0; n < 30; ++n) {
            const DownloadFile file = fileOf(task, n, kiln_download::Downloading);
            buckets[kiln_download::Downloading] << file.FileId;
            files.insert(file.FileId, file);
        }
        const QList<QString> ids = buckets.value(kiln_download::Downloading);
        prepare(task.UniqueId, buckets, files);
        auto* list = m_page->findChild<QTableWidget*>("tableWidget_file_list");
        QCOMPARE(visibleRows(list), 26);
        auto* tabs = m_page->findChild<QTabWidget*>("tabWidget_download_file");
        QTRY_COMPARE(tabs->tabText(0), QStringLiteral(" download list (30) "));

        // One file finishes: its row goes, and the next file of the list fills the first positions again.
        DownloadFile done = files.value(ids.first());
        done.Status = kiln_download::Finished;
        buckets[kiln_download::Downloading].removeFirst();
        buckets[kiln_download::Finished] << done.FileId;
        refresh(task.UniqueId, buckets, {done.FileId}, {{done.FileId, done}});
        QCOMPARE(visibleRows(list), 26);
        QStringList shown;
        for (int row = 1; row < list->rowCount(); ++row) {
            if (!list->isRowHidden(row))
                shown << cellWidget(list, row, 0)->file()->FileId;
        }
        QVERIFY(!shown.contains(ids.first()));
        QVERIFY(shown.contains(ids.at(25)));
        QCOMPARE(shown.size(), 25);
        QTRY_COMPARE(tabs->tabText(0), QStringLiteral(" download list (29) "));
        QCOMPARE(tabs->tabText(2), QStringLiteral(" download finished (1) "));

        // Most files change at once: the tab is rebuilt from the new lists.
        QList<QString> changed;
        QMap<QString, DownloadFile> records;
        for (const QString& id : buckets.value(kiln_download::Downloading)) {
            DownloadFile file = files.value(id);
            file.Status = kiln_download::Failed;
            records.insert(id, file);
            changed << id;
        }
        buckets[kiln_download::Failed] = changed;
        buckets[kiln_download::Downloading].clear();
        refresh(task.UniqueId, buckets, changed, records);
        QCOMPARE(visibleRows(list), 1);
        QTRY_COMPARE(tabs->tabText(1), QStringLiteral(" download failed (29) "));
    }

    // A worker still sending as the page closes: both sides' threads end before either object goes, so nothing
    // posts into a proxy being destroyed (the sanitizers report a freed object or a leaked call otherwise).
    void closingWhileTheWorkerSendsIsClean()
    {
        for (int round = 0; round < 20; ++round) {
            auto page = std::make_unique<KILNDownloadWidget>();
            KILNDownload* worker = page->worker();
            QAtomicInt arrived;
            connect(
                page->proxy(), &KILNDownloadProxy::sigSaveFileData, page->proxy(),
                [&arrived](const QList<DownloadFile>&) { arrived.ref(); }, Qt::DirectConnection);
            QMetaObject::invokeMethod(worker, [worker] {
                for (int i = 0; i < 20000; ++i)
                    Q_EMIT worker->sigSaveFileData({});
            });
            QTRY_VERIFY(arrived.loadAcquire() > 0);
            page.reset();
        }
    }

private:
    void prepare(const QString& uId, const QMap<int, QList<QString>>& buckets, const QMap<QString, DownloadFile>& files)
    {
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onPrepareShowFile", Q_ARG(QString, uId),
                                          QGenericArgument("QMap<int,QList<QString> >", &buckets),
                                          QGenericArgument("QMap<QString,kiln_download::DownloadFile>", &files)));
    }
    void refresh(const QString& uId, const QMap<int, QList<QString>>& buckets, const QList<QString>& changed,
                 const QMap<QString, DownloadFile>& files)
    {
        QVERIFY(QMetaObject::invokeMethod(
            m_page.get(), "onRefreshFile", Q_ARG(QString, uId), QGenericArgument("QMap<int,QList<QString> >", &buckets),
            Q_ARG(QList<QString>, changed), QGenericArgument("QMap<QString,kiln_download::DownloadFile>", &files)));
    }

    void openPage(int customerType)
    {
        kiln_types::setValue(QStringLiteral("kiln.general/customertype"), QString::number(customerType),
                             m_app->iniFile());
        m_page.reset();
        m_page = std::make_unique<KILNDownloadWidget>();
        m_page->worker()->setCacheInterval(20);
        KILNDownloadProxy* proxy = m_page->proxy();
        connect(
            proxy, &KILNDownloadProxy::sigGetGeneralConfig, this,
            [](const QString& key, QVariant& value) {
                if (key == QLatin1String("defaultdownloadpath"))
                    value = kDest;
            },
            Qt::DirectConnection);
        // The store: files of a task when the worker asks for them. The proxy is the connections' context, so
        // that a request queued before the page closes dies with it.
        connect(proxy, &KILNDownloadProxy::sigLoadFile, proxy,
                [this, proxy](const QString& uId) { Q_EMIT proxy->sigLoadFileEnd(uId, m_files.value(uId)); });
        connect(proxy, &KILNDownloadProxy::sigLoadFiles, proxy, [this, proxy](const QList<QString>& uIds) {
            QList<DownloadFile> files;
            for (const QString& uId : uIds)
                files += m_files.value(uId);
            Q_EMIT proxy->sigLoadFileDataEnd(files);
        });
        m_page->resize(1200, 800);
        m_page->show();
    }

    /// A page list from the worker, as its queued signal brings it.
    void postPage(const QList<DownloadTask>& page)
    {
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "onShowTask", Qt::QueuedConnection,
                                          QGenericArgument("QList<kiln_download::DownloadTask>", &page)));
    }

    /// Draws @p page, three tasks named from @p prefix, and counts from then on in m_statusShows, per row, the shows
    /// of its status label (a redraw of the cell).
    void showThreeTasksCountingStatusShows(const QString& prefix, QList<DownloadTask>& page)
    {
        page = {stored(prefix + "1", 1, "one", 1), stored(prefix + "2", 1, "two", 2),
                stored(prefix + "3", 1, "three", 3)};
        postPage(page);
        QTRY_COMPARE(visibleRows(), page.size());
        m_statusShows.clear();
        for (int row = 0; row < page.size(); ++row) {
            QWidget* label = cellWidget(row, 5)->findChild<QWidget*>("label_text");
            // The first drawing ends with its labels shown, which a loaded machine may get to late.
            QTRY_VERIFY(label->isVisible());
            m_statusShows << std::make_shared<EventCounter>(label, QEvent::Show);
        }
    }

    static QString labelOf(KILNItemWidget* cell)
    {
        auto* label = cell->findChild<ElideLabel*>("label_text");
        return label && !label->isHidden() ? label->fullText() : QString();
    }

    void load(const QList<DownloadTask>& list, int rows)
    {
        Q_EMIT m_page->proxy()->sigSetCountPerPage(rows);
        Q_EMIT m_page->proxy()->sigLoadTaskDataEnd(list);
    }

    static QList<DownloadTask> tasks(int count)
    {
        QList<DownloadTask> list;
        for (int i = 0; i < count; ++i)
            list << stored(QStringLiteral("t%1").arg(i), 4, QStringLiteral("scene%1").arg(i), 50 + i);
        return list;
    }

    QTableWidget* table() const { return m_page->findChild<QTableWidget*>("tableWidget_tasks"); }
    kiln_page_bar* pager() const { return m_page->findChild<kiln_page_bar*>(); }
    KILNHeaderItem* headerItem(int column) const
    {
        return qobject_cast<KILNHeaderItem*>(
            table()->property(qPrintable(QStringLiteral("headerWidget%1").arg(column))).value<QWidget*>());
    }
    static KILNItemWidget* cellWidget(QTableWidget* table, int row, int column)
    {
        auto* item = dynamic_cast<TableWidgetItem*>(table->item(row, column));
        return item ? item->cellWidget() : nullptr;
    }
    KILNItemWidget* cellWidget(int row, int column) const { return cellWidget(table(), row, column); }
    KILNItemWidget* firstCell(int row) const { return cellWidget(row, 0); }
    QString taskAt(int row) const { return firstCell(row)->task()->UniqueId; }
    int visibleRows(QTableWidget* of = nullptr) const
    {
        QTableWidget* t = of ? of : table();
        int rows = 0;
        for (int row = 0; row < t->rowCount(); ++row)
            rows += t->isRowHidden(row) ? 0 : 1;
        return rows;
    }

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<KILNDownloadWidget> m_page;
    QMap<QString, QList<DownloadFile>> m_files;
    QList<std::shared_ptr<EventCounter>> m_statusShows;
};

KILN_TEST_MAIN(TestDownloadPage)
#include "TestDownloadPage.moc"
