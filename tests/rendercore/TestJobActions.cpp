#include <QGroupBox>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QWidgetAction>
#include <QtTest>

#include "MessageBoxCapture.h"
#include "RenderFixture.h"
#include "kiln_action_rules.h"
#include "kiln_frame_log.h"
#include "kiln_open_folder.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_ui.h"

namespace {

QVariantMap job(const QString& id, int status, const QString& type = "3ds Max 2018")
{
    return {{"job_id", id}, {"job_increasement", id.mid(1)}, {"job_status", status}, {"job_type", type}};
}

QStringList entries(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions())
        names << (action->isSeparator() ? QString("|") : action->objectName());
    return names;
}

QPushButton* entry(QMenu* menu, const QString& name)
{
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return qobject_cast<QPushButton*>(static_cast<QWidgetAction*>(action)->defaultWidget());
    }
    return nullptr;
}

bool noJobWatched(const QString&)
{
    return false;
}

bool everyJobWatched(const QString&)
{
    return true;
}

} // namespace

/// The page's context menus, tool bars and the rules that enable their entries.
class TestJobActions final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void actionTable_data();
    void actionTable();
    void jobRules_data();
    void jobRules();
    void taskRules_data();
    void taskRules();
    void menusPerCustomerType_data();
    void menusPerCustomerType();
    void menuEntriesEmitTheirRequests();
    void menuEntryReachesTheService();
    void rowEntriesFollowTheirJobThroughARefresh_data();
    void rowEntriesFollowTheirJobThroughARefresh();
    void taskLogEntrySendsTheRequest();
    void toolBarButtons();
    void filterButtons();
    void openFolderPaths_data();
    void openFolderPaths();

private:
    std::unique_ptr<RenderFixture> f;
    kiln_ui* page() const { return f->m_core->Widget(); }
    QTableView* jobTable() const { return page()->findChild<QTableView*>("tbvAssignment"); }
    void rebuild(const QString& customerType);
};

void TestJobActions::init()
{
    f = std::make_unique<RenderFixture>();
    QVERIFY(f->login());
    QVERIFY(f->loadAllJobs());
}

void TestJobActions::cleanup()
{
    f.reset();
}

void TestJobActions::actionTable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("checkedRows");
    const struct
    {
        int id;
        int kind;
        const char* text;
        const char* icon;
        bool checkedRows;
    } rows[] = {
        {1001, 0, "Refresh", "refresh", false},
        {1002, 0, "Stop", "stop", true},
        {1003, 0, "Formal render", "formal-render", true},
        {1004, 0, "Delete", "delete", true},
        {1005, 0, "Download", "download", true},
        {1006, 0, "Restart", "restart", true},
        {1007, 0, "Start", "start", true},
        {1008, 0, "Job info", "details", false},
        {1014, 0, "Auto-download", "download", false},
        {1015, 0, "Repair Frame", "repair-frame", false},
        {1016, 0, "Set Priority", "priority", true},
        {1018, 0, "Accelerate", "accelerate", false},
        {1019, 0, "Parent Jobs", "parents", false},
        {1020, 0, "Duplicate", "duplicate", false},
        {2001, 0, "Frames", "frames", false},
        {2001, 1, "Refresh", "refresh", false},
        {2002, 1, "Skip", "skip", true},
        {2003, 1, "Reset", "restart", true},
        {2004, 1, "Reset failed", "restart", false},
        {2005, 1, "Frame Output", "frame-output", false},
        {2006, 1, "Task Log", "task-log", false},
        {2007, 1, "Preview", "preview", false},
        {4011, 0, "Open Folder", "open-dir", false},
    };
    for (const auto& row : rows)
        QTest::addRow("%d, kind %d", row.id, row.kind)
            << row.id << row.kind << QString::fromLatin1(row.text) << QString::fromLatin1(row.icon) << row.checkedRows;
}

/// Each operation's text, icon name (the skin's selector) and whether it runs on the checked rows.
void TestJobActions::actionTable()
{
    QFETCH(int, id);
    QFETCH(int, kind);
    const ActionData data = kiln_ui::generateData(id, kind);
    QCOMPARE(data.nReqId, id);
    QCOMPARE(data.nKind, kind);
    QTEST(data.strText, "text");
    QTEST(data.strIcon, "icon");
    QTEST(data.bCheckedRows, "checkedRows");
}

