// The upload page over the real upload manager (no service behind it): the page's jobs in the table with their
// cells, the header's filters, the search and the pager through the manager's list views, the context-menu matrix
// for jobs in each status, the confirmations answered by the test and the commands reaching the manager.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "KNUploadWidget.h"
#include "LayoutWalk.h"
#include "MessageBoxCapture.h"
#include "TestAppFolder.h"
#include "TestSkin.h"
#include "UploadAnalysisFile.h"
#include "UploadPageFixture.h"
#include "kiln_page_bar.h"
#include "kiln_scene_headerview.h"
#include "kiln_tablewidget.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_upload.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;
using namespace upload_fixture;

namespace {

const int kRowsPerPage = 3;

/// The demo jobs in list order with the status each is brought to; "cur" has an analysis file and stays in its
/// server check, so it stays the manager's current job and the jobs behind it keep their statuses.
struct DemoJob
{
    const char* id;
    const char* project;
    int status;
};
const DemoJob kDemo[] = {{"cur", "pA", 10}, {"w1", "pA", 9}, {"p1", "pB", 3}, {"s6", "pA", 6},
                         {"s8", "pB", 8},   {"z0", "pB", 0}, {"p2", "pA", 3}, {"w2", "pB", 9}};

} // namespace

class TestUploadWidget final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheFirstPageWithItsCells();
    void jobHeaderCarriesTheTableTitles();
    void cellsSitUnderTheirTitles_data();
    void cellsSitUnderTheirTitles();
    void filtersSearchAndPagesThroughTheManager_data();
    void filtersSearchAndPagesThroughTheManager();
    void sortShowsWithTheNextPage();
    void contextMenuFollowsTheCheckedStatuses_data();
    void contextMenuFollowsTheCheckedStatuses();
    void toolbarActionsConfirmAndEmit_data();
    void toolbarActionsConfirmAndEmit();
    void stopAndPriorityReachTheManager();
    void theSamePageShownAgainKeepsItsCheckedRows();
    void resubmitAndDeleteReachTheManager();
    void rowButtons();
    void detailsOpenThePaneOrWait();
    void checkStateFollowsSelectionAndPages();
    void retriesAreForwarded();

private:
    kiln_upload* manager() const { return m_page->GetUploadData(); }
    kiln_tablewidget* table() const { return m_page->findChild<kiln_tablewidget*>("twtUploadJobs"); }
    kiln_scene_headerview* header() const;
    /// The left edges, on the page, of @p strip's columns: its own (its check box's column), then each title's.
    QList<int> titleLefts(kiln_scene_headerview* strip) const;
    QStringList rowIds() const;
    int rowOf(const QString& id) const;
    void showPage(int page);
    void feedDemoJobs();
    void checkRows(const QStringList& ids);
    QStringList checkedRowIds() const;

    std::unique_ptr<TestAppFolder> m_app;
    std::unique_ptr<KNUploadWidget> m_page;
};

void TestUploadWidget::initTestCase()
{
    m_app = std::make_unique<TestAppFolder>();
    QVERIFY(TestSkin::registerBuiltSkin(m_app->path()));
    kiln_types::setValue("kiln.general/countperpage", QString::number(kRowsPerPage), m_app->iniFile());
    // The current job's analysis file: one file, checked against the server (which never answers here).
    const QString path = UploadAnalysisFile::pathFor("cur.ma", "cur");
    QVERIFY(!path.isEmpty());
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile analysis(path);
    QVERIFY(analysis.open(QIODevice::WriteOnly));
    analysis.write(QJsonDocument(QJsonObject{{"maxpackagetype", 0},
                                             {"files", QJsonArray{QJsonObject{{"src", m_app->iniFile()},
                                                                              {"dest", "/cur/kiln_default.ini"}}}}})
                       .toJson());
}

void TestUploadWidget::init()
{
    m_page = std::make_unique<KNUploadWidget>(nullptr);
    m_page->OnChangeSkin();
    m_page->resize(989, 631);
    m_page->show();
    feedDemoJobs();
}

void TestUploadWidget::cleanup()
{
    m_page.reset();
}

