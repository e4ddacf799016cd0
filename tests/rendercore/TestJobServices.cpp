#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "FarmState.h"
#include "HttpServer.h"
#include "LayoutWalk.h"
#include "MessageBoxCapture.h"
#include "RenderFixture.h"
#include "kiln_headerview.h"
#include "kiln_frame_log.h"
#include "kiln_priority.h"
#include "kiln_testmain.h"
#include "kiln_ui.h"

using localfarm::HttpRequest;

namespace {

const QString kJobList = QStringLiteral("/api/web/v1/job/list");
const QString kTaskList = QStringLiteral("/api/web/v1/task/list");

/// The parameters of the last request to @p path, as "name=value" texts.
QStringList lastParams(localfarm::LocalFarm& farm, const QString& path)
{
    const QList<HttpRequest> requests = farm.http().requests(path);
    QStringList params;
    if (requests.isEmpty())
        return params;
    for (const auto& param : requests.last().params)
        params << param.first + "=" + param.second;
    return params;
}

using Action = std::function<void(RenderFixture&)>;

} // namespace

Q_DECLARE_METATYPE(Action)

/// The job services against the stand-in service over real HTTP.
class TestJobServices final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listRequests_data();
    void listRequests();
    void filteredEmptyListShowsNothingOverIt();
    void childListGoesUnderItsParent();
    void refreshRacingChildRequestStaysTopLevel();
    void selectingAJobListsItsTasksAndInfo();
    void jobOperations_data();
    void jobOperations();
    void declinedConfirmationSendsNothing();
    void failedJobOperationTellsItsAction_data();
    void failedJobOperationTellsItsAction();
    void priorityForEveryCheckedJob();
    void changedPriorityShowsAtOnce();
    void priorityDialogShowsItsStartingValue_data();
    void priorityDialogShowsItsStartingValue();
    void enterAcceptsTheTypedPriority();
    void taskOperations_data();
    void taskOperations();
    void failedTaskOperationSetsArrears();
    void downloadHandOver();
    void taskLogDialog_data();
    void taskLogDialog();
    void deletingTheCurrentJobClearsIt();
    void duplicateAndAutoDownload();
    void realTimePreviewData();
    void splitRenderPreviewData();

private:
    std::unique_ptr<RenderFixture> f;
};

namespace {

/// Sorts the job table by the column of @p key, as a click on its header's arrow does.
void sortBy(RenderFixture& f, const QString& key, const QString& order)
{
    kiln_model* jobs = f.model(K_JOB);
    for (int section = 0; section < jobs->columnCount(); ++section) {
        if (jobs->headerData(section, Qt::Horizontal, ROLE_COLUMN_KEY).toString() == key)
            QVERIFY2(jobs->setHeaderData(section, Qt::Horizontal, order, ROLE_CURRENT_SORT), qPrintable(key));
    }
}

} // namespace

void TestJobServices::init()
{
    f = std::make_unique<RenderFixture>();
    QVERIFY(f->login());
    QVERIFY(f->loadAllJobs());
}

void TestJobServices::cleanup()
{
    f.reset();
}

void TestJobServices::listRequests_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("rows");

    QTest::addRow("refresh keeps page and size") << Action([](RenderFixture& f) { f.services()->slotRefreshJobs(); })
                                                 << QStringList{"page=1", "page_size=100"} << 20;
    QTest::addRow("status filter goes out as status")
        << Action([](RenderFixture& f) { f.model(K_JOB)->setHeaderData(0, Qt::Horizontal, 4, ROLE_STATUS_FILTER); })
        << QStringList{"page=1", "conditions[status]=4"} << 2;
    QTest::addRow("search text") << Action([](RenderFixture& f) { f.services()->slotSearcReturnPressed("Failed"); })
                                 << QStringList{"conditions[key]=Failed"} << 2;
    QTest::addRow("sort by submit time") << Action([](RenderFixture& f) {
        f.model(K_JOB)->setHeaderData(5, Qt::Horizontal, "desc", ROLE_CURRENT_SORT);
    }) << QStringList{"sort[0][field]=job_submit_time", "sort[0][direction]=desc"}
                                         << 20;
    QTest::addRow("sort by end time") << Action([](RenderFixture& f) { sortBy(f, "job_end_time", "asc"); })
                                      << QStringList{"sort[0][field]=job_end_time", "sort[0][direction]=asc"} << 20;
    QTest::addRow("second page of five") << Action([](RenderFixture& f) {
        f.services()->slotCountPerPageChanged(5);
        f.services()->slotJobCurrentPageChanged(2);
    }) << QStringList{"page=2", "page_size=5"}
                                         << 5;
}