void TestJobActions::rebuild(const QString& customerType)
{
    f->m_core.reset();
    kiln_types::setValue("kiln.general/customertype", customerType, f->m_app.iniFile());
    f->m_core = std::make_unique<kiln_rendercore>(f->m_set);
    f->m_core->connectService(f->m_engine.get());
}

void TestJobActions::jobRules_data()
{
    QTest::addColumn<QVariantList>("rows");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("watched");
    QTest::addColumn<QList<int>>("on");

    const QVariantList mixed{job("J1", 2), job("J2", 1)};
    QTest::addRow("nothing checked, no current row") << mixed << QList<int>{} << -1 << false << QList<int>{1001, 1020};
    QTest::addRow("nothing checked, a current row") << mixed << QList<int>{} << 0 << false << QList<int>{1001, 1020};
    QTest::addRow("paused and rendering checked")
        << mixed << QList<int>{0, 1} << 0 << false << QList<int>{1007, 1002, 1006, 1004, 1016, 1001, 1020};
    QTest::addRow("one rendering 3ds Max job, watched")
        << QVariantList{job("J1", 1)} << QList<int>{0} << 0 << true
        << QList<int>{1002, 1006, 1004, 1016, 1015, 2004, 4011, 1001, 1008, 1014, 2007, 1020};
    QTest::addRow("one rendering Maya job") << QVariantList{job("J1", 1, "Maya 2019")} << QList<int>{0} << 0 << false
                                            << QList<int>{1002, 1006, 1004, 1016, 1015, 2004, 4011, 1001, 1008, 1020};
    QVariantMap finished = job("J1", 4);
    finished.insert("job_task_finished", 3);
    QTest::addRow("a finished task allows the download")
        << QVariantList{finished} << QList<int>{0} << 0 << false
        << QList<int>{1006, 1004, 1005, 1016, 1015, 2004, 4011, 1001, 1008, 1020};
    QTest::addRow("deleted and arrears block")
        << QVariantList{job("J1", 5), job("J2", 8)} << QList<int>{0, 1} << 0 << false << QList<int>{1001, 1020};
    QTest::addRow("a paused one lifts the block")
        << QVariantList{job("J1", 5), job("J2", 8), job("J3", 2)} << QList<int>{0, 1, 2} << 0 << false
        << QList<int>{1007, 1006, 1004, 1016, 1001, 1020};
    QVariantMap parent = job("P", 2);
    parent.insert("has_child", 1);
    QVariantMap child = job("C", 2);
    child.insert("rel_job_id", "P");
    QTest::addRow("parent whose children are not shown")
        << QVariantList{parent, job("X", 2)} << QList<int>{} << 0 << false << QList<int>{1001, 1019, 1020};
    QTest::addRow("parent whose children are shown")
        << QVariantList{parent, child} << QList<int>{} << 0 << false << QList<int>{1001, 1020};
}

void TestJobActions::jobRules()
{
    QFETCH(QVariantList, rows);
    QFETCH(QList<int>, checked);
    QFETCH(int, current);
    QFETCH(bool, watched);
    QFETCH(QList<int>, on);
    kiln_model* model = f->model(K_JOB);
    model->setRowList(rows);
    QStringList ids;
    for (int row : checked)
        ids << rows.at(row).toMap().value("job_id").toString();
    f->check(K_JOB, ids);
    QMap<int, bool> enabled;
    kiln_action_rules::setJobActionEnabled(enabled,
                                           model->headerData(0, Qt::Vertical, ROLE_CHECKED_STATUSES).value<QSet<int>>(),
                                           checked.size(), model, current, watched ? &everyJobWatched : &noJobWatched);
    QList<int> actual;
    for (auto it = enabled.constBegin(); it != enabled.constEnd(); ++it) {
        if (it.value())
            actual << it.key();
    }
    std::sort(on.begin(), on.end());
    QCOMPARE(actual, on);
}

