#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include "FarmRenderer.h"
#include "HttpServer.h"
#include "LocalFarm.h"
#include "RenderJobRoutes.h"
#include "DemoRequest.h"
#include "TarnStorage.h"
#include "kiln_testmain.h"

using localfarm::HttpRequest;

/// The stand-in's render nodes: submissions checked against the storage, extraction with 7-Zip, tasks on a clock
/// and the frames they leave.
class TestFarmRenderer final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void submissionNeedsTheSceneInTheStorage_data();
    void submissionNeedsTheSceneInTheStorage();
    void submittedJobCarriesItsJobType_data();
    void submittedJobCarriesItsJobType();
    void jobInformationShowsWhatWasSubmitted_data();
    void jobInformationShowsWhatWasSubmitted();
    void duplicateAnswersEachJobsOwnResult();
    void clockRendersEveryFrameAndPushesEvents();
    void severalTasksOfAJobRenderAtOnce();
    void stoppedJobDoesNotAdvance();
    void listedFramesAreWhole();
    void extractionUnpacksThePackage_data();
    void extractionUnpacksThePackage();
    void regionsNameTheStorage();
    void servicePathsStayInTheStorage_data();
    void servicePathsStayInTheStorage();

private:
    QJsonObject call(const QString& method, const QString& path, QList<QPair<QString, QString>> params);
    QString submit(const QString& sceneFile, const QString& tagId = QString(), const QJsonObject& settings = {});
    QJsonArray listed(const QString& path, const QString& key, const QString& jobId = QString());
    QString userFolder() { return m_farm->tarnStorage().userFolder(QStringLiteral("demo")); }

    std::unique_ptr<localfarm::LocalFarm> m_farm;
    QString m_token;
    QStringList m_events;
};

void TestFarmRenderer::init()
{
    m_farm = std::make_unique<localfarm::LocalFarm>();
    QVERIFY(m_farm->start());
    QVERIFY(m_farm->startTarnStorage());
    // The test drives the clock itself.
    m_farm->renderer().stop();
    m_events.clear();
    const QJsonObject login = call("POST", "/api/web/v1/user/login", {{"username", "demo"}, {"password", "demo123"}});
    m_token = login.value("data").toObject().value("token").toString();
    QVERIFY(!m_token.isEmpty());
}

void TestFarmRenderer::cleanup()
{
    m_farm.reset();
}

QJsonObject TestFarmRenderer::call(const QString& method, const QString& path, QList<QPair<QString, QString>> params)
{
    return QJsonDocument::fromJson(demoRequest(*m_farm, m_token, method, path, params)).object();
}

QString TestFarmRenderer::submit(const QString& sceneFile, const QString& tagId, const QJsonObject& settings)
{
    QJsonObject job{
        {"scene_file", sceneFile}, {"job_name", "shot.max"}, {"auto_download", 1}, {"priority", 50}, {"tag_id", tagId}};
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
        job.insert(it.key(), it.value());
    const QJsonObject reply =
        call("POST", "/api/web/v1/job/submit",
             {{"job", QJsonDocument(job).toJson(QJsonDocument::Compact)}, {"company_user", "demo"}});
    if (reply.value("ret").toInt() != 0)
        return QString();
    return reply.value("data").toObject().value("job_ids").toArray().at(0).toString();
}

QJsonArray TestFarmRenderer::listed(const QString& path, const QString& key, const QString& jobId)
{
    QList<QPair<QString, QString>> params;
    if (!jobId.isEmpty())
        params << qMakePair(QStringLiteral("job_id"), jobId);
    return call("GET", path, params).value("data").toObject().value(key).toArray();
}