void TestJobServices::listRequests()
{
    QFETCH(Action, action);
    QFETCH(QStringList, expected);
    QFETCH(int, rows);
    QSignalSpy totals(f->services(), &kiln_rendercore_services::sigTotalJobChanged);
    const int before = f->m_farm.http().requestCount(kJobList);
    action(*f);
    QVERIFY(f->waitForRequests(kJobList, before + 1));
    QTRY_COMPARE(f->model(K_JOB)->rowCount(), rows);
    const QStringList params = lastParams(f->m_farm, kJobList);
    for (const QString& param : expected)
        QVERIFY2(params.contains(param), qPrintable(params.join(' ')));
    QTRY_VERIFY(!totals.isEmpty());
    QVERIFY(totals.last().first().toInt() >= rows);
    if (expected.contains("conditions[status]=4")) {
        for (int row = 0; row < rows; ++row)
            QCOMPARE(
                f->model(K_JOB)->headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap().value("job_status").toInt(), 4);
    }
}

// A filter or a search that leaves no job leaves the table empty: nothing is drawn over it, and the header looks the
// same with a filter in force as without one.
void TestJobServices::filteredEmptyListShowsNothingOverIt()
{
    kiln_ui* page = f->m_core->Widget();
    auto* view = page->findChild<QTableView*>("tbvAssignment");
    const QImage unfiltered = view->horizontalHeader()->grab().toImage();

    const auto waitForList = [this](const std::function<void()>& act) {
        const int before = f->m_farm.http().requestCount(kJobList);
        act();
        QVERIFY(f->waitForRequests(kJobList, before + 1));
    };
    waitForList([&] { f->model(K_JOB)->setHeaderData(0, Qt::Horizontal, 4, ROLE_STATUS_FILTER); });
    QTRY_COMPARE(f->model(K_JOB)->rowCount(), 2);
    QCOMPARE(view->horizontalHeader()->grab().toImage(), unfiltered);

    auto* search = page->findChild<QLineEdit*>("lneSearch");
    search->setText("no such scene");
    waitForList([&] { QTest::keyClick(search, Qt::Key_Return); });
    QTRY_COMPARE(f->model(K_JOB)->rowCount(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(LayoutWalk::emptyListText(view), QString());
    waitForList([&] { f->model(K_JOB)->setHeaderData(0, Qt::Horizontal, -1, ROLE_STATUS_FILTER); });
}

void TestJobServices::childListGoesUnderItsParent()
{
    kiln_model* jobs = f->model(K_JOB);
    const int parentRow = jobs->findRow("J10");
    QSignalSpy tabTotal(f->m_core.get(), &kiln_rendercore::sigTotalJobs);
    f->services()->slotParentJobs(jobs->index(parentRow, 0));
    QTRY_COMPARE(jobs->rowCount(), 22);
    QCOMPARE(jobs->findRow("J10C0"), parentRow + 1);
    QCOMPARE(jobs->findRow("J10C1"), parentRow + 2);
    QVERIFY(lastParams(f->m_farm, kJobList).contains("conditions[rel_job_id]=J10"));
    QCOMPARE(tabTotal.count(), 0);
}

void TestJobServices::refreshRacingChildRequestStaysTopLevel()
{
    kiln_model* jobs = f->model(K_JOB);
    // The child list is asked for and a refresh follows at once: whichever answer comes, a refresh is never
    // placed under the parent, and the children land under their parent's row wherever it is then.
    f->services()->slotParentJobs(jobs->index(jobs->findRow("J10"), 0));
    f->services()->slotRefreshJobs();
    QTest::qWait(300);
    QTRY_VERIFY(jobs->rowCount() == 20 || jobs->rowCount() == 22);
    QSet<QString> seen;
    for (int row = 0; row < jobs->rowCount(); ++row) {
        const QString id = jobs->headerData(row, Qt::Vertical, ROLE_ROW_RECORD).toMap().value("job_id").toString();
        QVERIFY2(!seen.contains(id), qPrintable(id));
        seen.insert(id);
    }
    const int child = jobs->findRow("J10C0");
    QVERIFY(child < 0 || child == jobs->findRow("J10") + 1);
}

void TestJobServices::selectingAJobListsItsTasksAndInfo()
{
    kiln_model* jobs = f->model(K_JOB);
    QSignalSpy current(f->services(), &kiln_rendercore_services::sigCurrentJobChanged);
    QSignalSpy taskTotal(f->services(), &kiln_rendercore_services::sigTotalTaskChanged);
    f->services()->slotCurrentJob(HR_FRAME, jobs->index(jobs->findRow("J70"), 0));
    QCOMPARE(current.count(), 1);
    QTRY_COMPARE(f->model(K_TASK)->rowCount(), 4);
    QVERIFY(lastParams(f->m_farm, kTaskList).contains("job_id=J70"));
    QVERIFY(lastParams(f->m_farm, kTaskList).contains("job_info=1"));
    QTRY_COMPARE(taskTotal.last().first().toInt(), 4);

    const int before = f->m_farm.http().requestCount(kTaskList);
    f->model(K_TASK)->setHeaderData(2, Qt::Horizontal, "3", ROLE_FILTER_CONDITIONS);
    QVERIFY(f->waitForRequests(kTaskList, before + 1));
    QVERIFY(lastParams(f->m_farm, kTaskList).contains("conditions[status]=3"));
    QTRY_COMPARE(f->model(K_TASK)->rowCount(), 1);

    f->services()->slotCurrentJob(HR_JOB_INFO, jobs->index(jobs->findRow("J70"), 0));
    QTRY_COMPARE(f->model(K_INFO)->rowCount(), 9);
    QCOMPARE(f->model(K_INFO)->data(f->model(K_INFO)->index(0, 1), Qt::DisplayRole), QVariant("J70"));
    QCOMPARE(f->services()->currentJob().toMap().value("job_id"), QVariant("J70"));
}

void TestJobServices::jobOperations_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("req");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("boxes");
    QTest::addRow("stop a rendering job") << "J10" << int(HR_JOB_STOP) << "/api/web/v1/job/stop" << 2 << 0;
    QTest::addRow("start a paused job") << "J20" << int(HR_JOB_START) << "/api/web/v1/job/recover" << 1 << 0;
    QTest::addRow("formal render") << "J60" << int(HR_JOB_FORMALRENDER) << "/api/web/v1/job/fast" << 0 << 0;
    QTest::addRow("delete, confirmed") << "J00" << int(HR_JOB_DELETE) << "/api/web/v1/job/delete" << 5 << 1;
    QTest::addRow("restart, confirmed") << "J70" << int(HR_JOB_RESTART) << "/api/web/v1/job/restart" << 0 << 1;
}

void TestJobServices::jobOperations()
{
    QFETCH(QString, job);
    QFETCH(int, req);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(int, boxes);
    MessageBoxCapture capture("btn_ok");
    f->check(K_JOB, {job});
    const int lists = f->m_farm.http().requestCount(kJobList);
    f->services()->slotCheckedJobs(req);
    QCOMPARE(capture.count(), boxes);
    QVERIFY(f->waitForRequests(path, 1));
    QCOMPARE(lastParams(f->m_farm, path).filter("job_id[").size(), 1);
    QVERIFY(lastParams(f->m_farm, path).contains("job_id[0]=" + job));
    // The reply reloads the list, which shows the job's new state.
    QVERIFY(f->waitForRequests(kJobList, lists + 1));
    QTRY_COMPARE(f->rowOf(K_JOB, job).value("job_status").toInt(), status);
}

void TestJobServices::failedJobOperationTellsItsAction_data()
{
    QTest::addColumn<int>("req");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("told");
    QTest::addRow("stop") << int(HR_JOB_STOP) << "/api/web/v1/job/stop"
                          << "Stopfailed";
    QTest::addRow("start") << int(HR_JOB_START) << "/api/web/v1/job/recover"
                           << "Startfailed";
    QTest::addRow("formal render, silently") << int(HR_JOB_FORMALRENDER) << "/api/web/v1/job/fast" << QString();
}

// A refused job operation names its action followed by "failed" (no blank between), except the formal render, and
// leaves the list as it is.
void TestJobServices::failedJobOperationTellsItsAction()
{
    QFETCH(int, req);
    QFETCH(QString, path);
    QFETCH(QString, told);
    f->m_farm.http().route("POST", path,
                           [](const HttpRequest&) { return localfarm::FarmState::refusal(1, "refused"); });
    MessageBoxCapture capture("btn_ok");
    QSignalSpy replies(f->m_core.get(), &kiln_rendercore::sigJobOperations);
    f->check(K_JOB, {"J10"});
    const int lists = f->m_farm.http().requestCount(kJobList);
    f->services()->slotCheckedJobs(req);
    QVERIFY(replies.wait(kiln_test::kEventBoundMs));
    QCOMPARE(capture.count(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        QCOMPARE(capture.shown().first().text, told);
        QVERIFY(capture.shown().first().visibleButtons.contains("btn_cancel"));
    }
    QCOMPARE(f->m_farm.http().requestCount(kJobList), lists);
}

void TestJobServices::declinedConfirmationSendsNothing()
{
    MessageBoxCapture capture("btn_cancel");
    f->check(K_JOB, {"J00", "J01"});
    f->services()->slotCheckedJobs(HR_JOB_DELETE);
    f->services()->slotCheckedJobs(HR_JOB_RESTART);
    QCOMPARE(capture.count(), 2);
    QCOMPARE(capture.shown().first().text, QString("are you sure to delete these jobs?"));
    QTest::qWait(200);
    QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/job/delete"), 0);
    QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/job/restart"), 0);
    // Nothing checked: no question at all.
    f->model(K_JOB)->selectionModel()->clearSelection();
    f->services()->slotCheckedJobs(HR_JOB_DELETE);
    QCOMPARE(capture.count(), 2);
}

void TestJobServices::priorityForEveryCheckedJob()
{
    f->check(K_JOB, {"J00", "J01", "J30"});
    // The dialog starts at its lowest priority, not at J00's 50.
    int shown = 0;
    RenderFixture::onNextModal("kiln_priority", [&shown](QWidget* dialog) {
        shown = dialog->findChild<QSpinBox*>("spbPriority")->value();
        dialog->findChild<QSpinBox*>("spbPriority")->setValue(77);
        dialog->findChild<QPushButton*>("btn_ok")->click();
    });
    f->services()->slotCheckedJobs(HR_JOB_PRIORITY);
    QVERIFY(f->waitForRequests("/api/web/v1/job/update_priority", 3));
    for (const HttpRequest& request : f->m_farm.http().requests("/api/web/v1/job/update_priority"))
        QCOMPARE(request.param("priority"), QString("77"));
    f->services()->slotRefreshJobs();
    QCOMPARE(shown, 1);
    QTRY_COMPARE(f->rowOf(K_JOB, "J30").value("job_priority").toInt(), 77);
    QTRY_COMPARE(f->rowOf(K_JOB, "J00").value("job_priority").toInt(), 77);

    f->check(K_JOB, {"J00", "J01", "J30"});
    RenderFixture::onNextModal("kiln_priority", [&shown](QWidget* dialog) {
        shown = dialog->findChild<QSpinBox*>("spbPriority")->value();
        dialog->findChild<QPushButton*>("btn_close")->click();
    });
    f->services()->slotCheckedJobs(HR_JOB_PRIORITY);
    QTest::qWait(200);
    QCOMPARE(shown, 1);
    QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/job/update_priority"), 3);
}

// No refresh by hand: the accepted change reaches the row; the dialog opened again starts at 1 all the same.
void TestJobServices::changedPriorityShowsAtOnce()
{
    f->check(K_JOB, {"J01"});
    RenderFixture::onNextModal("kiln_priority", [](QWidget* dialog) {
        dialog->findChild<QSpinBox*>("spbPriority")->setValue(88);
        dialog->findChild<QPushButton*>("btn_ok")->click();
    });
    f->services()->slotCheckedJobs(HR_JOB_PRIORITY);
    QTRY_COMPARE_WITH_TIMEOUT(f->rowOf(K_JOB, "J01").value("job_priority").toInt(), 88, kiln_test::kEventBoundMs);

    f->check(K_JOB, {"J01"});
    int shown = 0;
    RenderFixture::onNextModal("kiln_priority", [&shown](QWidget* dialog) {
        shown = dialog->findChild<QSpinBox*>("spbPriority")->value();
        dialog->findChild<QPushButton*>("btn_close")->click();
    });
    f->services()->slotCheckedJobs(HR_JOB_PRIORITY);
    QCOMPARE(shown, 1);
}

void TestJobServices::priorityDialogShowsItsStartingValue_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("shown");
    QTest::addRow("none") << 0 << 1;
    QTest::addRow("middle") << 50 << 50;
    QTest::addRow("highest") << 100 << 100;
    QTest::addRow("above the range") << 250 << 100;
}

void TestJobServices::priorityDialogShowsItsStartingValue()
{
    QFETCH(int, start);
    QFETCH(int, shown);
    kiln_priority dialog(start);
    QCOMPARE(dialog.findChild<QSpinBox*>("spbPriority")->value(), shown);
}

void TestJobServices::enterAcceptsTheTypedPriority()
{
    int start = 0;
    kiln_priority dialog(start);
    RenderFixture::onNextModal("kiln_priority", [](QWidget* modal) {
        auto* spin = modal->findChild<QSpinBox*>("spbPriority");
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("42"));
        QTest::keyClick(spin, Qt::Key_Return);
    });
    int result = -1;
    QCOMPARE(dialog.getPriority(result), 42);
    QCOMPARE(result, 1);
}

