#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "KILNWebsocket.h"
#include "PushServer.h"
#include "RenderFixture.h"
#include "kiln_clientid.h"
#include "kiln_testmain.h"

namespace {

QString pushed(const QString& name, const QJsonObject& data, const QJsonObject& top = {})
{
    QJsonObject root = top;
    root.insert("event", name);
    root.insert("data", data);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace

/// Pushed job events: download requests, refreshes, and the stand-in's push channel end to end.
class TestJobEvents final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void eventsToDownloadRequests_data();
    void eventsToDownloadRequests();
    void oneTimeDownloadRecord();
    void statusEventsRefresh_data();
    void statusEventsRefresh();
    void burstRefreshesOncePerInterval();
    void pushedEventsUpdateTheTableAndDownload();
    void watchedJobsReplaceEachOther();

private:
    std::unique_ptr<RenderFixture> f;
};

void TestJobEvents::init()
{
    f = std::make_unique<RenderFixture>();
    QVERIFY(f->login());
}

void TestJobEvents::cleanup()
{
    f.reset();
}

void TestJobEvents::eventsToDownloadRequests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("downloads");
    QTest::addColumn<QStringList>("taskListings");
    QTest::addColumn<int>("jobListings");
    const QString cb = "{\"x\":1}";
    QTest::addRow("cached output with two download ids") << pushed(
        "output_cached", {{"job_id", "J1"}, {"callback_data", cb}}, {{"download_ids", QJsonArray{"d1", "d2"}}})
                                                         << 0 << QStringList{"d1", "d2"} << 0;
    QTest::addRow("cached output without download ids")
        << pushed("output_cached", {{"job_id", "J1"}, {"callback_data", cb}}) << 0 << QStringList{} << 1;
    QTest::addRow("event name differing in case")
        << pushed("Output_Cached", {{"job_id", "J1"}, {"callback_data", cb}}, {{"download_ids", QJsonArray{"d1"}}}) << 0
        << QStringList{} << 1;
    QTest::addRow("other event with callback data")
        << pushed("task_finished", {{"job_id", "J1"}, {"callback_data", cb}}) << 0 << QStringList{} << 1;
    QTest::addRow("no callback data, tasks listed")
        << pushed("task_finished", {{"job_id", "J1"}}, {{"task_ids", QJsonArray{"t1", "t2"}}}) << 1 << QStringList{}
        << 0;
    QTest::addRow("no callback data, no tasks")
        << pushed("task_finished", {{"job_id", "J1"}}) << 0 << QStringList{} << 0;
    QTest::addRow("task ids inside data are not read")
        << pushed("task_finished", {{"job_id", "J1"}, {"task_ids", QJsonArray{"t1"}}}) << 0 << QStringList{} << 0;
    QTest::addRow("not JSON") << QString("{broken") << 0 << QStringList{} << 0;
}

void TestJobEvents::eventsToDownloadRequests()
{
    QFETCH(QString, text);
    QFETCH(int, downloads);
    QFETCH(QStringList, taskListings);
    QFETCH(int, jobListings);
    kiln_rendercore* core = f->m_core.get();
    QSignalSpy download(core, &kiln_rendercore::sigDownloadJobs);
    QSignalSpy tasks(core, &kiln_rendercore::sigGetTasksDownloadFiles);
    QSignalSpy jobs(core, qOverload<QString, QVariant>(&kiln_rendercore::sigGetDownloadFiles));
    QSignalSpy log(core, &kiln_rendercore::sigWriteLog);
    core->slotJobStatusChanged(text);
    QCOMPARE(download.count(), downloads);
    QCOMPARE(jobs.count(), jobListings);
    QStringList listed;
    for (const QList<QVariant>& call : tasks) {
        listed << call.at(1).toString();
        QCOMPARE(call.at(0).toString(), QString("J1"));
        QCOMPARE(call.at(2).toMap(), (QVariantMap{{"x", 1}}));
    }
    QCOMPARE(listed, taskListings);
    QCOMPARE(log.count(), downloads + taskListings.size());
    if (!taskListings.isEmpty())
        QVERIFY(log.first().at(2).toString().endsWith("total=2 "));
    if (jobListings)
        QCOMPARE(jobs.first().at(1).toMap(), (QVariantMap{{"x", 1}}));
}

void TestJobEvents::oneTimeDownloadRecord()
{
    kiln_rendercore* core = f->m_core.get();
    kiln_general_types::AuthSet::LoginInfo login;
    login.UserName = "demo";
    login.Password = "secret-pass";
    login.Token = "secret-token";
    core->slotLogin(login);
    QSignalSpy download(core, &kiln_rendercore::sigDownloadJobs);
    QSignalSpy log(core, &kiln_rendercore::sigWriteLog);
    core->slotJobStatusChanged(
        pushed("task_finished", {{"job_id", "J1"}, {"job_name", "a.max"}, {"auto_download", "1"}, {"tag_id", "T"}},
               {{"task_ids", QJsonArray{"t1", "t2"}}}));
    QCOMPARE(download.count(), 1);
    const QVariantMap record = download.first().at(1).toList().first().toMap();
    QCOMPARE(record.value("task_id").toStringList(), (QStringList{"t1", "t2"}));
    QCOMPARE(record.value("task_source"), QVariant(0));
    QCOMPARE(record.value("auto_download"), QVariant(1));
    QVERIFY(!record.contains("req_job"));
    QVERIFY(record.contains("output_dir"));
    QCOMPARE(download.first().at(2).toBool(), false);
    // The log line names the job, never the log-in.
    const QString line = log.first().at(2).toString();
    QVERIFY(line.startsWith("DownloadJobs request onetime job=J1 name=a.max tasks=2["));
    QVERIFY(!line.contains("secret"));
}

