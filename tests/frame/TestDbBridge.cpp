// The database bridge's start-up load over real SQLite stores: stored upload jobs against stored scenes and their
// cleaned analysis files, the deletion of orphaned jobs, and the bounded wait; and the scene changes that must be
// on disk before the upload side acts on them.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "KNDbFrame.h"
#include "KNRetFileSender.h"
#include "KNUploadFrame.h"
#include "KNUploadDB.h"
#include "QueuedSpy.h"
#include "StoreFixture.h"
#include "KNAnalysisDB.h"
#include "kiln_db.h"
#include "kiln_localserver.h"
#include "kiln_pending_handovers.h"
#include "kiln_sceneanalysis.h"
#include "kiln_scenebase.h"
#include "kiln_scenetemp.h"
#include "kiln_testmain.h"

using kiln_scene_types::Scene;
using kiln_upload_types::Job;

namespace {

Scene scene(const QString& id, int status = 5)
{
    Scene s;
    s.ProjId = QStringLiteral("p");
    s.SceneId = id;
    s.SceneName = QStringLiteral("shot_") + id;
    s.SceneFile.path = QStringLiteral("/scenes/shot_%1.max").arg(id);
    s.AnalysisStatus = status;
    return s;
}

Job job(const QString& id)
{
    Job j;
    j.ProjId = QStringLiteral("p");
    j.JobId = id;
    j.JobName = QStringLiteral("shot_%1.max").arg(id);
    return j;
}

void writeCleanedFile(const Scene& s)
{
    const QString path = kiln_scenetemp::cleanedResultFile(s.SceneName, s.SceneId);
    QVERIFY(!path.isEmpty());
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{}");
}

QStringList idsOf(const QList<Job>& jobs)
{
    QStringList ids;
    for (const Job& j : jobs)
        ids << j.JobId;
    return ids;
}

/// A project for Maya ASCII scenes, as the service lists it.
kiln_general_types::Project mayaProject()
{
    kiln_general_types::Project project;
    project.ProjId = QStringLiteral("p");
    project.ProjName = QStringLiteral("shots");
    project.ProjType = kiln_general_types::RENDER_MAYA;
    project.Suffixs = QStringList{QStringLiteral("ma")};
    return project;
}

/// A Maya ASCII scene named @p name in @p folder; its path.
QString writeMayaScene(const QTemporaryDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".ma"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("//Maya ASCII 2018 scene\n");
    return path;
}

QMap<QString, int> statesOf(const QList<Scene>& scenes)
{
    QMap<QString, int> states;
    for (const Scene& s : scenes)
        states.insert(s.SceneId, s.AnalysisStatus);
    return states;
}

/// A service with the one Maya project of the stored scenes, which hands analysed scenes over by itself.
void serveMayaScenes(kiln_sceneanalysis& service, const QString& projId)
{
    kiln_general_types::Project project;
    project.ProjId = projId;
    project.ProjName = QStringLiteral("shots");
    project.ProjType = kiln_general_types::RENDER_MAYA;
    service.onLoadProjects({project});
    kiln_general_types::GeneralSet general;
    general.setargument = false;
    service.onGeneralSetChanged(general);
}

/// The facade with its per-user stores open.
std::unique_ptr<kiln_db> storesOfAUser()
{
    kiln_general_types::AuthSet::LoginInfo login;
    login.UserName = QStringLiteral("u1");
    login.server.ServerId = QStringLiteral("7");
    auto db = std::make_unique<kiln_db>();
    db->SlotSetCurrentUser(login);
    return db;
}

} // namespace