void TestJobActions::taskRules_data()
{
    QTest::addColumn<QSet<int>>("statuses");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("jobType");
    QTest::addColumn<QList<int>>("on");
    QTest::addRow("nothing checked") << QSet<int>{} << 0 << "3ds Max" << QList<int>{2001, 2004, 2005};
    QTest::addRow("one rendering task of a 3ds Max job")
        << QSet<int>{1} << 1 << "3dsmax 2020" << QList<int>{2001, 2002, 2003, 2004, 2005, 2006, 2007};
    QTest::addRow("two finished tasks") << QSet<int>{2} << 2 << "Maya" << QList<int>{2001, 2003, 2004, 2005};
}

void TestJobActions::taskRules()
{
    QFETCH(QSet<int>, statuses);
    QFETCH(int, count);
    QFETCH(QString, jobType);
    QFETCH(QList<int>, on);
    QMap<int, bool> enabled;
    kiln_action_rules::setTaskActionEnabled(enabled, statuses, count, {{"job_type", jobType}});
    QList<int> actual;
    for (auto it = enabled.constBegin(); it != enabled.constEnd(); ++it) {
        if (it.value())
            actual << it.key();
    }
    QCOMPARE(actual, on);
}

void TestJobActions::menusPerCustomerType_data()
{
    QTest::addColumn<QString>("customerType");
    QTest::addColumn<QStringList>("jobMenu");
    QTest::addColumn<QStringList>("taskMenu");
    QTest::addRow("ordinary account") << "0"
                                      << QStringList{"Refresh",
                                                     "|",
                                                     "Parent Jobs",
                                                     "Preview",
                                                     "|",
                                                     "Start",
                                                     "Formal render",
                                                     "Stop",
                                                     "Restart",
                                                     "Reset failed",
                                                     "Delete",
                                                     "|",
                                                     "Set Priority",
                                                     "Repair Frame",
                                                     "Duplicate",
                                                     "|",
                                                     "Job info",
                                                     "Download",
                                                     "Auto-download",
                                                     "Open Folder"}
                                      << QStringList{"Refresh",      "Skip",     "Reset",  "Reset failed",
                                                     "Frame Output", "Task Log", "Preview"};
    QTest::addRow("customer type 2") << "2"
                                     << QStringList{"Refresh",
                                                    "|",
                                                    "Start",
                                                    "Stop",
                                                    "Restart",
                                                    "Delete",
                                                    "|",
                                                    "Formal render",
                                                    "Download",
                                                    "Auto-download",
                                                    "Job info",
                                                    "Repair Frame",
                                                    "Duplicate",
                                                    "|",
                                                    "Set Priority",
                                                    "Reset failed",
                                                    "Open Folder"}
                                     << QStringList{"Refresh", "Skip", "Reset", "Reset failed", "Task Log"};
}

void TestJobActions::menusPerCustomerType()
{
    QFETCH(QString, customerType);
    QFETCH(QStringList, jobMenu);
    QFETCH(QStringList, taskMenu);
    rebuild(customerType);
    QCOMPARE(entries(page()->contextMenu(K_JOB)), jobMenu);
    QCOMPARE(entries(page()->contextMenu(K_TASK)), taskMenu);
    for (QAction* action : page()->contextMenu(K_JOB)->actions())
        QVERIFY(action->isSeparator() || !action->isEnabled());
}

