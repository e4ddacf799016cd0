#include "CoreFixture.h"
#include "ScriptedRequest.h"
#include "tarn_c.h"
#include "tarn_c_builder.h"

#include "kiln_testmain.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include <limits>

/**
 * The core through TarnClient with a scripted request in place of a transfer: building, queues and limits,
 * outcomes and retransmission, cancel, pause and priority, parked tasks, configurations, listings and the
 * progress monitor.
 */
class TestTarnCore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ScriptedRequest::install(); }
    void cleanup() { ScriptedRequest::uninstall(); }

    void buildGroupsByTypeAndReportsHeldTasks();
    void emptyBuildEmitsNothing();
    void folderWalkIsBreadthFirstAndEndsOnLinks();
    void normalizePath_data();
    void normalizePath();
    void successAndRetriesUntilFailure();
    void limitHoldsBackTheNextRequest();
    void folderLimitIsTwiceTheFileLimit_data();
    void folderLimitIsTwiceTheFileLimit();
    void cancelAndPause_data();
    void cancelAndPause();
    void stopWhileTheRequestIsMadeKeepsTheTaskStopped_data();
    void stopWhileTheRequestIsMadeKeepsTheTaskStopped();
    void priorityMovesAskedTasksFirst();
    void parkedUntilTheServerHasAUserPath();
    void newConfigurationKeepsRetriesAndServer();
    void newConfigurationLosesOneTrailingSeparator_data();
    void newConfigurationLosesOneTrailingSeparator();
    void hostileListingCreatesNothingOutside();
    void unavailableMethodFailsTheTask();
    void refusedStartGrowsThePoolAndRetries();
    void monitorReportsEachPeriod();
    void destructorPausesAndLogsCleanupLast();
    void transferLogIsItsUsersOnly();
};

void TestTarnCore::buildGroupsByTypeAndReportsHeldTasks()
{
    CoreFixture f;
    const auto created = f.build({CoreFixture::task(TARN_DOWNLOAD_DIR, QStringLiteral("folder")),
                                  CoreFixture::task(TARN_UPLOAD, QStringLiteral("up")),
                                  CoreFixture::task(TARN_DOWNLOAD, QStringLiteral("down")),
                                  CoreFixture::task(TARN_NONE, QStringLiteral("nothing"))});
    QCOMPARE(created.size(), 3);
    QCOMPARE(created.at(0).first, TARN_DOWNLOAD);
    QCOMPARE(created.at(1).first, TARN_UPLOAD);
    QCOMPARE(created.at(2).first, TARN_LIST);
    QCOMPARE(created.at(2).second.first().type, TARN_LIST);
    for (const auto& group : created) {
        const qint64 id = group.second.first().id;
        QVERIFY2(id >= 0 && id <= 4294967295LL, qPrintable(QString::number(id)));
    }

    // A task the core holds is reported with its own (unbuilt) id and not created again.
    f.client().SetMaxConcurrence(TARN_UPLOAD, 1);
    f.start({CoreFixture::task(TARN_UPLOAD, QStringLiteral("block-held"))});
    QTRY_COMPARE(ScriptedRequest::runningNow(), 1);
    QList<TarnTransTask> existing;
    const auto again = f.build({CoreFixture::task(TARN_UPLOAD, QStringLiteral("block-held"))}, &existing);
    QVERIFY(again.isEmpty());
    QCOMPARE(existing.size(), 1);
    QCOMPARE(existing.first().id, qint64(-1));
    f.client().CancelAll(TARN_UPLOAD);
}

void TestTarnCore::emptyBuildEmitsNothing()
{
    CoreFixture f;
    QSignalSpy created(&f.client(), &TarnClient::SigCreate);
    QSignalSpy existing(&f.client(), &TarnClient::SigExistTasks);
    f.client().BuildTransferTasks({});
    f.client().DispatchTransTask(TarnTransTask());
    QTest::qWait(200);
    QCOMPARE(created.size() + existing.size(), 0);
    QCOMPARE(f.client().SysStatus().uploadsQueued + f.client().SysStatus().downloadsQueued, 0);
}

