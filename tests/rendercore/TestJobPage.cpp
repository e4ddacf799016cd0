#include <QGroupBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QWidgetAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QtTest>

#include "FormGeometry.h"
#include "TestAppFolder.h"
#include "kiln_data.h"
#include "kiln_general_set.h"
#include "kiln_headerview.h"
#include "kiln_http.h"
#include "kiln_model.h"
#include "kiln_page_bar.h"
#include "kiln_rendercore.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_ui.h"

#include <memory>

/// The render-job page's layout, paging, search and side panel.
class TestJobPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void formTree();
    void formSettings_data();
    void formSettings();
    void pageCounts_data();
    void pageCounts();
    void totalBeyondTheLastPageMovesBack();
    void servicePageSetsTheBarOnce();
    void countPerPageSetsBothBarsFirst();
    void searchIsTrimmed_data();
    void searchIsTrimmed();
    void sidePanelShowsThreeColumns();
    void viewButtonsSwitchTheLowerTable();
    void leavingTheTaskViewAbortsTheTaskLogOnce();
    void toolBarByCustomerType_data();
    void toolBarByCustomerType();
    void anyTimerEventRefreshes();
    void styleSheetSetsTheLook();
    void colourStringsMatchAWholeForm_data();
    void colourStringsMatchAWholeForm();
    void languageChangeRetextsTheButtons();
    void skinChangeWithoutAPageSheetStillAppliesSizesAndReachesTheBars();
    void aSkinLeavingAStyleOutResetsIt();
    void actionWithASubMenuGetsOneUnderItsMenu();

private:
    template <typename T> T* child(const char* name) const
    {
        return m_core->Widget()->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<TestAppFolder> m_app;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_rendercore> m_core;
};

void TestJobPage::init()
{
    m_app = std::make_unique<TestAppFolder>();
    m_core = std::make_unique<kiln_rendercore>(m_set);
    m_core->Widget()->resize(1200, 600);
    m_core->Widget()->show();
}

void TestJobPage::cleanup()
{
    m_core.reset();
    m_app.reset();
}

void TestJobPage::formTree()
{
    kiln_ui* page = m_core->Widget();
    QCOMPARE(page->objectName(), QString("kiln_ui"));
    auto* splitter = child<QSplitter>("splitter");
    QVERIFY(splitter);
    QCOMPARE(splitter->widget(0)->objectName(), QString("grbJobs"));
    QCOMPARE(splitter->widget(1)->objectName(), QString("grbInfo"));
    QVERIFY(!splitter->childrenCollapsible());
    QCOMPARE(child<QGroupBox>("grbJobSearch")->size(), QSize(217, 26));
    QCOMPARE(child<QGroupBox>("grbInfo")->minimumWidth(), 340);
    QCOMPARE(child<QLineEdit>("lneSearch")->placeholderText(), QString("search"));
    QVERIFY(child<QPushButton>("btnFrame")->isCheckable());
    QVERIFY(child<QPushButton>("btnJobInfo")->isCheckable());
    QVERIFY(!child<QPushButton>("btnInfoClose")->isCheckable());
    for (const char* name : {"tbvAssignment", "tbvInfo"}) {
        auto* table = child<QTableView>(name);
        QCOMPARE(table->focusPolicy(), Qt::NoFocus);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(!table->showGrid());
        QVERIFY(!table->verticalHeader()->isVisible());
    }
    // The side panel starts closed.
    QVERIFY(!child<QGroupBox>("grbInfo")->isVisible());
    QCOMPARE(page->currentType(), -1);
}

