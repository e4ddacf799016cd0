#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_headerview.h"
#include "kiln_item_delegate.h"
#include "kiln_model.h"
#include "kiln_rendercore.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_ui.h"

#include <memory>

Q_DECLARE_METATYPE(QStyleOptionViewItem)

namespace {

QVariantMap job(int assigned, int failed, int left, int finished)
{
    return {{"job_id", "J1"},
            {"job_increasement", "101"},
            {"job_status", 1},
            {"job_task_assigned", assigned},
            {"job_task_failed", failed},
            {"job_task_left", left},
            {"job_task_finished", finished}};
}

QVariantMap task(const QString& id, int status, const QVariant& exitCode = QVariant())
{
    QVariantMap row{{"task_id", id}, {"task_seqid", id}, {"task_status", status}};
    if (exitCode.isValid())
        row.insert("exit_code", exitCode);
    return row;
}

const QColor kChunk0(255, 0, 0);
const QColor kChunk1(0, 255, 255);
const QColor kChunk2(255, 255, 0);
const QColor kGroove(0, 255, 0);
const QColor kBorder(0, 0, 255);

} // namespace

/// The cells the delegate paints and the error buttons it asks for.
class TestItemDelegate final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void barGeometry_data();
    void barGeometry();
    void finishedPart_data();
    void finishedPart();
    void iconPlacement_data();
    void iconPlacement();
    void progressCellPixels_data();
    void progressCellPixels();
    void barOutlineIsSolid_data();
    void barOutlineIsSolid();
    void failedFramesAskForButtons();
    void buttonsAreMadeAfterThePaint();
    void aClearDropsQueuedButtons();
    void paintedTaskTableGetsWorkingButtons();
    void startDelegatesFollowTheSavedColumns_data();
    void startDelegatesFollowTheSavedColumns();
    void chosenColumnsMoveTheDelegate();
    void destructorTakesTheDelegateOffTheViews();

private:
    kiln_ui* page() const { return m_core->Widget(); }
    kiln_model* model(K_TYPE type) const { return m_core->data()->getModels().value(type); }
    QImage paintCell(const QModelIndex& index, int width) const;

    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_rendercore> m_core;
};

void TestItemDelegate::init()
{
    qRegisterMetaType<QStyleOptionViewItem>();
    m_app = std::make_unique<TestAppFolder>();
    m_core = std::make_unique<kiln_rendercore>(m_set);
    page()->setProgressBarStyle(
        R"({"color-0":"#ff0000","color-1":"#00ffff","color-2":"#ffff00","color-groove":"#00ff00","color-border":"#0000ff","radius":0})");
    page()->setForegroundColor(Qt::black);
}

void TestItemDelegate::cleanup()
{
    m_core.reset();
    m_app.reset();
}

QImage TestItemDelegate::paintCell(const QModelIndex& index, int width) const
{
    QImage image(width, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 40);
    option.state = QStyle::State_Enabled;
    page()->itemDelegate()->paint(&painter, option, index);
    return image;
}

void TestItemDelegate::barGeometry_data()
{
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("column");
    QTest::addColumn<QRect>("bar");
    QTest::addRow("a wide cell: 60 by 7, 12 in") << 200 << 3 << QRect(12, 15, 60, 7);
    QTest::addRow("exactly 72 wide") << 72 << 3 << QRect(12, 15, 60, 7);
    QTest::addRow("a narrow cell shortens the bar") << 50 << 3 << QRect(12, 15, 38, 7);
    QTest::addRow("column 0 leaves room for the check box") << 50 << 0 << QRect(32, 15, 18, 7);
}

void TestItemDelegate::barGeometry()
{
    QFETCH(int, cellWidth);
    QFETCH(int, column);
    QFETCH(QRect, bar);
    QCOMPARE(kiln_item_delegate::progressBarRect(QRect(0, 0, cellWidth, 40), column), bar);
}

void TestItemDelegate::finishedPart_data()
{
    QTest::addColumn<QString>("percent");
    QTest::addColumn<int>("width");
    QTest::addRow("3 of 8") << "37.50" << 22;
    QTest::addRow("all") << "100.00" << 60;
    QTest::addRow("no counts") << "" << 0;
    QTest::addRow("not a number") << "abc" << 0;
}

void TestItemDelegate::finishedPart()
{
    QFETCH(QString, percent);
    QFETCH(int, width);
    QCOMPARE(kiln_item_delegate::finishedWidth(60, percent), width);
}

void TestItemDelegate::iconPlacement_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QSize>("icon");
    QTest::addColumn<QRect>("expected");
    QTest::addRow("no icon: the text starts 13 in") << 2 << QSize() << QRect(108, 0, 0, 40);
    QTest::addRow("no icon in column 0: 34 in") << 0 << QSize() << QRect(129, 0, 0, 40);
    QTest::addRow("an icon, centred vertically") << 2 << QSize(16, 15) << QRect(112, 12, 16, 15);
    QTest::addRow("an icon in column 0") << 0 << QSize(16, 16) << QRect(133, 12, 16, 16);
}