void TestJobActions::menuEntriesEmitTheirRequests()
{
    kiln_ui* p = page();
    QMenu* menu = p->contextMenu(K_JOB);
    f->check(K_JOB, {"J10"});
    jobTable()->setCurrentIndex(f->model(K_JOB)->index(f->model(K_JOB)->findRow("J10"), 0));
    p->prepareContextMenu(jobTable());
    QVERIFY(!entry(menu, "Auto-download")->isEnabled());
    f->m_core->slotLatestWebInfo({kiln_general_types::WebInfo{"J10", 1, 0}});
    p->prepareContextMenu(jobTable());
    QVERIFY(entry(menu, "Auto-download")->isEnabled());
    QVERIFY(entry(menu, "Stop")->isEnabled());
    QVERIFY(!entry(menu, "Start")->isEnabled());
    QVERIFY(entry(menu, "Parent Jobs")->isEnabled());

    QSignalSpy checkedJobs(p, &kiln_ui::sigCheckedJobs);
    QSignalSpy refresh(p, &kiln_ui::sigRefreshJobs);
    QSignalSpy parents(p, &kiln_ui::sigParentJobs);
    QSignalSpy duplicate(p, &kiln_ui::sigDuplicateJob);
    QSignalSpy resetFailed(p, qOverload<QString>(&kiln_ui::sigResetFailedFrames));
    QSignalSpy autoDownload(p, &kiln_ui::sigSetAutodownload);
    QSignalSpy current(p, qOverload<int, QModelIndex>(&kiln_ui::sigCurrentJob));
    QSignalSpy frames(p, &kiln_ui::sigGetFrames);
    entry(menu, "Stop")->click();
    entry(menu, "Refresh")->click();
    entry(menu, "Parent Jobs")->click();
    entry(menu, "Duplicate")->click();
    entry(menu, "Reset failed")->click();
    entry(menu, "Auto-download")->click();
    entry(menu, "Preview")->click();
    QCOMPARE(checkedJobs.count(), 1);
    QCOMPARE(checkedJobs.first().first().toInt(), 1002);
    QCOMPARE(refresh.count(), 3); // Refresh itself, and after Reset failed and Auto-download
    QCOMPARE(parents.count(), 1);
    QCOMPARE(duplicate.first().first().toString(), QString("J10"));
    QCOMPARE(resetFailed.first().first().toString(), QString("J10"));
    QCOMPARE(autoDownload.first().first().toString(), QString("J10"));
    QCOMPARE(frames.first().first().toMap().value("job_id").toString(), QString("J10"));
    entry(menu, "Job info")->click();
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.first().first().toInt(), int(HR_JOB_INFO));
    QCOMPARE(p->currentType(), int(K_INFO));
    QVERIFY(!menu->isVisible());
    // A frames request of the job table goes the way of Job info; a Set Priority without checked rows does nothing.
    QAction* info = nullptr;
    for (QAction* action : menu->actions())
        info = action->objectName() == QLatin1String("Job info") ? action : info;
    QVERIFY(info);
    ActionData asked = info->property("user_data").value<ActionData>();
    for (const int req : {int(HR_FRAME), 1016}) {
        asked.nReqId = req;
        info->setProperty("user_data", QVariant::fromValue(asked));
        jobTable()->setCurrentIndex(f->model(K_JOB)->index(f->model(K_JOB)->findRow("J10"), 0));
        entry(menu, "Job info")->click();
    }
    QCOMPARE(current.count(), 2);
    QCOMPARE(current.at(1).first().toInt(), int(HR_FRAME));
    QCOMPARE(refresh.count(), 3);
}

void TestJobActions::menuEntryReachesTheService()
{
    // The Delete entry, confirmed through the message box, deletes the job at the stand-in.
    MessageBoxCapture capture("btn_ok");
    QMenu* menu = page()->contextMenu(K_JOB);
    f->check(K_JOB, {"J30"});
    jobTable()->setCurrentIndex(f->model(K_JOB)->index(f->model(K_JOB)->findRow("J30"), 0));
    page()->prepareContextMenu(jobTable());
    entry(menu, "Delete")->click();
    QCOMPARE(capture.count(), 1);
    QVERIFY(f->waitForRequests("/api/web/v1/job/delete", 1));
    QTRY_COMPARE(f->rowOf(K_JOB, "J30").value("job_status").toInt(), 5);
}

void TestJobActions::rowEntriesFollowTheirJobThroughARefresh_data()
{
    QTest::addColumn<bool>("moved");     ///< a job listed above it left the list
    QTest::addColumn<bool>("automatic"); ///< a refresh after a push event, which keeps the checks
    QTest::addColumn<bool>("listed");    ///< the job is still in the list
    QTest::addRow("the same list") << false << false << true;
    QTest::addRow("the job moved") << true << false << true;
    QTest::addRow("automatic refresh, the job moved") << true << true << true;
    QTest::addRow("the job left the list") << false << false << false;
}

