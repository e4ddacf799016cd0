// The HTTP bridge's job road against the stand-in service (submission, service-side unpacking) and its output-file
// and archive handlers on crafted replies, hostile entries included.

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "EngineFixture.h"
#include "FarmRenderer.h"
#include "HttpServer.h"
#include "LocalFarm.h"
#include "TarnStorage.h"
#include "UploadSubmittedMarks.h"
#include "kiln_general_set.h"
#include "kiln_http.h"
#include "kiln_http_proxy.h"
#include "kiln_output_files.h"
#include "kiln_paths.h"
#include "kiln_testmain.h"

using kiln_download::DownloadFile;
using kiln_general_types::WebInfo;

namespace {

const QString kSubmitPath = QStringLiteral("/api/web/v1/job/submit");
const QString kJobListPath = QStringLiteral("/api/web/v1/job/list");
const QString kJobInfoPath = QStringLiteral("/api/web/v1/job/info");

QJsonDocument doc(const QByteArray& json)
{
    return QJsonDocument::fromJson(json);
}

kiln_httpparam withUserData(const QVariant& data)
{
    kiln_httpparam p;
    p.getTagList(data);
    return p;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// Cuts the file at @p path just before @p text, as a crash in the middle of its write would.
void cutBefore(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    const int at = whole.indexOf(text);
    QVERIFY2(at > 0, qPrintable(path + " does not hold " + text));
    QVERIFY(file.resize(at));
}

/// @p count jobs of the account with @p name in the project @p tagId, each with a scene file of its own.
QJsonArray accountJobs(int count, const QString& name, const QString& tagId)
{
    QJsonArray jobs;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("%1-%2-%3").arg(name, tagId).arg(i);
        jobs.append(QJsonObject{{"job_id", id},
                                {"job_name", name},
                                {"tag_id", tagId},
                                {"job_status", 3},
                                {"scene_file", QStringLiteral("/old_%1/%2").arg(i).arg(name)}});
    }
    return jobs;
}

} // namespace