void TestItemDelegate::iconPlacement()
{
    QFETCH(int, column);
    QFETCH(QSize, icon);
    QFETCH(QRect, expected);
    QCOMPARE(kiln_item_delegate::iconRect(QRect(100, 0, 200, 40), column, icon), expected);
}

void TestItemDelegate::progressCellPixels_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QColor>("atStart");
    QTest::addColumn<QColor>("atEnd");
    QTest::addRow("3 of 8: a short red part") << job(2, 1, 2, 3) << kChunk0 << kGroove;
    QTest::addRow("half: the middle colour") << job(0, 0, 5, 5) << kChunk1 << kGroove;
    QTest::addRow("all finished: the whole bar") << job(0, 0, 0, 8) << kChunk2 << kChunk2;
    QTest::addRow("no counts: groove only") << job(0, 0, 0, 0) << kGroove << kGroove;
}

void TestItemDelegate::progressCellPixels()
{
    QFETCH(QVariantMap, record);
    QFETCH(QColor, atStart);
    QFETCH(QColor, atEnd);
    kiln_model* jobs = model(K_JOB);
    jobs->setRowList({record});
    const int column = jobs->headerData(0, Qt::Horizontal, ROLE_PROGRESS_COLUMN).toInt();
    QVERIFY(column > 0);
    const QImage image = paintCell(jobs->index(0, column), 200);
    QCOMPARE(image.pixelColor(15, 18), atStart);
    QCOMPARE(image.pixelColor(60, 18), atEnd);
    QCOMPARE(image.pixelColor(80, 5), QColor(Qt::white));
    // The progress text follows the bar 5 pixels after its end.
    bool textDrawn = false;
    for (int x = 77; x < 200 && !textDrawn; ++x) {
        for (int y = 0; y < 40 && !textDrawn; ++y)
            textDrawn = image.pixelColor(x, y).lightness() < 128;
    }
    QVERIFY(textDrawn);
    for (int y = 0; y < 40; ++y)
        QVERIFY(image.pixelColor(75, y).lightness() >= 128);
}

void TestItemDelegate::barOutlineIsSolid_data()
{
    // The bar is (12, 15, 60, 7): its outline is the ring of pixels around it.
    QTest::addColumn<QPoint>("pixel");
    QTest::addRow("above") << QPoint(40, 14);
    QTest::addRow("below") << QPoint(40, 22);
    QTest::addRow("left") << QPoint(11, 18);
    QTest::addRow("right") << QPoint(72, 18);
}

void TestItemDelegate::barOutlineIsSolid()
{
    QFETCH(QPoint, pixel);
    kiln_model* jobs = model(K_JOB);
    jobs->setRowList({job(0, 0, 5, 5)});
    const int column = jobs->headerData(0, Qt::Horizontal, ROLE_PROGRESS_COLUMN).toInt();
    const QImage image = paintCell(jobs->index(0, column), 200);
    QCOMPARE(image.pixelColor(pixel), kBorder);
}

void TestItemDelegate::failedFramesAskForButtons()
{
    kiln_model* tasks = model(K_TASK);
    tasks->setRowList({task("1", 3, 7), task("2", 2, 9), task("3", 3), task("4", 3, "x")});
    const int status = tasks->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt();
    QCOMPARE(status, 2);
    QSignalSpy asked(page()->itemDelegate(), &kiln_item_delegate::sigCreateButton);
    for (int row = 0; row < 4; ++row)
        paintCell(tasks->index(row, status), 200);
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.at(0).at(2).toInt(), 7);
    QCOMPARE(asked.at(1).at(2).toInt(), 0);
    QCOMPARE(asked.at(2).at(2).toInt(), 0);
    QCOMPARE(asked.at(0).at(0).value<QStyleOptionViewItem>().rect, QRect(0, 0, 200, 40));
    // Every paint asks again.
    paintCell(tasks->index(0, status), 200);
    QCOMPARE(asked.size(), 4);

    // A failed job in the job table asks for nothing.
    kiln_model* jobs = model(K_JOB);
    QVariantMap failedJob = job(0, 1, 0, 0);
    failedJob.insert("job_status", 7);
    jobs->setRowList({failedJob});
    paintCell(jobs->index(0, jobs->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt()), 200);
    QCOMPARE(asked.size(), 4);
}

void TestItemDelegate::buttonsAreMadeAfterThePaint()
{
    QStyleOptionViewItem op;
    op.rect = QRect(100, 20, 80, 40);
    Q_EMIT page()->itemDelegate()->sigCreateButton(op, QPixmap(16, 16), 5);
    Q_EMIT page()->itemDelegate()->sigCreateButton(op, QPixmap(16, 16), 5);
    QVERIFY(page()->exitCodeButtons().isEmpty());
    QTRY_COMPARE(page()->exitCodeButtons().size(), 1);
    QCOMPARE(page()->exitCodeButtons().first()->pos(), QPoint(159, 69));
}