void TestTarnCore::folderWalkIsBreadthFirstAndEndsOnLinks()
{
    CoreFixture f;
    const QString scene = f.tempPath(QStringLiteral("data/scene"));
    QVERIFY(QDir().mkpath(scene + QStringLiteral("/tex")));
    QVERIFY(QDir().mkpath(scene + QStringLiteral("/empty")));
    for (const QString& file : {QStringLiteral("/a.txt"), QStringLiteral("/tex/b.png")}) {
        QFile out(scene + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    // A link back to the walked root: followed, the walk would never end.
    QVERIFY(QFile::link(scene, scene + QStringLiteral("/tex/loop")));

    TarnTransTask folder = CoreFixture::task(TARN_UPLOAD_DIR, QString());
    folder.srcPath = scene;
    folder.destPath = QStringLiteral("/proj");
    folder.userData = 42;
    QList<TarnTransTask> existing;
    const auto created = f.build({folder}, &existing);

    QStringList folders;
    QMap<QString, QString> files; // name -> target path
    for (const auto& group : created) {
        for (const TarnTransTask& t : group.second) {
            QCOMPARE(t.userData, qint64(42));
            if (group.first == TARN_CREATEDIR)
                folders.append(t.destPath);
            else
                files.insert(t.name, t.destPath);
            if (group.first == TARN_UPLOAD)
                QCOMPARE(t.srcPath, QFileInfo(scene + QLatin1Char('/') + t.name).exists() ? scene : scene + "/tex");
        }
    }
    folders.sort();
    QCOMPARE(folders, QStringList({QStringLiteral("/proj/scene"), QStringLiteral("/proj/scene/empty")}));
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.value(QStringLiteral("a.txt")), QStringLiteral("/proj/scene/"));
    QCOMPARE(files.value(QStringLiteral("b.png")), QStringLiteral("/proj/scene/tex"));
    QCOMPARE(created.first().first, TARN_CREATEDIR);
    QVERIFY(existing.isEmpty());
}

void TestTarnCore::normalizePath_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addRow("two backslashes") << "\\\\server\\share\\x"
                                     << "//server/share/x";
    QTest::addRow("one slash, doubled inside") << "/proj//scene/"
                                               << "/proj/scene";
    QTest::addRow("relative") << "a\\b/c"
                              << "a/b/c";
}

void TestTarnCore::normalizePath()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(TarnTaskBuilder::NormalizePath(in), out);
}

void TestTarnCore::successAndRetriesUntilFailure()
{
    CoreFixture f;
    QSignalSpy finished(&f.client(), &TarnClient::SigFinish);
    QSignalSpy retried(&f.client(), &TarnClient::SigRetrans);
    QSignalSpy failed(&f.client(), &TarnClient::SigFailure);
    TarnTransTask failing = CoreFixture::task(TARN_UPLOAD, QStringLiteral("fail-me"));
    failing.config.retryNum = 1;
    f.start({CoreFixture::task(TARN_DOWNLOAD, QStringLiteral("fine")), failing});

    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<TarnTransTask>().name, QStringLiteral("fine"));
    QCOMPARE(retried.size(), 1);
    QCOMPARE(retried.first().first().value<TarnTransTask>().config.retryNum, qint64(0));
    const TarnTransTask final = failed.first().first().value<TarnTransTask>();
    QCOMPARE(final.errorText, QStringLiteral("scripted failure of fail-me"));
    QTest::qWait(100);
    QCOMPARE(ScriptedRequest::started().count(QStringLiteral("fail-me")), 2);
    QCOMPARE(finished.size(), 1); // the success's quit brings no retransmission
    QVERIFY(f.logText().contains(QStringLiteral("task retrans from failure retryNum:1"))
            || f.logText().contains(QStringLiteral("task retrans from quit retryNum:1")));
}

void TestTarnCore::limitHoldsBackTheNextRequest()
{
    CoreFixture f;
    f.client().SetMaxConcurrence(TARN_UPLOAD, 1);
    const auto tasks = f.start({CoreFixture::task(TARN_UPLOAD, QStringLiteral("block-1")),
                                CoreFixture::task(TARN_UPLOAD, QStringLiteral("x"))});
    QTRY_COMPARE(ScriptedRequest::runningNow(), 1);
    QTest::qWait(150);
    QCOMPARE(ScriptedRequest::started(), QStringList{QStringLiteral("block-1")});
    QCOMPARE(f.client().SysStatus().uploadsQueued, 1);

    f.client().SetMaxConcurrence(TARN_UPLOAD, 2);
    QTRY_COMPARE(ScriptedRequest::started().size(), 2);
    f.client().Cancel(tasks.first().id, TARN_UPLOAD);
    QTRY_COMPARE(f.client().SysStatus().uploadsRunning, 0);
}

