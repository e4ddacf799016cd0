#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "TestAppFolder.h"
#include "kiln_column_widths.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_headerview.h"
#include "kiln_model.h"
#include "kiln_rendercore.h"
#include "kiln_testmain.h"
#include "kiln_ui.h"

#include <memory>

using Widths = QMap<int, int>;
Q_DECLARE_METATYPE(Widths)

namespace {

/// A summary of visible columns with these units, the last one being the last column.
QVariantMap summaryOf(const QList<int>& units, int initScaleWidth = -1)
{
    QVariantMap summary;
    int sum = 0;
    for (int i = 0; i < units.size(); ++i) {
        summary.insert(QString::number(i), units.at(i));
        sum += units.at(i);
    }
    summary.insert("lastColumn", units.isEmpty() ? 0 : units.size() - 1);
    summary.insert("scaleWidth", sum);
    summary.insert("initScaleWidth", initScaleWidth < 0 ? sum : initScaleWidth);
    return summary;
}

QList<kiln_model_header_data> columnsOf(const QList<int>& widths)
{
    QList<kiln_model_header_data> columns;
    for (int i = 0; i < widths.size(); ++i)
        columns << kiln_model_header_data{QString("Column %1").arg(i), QString("key%1").arg(i), "job_name",
                                          widths.at(i)};
    return columns;
}

QList<int> sectionSizes(const QHeaderView* header, int count)
{
    QList<int> sizes;
    for (int i = 0; i < count; ++i)
        sizes << header->sectionSize(i);
    return sizes;
}

} // namespace

/// How the render-job tables share their width out among their columns and remember the user's drags.
class TestColumnWidths final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sectionWidths_data();
    void sectionWidths();
    void fittedTotal_data();
    void fittedTotal();
    void draggedUnits_data();
    void draggedUnits();
    void summaryOfAView();
    void summaryOfForeignViewsIsEmpty();

    void jobTableFillsThePageAndFollowsIt();
    void tableWithoutUnitsKeepsItsColumns();
    void dragBecomesTheColumnsUnits();
    void sidePanelLaysOutThreeJobColumns();
    void jobInformationKeepsItsFixedColumns();

private:
    kiln_ui* page() const { return m_core->Widget(); }
    kiln_model* model(K_TYPE type) const { return m_core->data()->getModels().value(type); }
    QTableView* jobView() const { return page()->findChild<QTableView*>("tbvAssignment"); }

    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_rendercore> m_core;
};

void TestColumnWidths::init()
{
    m_app = std::make_unique<TestAppFolder>();
    m_core = std::make_unique<kiln_rendercore>(m_set);
}

void TestColumnWidths::cleanup()
{
    m_core.reset();
    m_app.reset();
}

void TestColumnWidths::sectionWidths_data()
{
    QTest::addColumn<QVariantMap>("summary");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<Widths>("expected");

    QTest::addRow("units share the total, the last takes the rest")
        << summaryOf({100, 200, 100}) << QList<int>{0, 1, 2} << 800 << 100 << Widths{{0, 200}, {1, 400}, {2, 200}};
    QTest::addRow("a narrower total scales every column")
        << summaryOf({100, 200, 100}) << QList<int>{0, 1, 2} << 400 << 100 << Widths{{0, 100}, {1, 200}, {2, 100}};
    QTest::addRow("rounding down leaves the remainder to the last")
        << summaryOf({100, 100, 100}) << QList<int>{0, 1, 2} << 1000 << 100 << Widths{{0, 333}, {1, 333}, {2, 334}};
    QTest::addRow("a job column below the minimum gets the minimum")
        << summaryOf({20, 300, 80}) << QList<int>{0, 1, 2} << 800 << 100 << Widths{{0, 100}, {1, 600}, {2, 100}};
    QTest::addRow("the last column may end below the minimum")
        << summaryOf({300, 300, 10}) << QList<int>{0, 1, 2} << 610 << 100 << Widths{{0, 300}, {1, 300}, {2, 10}};
    QTest::addRow("the lower table has no minimum")
        << summaryOf({20, 300, 80}) << QList<int>{0, 1, 2} << 800 << 0 << Widths{{0, 40}, {1, 600}, {2, 160}};
    QTest::addRow("units summing to 0 leave the table as it is")
        << summaryOf({0, 0, 0}) << QList<int>{0, 1, 2} << 800 << 100 << Widths{};
    QTest::addRow("an empty summary leaves the table as it is")
        << QVariantMap() << QList<int>{0, 1} << 800 << 100 << Widths{};
    QTest::addRow("no columns") << summaryOf({}) << QList<int>{} << 800 << 100 << Widths{};
    QTest::addRow("large units do not overflow")
        << summaryOf({2000000, 2000000}) << QList<int>{0, 1} << 4000 << 0 << Widths{{0, 2000}, {1, 2000}};
}