void TestFarmRenderer::submissionNeedsTheSceneInTheStorage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("present") << "D/scenes/shot.max"
                             << "/D/scenes/shot.max" << true;
    QTest::addRow("under the log-in root") << "D/scenes/shot.max"
                                           << "/studio_demo/D/scenes/shot.max" << true;
    QTest::addRow("backslashes") << "D/scenes/shot.max"
                                 << "\\D\\scenes\\shot.max" << true;
    QTest::addRow("missing") << "D/scenes/other.max"
                             << "/D/scenes/shot.max" << false;
    QTest::addRow("climbing out") << "D/scenes/shot.max"
                                  << "/D/../../demo/D/scenes/shot.max" << false;
    QTest::addRow("a folder") << "D/scenes/shot.max"
                              << "/D/scenes" << false;
}

void TestFarmRenderer::submissionNeedsTheSceneInTheStorage()
{
    QFETCH(QString, stored);
    QFETCH(QString, named);
    QFETCH(bool, accepted);
    const QString file = userFolder() + "/" + stored;
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile scene(file);
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.write("scene");
    scene.close();

    const QString id = submit(named);
    QCOMPARE(!id.isEmpty(), accepted);
    if (!accepted)
        return;
    const QJsonArray tasks = listed("/api/web/v1/task/list", "tasks", id);
    QCOMPARE(tasks.size(), 3);
    for (const QJsonValue& task : tasks)
        QCOMPARE(task.toObject().value("task_status").toInt(), 0);
}

void TestFarmRenderer::submittedJobCarriesItsJobType_data()
{
    QTest::addColumn<QString>("sceneFile");
    QTest::addColumn<QString>("tagId");
    QTest::addColumn<QString>("jobType");
    QTest::addRow("project's software") << "shot.max"
                                        << "p-max"
                                        << "3ds Max 2022";
    QTest::addRow("project without software") << "shot.mb"
                                              << "p-bare"
                                              << "Maya";
    QTest::addRow("no such project") << "shot.hip"
                                     << "p-gone"
                                     << "Houdini";
}

// The client lists a job's tasks and information only for a row with a job type.
void TestFarmRenderer::submittedJobCarriesItsJobType()
{
    QFETCH(QString, sceneFile);
    QFETCH(QString, tagId);
    QFETCH(QString, jobType);
    const QJsonObject settings{{"soft_version", "3ds Max 2022"}};
    m_farm->setProjects(
        {QJsonObject{{"tag_id", "p-max"},
                     {"tag_settings", QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact))}},
         QJsonObject{{"tag_id", "p-bare"}, {"tag_settings", "{}"}}});
    QFile scene(userFolder() + "/" + sceneFile);
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.close();
    const QString id = submit("/" + sceneFile, tagId);
    QVERIFY(!id.isEmpty());

    QJsonObject listedJob;
    for (const QJsonValue& job : listed("/api/web/v1/job/list", "jobs")) {
        if (job.toObject().value("job_id").toString() == id)
            listedJob = job.toObject();
    }
    QCOMPARE(listedJob.value("job_type").toString(), jobType);
    const QJsonObject info = call("GET", "/api/web/v1/job/info", {{"job_id", id}, {"job_type", jobType}});
    QCOMPARE(info.value("data").toObject().value("job_type").toString(), jobType);
}