kiln_scene_headerview* TestUploadWidget::header() const
{
    return m_page->findChild<QWidget*>("gbx_header")->findChild<kiln_scene_headerview*>();
}

QList<int> TestUploadWidget::titleLefts(kiln_scene_headerview* strip) const
{
    QList<int> lefts{strip->mapTo(m_page.get(), QPoint()).x()};
    const QSplitter* splitter = strip->findChild<QSplitter*>();
    for (int i = 0; i < splitter->count(); ++i)
        lefts << splitter->widget(i)->mapTo(m_page.get(), QPoint()).x();
    return lefts;
}

QStringList TestUploadWidget::rowIds() const
{
    QStringList ids;
    for (int row = 0; row < table()->rowCount(); ++row)
        ids << table()->item(row, 1)->data(Qt::UserRole).value<Job>().JobId;
    return ids;
}

int TestUploadWidget::rowOf(const QString& id) const
{
    return rowIds().indexOf(id);
}

void TestUploadWidget::showPage(int page)
{
    m_page->findChild<kiln_page_bar*>()->setCurrentPage(page, true);
}

void TestUploadWidget::feedDemoJobs()
{
    QList<Job*> jobs;
    for (const DemoJob& demo : kDemo) {
        auto* j = new Job(job(demo.id, demo.status == 3 ? 3 : 9));
        j->ProjId = demo.project;
        j->ProjName = demo.project == QLatin1String("pA") ? "Forest" : "Harbour";
        jobs << j;
    }
    QVERIFY(QMetaObject::invokeMethod(manager(), "OnUpload", Q_ARG(QList<kiln_upload_types::Job*>, jobs)));
    QVERIFY(QMetaObject::invokeMethod(manager(), "OnResubmitOption",
                                      Q_ARG(QList<kiln_upload_types::Job>, QList<Job>({job("s6", 0), job("s8", 0)}))));
    QVERIFY(QMetaObject::invokeMethod(manager(), "OnSubmitFinish", Q_ARG(QString, "s8"), Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(manager(), "OnUploadFileCreate",
                                      Q_ARG(QList<kiln_upload_types::File>, QList<File>({file("z0", 0)}))));
    showPage(1);
    QTRY_COMPARE(rowIds(), QStringList({"cur", "w1", "p1"}));
    QTRY_COMPARE(table()->item(0, 1)->data(Qt::UserRole).value<Job>().JobStatus, 10);
}

void TestUploadWidget::showsTheFirstPageWithItsCells()
{
    QCOMPARE(table()->columnCount(), 8);
    QCOMPARE(table()->item(0, 1)->text(), QString("Forest"));
    QCOMPARE(table()->item(0, 2)->text(), QString("cur"));
    QCOMPARE(table()->item(2, 5)->text(), QString("2024-05-01 12:30:05"));
    QCOMPARE(table()->item(2, 4)->text(), QString("pause"));
    QCOMPARE(table()->item(0, 4)->text(), QString("check files"));
    // The skin's colours: the paused status and the bar's middle level come from the table's properties.
    QCOMPARE(table()->item(2, 4)->data(Qt::UserRole + 1).toString(), QString("#f5a623"));
    QCOMPARE(table()->item(2, 3)->data(Qt::UserRole + 1).toMap().value("level_1").toString(), QString("#00a5eb"));
    QCOMPARE(table()->item(2, 3)->data(Qt::UserRole).toStringList(), QStringList({"1", "4"}));
    QCOMPARE(table()->item(0, 0)->data(Qt::UserRole).toInt(), 0);
    QVERIFY(table()->cellWidget(0, 7)->findChild<QPushButton*>("btnRowPriority"));
    QVERIFY(table()->cellWidget(0, 7)->findChild<QPushButton*>("btnRowDelete"));
    QCOMPARE(table()->cellWidget(2, 6)->findChild<QLabel*>()->text(), QString("-"));
    // The toolbar's own texts replace the form's.
    QCOMPARE(m_page->findChild<QPushButton*>("btnPause")->text(), QString("pause"));
    QVERIFY(m_page->findChild<QWidget*>("wgtFiles")->isHidden());

    // Submitting and refused jobs say so in their tips.
    showPage(2);
    QTRY_COMPARE(rowIds(), QStringList({"s6", "s8", "z0"}));
    QCOMPARE(table()->cellWidget(0, 6)->findChild<QLabel*>()->text(), QString("Submitting..."));
    QCOMPARE(table()->cellWidget(1, 6)->findChild<QLabel*>()->text(), QString("Submit fail"));
    QCOMPARE(table()->item(1, 4)->text(), QString("finish"));
}

// The header's titles from column 1 on, as given to it: the tips column has none.
void TestUploadWidget::jobHeaderCarriesTheTableTitles()
{
    const QSplitter* splitter = header()->findChild<QSplitter*>();
    QVERIFY(splitter);
    QStringList titles;
    for (int i = 0; i < splitter->count(); ++i) {
        const QList<QPushButton*> buttons =
            splitter->widget(i)->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(!buttons.isEmpty());
        titles << buttons.first()->property("display").toString();
    }
    QCOMPARE(titles, (QStringList{"project name", "job name", "progress", "upload status", "time", "", "operator"}));
}

void TestUploadWidget::cellsSitUnderTheirTitles_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("drag");
    QTest::addRow("the form's width") << 989 << 0;
    QTest::addRow("the main window's width") << 1130 << 0;
    QTest::addRow("a wide window") << 1600 << 0;
    QTest::addRow("job name dragged wider") << 1130 << 60;
}