void TestTarnCore::folderLimitIsTwiceTheFileLimit_data()
{
    QTest::addColumn<TARNCMDTYPE>("direction");
    QTest::addColumn<TARNCMDTYPE>("folderType");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("running");
    QTest::addRow("downloads 3: 6 listings") << TARN_DOWNLOAD << TARN_LIST << 3 << 6;
    QTest::addRow("uploads 1: 2 folder creations") << TARN_UPLOAD << TARN_CREATEDIR << 1 << 2;
    QTest::addRow("uploads 0: ignored, 2 at start") << TARN_UPLOAD << TARN_CREATEDIR << 0 << 2;
    QTest::addRow("listings' own type: ignored") << TARN_LIST << TARN_LIST << 3 << 2;
}

void TestTarnCore::folderLimitIsTwiceTheFileLimit()
{
    QFETCH(TARNCMDTYPE, direction);
    QFETCH(TARNCMDTYPE, folderType);
    QFETCH(int, limit);
    QFETCH(int, running);
    CoreFixture f;
    f.client().SetMaxConcurrence(direction, limit);
    QList<TarnTransTask> folders;
    for (int i = 0; i < 8; ++i)
        folders.append(CoreFixture::task(folderType, QStringLiteral("block-%1").arg(i)));
    f.start(folders);
    QTRY_COMPARE(ScriptedRequest::runningNow(), running);
    QTest::qWait(150);
    QCOMPARE(ScriptedRequest::runningNow(), running);
    f.client().CancelAll(folderType);
    QTRY_COMPARE(ScriptedRequest::runningNow(), 0);
}

void TestTarnCore::cancelAndPause_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("scope");
    for (const bool cancel : {true, false}) {
        const char* word = cancel ? "cancel" : "pause";
        for (const char* scope : {"one-pending", "one-running", "one-unknown", "list", "all"})
            QTest::addRow("%s %s", word, scope) << cancel << QString::fromLatin1(scope);
    }
}

void TestTarnCore::cancelAndPause()
{
    QFETCH(bool, cancel);
    QFETCH(QString, scope);
    CoreFixture f;
    f.client().SetMaxConcurrence(TARN_UPLOAD, 1);
    const auto tasks = f.start({CoreFixture::task(TARN_UPLOAD, QStringLiteral("block-run")),
                                CoreFixture::task(TARN_UPLOAD, QStringLiteral("wait-1")),
                                CoreFixture::task(TARN_UPLOAD, QStringLiteral("wait-2"))});
    QCOMPARE(tasks.size(), 3);
    QTRY_COMPARE(ScriptedRequest::runningNow(), 1);
    const qint64 running = tasks.at(0).id;
    const qint64 waiting = tasks.at(1).id;

    QSignalSpy ended(&f.client(), cancel ? &TarnClient::SigCancelEnd : &TarnClient::SigPauseEnd);
    QSignalSpy retried(&f.client(), &TarnClient::SigRetrans);
    const auto one = [&](qint64 id) {
        cancel ? f.client().Cancel(id, TARN_UPLOAD) : f.client().Pause(id, TARN_UPLOAD);
    };
    const auto list = [&](QList<qint64> ids) {
        cancel ? f.client().CancelList(ids, TARN_UPLOAD) : f.client().PauseList(ids, TARN_UPLOAD);
    };
    const auto endedIds = [&ended](int index) {
        QList<qint64> ids;
        for (const TarnTransTask& t : ended.at(index).first().value<QList<TarnTransTask>>())
            ids.append(t.id);
        return ids;
    };

    if (scope == QLatin1String("one-pending")) {
        one(waiting);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(endedIds(0), QList<qint64>{waiting});
        QCOMPARE(ended.first().at(2).toBool(), true);
        QCOMPARE(f.client().SysStatus().uploadsQueued, 1);
        one(running);
    } else if (scope == QLatin1String("one-running")) {
        one(running);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(endedIds(0), QList<qint64>{running});
        // The next pending task starts in the freed place.
        QTRY_COMPARE(ScriptedRequest::started().size(), 3);
    } else if (scope == QLatin1String("one-unknown")) {
        one(12345678);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(endedIds(0), QList<qint64>{12345678});
        QCOMPARE(ended.first().at(2).toBool(), false);
        one(running);
    } else if (scope == QLatin1String("list")) {
        list({waiting, 999, running});
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(endedIds(0), QList<qint64>{waiting}); // queued ones at once, unknown ones left out
        QCOMPARE(endedIds(1), QList<qint64>{running}); // the running one from its request
    } else {
        cancel ? f.client().CancelAll(TARN_UPLOAD) : f.client().PauseAll(TARN_UPLOAD);
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(endedIds(0), (QList<qint64>{waiting, tasks.at(2).id}));
        QCOMPARE(endedIds(1), QList<qint64>{running});
        QCOMPARE(f.client().SysStatus().uploadsQueued, 0);
    }
    QTRY_COMPARE(f.client().SysStatus().uploadsRunning, 0);
    QTest::qWait(50);
    QCOMPARE(retried.size(), 0); // a stopped task is never queued again
}

