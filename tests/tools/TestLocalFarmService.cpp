#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "AdRoutes.h"
#include "FarmRenderer.h"
#include "HttpServer.h"
#include "LocalFarm.h"
#include "ProjectRoutes.h"
#include "DemoRequest.h"
#include "TarnStorage.h"
#include "kiln_testmain.h"

/// The stand-in service as the run command starts it: a program without a GUI application, whose storage folder
/// outlives it. Previews, job numbering across restarts, the records the job list shows and the file check.
class TestLocalFarmService final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void previewsAnswerWithoutAGuiApplication_data();
    void previewsAnswerWithoutAGuiApplication();
    void restartedServiceNumbersAfterItsStoredJobs_data();
    void restartedServiceNumbersAfterItsStoredJobs();
    void submittedJobCarriesTheListedFields();
    void strictJobListShowsOnlyWhatThePageReads_data();
    void strictJobListShowsOnlyWhatThePageReads();
    void fileCheckOfHeldFilesEndsAtTheFirstPoll();
    void advertisementImagesDifferWithoutAMark();
    void demoProjectsNameAListedPool();

private:
    void startFarm();
    QByteArray callRaw(const QString& method, const QString& path, QList<QPair<QString, QString>> params = {});
    QJsonObject call(const QString& method, const QString& path, QList<QPair<QString, QString>> params = {});
    QString submit();
    QJsonObject listedJob(const QString& id);

    std::unique_ptr<QTemporaryDir> m_storage; ///< outlives a restart of the service
    std::unique_ptr<localfarm::LocalFarm> m_farm;
    QString m_token;
};

void TestLocalFarmService::init()
{
    m_storage = std::make_unique<QTemporaryDir>();
    QVERIFY(m_storage->isValid());
    startFarm();
}

void TestLocalFarmService::cleanup()
{
    m_farm.reset();
    m_storage.reset();
}

void TestLocalFarmService::startFarm()
{
    m_farm = std::make_unique<localfarm::LocalFarm>();
    QVERIFY(m_farm->start());
    QVERIFY(m_farm->startTarnStorage(0, m_storage->path()));
    m_farm->renderer().stop(); // the test drives the clock itself
    m_farm->setProjects(QJsonArray{QJsonObject{
        {"tag_id", "p1"},
        {"tag_name", "Interior"},
        {"tag_settings", QString(R"({"soft_version":"3ds Max 2020"})")},
    }});
    const QJsonObject login = call("POST", "/api/web/v1/user/login", {{"username", "demo"}, {"password", "demo123"}});
    m_token = login.value("data").toObject().value("token").toString();
    QVERIFY(!m_token.isEmpty());
}

QByteArray TestLocalFarmService::callRaw(const QString& method, const QString& path,
                                         QList<QPair<QString, QString>> params)
{
    return demoRequest(*m_farm, m_token, method, path, params);
}

QJsonObject TestLocalFarmService::call(const QString& method, const QString& path,
                                       QList<QPair<QString, QString>> params)
{
    return QJsonDocument::fromJson(callRaw(method, path, params)).object();
}

QString TestLocalFarmService::submit()
{
    const QString folder = m_farm->tarnStorage().userFolder("demo");
    QFile scene(folder + "/shot.max");
    if (!scene.exists() && (!scene.open(QIODevice::WriteOnly) || scene.write("scene") != 5))
        return QString();
    scene.close();
    const QJsonObject job{{"scene_file", "/shot.max"}, {"job_name", "shot.max"}, {"tag_id", "p1"}, {"priority", 50}};
    const QJsonObject reply =
        call("POST", "/api/web/v1/job/submit",
             {{"job", QJsonDocument(job).toJson(QJsonDocument::Compact)}, {"company_user", "demo"}});
    return reply.value("data").toObject().value("job_ids").toArray().at(0).toString();
}

QJsonObject TestLocalFarmService::listedJob(const QString& id)
{
    const QJsonArray jobs = call("GET", "/api/web/v1/job/list").value("data").toObject().value("jobs").toArray();
    for (const QJsonValue& job : jobs) {
        if (job.toObject().value("job_id").toString() == id)
            return job.toObject();
    }
    return {};
}

void TestLocalFarmService::previewsAnswerWithoutAGuiApplication_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("idKey");
    QTest::addColumn<QString>("urlKey");
    QTest::addRow("rendering task's screen") << "/api/web/v1/task/capture_screen"
                                             << "task_id"
                                             << "img";
    QTest::addRow("rendering task's progress") << "/api/web/v1/task/capture_screen"
                                               << "task_id"
                                               << "progress_img";
    QTest::addRow("job's split images") << "/api/web/v1/job/preview_split_images"
                                        << "job_id"
                                        << "src";
}