void TestJobServices::taskOperations_data()
{
    QTest::addColumn<int>("req");
    QTest::addColumn<QString>("task");
    QTest::addColumn<int>("status");
    QTest::addRow("skip a waiting task") << int(HR_FRAME_SKIP) << "J10T2" << 5;
    QTest::addRow("reset a finished task") << int(HR_FRAME_RESET) << "J10T0" << 0;
}

void TestJobServices::taskOperations()
{
    QFETCH(int, req);
    QFETCH(QString, task);
    QFETCH(int, status);
    kiln_model* jobs = f->model(K_JOB);
    f->services()->slotCurrentJob(HR_FRAME, jobs->index(jobs->findRow("J10"), 0));
    QTRY_COMPARE(f->model(K_TASK)->rowCount(), 4);
    f->check(K_TASK, {task});
    const int lists = f->m_farm.http().requestCount(kTaskList);
    f->services()->slotCheckedFrames(req);
    QVERIFY(f->waitForRequests(kTaskList, lists + 1));
    QTRY_COMPARE(f->rowOf(K_TASK, task).value("task_status").toInt(), status);
}

void TestJobServices::failedTaskOperationSetsArrears()
{
    f->m_farm.http().route("POST", "/api/web/v1/task/skip",
                           [](const HttpRequest&) { return localfarm::FarmState::refusal(11003, "arrears"); });
    kiln_model* jobs = f->model(K_JOB);
    f->services()->slotCurrentJob(HR_FRAME, jobs->index(jobs->findRow("J10"), 0));
    QTRY_COMPARE(f->model(K_TASK)->rowCount(), 4);
    f->check(K_TASK, {"J10T2"});
    MessageBoxCapture capture("btn_ok");
    f->services()->slotCheckedFrames(HR_FRAME_SKIP);
    QTRY_COMPARE(capture.count(), 1);
    QCOMPARE(capture.shown().first().text, QString("Skipfailed"));
    // The failure box is the plain message box, its two buttons shown.
    QVERIFY(capture.shown().first().visibleButtons.contains("btn_cancel"));
    QVERIFY(f->services()->inArrears());

    // Starting in arrears shows the notice with its confirming button only, then starts all the same.
    f->check(K_JOB, {"J20"});
    f->services()->slotCheckedJobs(HR_JOB_START);
    QCOMPARE(capture.count(), 2);
    QCOMPARE(capture.shown().last().text, QString("Your charge is over, please recharge and reoperate again!"));
    QVERIFY(!capture.shown().last().visibleButtons.contains("btn_cancel"));
    QVERIFY(f->waitForRequests("/api/web/v1/job/recover", 1));
    f->services()->slotReNew();
    QVERIFY(!f->services()->inArrears());
}