void TestTarnCore::stopWhileTheRequestIsMadeKeepsTheTaskStopped_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<bool>("made"); ///< whether a request can be made for the task
    for (const bool cancel : {true, false}) {
        const char* word = cancel ? "cancel" : "pause";
        for (const char* scope : {"one", "list", "all"})
            QTest::addRow("%s %s", word, scope) << cancel << QString::fromLatin1(scope) << true;
        QTest::addRow("%s one, no request for its method", word) << cancel << QStringLiteral("one") << false;
    }
}

void TestTarnCore::stopWhileTheRequestIsMadeKeepsTheTaskStopped()
{
    QFETCH(bool, cancel);
    QFETCH(QString, scope);
    QFETCH(bool, made);
    // The loop has taken the task from the queue and is making its request, held here, when the stop comes: the
    // stop is neither lost nor answered as unknown, and the task never runs.
    struct Gate
    {
        QSemaphore reached;
        QSemaphore open;
    };
    const auto gate = std::make_shared<Gate>();
    TarnClientPrivate::setRequestFactory([gate, made](const TarnTransTask& task, TarnClientPrivate* core) {
        gate->reached.release();
        gate->open.tryAcquire(1, kiln_test::kEventBoundMs);
        return made ? new ScriptedRequest(task, core) : nullptr;
    });
    CoreFixture f;
    const auto tasks = f.start({CoreFixture::task(TARN_UPLOAD, QStringLiteral("block-held"))});
    QCOMPARE(tasks.size(), 1);
    const qint64 held = tasks.first().id;
    QVERIFY(gate->reached.tryAcquire(1, kiln_test::kEventBoundMs));

    QSignalSpy ended(&f.client(), cancel ? &TarnClient::SigCancelEnd : &TarnClient::SigPauseEnd);
    QSignalSpy retried(&f.client(), &TarnClient::SigRetrans);
    QSignalSpy failed(&f.client(), &TarnClient::SigFailure);
    if (scope == QLatin1String("one"))
        cancel ? f.client().Cancel(held, TARN_UPLOAD) : f.client().Pause(held, TARN_UPLOAD);
    else if (scope == QLatin1String("list"))
        cancel ? f.client().CancelList({held}, TARN_UPLOAD) : f.client().PauseList({held}, TARN_UPLOAD);
    else
        cancel ? f.client().CancelAll(TARN_UPLOAD) : f.client().PauseAll(TARN_UPLOAD);
    // The core answers its commands in turn: once an unknown task's stop is answered, the held one's was handled.
    const qint64 unknown = 12345678;
    cancel ? f.client().Cancel(unknown, TARN_UPLOAD) : f.client().Pause(unknown, TARN_UPLOAD);
    const auto answersFor = [&ended](qint64 id) {
        QList<bool> answers;
        for (const QList<QVariant>& signal : qAsConst(ended)) {
            for (const TarnTransTask& t : signal.first().value<QList<TarnTransTask>>()) {
                if (t.id == id)
                    answers.append(signal.at(2).toBool());
            }
        }
        return answers;
    };
    QTRY_COMPARE(answersFor(unknown).size(), 1);
    QCOMPARE(answersFor(held), QList<bool>()); // not answered as unknown
    gate->open.release();

    QTRY_COMPARE(answersFor(held), QList<bool>{true});
    QTRY_COMPARE(f.client().SysStatus().uploadsRunning, 0);
    QCOMPARE(ScriptedRequest::started(), QStringList());
    QCOMPARE(retried.size(), 0);
    QCOMPARE(failed.size(), 0); // stopped as asked, not failed for the method it lacks
    QVERIFY(f.logText().contains(QStringLiteral("task stopped before its thread started")));
}