void TestItemDelegate::aClearDropsQueuedButtons()
{
    QStyleOptionViewItem op;
    op.rect = QRect(100, 20, 80, 40);
    Q_EMIT page()->itemDelegate()->sigCreateButton(op, QPixmap(16, 16), 5);
    page()->slotClearButtons();
    QTest::qWait(20);
    QVERIFY(page()->exitCodeButtons().isEmpty());
}

void TestItemDelegate::paintedTaskTableGetsWorkingButtons()
{
    Q_EMIT m_core->sigTransErrorInfo({{7, {"out of memory", "chinese text"}}, {0, {"other", "other"}}});
    page()->resize(1400, 700);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    page()->resetTableViewStyle(HR_FRAME);
    model(K_TASK)->setRowList({task("1", 2), task("2", 3, 7)});
    QTRY_COMPARE(page()->exitCodeButtons().size(), 1);
    auto* info = page()->findChild<QTableView*>("tbvInfo");
    QCOMPARE(page()->exitCodeButtons().first()->parentWidget(), info);
    MessageBoxCapture capture("btn_ok");
    page()->exitCodeButtons().first()->click();
    QCOMPARE(capture.count(), 1);
    // The explanation of the frame's exit code (its language choice is the error viewer's own test).
    const QString text = QTextDocumentFragment::fromHtml(capture.shown().first().text).toPlainText();
    QVERIFY2(text.contains("out of memory") || text.contains("chinese text"), qPrintable(text));
    // New rows remove the buttons; the next paint places them again.
    model(K_TASK)->setRowList({task("1", 2)});
    QTRY_VERIFY(page()->exitCodeButtons().isEmpty());
}

void TestItemDelegate::startDelegatesFollowTheSavedColumns_data()
{
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QList<int>>("painted");
    QTest::addRow("default columns") << "" << QList<int>{1, 3, 4};
    QTest::addRow("empty parts are dropped, unknown titles ignored")
        << ",Job Num,,Assignment Status,Frames" << QList<int>{0, 1};
    QTest::addRow("no painted column") << "Cost,Scene" << QList<int>{};
}

void TestItemDelegate::startDelegatesFollowTheSavedColumns()
{
    QFETCH(QString, labels);
    QFETCH(QList<int>, painted);
    m_core.reset();
    kiln_types::setValue("kiln.general/joblabels", labels, m_app->iniFile());
    m_core = std::make_unique<kiln_rendercore>(m_set);
    auto* jobs = page()->findChild<QTableView*>("tbvAssignment");
    QList<int> found;
    for (int i = 0; i < 12; ++i) {
        if (jobs->itemDelegateForColumn(i) == page()->itemDelegate())
            found << i;
    }
    QCOMPARE(found, painted);
    QCOMPARE(page()->findChild<QTableView*>("tbvInfo")->itemDelegateForColumn(2), page()->itemDelegate());
}

void TestItemDelegate::chosenColumnsMoveTheDelegate()
{
    kiln_model* jobs = model(K_JOB);
    QTimer::singleShot(0, qApp, [] {
        auto* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* list = dialog->findChild<QListWidget*>("lwtVisible");
        for (int i = 0; i < list->count(); ++i) {
            const QString title = list->item(i)->data(Qt::UserRole).toString();
            list->item(i)->setCheckState(title == "Cost" || title == "Assignment Status" ? Qt::Checked : Qt::Unchecked);
        }
        dialog->findChild<QPushButton*>("btn_ok")->click();
    });
    page()->showSetColumn(jobs, QPoint());
    auto* view = page()->findChild<QTableView*>("tbvAssignment");
    const int status = jobs->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt();
    QVERIFY(status >= 0);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(view->itemDelegateForColumn(i) == page()->itemDelegate(), i == status);
}

void TestItemDelegate::destructorTakesTheDelegateOffTheViews()
{
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    const QList<QTableView*> views = page()->findChildren<QTableView*>();
    QCOMPARE(views.size(), 2);
    QPointer<QHeaderView> header = page()->jobHeader();
    int stillInstalled = -1;
    connect(page()->itemDelegate(), &QObject::destroyed, this, [&](QObject* delegate) {
        stillInstalled = 0;
        for (QTableView* view : views) {
            for (int i = 0; i < 20; ++i) {
                if (view->itemDelegateForColumn(i) == delegate)
                    ++stillInstalled;
            }
            // The headers are the views' own until the views go.
            if (view->horizontalHeader()->parent() != view)
                ++stillInstalled;
        }
    });
    m_core.reset();
    QCOMPARE(stillInstalled, 0);
    QVERIFY(header.isNull());
}

KILN_TEST_MAIN(TestItemDelegate)
#include "TestItemDelegate.moc"