void TestJobServices::downloadHandOver()
{
    QSignalSpy spy(f->m_core.get(), &kiln_rendercore::sigDownloadJobs);
    kiln_general_types::AuthSet::LoginInfo login;
    login.UserName = "demo";
    f->m_core->slotLogin(login);
    f->check(K_JOB, {"J40", "J50", "J80"});
    f->services()->slotCheckedJobs(HR_JOB_OUTPUT);
    QCOMPARE(spy.count(), 1);
    const QVariantList records = spy.first().at(1).toList();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().toMap().value("job_id"), QVariant("J40"));
    QCOMPARE(records.first().toMap().value("req_job"), QVariant(true));
    QCOMPARE(spy.first().at(0).value<kiln_general_types::AuthSet::LoginInfo>().UserName, QString("demo"));
    QCOMPARE(spy.first().at(2).toBool(), false);

    // Tasks of a job the push channel does not watch go out with "auto_download" 0; of a watched one as listed.
    kiln_model* jobs = f->model(K_JOB);
    f->services()->slotCurrentJob(HR_FRAME, jobs->index(jobs->findRow("J10"), 0));
    QTRY_COMPARE(f->model(K_TASK)->rowCount(), 4);
    f->check(K_TASK, {"J10T0", "J10T1"});
    f->services()->slotCheckedFrames(HR_FRAME_OUTPUT);
    QCOMPARE(spy.count(), 2);
    QVariantMap task = spy.last().at(1).toList().first().toMap();
    QCOMPARE(task.value("auto_download").toInt(), 0);
    const QStringList taskIds = task.value("task_id").toStringList();
    QCOMPARE(QSet<QString>(taskIds.begin(), taskIds.end()), (QSet<QString>{"J10T0", "J10T1"}));
    f->m_core->slotLatestWebInfo({kiln_general_types::WebInfo{"J10", 1, 0}});
    f->services()->slotCheckedFrames(HR_FRAME_OUTPUT);
    QCOMPARE(spy.last().at(1).toList().first().toMap().value("auto_download").toInt(), 1);
}