void TestUploadWidget::cellsSitUnderTheirTitles()
{
    QFETCH(int, width);
    QFETCH(int, drag);
    m_page->resize(width, 631);
    if (drag != 0) {
        // The handle right of the job name, dragged as the user's mouse does.
        QWidget* handle = header()->findChild<QSplitter*>()->handle(2);
        const QPoint from = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, from + QPoint(drag, 0), handle->mapToGlobal(from + QPoint(drag, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from + QPoint(drag, 0));
    }
    QStringList off;
    const auto jobsOff = [&] {
        off = LayoutWalk::columnsOffTheirTitles(table(), titleLefts(header()), m_page.get());
        return off.isEmpty();
    };
    QTRY_VERIFY2(jobsOff(), qPrintable(off.join('\n')));
    // The row's cells are where their columns are: the status and time texts and the tips box.
    for (int column : {4, 5})
        QCOMPARE(table()->visualRect(table()->model()->index(0, column)).left(),
                 table()->horizontalHeader()->sectionViewportPosition(column));
    // The row's boxes are made anew as its job changes: the box is looked up each time.
    QTRY_COMPARE(table()->cellWidget(0, 6)->mapTo(m_page.get(), QPoint()).x(), titleLefts(header()).at(6));

    // The detail pane's file list under its own titles.
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "OnJobItemDoubleClicked", Q_ARG(int, rowOf("p1")), Q_ARG(int, 2)));
    auto* files = m_page->findChild<QTableWidget*>("twtUploadFiles");
    auto* filesHeader = m_page->findChild<QWidget*>("gbxFileHeader1")->findChild<kiln_scene_headerview*>();
    QTRY_VERIFY(files->isVisible());
    const auto filesOff = [&] {
        // A file header has no check box: its first title's column begins at its left edge.
        QList<int> lefts = titleLefts(filesHeader);
        lefts.removeAt(1);
        off = LayoutWalk::columnsOffTheirTitles(files, lefts, m_page.get());
        return off.isEmpty();
    };
    QTRY_VERIFY2(filesOff(), qPrintable(off.join('\n')));
}