void TestFarmRenderer::jobInformationShowsWhatWasSubmitted_data()
{
    QTest::addColumn<QJsonObject>("submitted");
    QTest::addColumn<QJsonObject>("shown");
    const QJsonObject beauty{{"name", "beauty"},
                             {"renderer", "arnold"},
                             {"image_format", "exr"},
                             {"image_width", 1920},
                             {"image_height", 1080},
                             {"start_frame", 1},
                             {"stop_frame", 10},
                             {"filename_prefix", "<Scene>/<RenderLayer>"},
                             {"cameras", QJsonArray{QJsonObject{{"name", "persp"}}}}};
    QTest::addRow("layers") << QJsonObject{{"layers", QJsonArray{beauty, QJsonObject{{"name", "shadow"}}}}}
                            << QJsonObject{{"layer_name", "beauty,shadow"},
                                           {"camera_name", "persp"},
                                           {"renderer", "arnold"},
                                           {"image_format", "exr"},
                                           {"image_size", "1920*1080"},
                                           {"frame_list", "1-10"},
                                           {"filename_prefix", "<Scene>/<RenderLayer>"}};
    QTest::addRow("one setting")
        << QJsonObject{{"renderer", "V-Ray 5"}, {"image_format", "jpg"},
                       {"image_width", 800},    {"image_height", 600},
                       {"start_frame", 0},      {"stop_frame", 5},
                       {"prerender", "0"},      {"cameras", QJsonArray{QJsonObject{{"name", "Camera001"}}}}}
        << QJsonObject{{"renderer", "V-Ray 5"}, {"image_format", "jpg"},      {"image_size", "800*600"},
                       {"frame_list", "0-5"},   {"camera_name", "Camera001"}, {"prerender_frames", "0"}};
    // The client sends "false" for no pre-render; the information then shows no frames (the client reads "No").
    QTest::addRow("no pre-render") << QJsonObject{{"prerender", "false"}} << QJsonObject{{"prerender_frames", ""}};
    QTest::addRow("pre-render frames") << QJsonObject{{"prerender", "1,5,10"}}
                                       << QJsonObject{{"prerender_frames", "1,5,10"}};
    const QJsonObject node{
        {"name", "/out/mantra1"}, {"group", "shots"}, {"image_format", "tif"}, {"start_frame", 1}, {"stop_frame", 24}};
    QTest::addRow("nodes") << QJsonObject{{"houdini_options", QJsonObject{{"nodes", QJsonArray{node}}}}}
                           << QJsonObject{{"node_name", "/out/mantra1"},
                                          {"group", "shots"},
                                          {"image_format", "tif"},
                                          {"frame_list", "1-24"}};
}

void TestFarmRenderer::jobInformationShowsWhatWasSubmitted()
{
    QFETCH(QJsonObject, submitted);
    QFETCH(QJsonObject, shown);
    QFile scene(userFolder() + "/shot.max");
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.close();
    const QString id = submit("/shot.max", QString(), submitted);
    QVERIFY(!id.isEmpty());
    const QJsonObject info = call("GET", "/api/web/v1/job/info", {{"job_id", id}}).value("data").toObject();
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it)
        QCOMPARE(info.value(it.key()).toString(), it.value().toString());
    QCOMPARE(info.value("scene_file").toString(), QString("/shot.max"));
}

