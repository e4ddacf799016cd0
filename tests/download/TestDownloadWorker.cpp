// The download worker on its threads, driven through its proxy with the transfer side and the service played by
// the test: hostile output lists, the hand-over queue, task actions, long lists, paging and the initial load.

#include "DownloadHarness.h"
#include "TestAppFolder.h"
#include "kiln_download_keys.h"
#include "kiln_paths.h"

#include "kiln_testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

namespace {

DownloadTask job(const QString& id, bool automatic = false)
{
    DownloadTask task =
        DownloadHarness::wholeJobTask(id, QStringLiteral("shot") + id, QStringLiteral("east"), QStringLiteral("s1"));
    task.TaskIncId = id.mid(3);
    task.AutoDownload = automatic;
    return task;
}

DownloadFile listed(const QString& name, const QString& folder)
{
    DownloadFile file;
    file.FileName = name;
    file.FileSrc = QStringLiteral("/out/") + folder;
    file.FileDest = folder;
    file.FileTime = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    return file;
}

QStringList namesOf(const QSignalSpy& spy)
{
    QStringList names;
    for (const auto& call : spy) {
        for (const DownloadFile& file : call.at(0).value<QList<DownloadFile>>())
            names << file.FileName;
    }
    return names;
}

} // namespace

class TestDownloadWorker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); }

    void init()
    {
        m_local = std::make_unique<QTemporaryDir>();
        m_harness = std::make_unique<DownloadHarness>();
        m_harness->worker()->setCustomerType(1);
        m_harness->worker()->setCacheInterval(20);
        m_harness->setSetting("defaultdownloadpath", m_local->path());
        m_requests = std::make_unique<QSignalSpy>(
            m_harness->proxy(), QOverload<QString, QVariant>::of(&KILNDownloadProxy::sigGetDownloadFiles));
        m_created = std::make_unique<QSignalSpy>(m_harness->proxy(), &KILNDownloadProxy::sigCreate);
    }

    void cleanup()
    {
        m_created.reset();
        m_requests.reset();
        m_harness.reset();
        m_local.reset();
    }

    void hostileOutputListStaysInsideTheTaskFolder()
    {
        addTask(job("job1"));
        const QList<DownloadFile> files{
            listed("good.exr", "beauty"),    listed("..", ""),           listed("../evil.exr", ""),
            listed("a.exr", "../../x"),      listed("b.exr", "/etc"),    listed("c.exr", "C:/win"),
            listed("d.exr", "a\\..\\..\\b"), listed("e\\..\\f.exr", ""), listed("g.exr", "//srv/share")};
        reply("job1", files, {{"render_path", "/mnt/../etc"}});
        Q_EMIT m_harness->proxy()->sigInitTransfer();
        // A folder written from the output root ("/etc") is a folder below the task's, like "beauty".
        QTRY_COMPARE(namesOf(*m_created).size(), 2);
        QStringList names = namesOf(*m_created);
        names.sort();
        QCOMPARE(names, (QStringList{"b.exr", "good.exr"}));
        const DownloadTask task = m_harness->proxy()->task(kiln_download::taskKey("job1", false));
        QCOMPARE(task.Dest, kiln_download::normalFolder(m_local->path()) + "east/shotjob1_1/");
        QTRY_VERIFY(m_harness->log().join("\n").contains("render path of task[job1] refused"));
        QStringList folders;
        for (const auto& call : *m_created) {
            for (const DownloadFile& created : call.at(0).value<QList<DownloadFile>>())
                folders << created.FileDest;
        }
        folders.sort();
        QCOMPARE(folders, (QStringList{task.Dest + "beauty/", task.Dest + "etc/"}));
        QTRY_COMPARE(m_harness->log().filter("dropped: unsafe name or folder").size(), 7);
    }

    void taskWithoutAListDoesNotHoldBackTheOthers()
    {
        addTask(job("job1"));
        addTask(job("job2"));
        QTRY_COMPARE(m_requests->size(), 2);
        reply("job2", {listed("two.exr", "")});
        Q_EMIT m_harness->proxy()->sigInitTransfer();
        QTRY_COMPARE(namesOf(*m_created), QStringList{"two.exr"});
        reply("job1", {listed("one.exr", "")});
        QTRY_COMPARE(namesOf(*m_created), (QStringList{"two.exr", "one.exr"}));
    }

    void filesGoToTheTransferInKeyOrder()
    {
        addTask(job("job1"));
        QList<DownloadFile> files;
        for (int i = 0; i < 300; ++i)
            files << listed(QStringLiteral("f%1.exr").arg(i), "beauty");
        reply("job1", files);
        Q_EMIT m_harness->proxy()->sigInitTransfer();
        QTRY_COMPARE(namesOf(*m_created).size(), files.size());
        QStringList keys;
        for (const auto& call : *m_created) {
            for (const DownloadFile& created : call.at(0).value<QList<DownloadFile>>())
                keys << created.FileId;
        }
        QStringList sorted = keys;
        sorted.sort();
        QCOMPARE(keys, sorted);
    }

    void oneRecordAndOneHandOverPerKey_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("held");
        QTest::newRow("the same file twice") << QStringList{"beauty", "beauty"} << QStringList{"a.exr", "a.exr"} << 1;
        QTest::newRow("folders apart in separators only")
            << QStringList{"beauty/sub", "beauty\\sub"} << QStringList{"a.exr", "a.exr"} << 1;
        QTest::newRow("folders apart in case only")
            << QStringList{"beauty", "Beauty"} << QStringList{"a.exr", "a.exr"} << 2;
        QTest::newRow("names apart in case only")
            << QStringList{"beauty", "beauty"} << QStringList{"a.exr", "A.exr"} << 2;
    }

    // Files of one key are one file, also when it is queued again before the hand-over; others are apart.
    void oneRecordAndOneHandOverPerKey()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, names);
        QFETCH(int, held);
        const QString key = kiln_download::taskKey("job1", false);
        addTask(job("job1"));
        QList<DownloadFile> files;
        for (int i = 0; i < names.size(); ++i)
            files << listed(names.at(i), folders.at(i));
        reply("job1", files);
        QTRY_COMPARE(m_harness->proxy()->task(key).WaitFiles, held);
        const QString dest = m_harness->proxy()->task(key).Dest;
        QStringList ids;
        for (const DownloadFile& file : files)
            ids << kiln_download::fileKey("s1", file.FileSrc, dest + file.FileDest, file.FileName);
        ids.removeDuplicates();
        QCOMPARE(ids.size(), held);
        for (const QString& id : ids)
            QCOMPARE(m_harness->proxy()->file(key, id).FileId, id);
        m_harness->inWorker([key, ids](KILNDownload* w) { w->onStartFile(key, ids); }); // queued once more
        Q_EMIT m_harness->proxy()->sigInitTransfer();
        QTRY_VERIFY(!m_created->isEmpty());
        QStringList created;
        for (const auto& call : *m_created) {
            for (const DownloadFile& file : call.at(0).value<QList<DownloadFile>>())
                created << file.FileId;
        }
        ids.sort();
        QCOMPARE(created, ids);
    }

    // The files of an unfinished task as the store holds them, one under the key its list gives it and two under
    // keys of another form, keep those keys: the list asked again finds the first, events find the others.
    void aResumedTaskKeepsItsStoredKeys()
    {
        DownloadTask row = job(QStringLiteral("job7"), true);
        row.UniqueId = kiln_download::taskKey(row.TaskId, true);
        row.Status = kiln_download::Downloading;
        row.TotalFiles = row.WaitFiles = 3;
        row.BeginTime = QDateTime::currentDateTime();
        row.Dest = kiln_download::normalFolder(m_local->path()) + "east/shotjob7_7/";
        QSignalSpy batches(m_harness->proxy(), &KILNDownloadProxy::sigLoadFiles);
        Q_EMIT m_harness->proxy()->sigLoadTaskDataEnd({row});
        QTRY_COMPARE(batches.size(), 1);
        QList<DownloadFile> stored;
        for (const char* name : {"a.exr", "b.exr", "c.exr"}) {
            DownloadFile file = listed(QString::fromLatin1(name), "beauty");
            file.TaskUId = row.UniqueId;
            file.SubCenterId = "s1";
            file.FileDest = row.Dest + "beauty/";
            file.FileId = QStringLiteral("%1 of an older client").arg(QLatin1String(name));
            file.Status = kiln_download::Waiting;
            stored << file;
        }
        stored[0].FileId = kiln_download::fileKey("s1", stored[0].FileSrc, stored[0].FileDest, "a.exr");
        Q_EMIT m_harness->proxy()->sigLoadFileDataEnd(stored);
        QTRY_COMPARE(m_requests->size(), 1);
        reply("job7", {listed("a.exr", "beauty")});
        Q_EMIT m_harness->proxy()->sigInitTransfer();
        QTRY_VERIFY(!m_created->isEmpty());
        QStringList created, expected;
        for (const auto& call : *m_created) {
            for (const DownloadFile& file : call.at(0).value<QList<DownloadFile>>())
                created << file.FileId;
        }
        for (const DownloadFile& file : qAsConst(stored))
            expected << file.FileId;
        created.sort();
        expected.sort();
        QCOMPARE(created, expected);
        QCOMPARE(m_harness->proxy()->task(row.UniqueId).WaitFiles, 3);
        for (const DownloadFile& file : qAsConst(stored)) {
            DownloadFile progress;
            progress.FileId = file.FileId;
            progress.CurSize = 10;
            progress.TotalSize = 100;
            m_harness->inWorker([progress](KILNDownload* w) { w->onProgress(progress); });
            QCOMPARE(m_harness->proxy()->file(row.UniqueId, file.FileId).FileName, file.FileName);
            QCOMPARE(m_harness->proxy()->file(row.UniqueId, file.FileId).CurSize, qint64(10));
        }
    }

    void storedFilesOfAFolderShareItsTexts_data()
    {
        QTest::addColumn<bool>("atTheStart");
        QTest::newRow("an unfinished task, loaded at the start") << true;
        QTest::newRow("a finished task, loaded for its file view") << false;
    }

    // The store gives every row texts of its own: the files of one folder keep one text of it, of their
    // sub-center and of their task's key, and each its stored key as it stands.
    void storedFilesOfAFolderShareItsTexts()
    {
        QFETCH(bool, atTheStart);
        DownloadTask row = job(QStringLiteral("job8"), true);
        row.UniqueId = kiln_download::taskKey(row.TaskId, true);
        row.Status = atTheStart ? int(kiln_download::Downloading) : int(kiln_download::Finished);
        row.RenderStatus = 4;
        row.TotalFiles = 2;
        (atTheStart ? row.WaitFiles : row.FinishFiles) = 2;
        row.BeginTime = QDateTime::currentDateTime().addDays(atTheStart ? 0 : -30);
        row.Dest = kiln_download::normalFolder(m_local->path()) + "east/shotjob8_8/";
        const auto own = [](const QString& text) { return QString(text.constData(), text.size()); };
        QList<DownloadFile> stored;
        for (const char* name : {"a.exr", "b.exr"}) {
            DownloadFile file = listed(QString::fromLatin1(name), "beauty");
            file.TaskUId = own(row.UniqueId);
            file.SubCenterId = own("s1");
            file.FileSrc = own("/out/beauty/");
            file.FileDest = own(row.Dest + "beauty/");
            file.FileId = kiln_download::fileKey("s1", file.FileSrc, file.FileDest, file.FileName);
            file.Status = atTheStart ? int(kiln_download::Waiting) : int(kiln_download::Finished);
            stored << file;
        }
        QVERIFY(!stored[0].FileDest.isSharedWith(stored[1].FileDest));
        QSignalSpy batches(m_harness->proxy(), &KILNDownloadProxy::sigLoadFiles);
        QSignalSpy viewLoads(m_harness->proxy(), &KILNDownloadProxy::sigLoadFile);
        Q_EMIT m_harness->proxy()->sigLoadTaskDataEnd({row});
        if (atTheStart) {
            QTRY_COMPARE(batches.size(), 1);
            Q_EMIT m_harness->proxy()->sigLoadFileDataEnd(stored);
        } else {
            QTRY_COMPARE(m_harness->proxy()->task(row.UniqueId).FinishFiles, 2);
            m_harness->inWorker([row](KILNDownload* w) { w->onShowFile(row.UniqueId); });
            QTRY_COMPARE(viewLoads.size(), 1);
            Q_EMIT m_harness->proxy()->sigLoadFileEnd(row.UniqueId, stored);
        }
        QTRY_COMPARE(m_harness->proxy()->file(row.UniqueId, stored[1].FileId).FileName, QString("b.exr"));
        const DownloadFile a = m_harness->proxy()->file(row.UniqueId, stored[0].FileId);
        const DownloadFile b = m_harness->proxy()->file(row.UniqueId, stored[1].FileId);
        for (const DownloadFile* file : {&a, &b}) {
            const DownloadFile& was = file == &a ? stored[0] : stored[1];
            QCOMPARE(file->FileId, was.FileId);
            QCOMPARE(file->FileDest, was.FileDest);
            QCOMPARE(file->FileSrc, was.FileSrc);
        }
        QVERIFY(a.FileDest.isSharedWith(b.FileDest));
        QVERIFY(a.FileSrc.isSharedWith(b.FileSrc));
        QVERIFY(a.SubCenterId.isSharedWith(b.SubCenterId));
        QVERIFY(a.TaskUId.isSharedWith(b.TaskUId));
    }

    void aTaskMadeAgainTakesNoRoundsOfItsOldList_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("restarted") << true;
        QTest::newRow("removed and added again") << false;
    }

    // A long list is taken in round by round. A task restarted, or removed and added again, before the last round
    // takes none of the rest: what it downloads is its new list, and its new request stays in flight.
    void aTaskMadeAgainTakesNoRoundsOfItsOldList()
    {
        QFETCH(bool, restart);
        const QString key = kiln_download::taskKey("job1", false);
        addTask(job("job1"));
        QList<DownloadFile> files;
        for (int i = 0; i < 2500; ++i) {
            files << listed(QStringLiteral("f%1.exr").arg(i), "beauty");
            files.last().TaskUId = key;
        }
        QVariantMap data = m_requests->last().at(1).toMap();
        data.insert("ret", true);
        data.insert("output", "out");
        data.insert("nTotalFiles", files.size());
        const DownloadTask again = job("job1");
        m_harness->inWorker([files, data, key, restart, again](KILNDownload* w) {
            w->onAddFile(files, data); // the first round; the others are queued behind this call
            if (restart) {
                w->onReStartTask(key);
            } else {
                w->onRemoveTask(key);
                w->onAddTask({again});
            }
        });
        // Each round queues the next as it ends: once three calls have passed through the worker after that one,
        // every round of the old list has been served.
        for (int i = 0; i < 3; ++i)
            m_harness->inWorker([](KILNDownload*) {});
        QCOMPARE(m_harness->proxy()->task(key).WaitFiles, 0);
        QVERIFY(m_harness->proxy()->task(key).Requesting);
        QTRY_COMPARE(m_requests->size(), 2);
        QTRY_COMPARE(m_harness->log().filter("rest of a list of task[" + key + "] dropped").size(), 1);
        QSignalSpy restarted(m_harness->proxy(), &KILNDownloadProxy::sigReStart);
        reply("job1", {listed("new.exr", "beauty")});
        Q_EMIT m_harness->proxy()->sigInitTransfer();
        QTRY_COMPARE(namesOf(*m_created) + namesOf(restarted), QStringList{"new.exr"});
        QCOMPARE(m_harness->proxy()->task(key).WaitFiles, 1);
    }

    void pauseStartRestartRemoveAndPrior()
    {
        QSignalSpy paused(m_harness->proxy(), &KILNDownloadProxy::sigPause);
        QSignalSpy cancelled(m_harness->proxy(), &KILNDownloadProxy::sigCancel);
        QSignalSpy deleted(m_harness->proxy(), &KILNDownloadProxy::sigDelTaskFile);
        QSignalSpy prior(m_harness->proxy(), &KILNDownloadProxy::sigPrior);
        const QString key = kiln_download::taskKey("job1", false);
        addTask(job("job1"));
        reply("job1", {listed("one.exr", ""), listed("two.exr", "")});
        Q_EMIT m_harness->proxy()->sigInitTransfer();
        QTRY_COMPARE(namesOf(*m_created).size(), 2);

        m_harness->inWorker([key](KILNDownload* w) { w->onPauseTask(key); });
        QTRY_COMPARE(namesOf(paused).size(), 2);
        QCOMPARE(m_harness->proxy()->task(key).Status, int(kiln_download::Paused));
        // Starting a task that is not paused does nothing; a paused one hands its files over again.
        m_harness->inWorker([key](KILNDownload* w) { w->onStartTask(key); });
        QTRY_COMPARE(namesOf(*m_created).size(), 4);
        QCOMPARE(m_harness->proxy()->task(key).Status, int(kiln_download::Waiting));
        m_harness->inWorker([key](KILNDownload* w) { w->onStartTask(key); });
        m_harness->inWorker([key](KILNDownload* w) { w->onPriorTask(key); });
        QTRY_COMPARE(prior.size(), 1);
        QCOMPARE(namesOf(*m_created).size(), 4);

        // Restart keeps key and folder, cancels its files and asks for the list with restart set.
        const QString dest = m_harness->proxy()->task(key).Dest;
        m_harness->inWorker([key](KILNDownload* w) { w->onReStartTask(key); });
        QTRY_COMPARE(m_requests->size(), 2);
        QVERIFY(m_requests->last().at(1).toMap().value("bReStart").toBool());
        QCOMPARE(namesOf(cancelled).size(), 2);
        QCOMPARE(m_harness->proxy()->task(key).Dest, dest);
        QCOMPARE(m_harness->proxy()->task(key).Status, int(kiln_download::WaitingRender));

        m_harness->inWorker([](KILNDownload* w) { w->onRemoveTask(QStringLiteral("unknown"), true); });
        QTRY_COMPARE(deleted.size(), 2); // the restart's and the unknown key's
        QCOMPARE(deleted.last().at(0).toString(), QStringLiteral("unknown"));
    }

    void longListArrivesInRoundsAndProgressMovesFiles()
    {
        const QString key = kiln_download::taskKey("job1", false);
        addTask(job("job1"));
        QList<DownloadFile> files;
        for (int i = 0; i < 2500; ++i)
            files << listed(QStringLiteral("f%1.exr").arg(i), "");
        reply("job1", files);
        QTRY_COMPARE(m_harness->proxy()->task(key).WaitFiles, 2500);
        QVERIFY(!m_harness->proxy()->task(key).Requesting);
        QCOMPARE(m_harness->log().filter("response file 2500 for task").size(), 1);

        const QString dest = m_harness->proxy()->task(key).Dest;
        DownloadFile progress;
        progress.FileId = kiln_download::fileKey("s1", "/out/", dest, "f7.exr");
        m_harness->inWorker([progress](KILNDownload* w) { w->onProgress(progress); });
        QCOMPARE(m_harness->proxy()->file(key, progress.FileId).Status, int(kiln_download::Connecting));
        progress.CurSize = 10;
        progress.TotalSize = 100;
        m_harness->inWorker([progress](KILNDownload* w) { w->onProgress(progress); });
        QCOMPARE(m_harness->proxy()->file(key, progress.FileId).Status, int(kiln_download::Downloading));
        QCOMPARE(m_harness->proxy()->task(key).Status, int(kiln_download::Downloading));
        progress.Reason = QStringLiteral("disk full");
        m_harness->inWorker([progress](KILNDownload* w) { w->onFailure(progress); });
        QCOMPARE(m_harness->proxy()->file(key, progress.FileId).Reason, QStringLiteral("disk full"));
        QCOMPARE(m_harness->proxy()->task(key).FailedFiles, 1);
    }

    void pagingLimitsRowsAndPages()
    {
        QSignalSpy pages(m_harness->worker(), &KILNDownload::sigShowPage);
        QSignalSpy shown(m_harness->worker(), &KILNDownload::sigShowTask);
        QList<DownloadTask> tasks;
        for (int i = 1; i <= 101; ++i)
            tasks << job(QStringLiteral("job%1").arg(i));
        m_harness->inWorker([tasks](KILNDownload* w) { w->onAddTask(tasks); });
        m_harness->inWorker([](KILNDownload* w) {
            w->onSetNumPerPage(0);
            w->onShowPage(7);
            w->onShowTask();
        });
        QTRY_VERIFY(!pages.isEmpty());
        QTRY_COMPARE(pages.last().at(0).toInt(), 3);
        QCOMPARE(pages.last().at(1).toInt(), 3);
        QCOMPARE(shown.last().at(0).value<QList<DownloadTask>>().size(), 1);
        m_harness->inWorker([](KILNDownload* w) { w->onSetNumPerPage(200); });
        QCOMPARE(shown.last().at(0).value<QList<DownloadTask>>().size(), 101);
    }

    void initialLoadBatchesAndRestoresStates()
    {
        QSignalSpy batches(m_harness->proxy(), &KILNDownloadProxy::sigLoadFiles);
        QList<DownloadTask> rows;
        for (int i = 0; i < 150; ++i) {
            DownloadTask task = job(QStringLiteral("job%1").arg(i), i % 2 == 0);
            task.UniqueId = kiln_download::taskKey(task.TaskId, task.AutoDownload);
            task.Status = kiln_download::Downloading;
            task.WaitFiles = 10;
            task.BeginTime = QDateTime::currentDateTime();
            rows << task;
        }
        rows << DownloadTask(); // no key: ignored
        Q_EMIT m_harness->proxy()->sigLoadTaskDataEnd(rows);
        QTRY_COMPARE(batches.size(), 2);
        QCOMPARE(batches.at(0).at(0).value<QList<QString>>().size(), 101);
        QCOMPARE(batches.at(1).at(0).value<QList<QString>>().size(), 49);
        QCOMPARE(m_harness->proxy()->task(rows.at(1).UniqueId).Status, int(kiln_download::Paused));
        QCOMPARE(m_harness->proxy()->task(rows.at(0).UniqueId).Status, int(kiln_download::WaitingRender));
        QCOMPARE(m_harness->proxy()->projects().size(), 0);
    }

    void newTasksAreStoredAtOnce()
    {
        QSignalSpy now(m_harness->proxy(), &KILNDownloadProxy::sigStoreNewTasks);
        addTask(job(QStringLiteral("job8"), true));
        QTRY_COMPARE(now.size(), 1);
        QCOMPARE(now.first().at(0).value<QList<DownloadTask>>().first().TaskId, QStringLiteral("job8"));
    }

    void aListCutShortByACrashIsAskedForAgain()
    {
        // Killed while the job's list of five files was being stored: the task row holds its listed total, two
        // of the files made it, and the frame-task ids of the request are not stored at all.
        DownloadTask row = job(QStringLiteral("job7"), true);
        row.WholeJob = false;
        row.UniqueId = kiln_download::taskKey(row.TaskId, true);
        row.Status = kiln_download::Downloading;
        row.TotalFiles = 5;
        row.FinishFiles = 2;
        row.BeginTime = QDateTime::currentDateTime();
        QSignalSpy batches(m_harness->proxy(), &KILNDownloadProxy::sigLoadFiles);
        Q_EMIT m_harness->proxy()->sigLoadTaskDataEnd({row});
        QTRY_COMPARE(batches.size(), 1);
        QList<DownloadFile> stored;
        for (const char* name : {"a.exr", "b.exr"}) {
            DownloadFile file = listed(QString::fromLatin1(name), QString());
            file.TaskUId = row.UniqueId;
            file.FileId = QString::fromLatin1(name);
            file.Status = kiln_download::Finished;
            stored << file;
        }
        Q_EMIT m_harness->proxy()->sigLoadFileDataEnd(stored);
        QTRY_COMPARE(m_requests->size(), 1);
        QCOMPARE(m_requests->first().at(0).toString(), QStringLiteral("job7"));
        QVERIFY(m_harness->proxy()->task(row.UniqueId).Status != int(kiln_download::Finished));
    }

    void webSignalsWaitForTheirGate()
    {
        QSignalSpy started(m_harness->proxy(), &KILNDownloadProxy::sigStartAutoTask);
        QSignalSpy removed(m_harness->proxy(), &KILNDownloadProxy::sigRemoveAutoTask);
        const QString key = kiln_download::taskKey("job1", true);
        addTask(job("job1", true));
        reply("job1", {listed("one.exr", "")});
        m_harness->inWorker([key](KILNDownload* w) {
            w->onPauseTask(key);
            w->onStartTask(key);
            w->onRemoveTask(key, true);
        });
        QTest::qWait(100); // several ticks with the gate closed
        QVERIFY(removed.isEmpty());
        Q_EMIT m_harness->proxy()->sigInitAutoTask();
        QTRY_COMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(0).toString(), QStringLiteral("job1"));
        QVERIFY(started.isEmpty());
    }

    void sharedFileFinishesInEveryHolder()
    {
        // A manual and an automatic task of one job share the folder and so the file key.
        addTask(job("job1"));
        reply("job1", {listed("one.exr", "")});
        addTask(job("job1", true));
        reply("job1", {listed("one.exr", "")});
        const QString manual = kiln_download::taskKey("job1", false);
        const QString automatic = kiln_download::taskKey("job1", true);
        const QString dest = m_harness->proxy()->task(manual).Dest;
        QCOMPARE(m_harness->proxy()->task(automatic).Dest, dest);
        DownloadFile done;
        done.FileId = kiln_download::fileKey("s1", "/out/", dest, "one.exr");
        done.TotalSize = 42;
        QTRY_COMPARE(m_harness->proxy()->file(automatic, done.FileId).FileName, QStringLiteral("one.exr"));
        QCOMPARE(m_harness->proxy()->file(manual, done.FileId).FileName, QStringLiteral("one.exr"));
        m_harness->inWorker([done](KILNDownload* w) { w->onFinished({done}); });
        QCOMPARE(m_harness->proxy()->file(manual, done.FileId).Status, int(kiln_download::Finished));
        QCOMPARE(m_harness->proxy()->file(automatic, done.FileId).Status, int(kiln_download::Finished));
        QCOMPARE(m_harness->proxy()->file(automatic, done.FileId).CurSize, qint64(42));
    }

    void failedRepliesAndRequestsInFlight()
    {
        const QString key = kiln_download::taskKey("job1", false);
        addTask(job("job1"));
        // A second request while one is in flight is skipped.
        m_harness->inWorker([](KILNDownload* w) { w->onAddTask({job("job1")}); });
        QTRY_VERIFY(m_harness->log().join("\n").contains("Skip request file for task[(job1)"));
        QCOMPARE(m_requests->size(), 1);
        QVariantMap failed = m_requests->first().at(1).toMap();
        failed.insert("ret", false);
        failed.insert("code", 11313);
        Q_EMIT m_harness->proxy()->sigAddFile({}, failed);
        QTRY_VERIFY(m_harness->proxy()->task(key).UniqueId.isEmpty());

        // A frame request without frame ids sends nothing.
        DownloadTask frames = job("job2");
        frames.WholeJob = false;
        frames.FrameTaskIds.clear();
        QSignalSpy frameRequests(m_harness->proxy(),
                                 QOverload<QStringList, QVariant>::of(&KILNDownloadProxy::sigGetDownloadFiles));
        m_harness->inWorker([frames](KILNDownload* w) { w->onAddTask({frames}); });
        frames.FrameTaskIds = QStringList{QStringLiteral("t1")};
        m_harness->inWorker([frames](KILNDownload* w) { w->onAddTask({frames}); });
        QTRY_COMPARE(frameRequests.size(), 1);
        QCOMPARE(frameRequests.first().at(0).toStringList(), QStringList{"t1"});
    }

    void framesFinishedDuringARequestAreAskedForAfterIt()
    {
        QSignalSpy frameRequests(m_harness->proxy(),
                                 QOverload<QStringList, QVariant>::of(&KILNDownloadProxy::sigGetDownloadFiles));
        DownloadTask first = job("job1", true);
        first.WholeJob = false;
        first.FrameTaskIds = QStringList{QStringLiteral("t1")};
        Q_EMIT m_harness->proxy()->sigAddTask({first});
        QTRY_COMPARE(frameRequests.size(), 1);
        // Two more frames are done while the list of the first is on its way; the task has no files yet, so the
        // store is asked for them first.
        QSignalSpy storeAsked(m_harness->proxy(), &KILNDownloadProxy::sigLoadFile);
        DownloadTask later = first;
        later.FrameTaskIds = QStringList{QStringLiteral("t2"), QStringLiteral("t3")};
        Q_EMIT m_harness->proxy()->sigAddTask({later});
        QTRY_COMPARE(storeAsked.size(), 1);
        Q_EMIT m_harness->proxy()->sigLoadFileEnd(storeAsked.first().at(0).toString(), {});
        QTRY_VERIFY(m_harness->log().join("\n").contains("Skip request file for task[(job1)"));
        QCOMPARE(frameRequests.size(), 1);

        QVariantMap data = frameRequests.first().at(1).toMap();
        const QString key = data.value("strTaskUId").toString();
        DownloadFile one = listed("one.exr", "");
        one.TaskUId = key;
        data.insert("ret", true);
        data.insert("output", "out");
        data.insert("nTotalFiles", 1);
        Q_EMIT m_harness->proxy()->sigAddFile({one}, data);
        QTRY_COMPARE(frameRequests.size(), 2);
        QCOMPARE(frameRequests.last().at(0).toStringList(), QStringList({"t1", "t2", "t3"}));
        QVERIFY(m_harness->proxy()->task(key).Requesting);
    }

    void aTaskMadeAtTheSubmitTakesItsJobNumberFromTheFirstEvent()
    {
        // The accepted submit names the job's id only; the folder rule of this customer type names the number.
        DownloadTask accepted = job("job1", true);
        accepted.TaskIncId.clear();
        addTask(accepted);
        const QString key = kiln_download::taskKey("job1", true);
        DownloadTask event = job("job1", true);
        event.WholeJob = false;
        event.FrameTaskIds = QStringList{QStringLiteral("t1")};
        Q_EMIT m_harness->proxy()->sigAddTask({event});
        QTRY_COMPARE(m_harness->proxy()->task(key).TaskIncId, QStringLiteral("1"));
        const QString dest = m_harness->proxy()->task(key).Dest;
        QVERIFY2(dest.endsWith(QStringLiteral("/east/shotjob1_1/")), qPrintable(dest));
    }

    void aTaskMadeAtTheSubmitTakesItsOutputFolderFromTheFirstEvent()
    {
        // Customer type 0 names the sub-folder of the job's output folder below "images/".
        m_harness->worker()->setCustomerType(0);
        m_harness->setSetting("downloadpathsuffix", 0);
        DownloadTask accepted = job("job1", true);
        accepted.TaskIncId.clear();
        addTask(accepted);
        const QString key = kiln_download::taskKey("job1", true);
        QVERIFY2(m_harness->proxy()->task(key).Dest.endsWith(QStringLiteral("/east/")),
                 qPrintable(m_harness->proxy()->task(key).Dest));
        DownloadTask event = job("job1", true);
        event.WholeJob = false;
        event.FrameTaskIds = QStringList{QStringLiteral("t1")};
        event.OutputDir = event.RenderPath = QStringLiteral("/d/outputs/u42/images/shot01/beauty/");
        Q_EMIT m_harness->proxy()->sigAddTask({event});
        QTRY_COMPARE(m_harness->proxy()->task(key).TaskIncId, QStringLiteral("1"));
        const QString dest = m_harness->proxy()->task(key).Dest;
        QVERIFY2(dest.endsWith(QStringLiteral("/east/shot01/beauty/")), qPrintable(dest));
    }

    void aStoredTaskKeepsItsServerFolderAtTheFirstEvent()
    {
        // Made at the submit and stored before its job's first event; the store gives it back without the server's
        // name, and the event comes before the task's files are loaded.
        m_harness->worker()->setCustomerType(0);
        m_harness->setSetting("downloadpathsuffix", 0);
        DownloadTask row = job("job1", true);
        row.TaskIncId.clear();
        row.ServerName.clear();
        row.UniqueId = kiln_download::taskKey(row.TaskId, true);
        row.Dest = QStringLiteral("/d/downloads/east/");
        row.BeginTime = QDateTime::currentDateTime();
        Q_EMIT m_harness->proxy()->sigLoadTaskDataEnd({row});
        QTRY_VERIFY(m_harness->proxy()->task(row.UniqueId).UniqueId == row.UniqueId);
        DownloadTask event = job("job1", true);
        event.WholeJob = false;
        event.FrameTaskIds = QStringList{QStringLiteral("t1")};
        event.OutputDir = event.RenderPath = QStringLiteral("/d/outputs/u42/images/shot01/beauty/");
        Q_EMIT m_harness->proxy()->sigAddTask({event});
        QTRY_COMPARE(m_harness->proxy()->task(row.UniqueId).TaskIncId, QStringLiteral("1"));
        const QString dest = m_harness->proxy()->task(row.UniqueId).Dest;
        QVERIFY2(dest.endsWith(QStringLiteral("/east/shot01/beauty/")), qPrintable(dest));
    }

    void emptyListIsAskedAgainAndPausedTasksIgnoreProgress()
    {
        const QString key = kiln_download::taskKey("job1", false);
        Q_EMIT m_harness->proxy()->sigLoadTaskDataEnd({}); // the initial load opens the retry list
        addTask(job("job1"));
        reply("job1", {});
        QTRY_COMPARE(m_requests->size(), 2); // emptyMemInterval 0: at the next tick
        reply("job1", {listed("one.exr", "")});
        QTRY_COMPARE(m_harness->proxy()->task(key).WaitFiles, 1);
        m_harness->inWorker([key](KILNDownload* w) { w->onPauseTask(key); });
        DownloadFile progress;
        progress.FileId = kiln_download::fileKey("s1", "/out/", m_harness->proxy()->task(key).Dest, "one.exr");
        progress.CurSize = 5;
        progress.TotalSize = 10;
        m_harness->inWorker([progress](KILNDownload* w) { w->onProgress(progress); });
        QCOMPARE(m_harness->proxy()->file(key, progress.FileId).CurSize, qint64(0));
        QCOMPARE(m_harness->proxy()->file(key, progress.FileId).Status, int(kiln_download::Paused));
    }

    void gettersAnswerEachCallAlone()
    {
        kiln_general_types::Project project;
        project.ProjId = QStringLiteral("p1");
        project.ProjName = QStringLiteral("show");
        Q_EMIT m_harness->proxy()->sigAddProject({project});
        QTRY_COMPARE(m_harness->proxy()->projects().size(), 1);
        QCOMPARE(m_harness->proxy()->projects().first().ProjName, QStringLiteral("show"));
        QVERIFY(m_harness->proxy()->task(QStringLiteral("none")).UniqueId.isEmpty());
        QVERIFY(m_harness->proxy()->file(QStringLiteral("none"), QStringLiteral("x")).FileId.isEmpty());
        // With nothing stored, loading ends right after the task rows.
        // The slot runs on the proxy's thread: it keeps the proxy, never reads the harness that the test ends.
        KILNDownloadProxy* const proxy = m_harness->proxy();
        connect(proxy, &KILNDownloadProxy::sigLoadData, proxy, [proxy] { Q_EMIT proxy->sigLoadTaskDataEnd({}); });
        m_harness->proxy()->loadData();
    }

    void compressedReplyKeepsEveryListedFileAndReplacesTheLast()
    {
        QSignalSpy compress(m_harness->proxy(), &KILNDownloadProxy::sigCompressDownload);
        DownloadTask task = job("job1", true);
        task.CompressDownload = true;
        Q_EMIT m_harness->proxy()->sigAddTask({task});
        QTRY_COMPARE(compress.size(), 1);
        const QString key = kiln_download::taskKey("job1", true);
        QCOMPARE(m_harness->proxy()->task(key).Status, int(kiln_download::Compressing));
        QVariantMap data = compress.first().at(1).toMap();
        data.insert("ret", true);
        data.insert("output", "out");
        QList<DownloadFile> parts{listed("job1.part1.zip", ""), listed("job1.part2.zip", "")};
        for (DownloadFile& file : parts)
            file.TaskUId = key;
        data.insert("nTotalFiles", 2);
        Q_EMIT m_harness->proxy()->sigAddFile(parts, data);
        QTRY_COMPARE(m_harness->proxy()->task(key).WaitFiles, 2);
        // A later archive reply replaces what the task held.
        QList<DownloadFile> archive{listed("job1.zip", "")};
        archive.first().TaskUId = key;
        data.insert("nTotalFiles", 1);
        QSignalSpy cancelled(m_harness->proxy(), &KILNDownloadProxy::sigCancel);
        Q_EMIT m_harness->proxy()->sigAddFile(archive, data);
        QTRY_COMPARE(namesOf(cancelled).size(), 2);
        QTRY_COMPARE(m_harness->proxy()->task(key).WaitFiles, 1);
        const QString dest = m_harness->proxy()->task(key).Dest;
        QCOMPARE(m_harness->proxy()->file(key, kiln_download::fileKey("s1", "/out/", dest, "job1.zip")).FileName,
                 QStringLiteral("job1.zip"));
        // The replaced parts were cancelled before their hand-over: the transfer side is not given them after all.
        Q_EMIT m_harness->proxy()->sigInitTransfer();
        QTRY_VERIFY(!m_created->isEmpty());
        QCOMPARE(namesOf(*m_created), QStringList{"job1.zip"});
    }

private:
    void addTask(const DownloadTask& task)
    {
        const int before = m_requests->size();
        Q_EMIT m_harness->proxy()->sigAddTask({task});
        QTRY_COMPARE(m_requests->size(), before + 1);
    }

    // The service's answer to the last request for @p jobId.
    void reply(const QString& jobId, QList<DownloadFile> files, const QVariantMap& extra = {})
    {
        QVariantMap data;
        for (const auto& call : *m_requests) {
            if (call.at(0).toString() == jobId)
                data = call.at(1).toMap();
        }
        for (DownloadFile& file : files)
            file.TaskUId = data.value("strTaskUId").toString();
        data.insert("ret", true);
        data.insert("output", "out");
        data.insert("nTotalFiles", files.size());
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            data.insert(it.key(), it.value());
        Q_EMIT m_harness->proxy()->sigAddFile(files, data);
    }

    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<DownloadHarness> m_harness;
    std::unique_ptr<QSignalSpy> m_requests;
    std::unique_ptr<QSignalSpy> m_created;
};

KILN_TEST_GUILESS_MAIN(TestDownloadWorker)
#include "TestDownloadWorker.moc"
