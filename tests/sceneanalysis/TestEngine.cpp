// The engine and the service through real child processes: the build's kiln_process starts the analyser
// stand-ins, 7-Zip packs, the verdicts reach the service's signals and the local store.
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <sys/stat.h>

#include "EngineFixture.h"
#include "kiln_db.h"
#include "kiln_processes.h"
#include "kiln_runner.h"
#include "kiln_scenebase.h"
#include "kiln_sceneanalysis.h"
#include "kiln_testmain.h"

using namespace kiln_general_types;
using kiln_scene_types::Scene;

namespace {

bool isFinal(int status)
{
    return status == 3 || status == 4 || status == 5 || status == 7;
}

/// Collects the service's reports by scene name.
class Verdicts : public QObject
{
public:
    explicit Verdicts(kiln_sceneanalysis& service)
    {
        const auto keep = [this](const Scene& scene) { m_last[scene.SceneName] = scene; };
        connect(&service, &kiln_sceneanalysis::sigAnalysisCreate, this, keep);
        connect(&service, &kiln_sceneanalysis::sigAnalysisEnd, this, keep);
        connect(&service, &kiln_sceneanalysis::sigAnalysisError, this, keep);
        connect(&service, &kiln_sceneanalysis::sigAnalysisUpdate, this, [this](const Scene& scene) {
            m_last[scene.SceneName] = scene;
            if (scene.AnalysisStatus == 2)
                m_started.insert(scene.SceneName);
        });
        connect(&service, &kiln_sceneanalysis::sigLog, this,
                [this](int, int, const QString& text, const wchar_t*, int) { m_log.append(text); });
        connect(&service, &kiln_sceneanalysis::sigRaiseErrorMsgBox, this,
                [this](const QString& text) { m_messages.append(text); });
    }

    Scene waitFinal(const QString& name, int timeoutMs = kiln_test::kEventBoundMs)
    {
        (void)QTest::qWaitFor([&] { return m_last.contains(name) && isFinal(m_last.value(name).AnalysisStatus); },
                              timeoutMs);
        return m_last.value(name);
    }
    bool started(const QString& name) const { return m_started.contains(name); }
    bool known(const QString& name) const { return m_last.contains(name); }
    Scene last(const QString& name) const { return m_last.value(name); }
    QStringList messages() const { return m_messages; }
    QStringList logLines() const { return m_log; }

private:
    QHash<QString, Scene> m_last;
    QSet<QString> m_started;
    QStringList m_messages;
    QStringList m_log;
};

/// Runners of the build that work in @p runFolder (other tests run the same program at the same time).
int runnersIn(const QString& runFolder)
{
    QSet<qint64> runners;
    for (const qint64 pid : kiln_processes::find(TestAppFolder::buildAppDir(), {kiln_runner::runnerFileName()})) {
        // A removed folder reads with " (deleted)" after its path.
        if (QFile::symLinkTarget(QString("/proc/%1/cwd").arg(pid)).startsWith(runFolder))
            runners.insert(pid);
    }
    // The analyser a runner starts reads as a runner in the same folder from its fork to its exec, which takes a
    // while on a loaded machine: it is not counted, or the count would flicker as each analyser starts.
    QSet<qint64> starting;
    for (const qint64 pid : qAsConst(runners)) {
        for (const qint64 child : kiln_processes::childrenOf(pid))
            starting.insert(child);
    }
    return int(runners.subtract(starting).size());
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture.reset(new EngineFixture);
        QVERIFY(m_fixture->isValid());
        m_verdicts.reset(new Verdicts(m_fixture->service()));
        m_runFolder = QFileInfo(m_fixture->service().engine()->runFolder()).canonicalFilePath();
    }
    int runnersAlive() const { return runnersIn(m_runFolder); }
    void cleanup()
    {
        const QString runFolder = m_runFolder;
        m_verdicts.reset();
        m_fixture.reset();
        QTRY_COMPARE_WITH_TIMEOUT(runnersIn(runFolder), 0, kiln_test::kEventBoundMs);
    }

