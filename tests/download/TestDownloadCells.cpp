// The download tables' widgets: cell widgets, table items, eliding labels, header cells, the header view and the
// file tables' header strip.

#include "ElideLabel.h"
#include "EventCounter.h"
#include "KILNHeaderCheckBox.h"
#include "KILNHeaderItem.h"
#include "KILNHeaderView.h"
#include "KILNItemWidget.h"
#include "KILNTableHeader.h"
#include "TableWidgetItem.h"
#include "UrlOpenerCapture.h"
#include "kiln_download_params.h"

#include "kiln_testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

/// A table of kind @p tableId with @p columns columns and one row per @p rows, each cell with a widget.
struct CellTable
{
    QTableWidget table;
    QList<TableWidgetItem*> items; ///< row-major

    CellTable(int tableId, int rows, int columns)
    {
        table.setProperty("tableId", tableId);
        table.setColumnCount(columns);
        table.setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                auto* item = new TableWidgetItem(QString());
                item->setCellWidget(new KILNItemWidget(item));
                item->placeInTable(&table, r, c);
                items << item;
            }
        }
        table.resize(1600, 400);
        table.show();
    }
    TableWidgetItem* at(int r, int c) { return items.at(r * table.columnCount() + c); }
    KILNItemWidget* widget(int r, int c) { return at(r, c)->cellWidget(); }
};

/// A header view on @p table with @p count cells titled "c0", "c1", ..., one per column.
QList<KILNHeaderItem*> headedColumns(QTableWidget* table, int count)
{
    auto* view = new KILNHeaderView(Qt::Horizontal, table);
    table->setHorizontalHeader(view);
    table->setColumnCount(count);
    QList<KILNHeaderItem*> items;
    for (int i = 0; i < count; ++i) {
        items << new KILNHeaderItem(QStringLiteral("c%1").arg(i));
        view->setSectionWidget(i, items.last());
    }
    return items;
}

template <typename T> T* part(QWidget* widget, const char* name)
{
    return widget->findChild<T*>(QString::fromLatin1(name));
}

QString labelText(KILNItemWidget* widget)
{
    auto* label = part<ElideLabel>(widget, "label_text");
    return label && !label->isHidden() ? label->fullText() : QString();
}

void press(QWidget* widget, Qt::MouseButton button)
{
    QTest::mousePress(widget, button, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(widget, button, Qt::NoModifier, QPoint(2, 2));
}

} // namespace