void TestJobServices::taskLogDialog_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("textStart");
    QTest::addRow("a task's log") << "J70T0" << true << "task J70T0 of job J70";
    QTest::addRow("an unknown task opens an empty log") << "nope" << true << "";
}

void TestJobServices::taskLogDialog()
{
    QFETCH(QString, task);
    QFETCH(bool, opens);
    QFETCH(QString, textStart);
    QString shown = "not shown";
    RenderFixture::onNextModal("kiln_frame_log", [&shown](QWidget* dialog) {
        shown = static_cast<kiln_frame_log*>(dialog)->text();
        dialog->close();
    });
    kiln_httpparam params;
    params.getTaskLog(task, QVariant());
    QVERIFY(f->file(params));
    QTRY_VERIFY(shown != "not shown");
    QVERIFY(opens);
    QVERIFY2(shown.startsWith(textStart) && (textStart.isEmpty() == shown.isEmpty()), qPrintable(shown));
}

void TestJobServices::deletingTheCurrentJobClearsIt()
{
    kiln_model* jobs = f->model(K_JOB);
    f->services()->slotCurrentJob(HR_FRAME, jobs->index(jobs->findRow("J01"), 0));
    QTRY_COMPARE(f->model(K_TASK)->rowCount(), 4);
    QSignalSpy current(f->services(), &kiln_rendercore_services::sigCurrentJobChanged);
    QSignalSpy total(f->services(), &kiln_rendercore_services::sigTotalTaskChanged);
    MessageBoxCapture capture("btn_ok");
    f->check(K_JOB, {"J01"});
    f->services()->slotCheckedJobs(HR_JOB_DELETE);
    QTRY_COMPARE(current.count(), 1);
    QVERIFY(!current.first().first().isValid());
    QCOMPARE(f->model(K_TASK)->rowCount(), 0);
    QCOMPARE(total.last().first().toInt(), 0);
}