// Duplicate asks for a job's analysis result: a submitted job answers what was submitted, a demo job what its
// record shows, and only a job the list does not hold is refused.
void TestFarmRenderer::duplicateAnswersEachJobsOwnResult()
{
    m_farm->setJobs(localfarm::RenderJobRoutes::demoJobs());
    QFile scene(userFolder() + "/shot.max");
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.close();
    const QJsonObject camera{{"name", "Camera001"}, {"image_width", 800}, {"image_height", 600}};
    const QString maxId = submit("/shot.max", "p1000",
                                 {{"renderer", "V-Ray 5"},
                                  {"start_frame", 3},
                                  {"stop_frame", 9},
                                  {"by_frame", "2"},
                                  {"renderer_version", "V-Ray 5.1"},
                                  {"cameras", QJsonArray{camera}},
                                  {"max_options", QJsonObject{{"gi_on", true}, {"irradmap_mode", "2"}}}});
    const QString mayaId =
        submit("/shot.max", "p2000",
               {{"layers", QJsonArray{QJsonObject{{"name", "beauty"}, {"start_frame", 1}, {"stop_frame", 24}}}}});
    QVERIFY(!maxId.isEmpty() && !mayaId.isEmpty());
    const auto result = [this](const QString& id) {
        return call("GET", "/api/web/v1/job/job_analysis_result", {{"job_id", id}});
    };

    const QJsonObject max = result(maxId).value("data").toObject();
    QCOMPARE(max.value("job_tag").toString(), QString("p1000"));
    QCOMPARE(max.value("name").toString(), QString("/shot.max"));
    QCOMPARE(max.value("renderer").toString(), QString("V-Ray 5"));
    QCOMPARE(max.value("renderer_full_name").toString(), QString("V-Ray 5.1"));
    QCOMPARE(max.value("start_frame").toString(), QString("3"));
    QCOMPARE(max.value("end_frame").toString(), QString("9"));
    QCOMPARE(max.value("by_frame_step").toString(), QString("2"));
    const QJsonObject maxCamera = max.value("cameras").toArray().at(0).toObject();
    QCOMPARE(maxCamera.value("name").toString(), QString("Camera001"));
    QCOMPARE(maxCamera.value("renderable").toString(), QString("1"));
    QCOMPARE(maxCamera.value("width").toString(), QString("800"));
    QCOMPARE(max.value("vray_setting").toObject().value("gi_on").toString(), QString("1"));
    QCOMPARE(max.value("vray_setting").toObject().value("irradmap_mode").toString(), QString("2"));

    const QJsonObject maya = result(mayaId).value("data").toObject();
    QCOMPARE(maya.value("job_tag").toString(), QString("p2000"));
    const QJsonObject layer = maya.value("layers").toArray().at(0).toObject();
    QCOMPARE(layer.value("layer_name").toString(), QString("beauty"));
    QCOMPARE(layer.value("renderable").toString(), QString("1"));
    QCOMPARE(layer.value("end_frame").toString(), QString("24"));

    const QJsonObject demo = result("J40").value("data").toObject();
    QCOMPARE(demo.value("job_tag").toString(), QString("demo-max"));
    QVERIFY2(demo.value("name").toString().endsWith("/Completed 1.max"), qPrintable(demo.value("name").toString()));
    QCOMPARE(demo.value("cameras").toArray().at(0).toObject().value("name").toString(), QString("Camera001"));
    const QJsonObject demoMaya = result("J41").value("data").toObject();
    QCOMPARE(demoMaya.value("layers").toArray().at(0).toObject().value("layer_name").toString(),
             QString("masterLayer"));

    // The fixed cases stay, and a job nobody knows is refused.
    QCOMPARE(result("houdini").value("data").toObject().value("job_tag").toString(), QString("p4000"));
    QCOMPARE(result("no-such-job").value("ret").toInt(), 404);
}

void TestFarmRenderer::clockRendersEveryFrameAndPushesEvents()
{
    m_farm->renderer().setFramesPerJob(2);
    QVERIFY(QDir().mkpath(userFolder() + "/D"));
    QFile scene(userFolder() + "/D/shot.max");
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.close();
    const QString id = submit("/D/shot.max");
    QVERIFY(!id.isEmpty());

    const auto jobStatus = [this, &id]() {
        for (const QJsonValue& job : listed("/api/web/v1/job/list", "jobs")) {
            if (job.toObject().value("job_id").toString() == id)
                return job.toObject().value("job_status").toInt();
        }
        return -1;
    };
    QCOMPARE(jobStatus(), 0);
    m_farm->renderer().tick(); // frame 1 starts
    QCOMPARE(jobStatus(), 1);
    m_farm->renderer().tick(); // frame 1 done, frame 2 starts
    m_farm->renderer().tick(); // frame 2 done
    QCOMPARE(jobStatus(), 4);

    const QString output = userFolder() + "/output/" + id + "/images/" + id;
    QCOMPARE(QDir(output + "/" + id + "T1").entryList({"*.png"}, QDir::Files), QStringList({"shot.0001.png"}));
    QCOMPARE(QDir(output + "/" + id + "T2").entryList({"*.png"}, QDir::Files), QStringList({"shot.0002.png"}));
    const QImage first(output + "/" + id + "T1/shot.0001.png");
    QCOMPARE(first.size(), QSize(64, 48));
    QVERIFY(first != QImage(output + "/" + id + "T2/shot.0002.png"));

    const QJsonArray jobs = listed("/api/web/v1/job/list", "jobs");
    for (const QJsonValue& job : jobs) {
        if (job.toObject().value("job_id").toString() == id)
            QCOMPARE(job.toObject().value("output_dir").toString(), "/studio_demo/output/" + id + "/images/" + id);
    }
}