class TestHttpProxyJobs final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EngineFixture> f;
    kiln_general_types::GeneralSet m_set;
    std::unique_ptr<kiln_http_proxy> m_proxy;

    QString storage() { return f->m_farm.tarnStorage().userFolder("demo"); }

    kiln_scene_types::Scene scene(const QString& id)
    {
        kiln_scene_types::Scene s;
        s.SceneId = id;
        s.SceneFile.dest_path = "/D/shots";
        s.SceneFile.dest_file = "/D/shots/shot.max";
        return s;
    }

    static QString jobDocument(const QString& sceneFile, int autoDownload = 0)
    {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"scene_file", sceneFile},
                                                           {"job_name", "shot.max"},
                                                           {"tag_id", "P1"},
                                                           {"auto_download", autoDownload}})
                                     .toJson());
    }

    /// The job the bridge had the push channel follow first; empty when none.
    static QString watchedJob(const QSignalSpy& watched)
    {
        return watched.isEmpty() ? QString() : watched.first().at(0).value<QList<WebInfo>>().value(0).JobId;
    }

    /// Submits @p document of @p s and waits for its end; @p job: the job the service made. With @p recorded the
    /// upload side then has the acceptance on the disk, as it has in the window.
    void submitAnswered(const kiln_scene_types::Scene& s, const QString& document, QString* job, bool recorded = true)
    {
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watched(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        Q_EMIT m_proxy->sigCommitStart(s, document);
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        *job = watchedJob(watched);
        QVERIFY(!job->isEmpty());
        if (recorded)
            m_proxy->onSubmitRecorded(s.SceneId);
    }

    /// A job document of @p name (in the project P1) whose scene file is @p sceneFile.
    static QString namedDocument(const QString& name, const QString& sceneFile)
    {
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{"scene_file", sceneFile}, {"job_name", name}, {"tag_id", "P1"}}).toJson());
    }

    /// Submits @p document of @p s: the service takes the job, and the client dies before the withheld answer.
    void submitAndDieBeforeTheAnswer(const kiln_scene_types::Scene& s, const QString& document)
    {
        localfarm::HttpServer& http = f->m_farm.http();
        const int submitsBefore = http.requestCount(kSubmitPath);
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::LateAnswer, 1500);
        QSignalSpy lateAnswer(f->m_engine.get(), &kiln_http::sigJobSubmitRep);
        Q_EMIT m_proxy->sigCommitStart(s, document);
        QTRY_COMPARE_WITH_TIMEOUT(http.requestCount(kSubmitPath), submitsBefore + 1, kiln_test::kEventBoundMs);
        m_proxy.reset();
        QVERIFY(lateAnswer.wait(kiln_test::kEventBoundMs));
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<EngineFixture>();
        QVERIFY(f->login());
        QVERIFY(f->m_farm.startTarnStorage());
        f->m_farm.setAsyncOutcome(0, 2);
    }
    void init()
    {
        m_set = kiln_general_types::GeneralSet();
        m_set.userInfo.Path = "/data/users/studio_demo";
        m_proxy = std::make_unique<kiln_http_proxy>(&m_set, f->m_engine.get(), nullptr);
        m_proxy->initialize();
    }
    void cleanup()
    {
        m_proxy.reset();
        f->m_farm.setStrict(localfarm::LocalFarm::strictFromEnvironment());
    }
    void cleanupTestCase() { f.reset(); }

    void submissionReachesTheServiceAndIsFollowed()
    {
        writeFile(storage() + "/D/shots/shot.max", "scene");
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy renewed(m_proxy.get(), &kiln_http_proxy::sigReNewTrans);
        QSignalSpy watched(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        Q_EMIT m_proxy->sigCommitStart(scene("S1"), jobDocument("/D/shots/shot.max"));
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(ended.first().at(0).toString(), QString("S1"));
        QVERIFY(ended.first().at(1).toBool());
        QCOMPARE(renewed.size(), 1);
        QCOMPARE(watched.size(), 1);
        const QList<WebInfo> jobs = watched.first().at(0).value<QList<WebInfo>>();
        QCOMPARE(jobs.size(), 1);
        QVERIFY(!jobs.first().JobId.isEmpty());

        // The service refuses a job whose scene it does not hold.
        Q_EMIT m_proxy->sigCommitStart(scene("S2"), jobDocument("/D/shots/missing.max"));
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(ended.at(1).at(0).toString(), QString("S2"));
        QVERIFY(!ended.at(1).at(1).toBool());
        // An empty document is refused before anything is sent.
        Q_EMIT m_proxy->sigCommitStart(scene("S3"), QString());
        QCOMPARE(ended.size(), 3);
        QVERIFY(!ended.at(2).at(1).toBool());
    }

    void acceptedAutomaticJobGetsItsDownloadTaskAtOnce_data()
    {
        QTest::addColumn<int>("autoDownload");
        QTest::addColumn<bool>("handedOn");
        QTest::addRow("automatic") << 1 << true;
        QTest::addRow("manual") << 0 << false;
        QTest::addRow("as one archive") << 2 << false;
    }

    // A client that is not running while the job renders misses the events of its frames: the automatic task
    // must not wait for them.
    void acceptedAutomaticJobGetsItsDownloadTaskAtOnce()
    {
        QFETCH(int, autoDownload);
        QFETCH(bool, handedOn);
        writeFile(storage() + "/D/shots/shot.max", "scene");
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watched(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        QSignalSpy download(m_proxy.get(), &kiln_http_proxy::sigDownloadJobs);
        Q_EMIT m_proxy->sigCommitStart(scene("S6"), jobDocument("/D/shots/shot.max", autoDownload));
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QVERIFY(ended.first().at(1).toBool());
        QCOMPARE(watched.size(), 1);
        QCOMPARE(download.size(), handedOn ? 1 : 0);
        if (!handedOn)
            return;
        const QVariantList jobs = download.first().at(1).toList();
        QCOMPARE(jobs.size(), 1);
        const QVariantMap job = jobs.first().toMap();
        QCOMPARE(job.value("job_id").toString(), watched.first().at(0).value<QList<WebInfo>>().first().JobId);
        QCOMPARE(job.value("job_name").toString(), QString("shot.max"));
        QCOMPARE(job.value("tag_id").toString(), QString("P1"));
        QCOMPARE(job.value("auto_download").toInt(), 1);
        QVERIFY(job.value("req_job").toBool());
    }

    void packedSceneIsUnpackedOnTheServiceFirst()
    {
        QTemporaryDir local;
        writeFile(local.filePath("shot.max"), "packed scene");
        const QString package = local.filePath("S4.7z");
        QCOMPARE(QProcess::execute("7zz", {"a", "-bso0", package, local.filePath("shot.max")}), 0);
        // The upload put the package beside where the scene belongs.
        QDir().mkpath(storage() + "/D/packed");
        QVERIFY(QFile::copy(package, storage() + "/D/packed/S4.7z"));

        kiln_scene_types::Scene packed = scene("S4");
        packed.SceneFile.dest_path = "/D/packed";
        packed.SceneFile.dest_file = "/D/packed/shot.max";
        packed.CompressState = 3;
        packed.CompressFile = package;
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        Q_EMIT m_proxy->sigCommitStart(packed, jobDocument("/D/packed/shot.max"));
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(ended.first().at(0).toString(), QString("S4"));
        QVERIFY(ended.first().at(1).toBool());
        const auto extracts = f->m_farm.http().requests("/api/web/v1/file/async_extract");
        QVERIFY(!extracts.isEmpty());
        QCOMPARE(extracts.last().param("path"), QString("\\studio_demo\\D\\packed\\S4.7z"));
        QCOMPARE(extracts.last().param("dest"), QString("\\studio_demo\\D\\packed"));
        QCOMPARE(extracts.last().param("file"), QString("\\studio_demo\\D\\packed\\shot.max"));
        QFile unpacked(storage() + "/D/packed/shot.max");
        QVERIFY(unpacked.open(QIODevice::ReadOnly));
        QCOMPARE(unpacked.readAll(), QByteArray("packed scene"));

        // A package the service cannot find ends the submission as failed.
        packed.SceneId = "S5";
        packed.SceneFile.dest_path = "/D/elsewhere";
        Q_EMIT m_proxy->sigCommitStart(packed, jobDocument("/D/packed/shot.max"));
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(ended.at(1).at(0).toString(), QString("S5"));
        QVERIFY(!ended.at(1).at(1).toBool());
    }

    void submitMeetingConnectionFailuresIsTriedAgain_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("failures"); ///< submits that meet a closed connection; -1: every one
        QTest::addColumn<bool>("accepted");
        QTest::addRow("service back after two failures") << "back.max" << 2 << true;
        QTest::addRow("service never back") << "gone.max" << -1 << false;
    }

    // A service restarting under a submit closes its connection: the submit is tried again later, looking for
    // the job first, and ends accepted once, or, after its last attempt, as not submitted.
    void submitMeetingConnectionFailuresIsTriedAgain()
    {
        QFETCH(QString, scene);
        QFETCH(int, failures);
        QFETCH(bool, accepted);
        writeFile(storage() + "/D/retry/" + scene, "scene");
        localfarm::HttpServer& http = f->m_farm.http();
        const int submitsBefore = http.requestCount(kSubmitPath);
        kiln_http_proxy::setFirstSubmitRetryDelay(100);
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::CloseWithoutReply);
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy told(m_proxy.get(), &kiln_http_proxy::sigSubmitFailed);
        Q_EMIT m_proxy->sigCommitStart(this->scene("R-" + scene), jobDocument("/D/retry/" + scene));
        if (failures > 0) {
            QTRY_VERIFY_WITH_TIMEOUT(http.requestCount(kSubmitPath) >= submitsBefore + failures,
                                     kiln_test::kEventBoundMs);
            http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kiln_test::kEventBoundMs);
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
        QCOMPARE(ended.first(), QVariantList({"R-" + scene, accepted}));
        QCOMPARE(told.size(), accepted ? 0 : 1);
        QCOMPARE(f->m_farm.renderer().acceptedJobsPerScene().value(scene), accepted ? 1 : 0);
        QVERIFY(http.requestCount(kSubmitPath) > submitsBefore + 1);
    }

    void submitWithoutAnAnswerIsLookedForBeforeItIsSentAgain_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("folderAgain");
        QTest::addRow("same upload folder") << "/D/once"
                                            << "/D/once";
        // The service writes the path back in its own form.
        QTest::addRow("written back otherwise") << "/once_3f2a4b"
                                                << "\\ONCE_3f2a4b";
    }

    // Killed after the submit request left and before its answer came: started again, the client finds the job in
    // the job list and makes no second one.
    void submitWithoutAnAnswerIsLookedForBeforeItIsSentAgain()
    {
        QFETCH(QString, folder);
        QFETCH(QString, folderAgain);
        const QString id = QStringLiteral("K-") + QTest::currentDataTag();
        writeFile(storage() + folder + "/once.max", "scene");
        writeFile(storage() + folderAgain + "/once.max", "scene");
        localfarm::HttpServer& http = f->m_farm.http();
        const int submitsBefore = http.requestCount(kSubmitPath);
        const int acceptedBefore = f->m_farm.renderer().acceptedJobsPerScene().value("once.max");
        const QString document = jobDocument(folder + "/once.max");
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::LateAnswer, 1500);
        QSignalSpy lateAnswer(f->m_engine.get(), &kiln_http::sigJobSubmitRep);
        Q_EMIT m_proxy->sigCommitStart(scene(id), document);
        QTRY_COMPARE_WITH_TIMEOUT(http.requestCount(kSubmitPath), submitsBefore + 1, kiln_test::kEventBoundMs);
        // The client dies: the answer reaches nobody.
        m_proxy.reset();
        QVERIFY(lateAnswer.wait(kiln_test::kEventBoundMs));
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
        QCOMPARE(f->m_farm.renderer().acceptedJobsPerScene().value("once.max"), acceptedBefore + 1);

        init(); // started again
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watched(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        const QString documentAgain = jobDocument(folderAgain + "/once.max");
        Q_EMIT m_proxy->sigCommitStart(scene(id), documentAgain);
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(ended.first(), QVariantList({id, true}));
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 1);
        QCOMPARE(f->m_farm.renderer().acceptedJobsPerScene().value("once.max"), acceptedBefore + 1);
        QCOMPARE(watched.size(), 1);
        QCOMPARE(watched.first().at(0).value<QList<WebInfo>>().size(), 1);

        // Answered and recorded by the upload side, the mark is gone: the same scene submitted again later is a new
        // job.
        m_proxy->onSubmitRecorded(id);
        Q_EMIT m_proxy->sigCommitStart(scene(id), documentAgain);
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 2);
    }

    void reRenderWithoutAnAnswerNeverTakesTheEarlierJob_data()
    {
        QTest::addColumn<bool>("reached"); ///< the withheld request reached the service
        QTest::addRow("killed before the request left") << false;
        QTest::addRow("answer withheld") << true;
    }

    // An unchanged scene rendered again has the same id, and its new upload folder: the earlier render's job in the
    // job list is never taken for the new one, which is found when the service made it, and sent when it did not.
    void reRenderWithoutAnAnswerNeverTakesTheEarlierJob()
    {
        QFETCH(bool, reached);
        const QString id = QStringLiteral("RR-") + QTest::currentDataTag();
        const QString first = QString("/again_%1a/again.max").arg(reached ? 1 : 2);
        const QString second = QString("/again_%1b/again.max").arg(reached ? 1 : 2);
        writeFile(storage() + first, "scene");
        writeFile(storage() + second, "scene");
        localfarm::HttpServer& http = f->m_farm.http();
        const auto accepted = [this] { return f->m_farm.renderer().acceptedJobsPerScene().value("again.max"); };
        const int acceptedBefore = accepted();
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watched(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        Q_EMIT m_proxy->sigCommitStart(scene(id), jobDocument(first));
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(watched.size(), 1);
        const QString earlierJob = watched.first().at(0).value<QList<WebInfo>>().value(0).JobId;
        QVERIFY(!earlierJob.isEmpty());

        // The render of the same scene again: its submit is marked, and the client dies before it hears back.
        const int submitsBefore = http.requestCount(kSubmitPath);
        if (reached) {
            http.setFault(kSubmitPath, localfarm::HttpServer::Fault::LateAnswer, 1500);
            QSignalSpy lateAnswer(f->m_engine.get(), &kiln_http::sigJobSubmitRep);
            Q_EMIT m_proxy->sigCommitStart(scene(id), jobDocument(second));
            QTRY_COMPARE_WITH_TIMEOUT(http.requestCount(kSubmitPath), submitsBefore + 1, kiln_test::kEventBoundMs);
            m_proxy.reset();
            QVERIFY(lateAnswer.wait(kiln_test::kEventBoundMs));
            http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
        } else {
            m_proxy.reset();
            QVERIFY(UploadSubmittedMarks::writeIds(kiln_paths::userConfigDir() + "/submit_sent.json", {id}));
        }
        QCOMPARE(accepted(), acceptedBefore + (reached ? 2 : 1));

        init(); // started again
        QSignalSpy endedAgain(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watchedAgain(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        Q_EMIT m_proxy->sigCommitStart(scene(id), jobDocument(second));
        QVERIFY(endedAgain.wait(kiln_test::kEventBoundMs));
        QCOMPARE(endedAgain.first(), QVariantList({id, true}));
        QCOMPARE(accepted(), acceptedBefore + 2);
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 1);
        QCOMPARE(watchedAgain.size(), 1);
        const QString job = watchedAgain.first().at(0).value<QList<WebInfo>>().value(0).JobId;
        QVERIFY(!job.isEmpty());
        QVERIFY2(job != earlierJob, qPrintable("took the earlier render's job " + job));
    }

    // The run ends after the bridge heard the acceptance and before the upload side had it on the disk: the stored
    // job comes back, and its mark makes the bridge find the job instead of sending it again. Once the upload side
    // has it, the mark goes.
    void anAcceptedSubmitKeepsItsMarkUntilTheUploadSideHasIt()
    {
        writeFile(storage() + "/kept_4d5e6f/kept.max", "scene");
        const QString document = jobDocument("/kept_4d5e6f/kept.max");
        const QString marks = kiln_paths::userConfigDir() + "/submit_sent.json";
        localfarm::HttpServer& http = f->m_farm.http();
        QString job;
        submitAnswered(scene("KEPT-1"), document, &job, false);
        const int submits = http.requestCount(kSubmitPath);

        init(); // started again, the upload side never told
        QVERIFY(UploadSubmittedMarks(marks).contains("KEPT-1"));
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watched(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        Q_EMIT m_proxy->sigCommitStart(scene("KEPT-1"), document);
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(ended.first(), QVariantList({"KEPT-1", true}));
        QCOMPARE(http.requestCount(kSubmitPath), submits);
        QCOMPARE(watchedJob(watched), job);
        QCOMPARE(f->m_farm.renderer().acceptedJobsPerScene().value("kept.max"), 1);

        m_proxy->onSubmitRecorded("KEPT-1");
        QTRY_VERIFY_WITH_TIMEOUT(!UploadSubmittedMarks(marks).contains("KEPT-1"), kiln_test::kEventBoundMs);
        Q_EMIT m_proxy->sigCommitStart(scene("KEPT-1"), document);
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(http.requestCount(kSubmitPath), submits + 1);
    }

    // Marks of scenes the upload side no longer holds after its load name submits nothing sends again: they go,
    // and the marks of the jobs it holds stay.
    void marksOfJobsNoLongerHeldGoAtTheLoad()
    {
        const QString marks = kiln_paths::userConfigDir() + "/submit_sent.json";
        QVERIFY(UploadSubmittedMarks::writeIds(marks, {"HELD-1", "GONE-1", "GONE-2"}));
        init();
        m_proxy->keepSubmitMarksOf({"HELD-1", "NEW-1"});
        QTRY_COMPARE_WITH_TIMEOUT(UploadSubmittedMarks(marks).ids(), QSet<QString>{"HELD-1"}, kiln_test::kEventBoundMs);
    }

    // A submit mark file cut short is set aside and told once; every waiting submit of that run looks for its job
    // first, so the job whose mark was lost is not made twice.
    void aCutSubmitMarkFileMakesNoSecondJob()
    {
        writeFile(storage() + "/cut_5e6f7a/cut.max", "scene");
        localfarm::HttpServer& http = f->m_farm.http();
        const QString document = jobDocument("/cut_5e6f7a/cut.max");
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::LateAnswer, 1500);
        QSignalSpy lateAnswer(f->m_engine.get(), &kiln_http::sigJobSubmitRep);
        const int submitsBefore = http.requestCount(kSubmitPath);
        Q_EMIT m_proxy->sigCommitStart(scene("CUT-1"), document);
        QTRY_COMPARE_WITH_TIMEOUT(http.requestCount(kSubmitPath), submitsBefore + 1, kiln_test::kEventBoundMs);
        m_proxy.reset();
        QVERIFY(lateAnswer.wait(kiln_test::kEventBoundMs));
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
        QCOMPARE(f->m_farm.renderer().acceptedJobsPerScene().value("cut.max"), 1);

        // The file is cut before the mark: the mark is lost.
        const QString marks = kiln_paths::userConfigDir() + "/submit_sent.json";
        QVERIFY(UploadSubmittedMarks::writeIds(marks, {"CUT-0", "CUT-1"}));
        QFile file(marks);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        const QByteArray cut = whole.left(whole.indexOf("CUT-1") - 1);
        QVERIFY(file.resize(cut.size()));
        file.close();

        init(); // started again
        QSignalSpy endedAgain(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy notices(m_proxy.get(), &kiln_http_proxy::sigNotice);
        Q_EMIT m_proxy->sigCommitStart(scene("CUT-1"), document);
        QVERIFY(endedAgain.wait(kiln_test::kEventBoundMs));
        QCOMPARE(endedAgain.first(), QVariantList({"CUT-1", true}));
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 1);
        QCOMPARE(f->m_farm.renderer().acceptedJobsPerScene().value("cut.max"), 1);
        const QStringList aside = QDir(kiln_paths::userConfigDir()).entryList({"submit_sent.json.damaged-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(kiln_paths::userConfigDir() + "/" + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), cut);
        // Told once, whatever follows.
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.first().first().toString().contains(aside.first()));
        Q_EMIT m_proxy->sigCommitStart(scene("CUT-1"), document);
        QVERIFY(endedAgain.wait(kiln_test::kEventBoundMs));
        QCOMPARE(notices.size(), 1);

        // The next run reads a whole file: a scene in a folder of its render's own is sent without a look first.
        init();
        QSignalSpy endedLater(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy noticesLater(m_proxy.get(), &kiln_http_proxy::sigNotice);
        kiln_scene_types::Scene later = scene("CUT-2");
        later.SceneName = "later";
        later.OutputKey = "9a8b7c";
        writeFile(storage() + "/later_9a8b7c/later.max", "scene");
        const int listsBefore = http.requestCount(kJobListPath);
        Q_EMIT m_proxy->sigCommitStart(later, jobDocument("/later_9a8b7c/later.max"));
        QVERIFY(endedLater.wait(kiln_test::kEventBoundMs));
        QCOMPARE(endedLater.first(), QVariantList({"CUT-2", true}));
        QCOMPARE(http.requestCount(kJobListPath), listsBefore);
        QCOMPARE(noticesLater.size(), 0);
    }

    // The upload side's accepted marks were cut: a job the service took before the restart is submitted again
    // by the manager, and the bridge finds its job instead of making a second one.
    void aCutAcceptedMarkFileMakesNoSecondJob()
    {
        writeFile(storage() + "/taken_1a2b3c/taken.max", "scene");
        const QString document = jobDocument("/taken_1a2b3c/taken.max");
        localfarm::HttpServer& http = f->m_farm.http();
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        Q_EMIT m_proxy->sigCommitStart(scene("TAKEN-1"), document);
        QVERIFY(ended.wait(kiln_test::kEventBoundMs));
        QCOMPARE(ended.first(), QVariantList({"TAKEN-1", true}));
        const int submitsBefore = http.requestCount(kSubmitPath);

        init(); // started again, the accepted mark lost with the cut file
        QSignalSpy endedAgain(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy notices(m_proxy.get(), &kiln_http_proxy::sigNotice);
        m_proxy->onAcceptedMarksDamaged("/cfg/upload_submitted.json", "/cfg/upload_submitted.json.damaged-1");
        Q_EMIT m_proxy->sigCommitStart(scene("TAKEN-1"), document);
        QVERIFY(endedAgain.wait(kiln_test::kEventBoundMs));
        QCOMPARE(endedAgain.first(), QVariantList({"TAKEN-1", true}));
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore);
        QCOMPARE(f->m_farm.renderer().acceptedJobsPerScene().value("taken.max"), 1);
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.first().first().toString().contains(
            QDir::toNativeSeparators("/cfg/upload_submitted.json.damaged-1")));
    }

    void aRenderInASharedFolderNeverTakesAnEarlierJob_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("renderedBefore"); ///< an earlier render of the unchanged scene has its job
        QTest::addColumn<int>("fault");           ///< how the submit's answer is lost
        QTest::addColumn<bool>("restarted");      ///< the client dies before the answer and starts again
        using Fault = localfarm::HttpServer::Fault;
        QTest::addRow("again, answer withheld") << "shared1.max" << true << int(Fault::LateAnswer) << true;
        QTest::addRow("again, cut off before the service took it")
            << "shared2.max" << true << int(Fault::CloseWithoutReply) << false;
        QTest::addRow("first, answer withheld") << "shared3.max" << false << int(Fault::LateAnswer) << true;
    }

    // A project folder holds every render of an unchanged scene under one scene file, so the path cannot tell an
    // earlier render's job from this one: a submit whose answer was lost takes only a job that was not listed
    // before it first left, and a first render still finds its own job.
    void aRenderInASharedFolderNeverTakesAnEarlierJob()
    {
        QFETCH(QString, file);
        QFETCH(bool, renderedBefore);
        QFETCH(int, fault);
        QFETCH(bool, restarted);
        const QString id = "SF-" + file;
        const QString sceneFile = "/projects/shared/" + file;
        writeFile(storage() + sceneFile, "scene");
        localfarm::HttpServer& http = f->m_farm.http();
        const auto accepted = [this, file] { return f->m_farm.renderer().acceptedJobsPerScene().value(file); };
        const auto jobOf = [](const QSignalSpy& watched) {
            return watched.isEmpty() ? QString() : watched.first().at(0).value<QList<WebInfo>>().value(0).JobId;
        };
        QString earlierJob;
        if (renderedBefore) {
            QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
            QSignalSpy watched(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
            Q_EMIT m_proxy->sigCommitStart(scene(id), jobDocument(sceneFile));
            QVERIFY(ended.wait(kiln_test::kEventBoundMs));
            earlierJob = jobOf(watched);
            QVERIFY(!earlierJob.isEmpty());
            m_proxy->onSubmitRecorded(id); // as the upload side does once it has the acceptance
        }

        kiln_http_proxy::setFirstSubmitRetryDelay(100);
        const int submitsBefore = http.requestCount(kSubmitPath);
        http.setFault(kSubmitPath, localfarm::HttpServer::Fault(fault), 1500);
        QSignalSpy lateAnswer(f->m_engine.get(), &kiln_http::sigJobSubmitRep);
        // The fault meets the first submit only (with the engine's own tries): the next one finds the service whole.
        int submitsWhenWhole = 0;
        const QMetaObject::Connection whole =
            connect(f->m_engine.get(), &kiln_http::sigJobSubmitRep, this, [&http, &submitsWhenWhole] {
                http.setFault(kSubmitPath, localfarm::HttpServer::Fault::None);
                if (submitsWhenWhole == 0)
                    submitsWhenWhole = http.requestCount(kSubmitPath);
            });
        auto ended = std::make_unique<QSignalSpy>(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        auto watched = std::make_unique<QSignalSpy>(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        Q_EMIT m_proxy->sigCommitStart(scene(id), jobDocument(sceneFile));
        QTRY_VERIFY_WITH_TIMEOUT(http.requestCount(kSubmitPath) > submitsBefore, kiln_test::kEventBoundMs);
        if (restarted) {
            m_proxy.reset();
            QVERIFY(lateAnswer.wait(kiln_test::kEventBoundMs));
            init();
            ended = std::make_unique<QSignalSpy>(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
            watched = std::make_unique<QSignalSpy>(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
            Q_EMIT m_proxy->sigCommitStart(scene(id), jobDocument(sceneFile));
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended->size(), 1, kiln_test::kEventBoundMs);
        disconnect(whole);
        QCOMPARE(ended->first(), QVariantList({id, true}));
        // The service made this render's job once; it was found, or sent again when the service never took it.
        QCOMPARE(accepted(), renderedBefore ? 2 : 1);
        QCOMPARE(http.requestCount(kSubmitPath), restarted ? submitsBefore + 1 : submitsWhenWhole + 1);
        QCOMPARE(watched->size(), 1);
        const QString job = jobOf(*watched);
        QVERIFY(!job.isEmpty());
        QVERIFY2(job != earlierJob, qPrintable("took the earlier render's job " + job));
    }

    void aLostSubmitMarkStillKnowsTheEarlierJobs_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("earlierKept"); ///< the file of earlier jobs stayed whole
        QTest::addRow("submit marks cut") << "keptearly.max" << true;
        QTest::addRow("submit marks and earlier jobs cut") << "lostearly.max" << false;
    }

    // A render in a project folder whose answer was lost, and whose submit mark went with a cut file: the jobs
    // listed before it first left are still known, so its own job is found and the earlier render's is not taken.
    // When they are lost as well, nothing is taken and nothing sent; the user is told and submits again.
    void aLostSubmitMarkStillKnowsTheEarlierJobs()
    {
        QFETCH(QString, file);
        QFETCH(bool, earlierKept);
        const QString id = "LM-" + file;
        const QString sceneFile = "/projects/shared/" + file;
        writeFile(storage() + sceneFile, "scene");
        // Analysed again after the restart, the render has another key: its folder does not name it.
        kiln_scene_types::Scene rendered = scene(id);
        rendered.SceneName = QFileInfo(file).completeBaseName();
        rendered.OutputKey = "1a1a1a";
        kiln_scene_types::Scene analysedAgain = rendered;
        analysedAgain.OutputKey = "2b2b2b";
        localfarm::HttpServer& http = f->m_farm.http();
        const auto accepted = [this, file] { return f->m_farm.renderer().acceptedJobsPerScene().value(file); };
        QString earlierJob;
        submitAnswered(rendered, jobDocument(sceneFile), &earlierJob);
        // Rendered again; the service takes the job, the client dies before the answer and its marks are cut.
        const int submitsBefore = http.requestCount(kSubmitPath);
        submitAndDieBeforeTheAnswer(rendered, jobDocument(sceneFile));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(accepted(), 2);
        cutBefore(kiln_paths::userConfigDir() + "/submit_sent.json", id.toUtf8());
        if (!earlierKept)
            cutBefore(kiln_paths::userConfigDir() + "/submit_earlier.json", id.toUtf8());

        init(); // started again
        QSignalSpy endedAgain(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watchedAgain(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        QSignalSpy notices(m_proxy.get(), &kiln_http_proxy::sigNotice);
        Q_EMIT m_proxy->sigCommitStart(analysedAgain, jobDocument(sceneFile));
        QVERIFY(endedAgain.wait(kiln_test::kEventBoundMs));
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 1);
        QCOMPARE(accepted(), 2);
        QVERIFY2(watchedJob(watchedAgain) != earlierJob, "took the earlier render's job");
        if (earlierKept) {
            QCOMPARE(endedAgain.first(), QVariantList({id, true}));
            QVERIFY(!watchedJob(watchedAgain).isEmpty());
        } else {
            QCOMPARE(endedAgain.first(), QVariantList({id, false}));
            QCOMPARE(watchedAgain.size(), 0);
            int toldOfThisJob = 0;
            for (const QList<QVariant>& notice : qAsConst(notices))
                toldOfThisJob += notice.first().toString().contains("shot.max") ? 1 : 0;
            QCOMPARE(toldOfThisJob, 1);
            // Submitted again by the user: a job of its own, the listed ones taken for earlier renders.
            Q_EMIT m_proxy->sigCommitStart(analysedAgain, jobDocument(sceneFile));
            QTRY_COMPARE_WITH_TIMEOUT(endedAgain.size(), 2, kiln_test::kEventBoundMs);
            QCOMPARE(endedAgain.last(), QVariantList({id, true}));
            QCOMPARE(accepted(), 3);
        }
        // The files set aside here are no business of the tests that count theirs.
        for (const QString& aside : QDir(kiln_paths::userConfigDir())
                                        .entryList({"submit_sent.json.damaged-*", "submit_earlier.json.damaged-*"}))
            QVERIFY(QFile::remove(kiln_paths::userConfigDir() + "/" + aside));
    }

    // A render in a folder of its own, brought back after a restart without its key, and whose submit mark was lost
    // with a cut file: its folder still names it, so its job is found by its path, neither refused nor made twice.
    void aRenderBackWithoutItsKeyIsStillFoundByItsFolder()
    {
        const QString sceneFile = "/keyless_3c4d5e/keyless.max";
        writeFile(storage() + sceneFile, "scene");
        kiln_scene_types::Scene rendered = scene("KL-1");
        rendered.SceneName = "keyless";
        rendered.OutputKey = "3c4d5e";
        const auto accepted = [this] { return f->m_farm.renderer().acceptedJobsPerScene().value("keyless.max"); };
        submitAndDieBeforeTheAnswer(rendered, jobDocument(sceneFile));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(accepted(), 1);
        cutBefore(kiln_paths::userConfigDir() + "/submit_sent.json", "KL-1");

        init(); // started again
        kiln_scene_types::Scene broughtBack = rendered;
        broughtBack.OutputKey.clear();
        QSignalSpy endedAgain(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watchedAgain(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        Q_EMIT m_proxy->sigCommitStart(broughtBack, jobDocument(sceneFile));
        QVERIFY(endedAgain.wait(kiln_test::kEventBoundMs));
        QCOMPARE(endedAgain.first(), QVariantList({"KL-1", true}));
        QCOMPARE(accepted(), 1);
        QVERIFY(!watchedJob(watchedAgain).isEmpty());
        for (const QString& aside : QDir(kiln_paths::userConfigDir()).entryList({"submit_sent.json.damaged-*"}))
            QVERIFY(QFile::remove(kiln_paths::userConfigDir() + "/" + aside));
    }

    // The jobs listed before a shared-folder render first left are kept after its answer, against a lost accepted
    // mark: the record goes when the user has deleted every job it names, and stays while one of them is there.
    void earlierJobsAreForgottenOnceTheyAreDeleted()
    {
        const QString earlierFile = kiln_paths::userConfigDir() + "/submit_earlier.json";
        const auto recorded = [earlierFile](const QString& id) {
            return UploadSubmittedMarks(earlierFile).earlierJobs(id);
        };
        QMap<QString, QStringList> jobs; ///< scene id -> its first and second render's jobs
        for (const QString file : {"prunedA.max", "prunedB.max"}) {
            const QString sceneFile = "/projects/pruned/" + file;
            writeFile(storage() + sceneFile, "scene");
            QString first;
            QString second;
            submitAnswered(scene("PR-" + file), jobDocument(sceneFile), &first);
            submitAnswered(scene("PR-" + file), jobDocument(sceneFile), &second);
            if (QTest::currentTestFailed())
                return;
            jobs.insert("PR-" + file, {first, second});
            QCOMPARE(recorded("PR-" + file), QStringList({first}));
        }
        const auto deleteJobs = [this](const QStringList& ids) {
            QSignalSpy replied(f->m_engine.get(), &kiln_http::sigJobOperationsRep);
            kiln_httpparam request;
            request.deleteJobs(ids, QVariant());
            bool added = false;
            f->m_engine->httpRequest(request, added);
            QVERIFY(replied.wait(kiln_test::kEventBoundMs));
        };

        // A's own job and every job B's record names.
        deleteJobs({jobs.value("PR-prunedA.max").at(1), jobs.value("PR-prunedB.max").at(0)});
        QTRY_VERIFY_WITH_TIMEOUT(recorded("PR-prunedB.max").isEmpty(), kiln_test::kEventBoundMs);
        QVERIFY(UploadSubmittedMarks(earlierFile).ids().contains("PR-prunedA.max"));
        QCOMPARE(recorded("PR-prunedA.max"), QStringList({jobs.value("PR-prunedA.max").at(0)}));
        QVERIFY(!UploadSubmittedMarks(earlierFile).ids().contains("PR-prunedB.max"));

        deleteJobs({jobs.value("PR-prunedA.max").at(0)});
        QTRY_VERIFY_WITH_TIMEOUT(!UploadSubmittedMarks(earlierFile).ids().contains("PR-prunedA.max"),
                                 kiln_test::kEventBoundMs);
    }

    void aLookUpReadsEveryPageOfTheJobList_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("shared"); ///< the scene goes up into a project folder, an earlier render's job there
        QTest::addRow("own folder") << "busy1.max" << false;
        QTest::addRow("project folder, rendered before") << "busy2.max" << true;
    }

    // An account with more jobs of a name and project than one page of the job list holds: a submit whose answer
    // was lost finds its job on a later page instead of making a second one, and a first send lists the earlier
    // jobs of every page. The list holds only the jobs of the name and project asked for.
    void aLookUpReadsEveryPageOfTheJobList()
    {
        QFETCH(QString, file);
        QFETCH(bool, shared);
        const QString id = "BUSY-" + file;
        const QString key = QFileInfo(file).completeBaseName() + "_4d5e6f";
        const QString sceneFile = shared ? "/projects/busy/" + file : "/" + key + "/" + file;
        writeFile(storage() + sceneFile, "scene");
        kiln_scene_types::Scene busy = scene(id);
        if (!shared) {
            busy.SceneName = QFileInfo(file).completeBaseName();
            busy.OutputKey = "4d5e6f";
        }
        const QString document = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"scene_file", sceneFile}, {"job_name", file}, {"tag_id", "P1"}}).toJson());
        f->m_farm.addJobs(accountJobs(150, file, "P1"));
        f->m_farm.addJobs(accountJobs(120, file, "P2"));
        f->m_farm.addJobs(accountJobs(120, "other.max", "P1"));
        localfarm::HttpServer& http = f->m_farm.http();
        const auto accepted = [this, file] { return f->m_farm.renderer().acceptedJobsPerScene().value(file); };
        QString earlierJob;
        if (shared)
            submitAnswered(busy, document, &earlierJob);
        const int submitsBefore = http.requestCount(kSubmitPath);
        submitAndDieBeforeTheAnswer(busy, document);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(accepted(), shared ? 2 : 1);

        init(); // started again
        QSignalSpy endedAgain(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watchedAgain(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        const int listsBefore = http.requestCount(kJobListPath);
        Q_EMIT m_proxy->sigCommitStart(busy, document);
        QVERIFY(endedAgain.wait(kiln_test::kEventBoundMs));
        QCOMPARE(endedAgain.first(), QVariantList({id, true}));
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 1);
        QCOMPARE(accepted(), shared ? 2 : 1);
        const QString job = watchedJob(watchedAgain);
        QVERIFY(!job.isEmpty());
        QVERIFY2(job != earlierJob, qPrintable("took the earlier render's job " + job));
        // 150 older jobs, the earlier render's and this one's: two pages, the other names and projects left out.
        QCOMPARE(http.requestCount(kJobListPath), listsBefore + 2);
    }

    void aLookUpReadsTheSceneFileFromTheJobInformation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("strict"); ///< the job list's rows show no scene file, as the service's do not
        QTest::addRow("rows with the scene file") << "rowfile.max" << false;
        QTest::addRow("rows without it") << "infofile.max" << true;
    }

    // The job list's rows need not show a job's scene file: a submit whose answer was lost reads it from the
    // information of each job of its name whose row does not show it, finds its own job among earlier jobs of its
    // name in other folders and makes no second one. A row that shows it is taken as it is.
    void aLookUpReadsTheSceneFileFromTheJobInformation()
    {
        QFETCH(QString, file);
        QFETCH(bool, strict);
        f->m_farm.setStrict(strict);
        const QString key = QFileInfo(file).completeBaseName() + "_7e8f9a";
        const QString sceneFile = "/" + key + "/" + file;
        writeFile(storage() + sceneFile, "scene");
        kiln_scene_types::Scene own = scene("INFO-" + file);
        own.SceneName = QFileInfo(file).completeBaseName();
        own.OutputKey = "7e8f9a";
        f->m_farm.addJobs(accountJobs(3, file, "P1"));
        localfarm::HttpServer& http = f->m_farm.http();
        const auto accepted = [this, file] { return f->m_farm.renderer().acceptedJobsPerScene().value(file); };
        const int submitsBefore = http.requestCount(kSubmitPath);
        submitAndDieBeforeTheAnswer(own, namedDocument(file, sceneFile));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(accepted(), 1);

        init(); // started again
        QSignalSpy endedAgain(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy watchedAgain(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        const int informationBefore = http.requestCount(kJobInfoPath);
        Q_EMIT m_proxy->sigCommitStart(own, namedDocument(file, sceneFile));
        QVERIFY(endedAgain.wait(kiln_test::kEventBoundMs));
        QCOMPARE(endedAgain.first(), QVariantList({own.SceneId, true}));
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 1);
        QCOMPARE(accepted(), 1);
        QVERIFY(!watchedJob(watchedAgain).isEmpty());
        QVERIFY2(!watchedJob(watchedAgain).startsWith(file), "took a job of another folder");
        // The three older jobs of its name and its own: asked about only when their rows lack the scene file.
        QCOMPARE(http.requestCount(kJobInfoPath) - informationBefore, strict ? 4 : 0);
    }

    // A job of the submitted name whose information the service does not give may be the job of a submit whose
    // answer was lost: the submit is neither sent again nor taken for that job, and the user can submit it again.
    void aJobWithoutInformationMakesNoSecondJob()
    {
        f->m_farm.setStrict(true);
        const QString sceneFile = "/unread_8a9b0c/unread.max";
        writeFile(storage() + sceneFile, "scene");
        kiln_scene_types::Scene own = scene("UNREAD-1");
        own.SceneName = "unread";
        own.OutputKey = "8a9b0c";
        localfarm::HttpServer& http = f->m_farm.http();
        const auto accepted = [this] { return f->m_farm.renderer().acceptedJobsPerScene().value("unread.max"); };
        const int submitsBefore = http.requestCount(kSubmitPath);
        submitAndDieBeforeTheAnswer(own, namedDocument("unread.max", sceneFile));
        if (QTest::currentTestFailed())
            return;

        init(); // started again; the service's job information is broken
        http.setFault(kJobInfoPath, localfarm::HttpServer::Fault::NonJson);
        QSignalSpy endedAgain(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy failed(m_proxy.get(), &kiln_http_proxy::sigSubmitFailed);
        QSignalSpy watchedAgain(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        Q_EMIT m_proxy->sigCommitStart(own, namedDocument("unread.max", sceneFile));
        const bool ended = endedAgain.wait(kiln_test::kEventBoundMs);
        http.setFault(kJobInfoPath, localfarm::HttpServer::Fault::None);
        QVERIFY(ended);
        QCOMPARE(endedAgain.first(), QVariantList({own.SceneId, false}));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(watchedAgain.size(), 0);
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 1);
        QCOMPARE(accepted(), 1);

        // Submitted again once the information answers: its job is found, still none made twice.
        Q_EMIT m_proxy->sigCommitStart(own, namedDocument("unread.max", sceneFile));
        QTRY_COMPARE_WITH_TIMEOUT(endedAgain.size(), 2, kiln_test::kEventBoundMs);
        QCOMPARE(endedAgain.last(), QVariantList({own.SceneId, true}));
        QCOMPARE(http.requestCount(kSubmitPath), submitsBefore + 1);
        QCOMPARE(accepted(), 1);
    }

    void submissionReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<int>("watched");
        QTest::addColumn<bool>("told"); ///< the bridge itself tells the user of the failure
        QTest::addRow("accepted") << QByteArray(R"({"ret":0,"data":{"job_ids":["7","8"]}})") << true << false << 2
                                  << false;
        QTest::addRow("accepted, no ids") << QByteArray(R"({"ret":0})") << true << false << -1 << false;
        QTest::addRow("numeric text") << QByteArray(R"({"ret":"0","data":{"job_ids":["7"]}})") << true << false << 1
                                      << false;
        QTest::addRow("arrears") << QByteArray(R"({"ret":11003})") << false << true << -1 << false;
        QTest::addRow("session refused") << QByteArray(R"({"ret":10006})") << false << false << -1 << false;
        QTest::addRow("refused") << QByteArray(R"({"ret":5})") << false << false << -1 << true;
        QTest::addRow("ret not a number") << QByteArray(R"({"ret":"ok"})") << false << false << -1 << true;
        QTest::addRow("no ret") << QByteArray(R"({"data":{}})") << false << false << -1 << true;
        QTest::addRow("not an object") << QByteArray("[1]") << false << false << -1 << true;
    }

    void submissionReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(bool, overdue);
        QFETCH(int, watched);
        QFETCH(bool, told);
        QSignalSpy failures(m_proxy.get(), &kiln_http_proxy::sigSubmitFailed);
        QStringList order;
        connect(m_proxy.get(), &kiln_http_proxy::sigOverDueTrans, this, [&order] { order << "overdue"; });
        connect(m_proxy.get(), &kiln_http_proxy::sigCommitEnd, this, [&order] { order << "end"; });
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCommitEnd);
        QSignalSpy jobs(m_proxy.get(), &kiln_http_proxy::sigSaveSubmittedJobs);
        m_proxy->onCommit(withUserData(QVariantMap{{"id", "S9"}}), doc(reply));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(0).toString(), QString("S9"));
        QCOMPARE(ended.first().at(1).toBool(), accepted);
        QCOMPARE(order.first(), overdue ? QString("overdue") : QString("end"));
        QCOMPARE(jobs.size(), watched < 0 ? 0 : 1);
        if (watched > 0)
            QCOMPARE(jobs.first().at(0).value<QList<WebInfo>>().size(), watched);
        QCOMPARE(failures.size(), told ? 1 : 0);
    }

    void automaticDownloadReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("handedOn");
        QTest::addRow("switched on") << QByteArray(R"({"ret":0,"data":{"auto_download":1}})") << true;
        QTest::addRow("switched off") << QByteArray(R"({"ret":0,"data":{"auto_download":0}})") << false;
        QTest::addRow("refused") << QByteArray(R"({"ret":3,"data":{"auto_download":1}})") << false;
        QTest::addRow("ret not a number") << QByteArray(R"({"ret":"no","data":{"auto_download":1}})") << false;
    }

    void automaticDownloadReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, handedOn);
        QSignalSpy updated(m_proxy.get(), &kiln_http_proxy::sigUpdateAutoJobs);
        QSignalSpy download(m_proxy.get(), &kiln_http_proxy::sigDownloadJobs);
        const QVariantMap request{{"id", "J1"}, {"list", QVariantList{QVariantMap{{"job_id", "J1"}}}}};
        m_proxy->slotAutoDownloadRep(withUserData(request), doc(reply));
        QCOMPARE(updated.size(), handedOn ? 1 : 0);
        QCOMPARE(download.size(), handedOn ? 1 : 0);
        if (!handedOn)
            return;
        QCOMPARE(updated.first().at(0).value<QList<WebInfo>>().first().JobId, QString("J1"));
        const QVariantMap job = download.first().at(1).toList().first().toMap();
        QCOMPARE(job.value("auto_download").toInt(), 1);
        QVERIFY(job.value("req_job").toBool());
    }

    void outputLists_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("customerType");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("files"); // src|name|dest
        QTest::addRow("prefix stripped") << QByteArray(
            R"({"ret":0,"data":{"output":"/out","files":[{"file":"/out/job1/a.exr","mtime":5}]}})")
                                         << 0 << true << QStringList{"/out/job1/|a.exr|/job1/"};
        QTest::addRow("customer type 2 keeps the folder")
            << QByteArray(R"({"ret":0,"data":{"output":"/out","files":[{"file":"/out/job1/a.exr"}]}})") << 2 << true
            << QStringList{"/out/job1/|a.exr|/out/job1/"};
        QTest::addRow("folders and empty names skipped")
            << QByteArray(R"({"ret":0,"data":{"files":[{"file":"/out/dir/"},{"file":""},{"x":1}]}})") << 0 << true
            << QStringList{};
        QTest::addRow("hostile entries dropped") << QByteArray(
            R"({"ret":0,"data":{"output":"/out","files":[{"file":"/out/../../x"},{"file":"C:\\x"},)"
            R"({"file":"a\\..\\b"},{"file":"/out/../etc/passwd"},{"file":"/out/ok/.."},{"file":"/out/ok/b.png"}]}})")
                                                 << 0 << true << QStringList{"/out/ok/|b.png|/ok/"};
        QTest::addRow("no data") << QByteArray(R"({"ret":0})") << 0 << true << QStringList{};
        QTest::addRow("refused") << QByteArray(R"({"ret":1001})") << 0 << false << QStringList{};
        QTest::addRow("refused as text") << QByteArray(R"({"ret":"1001"})") << 0 << false << QStringList{};
        QTest::addRow("ret a boolean") << QByteArray(R"({"ret":false})") << 0 << false << QStringList{};
        QTest::addRow("no ret") << QByteArray(R"({"data":{}})") << 0 << false << QStringList{};
    }

    void outputLists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, customerType);
        QFETCH(bool, valid);
        QFETCH(QStringList, files);
        const kiln_output_files::OutputList list =
            kiln_output_files::readOutputList(doc(reply), customerType, "uid", true);
        QCOMPARE(list.valid, valid);
        QStringList got;
        for (const DownloadFile& file : list.files) {
            got << file.FileSrc + "|" + file.FileName + "|" + file.FileDest;
            QCOMPARE(file.TaskUId, QString("uid"));
            QCOMPARE(file.ReStart, 1);
        }
        QCOMPARE(got, files);
    }

    void outputReplyReachesTheDownloadSide()
    {
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigGetJobOutputFilesEnd);
        m_proxy->onGetFrameOutputFile(
            withUserData(QVariantMap{{"strTaskUId", "u7"}}),
            doc(R"({"ret":0,"data":{"status":1,"layers":"L","output":"/out","total":10,"render_path":"/r",)"
                R"("files":[{"file":"/out/job1/a.exr"},{"file":"/out/../../x"}]}})"));
        QCOMPARE(ended.size(), 1);
        const QVariantMap map = ended.first().at(1).toMap();
        QVERIFY(map.value("ret").toBool());
        QCOMPARE(map.value("status").toInt(), 1);
        QCOMPARE(map.value("layer").toString(), QString("L"));
        QCOMPARE(map.value("nTotalFiles").toInt(), 10);
        QCOMPARE(map.value("render_path").toString(), QString("/r"));
        QCOMPARE(map.value("strTaskUId").toString(), QString("u7"));
        QCOMPARE(ended.first().at(0).value<QList<DownloadFile>>().size(), 1);
        // Without a file time the record gets the epoch.
        QCOMPARE(ended.first().at(0).value<QList<DownloadFile>>().first().FileTime.toSecsSinceEpoch(), qint64(0));

        m_proxy->onGetJobOutputFiles(withUserData(QVariantMap{}), doc(R"({"ret":"x"})"));
        QCOMPARE(ended.size(), 2);
        QVERIFY(!ended.at(1).at(1).toMap().value("ret").toBool());
    }

    void outputReplyLogLine_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("left");
        QTest::addRow("small reply as it stands")
            << 3 << QStringList{"\"ret\":0", "\"total\":3", "/out/J1/f0.exr", "/out/J1/f2.exr"} << QStringList{"more"};
        // The lists sort first in the text: a cut of the whole text would show files only, never "ret" or "total".
        QTest::addRow("first entries of a big one")
            << 5000 << QStringList{"\"ret\":0", "\"total\":5000", "/out/J1/f9.exr\",\"mtime\":5},\"... 4990 more\"]"}
            << QStringList{"/out/J1/f10.exr", "/out/J1/f4999.exr"};
    }

    void outputReplyLogLine()
    {
        QFETCH(int, files);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, left);
        QJsonArray list;
        for (int i = 0; i < files; ++i)
            list.append(QJsonObject{{"file", QString("/out/J1/f%1.exr").arg(i)}, {"mtime", 5}});
        const QJsonObject data{{"files", list}, {"output", "/out"}, {"status", 1}, {"total", files}};
        QSignalSpy logs(m_proxy.get(), &kiln_http_proxy::sigLog);
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigGetJobOutputFilesEnd);
        m_proxy->onGetJobOutputFiles(withUserData(QVariantMap{}),
                                     QJsonDocument(QJsonObject{{"ret", 0}, {"data", data}}));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(0).value<QList<DownloadFile>>().size(), files);
        QStringList lines;
        for (const QList<QVariant>& log : qAsConst(logs)) {
            if (log.at(2).toString().startsWith("kiln_http_proxy::onGetJobOutputFiles:Json: "))
                lines << log.at(2).toString();
        }
        QCOMPARE(lines.size(), 1);
        const QString& line = lines.first();
        QVERIFY2(line.size() < 1000, qPrintable(QString("%1 characters").arg(line.size())));
        for (const QString& text : qAsConst(shown))
            QVERIFY2(line.contains(text), qPrintable(text + " not in " + line));
        for (const QString& text : qAsConst(left))
            QVERIFY2(!line.contains(text), qPrintable(text + " in " + line));
    }

    void archiveSourceFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addRow("below the root") << "/data/studio_7/output/J1/J1.zip"
                                        << "/output/J1";
        QTest::addRow("in the root") << "/studio_7/J1.zip"
                                     << "/";
        QTest::addRow("no numeric root") << "/studio_demo/J1.zip"
                                         << "/studio_demo/J1.zip";
    }

    void archiveSourceFolders()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(kiln_output_files::archiveSourceFolder(path), folder);
    }

    void failedArchiveIsRetriedThreeTimesThenReported()
    {
        QSignalSpy ended(m_proxy.get(), &kiln_http_proxy::sigCompressDownloadFilesEnd);
        const QVariantMap map{
            {"strTaskUId", "u1"}, {"retryId", "J1"}, {"retryUniqueId", "J1_getCompressDownloadFiles"}};
        kiln_file_stat failed;
        failed.userData = map;
        for (int i = 0; i < 3; ++i)
            m_proxy->onGetCompressDownload({failed});
        QCOMPARE(ended.size(), 0);
        m_proxy->onGetCompressDownload({failed});
        QCOMPARE(ended.size(), 1);
        QVERIFY(!ended.first().at(1).toMap().value("ret").toBool());
        // The entry is gone: the next failure starts counting again.
        m_proxy->onGetCompressDownload({failed});
        QCOMPARE(ended.size(), 1);

        kiln_file_stat done;
        done.userData = map;
        done.success = true;
        done.path = "/data/studio_7/output/J1/J1.zip";
        m_proxy->onGetCompressDownload({done});
        QCOMPARE(ended.size(), 2);
        const DownloadFile archive = ended.at(1).at(0).value<QList<DownloadFile>>().first();
        QCOMPARE(archive.FileName, QString("J1.zip"));
        QCOMPARE(archive.FileSrc, QString("/output/J1"));
        QCOMPARE(ended.at(1).at(1).toMap().value("nTotalFiles").toInt(), 1);
        // Every retry went out as a new archive request.
        QTRY_VERIFY(f->m_farm.http().requestCount("/api/web/v1/file/async_archive_job_output") >= 4);
    }
};

KILN_TEST_MAIN(TestHttpProxyJobs)
#include "TestHttpProxyJobs.moc"