    void eachApplicationIsAnalysedAndStored_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addRow("3ds Max") << int(RENDER_MAX) << "shot.max";
        QTest::addRow("Maya") << int(RENDER_MAYA) << "shot.final.mb";
        QTest::addRow("Houdini") << int(RENDER_HOUDINI) << "fx.hip";
        QTest::addRow("Cinema 4D") << int(RENDER_C4D) << "logo.c4d";
        QTest::addRow("Elara") << int(RENDER_ELARA) << "room.ess";
        QTest::addRow("Clarisse") << int(RENDER_CLARISSE) << "city.project";
    }
    void eachApplicationIsAnalysedAndStored()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        kiln_db db;
        AuthSet::LoginInfo login;
        login.UserName = "u1";
        login.server.ServerId = "1";
        db.SlotSetCurrentUser(login);
        kiln_sceneanalysis& service = m_fixture->service();
        connect(&service, &kiln_sceneanalysis::sigInsertIntoDb, &db, &kiln_db::SlotAddAnalysisSceneData);
        connect(&service, &kiln_sceneanalysis::sigUpdateFromDb, &db, &kiln_db::SlotAddAnalysisSceneData);

        QJsonObject standin{{"result", EngineFixture::soundResult(type)}};
        if (type == RENDER_CLARISSE)
            standin = QJsonObject(); // Clarisse prints its information text
        const QString path = m_fixture->writeScene(file, standin);
        service.onScanDrop({path}, EngineFixture::project(type).ProjId);
        const QString name = QFileInfo(path).completeBaseName();
        const Scene scene = m_verdicts->waitFinal(name);
        QCOMPARE(scene.AnalysisStatus, 3);
        QCOMPARE(scene.ErrorCode, 0);
        QCOMPARE(scene.SceneType, type);
        QCOMPARE(scene.AutoDownload, 1);
        QVERIFY(QFileInfo(scene.ResultFile).size() > 0);
        QVERIFY(!QFile::exists(m_fixture->service().engine()->runFolder() + "/c4d.dat"));

        QTest::qWait(100); // the store write follows the report by one event-loop turn
        db.FlushAll();
        QSignalSpy loaded(&db, &kiln_db::SigLoadAnalysisSceneDataEnd);
        db.SlotLoadAnalysisDataBegin();
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kiln_test::kEventBoundMs);
        const auto scenes = loaded.first().first().value<QList<Scene>>();
        const int index = scenes.indexOf(scene);
        QVERIFY(index >= 0);
        QCOMPARE(scenes.at(index).AnalysisStatus, 3);
        QCOMPARE(scenes.at(index).SceneType, type);
    }

    void analysisFilesAreTheirUsersAlone_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QStringList>("expected");
        // Beside the result and the upload list: the 3ds Max script, the runner's copy of Clarisse's output, the
        // packed scene.
        QTest::addRow("3ds Max") << int(RENDER_MAX) << "secret.max" << false
                                 << QStringList{"maxrenderglobalsparser.ms"};
        QTest::addRow("Clarisse") << int(RENDER_CLARISSE) << "secret.project" << false << QStringList();
        QTest::addRow("Maya, packed") << int(RENDER_MAYA) << "secret.mb" << true << QStringList{"%1.7z"};
    }
    void analysisFilesAreTheirUsersAlone()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(bool, pack);
        QFETCH(QStringList, expected);
        // A common umask, under which new files are readable by everyone unless made otherwise.
        const mode_t umask = ::umask(022);
        const auto restoreUmask = qScopeGuard([umask] { ::umask(umask); });
        m_fixture->general().compressscene = pack;
        m_fixture->applyGeneral();
        QSignalSpy packed(m_fixture->service().engine(), &kiln_scenebase::sigCompressEnd);
        const QJsonObject standin =
            type == RENDER_CLARISSE ? QJsonObject() : QJsonObject{{"result", EngineFixture::soundResult(type)}};
        const QString path = m_fixture->writeScene(file, standin);
        m_fixture->service().onScanDrop({path}, EngineFixture::project(type).ProjId);
        const Scene scene = m_verdicts->waitFinal("secret");
        QCOMPARE(scene.AnalysisStatus, 3);
        if (pack)
            QTRY_VERIFY_WITH_TIMEOUT(!packed.isEmpty(), kiln_test::kEventBoundMs);

        const QString temp = m_fixture->appPath("script/temp");
        const QString folder = temp + "/secret";
        expected << QFileInfo(scene.ResultFile).fileName() << "%1.json";
        // The cleaned result file is written behind the analysis' end, on a thread of its own.
        bool written = false;
        m_fixture->service().resultWriter().after(this, [&written] { written = true; });
        QTRY_VERIFY_WITH_TIMEOUT(written, kiln_test::kEventBoundMs);
        for (const QString& name : qAsConst(expected))
            QVERIFY2(QFileInfo(folder + '/' + name.arg(scene.SceneId)).isFile(), qPrintable(name));
        // Every folder 0700 and every file 0600, from the temp folder down; what is not is listed with its mode.
        QStringList open;
        const auto check = [&open](const QString& entry) {
            struct stat info;
            const bool folder = ::lstat(QFile::encodeName(entry).constData(), &info) == 0 && S_ISDIR(info.st_mode);
            if ((info.st_mode & 07777) != (folder ? 0700u : 0600u))
                open << QString("%1 %2").arg(entry).arg(info.st_mode & 07777, 0, 8);
        };
        check(temp);
        check(folder);
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            check(it.next());
        QVERIFY2(open.isEmpty(), qPrintable(open.join("; ")));
    }

    void misbehavingAnalysersEndInTheirVerdicts_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("errorCode");
        QTest::addRow("sleeps past the time-out") << "sleep" << 5 << 0x40000000;
        QTest::addRow("ends without a result") << "noresult" << 4 << 0x10000001;
        QTest::addRow("writes an empty result") << "empty" << 4 << 0x10000001;
        QTest::addRow("fails with exit code 3") << "fail" << 4 << 0x10000002;
        QTest::addRow("writes its result, then hangs") << "hang" << 3 << 0;
    }
    void misbehavingAnalysersEndInTheirVerdicts()
    {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(int, errorCode);
        const QJsonObject standin{{"mode", mode}, {"result", EngineFixture::soundResult(RENDER_MAYA)}};
        const QString path = m_fixture->writeScene("bad_" + mode + ".ma", standin);
        m_fixture->service().onScanDrop({path}, EngineFixture::project(RENDER_MAYA).ProjId);
        const Scene scene = m_verdicts->waitFinal("bad_" + mode);
        QCOMPARE(scene.AnalysisStatus, status);
        QCOMPARE(scene.ErrorCode, errorCode);
        QTRY_COMPARE_WITH_TIMEOUT(runnersAlive(), 0, kiln_test::kEventBoundMs);
    }

    void truncatedResultFailsWithTheFindingsOfWhatWasRead()
    {
        const QString path = m_fixture->writeScene(
            "cut.ma", {{"mode", "truncated"}, {"result", EngineFixture::soundResult(RENDER_MAYA)}});
        m_fixture->service().onScanDrop({path}, EngineFixture::project(RENDER_MAYA).ProjId);
        const Scene scene = m_verdicts->waitFinal("cut");
        QCOMPARE(scene.AnalysisStatus, 4);
        QVERIFY(scene.ErrorCode & 0x10000000);
        QVERIFY(scene.ErrorCode & 0x4); // the layers were never read: no master layer
    }

    // The watchdog and the evaluation of a run do not wait for the window: the test's thread, the window's,
    // takes no events until the verdict is out (it looks every 10 ms, within a generous bound).
    void runsAreJudgedWhileTheWindowIsBusy()
    {
        std::atomic<bool> judged{false};
        std::atomic<bool> onWindowThread{false};
        QThread* const window = QThread::currentThread();
        const auto note = [&](const Scene&) {
            onWindowThread = QThread::currentThread() == window;
            judged = true;
        };
        QObject context;
        kiln_scenebase* engine = m_fixture->service().engine();
        connect(engine, &kiln_scenebase::sigAnalysisEnd, &context, note, Qt::DirectConnection);
        connect(engine, &kiln_scenebase::sigAnalysisError, &context, note, Qt::DirectConnection);
        const QString path = m_fixture->writeScene("busy.max", {{"result", EngineFixture::soundResult(RENDER_MAX)}});
        m_fixture->service().onScanDrop({path}, EngineFixture::project(RENDER_MAX).ProjId);
        const QDeadlineTimer bound(60000);
        while (!judged && !bound.hasExpired())
            QThread::msleep(10);
        QVERIFY(judged);
        QVERIFY(!onWindowThread);
    }

    void concurrencyLimitIsReadInEveryPass()
    {
        m_fixture->setConcurrency(0);
        QStringList paths;
        for (int i = 0; i < 3; ++i)
            paths << m_fixture->writeScene(
                QString("wait%1.hip").arg(i),
                {{"mode", "hang"}, {"seconds", 1}, {"result", EngineFixture::soundResult(RENDER_HOUDINI)}});
        m_fixture->service().onScanDrop(paths, EngineFixture::project(RENDER_HOUDINI).ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(m_verdicts->known("wait2"), kiln_test::kEventBoundMs);
        QTest::qWait(500);
        QVERIFY(!m_verdicts->started("wait0"));
        QCOMPARE(runnersAlive(), 0);

        m_fixture->setConcurrency(1);
        int most = 0;
        const bool allEnded = QTest::qWaitFor(
            [&] {
                QMutexLocker lock(&m_fixture->service().engine()->runningLock());
                most = qMax(most, m_fixture->service().engine()->runningList().size());
                return isFinal(m_verdicts->last("wait0").AnalysisStatus)
                       && isFinal(m_verdicts->last("wait1").AnalysisStatus)
                       && isFinal(m_verdicts->last("wait2").AnalysisStatus);
            },
            30000);
        QVERIFY(allEnded);
        QCOMPARE(most, 1);
        for (const char* name : {"wait0", "wait1", "wait2"})
            QCOMPARE(m_verdicts->last(name).AnalysisStatus, 3);
    }

    void aPassStartsItsScenesLastFirst()
    {
        m_fixture->setConcurrency(0);
        QStringList paths;
        for (int i = 0; i < 3; ++i)
            paths << m_fixture->writeScene(QString("order%1.ma").arg(i),
                                           {{"result", EngineFixture::soundResult(RENDER_MAYA)}});
        m_fixture->service().onScanDrop(paths, EngineFixture::project(RENDER_MAYA).ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(m_verdicts->known("order2"), kiln_test::kEventBoundMs);
        QStringList starts;
        connect(&m_fixture->service(), &kiln_sceneanalysis::sigAnalysisUpdate, this, [&starts](const Scene& scene) {
            if (scene.AnalysisStatus == 2 && !starts.contains(scene.SceneName))
                starts << scene.SceneName;
        });
        // One pass takes the first two of queue A and starts the second one first; the third waits for a place.
        m_fixture->setConcurrency(2);
        QTRY_COMPARE_WITH_TIMEOUT(starts.size(), 3, kiln_test::kEventBoundMs);
        QCOMPARE(starts, QStringList({"order1", "order0", "order2"}));
        for (const char* name : {"order0", "order1", "order2"})
            QCOMPARE(m_verdicts->waitFinal(name).AnalysisStatus, 3);
    }

    void packingWithSevenZipRunsBesideTheAnalysis()
    {
        m_fixture->general().compressscene = true;
        m_fixture->applyGeneral();
        QSignalSpy packed(m_fixture->service().engine(), &kiln_scenebase::sigCompressEnd);
        const QString path = m_fixture->writeScene("packed.mb", {{"result", EngineFixture::soundResult(RENDER_MAYA)}});
        m_fixture->service().onScanDrop({path}, EngineFixture::project(RENDER_MAYA).ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(!packed.isEmpty(), kiln_test::kEventBoundMs);
        const Scene scene = packed.first().first().value<Scene>();
        QCOMPARE(scene.CompressState, 3);
        QVERIFY(QFile::exists(scene.CompressFile));
        QProcess list;
        list.start("7zz", {"l", scene.CompressFile});
        QVERIFY(list.waitForFinished(kiln_test::kEventBoundMs));
        QCOMPARE(list.exitCode(), 0);
        QVERIFY(list.readAllStandardOutput().contains("packed.mb"));
        const Scene ended = m_verdicts->waitFinal("packed");
        QCOMPARE(ended.AnalysisStatus, 3);
    }

    void removingARunningSceneKillsItsRunnerWithoutAVerdict()
    {
        const QString path = m_fixture->writeScene("long.hip", {{"mode", "sleep"}});
        m_fixture->general().analysisTimeout.enabled = false;
        m_fixture->applyGeneral();
        m_fixture->service().onScanDrop({path}, EngineFixture::project(RENDER_HOUDINI).ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(m_verdicts->started("long") && runnersAlive() == 1, kiln_test::kEventBoundMs);
        const Scene running = m_verdicts->last("long");
        m_fixture->service().onRemove({running});
        QTRY_COMPARE_WITH_TIMEOUT(runnersAlive(), 0, kiln_test::kEventBoundMs);
        QTest::qWait(500);
        QCOMPARE(m_verdicts->last("long").AnalysisStatus, 2);
        QMutexLocker lock(&m_fixture->service().engine()->runningLock());
        QVERIFY(m_fixture->service().engine()->runningList().isEmpty());
    }

    void pauseStartAndRestartRunTheSceneAgain()
    {
        m_fixture->general().analysisTimeout.enabled = false;
        m_fixture->applyGeneral();
        const QString path = m_fixture->writeScene("again.hip", {{"mode", "hang"}, {"seconds", 2}});
        kiln_sceneanalysis& service = m_fixture->service();
        service.onScanDrop({path}, EngineFixture::project(RENDER_HOUDINI).ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(m_verdicts->started("again"), kiln_test::kEventBoundMs);
        service.onPauseScene({m_verdicts->last("again")});
        QCOMPARE(m_verdicts->last("again").AnalysisStatus, 6);
        const bool ended = QTest::qWaitFor([&] { return runnersAlive() == 0; }, kiln_test::kEventBoundMs);
        QVERIFY2(ended, qPrintable(m_verdicts->logLines().join('\n')));
        service.onStartScene({m_verdicts->last("again")});
        Scene scene = m_verdicts->waitFinal("again");
        QVERIFY2(scene.AnalysisStatus == 3, qPrintable(QString("status %1 code %2 msg %3")
                                                           .arg(scene.AnalysisStatus)
                                                           .arg(scene.ErrorCode, 0, 16)
                                                           .arg(scene.ErrorMsg)));
        service.onRestartScene({scene});
        QCOMPARE(m_verdicts->last("again").AnalysisStatus, 1);
        QVERIFY(!QFile::exists(scene.ResultFile));
        scene = m_verdicts->waitFinal("again");
        QCOMPARE(scene.AnalysisStatus, 3);
    }

    void clearMidRunStopsEverythingButTheCommitted()
    {
        m_fixture->general().analysisTimeout.enabled = false;
        m_fixture->applyGeneral();
        kiln_sceneanalysis& service = m_fixture->service();
        Scene committed;
        committed.SceneId = "committed-1";
        committed.AnalysisStatus = 10;
        service.onInsertQueue({committed}, 3, true);
        service.onScanDrop({m_fixture->writeScene("c1.hip", {{"mode", "sleep"}}),
                            m_fixture->writeScene("c2.hip", {{"mode", "sleep"}})},
                           EngineFixture::project(RENDER_HOUDINI).ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(runnersAlive() == 2, kiln_test::kEventBoundMs);
        QSignalSpy cleared(&service, &kiln_sceneanalysis::sigClearEnd);
        service.onClear();
        QCOMPARE(cleared.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(runnersAlive(), 0, kiln_test::kEventBoundMs);
        QMutexLocker lock(&service.data().committed.sync.mutex);
        QVERIFY(service.data().committed.scenes.contains("committed-1"));
    }

    void hostileSceneNamesAreRefusedBeforeAnyPathUse_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addRow("single quote") << "it's.ma";
        QTest::addRow("double quote") << "say\"hi\".ma";
        QTest::addRow("backslash") << "back\\slash.ma";
        QTest::addRow("trailing dot") << "shot..ma";
        QTest::addRow("cyrillic") << "сцена.ma";
    }
    void hostileSceneNamesAreRefusedBeforeAnyPathUse()
    {
        QFETCH(QString, file);
        const QString path = m_fixture->writeScene(file);
        const QString temp = m_fixture->general().scriptTempPath;
        m_fixture->service().onScanDrop({path}, EngineFixture::project(RENDER_MAYA).ProjId);
        QTRY_COMPARE_WITH_TIMEOUT(m_verdicts->messages().size(), 1, kiln_test::kEventBoundMs);
        QTest::qWait(300);
        QVERIFY(!m_verdicts->known(QFileInfo(path).completeBaseName()));
        QCOMPARE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void quotesInFoldersReachTheAnalyserEscaped_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addRow("Maya") << int(RENDER_MAYA) << "it's \"here\"/a.ma";
        QTest::addRow("Houdini") << int(RENDER_HOUDINI) << "it's \"here\"/b.hip";
        QTest::addRow("3ds Max") << int(RENDER_MAX) << "it's \"here\"/c.max";
        QTest::addRow("Elara") << int(RENDER_ELARA) << "with blank/d e.ess";
    }
    void quotesInFoldersReachTheAnalyserEscaped()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        const QString path = m_fixture->writeScene(file, {{"result", EngineFixture::soundResult(type)}});
        m_fixture->service().onScanDrop({path}, EngineFixture::project(type).ProjId);
        const Scene scene = m_verdicts->waitFinal(QFileInfo(path).completeBaseName());
        QCOMPARE(scene.AnalysisStatus, 3);
    }

    void cinema4dScenesTakeTheHandOverFileInTurn()
    {
        // Both would read the one c4d.dat if they ran at once; each must get its own scene and result.
        const QJsonObject standin{{"mode", "hang"}, {"seconds", 1}, {"result", EngineFixture::soundResult(RENDER_C4D)}};
        m_fixture->service().onScanDrop(
            {m_fixture->writeScene("first.c4d", standin), m_fixture->writeScene("second.c4d", standin)},
            EngineFixture::project(RENDER_C4D).ProjId);
        QCOMPARE(m_verdicts->waitFinal("first").AnalysisStatus, 3);
        QCOMPARE(m_verdicts->waitFinal("second").AnalysisStatus, 3);
        QVERIFY(m_verdicts->last("first").ResultFile != m_verdicts->last("second").ResultFile);
        QVERIFY(!QFile::exists(m_fixture->service().engine()->runFolder() + "/c4d.dat"));
    }

    void droppingTheSameFileTwiceQueuesItOnce()
    {
        const QString path = m_fixture->writeScene("twice.ma", {{"result", EngineFixture::soundResult(RENDER_MAYA)}});
        QSignalSpy created(&m_fixture->service(), &kiln_sceneanalysis::sigAnalysisCreate);
        m_fixture->service().onScanDrop({path, path}, EngineFixture::project(RENDER_MAYA).ProjId);
        QCOMPARE(m_verdicts->waitFinal("twice").AnalysisStatus, 3);
        m_fixture->service().onScanDrop({path}, EngineFixture::project(RENDER_MAYA).ProjId);
        QTest::qWait(300);
        QCOMPARE(created.size(), 1);
    }

    void deletedProjectFailsTheRunOnceWithItsMark()
    {
        const QString path = m_fixture->writeScene("orphan.ma");
        m_fixture->setConcurrency(0);
        QSignalSpy errors(&m_fixture->service(), &kiln_sceneanalysis::sigAnalysisError);
        m_fixture->service().onScanDrop({path}, EngineFixture::project(RENDER_MAYA).ProjId);
        QTRY_VERIFY_WITH_TIMEOUT(m_verdicts->known("orphan"), kiln_test::kEventBoundMs);
        m_fixture->service().onRemoveProject(EngineFixture::project(RENDER_MAYA));
        m_fixture->setConcurrency(1);
        const Scene scene = m_verdicts->waitFinal("orphan");
        QCOMPARE(scene.AnalysisStatus, 4);
        QCOMPARE(uint(scene.ErrorCode), 0x80000000u);
        QTest::qWait(300);
        QCOMPARE(errors.size(), 1);
    }

    void aRunnerThatCannotStartFailsTheRunAndKeepsItsHandOver_data()
    {
        QTest::addColumn<bool>("timeoutOn");
        QTest::addColumn<qint64>("timeoutMs");
        QTest::addRow("30 minutes") << true << qint64(1800000);
        QTest::addRow("time-out switched off") << false << qint64(-60000);
    }
    void aRunnerThatCannotStartFailsTheRunAndKeepsItsHandOver()
    {
        QFETCH(bool, timeoutOn);
        QFETCH(qint64, timeoutMs);
        m_fixture->general().analysisTimeout.enabled = timeoutOn;
        m_fixture->general().analysisTimeout.time = 30;
        m_fixture->applyGeneral();
        kiln_scenebase* engine = m_fixture->service().engine();
        engine->setTimeoutMinute(60000);
        const QString runner = m_fixture->appPath("missing/kiln_process");
        engine->setRunnerProgram(runner);
        m_fixture->service().onScanDrop({m_fixture->writeScene("unstarted.ma")},
                                        EngineFixture::project(RENDER_MAYA).ProjId);
        const Scene scene = m_verdicts->waitFinal("unstarted");
        QCOMPARE(scene.AnalysisStatus, 4);
        QCOMPARE(uint(scene.ErrorCode), 0x10000002u);

        const QStringList params = QDir(engine->runFolder()).entryList({"*.param"}, QDir::Files);
        QCOMPARE(params.size(), 1);
        QFile param(QDir(engine->runFolder()).filePath(params.first()));
        QVERIFY(param.open(QIODevice::ReadOnly));
        QDataStream in(&param);
        qint64 timeout = 0;
        QString statusFile, program, arguments;
        in >> timeout >> statusFile >> program >> arguments;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(timeout, timeoutMs);
        QVERIFY2(statusFile.endsWith(".ret") && !statusFile.contains('/'), qPrintable(statusFile));
        QVERIFY2(program.contains("maya"), qPrintable(program));
        QVERIFY(arguments.contains("-file"));
        const QString line = QString("fail to start process: %1 \"%2\".").arg(runner, params.first());
        QVERIFY2(m_verdicts->logLines().contains(line), qPrintable(m_verdicts->logLines().join('\n')));
    }

private:
    std::unique_ptr<EngineFixture> m_fixture;
    std::unique_ptr<Verdicts> m_verdicts;
    QString m_runFolder;
};

KILN_TEST_MAIN(TestEngine)
#include "TestEngine.moc"