void TestUploadWidget::filtersSearchAndPagesThroughTheManager_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("pages");
    QTest::addRow("everything, page 1") << "" << -1 << "" << 1 << QStringList{"cur", "w1", "p1"} << 3;
    QTest::addRow("everything, last page") << "" << -1 << "" << 3 << QStringList{"p2", "w2"} << 3;
    QTest::addRow("finish takes the refused submit") << "" << 6 << "" << 1 << QStringList{"s6", "s8"} << 1;
    QTest::addRow("waiting takes the file check") << "" << 0 << "" << 1 << QStringList{"cur", "z0"} << 1;
    QTest::addRow("paused") << "" << 3 << "" << 1 << QStringList{"p1", "p2"} << 1;
    QTest::addRow("project") << "pB" << -1 << "" << 2 << QStringList{"w2"} << 2;
    QTest::addRow("project and finish") << "pB" << 6 << "" << 1 << QStringList{"s8"} << 1;
    QTest::addRow("search parts, any case") << "" << -1 << "W,,P" << 2 << QStringList{"w2"} << 2;
    QTest::addRow("search by project name") << "" << -1 << "harb" << 1 << QStringList{"p1", "s8", "z0"} << 2;
    QTest::addRow("search and filter") << "" << 3 << "p" << 1 << QStringList{"p1", "p2"} << 1;
}

void TestUploadWidget::filtersSearchAndPagesThroughTheManager()
{
    QFETCH(QString, project);
    QFETCH(int, status);
    QFETCH(QString, search);
    QFETCH(int, page);
    QFETCH(QStringList, rows);
    QFETCH(int, pages);
    kiln_page_bar* pager = m_page->findChild<kiln_page_bar*>();
    if (!project.isEmpty())
        Q_EMIT header()->sigSelectFilter(1, project);
    if (status >= 0)
        Q_EMIT header()->sigSelectFilter(4, status);
    if (!search.isEmpty()) {
        m_page->findChild<QLineEdit*>("lneSearch")->setText(" " + search + " ");
        QTest::mouseClick(m_page->findChild<QPushButton*>("btnSearch"), Qt::LeftButton);
    }
    // A filter or search shows page 1 first.
    QTRY_COMPARE(pager->pageCount(), pages);
    if (page > 1)
        showPage(page);
    QTRY_COMPARE(rowIds(), rows);

    // Emptying the search field ends the search; the filters stay.
    m_page->findChild<QLineEdit*>("lneSearch")->clear();
    Q_EMIT header()->sigSelectFilter(1, QString());
    Q_EMIT header()->sigSelectFilter(4, -1);
    QTRY_COMPARE(rowIds(), QStringList({"cur", "w1", "p1"}));
    QTRY_COMPARE(pager->pageCount(), 3);
}

void TestUploadWidget::sortShowsWithTheNextPage()
{
    // Nothing connects the sort; it orders the pages asked for after it.
    QVERIFY(QMetaObject::invokeMethod(manager(), "OnJobSortResponse", Q_ARG(bool, true),
                                      Q_ARG(kiln_upload_types::SortType, kiln_upload_types::SortJobName)));
    showPage(1);
    QTRY_COMPARE(rowIds(), QStringList({"z0", "w2", "w1"}));
    // A search on the sorted view keeps the job list's order for its matches.
    m_page->findChild<QLineEdit*>("lneSearch")->setText("w");
    QTest::mouseClick(m_page->findChild<QPushButton*>("btnSearch"), Qt::LeftButton);
    QTRY_COMPARE(rowIds(), QStringList({"w1", "w2"}));
}

