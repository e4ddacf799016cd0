// Downloads end to end: a job's output on the stand-in's TARN storage moves through the real transfer facade into
// the folder the rule gives, and the tasks come back from the real download store after a restart.

#include "DownloadHarness.h"
#include "QueuedSpy.h"
#include "StandInSession.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_db.h"
#include "kiln_download_keys.h"
#include "kiln_paths.h"

#include "kiln_testmain.h"

#include <QSignalSpy>
#include <QUuid>

using kiln_download::DownloadTask;

namespace {

const int kTransferTimeoutMs = 60000;
const QString kUser = QStringLiteral("alice");
const QString kSubCenter = QStringLiteral("s1");

QByteArray writeFile(const QString& path, int size, char fill)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    const QByteArray bytes(size, fill);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        return {};
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The database ends of the proxy, as the main window wires them.
void joinStore(KILNDownloadProxy* proxy, kiln_db* db)
{
    using P = KILNDownloadProxy;
    QObject::connect(proxy, &P::sigSaveTaskData, db, &kiln_db::SlotAddDownloadTaskData);
    QObject::connect(proxy, &P::sigStoreNewTasks, db, &kiln_db::SlotStoreDownloadTasksNow);
    QObject::connect(proxy, &P::sigSaveFileData, db, &kiln_db::SlotAddDownloadFileData);
    QObject::connect(proxy, &P::sigDelTaskData, db, &kiln_db::SlotDelDownloadTaskData);
    QObject::connect(proxy, &P::sigDelFileData, db, &kiln_db::SlotDelDownloadFileData);
    QObject::connect(proxy, &P::sigDelTaskFile, db, &kiln_db::SlotDelDownloadTaskFile);
    QObject::connect(proxy, &P::sigClearDownloadData, db, &kiln_db::SlotClearDownloadData);
    QObject::connect(proxy, &P::sigLoadData, db, &kiln_db::SlotLoadDownloadDataBegin);
    QObject::connect(proxy, &P::sigLoadFile, db, QOverload<QString>::of(&kiln_db::SlotLoadDownloadFiles));
    QObject::connect(proxy, &P::sigLoadFiles, db, QOverload<QList<QString>>::of(&kiln_db::SlotLoadDownloadFiles));
    QObject::connect(db, &kiln_db::SigLoadDownloadTaskDataEnd, proxy, &P::sigLoadTaskDataEnd);
    QObject::connect(db, &kiln_db::SigLoadDownloadFileDataEnd, proxy, &P::sigLoadFileDataEnd);
    QObject::connect(db, &kiln_db::SigLoadDownloadFilesEnd, proxy, &P::sigLoadFileEnd);
}

} // namespace

class TestDownloadTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kiln_paths::setApplicationDir(TestAppFolder::buildAppDir());
        kiln_download::registerMetaTypes();
    }

    void init()
    {
        m_storage = std::make_unique<localfarm::TarnStorage>();
        QVERIFY(m_storage->start());
        m_local = std::make_unique<QTemporaryDir>();
        m_login.UserName = QStringLiteral("dl-") + QUuid::createUuid().toString(QUuid::Id128);
        m_login.server.ServerId = QStringLiteral("7");
        const QString job = m_storage->userFolder(kUser) + QStringLiteral("/job1");
        m_contents.clear();
        m_contents.insert(QStringLiteral("beauty/f1.exr"), writeFile(job + "/beauty/f1.exr", 150000, '1'));
        m_contents.insert(QStringLiteral("f2.exr"), writeFile(job + "/f2.exr", 2000, '2'));
    }

    void cleanup()
    {
        stopClient();
        m_storage.reset();
        m_local.reset();
    }

    void jobOutputLandsInTheRulesFolderAndPersists_data()
    {
        QTest::addColumn<int>("customerType");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("type 0 template words, by hand") << 0 << false << "east/1234-shot01/";
        QTest::newRow("type 1, automatic") << 1 << true << "east/shot01_1234/";
        QTest::newRow("type 2 adds the output folder") << 2 << false << "job1/";
        QTest::newRow("type 3 adds the output folder") << 3 << true << "job1/";
        QTest::newRow("other type") << 9 << false << "east/shot01/";
    }
    void jobOutputLandsInTheRulesFolderAndPersists()
    {
        QFETCH(int, customerType);
        QFETCH(bool, automatic);
        QFETCH(QString, suffix);
        startClient(customerType);
        DownloadTask task;
        task.TaskId = QStringLiteral("job1");
        task.TaskIncId = QStringLiteral("1234");
        task.SceneName = QStringLiteral("shot01");
        task.ServerName = QStringLiteral("east");
        task.SubCenterId = kSubCenter;
        task.WholeJob = true;
        task.AutoDownload = automatic;
        task.RenderStatus = 4;
        Q_EMIT m_harness->proxy()->sigAddTask({task});

        const QString key = kiln_download::taskKey(task.TaskId, automatic);
        const QString dest = kiln_download::normalFolder(m_local->filePath("dl")) + suffix;
        QTRY_COMPARE_WITH_TIMEOUT(m_harness->proxy()->task(key).Status, int(kiln_download::Finished),
                                  kTransferTimeoutMs);
        const DownloadTask done = m_harness->proxy()->task(key);
        QCOMPARE(done.Dest, dest);
        QCOMPARE(done.FinishFiles, 2);
        QVERIFY(done.EndTime.isValid());
        // Types 2 and 3 already end the task folder with the output folder.
        const QString files = customerType == 2 || customerType == 3 ? dest : dest + "job1/";
        for (const QString& name : m_contents.keys())
            QCOMPARE(readFile(files + name), m_contents.value(name));

        // One file again, by hand.
        const QString f2 = kiln_download::fileKey(kSubCenter, "/job1", files, "f2.exr");
        QCOMPARE(m_harness->proxy()->file(key, f2).Status, int(kiln_download::Finished));
        QVERIFY(QFile::remove(files + "f2.exr"));
        QSignalSpy savedTasks(m_harness->proxy(), &KILNDownloadProxy::sigSaveTaskData);
        m_harness->inWorker([key, f2](KILNDownload* w) { w->onStartFile(key, {f2}); });
        QTRY_COMPARE_WITH_TIMEOUT(readFile(files + "f2.exr"), m_contents.value("f2.exr"), kTransferTimeoutMs);
        QTRY_COMPARE(m_harness->proxy()->file(key, f2).Status, int(kiln_download::Finished));
        // The task, running again for the file, is stored finished again before the client goes.
        const auto storedFinished = [&savedTasks, &key] {
            for (const QList<QVariant>& signal : savedTasks) {
                for (const DownloadTask& t : signal.at(0).value<QList<DownloadTask>>()) {
                    if (t.UniqueId == key && t.Status == int(kiln_download::Finished))
                        return true;
                }
            }
            return false;
        };
        QTRY_VERIFY(storedFinished());

        // A restart of the client finds the task and its folder in the store.
        m_db->FlushAll();
        m_harness.reset();
        m_harness = std::make_unique<DownloadHarness>();
        joinStore(m_harness->proxy(), m_db.get());
        m_harness->proxy()->loadData();
        const DownloadTask reloaded = m_harness->proxy()->task(key);
        QCOMPARE(reloaded.Status, int(kiln_download::Finished));
        QCOMPARE(reloaded.Dest, dest);
        QTRY_COMPARE(m_harness->proxy()->file(key, f2).FileName, QStringLiteral("f2.exr"));

        // Removing it deletes its rows: the next start finds nothing.
        QSignalSpy deleted(m_harness->proxy(), &KILNDownloadProxy::sigDelTaskFile);
        m_harness->inWorker([key](KILNDownload* w) { w->onRemoveTask(key, true); });
        QTRY_COMPARE(deleted.size(), 1); // posted to the store before the flush below
        m_db->FlushAll();
        m_harness.reset();
        m_harness = std::make_unique<DownloadHarness>();
        joinStore(m_harness->proxy(), m_db.get());
        m_harness->proxy()->loadData();
        QVERIFY(m_harness->proxy()->task(key).UniqueId.isEmpty());
    }

    // A file that cannot be written fails its task (here a file stands where its folder must be, as the
    // super-user meets a full disk too). A failed task stays failed on "start" and at the next start of the
    // client; "restart" fetches it again, into the folder its first files went to.
    void failedTaskStaysFailedUntilRestarted_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("nextStart");
        QTest::newRow("by hand, started") << false << false;
        QTest::newRow("automatic, started") << true << false;
        QTest::newRow("automatic, at the next start") << true << true;
    }
    void failedTaskStaysFailedUntilRestarted()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, nextStart);
        startClient(9);
        const QString files = kiln_download::normalFolder(m_local->filePath("dl")) + "east/shot01/job1/";
        QVERIFY(!writeFile(files + "beauty", 1, 'x').isEmpty());
        DownloadTask task = DownloadHarness::wholeJobTask(QStringLiteral("job1"), QStringLiteral("shot01"),
                                                          QStringLiteral("east"), kSubCenter);
        task.AutoDownload = automatic;
        Q_EMIT m_harness->proxy()->sigAddTask({task});
        const QString key = kiln_download::taskKey(task.TaskId, automatic);
        QTRY_COMPARE_WITH_TIMEOUT(m_harness->proxy()->task(key).Status, int(kiln_download::Failed), kTransferTimeoutMs);
        QCOMPARE(m_harness->proxy()->task(key).FailedFiles, 1);
        QCOMPARE(readFile(files + "f2.exr"), m_contents.value("f2.exr"));

        QVERIFY(QFile::remove(files + "beauty"));
        if (nextStart) {
            m_db->FlushAll();
            stopClient();
            startClient(9, false);
            const QueuedSpy loaded(m_harness->worker(), &KILNDownload::sigLoadDataEnd);
            m_harness->proxy()->loadData();
            QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kTransferTimeoutMs);
        } else {
            m_harness->inWorker([key](KILNDownload* w) { w->onStartTask(QList<QString>{key}); });
        }
        QCOMPARE(m_harness->proxy()->task(key).Status, int(kiln_download::Failed));
        QCOMPARE(m_harness->proxy()->task(key).FailedFiles, 1);

        m_harness->inWorker([key](KILNDownload* w) { w->onReStartTask(QList<QString>{key}); });
        QTRY_COMPARE_WITH_TIMEOUT(m_harness->proxy()->task(key).Status, int(kiln_download::Finished),
                                  kTransferTimeoutMs);
        QCOMPARE(m_harness->proxy()->task(key).FinishFiles, 2);
        for (const QString& name : m_contents.keys())
            QCOMPARE(readFile(files + name), m_contents.value(name));
    }

    // An automatic task of a job that still renders finishes whenever the frames listed so far are down; a frame
    // rendered while the client was not running reaches it by no event, and the next start asks for it.
    void framesRenderedWhileTheClientWasAwayComeAtItsNextStart()
    {
        startClient(9);
        DownloadTask task = DownloadHarness::wholeJobTask(QStringLiteral("job1"), QStringLiteral("shot01"),
                                                          QStringLiteral("east"), kSubCenter);
        task.AutoDownload = true;
        task.RenderStatus = 1;
        Q_EMIT m_harness->proxy()->sigAddTask({task});
        const QString key = kiln_download::taskKey(task.TaskId, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_harness->proxy()->task(key).Status, int(kiln_download::Finished),
                                  kTransferTimeoutMs);
        m_db->FlushAll();
        stopClient();

        m_contents.insert(QStringLiteral("f3.exr"),
                          writeFile(m_storage->userFolder(kUser) + QStringLiteral("/job1/f3.exr"), 3000, '3'));
        startClient(9);
        const QString files = kiln_download::normalFolder(m_local->filePath("dl")) + "east/shot01/job1/";
        QTRY_COMPARE_WITH_TIMEOUT(readFile(files + "f3.exr"), m_contents.value("f3.exr"), kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_harness->proxy()->task(key).FinishFiles, 3, kTransferTimeoutMs);
        QTRY_COMPARE(m_harness->proxy()->task(key).Status, int(kiln_download::Finished));
    }