class TestDbBridge final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->isValid());
    }
    void cleanup() { m_fixture.reset(); }

    void reconcileKeepsWhatCanStillBeUploaded()
    {
        const Scene ready = scene("A");
        writeCleanedFile(ready);
        const QList<Scene> scenes{ready, scene("B"), scene("C", 10), scene("D", 10)};
        // A: scene and cleaned file; B: scene without its file; X: no scene; A twice: both kept.
        const QList<Job> jobs{job("A"), job("B"), job("X"), job("A")};
        const KNDbFrame::Reconciled result = KNDbFrame::reconcile(jobs, scenes);
        QCOMPARE(idsOf(result.kept), QStringList({"A", "A"}));
        QCOMPARE(idsOf(result.dropped), QStringList({"X"}));
        const QMap<QString, int> states = statesOf(result.scenes);
        QCOMPARE(states.value("A"), 10);
        QCOMPARE(states.value("B"), 2);
        // A scene stored as committing without a job to upload goes back to analysed-and-waiting.
        QCOMPARE(states.value("C"), 2);
        QCOMPARE(states.value("D"), 2);
        QCOMPARE(result.scenes.size(), 4);
    }

    void reconcileNamesThatAreNotSafeFindNoFile()
    {
        Scene hostile = scene("../../evil");
        hostile.SceneName = QStringLiteral("..");
        const KNDbFrame::Reconciled result = KNDbFrame::reconcile({job("../../evil")}, {hostile});
        QVERIFY(result.kept.isEmpty());
        QCOMPARE(result.scenes.first().AnalysisStatus, 2);
    }

    void startUpLoadOverTheStores()
    {
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        const Scene ready = scene("A");
        writeCleanedFile(ready);
        db->SlotAddAnalysisSceneData({ready, scene("B"), scene("C", 10)});
        db->SlotAddUploadJobData({job("A"), job("B"), job("X")});
        db->FlushAll();

        KNDbFrame bridge(db.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        // The bridge sends from its own thread.
        QueuedSpy finished(&bridge, &KNDbFrame::SigLoadJobFinished);
        QueuedSpy scenes(&bridge, &KNDbFrame::SigLoadAnalysisDataEnd);
        // The analysis service asks for the scenes once it has its project list.
        db->SlotLoadAnalysisDataBegin();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(idsOf(finished.first().at(0).value<QList<Job>>()), QStringList({"A"}));
        QCOMPARE(scenes.size(), 1);
        const QMap<QString, int> states = statesOf(scenes.first().at(0).value<QList<Scene>>());
        QCOMPARE(states.value("A"), 10);
        QCOMPARE(states.value("B"), 2);
        QCOMPARE(states.value("C"), 2);

        // The orphaned job is gone from the store; the one waiting for its file stays.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&db] {
                db->FlushAll();
                return StoreFixture::query(db->uploadStore()->DatabasePath(),
                                           QStringLiteral("select JobId from tb_jobs order by JobId"))
                       == QStringList({"A", "B"});
            }(),
            5000);
    }

    // A client killed at any moment after these signals must not find the scene where it was: with the store's
    // timer flush out of the way, the stored row is read at the moment the upload side hears of the scene.
    void handedOverAndSubmittedScenesAreOnDiskFirst()
    {
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        db->analysisStore()->SetFlushInterval(3600 * 1000);
        const QString store = db->analysisStore()->DatabasePath();
        const auto storedState = [&store](const QString& id) {
            return StoreFixture::query(
                store, QStringLiteral("select AnalysisStatus from tb_scene where SceneId='%1'").arg(id));
        };
        Scene fromPage = scene("A", 3);
        Scene fromStore = scene("B", 3);
        for (Scene* s : {&fromPage, &fromStore}) {
            s->SceneType = kiln_general_types::RENDER_MAYA;
            writeCleanedFile(*s);
        }
        db->SlotAddAnalysisSceneData({fromPage, fromStore});
        db->FlushAll();
        QCOMPARE(storedState("A"), QStringList({"3"}));

        kiln_sceneanalysis service;
        serveMayaScenes(service, fromPage.ProjId);
        KNDbFrame bridge(db.get(), &service, nullptr, nullptr, nullptr, nullptr);

        QMap<QString, QStringList> seenOnUpload;
        connect(
            &service, &kiln_sceneanalysis::sigUpload, this,
            [&](QList<Scene> scenes) {
                for (const Scene& s : scenes)
                    seenOnUpload.insert(s.SceneId, storedState(s.SceneId));
            },
            Qt::DirectConnection);
        std::optional<QStringList> seenOnCommitEnd;
        connect(
            &service, &kiln_sceneanalysis::sigCommitEnd, this, [&](QString id) { seenOnCommitEnd = storedState(id); },
            Qt::DirectConnection);

        // Committed from the page, and restored from the store as analysed: both stored as handed over first.
        service.onPreCommit({fromPage});
        service.onLoadScene({fromStore});
        QTRY_VERIFY_WITH_TIMEOUT(seenOnUpload.contains("A") && seenOnUpload.contains("B"), 60000);
        QCOMPARE(seenOnUpload.value("A"), QStringList({"10"}));
        QCOMPARE(seenOnUpload.value("B"), QStringList({"10"}));

        // Accepted by the service: the scene is gone from the file before the upload side drops its job.
        service.onCommitEnd(QStringLiteral("A"), true);
        QTRY_VERIFY_WITH_TIMEOUT(seenOnCommitEnd.has_value(), 60000);
        QCOMPARE(*seenOnCommitEnd, QStringList());
        QCOMPARE(storedState("B"), QStringList({"10"}));
    }

    void anAcceptedResultIsNamedBeforeItsSceneLeavesTheStore_data()
    {
        QTest::addColumn<bool>("afterTheFlush");
        QTest::addRow("killed as the scene's removal goes to the store") << false;
        QTest::addRow("killed once the removal is on the disk, before the upload side") << true;
    }
    // The service took the submit of a job whose result is handed over: from the moment the scene leaves its
    // store nothing else records the acceptance, so the hand-over is named first. A start after a kill at either
    // point hands the result over, once.
    void anAcceptedResultIsNamedBeforeItsSceneLeavesTheStore()
    {
        QFETCH(bool, afterTheFlush);
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        db->analysisStore()->SetFlushInterval(3600 * 1000);
        Scene accepted = scene("A", 3);
        accepted.SceneType = kiln_general_types::RENDER_MAYA;
        const QString cleaned = kiln_scenetemp::cleanedResultFile(accepted.SceneName, accepted.SceneId);
        const QString result = QFileInfo(cleaned).absolutePath() + QStringLiteral("/shot_A.ret");
        QDir().mkpath(QFileInfo(cleaned).path());
        for (const auto& [path, text] :
             {std::make_pair(cleaned, QJsonDocument(QJsonObject{{"maxpackagetype", 0}, {"retfile", result}}).toJson()),
              std::make_pair(result, QByteArray("result"))}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        }
        kiln_sceneanalysis service;
        serveMayaScenes(service, accepted.ProjId);
        KNDbFrame bridge(db.get(), &service, nullptr, nullptr, nullptr, nullptr);
        QSignalSpy handedOver(&service, &kiln_sceneanalysis::sigUpload);
        service.onPreCommit({accepted});
        QTRY_COMPARE_WITH_TIMEOUT(handedOver.size(), 1, kiln_test::kEventBoundMs);
        // Wired as the main window wires it; made after the hand-over, whose job no upload manager would take.
        kiln_general_types::GeneralSet settings;
        KNUploadFrame uploadBridge(&settings, &service, nullptr, nullptr, nullptr);

        const auto named = [] {
            QStringList files;
            for (const QJsonObject& entry : kiln_pending_handovers::read(kiln_pending_handovers::waitingFile()))
                files << kiln_pending_handovers::fileOf(entry);
            return files;
        };
        std::optional<QStringList> namedAtRemoval;
        connect(
            &service, &kiln_sceneanalysis::sigRemoveFromDb, this, [&] { namedAtRemoval = named(); },
            Qt::DirectConnection);
        QSignalSpy flushed(&service, &kiln_sceneanalysis::sigCommitEnd);
        service.onCommitEnd(QStringLiteral("A"), true);
        QVERIFY(namedAtRemoval.has_value());
        QCOMPARE(*namedAtRemoval, QStringList{result});
        if (afterTheFlush)
            QTRY_COMPARE_WITH_TIMEOUT(flushed.size(), 1, kiln_test::kEventBoundMs);
        QCOMPARE(named(), QStringList{result});

        // The next start, the program listening: given once, though the upload side hands it over again.
        kiln_localserver program;
        const QString channel = QStringLiteral("dbbridge-accepted-%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(program.initial(channel), 1);
        QueuedSpy messages(&program, &kiln_localserver::sigGetMsgFromClient);
        KNRetFileSender next(channel);
        QCOMPARE(next.resume(), 1);
        next.handOver(KNRetFileSender::handOverMessage(result));
        QTRY_COMPARE(messages.size(), 1);
        QTest::qWait(200);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(named(), QStringList{result});
    }

    void handOversDoNotWaitForABusyStore_data()
    {
        QTest::addColumn<bool>("atStartUp");
        QTest::addRow("committed from the page") << false;
        QTest::addRow("restored as analysed at start-up") << true;
    }
    // The commits and the start-up load run on the GUI thread: a store busy with other work must not hold it. Each
    // returns while the store's thread is held, and the upload side hears of the scene once the row is on disk.
    void handOversDoNotWaitForABusyStore()
    {
        QFETCH(bool, atStartUp);
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        db->analysisStore()->SetFlushInterval(3600 * 1000);
        const QString store = db->analysisStore()->DatabasePath();
        Scene analysed = scene("A", 3);
        analysed.SceneType = kiln_general_types::RENDER_MAYA;
        writeCleanedFile(analysed);
        kiln_sceneanalysis service;
        serveMayaScenes(service, analysed.ProjId);
        KNDbFrame bridge(db.get(), &service, nullptr, nullptr, nullptr, nullptr);
        QStringList storedWhenHandedOver;
        bool handedOver = false;
        connect(&service, &kiln_sceneanalysis::sigUpload, this, [&](QList<Scene>) {
            handedOver = true;
            storedWhenHandedOver = StoreFixture::query(store, QStringLiteral("select AnalysisStatus from tb_scene"));
        });

        // The store's thread is held until the call has returned, or for 10 s when the call waits for it.
        QSemaphore storeHeld;
        QSemaphore callReturned;
        std::atomic<bool> releasedByTimeOut{false};
        QMetaObject::invokeMethod(
            db->analysisStore(), [&] { storeHeld.acquire(); }, Qt::QueuedConnection);
        std::thread releaser([&] {
            if (!callReturned.tryAcquire(1, 10000))
                releasedByTimeOut = true;
            storeHeld.release();
        });
        if (atStartUp)
            service.onLoadScene({analysed});
        else
            service.onPreCommit({analysed});
        callReturned.release();
        releaser.join();
        QVERIFY2(!releasedByTimeOut, "the call waited for the store's thread");
        QVERIFY(!handedOver);

        QTRY_VERIFY_WITH_TIMEOUT(handedOver, kiln_test::kEventBoundMs);
        QCOMPARE(storedWhenHandedOver, QStringList({"10"}));
    }

    void handOverComesOnceTheCleanedFileIsWhole_data()
    {
        QTest::addColumn<bool>("endedFirst");
        QTest::addRow("written for the commit") << false;
        QTest::addRow("written at the analysis' end") << true;
    }
    // The cleaned result file is written away from the GUI thread: a writer kept busy (a slow disk) holds neither
    // the analysis' end nor the commit, and the upload side, which reads the file, hears of the scene once the file
    // is whole and its user's alone.
    void handOverComesOnceTheCleanedFileIsWhole()
    {
        QFETCH(bool, endedFirst);
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        Scene analysed = scene("A", 3);
        analysed.SceneType = kiln_general_types::RENDER_MAYA;
        analysed.ResultFile = QStringLiteral("/scenes/shot_A.ret");
        analysed.OutputKey = QStringLiteral("render-key-A");
        const QString cleaned = kiln_scenetemp::cleanedResultFile(analysed.SceneName, analysed.SceneId);
        kiln_sceneanalysis service;
        serveMayaScenes(service, analysed.ProjId);
        KNDbFrame bridge(db.get(), &service, nullptr, nullptr, nullptr, nullptr);
        std::optional<QJsonObject> readWhenHandedOver;
        connect(&service, &kiln_sceneanalysis::sigUpload, this, [&](QList<Scene>) {
            QFile file(cleaned);
            readWhenHandedOver =
                file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        });

        const auto held = std::make_shared<QSemaphore>();
        const auto release = qScopeGuard([held] { held->release(); });
        service.resultWriter().run([held] { held->acquire(); });
        if (endedFirst)
            service.onEnd(analysed);
        service.onPreCommit({analysed});
        QCoreApplication::processEvents();
        QVERIFY2(!QFile::exists(cleaned), "the file was written while the writer was held");
        QVERIFY(!readWhenHandedOver);

        held->release();
        QTRY_VERIFY_WITH_TIMEOUT(readWhenHandedOver.has_value(), kiln_test::kEventBoundMs);
        QCOMPARE(readWhenHandedOver->value("render_key").toString(), analysed.OutputKey);
        QCOMPARE(readWhenHandedOver->value("retfile").toString(), analysed.ResultFile);
        const QJsonArray files = readWhenHandedOver->value("files").toArray();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).toObject().value("src").toString(), analysed.SceneFile.path);
        QCOMPARE(QFile::permissions(cleaned) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A resumed job whose files are all on the server asks for its submit at once: by then the service must
    // hold the job's scene among the handed-over ones, or the submit finds nothing to send.
    void storedJobsFollowTheirScenesIntoTheService()
    {
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        Scene ready = scene("A", 10);
        ready.SceneType = kiln_general_types::RENDER_MAYA;
        writeCleanedFile(ready);
        db->SlotAddAnalysisSceneData({ready});
        db->SlotAddUploadJobData({job("A")});
        db->FlushAll();

        kiln_sceneanalysis service;
        kiln_general_types::Project project;
        project.ProjId = ready.ProjId;
        project.ProjType = kiln_general_types::RENDER_MAYA;
        service.onLoadProjects({project});
        KNDbFrame bridge(db.get(), &service, nullptr, nullptr, nullptr, nullptr);
        connect(&bridge, &KNDbFrame::SigLoadAnalysisDataEnd, &service, &kiln_sceneanalysis::sigLoadScene);
        std::atomic<int> handedOverWhenReported{-1};
        std::atomic<int> reportedJobs{0};
        connect(
            &bridge, &KNDbFrame::SigLoadJobFinished, this,
            [&](QList<Job> jobs) {
                reportedJobs = jobs.size();
                kiln_scene_types::SceneQueue& committed = service.data().committed;
                const QMutexLocker lock(&committed.sync.mutex);
                handedOverWhenReported = committed.scenes.size();
            },
            Qt::DirectConnection);
        db->SlotLoadAnalysisDataBegin();
        QTRY_VERIFY_WITH_TIMEOUT(handedOverWhenReported.load() >= 0, kiln_test::kEventBoundMs);
        QCOMPARE(reportedJobs.load(), 1);
        QCOMPARE(handedOverWhenReported.load(), 1);
    }

    // Once the load has reconciled the stores, the bridge names what they still hold (the scenes and the jobs kept
    // with them): a job whose scene is gone is dropped and not named.
    void storedIdsAreToldAfterTheLoad()
    {
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        Scene ready = scene("A", 10);
        ready.SceneType = kiln_general_types::RENDER_MAYA;
        writeCleanedFile(ready);
        db->SlotAddAnalysisSceneData({ready});
        db->SlotAddUploadJobData({job("A"), job("orphan")});
        db->FlushAll();
        kiln_sceneanalysis service;
        KNDbFrame bridge(db.get(), &service, nullptr, nullptr, nullptr, nullptr);
        connect(&bridge, &KNDbFrame::SigLoadAnalysisDataEnd, &service, &kiln_sceneanalysis::sigLoadScene);
        QueuedSpy stored(&bridge, &KNDbFrame::SigStoredIdsLoaded);
        db->SlotLoadAnalysisDataBegin();
        QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 1, kiln_test::kEventBoundMs);
        QStringList ids = stored.first().first().toStringList();
        ids.removeDuplicates();
        QCOMPARE(ids, QStringList{"A"});
    }

    // A scene the user drops is in the file before the page shows it and the engine queues it: killed a moment
    // after the drop, the client still finds it.
    void droppedSceneIsOnDiskBeforeItIsActedOn()
    {
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        db->analysisStore()->SetFlushInterval(3600 * 1000);
        const QString store = db->analysisStore()->DatabasePath();
        QTemporaryDir scenes;
        const QString path = writeMayaScene(scenes, QStringLiteral("dropped"));

        kiln_sceneanalysis service;
        service.engine()->setScanPause(0);
        const kiln_general_types::Project project = mayaProject();
        service.onLoadProjects({project});
        KNDbFrame bridge(db.get(), &service, nullptr, nullptr, nullptr, nullptr);

        QStringList storedWhenShown;
        std::atomic<bool> shown{false};
        connect(
            service.engine(), &kiln_scenebase::sigAnalysisCreate, this,
            [&](Scene created) {
                storedWhenShown = StoreFixture::query(
                    store, QStringLiteral("select SceneName from tb_scene where SceneId='%1'").arg(created.SceneId));
                shown = true;
            },
            Qt::DirectConnection);
        service.onScanDrop({path}, project.ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(shown.load(), kiln_test::kEventBoundMs);
        QCOMPARE(storedWhenShown, QStringList({QStringLiteral("dropped")}));
    }

    // The scenes of a drop are in the file once the drop is handed over, before the hand-over returns (the answer
    // of the project prompt, back to the event loop): the scan loop, which shows them at its pace and pauses
    // before every 50th file, holds none of them back from the disk. A second drop of the same files adds none.
    void droppedScenesAreOnDiskWhenTheDropReturns()
    {
        const std::unique_ptr<kiln_db> db = storesOfAUser();
        db->analysisStore()->SetFlushInterval(3600 * 1000);
        const QString store = db->analysisStore()->DatabasePath();
        QTemporaryDir folder;
        QStringList files;
        QStringList names;
        for (int n = 0; n < 60; ++n) {
            names << QStringLiteral("shot%1").arg(n, 2, 10, QLatin1Char('0'));
            files << writeMayaScene(folder, names.last());
        }

        kiln_sceneanalysis service;
        // A pause on the way (before every 50th file) outlasts the look at the file below.
        service.engine()->setScanPause(2000);
        const kiln_general_types::Project project = mayaProject();
        service.onLoadProjects({project});
        KNDbFrame bridge(db.get(), &service, nullptr, nullptr, nullptr, nullptr);
        QueuedSpy shown(service.engine(), &kiln_scenebase::sigAnalysisCreate);

        service.onScanDrop(files, project.ProjId);
        QStringList stored = StoreFixture::query(store, QStringLiteral("select SceneName from tb_scene"));
        stored.sort();
        QCOMPARE(stored, names);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), files.size(), 3 * kiln_test::kEventBoundMs);
        // Again with one new file behind them: the new one is the only one shown and stored.
        service.onScanDrop(files.mid(0, 2) << writeMayaScene(folder, QStringLiteral("extra")), project.ProjId);
        QCOMPARE(StoreFixture::query(store, QStringLiteral("select count(*) from tb_scene")), QStringList{"61"});
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), files.size() + 1, 3 * kiln_test::kEventBoundMs);
        QCOMPARE(shown.last().first().value<Scene>().SceneName, QStringLiteral("extra"));
    }

    void waitEndsWithoutAStartUpChain()
    {
        KNDbFrame bridge(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        QueuedSpy finished(&bridge, &KNDbFrame::SigLoadJobFinished);
        // Sent on the bridge's thread before the finished signal, which reaches this thread after it.
        QSignalSpy logged(&bridge, &KNDbFrame::sigLog);
        bridge.setLoadTimeout(100);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kiln_test::kEventBoundMs);
        QVERIFY(finished.first().at(0).value<QList<Job>>().isEmpty());
        QCOMPARE(logged.size(), 1);
        QTest::qWait(300);
        QCOMPARE(finished.size(), 1);
    }

    void bridgeEndingBeforeTheLoadStopsItsTimerOnItsThread()
    {
        // A pass that ends while the start-up load still runs (the service gone at once) ends the bridge with its
        // load timer running.
        kiln_test::WarningCapture warnings;
        {
            KNDbFrame bridge(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            bridge.setLoadTimeout(60000);
            // Once the bridge thread has run what was posted to it, the timer runs there.
            QVERIFY(QMetaObject::invokeMethod(
                &bridge, [] {}, Qt::BlockingQueuedConnection));
            QCOMPARE(bridge.loadTimeout(), 60000);
        }
        QCOMPARE(warnings.matching(QStringLiteral("Timers cannot")), QStringList());
    }

private:
    std::unique_ptr<StoreFixture> m_fixture;
};

KILN_TEST_GUILESS_MAIN(TestDbBridge)
#include "TestDbBridge.moc"