void TestTarnCore::priorityMovesAskedTasksFirst()
{
    CoreFixture f;
    f.client().SetMaxConcurrence(TARN_UPLOAD, 1);
    QList<TarnTransTask> asked;
    for (const char* name : {"block-first", "a", "b", "c", "d"})
        asked.append(CoreFixture::task(TARN_UPLOAD, QString::fromLatin1(name)));
    const auto tasks = f.start(asked);
    QTRY_COMPARE(ScriptedRequest::runningNow(), 1);

    QSignalSpy done(&f.client(), &TarnClient::SigPriorityFinish);
    TarnTransTask notHeld; // empty file id, unknown id: must move nothing
    notHeld.id = 77;
    f.client().PriorityTransfer({tasks.at(3), tasks.at(2), notHeld}, TARN_UPLOAD);
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.first().first().value<QList<TarnTransTask>>().size(), 3);
    QVERIFY(f.logText().contains(QStringLiteral("Some tasks not found!")));

    f.client().Cancel(tasks.at(0).id, TARN_UPLOAD);
    QTRY_COMPARE(ScriptedRequest::started().size(), 5);
    QCOMPARE(ScriptedRequest::started(), (QStringList{QStringLiteral("block-first"), QStringLiteral("c"),
                                                      QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("d")}));
}

void TestTarnCore::parkedUntilTheServerHasAUserPath()
{
    CoreFixture f;
    QSignalSpy finished(&f.client(), &TarnClient::SigFinish);
    TarnTransTask parked = CoreFixture::task(TARN_UPLOAD, QStringLiteral("parked"), QStringLiteral("s2"));
    parked.config.rootPath.clear();
    f.start({parked});
    QTest::qWait(150);
    QCOMPARE(finished.size(), 0);

    f.client().ActivateUnreadyTasks({{QStringLiteral("s2"), QString()}, {QStringLiteral("s9"), QStringLiteral("/x")}});
    QTest::qWait(150);
    QCOMPARE(finished.size(), 0);

    f.client().ActivateUnreadyTasks({{QStringLiteral("s2"), QStringLiteral("/home/u")}});
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<TarnTransTask>().config.rootPath, QStringLiteral("/home/u"));
}

void TestTarnCore::newConfigurationKeepsRetriesAndServer()
{
    CoreFixture f;
    QSignalSpy failed(&f.client(), &TarnClient::SigFailure);
    QSignalSpy retried(&f.client(), &TarnClient::SigRetrans);
    QSignalSpy finished(&f.client(), &TarnClient::SigFinish);
    TarnTransTask lastTry = CoreFixture::task(TARN_UPLOAD, QStringLiteral("fail-last"), QStringLiteral("s1"));
    lastTry.config.rootPath.clear();
    lastTry.config.retryNum = 0;
    TarnTransTask other = CoreFixture::task(TARN_UPLOAD, QStringLiteral("other"), QStringLiteral("s2"));
    other.config.rootPath.clear();
    other.config.tarnConfig.userName = QStringLiteral("kept");
    f.start({lastTry, other});

    TarnTransConfig fresh;
    fresh.serverId = QStringLiteral("s1");
    fresh.rootPath = QStringLiteral("/fresh/");
    fresh.tarnConfig.userName = QStringLiteral("new-user");
    f.client().SetTarnParams(fresh);
    QTest::qWait(100);
    f.client().ActivateUnreadyTasks(
        {{QStringLiteral("s1"), QStringLiteral("/u1")}, {QStringLiteral("s2"), QStringLiteral("/u2")}});

    QTRY_COMPARE(failed.size(), 1);
    QTRY_COMPARE(finished.size(), 1);
    const TarnTransTask failedTask = failed.first().first().value<TarnTransTask>();
    QCOMPARE(failedTask.config.tarnConfig.userName, QStringLiteral("new-user"));
    QCOMPARE(failedTask.config.retryNum, qint64(0)); // not the fresh configuration's count
    QCOMPARE(retried.size(), 0);
    QCOMPARE(finished.first().first().value<TarnTransTask>().config.tarnConfig.userName, QStringLiteral("kept"));
}