void TestColumnWidths::sectionWidths()
{
    QFETCH(QVariantMap, summary);
    QFETCH(QList<int>, columns);
    QFETCH(int, total);
    QFETCH(int, minimum);
    QFETCH(Widths, expected);
    QCOMPARE(kiln_column_widths::sectionWidths(summary, columns, total, minimum), expected);
}

void TestColumnWidths::fittedTotal_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("storedWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");

    QTest::addRow("first layout: the view's width") << 0 << 0 << 800 << 800;
    QTest::addRow("a narrower page scales the total") << 800 << 800 << 400 << 400;
    QTest::addRow("a wider page grows the total") << 800 << 800 << 1000 << 1000;
    QTest::addRow("columns made wider than the view stay wider") << 1200 << 800 << 900 << 1200;
    QTest::addRow("and shrink with the page, never below it") << 1200 << 1000 << 500 << 600;
    QTest::addRow("no width: nothing scaled") << 300 << 800 << 0 << 300;
}

void TestColumnWidths::fittedTotal()
{
    QFETCH(int, total);
    QFETCH(int, storedWidth);
    QFETCH(int, width);
    QFETCH(int, expected);
    QCOMPARE(kiln_column_widths::fittedTotal(total, storedWidth, width), expected);
}

void TestColumnWidths::draggedUnits_data()
{
    QTest::addColumn<QVariantMap>("summary");
    QTest::addColumn<Widths>("sizes");
    QTest::addColumn<Widths>("expected");

    QTest::addRow("units in the initial proportions")
        << summaryOf({100, 200, 100}) << Widths{{0, 200}, {1, 500}, {2, 200}} << Widths{{0, 200}, {1, 500}, {2, 200}};
    QTest::addRow("scaled back to the initial sum")
        << summaryOf({200, 400, 200}, 400) << Widths{{0, 200}, {1, 500}, {2, 100}}
        << Widths{{0, 100}, {1, 250}, {2, 50}};
    QTest::addRow("units summing to 0 record nothing") << summaryOf({0, 0}) << Widths{{0, 200}, {1, 500}} << Widths{};
}

void TestColumnWidths::draggedUnits()
{
    QFETCH(QVariantMap, summary);
    QFETCH(Widths, sizes);
    QFETCH(Widths, expected);
    QCOMPARE(kiln_column_widths::draggedUnits(summary, sizes), expected);
}

void TestColumnWidths::summaryOfAView()
{
    kiln_model_param param;
    kiln_model model(param);
    model.setHeaderList(columnsOf({100, 200, 0, 100}));
    QVERIFY(model.setHeaderData(1, Qt::Horizontal, 150, ROLE_SCALED_WIDTH));
    QTableView view;
    view.setHorizontalHeader(new kiln_headerview(Qt::Horizontal));
    view.setModel(&model);
    view.setColumnHidden(3, true);
    // A column without a current unit counts with its initial one; one without either counts 0.
    QCOMPARE(kiln_column_widths::scaleSummary(&view),
             (QVariantMap{
                 {"0", 100}, {"1", 150}, {"2", 0}, {"lastColumn", 2}, {"scaleWidth", 250}, {"initScaleWidth", 300}}));
    for (int i = 0; i < 4; ++i)
        view.setColumnHidden(i, true);
    QCOMPARE(kiln_column_widths::scaleSummary(&view),
             (QVariantMap{{"lastColumn", 0}, {"scaleWidth", 0}, {"initScaleWidth", 0}}));
}

void TestColumnWidths::summaryOfForeignViewsIsEmpty()
{
    QVERIFY(kiln_column_widths::scaleSummary(nullptr).isEmpty());
    kiln_model_param param;
    kiln_model model(param);
    model.setHeaderList(columnsOf({100}));
    QTableView plainHeader;
    plainHeader.setModel(&model);
    QVERIFY(kiln_column_widths::scaleSummary(&plainHeader).isEmpty());
    QStandardItemModel other(1, 1);
    QTableView plainModel;
    plainModel.setHorizontalHeader(new kiln_headerview(Qt::Horizontal));
    plainModel.setModel(&other);
    QVERIFY(kiln_column_widths::scaleSummary(&plainModel).isEmpty());
}