// The job list is refreshed whenever the service or a push event says so, also while a menu is open or a row is
// current: the row entries then act on the job they were opened for, wherever the refresh put it, and on no other;
// nor does the refresh scroll the list back to that job.
void TestJobActions::rowEntriesFollowTheirJobThroughARefresh()
{
    QFETCH(bool, moved);
    QFETCH(bool, automatic);
    QFETCH(bool, listed);
    kiln_ui* p = page();
    kiln_model* jobs = f->model(K_JOB);
    QTableView* table = jobTable();
    p->resize(900, 400);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p));
    const int before = jobs->findRow("J10");
    QVERIFY(before >= 0);
    table->setCurrentIndex(jobs->index(before, 2));
    // Scrolled away from the row, as far as the shorter list still allows.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() - 1);
    const int scrolled = table->verticalScrollBar()->value();
    QVERIFY(scrolled > before + 1);
    p->prepareContextMenu(table);

    const QString above = jobs->rowKey(0);
    QVERIFY(above != "J10");
    QJsonArray listedJobs;
    for (const QJsonValue& value : localfarm::RenderJobRoutes::demoJobs()) {
        const QString id = value.toObject().value("job_id").toString();
        if ((listed || id != "J10") && (!moved || id != above))
            listedJobs.append(value);
    }
    f->m_farm.setJobs(listedJobs);
    if (automatic)
        p->slotAutoRefresh();
    QSignalSpy refreshed(jobs, &QAbstractItemModel::modelReset);
    f->services()->slotRefreshJobs();
    QVERIFY(refreshed.wait(kiln_test::kEventBoundMs));
    QCOMPARE(jobs->findRow("J10") >= 0, listed);
    QCOMPARE(jobs->findRow("J10") != before, moved || !listed);

    QSignalSpy duplicate(p, &kiln_ui::sigDuplicateJob);
    QPushButton* duplicateEntry = entry(p->contextMenu(K_JOB), "Duplicate");
    QVERIFY(duplicateEntry->isEnabled());
    duplicateEntry->click();
    QCOMPARE(table->verticalScrollBar()->value(), scrolled);
    if (!listed) {
        QVERIFY(!table->currentIndex().isValid());
        QCOMPARE(duplicate.count(), 0);
        return;
    }
    QCOMPARE(table->currentIndex(), jobs->index(jobs->findRow("J10"), 2));
    QCOMPARE(duplicate.count(), 1);
    QCOMPARE(duplicate.first().first().toString(), QString("J10"));
}

void TestJobActions::taskLogEntrySendsTheRequest()
{
    kiln_model* jobs = f->model(K_JOB);
    page()->findChild<QPushButton*>("btnFrame")->click();
    f->services()->slotCurrentJob(HR_FRAME, jobs->index(jobs->findRow("J10"), 0));
    QTRY_COMPARE(f->model(K_TASK)->rowCount(), 4);
    auto* lower = page()->findChild<QTableView*>("tbvInfo");
    lower->setCurrentIndex(f->model(K_TASK)->index(1, 0));
    f->check(K_TASK, {"J10T1"});
    page()->prepareContextMenu(lower);
    QMenu* menu = page()->contextMenu(K_TASK);
    QVERIFY(entry(menu, "Task Log")->isEnabled());
    QString shown = "not shown";
    RenderFixture::onNextModal("kiln_frame_log", [&shown](QWidget* dialog) {
        shown = static_cast<kiln_frame_log*>(dialog)->text();
        dialog->close();
    });
    entry(menu, "Task Log")->click();
    QVERIFY(!page()->taskLogRequest().isEmpty());
    QVERIFY(f->waitForRequests("/api/web/v1/task/log", 1));
    QTRY_VERIFY(shown.startsWith("task J10T1"));
    QSignalSpy skip(page(), &kiln_ui::sigCheckedFrames);
    entry(menu, "Skip")->click();
    QCOMPARE(skip.first().first().toInt(), int(HR_FRAME_SKIP));
}