void TestTarnCore::newConfigurationLosesOneTrailingSeparator_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("applied");
    QTest::addRow("slash") << QStringLiteral("/u/") << QStringLiteral("/u");
    QTest::addRow("two slashes") << QStringLiteral("/u//") << QStringLiteral("/u/");
    QTest::addRow("backslash") << QStringLiteral("\\u\\") << QStringLiteral("\\u");
    QTest::addRow("none") << QStringLiteral("/u") << QStringLiteral("/u");
}

void TestTarnCore::newConfigurationLosesOneTrailingSeparator()
{
    QFETCH(QString, given);
    QFETCH(QString, applied);
    CoreFixture f;
    QSignalSpy finished(&f.client(), &TarnClient::SigFinish);
    f.client().SetMaxConcurrence(TARN_UPLOAD, 1);
    const auto tasks = f.start({CoreFixture::task(TARN_UPLOAD, QStringLiteral("block-1")),
                                CoreFixture::task(TARN_UPLOAD, QStringLiteral("waiting"))});
    QTRY_COMPARE(ScriptedRequest::runningNow(), 1);
    TarnTransConfig config;
    config.serverId = tasks.last().config.serverId;
    config.rootPath = given;
    f.client().SetTarnParams(config);
    // Both reach the core's thread in this order: the waiting task carries the new configuration when it starts.
    f.client().Cancel(tasks.first().id, TARN_UPLOAD);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<TarnTransTask>().config.rootPath, applied);
}

void TestTarnCore::hostileListingCreatesNothingOutside()
{
    CoreFixture f;
    const QString root = f.tempPath(QStringLiteral("listing"));
    const QString target = root + QStringLiteral("/target");
    QVERIFY(QDir().mkpath(target));
    ScriptedRequest::listingPage = {
        {QStringLiteral("/../../escape"), QStringLiteral("dir")},
        {QStringLiteral("/../sibling"), QStringLiteral("dir")},
        {QStringLiteral("C:/drive"), QStringLiteral("dir")},
        {QStringLiteral("/back\\slash"), QStringLiteral("dir")},
        {QStringLiteral("/line\nbreak"), QStringLiteral("dir")},
        {QStringLiteral("/ok/sub"), QStringLiteral("dir")},
        {QStringLiteral("/ok/f.exr"), QStringLiteral("file")},
        {QStringLiteral("/top.exr"), QStringLiteral("file")},
        {QStringLiteral("/../up.exr"), QStringLiteral("file")},
    };
    TarnTransTask folder = CoreFixture::task(TARN_DOWNLOAD_DIR, QString());
    folder.srcPath = QStringLiteral("/remote/b");
    folder.destPath = target;
    f.start({folder});
    QSignalSpy created(&f.client(), &TarnClient::SigCreate);
    QTRY_COMPARE(created.size(), 1);
    const auto downloads = created.first().first().value<QList<TarnTransTask>>();
    QCOMPARE(created.first().at(1).value<TARNCMDTYPE>(), TARN_DOWNLOAD);
    QCOMPARE(downloads.size(), 2);
    QCOMPARE(downloads.at(0).name, QStringLiteral("f.exr"));
    QCOMPARE(downloads.at(0).srcPath, QStringLiteral("/remote/b//ok"));
    QCOMPARE(downloads.at(0).destPath, target + QStringLiteral("//ok"));
    QCOMPARE(downloads.at(1).name, QStringLiteral("top.exr"));
    QVERIFY(downloads.at(0).id != downloads.at(1).id);

    QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("target")});
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("ok")});
    QVERIFY(QFileInfo(target + QStringLiteral("/ok/sub")).isDir());
    QVERIFY(!QFileInfo::exists(f.tempPath(QStringLiteral("escape"))));
    QVERIFY(f.logText().contains(QStringLiteral("listing entry skipped")));
}