void TestUploadWidget::checkRows(const QStringList& ids)
{
    table()->clearSelection();
    for (const QString& id : ids) {
        const int row = rowOf(id);
        QVERIFY2(row >= 0, qPrintable(id));
        table()->selectionModel()->select(table()->model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

QStringList TestUploadWidget::checkedRowIds() const
{
    QStringList ids;
    for (int row = 0; row < table()->rowCount(); ++row) {
        if (table()->item(row, 0)->data(Qt::UserRole).toInt() == Qt::Checked)
            ids << rowIds().at(row);
    }
    return ids;
}

void TestUploadWidget::contextMenuFollowsTheCheckedStatuses_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("enabled");
    const QStringList all = {"start upload", "stop upload", "re-upload", "delete", "priority", "re-submit", "details"};
    QTest::addRow("10 check files") << 1 << QStringList{"cur"} << QStringList{"stop upload", "delete"};
    QTest::addRow("9 wait for check") << 1 << QStringList{"w1"} << QStringList{"stop upload", "delete", "priority"};
    QTest::addRow("3 pause") << 1 << QStringList{"p1"} << QStringList{"start upload", "re-upload", "delete", "details"};
    QTest::addRow("6 finish") << 2 << QStringList{"s6"} << QStringList{"delete", "details"};
    QTest::addRow("8 refused submit") << 2 << QStringList{"s8"} << QStringList{"delete", "re-submit", "details"};
    QTest::addRow("0 waiting") << 2 << QStringList{"z0"} << QStringList{"stop upload", "delete", "priority", "details"};
    QTest::addRow("paused and waiting") << 1 << QStringList{"w1", "p1"} << QStringList{"delete"};
    QTest::addRow("two paused lose details")
        << 3 << QStringList{"p2"} << QStringList{"start upload", "re-upload", "delete", "details"};
    QTest::addRow("nothing checked") << 1 << QStringList{} << all;
}

void TestUploadWidget::contextMenuFollowsTheCheckedStatuses()
{
    QFETCH(int, page);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, enabled);
    showPage(page);
    QTRY_VERIFY(!rowIds().isEmpty() && (checked.isEmpty() || rowIds().contains(checked.first())));
    checkRows(checked);
    MenuWatcher menus;
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "SetJobMenu", Q_ARG(int, 0), Q_ARG(int, 1)));
    QCOMPARE(menus.seen().size(), 1);
    QCOMPARE(menus.seen().first().texts,
             QStringList({"start upload", "stop upload", "re-upload", "delete", "priority", "re-submit", "details"}));
    QCOMPARE(menus.seen().first().enabled, enabled);
    // No cell, no menu.
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "SetJobMenu", Q_ARG(int, -1), Q_ARG(int, 1)));
    QCOMPARE(menus.seen().size(), 1);
}

void TestUploadWidget::toolbarActionsConfirmAndEmit_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("sent");
    // Checked on page 1: cur (10), w1 (9), p1 (3).
    QTest::addRow("start takes the paused") << "btnStart"
                                            << "btn_ok"
                                            << "Are you sure to start the job(s)?" << QStringList{"p1"};
    QTest::addRow("restart takes the paused") << "btnRestart"
                                              << "btn_ok"
                                              << "Are you sure to restart the job(s)?" << QStringList{"p1"};
    QTest::addRow("delete takes all") << "btnDelete"
                                      << "btn_ok"
                                      << "Are you sure to delete the job(s)?" << QStringList{"cur", "w1", "p1"};
    QTest::addRow("declined start") << "btnStart"
                                    << "btn_cancel"
                                    << "Are you sure to start the job(s)?" << QStringList{};
}

void TestUploadWidget::toolbarActionsConfirmAndEmit()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, sent);
    checkRows({"cur", "w1", "p1"});
    QSignalSpy start(m_page.get(), &KNUploadWidget::SigJobStartOption);
    QSignalSpy restart(m_page.get(), &KNUploadWidget::SigJobReStartOption);
    QSignalSpy remove(m_page.get(), &KNUploadWidget::SigJobDeleteOption);
    MessageBoxCapture boxes(answer);
    QTest::mouseClick(m_page->findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown().first().text, question);
    QList<QSignalSpy*> spies = {&start, &restart, &remove};
    QStringList got;
    for (QSignalSpy* spy : spies) {
        for (const QList<QVariant>& signal : *spy) {
            for (const Job& j : signal.first().value<QList<Job>>())
                got << j.JobId;
        }
    }
    QCOMPARE(got, sent);
}

void TestUploadWidget::theSamePageShownAgainKeepsItsCheckedRows()
{
    checkRows({"w1", "p1"});
    QList<Job> shown;
    for (int row = 0; row < table()->rowCount(); ++row)
        shown << table()->item(row, 1)->data(Qt::UserRole).value<Job>();
    // The manager shows the page again, as it does when a job on it moves on, while a question may be open.
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "OnShowUploadJobsData", Q_ARG(QList<kiln_upload_types::Job>, shown),
                                      Q_ARG(int, 1)));
    QCOMPARE(checkedRowIds(), QStringList({"w1", "p1"}));
    // Another page starts with nothing checked.
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "OnShowUploadJobsData", Q_ARG(QList<kiln_upload_types::Job>, shown),
                                      Q_ARG(int, 2)));
    QVERIFY(checkedRowIds().isEmpty());
}