void TestJobPage::formSettings_data()
{
    const QSize none(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form_geometry::addRows({
        {"kiln_ui", "layout.objectName", QStringLiteral("horizontalLayout_6")},
        {"kiln_ui", "layout.margins", QStringLiteral("0 0 0 0")},
        {"grbJobs", "layout.objectName", QStringLiteral("gridLayout")},
        {"grbJobToolBar", "minimumSize", QSize(0, 0)},
        {"grbJobToolBar", "maximumSize", none},
        {"grbJobToolBar", "layout.objectName", QStringLiteral("horizontalLayout_9")},
        {"grbJobToolBar", "layout.spacing", 6},
        {"grbJobToolBar", "layout.margins", QStringLiteral("0 0 0 0")},
        {"grbJobOp", "layout.objectName", QStringLiteral("horizontalLayout_8")},
        {"grbJobFilter", "layout.objectName", QStringLiteral("horizontalLayout")},
        {"grbJobSearch", "minimumSize", QSize(217, 26)},
        {"grbJobSearch", "maximumSize", QSize(217, 26)},
        {"grbJobSearch", "layout.objectName", QStringLiteral("horizontalLayout_2")},
        {"grbJobSearch", "layout.margins", QStringLiteral("11 0 11 0")},
        {"btnSearch", "maximumSize", QSize(22, QWIDGETSIZE_MAX)},
        {"btnSearch", "toolTip", QStringLiteral("Search")},
        {"btnSearch", "text", QString()},
        {"grbJobPageBar", "layout.objectName", QStringLiteral("horizontalLayout_4")},
        {"grbJobPageBar", "layout.margins", QStringLiteral("16 0 16 0")},
        {"grbInfo", "layout.objectName", QStringLiteral("gridLayout_2")},
        {"grbInfoOp", "layout.objectName", QStringLiteral("horizontalLayout_3")},
        {"grbInfoPageBar", "layout.objectName", QStringLiteral("horizontalLayout_5")},
        {"grbInfoPageBar", "layout.margins", QStringLiteral("16 0 16 0")},
        {"kiln_ui", "windowTitle", QStringLiteral("kiln_ui")},
    });
}

// The page's boxes at the sizes, margins and layout names its form gives them; the skin adds the look.
void TestJobPage::formSettings()
{
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QCOMPARE(form_geometry::read(m_core->Widget(), object, property), value);
}

void TestJobPage::pageCounts_data()
{
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pages");
    QTest::addRow("45 jobs at 20 a page") << 20 << 45 << 3;
    QTest::addRow("no jobs") << 20 << 0 << 1;
    QTest::addRow("exactly full") << 10 << 30 << 3;
}

void TestJobPage::pageCounts()
{
    QFETCH(int, perPage);
    QFETCH(int, total);
    QFETCH(int, pages);
    m_core->Widget()->setCountPerPage(perPage);
    Q_EMIT m_core->Widget()->sigTotalJobChanged(total);
    QCOMPARE(m_core->Widget()->jobPageBar()->pageCount(), pages);
}

void TestJobPage::totalBeyondTheLastPageMovesBack()
{
    kiln_ui* page = m_core->Widget();
    page->setCountPerPage(20);
    Q_EMIT page->sigTotalJobChanged(200);
    page->slotJobCurrentPageChanged(5);
    page->setCountPerPage(50);
    QSignalSpy pageSpy(page, &kiln_ui::sigJobCurrentPageChanged);
    Q_EMIT page->sigTotalJobChanged(101);
    QCOMPARE(page->jobPageBar()->currentPage(), 3);
    QCOMPARE(pageSpy.count(), 1);
    QCOMPARE(pageSpy.first().first().toInt(), 3);
}

void TestJobPage::servicePageSetsTheBarOnce()
{
    kiln_ui* page = m_core->Widget();
    page->setCountPerPage(10);
    Q_EMIT page->sigTotalJobChanged(100);
    QSignalSpy pageSpy(page, &kiln_ui::sigJobCurrentPageChanged);
    page->slotJobCurrentPageChanged(2);
    QCOMPARE(pageSpy.count(), 1);
    page->slotJobCurrentPageChanged(2);
    QCOMPARE(pageSpy.count(), 1);
}

void TestJobPage::countPerPageSetsBothBarsFirst()
{
    kiln_ui* page = m_core->Widget();
    Q_EMIT page->sigTotalJobChanged(100);
    Q_EMIT page->sigTotalTaskChanged(100);
    int jobPagesSeen = 0;
    int taskPagesSeen = 0;
    connect(page, &kiln_ui::sigCountPerPageChanged, this, [&](int) {
        jobPagesSeen = page->jobPageBar()->pageCount();
        taskPagesSeen = page->taskPageBar()->pageCount();
    });
    m_core->setCountPerPage(50);
    QCOMPARE(jobPagesSeen, 2);
    QCOMPARE(taskPagesSeen, 2);
}

void TestJobPage::searchIsTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QString>("sent");
    QTest::addRow("return key") << "  shot 01  " << false << "shot 01";
    QTest::addRow("search button") << "\tshot\t" << true << "shot";
    QTest::addRow("empty box") << "   " << false << "";
}