private:
    void stopClient()
    {
        m_harness.reset();
        m_facade.reset();
        m_db.reset();
    }

    /// @p load false leaves the stored tasks' load to the test, so it can wait for its end.
    void startClient(int customerType, bool load = true)
    {
        m_db = std::make_unique<kiln_db>();
        m_db->SlotSetCurrentUser(m_login);
        m_facade = std::make_unique<kiln_transfer>();
        m_harness = std::make_unique<DownloadHarness>();
        m_harness->worker()->setCustomerType(customerType);
        m_harness->worker()->setCacheInterval(50);
        m_harness->setSetting("defaultdownloadpath", m_local->filePath("dl"));
        m_harness->setSetting("downloadpathsuffix", 1);
        m_harness->setSetting("defaultdownloadpathsuffix", "Server Name/Task Id-Task Name");
        joinStore(m_harness->proxy(), m_db.get());
        m_harness->serveOutputFrom(m_storage->userFolder(kUser));
        m_harness->joinTransfer(m_facade.get());
        if (load)
            m_harness->proxy()->loadData();

        const TarnTransConfig config =
            standin_session::tarnConfig(kSubCenter, kUser, QString::number(m_storage->port()));
        QMetaObject::invokeMethod(m_facade.get(), "SlotSetTarnParams", Q_ARG(TarnTransConfig, config));
    }

    std::unique_ptr<localfarm::TarnStorage> m_storage;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<kiln_db> m_db;
    std::unique_ptr<kiln_transfer> m_facade;
    std::unique_ptr<DownloadHarness> m_harness;
    kiln_general_types::AuthSet::LoginInfo m_login;
    QMap<QString, QByteArray> m_contents;
};

KILN_TEST_GUILESS_MAIN(TestDownloadTransfer)
#include "TestDownloadTransfer.moc"
