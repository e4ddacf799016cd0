#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "PopupMenu.h"
#include "RenderFixture.h"
#include "kiln_headerview.h"
#include "kiln_maker.h"
#include "kiln_testmain.h"
#include "kiln_ui.h"

#include <functional>

namespace {

const QString kJobList = QStringLiteral("/api/web/v1/job/list");

} // namespace

/// Clicks on the job table's header, through the page, the controller and the engine to the stand-in service.
class TestHeaderClicks final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sortArrowOrdersTheList();
    void statusMenuFiltersTheList();
    void makerFilterFiltersTheList();
    void checkAllBoxChecksEveryRow();

private:
    kiln_ui* page() const { return f->m_core->Widget(); }
    kiln_headerview* header() const { return page()->jobHeader(); }
    kiln_model* jobs() const { return f->model(K_JOB); }
    int column(const QString& key) const;
    /// Clicks @p pos of the job header and waits for the job list it asks for.
    bool clickAndWaitForList(const QPoint& pos);
    QStringList columnValues(const QString& key) const;

    std::unique_ptr<RenderFixture> f;
};

void TestHeaderClicks::init()
{
    f = std::make_unique<RenderFixture>();
    QVERIFY(f->login());
    QVERIFY(f->loadAllJobs());
    page()->resize(2200, 700);
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    header()->grab();
}

void TestHeaderClicks::cleanup()
{
    f.reset();
}

int TestHeaderClicks::column(const QString& key) const
{
    for (int i = 0; i < jobs()->columnCount(); ++i) {
        if (jobs()->headerData(i, Qt::Horizontal, ROLE_COLUMN_KEY).toString() == key)
            return i;
    }
    return -1;
}

bool TestHeaderClicks::clickAndWaitForList(const QPoint& pos)
{
    const int before = f->m_farm.http().requestCount(kJobList);
    QSignalSpy rows(jobs(), &kiln_model::sigModelDataChanged);
    QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, pos);
    if (!f->waitForRequests(kJobList, before + 1) || (rows.isEmpty() && !rows.wait(kiln_test::kEventBoundMs)))
        return false;
    header()->grab();
    return true;
}

QStringList TestHeaderClicks::columnValues(const QString& key) const
{
    QStringList values;
    for (int row = 0; row < jobs()->rowCount(); ++row)
        values << jobs()->headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap().value(key).toString();
    return values;
}

void TestHeaderClicks::sortArrowOrdersTheList()
{
    const int start = column("job_submit_time");
    QVERIFY(start >= 0);
    QVERIFY(clickAndWaitForList(header()->sortArea(start).center()));
    QStringList times = columnValues("job_submit_time");
    QVERIFY(!times.isEmpty());
    QStringList sorted = times;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(times, sorted);
    QCOMPARE(jobs()->headerData(start, Qt::Horizontal, ROLE_SORT_ORDER).toString(), QString("asc"));

    QVERIFY(clickAndWaitForList(header()->sortArea(start).center()));
    times = columnValues("job_submit_time");
    std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
    QCOMPARE(times, sorted);
}

void TestHeaderClicks::statusMenuFiltersTheList()
{
    const int status = column("job_status");
    QVERIFY(status >= 0);
    onNextPopup([](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->text() == "Failed" || action->text() == "Paused")
                QTest::mouseRelease(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
        menu->close();
    });
    QVERIFY(clickAndWaitForList(inside(header()->filterIconArea(status))));
    QStringList statuses = columnValues("job_status");
    statuses.removeDuplicates();
    statuses.sort();
    QCOMPARE(statuses, (QStringList{"2", "7"}));
}

void TestHeaderClicks::makerFilterFiltersTheList()
{
    const int maker = column("company_user");
    QVERIFY(maker >= 0);
    const auto answer = [](const QString& typed, const QString& button) {
        QTimer::singleShot(0, qApp, [typed, button] {
            QTRY_VERIFY(qobject_cast<kiln_maker*>(QApplication::activeModalWidget()));
            auto* popup = QApplication::activeModalWidget();
            popup->findChild<QLineEdit*>("lineEdit")->setText(typed);
            popup->findChild<QPushButton*>(button)->click();
        });
    };
    answer("nobody", "btn_ok");
    QVERIFY(clickAndWaitForList(inside(header()->makerIconArea(maker))));
    QTRY_COMPARE(jobs()->rowCount(), 0);

    answer("", "btn_cancel");
    QVERIFY(clickAndWaitForList(inside(header()->makerIconArea(maker))));
    QTRY_VERIFY(jobs()->rowCount() >= 20);
    QVERIFY(!jobs()->headerData(0, Qt::Horizontal, ROLE_FILTER_CONDITIONS).toMap().contains("company_user"));
}

void TestHeaderClicks::checkAllBoxChecksEveryRow()
{
    QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, header()->checkBoxArea().center());
    QCOMPARE(jobs()->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt(), jobs()->rowCount());
    auto* view = page()->findChild<QTableView*>("tbvAssignment");
    QCOMPARE(view->selectionModel()->selectedRows().size(), jobs()->rowCount());
    QTest::mouseClick(header()->viewport(), Qt::LeftButton, {}, header()->checkBoxArea().center());
    QCOMPARE(jobs()->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt(), 0);
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
}

KILN_TEST_MAIN(TestHeaderClicks)
#include "TestHeaderClicks.moc"