void TestUploadWidget::stopAndPriorityReachTheManager()
{
    // Nothing stoppable checked: no question at all.
    checkRows({"p1"});
    {
        MessageBoxCapture boxes("btn_ok");
        QTest::mouseClick(m_page->findChild<QPushButton*>("btnPause"), Qt::LeftButton);
        QCOMPARE(boxes.count(), 0);
    }
    // Priority moves the last waiting job ahead of the first one.
    showPage(3);
    QTRY_COMPARE(rowIds(), QStringList({"p2", "w2"}));
    checkRows({"w2"});
    {
        MessageBoxCapture boxes("btn_ok");
        QTest::mouseClick(m_page->findChild<QPushButton*>("btnPriority"), Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
    }
    showPage(1);
    QTRY_COMPARE(rowIds(), QStringList({"cur", "w2", "w1"}));

    // Stop sends the running and queued jobs to the manager, which marks them and asks the bridge.
    QSignalSpy stop(manager(), &kiln_upload::SigJobStopOption);
    checkRows({"w2"});
    MessageBoxCapture boxes("btn_ok");
    QTest::mouseClick(m_page->findChild<QPushButton*>("btnPause"), Qt::LeftButton);
    QCOMPARE(boxes.shown().first().text, QString("Are you sure to stop the job(s)?"));
    QTRY_COMPARE(stop.count(), 1);
    QCOMPARE(stop.first().first().value<QList<Job>>().first().JobId, QString("w2"));
    // The bridge's answer pauses the job.
    QVERIFY(QMetaObject::invokeMethod(manager(), "OnStopJobEnd", Q_ARG(QString, "w2")));
    QTRY_COMPARE(table()->item(rowOf("w2"), 4)->text(), QString("pause"));
}

void TestUploadWidget::resubmitAndDeleteReachTheManager()
{
    QSignalSpy submit(manager(), &kiln_upload::SigSubmit);
    showPage(2);
    QTRY_COMPARE(rowIds(), QStringList({"s6", "s8", "z0"}));
    checkRows({"s8"});
    // Re-submit asks nothing.
    MessageBoxCapture boxes("btn_ok");
    MenuWatcher menus([](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->text() == "re-submit")
                action->trigger();
        }
    });
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "SetJobMenu", Q_ARG(int, 1), Q_ARG(int, 1)));
    QTRY_COMPARE(submit.count(), 1);
    QCOMPARE(submit.first().first().toString(), QString("s8"));
    QCOMPARE(boxes.count(), 0);
    QTRY_COMPARE(table()->item(rowOf("s8"), 4)->text(), QString("finish"));
    QTRY_COMPARE(table()->cellWidget(rowOf("s8"), 6)->findChild<QLabel*>()->text(), QString("Submitting..."));

    // The bridge's answer to a delete removes the row; the job behind moves up onto the page.
    QVERIFY(QMetaObject::invokeMethod(manager(), "OnDeleteJobEnd", Q_ARG(QStringList, QStringList{"s6"})));
    QTRY_COMPARE(rowIds(), QStringList({"s8", "z0", "p2"}));
}