void TestLocalFarmService::previewsAnswerWithoutAGuiApplication()
{
    QFETCH(QString, path);
    QFETCH(QString, idKey);
    QFETCH(QString, urlKey);
    QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    const QString jobId = submit();
    QVERIFY(!jobId.isEmpty());
    m_farm->renderer().tick(); // the first task renders
    const QString id = idKey == "task_id" ? jobId + "T1" : jobId;
    const QJsonValue data = call("GET", path, {{idKey, id}}).value("data");
    const QJsonObject answer = data.isArray() ? data.toArray().at(0).toObject() : data.toObject();
    const QUrl url(answer.value(urlKey).toString());
    QVERIFY2(url.isValid() && !url.path().isEmpty(), qPrintable(QJsonDocument(answer).toJson()));
    QImage image;
    QVERIFY(image.loadFromData(callRaw("GET", url.path()), "PNG"));
    QVERIFY(!image.isNull());
}

void TestLocalFarmService::restartedServiceNumbersAfterItsStoredJobs_data()
{
    QTest::addColumn<bool>("rendered");
    QTest::addRow("first job rendered") << true;
    QTest::addRow("first job only submitted") << false;
}

void TestLocalFarmService::restartedServiceNumbersAfterItsStoredJobs()
{
    QFETCH(bool, rendered);
    const QString first = submit();
    QVERIFY(!first.isEmpty());
    for (int i = 0; rendered && i < 4; ++i)
        m_farm->renderer().tick();
    m_farm.reset();
    startFarm();
    const QString second = submit();
    QVERIFY(!second.isEmpty());
    QVERIFY2(second.toLongLong() > first.toLongLong(), qPrintable(first + " then " + second));
    // A folder left from before the counter (an older storage) counts as well.
    QVERIFY(QDir().mkpath(m_farm->tarnStorage().userFolder("demo") + "/output/400000"));
    QCOMPARE(submit(), QString("400001"));
}

void TestLocalFarmService::submittedJobCarriesTheListedFields()
{
    const QString id = submit();
    QVERIFY(!id.isEmpty());
    QJsonObject job = listedJob(id);
    QCOMPARE(job.value("tag_name").toString(), QString("Interior"));
    QCOMPARE(job.value("job_type").toString(), QString("3ds Max 2020"));
    QCOMPARE(job.value("job_cost_unit").toString(), QString("Credit"));
    QCOMPARE(job.value("job_cost").toString(), QString("0.00"));
    QVERIFY(job.contains("job_end_time") && job.value("job_end_time").toString().isEmpty());
    QVERIFY(!job.value("job_submit_time").toString().isEmpty());

    for (int i = 0; i < 4; ++i) // three frames: start, then one finished per tick
        m_farm->renderer().tick();
    job = listedJob(id);
    QCOMPARE(job.value("job_status").toInt(), 4);
    QCOMPARE(job.value("job_cost").toString(), QString("1.50"));
    QVERIFY(QDateTime::fromString(job.value("job_end_time").toString(), "yyyy-MM-dd hh:mm:ss").isValid());
    const QJsonArray tasks =
        call("GET", "/api/web/v1/task/list", {{"job_id", id}}).value("data").toObject().value("tasks").toArray();
    QCOMPARE(tasks.size(), 3);
    for (const QJsonValue& value : tasks) {
        const QJsonObject task = value.toObject();
        QVERIFY(!task.value("task_start_time").toString().isEmpty());
        QVERIFY(!task.value("task_end_time").toString().isEmpty());
        QCOMPARE(task.value("task_cost").toString(), QString("0.50"));
    }
}

void TestLocalFarmService::strictJobListShowsOnlyWhatThePageReads_data()
{
    QTest::addColumn<bool>("strict");
    QTest::addRow("plain") << false;
    QTest::addRow("strict") << true;
}