class TestDownloadCells final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kiln_download::registerMetaTypes(); }

    void sizeAndRateTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0B";
        QTest::newRow("exactly 1024 stays bytes") << qint64(1024) << "1024B";
        QTest::newRow("1025") << qint64(1025) << "1K";
        QTest::newRow("one and a half K") << qint64(1536) << "1.5K";
        QTest::newRow("exactly 2^20 stays K") << qint64(1) << "1B";
        QTest::newRow("2^20 + 1") << (qint64(1) << 20) + 1 << "1M";
        QTest::newRow("2 M") << qint64(2097152) << "2M";
        QTest::newRow("above 2^60") << (qint64(1) << 61) << "2E";
    }
    void sizeAndRateTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(KILNItemWidget::sizeText(bytes), text);
        QCOMPARE(KILNItemWidget::sizeText(qint64(1) << 20), QStringLiteral("1024K"));
        QCOMPARE(KILNItemWidget::rateText(1.5), QStringLiteral("1.5Mbps"));
        QCOMPARE(KILNItemWidget::rateText(2), QStringLiteral("2Mbps"));
    }

    void statusWords()
    {
        const QStringList words{"downloading", "waiting",        "paused",     "finished", "failed",
                                "compressing", "waiting render", "connecting", "checking"};
        for (int status = 1; status <= 9; ++status)
            QCOMPARE(KILNItemWidget::statusText(status), words.at(status - 1));
        QVERIFY(KILNItemWidget::statusText(0).isEmpty());
        QVERIFY(KILNItemWidget::statusText(10).isEmpty());
    }

    void taskProgressCountsAllButSkipped_data()
    {
        QTest::addColumn<int>("finished");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::newRow("no files") << 0 << 0 << 0 << 0 << 0 << 0 << "0/0/0/0";
        QTest::newRow("half done") << 3 << 1 << 2 << 5 << 50 << 1 << "1/2/3/5";
        QTest::newRow("all done") << 4 << 0 << 0 << 1 << 100 << 2 << "0/0/4/1";
    }
    void taskProgressCountsAllButSkipped()
    {
        QFETCH(int, finished);
        QFETCH(int, failed);
        QFETCH(int, waiting);
        QFETCH(int, skipped);
        QFETCH(int, percent);
        QFETCH(int, level);
        QFETCH(QString, text);
        CellTable cells(0, 1, 9);
        DownloadTask task;
        task.FinishFiles = finished;
        task.FailedFiles = failed;
        task.WaitFiles = waiting;
        task.SkippedFiles = skipped;
        cells.at(0, 4)->setTask(&task);
        cells.at(0, 4)->refreshText();
        KILNItemWidget* cell = cells.widget(0, 4);
        QCOMPARE(cell->form(), int(KILNItemWidget::ProgressForm));
        auto* bar = part<QProgressBar>(cell, "progressBar");
        QCOMPARE(bar->value(), percent);
        QCOMPARE(bar->property("color_level").toInt(), level);
        QCOMPARE(part<ElideLabel>(cell, "label_progress")->fullText(), text);
    }

    // The style sheets select on the level; the costly re-polish follows a change of level only.
    void aCellIsRepolishedOnlyWhenItsLevelChanges()
    {
        CellTable cells(0, 1, 9);
        DownloadTask task;
        task.Status = kiln_download::Downloading;
        cells.at(0, 5)->setTask(&task);
        cells.at(0, 5)->refreshText();
        auto* label = part<ElideLabel>(cells.widget(0, 5), "label_text");
        label->setStyleSheet(QStringLiteral("QLabel[color_level=\"4\"] { color: green; }"));
        EventCounter styleChanges(label, QEvent::StyleChange);
        cells.at(0, 5)->refreshText();
        QCOMPARE(styleChanges.count(), 0);
        task.Status = kiln_download::Finished;
        cells.at(0, 5)->refreshText();
        QVERIFY(styleChanges.count() > 0);
        QCOMPARE(label->property("color_level").toInt(), int(kiln_download::Finished));
    }

    void formsFollowTableRowAndColumn_data()
    {
        QTest::addColumn<int>("tableId");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("form");
        QTest::newRow("task status") << 0 << 0 << 5 << int(KILNItemWidget::TextForm);
        QTest::newRow("task buttons") << 0 << 0 << 8 << int(KILNItemWidget::ButtonsForm);
        QTest::newRow("list progress") << 1 << 1 << 1 << int(KILNItemWidget::ProgressForm);
        QTest::newRow("failed re-download") << 2 << 1 << 4 << int(KILNItemWidget::RedownloadForm);
        QTest::newRow("failed caption row") << 2 << 0 << 4 << int(KILNItemWidget::TextForm);
        QTest::newRow("finished has no fourth column") << 3 << 1 << 3 << int(KILNItemWidget::NoForm);
        QTest::newRow("unknown table") << 7 << 1 << 0 << int(KILNItemWidget::NoForm);
    }
    void formsFollowTableRowAndColumn()
    {
        QFETCH(int, tableId);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, form);
        CellTable cells(tableId, 2, 9);
        QCOMPARE(cells.widget(row, column)->form(), form);
    }

    void fileCellsShowTheirRecord()
    {
        CellTable cells(2, 2, 5);
        DownloadTask task;
        task.UniqueId = QStringLiteral("u1");
        task.SceneName = QStringLiteral("shot");
        DownloadFile file;
        file.FileDest = QStringLiteral("/dl/job/");
        file.FileName = QStringLiteral("a.exr");
        file.TotalSize = 0;
        file.Reason = QStringLiteral("timed out");
        // The caption row: every column shows the task, even the re-download column.
        for (int c = 0; c < 5; ++c) {
            cells.at(0, c)->setTask(&task);
            cells.at(0, c)->refreshText();
            QCOMPARE(labelText(cells.widget(0, c)), QStringLiteral("(u1) shot"));
            cells.at(1, c)->setFile(&file);
            cells.at(1, c)->refreshText();
        }
        QCOMPARE(labelText(cells.widget(1, 0)), QStringLiteral("/dl/job/a.exr"));
        QCOMPARE(part<ElideLabel>(cells.widget(1, 1), "label_progress")->fullText(), QStringLiteral("0%"));
        QCOMPARE(labelText(cells.widget(1, 3)), QStringLiteral("timed out"));
        QSignalSpy again(cells.widget(1, 4), &KILNItemWidget::sigReDownload);
        part<QPushButton>(cells.widget(1, 4), "btn_redownload")->click();
        QCOMPARE(again.size(), 1);
    }

    void rateShowsOnlyWhileDownloading_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("rate");
        QTest::newRow("downloading") << int(kiln_download::Downloading) << "2.5Mbps";
        QTest::newRow("waiting") << int(kiln_download::Waiting) << "-";
        QTest::newRow("finished") << int(kiln_download::Finished) << "-";
    }
    void rateShowsOnlyWhileDownloading()
    {
        QFETCH(int, status);
        QFETCH(QString, rate);
        CellTable cells(1, 2, 5);
        DownloadFile file;
        file.Status = status;
        file.Rate = 2.5;
        cells.at(1, 4)->setFile(&file);
        cells.at(1, 4)->refreshText();
        QCOMPARE(labelText(cells.widget(1, 4)), rate);
        // The same rule for a cell without widget, written by the item.
        QTableWidget plain;
        plain.setProperty("tableId", 1);
        plain.setRowCount(1);
        plain.setColumnCount(5);
        auto* item = new TableWidgetItem(QStringLiteral("old"));
        item->placeInTable(&plain, 0, 4);
        item->setFile(&file);
        item->refreshText();
        QCOMPARE(item->text(), rate);
        QCOMPARE(item->toolTip(), rate);
    }

    void itemsWithoutWidgetWriteTheirText()
    {
        QTableWidget table;
        table.setProperty("tableId", 0);
        table.setRowCount(1);
        table.setColumnCount(9);
        DownloadTask task;
        task.SceneName = QStringLiteral("shot");
        task.BeginTime = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        QList<TableWidgetItem*> items;
        for (int c = 0; c < 9; ++c) {
            items << new TableWidgetItem(QStringLiteral("keep"));
            items.last()->placeInTable(&table, 0, c);
            items.last()->setTask(&task);
            items.last()->refreshText();
        }
        QCOMPARE(items.at(2)->text(), QStringLiteral("shot"));
        // The start and end time columns are 6 and 7; the status column 5 is not a time.
        QCOMPARE(items.at(5)->text(), QStringLiteral("keep"));
        QCOMPARE(items.at(6)->text(), QStringLiteral("2026-01-02 03:04:05"));
        QCOMPARE(items.at(7)->text(), QString()); // not ended yet
        // A finished-file item with no record keeps its text; an item outside the table is not placed.
        QTableWidget finished;
        finished.setProperty("tableId", 3);
        finished.setRowCount(1);
        finished.setColumnCount(3);
        auto* size = new TableWidgetItem(QStringLiteral("12K"));
        size->placeInTable(&finished, 0, 2);
        size->refreshText();
        QCOMPARE(size->text(), QStringLiteral("12K"));
        TableWidgetItem outside(QStringLiteral("x"));
        outside.placeInTable(&finished, 1, 0);
        QVERIFY(!outside.tableWidget());
    }

    void pressesBecomeClicksOrOneDoubleClick()
    {
        CellTable cells(0, 1, 9);
        KILNItemWidget* cell = cells.widget(0, 2);
        cell->setClickInterval(80);
        QSignalSpy clicked(cell, &KILNItemWidget::sigClicked);
        QSignalSpy doubled(cell, &KILNItemWidget::sigDoubleClicked);
        QSignalSpy right(cell, &KILNItemWidget::sigRightClicked);
        press(cell, Qt::LeftButton);
        press(cell, Qt::LeftButton);
        QCOMPARE(doubled.size(), 1);
        QTest::qWait(120);
        QCOMPARE(clicked.size(), 0);
        press(cell, Qt::LeftButton);
        QTRY_COMPARE(clicked.size(), 1);
        press(cell, Qt::LeftButton);
        QTRY_COMPARE(clicked.size(), 2);
        QCOMPARE(doubled.size(), 1);
        press(cell, Qt::RightButton);
        QCOMPARE(right.size(), 1);
    }

    void styleAndCheckBox()
    {
        CellTable cells(0, 1, 9);
        KILNItemWidget* status = cells.widget(0, 5);
        QSignalSpy changed(status, &KILNItemWidget::sigStatusStyleChanged);
        status->setStatusStyle(QStringLiteral(R"({"icon-1":":/none.png"})"));
        status->setStatusStyle(QStringLiteral(R"({ "icon-1" : ":/none.png" })"));
        QCOMPARE(changed.size(), 1);
        status->setStatusStyle(QStringLiteral("not json"));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(status->statusStyle(), QStringLiteral("{}"));
        // Only the text form has a check box; the row selection sets it.
        QVERIFY(!cells.widget(0, 4)->isChecked());
        cells.at(0, 0)->setRowSelected(true);
        QVERIFY(cells.widget(0, 0)->isChecked());
        QVERIFY(cells.at(0, 3)->isSelected());
        cells.at(0, 0)->setRowSelected(false);
        QVERIFY(!cells.widget(0, 0)->isChecked());
    }

    void openDirOpensOnlyAnAbsoluteLocalFolder_data()
    {
        QTest::addColumn<QString>("dest");
        QTest::addColumn<bool>("opened");
        QTest::newRow("absolute folder") << "%1/dl/job1/" << true;
        QTest::newRow("climbing out") << "%1/dl/../../etc/" << false;
        QTest::newRow("relative") << "dl/job1/" << false;
        QTest::newRow("backslashes") << "%1\\dl" << false;
        QTest::newRow("empty") << "" << false;
    }
    void openDirOpensOnlyAnAbsoluteLocalFolder()
    {
        QFETCH(QString, dest);
        QFETCH(bool, opened);
        QTemporaryDir root;
        UrlOpenerCapture urls;
        CellTable cells(0, 1, 9);
        DownloadTask task;
        task.Dest = dest.contains(QLatin1String("%1")) ? dest.arg(root.path()) : dest;
        cells.at(0, 8)->setTask(&task);
        cells.widget(0, 8)->findChild<QPushButton*>("pushButton_openDir")->click();
        QCOMPARE(urls.opened().size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(urls.opened().first(), QUrl::fromLocalFile(root.path() + "/dl/job1"));
            QVERIFY(QFileInfo(root.path() + "/dl/job1").isDir());
        }
    }

    void elideLabelKeepsTheWholeTextAsToolTip()
    {
        ElideLabel label;
        label.resize(40, 20);
        label.show();
        const QString text = QStringLiteral("a rather long file name that cannot fit.exr");
        label.setText(text);
        QCOMPARE(label.toolTip(), text);
        QVERIFY(label.text() != text);
        label.resize(2000, 20);
        QTRY_COMPARE(label.text(), text);
    }

    void headerCheckBoxNeverClicksIntoThePartialState()
    {
        KILNHeaderCheckBox box;
        box.setTristate(true);
        box.setCheckState(Qt::PartiallyChecked);
        box.click();
        QCOMPARE(box.checkState(), Qt::Checked);
        box.click();
        QCOMPARE(box.checkState(), Qt::Unchecked);
        box.click();
        QCOMPARE(box.checkState(), Qt::Checked);

        KILNHeaderItem item(QStringLiteral("project name"));
        item.setCheckBoxVisible(true);
        QSignalSpy checked(&item, &KILNHeaderItem::sigCheckedChanged);
        item.setCheckState(Qt::PartiallyChecked);
        QCOMPARE(checked.size(), 0);
        item.findChild<KILNHeaderCheckBox*>()->click();
        QCOMPARE(checked.size(), 1);
        QCOMPARE(checked.first().at(0).toBool(), true);
    }

    void headerItemMinimumWidthFollowsItsParts()
    {
        KILNHeaderItem item(QStringLiteral("task id"));
        const int base = item.headerMinWidth();
        item.setLeftMargin(12);
        item.setRightMargin(12);
        QCOMPARE(item.headerMinWidth(), base + 24);
        item.setLeftMargin(0);
        QCOMPARE(item.leftMargin(), 0);
        QCOMPARE(item.headerMinWidth(), base + 12);
        item.setMenuVisible(true);
        QCOMPARE(item.headerMinWidth(), base + 12 + 16 + 6);
        item.setContentMinWidth(500);
        QCOMPARE(item.minimumWidth(), 500);
        item.setText(QStringLiteral("a much longer title than before"));
        QVERIFY(item.headerMinWidth() > base + 34);
        QCOMPARE(item.minimumWidth(), qMax(500, item.headerMinWidth()));
    }

    // The title in its form's bold font and grey, in every colour group.
    void headerItemTitleLook()
    {
        KILNHeaderItem item(QStringLiteral("task id"));
        auto* title = item.findChild<QLabel*>(QStringLiteral("label"));
        QVERIFY(title);
        QCOMPARE(title->font().family(), QString("微软雅黑"));
        QVERIFY(title->font().bold());
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                QCOMPARE(title->palette().color(group, role), QColor(75, 75, 75));
        }
    }

    void headerViewCyclesTheSortOfOneColumn()
    {
        QTableWidget table;
        const QList<KILNHeaderItem*> items = headedColumns(&table, 3);
        auto* view = qobject_cast<KILNHeaderView*>(table.horizontalHeader());
        for (int i = 0; i < 3; ++i)
            items.at(i)->setProperty("bSortEnabled", i != 2);
        QCOMPARE(table.property("headerWidget1").value<QWidget*>(), items.at(1));
        table.resize(600, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QSignalSpy sorted(view, &KILNHeaderView::sigSortChanged);
        const auto clickSection = [view](int section) {
            const QPoint at(view->sectionViewportPosition(section) + view->sectionSize(section) / 2,
                            view->height() / 2);
            QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        };
        for (int expected : {1, -1, 0}) {
            clickSection(0);
            QCOMPARE(view->sortOrder(0), expected);
        }
        QCOMPARE(sorted.size(), 3);
        clickSection(0);
        clickSection(1);
        QCOMPARE(view->sortOrder(1), 1);
        QCOMPARE(view->sortOrder(0), 0);
        QCOMPARE(items.at(0)->findChild<QLabel*>("label_sort_icon")->property("custom_icon").toString(),
                 QStringLiteral("none"));
        // Not sortable, and dragged: no change.
        clickSection(2);
        QCOMPARE(view->sortOrder(2), 0);
        const int before = sorted.size();
        const QPoint at(view->sectionViewportPosition(1) + 5, view->height() / 2);
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent move(QEvent::MouseMove, at + QPoint(3, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(3, 0));
        QCOMPARE(sorted.size(), before);
        view->setSortOrder(7, 1); // no widget: nothing
        QCOMPARE(sorted.size(), before);
    }

    void headerViewSharesTheWidthByProportion()
    {
        QTableWidget table;
        auto* view = new KILNHeaderView(Qt::Horizontal, &table);
        table.setHorizontalHeader(view);
        table.setColumnCount(4);
        const QList<int> shares{120, 100, 0, 120};
        for (int i = 0; i < 4; ++i) {
            auto* item = new KILNHeaderItem(QString());
            item->setProperty("sectionWidth", shares.at(i));
            item->setProperty("bHidden", i == 2);
            view->setSectionWidget(i, item);
        }
        table.setColumnHidden(2, true);
        table.setFrameShape(QFrame::NoFrame);
        table.verticalHeader()->hide();
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.resize(2048, 300);
        table.show();
        QTRY_COMPARE(view->width(), 2048);
        view->onResize();
        QCOMPARE(view->sectionSize(0), 240);
        QCOMPARE(view->sectionSize(1), 200);
        QCOMPARE(view->sectionSize(3), 2048 - 440);
        QCOMPARE(view->property("scrollWidth").toInt(), 2048);
        // Widening a middle section narrows the last by as much.
        view->resizeSection(1, 230);
        QCOMPARE(view->sectionSize(3), 2048 - 470);
        QCOMPARE(view->sectionSize(0) + view->sectionSize(1) + view->sectionSize(3), 2048);
    }

    void headerGivesBackTheRoomOfALongerTitle()
    {
        // A title in a language with longer words widens its column; back in the first language, the columns
        // share the view as before.
        QTableWidget table;
        const QList<KILNHeaderItem*> items = headedColumns(&table, 3);
        const QHeaderView* view = table.horizontalHeader();
        for (KILNHeaderItem* item : items)
            item->setProperty("sectionWidth", 100);
        table.resize(600, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QList<int> before;
        for (int i = 0; i < 3; ++i)
            before << view->sectionSize(i);
        items.at(1)->setText(QStringLiteral("a title far longer than its column is wide, as some words are"));
        QVERIFY(view->sectionSize(1) >= items.at(1)->minimumWidth());
        items.at(1)->setText(QStringLiteral("c1"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(view->sectionSize(i), before.at(i));
    }

    void headerOfZeroWidthKeepsItsProportions()
    {
        // A view with no width whose only section shrinks to nothing: no proportion can be learnt from it.
        QTableWidget table;
        auto* view = new KILNHeaderView(Qt::Horizontal, &table);
        table.setHorizontalHeader(view);
        table.setColumnCount(1);
        auto* item = new KILNHeaderItem(QString());
        item->setMinimumWidth(0);
        item->setProperty("sectionWidth", 300);
        view->setSectionWidget(0, item);
        table.verticalHeader()->setFixedWidth(200);
        table.resize(100, 200);
        table.show();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->width(), 0);
        item->setMinimumWidth(0);
        view->resizeSection(0, 10);
        QCOMPARE(view->sectionSize(0), 0);
        QCOMPARE(item->property("sectionWidth").toInt(), 300);
    }

    void tableHeaderCopiesWidthsAndSorts()
    {
        QTableWidget table;
        table.setColumnCount(3);
        auto* strip = new KILNTableHeader(&table);
        QList<KILNHeaderItem*> items;
        for (int i = 0; i < 3; ++i) {
            items << new KILNHeaderItem(QStringLiteral("c%1").arg(i));
            items.last()->setProperty("sectionWidth", 100 * (i + 1));
            items.last()->setProperty("bSortEnabled", i == 0);
            strip->setSectionWidget(i, items.last());
        }
        strip->resize(900, 40);
        table.resize(900, 300);
        table.show();
        strip->show();
        QTRY_VERIFY(items.at(0)->width() > 0);
        QTRY_COMPARE(table.columnWidth(0), items.at(0)->width());
        QCOMPARE(table.columnWidth(1), items.at(1)->width());
        QCOMPARE(strip->headerWidget(2), items.at(2));
        QSignalSpy sorted(strip, &KILNTableHeader::sigSortChanged);
        for (int expected : {1, -1, 0}) {
            QTest::mousePress(items.at(0), Qt::LeftButton);
            QTest::mouseRelease(items.at(0), Qt::LeftButton);
            QCOMPARE(strip->sortOrder(0), expected);
        }
        QTest::mousePress(items.at(0), Qt::RightButton);
        QTest::mouseRelease(items.at(0), Qt::RightButton);
        QTest::mousePress(items.at(1), Qt::LeftButton);
        QTest::mouseRelease(items.at(1), Qt::LeftButton);
        QCOMPARE(sorted.size(), 3);
        QSignalSpy closed(strip, &KILNTableHeader::sigClose);
        strip->setCloseVisible(true);
        strip->findChild<QPushButton*>("btn_close")->click();
        QCOMPARE(closed.size(), 1);

        // A strip above something else than a table lays out and sorts but touches no table.
        QWidget plain;
        auto* loose = new KILNTableHeader(&plain);
        auto* cell = new KILNHeaderItem(QStringLiteral("x"));
        cell->setProperty("bSortEnabled", true);
        loose->setSectionWidget(0, cell);
        loose->setSortOrder(0, 1);
        QCOMPARE(loose->sortOrder(0), 1);
        QVERIFY(!plain.property("headerWidget0").isValid());
    }
};

KILN_TEST_MAIN(TestDownloadCells)
#include "TestDownloadCells.moc"