void TestJobServices::duplicateAndAutoDownload()
{
    f->services()->slotDuplicateJob("J40");
    QVERIFY(f->waitForRequests("/api/web/v1/job/job_analysis_result", 1));
    QVERIFY(lastParams(f->m_farm, "/api/web/v1/job/job_analysis_result").contains("job_id=J40"));
    f->services()->slotSetAutodownload("J00", {});
    QVERIFY(f->waitForRequests("/api/web/v1/job/update_auto_download", 1));
    QVERIFY(lastParams(f->m_farm, "/api/web/v1/job/update_auto_download").contains("auto_download=1"));
    f->services()->slotRefreshJobs();
    QTRY_COMPARE(f->rowOf(K_JOB, "J00").value("auto_download").toInt(), 1);
    f->services()->slotRemoveAutodownload("J00", {});
    QVERIFY(f->waitForRequests("/api/web/v1/job/update_auto_download", 2));
    QVERIFY(lastParams(f->m_farm, "/api/web/v1/job/update_auto_download").contains("auto_download=0"));
    f->services()->slotResetFailedFrames("J70");
    QVERIFY(f->waitForRequests("/api/web/v1/task/reset_failed", 1));
}

void TestJobServices::realTimePreviewData()
{
    kiln_rendercore_services* s = f->services();
    QSignalSpy open(s, &kiln_rendercore_services::sigRTImagePreview);
    QSignalSpy info(s, &kiln_rendercore_services::sigRTPreviewInfo);
    // The page opens the preview window on this signal; it is closed at once here, after its first request.
    RenderFixture::onNextModal("kiln_preview", [](QWidget* dialog) { dialog->close(); });
    s->slotGetFrames({{"job_id", "J10"}, {"job_name", "Rendering 1.max"}});
    QTRY_COMPARE(open.count(), 1);
    QCOMPARE(open.first().at(0).toString(), QString("J10T0"));
    QCOMPARE(open.first().at(1).toString(), QString("Rendering 1.max"));
    const QVariantMap frames = open.first().at(2).toMap();
    QCOMPARE(frames.value("J10T3").toString(), QString("4"));
    QCOMPARE(frames.value("taskData").toList().size(), 4);
    QVERIFY(frames.value("isSelectFrame").toBool());
    QVERIFY(lastParams(f->m_farm, kTaskList).contains("page_size=2147483647"));
    // The task table is not touched by this list.
    QCOMPARE(f->model(K_TASK)->rowCount(), 0);
    QTRY_COMPARE(info.count(), 1); // the window's own first capture request
    info.clear();
    s->slotGetRTPreviewInfo("J10T1");
    QTRY_COMPARE(info.count(), 1);
    QCOMPARE(info.first().at(0).toInt(), 0);
    const QString image = info.first().at(1).toMap().value("image").toString();
    QVERIFY(image.endsWith("screen_J10T1.png"));
    s->slotGetRTPreviewInfo("J00T0");
    QTRY_COMPARE(info.count(), 2);
    QCOMPARE(info.last().at(0).toInt(), -33);
    QVERIFY(info.last().at(1).toMap().isEmpty());

    QSignalSpy data(s, &kiln_rendercore_services::sigRTPreviewData);
    s->slotGetRTPreviewData("J10T1", image, QString(), 0);
    QTRY_COMPARE(data.count(), 1);
    QCOMPARE(QImage::fromData(data.first().at(0).toByteArray()).size(), QSize(400, 300));
    QCOMPARE(data.first().at(2).toMap().value("task_id").toString(), QString("J10T1"));
}