void TestJobEvents::statusEventsRefresh_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refreshes");
    QTest::addRow("task event") << pushed("task_finished", {{"job_id", "J1"}}) << true;
    QTest::addRow("not JSON still refreshes") << QString("nonsense") << true;
    QTest::addRow("cached output is only logged") << pushed("output_cached", {{"job_id", "J1"}}) << false;
}

void TestJobEvents::statusEventsRefresh()
{
    QFETCH(QString, text);
    QFETCH(bool, refreshes);
    kiln_rendercore* core = f->m_core.get();
    core->slotLogin({});
    QVERIFY(f->loadAllJobs());
    kiln_model* jobs = f->model(K_JOB);
    core->services()->slotCurrentJob(HR_FRAME, jobs->index(jobs->findRow("J10"), 0));
    QTRY_COMPARE(f->model(K_TASK)->rowCount(), 4);
    QSignalSpy autoRefresh(core, &kiln_rendercore::sigAutoRefresh);
    QSignalSpy refresh(core, &kiln_rendercore::sigRefreshJobs);
    const int taskLists = f->m_farm.http().requestCount("/api/web/v1/task/list");
    // Delivered from the push channel's thread, as the main window connects it.
    QThread* worker = QThread::create([core, text] { core->slotWebsocketStatusChanged(text); });
    worker->start();
    QVERIFY(worker->wait(kiln_test::kEventBoundMs));
    delete worker;
    QTest::qWait(100);
    QCOMPARE(autoRefresh.count(), refreshes ? 1 : 0);
    QCOMPARE(refresh.count(), refreshes ? 1 : 0);
    if (refreshes)
        QVERIFY(f->waitForRequests("/api/web/v1/task/list", taskLists + 1));
    else
        QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/task/list"), taskLists);
}

void TestJobEvents::burstRefreshesOncePerInterval()
{
    kiln_rendercore* core = f->m_core.get();
    core->setPushRefreshInterval(100);
    QSignalSpy refresh(core, &kiln_rendercore::sigRefreshJobs);
    QElapsedTimer clock;
    clock.start();
    QThread* worker = QThread::create([core] {
        for (int i = 0; i < 200; ++i) {
            core->slotWebsocketStatusChanged(pushed("task_finished", {{"job_id", "J1"}}));
            QThread::usleep(2500);
        }
    });
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), kiln_test::kEventBoundMs);
    delete worker;
    QTest::qWait(250);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(refresh.count() >= 2);
    QVERIFY2(refresh.count() <= elapsed / 100 + 2, qPrintable(QString::number(refresh.count())));
}

void TestJobEvents::pushedEventsUpdateTheTableAndDownload()
{
    kiln_rendercore* core = f->m_core.get();
    core->setPushRefreshInterval(50);
    QVERIFY(f->loadAllJobs());
    QCOMPARE(f->rowOf(K_JOB, "J10").value("job_task_finished").toInt(), 1);
    const QString token = f->answers("login").last().doc.value("data").toObject().value("token").toString();
    QVERIFY(!token.isEmpty());
    KILNWebsocket channel(f->m_farm.push().url(), localfarm::LocalFarm::demoUser(), token, kiln_clientid::current(),
                          "local");
    channel.setDeliveryInterval(50);
    connect(&channel, &KILNWebsocket::sigReceived, core, &kiln_rendercore::slotJobStatusChanged, Qt::DirectConnection);
    connect(&channel, &KILNWebsocket::sigStatusChanged, core, &kiln_rendercore::slotWebsocketStatusChanged,
            Qt::DirectConnection);
    connect(&channel, &KILNWebsocket::sigLatestWebInfo, core, &kiln_rendercore::slotLatestWebInfo);
    QSignalSpy download(core, &kiln_rendercore::sigDownloadJobs);
    channel.onInit();
    QTRY_COMPARE_WITH_TIMEOUT(f->m_farm.push().clientCount(), 1, kiln_test::kEventBoundMs);

    const int lists = f->m_farm.http().requestCount("/api/web/v1/job/list");
    QVERIFY(f->m_farm.renderJobs().finishTask("J10T1"));
    QTRY_COMPARE_WITH_TIMEOUT(download.count(), 1, kiln_test::kEventBoundMs);
    const QVariantMap record = download.first().at(1).toList().first().toMap();
    QCOMPARE(record.value("job_id").toString(), QString("J10"));
    QCOMPARE(record.value("task_id").toStringList(), QStringList{"J10T1"});
    QVERIFY(f->waitForRequests("/api/web/v1/job/list", lists + 1));
    QTRY_COMPARE(f->rowOf(K_JOB, "J10").value("job_task_finished").toInt(), 2);
}

void TestJobEvents::watchedJobsReplaceEachOther()
{
    kiln_rendercore* core = f->m_core.get();
    core->slotLatestWebInfo({{"J1", 1, 0}, {"J2", 1, 2}});
    QVERIFY(core->isWatched("J1"));
    QVERIFY(core->isAutoDownloadWatched("J1"));
    QVERIFY(core->isWatched("J2"));
    QVERIFY(!core->isAutoDownloadWatched("J2"));
    core->slotLatestWebInfo({});
    QVERIFY(!core->isWatched("J1"));
}

KILN_TEST_MAIN(TestJobEvents)
#include "TestJobEvents.moc"