void TestFarmRenderer::severalTasksOfAJobRenderAtOnce()
{
    m_farm->renderer().setFramesPerJob(5);
    m_farm->renderer().setTasksAtOnce(3);
    QFile scene(userFolder() + "/shot.max");
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.close();
    const QString id = submit("/shot.max");
    QVERIFY(!id.isEmpty());
    const auto tasksIn = [this, &id](int status) {
        int count = 0;
        for (const QJsonValue& task : listed("/api/web/v1/task/list", "tasks", id))
            count += task.toObject().value("task_status").toInt() == status ? 1 : 0;
        return count;
    };
    m_farm->renderer().tick();
    QCOMPARE(tasksIn(1), 3);
    m_farm->renderer().tick(); // three done, the last two start
    QCOMPARE(tasksIn(2), 3);
    QCOMPARE(tasksIn(1), 2);
    m_farm->renderer().tick();
    QCOMPARE(tasksIn(2), 5);
}

void TestFarmRenderer::stoppedJobDoesNotAdvance()
{
    QFile scene(userFolder() + "/shot.max");
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.close();
    const QString id = submit("/shot.max");
    QVERIFY(!id.isEmpty());
    m_farm->renderer().tick();
    QCOMPARE(call("POST", "/api/web/v1/job/stop", {{"job_id[0]", id}}).value("ret").toInt(), 0);
    m_farm->renderer().tick();
    m_farm->renderer().tick();
    int rendered = 0;
    for (const QJsonValue& task : listed("/api/web/v1/task/list", "tasks", id))
        rendered += task.toObject().value("task_status").toInt() == 2 ? 1 : 0;
    QCOMPARE(rendered, 0);
    QVERIFY(!QFileInfo::exists(userFolder() + "/output/" + id));
}

// A list asked for while frames are being written names only whole frames: a download begun from it never ends cut
// under the frame's final name.
void TestFarmRenderer::listedFramesAreWhole()
{
    const qint64 extraBytes = 24 << 20;
    const int frames = 4;
    m_farm->renderer().setFramesPerJob(frames);
    m_farm->renderer().setTasksAtOnce(frames);
    m_farm->renderer().setExtraOutputBytes(extraBytes);
    QFile scene(userFolder() + "/shot.max");
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.close();
    const QString id = submit("/shot.max");
    QVERIFY(!id.isEmpty());
    m_farm->renderer().tick(); // every frame starts

    std::atomic<bool> rendering{true};
    QStringList cut;
    int listedWhileRendering = 0;
    const QString root = userFolder();
    // Reads every listed file at once, as a download begun from the list would.
    const auto cutFiles = [this, &root, &id, extraBytes]() {
        QStringList found;
        for (const QJsonValue& entry : listed("/api/web/v1/job/output_files2", "files", id)) {
            const QString file = entry.toObject().value("file").toString();
            const QFileInfo info(root + file);
            const bool whole = file.endsWith(".exr") ? info.size() == extraBytes : !QImage(info.filePath()).isNull();
            if (!whole)
                found << file;
        }
        return found;
    };
    std::thread lister([&] {
        while (rendering) {
            cut << cutFiles();
            ++listedWhileRendering;
        }
    });
    m_farm->renderer().tick(); // every frame is written
    rendering = false;
    lister.join();
    QVERIFY(listedWhileRendering > 0);
    cut.removeDuplicates();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    QCOMPARE(listed("/api/web/v1/job/output_files2", "files", id).size(), 2 * frames);
    QVERIFY(cutFiles().isEmpty());
}