// In strict mode a job-list row holds only what the render-job page's columns, filters and operations read; the
// scene file and the submitted settings are in the job's information alone, as the service gives them.
void TestLocalFarmService::strictJobListShowsOnlyWhatThePageReads()
{
    QFETCH(bool, strict);
    m_farm->setStrict(strict);
    const QString id = submit();
    QVERIFY(!id.isEmpty());
    const QJsonObject job = listedJob(id);
    QVERIFY(!job.isEmpty());
    const QSet<QString> pageReads{// the columns
                                  "tag_id", "tag_name", "job_increasement", "job_type", "job_name", "job_task_assigned",
                                  "job_task_failed", "job_task_left", "job_task_finished", "job_status",
                                  "job_submit_time", "job_end_time", "job_cost", "job_cost_unit", "layers",
                                  "company_user", "camera_name", "job_priority",
                                  // the model's flags, colours and checked-job records
                                  "job_id", "is_timeout", "rel_job_id", "has_child", "auto_download",
                                  "prerender_auto_continue", "stype", "output_dir",
                                  // the row menu's operations
                                  "render_path", "job_business_type", "is_split_render"};
    QStringList others;
    for (const QString& key : job.keys()) {
        if (!pageReads.contains(key))
            others << key;
    }
    QCOMPARE(job.contains("scene_file"), !strict);
    QCOMPARE(others.isEmpty(), strict);
    // What the columns show is there in both modes.
    for (const char* key : {"job_increasement", "tag_name", "job_status", "job_submit_time", "job_task_left"})
        QVERIFY2(job.contains(QLatin1String(key)), key);
    const QJsonObject info = call("GET", "/api/web/v1/job/info", {{"job_id", id}}).value("data").toObject();
    QCOMPARE(info.value("scene_file").toString(), QString("/shot.max"));
}

void TestLocalFarmService::fileCheckOfHeldFilesEndsAtTheFirstPoll()
{
    const QString folder = m_farm->tarnStorage().userFolder("demo");
    QFile held(folder + "/held.bin");
    QVERIFY(held.open(QIODevice::WriteOnly));
    QCOMPARE(held.write("12345"), qint64(5));
    held.close();
    const QJsonObject started = call("POST", "/api/web/v1/file/async_check",
                                     {{"files[0][id]", "a"},
                                      {"files[0][path]", "/held.bin"},
                                      {"files[0][size]", "5"},
                                      {"files[1][id]", "b"},
                                      {"files[1][path]", "/missing.bin"},
                                      {"files[1][size]", "5"}});
    const QString id = started.value("data").toObject().value("id").toString();
    QVERIFY(!id.isEmpty());
    const QJsonObject item =
        call("GET", "/api/web/v1/file/async_check_list", {{"id[0]", id}}).value("data").toArray().at(0).toObject();
    QCOMPARE(item.value("status").toInt(), 2);
    const QJsonArray files = item.value("files").toArray();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0).toObject().value("check").toBool(), true);
    QCOMPARE(files.at(1).toObject().value("check").toBool(), false);
}

void TestLocalFarmService::advertisementImagesDifferWithoutAMark()
{
    // More images than colours: a later round of the same colour differs as well.
    const int count = 9;
    m_farm->ads().setAdvertisement("3.0", count);
    QSet<QRgb> shades;
    for (int i = 0; i < count; ++i) {
        QImage image;
        QVERIFY(image.loadFromData(callRaw("GET", QString("/ad/ad%1.png").arg(i + 1)), "PNG"));
        QCOMPARE(image.size(), QSize(24, 40));
        // The client scales the picture up: any pixel of its own would show as a mark.
        const QRgb shade = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(image.pixel(x, y) == shade, qPrintable(QString("image %1 at %2,%3").arg(i).arg(x).arg(y)));
        }
        shades.insert(shade);
    }
    QCOMPARE(shades.size(), count);
}

void TestLocalFarmService::demoProjectsNameAListedPool()
{
    m_farm->setProjects(localfarm::ProjectRoutes::demoProjects());
    QSet<QString> pools;
    for (const QJsonValue& pool : call("GET", "/api/web/v1/pool/list").value("data").toArray())
        pools.insert(pool.toObject().value("pool_id").toString());
    const QJsonArray projects = call("GET", "/api/web/v1/project/list").value("data").toArray();
    QCOMPARE(projects.size(), 5);
    for (const QJsonValue& project : projects) {
        const QJsonObject settings =
            QJsonDocument::fromJson(project.toObject().value("tag_settings").toString().toUtf8()).object();
        const QString pool = settings.value("tag_pool").toString();
        QVERIFY2(pools.contains(pool), qPrintable(project.toObject().value("tag_name").toString() + ": " + pool));
    }
}

KILN_TEST_GUILESS_MAIN(TestLocalFarmService)
#include "TestLocalFarmService.moc"