void TestUploadWidget::rowButtons()
{
    QSignalSpy priority(m_page.get(), &KNUploadWidget::SigJobSetPriorityOption);
    QSignalSpy remove(m_page.get(), &KNUploadWidget::SigJobDeleteOption);
    const auto button = [this](const QString& id, const char* name) {
        return table()->cellWidget(rowOf(id), 7)->findChild<QPushButton*>(name);
    };
    MessageBoxCapture boxes("btn_ok");
    // A paused job has no priority to raise.
    QTest::mouseClick(button("p1", "btnRowPriority"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 0);
    QTest::mouseClick(button("p1", "btnRowDelete"), Qt::LeftButton);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(remove.first().first().value<QList<Job>>().first().JobId, QString("p1"));
    // Declined: nothing.
    boxes.setAnswer("btn_cancel");
    QTest::mouseClick(button("w1", "btnRowDelete"), Qt::LeftButton);
    QCOMPARE(remove.count(), 1);
    boxes.setAnswer("btn_ok");
    QTest::mouseClick(button("w1", "btnRowPriority"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 3);
    QCOMPARE(priority.count(), 1);
    QCOMPARE(priority.first().first().value<QList<Job>>().size(), 1);
    QCOMPARE(priority.first().first().value<QList<Job>>().first().JobId, QString("w1"));
}

void TestUploadWidget::detailsOpenThePaneOrWait()
{
    QWidget* pane = m_page->findChild<QWidget*>("wgtFiles");
    MessageBoxCapture boxes("btn_ok");
    QSignalSpy request(m_page.get(), &KNUploadWidget::SigReqUploadJobFiles);
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "OnJobItemDoubleClicked", Q_ARG(int, rowOf("w1")), Q_ARG(int, 2)));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown().first().text, QString("Checking files, please wait!"));
    QCOMPARE(boxes.shown().first().visibleButtons, (QStringList{"btn_ok", "btn_cancel"}));
    QVERIFY(pane->isHidden());
    QCOMPARE(request.count(), 0);
    // The operator column opens nothing.
    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "OnJobItemDoubleClicked", Q_ARG(int, rowOf("p1")), Q_ARG(int, 7)));
    QVERIFY(pane->isHidden());

    QVERIFY(QMetaObject::invokeMethod(m_page.get(), "OnJobItemDoubleClicked", Q_ARG(int, rowOf("p1")), Q_ARG(int, 2)));
    QVERIFY(!pane->isHidden());
    QCOMPARE(request.count(), 1);
    auto* tabs = m_page->findChild<QTabWidget*>("tabUpload");
    QCOMPARE(tabs->currentIndex(), 0);
    // The manager's answer fills the pane.
    QTRY_COMPARE(tabs->property("job").value<Job>().JobId, QString("p1"));
    QCOMPARE(tabs->tabText(0), QString("Upload list (0)"));
}

void TestUploadWidget::checkStateFollowsSelectionAndPages()
{
    checkRows({"w1"});
    QCOMPARE(table()->item(rowOf("w1"), 0)->data(Qt::UserRole).toInt(), 2);
    QCOMPARE(table()->item(rowOf("cur"), 0)->data(Qt::UserRole).toInt(), 0);
    QCOMPARE(header()->findChild<QCheckBox*>()->checkState(), Qt::PartiallyChecked);
    // The header box checks every row.
    Q_EMIT header()->sigCheckStateChanged(2);
    for (int row = 0; row < table()->rowCount(); ++row)
        QCOMPARE(table()->item(row, 0)->data(Qt::UserRole).toInt(), 2);
    // The same page again keeps the checks; another page clears them and the box.
    showPage(1);
    QTRY_COMPARE(rowIds(), QStringList({"cur", "w1", "p1"}));
    QCOMPARE(header()->findChild<QCheckBox*>()->checkState(), Qt::Checked);
    showPage(2);
    QTRY_COMPARE(rowIds(), QStringList({"s6", "s8", "z0"}));
    QCOMPARE(header()->findChild<QCheckBox*>()->checkState(), Qt::Unchecked);
    // Nothing is checked on the new page, so a delete asks nothing and sends nothing.
    QSignalSpy remove(m_page.get(), &KNUploadWidget::SigJobDeleteOption);
    MessageBoxCapture boxes("btn_ok");
    QTest::mouseClick(m_page->findChild<QPushButton*>("btnDelete"), Qt::LeftButton);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(remove.count(), 0);
}

void TestUploadWidget::retriesAreForwarded()
{
    QSignalSpy reupload(m_page.get(), &KNUploadWidget::SigFailedFileReupload);
    Q_EMIT manager()->SigRetryFailedFile(file("w1", 3));
    QTRY_COMPARE(reupload.count(), 1);
    QCOMPARE(reupload.first().first().value<File>().FileId, QString("w1-f3"));
}

KILN_TEST_MAIN(TestUploadWidget)

#include "TestUploadWidget.moc"