void TestTarnCore::unavailableMethodFailsTheTask()
{
    CoreFixture f;
    QSignalSpy failed(&f.client(), &TarnClient::SigFailure);
    TarnTransTask aspera = CoreFixture::task(TARN_UPLOAD, QStringLiteral("by-aspera"));
    aspera.config.uploadMethod = TARN_METHOD_ASPERA;
    f.start({aspera});
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY(!failed.first().first().value<TarnTransTask>().errorText.isEmpty());
    QCOMPARE(f.client().SysStatus().uploadsRunning, 0);
}

void TestTarnCore::refusedStartGrowsThePoolAndRetries()
{
    CoreFixture f;
    QThreadPool* pool = QThreadPool::globalInstance();
    // The loops hold their threads: a pool with no room left refuses the first start.
    QTRY_VERIFY(pool->activeThreadCount() >= 6);
    const int full = pool->activeThreadCount();
    pool->setMaxThreadCount(full);
    f.start({CoreFixture::task(TARN_UPLOAD, QStringLiteral("after-refusal"))});
    QTRY_COMPARE(f.finished.size(), 1);
    QCOMPARE(pool->maxThreadCount(), full + 10);
    QVERIFY(f.logText().contains(QStringLiteral("task thread started failure")));
    QCOMPARE(f.client().SysStatus().uploadsRunning, 0);
}

void TestTarnCore::monitorReportsEachPeriod()
{
    CoreFixture f;
    QSignalSpy status(&f.client(), &TarnClient::SigSysStatus);
    QSignalSpy connections(&f.client(), &TarnClient::SigConnectionInfo);
    QSignalSpy progress(&f.client(), &TarnClient::SigTaskProgress);
    QSignalSpy rate(&f.client(), &TarnClient::SigTotalRate);
    QTRY_VERIFY(status.size() >= 2);
    QVERIFY(connections.last().first().value<QList<TarnConnectionInfo>>().isEmpty());
    QCOMPARE(progress.size() + rate.size(), 0);

    const auto tasks = f.start({CoreFixture::task(TARN_UPLOAD, QStringLiteral("block-watched"))});
    QTRY_VERIFY(progress.size() >= 2);
    QCOMPARE(progress.last().first().value<TarnTransTask>().id, tasks.first().id);
    QTRY_VERIFY(!rate.isEmpty());
    QCOMPARE(rate.last().at(1).value<TARNCMDTYPE>(), TARN_UPLOAD);
    QTRY_COMPARE(status.last().first().value<TarnClientSysStatus>().uploadsRunning, 1);
    QCOMPARE(connections.last().first().value<QList<TarnConnectionInfo>>().size(), 1);
    f.client().CancelAll(TARN_UPLOAD);
}

void TestTarnCore::destructorPausesAndLogsCleanupLast()
{
    CoreFixture f;
    f.start({CoreFixture::task(TARN_UPLOAD, QStringLiteral("block-at-exit"))});
    QTRY_COMPARE(ScriptedRequest::runningNow(), 1);
    // Deleting the client pauses the running upload, which ends, and logs its cleanup last.
    f.deleteClient();
    QCOMPARE(ScriptedRequest::runningNow(), 0);
    const QString text = f.logText().trimmed();
    QVERIFY2(text.endsWith(QStringLiteral("TarnClient cleanup")), qPrintable(text.right(200)));
    QVERIFY(text.contains(QStringLiteral("TarnClient startup")));
    QVERIFY(text.contains(QStringLiteral("uploadqueue thread quit!")));
}

void TestTarnCore::transferLogIsItsUsersOnly()
{
    CoreFixture f;
    QVERIFY(f.logText().contains(QStringLiteral("TarnClient startup")));
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(f.logFile()) & others, QFileDevice::Permissions());
}

KILN_TEST_GUILESS_MAIN(TestTarnCore)
#include "TestTarnCore.moc"