void TestFarmRenderer::extractionUnpacksThePackage_data()
{
    QTest::addColumn<QString>("packagePath");
    QTest::addColumn<QString>("scenePath");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("status");
    // The client sends its paths with backslashes, rooted at the log-in path.
    QTest::addRow("packed scene") << "\\studio_demo\\up\\shot.7z"
                                  << "\\studio_demo\\up\\shot.max" << true << 2;
    QTest::addRow("package lacks the scene") << "\\studio_demo\\up\\shot.7z"
                                             << "\\studio_demo\\up\\x.max" << true << 3;
    QTest::addRow("no such package") << "\\studio_demo\\up\\none.7z"
                                     << "\\studio_demo\\up\\shot.max" << false << 0;
    QTest::addRow("package outside") << "\\studio_demo\\..\\other\\shot.7z"
                                     << "\\up\\shot.max" << false << 0;
}

void TestFarmRenderer::extractionUnpacksThePackage()
{
    QFETCH(QString, packagePath);
    QFETCH(QString, scenePath);
    QFETCH(bool, started);
    QFETCH(int, status);
    QTemporaryDir source;
    QFile scene(source.filePath("shot.max"));
    QVERIFY(scene.open(QIODevice::WriteOnly));
    scene.write("packed scene");
    scene.close();
    QVERIFY(QDir().mkpath(userFolder() + "/up"));
    QCOMPARE(QProcess::execute("7zz", {"a", "-bso0", userFolder() + "/up/shot.7z", scene.fileName()}), 0);

    m_farm->setAsyncOutcome(0, 2);
    const QJsonObject reply = call("POST", "/api/web/v1/file/async_extract",
                                   {{"path", packagePath}, {"dest", "\\studio_demo\\up"}, {"file", scenePath}});
    QCOMPARE(reply.value("ret").toInt() == 0, started);
    if (!started)
        return;
    const QString id = reply.value("data").toObject().value("id").toString();
    const QJsonObject polled = call("GET", "/api/web/v1/file/async_extract_list", {{"id[0]", id}});
    QCOMPARE(polled.value("data").toObject().value(id).toObject().value("status").toInt(), status);
    if (status == 2) {
        QFile unpacked(userFolder() + "/up/shot.max");
        QVERIFY(unpacked.open(QIODevice::ReadOnly));
        QCOMPARE(unpacked.readAll(), QByteArray("packed scene"));
    }
}

void TestFarmRenderer::regionsNameTheStorage()
{
    // The client's transfer settings take the UDT port and the root path from the region and the log-in.
    const QJsonObject regions = call("GET", "/capi/v1/server/domain", {}).value("data").toObject();
    QCOMPARE(regions.value("Local").toObject().value("udtport").toString(),
             QString::number(m_farm->tarnStorage().port()));
    QCOMPARE(localfarm::TarnStorage::userRootPath("demo"), QString("/studio_demo"));
    QVERIFY(userFolder().endsWith("/studio_demo"));
}

void TestFarmRenderer::servicePathsStayInTheStorage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("local");
    QTest::addRow("root") << "/studio_demo//"
                          << "";
    QTest::addRow("runs of separators") << "//a\\\\b/"
                                        << "/a/b";
    QTest::addRow("dot") << "/a/./b" << QString();
    QTest::addRow("dot dot") << "/a/../b" << QString();
    QTest::addRow("drive") << "C:/a" << QString();
    QTest::addRow("other user's root stays a folder") << "/studio_eve/a"
                                                      << "/studio_eve/a";
}

void TestFarmRenderer::servicePathsStayInTheStorage()
{
    QFETCH(QString, path);
    QFETCH(QString, local);
    const QString mapped = m_farm->renderer().localPath("demo", path);
    QCOMPARE(mapped, local.isNull() ? QString() : userFolder() + local);
}

KILN_TEST_MAIN(TestFarmRenderer)
#include "TestFarmRenderer.moc"