void TestColumnWidths::jobTableFillsThePageAndFollowsIt()
{
    model(K_JOB)->setHeaderList(columnsOf({100, 200, 100}));
    page()->resize(1220, 600);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    page()->slotResized();
    const QHeaderView* header = jobView()->horizontalHeader();
    QCOMPARE(page()->jobWidth(), 1200);
    QCOMPARE(header->sectionSize(0), 300);
    QCOMPARE(header->sectionSize(1), 600);
    // The last section takes the rest; the view may stretch it over its scroll-bar room.
    QVERIFY(header->sectionSize(2) >= 300);
    const int total = model(K_JOB)->headerData(0, Qt::Horizontal, ROLE_REFERENCE_WIDTH).toInt();
    QCOMPARE(total, header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2));

    // The header's own resize runs the layout again: the remembered total shrinks with the page.
    page()->resize(1020, 600);
    QTRY_COMPARE(page()->jobWidth(), 1000);
    const int scaled = total * 1000 / 1200;
    QCOMPARE(header->sectionSize(0), scaled * 100 / 400);
    QCOMPARE(header->sectionSize(1), scaled * 200 / 400);
}

void TestColumnWidths::tableWithoutUnitsKeepsItsColumns()
{
    kiln_model* jobs = model(K_JOB);
    jobs->setHeaderList(columnsOf({0, 0, 0}));
    QVERIFY(!jobs->headerData(0, Qt::Horizontal, ROLE_BASE_WIDTH).isValid());
    page()->resize(1220, 600);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    QHeaderView* header = jobView()->horizontalHeader();
    header->resizeSection(0, 300);
    const QList<int> before = sectionSizes(header, 2);
    page()->slotResized();
    QCOMPARE(sectionSizes(header, 2), before);
    QVERIFY(!jobs->headerData(0, Qt::Horizontal, ROLE_SCALED_WIDTH).isValid());
    QVERIFY(!jobs->headerData(0, Qt::Horizontal, ROLE_REFERENCE_WIDTH).isValid());
}

void TestColumnWidths::dragBecomesTheColumnsUnits()
{
    kiln_model* jobs = model(K_JOB);
    jobs->setHeaderList(columnsOf({100, 200, 100}));
    page()->resize(1220, 600);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    page()->slotResized();
    QHeaderView* header = jobView()->horizontalHeader();
    header->resizeSection(1, 1000);
    const QList<int> sizes = sectionSizes(header, 3);
    QList<int> units;
    for (int i = 0; i < 3; ++i)
        units << jobs->headerData(i, Qt::Horizontal, ROLE_SCALED_WIDTH).toInt();
    // The units keep the dragged proportions (up to rounding), scaled back to the initial sum.
    QVERIFY2(
        qAbs(units.at(1) * sizes.at(0) - units.at(0) * sizes.at(1)) <= sizes.at(0) + sizes.at(1),
        qPrintable(
            QString("units %1 %2, sizes %3 %4").arg(units.at(0)).arg(units.at(1)).arg(sizes.at(0)).arg(sizes.at(1))));
    QVERIFY(units.at(1) > 2 * units.at(0));
    const int total = jobs->headerData(0, Qt::Horizontal, ROLE_REFERENCE_WIDTH).toInt();
    QCOMPARE(total, sizes.at(0) + sizes.at(1) + sizes.at(2));
    QVERIFY2(total > 1200, qPrintable(QString::number(total)));

    // A later layout at the same width keeps the wider total: the view scrolls.
    page()->slotResized();
    QCOMPARE(jobs->headerData(0, Qt::Horizontal, ROLE_REFERENCE_WIDTH).toInt(), total);
    QVERIFY(header->sectionSize(1) > 2 * header->sectionSize(0));
}

void TestColumnWidths::sidePanelLaysOutThreeJobColumns()
{
    page()->resize(1200, 600);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    page()->resetTableViewStyle(HR_FRAME);
    QVERIFY(page()->jobHeader()->isCompact());
    QVERIFY(page()->infoWidth() > 0);
    for (int i = 3; i < model(K_JOB)->columnCount(); ++i)
        QVERIFY(jobView()->isColumnHidden(i));
    QVERIFY(model(K_TASK)->headerData(0, Qt::Horizontal, ROLE_REFERENCE_WIDTH).toInt() > 0);

    page()->findChild<QPushButton*>("btnInfoClose")->click();
    QCOMPARE(page()->infoWidth(), 0);
    QVERIFY(!page()->jobHeader()->isCompact());
    QVERIFY(!jobView()->isColumnHidden(5));
}

void TestColumnWidths::jobInformationKeepsItsFixedColumns()
{
    page()->resize(1200, 600);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    page()->resetTableViewStyle(HR_JOB_INFO);
    auto* info = page()->findChild<QTableView*>("tbvInfo");
    QCOMPARE(info->model(), model(K_INFO));
    page()->slotResized();
    QCOMPARE(info->horizontalHeader()->sectionSize(0), 120);
    QCOMPARE(info->horizontalHeader()->sectionSize(2), 120);
    info->horizontalHeader()->resizeSection(0, 300);
    QCOMPARE(info->horizontalHeader()->sectionSize(0), 120);
}

KILN_TEST_MAIN(TestColumnWidths)
#include "TestColumnWidths.moc"