void TestJobServices::splitRenderPreviewData()
{
    kiln_rendercore_services* s = f->services();
    QSignalSpy info(s, &kiln_rendercore_services::sigSRPreviewInfo);
    s->slotGetSRPreviewInfo("J40");
    QTRY_COMPARE(info.count(), 1);
    QCOMPARE(info.first().at(0).toInt(), 0);
    const QVariantMap map = info.first().at(1).toMap();
    QCOMPARE(map.value("count").toInt(), 4);
    QCOMPARE(map.value("total_block").toInt(), 4);
    QCOMPARE(map.value("height").toInt(), 200);
    const QString src = map.value("images").toList().first().toMap().value("src").toString();
    const QString name = QUrl(src).fileName();
    const QString path = QUrl(src).path();

    QSignalSpy data(s, &kiln_rendercore_services::sigSRPreviewData);
    s->slotGetSRPreviewData("J40", src, name, 0);
    QTRY_COMPARE(data.count(), 1);
    const QString stored = data.first().at(1).toString();
    QCOMPARE(stored, f->m_cache.path() + "/preview/" + name);
    QCOMPARE(QImage(stored).size(), QSize(200, 50));
    s->slotGetSRPreviewData("J40", src, name, 0);
    QCOMPARE(data.count(), 2);
    QVERIFY(data.last().at(0).toByteArray().isEmpty());
    QCOMPARE(data.last().at(1).toString(), stored);
    QTest::qWait(100);
    QCOMPARE(f->m_farm.http().requestCount(path), 1);

    // A name that is no plain file name of the address is refused without a download.
    s->slotGetSRPreviewData("J40", f->m_farm.baseUrl() + "/render/..", "..", 1);
    QCOMPARE(data.count(), 3);
    QVERIFY(data.last().at(1).toString().isEmpty());

    // A picture larger than the bound is refused.
    f->m_farm.http().route("GET", "/api/web/v1/job/preview_split_images", [](const HttpRequest&) {
        return localfarm::FarmState::ok(QJsonArray{QJsonObject{
            {"block", true}, {"total_block", 2}, {"combine_img_width", 40000}, {"combine_img_height", 10}}});
    });
    s->slotGetSRPreviewInfo("J40");
    QTRY_COMPARE(info.count(), 2);
    QCOMPARE(info.last().at(0).toInt(), -1);
    QCOMPARE(info.last().at(1).toMap().value("count").toInt(), 0);
}

KILN_TEST_MAIN(TestJobServices)
#include "TestJobServices.moc"