void TestJobActions::toolBarButtons()
{
    kiln_ui* p = page();
    QSignalSpy checkedJobs(p, &kiln_ui::sigCheckedJobs);
    QSignalSpy refresh(p, &kiln_ui::sigRefreshJobs);
    p->findChild<QPushButton*>("btn_refresh")->click();
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(checkedJobs.count(), 0);
    p->findChild<QPushButton*>("btn_stop")->click();
    QCOMPARE(checkedJobs.last().first().toInt(), 1002);
    MessageBoxCapture capture("btn_cancel");
    p->findChild<QPushButton*>("btn_restart")->click();
    QCOMPARE(capture.count(), 1);
    QCOMPARE(checkedJobs.count(), 1);
    QCOMPARE(p->findChild<QPushButton*>("btn_download")->toolTip(),
             QString("Only completed frames will be downloaded"));
}

void TestJobActions::filterButtons()
{
    rebuild("2");
    kiln_ui* p = page();
    kiln_model* model = f->model(K_JOB);
    const auto condition = [model] {
        return model->headerData(0, Qt::Horizontal, ROLE_FILTER_CONDITIONS).toMap().value("job_status").toString();
    };
    auto* waiting = p->findChild<QPushButton*>("btn_waiting");
    waiting->click();
    QStringList statuses = condition().split(',');
    std::sort(statuses.begin(), statuses.end());
    QCOMPARE(statuses, (QStringList{"0", "6"}));
    waiting->click();
    QCOMPARE(condition(), QString());
    QSignalSpy filterChanged(model, &kiln_model::sigCurrentFilterChanged);
    p->findChild<QPushButton*>("btn_filters")->click();
    QCOMPARE(filterChanged.count(), 0);
    // The header's status menu set 0, 6 and 7: Waiting and Failed light up.
    model->setHeaderData(4, Qt::Horizontal, "0,6,7", ROLE_FILTER_CONDITIONS);
    p->slotCurrentFilterChanged(K_JOB);
    QVERIFY(waiting->isChecked());
    QVERIFY(p->findChild<QPushButton*>("btn_failed")->isChecked());
    QVERIFY(!p->findChild<QPushButton*>("btn_paused")->isChecked());
    p->findChild<QPushButton*>("btn_paused")->click();
    statuses = condition().split(',');
    std::sort(statuses.begin(), statuses.end());
    QCOMPARE(statuses, (QStringList{"0", "2", "7"}));
}

void TestJobActions::openFolderPaths_data()
{
    QTest::addColumn<int>("customerType");
    QTest::addColumn<QString>("outputDir");
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<QString>("expected");
    QTest::addRow("customer type 1") << 1 << "x/images/p/q" << false << "A/p/q_17";
    QTest::addRow("customer type 0") << 0 << "x/images/p/q" << false << "A/p/q";
    QTest::addRow("customer type 0 with the pattern") << 0 << "x/images/p/q" << true << "A-17-p/q-mine";
    QTest::addRow("customer type 2 keeps the service's folder") << 2 << "/data/out" << false << "data/out";
    QTest::addRow("unknown customer type") << 4 << "x/images/p/q" << false << "<none>";
    QTest::addRow("no images part opens the base folder") << 0 << "x/y" << false << "A/";
    QTest::addRow("climbing out is refused") << 0 << "x/images/../../etc" << false << "<none>";
    QTest::addRow("a drive part is refused") << 2 << "C:/Windows" << false << "<none>";
}

void TestJobActions::openFolderPaths()
{
    QFETCH(int, customerType);
    QFETCH(QString, outputDir);
    QFETCH(bool, suffix);
    QFETCH(QString, expected);
    kiln_general_types::GeneralSet settings;
    settings.downloadpathsuffix = suffix;
    settings.defaultdownloadpathsuffix = "Server Name-Task Id-Task Name-Customize";
    settings.custompath = "mine";
    bool ok = false;
    const QString path = kiln_open_folder::localPath({{"output_dir", outputDir}, {"job_increasement", "17"}}, "A",
                                                     customerType, settings, &ok);
    QCOMPARE(ok ? path : QString("<none>"), expected);
}

KILN_TEST_MAIN(TestJobActions)
#include "TestJobActions.moc"