void TestJobPage::searchIsTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(bool, byButton);
    QFETCH(QString, sent);
    QSignalSpy spy(m_core->Widget(), &kiln_ui::sigSearcReturnPressed);
    auto* box = child<QLineEdit>("lneSearch");
    box->setText(typed);
    if (byButton)
        child<QPushButton>("btnSearch")->click();
    else
        QMetaObject::invokeMethod(box, "returnPressed");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), sent);
}

void TestJobPage::sidePanelShowsThreeColumns()
{
    kiln_ui* page = m_core->Widget();
    auto* jobs = child<QTableView>("tbvAssignment");
    QCOMPARE(jobs->model()->columnCount(), 12);
    page->showInfo(true);
    QVERIFY(child<QGroupBox>("grbInfo")->isVisible());
    QVERIFY(!child<QGroupBox>("grbJobOp")->isVisible());
    for (int column = 0; column < 12; ++column)
        QCOMPARE(jobs->isColumnHidden(column), column >= 3);
    QCOMPARE(page->jobPageBar()->visiblePages().size() <= 3, true);
    child<QPushButton>("btnInfoClose")->click();
    QVERIFY(!child<QGroupBox>("grbInfo")->isVisible());
    QVERIFY(child<QGroupBox>("grbJobOp")->isVisible());
    for (int column = 0; column < 12; ++column)
        QVERIFY(!jobs->isColumnHidden(column));
}

void TestJobPage::viewButtonsSwitchTheLowerTable()
{
    kiln_ui* page = m_core->Widget();
    auto* lower = child<QTableView>("tbvInfo");
    QSignalSpy current(page, qOverload<int>(&kiln_ui::sigCurrentJob));
    child<QPushButton>("btnFrame")->click();
    QCOMPARE(page->currentType(), int(K_TASK));
    QCOMPARE(lower->model(), m_core->data()->getModels().value(K_TASK));
    QVERIFY(lower->horizontalHeader()->isVisible());
    QVERIFY(child<QGroupBox>("grbInfoPageBar")->isVisible());
    child<QPushButton>("btnJobInfo")->click();
    QCOMPARE(page->currentType(), int(K_INFO));
    QCOMPARE(lower->model(), m_core->data()->getModels().value(K_INFO));
    QVERIFY(!child<QPushButton>("btnFrame")->isChecked());
    QVERIFY(child<QPushButton>("btnJobInfo")->isChecked());
    QVERIFY(!lower->horizontalHeader()->isVisible());
    QVERIFY(!child<QGroupBox>("grbInfoPageBar")->isVisible());
    QCOMPARE(current.count(), 2);
    QCOMPARE(current.at(0).first().toInt(), int(HR_FRAME));
    QCOMPARE(current.at(1).first().toInt(), int(HR_JOB_INFO));

    // A double click on a job row asks for its tasks and shows them.
    Q_EMIT m_core->sigJobs(
        kiln_httpparam(),
        QJsonDocument::fromJson(R"({"ret":0,"data":{"jobs":[{"job_id":"J1","job_type":"x"}],"total":"1"}})"));
    QSignalSpy rowJob(page, qOverload<int, QModelIndex>(&kiln_ui::sigCurrentJob));
    auto* jobs = child<QTableView>("tbvAssignment");
    Q_EMIT jobs->doubleClicked(jobs->model()->index(0, 0));
    QCOMPARE(rowJob.count(), 1);
    QCOMPARE(page->currentType(), int(K_TASK));
}

void TestJobPage::leavingTheTaskViewAbortsTheTaskLogOnce()
{
    kiln_http engine;
    QSignalSpy aborts(&engine, &kiln_http::sigAbortReq);
    kiln_ui* page = m_core->Widget();
    child<QPushButton>("btnJobInfo")->click();
    QCOMPARE(aborts.count(), 0);
    page->setTaskLogRequest("uid-1");
    child<QPushButton>("btnJobInfo")->click();
    QCOMPARE(aborts.count(), 1);
    QCOMPARE(aborts.first().first().toString(), QString("uid-1"));
    QVERIFY(page->taskLogRequest().isEmpty());
    child<QPushButton>("btnJobInfo")->click();
    QCOMPARE(aborts.count(), 1);
}

void TestJobPage::toolBarByCustomerType_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("filters");
    QTest::addRow("absent") << QString() << false;
    QTest::addRow("2 shows the status filters") << "2" << true;
    QTest::addRow("not a number") << "abc" << false;
}

void TestJobPage::toolBarByCustomerType()
{
    QFETCH(QString, value);
    QFETCH(bool, filters);
    m_core.reset();
    if (!value.isEmpty())
        kiln_types::setValue("kiln.general/customertype", value, m_app->iniFile());
    m_core = std::make_unique<kiln_rendercore>(m_set);
    m_core->Widget()->show();
    QCOMPARE(m_core->Widget()->customerType(), filters ? 2 : 0);
    QCOMPARE(child<QGroupBox>("grbJobFilter")->isVisible(), filters);
    QCOMPARE(child<QGroupBox>("grbJobOp")->isVisible(), !filters);
}

void TestJobPage::anyTimerEventRefreshes()
{
    QSignalSpy spy(m_core->Widget(), &kiln_ui::sigRefreshJobs);
    QTimerEvent event(12345);
    QCoreApplication::sendEvent(m_core->Widget(), &event);
    QCOMPARE(spy.count(), 1);
}

void TestJobPage::styleSheetSetsTheLook()
{
    kiln_ui* page = m_core->Widget();
    page->setStyleSheet(
        R"s(kiln_ui { qproperty-jobStatusStyle: '{"color-4":"#00ff00","color-default":"rgb(1, 2, 3)"}';)s"
        R"s( qproperty-progressBarStyle: 'not json'; qproperty-jobHeaderHeight: 55;)s"
        R"s( qproperty-taskItemHeight: 33; })s");
    page->ensurePolished();
    QCOMPARE(page->jobStatusColor(4), QColor(0, 255, 0));
    QCOMPARE(page->jobStatusColor(7), QColor(1, 2, 3));
    QVERIFY(!page->progressBarColor(0).isValid());
    page->onUpdateStyle();
    QCOMPARE(child<QTableView>("tbvAssignment")->horizontalHeader()->height(), 55);
    QCOMPARE(child<QTableView>("tbvInfo")->verticalHeader()->defaultSectionSize(), 33);
    QJsonObject style{{"c", "#11223344"}};
    QCOMPARE(kiln_ui::getColor("c", style), QColor(0x11, 0x22, 0x33, 0x44));
}

void TestJobPage::colourStringsMatchAWholeForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    const QColor black(0, 0, 0, 255);
    QTest::addRow("rgba") << "rgba(255, 0, 0, 128)" << QColor(255, 0, 0, 128);
    QTest::addRow("rgb in capitals, blanks around components") << "RGB( 10 ,20, 30 )" << QColor(10, 20, 30);
    QTest::addRow("mixed case, leading zeros") << "RgBa(007,08,9,255)" << QColor(7, 8, 9, 255);
    QTest::addRow("hex with alpha last") << "#FF000080" << QColor(255, 0, 0, 128);
    QTest::addRow("hex") << "#ff0000" << QColor(255, 0, 0);
    QTest::addRow("fractional alpha") << "rgba(1,2,3,0.5)" << black;
    QTest::addRow("component above 255") << "rgb(256,0,0)" << black;
    QTest::addRow("four digits") << "rgb(0001,0,0)" << black;
    QTest::addRow("rgba with three components") << "rgba(1,2,3)" << black;
    QTest::addRow("rgb with four components") << "rgb(1,2,3,4)" << black;
    QTest::addRow("blank before the bracket") << "rgb (1,2,3)" << black;
    QTest::addRow("tab around a component") << "rgb(1,\t2,3)" << black;
    QTest::addRow("line break around a component") << "rgba(1,2,3\n,4)" << black;
    QTest::addRow("leading blank") << " #ff0000" << black;
    QTest::addRow("trailing blank") << "rgb(1,2,3) " << black;
    QTest::addRow("empty") << "" << black;
}

// A colour string is one of four whole forms; anything else is opaque black.
void TestJobPage::colourStringsMatchAWholeForm()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QJsonObject style{{"c", text}};
    QCOMPARE(kiln_ui::getColor("c", style), colour);
}

void TestJobPage::languageChangeRetextsTheButtons()
{
    kiln_ui* page = m_core->Widget();
    auto* stop = child<QPushButton>("btn_stop");
    QVERIFY(stop);
    stop->setText("changed");
    child<QPushButton>("btnFrame")->setText("changed");
    QSignalSpy changed(page, &kiln_ui::sigLanguageChanged);
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(page, &event);
    QCOMPARE(stop->text(), QString("Stop"));
    QCOMPARE(child<QPushButton>("btnFrame")->text(), QString("frame"));
    QCOMPARE(changed.count(), 1);
}

void TestJobPage::skinChangeWithoutAPageSheetStillAppliesSizesAndReachesTheBars()
{
    // No skin is registered here, so the page finds no sheet of its own.
    kiln_ui* page = m_core->Widget();
    page->setJobHeaderHeight(57);
    page->setTaskItemHeight(34);
    const QString stale = QStringLiteral("QWidget { color: red; }");
    page->jobPageBar()->setStyleSheet(stale);
    page->taskPageBar()->setStyleSheet(stale);
    QSignalSpy passedOn(page, &kiln_ui::sigChangedSkin);
    Q_EMIT m_core->sigChangedSkin();
    QCOMPARE(passedOn.count(), 1);
    QCOMPARE(child<QTableView>("tbvAssignment")->horizontalHeader()->height(), 57);
    QCOMPARE(child<QTableView>("tbvInfo")->verticalHeader()->defaultSectionSize(), 34);
    // Each bar dropped its old sheet and took the skin's (none here).
    QCOMPARE(page->jobPageBar()->styleSheet(), QString());
    QCOMPARE(page->taskPageBar()->styleSheet(), QString());
}

// A skin that leaves a property out gets its neutral value, except the colour, the information row height and the
// headers' drop-down icons, which keep the previous skin's.
void TestJobPage::aSkinLeavingAStyleOutResetsIt()
{
    kiln_ui* page = m_core->Widget();
    page->applySkinSheet(
        R"s(kiln_ui { qproperty-foregroundColor: #112233; qproperty-progressBarStyle: '{"color-0":"#ff0000"}';)s"
        R"s( qproperty-jobItemHeight: 44; qproperty-jobHeaderHeight: 50; qproperty-infoItemHeight: 22; })s"
        R"s( kiln_headerview { qproperty-sortStyle: '{"icon-up":":/up.png"}';)s"
        R"s( qproperty-dropDownStyle: '{"filterIcon":":/f.png"}'; })s");
    QVERIFY(page->progressBarColor(0).isValid());
    page->applySkinSheet(QStringLiteral("QTableView { color: black; }"));
    QVERIFY(!page->progressBarColor(0).isValid());
    QCOMPARE(page->jobItemHeight(), 30);
    QCOMPARE(page->jobHeaderHeight(), 40);
    QCOMPARE(QJsonDocument::fromJson(page->jobHeader()->sortStyle().toUtf8()).object(), QJsonObject());
    QCOMPARE(page->foregroundColor(), QColor(0x11, 0x22, 0x33));
    QCOMPARE(page->infoItemHeight(), 22);
    QCOMPARE(QJsonDocument::fromJson(page->jobHeader()->dropDownStyle().toUtf8()).object().value("filterIcon"),
             QJsonValue(":/f.png"));
}

void TestJobPage::actionWithASubMenuGetsOneUnderItsMenu()
{
    kiln_ui* page = m_core->Widget();
    QMenu* before = page->contextMenu(K_JOB);
    QVERIFY(before);
    page->createMenu(K_JOB, {1001, 1018});
    QMenu* menu = page->contextMenu(K_JOB);
    QVERIFY(menu && menu != before);
    QVERIFY(menu->property("is_top").toBool());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3); // "Refresh", its separator, the sub-menu
    QVERIFY(qobject_cast<QWidgetAction*>(actions.at(0)));
    QVERIFY(actions.at(1)->isSeparator());
    QMenu* sub = actions.at(2)->menu();
    QVERIFY(sub);
    QCOMPARE(sub->parent(), menu);
    QCOMPARE(sub->title(), QString("Accelerate"));
    QVERIFY(!sub->isEnabled());
    QVERIFY(!sub->property("is_top").isValid());
    QCOMPARE(sub->property("user_data").value<ActionData>().nReqId, 1018);
}

KILN_TEST_MAIN(TestJobPage)
#include "TestJobPage.moc"
