// A job event the service sends again (held while no client listened, then handed to the client that starts next)
// for output the worker has already downloaded: the list is asked for again, nothing is downloaded twice and the
// finished task stays finished.

#include "DownloadHarness.h"
#include "TestAppFolder.h"
#include "kiln_download_keys.h"
#include "kiln_paths.h"

#include "kiln_testmain.h"

#include <QSignalSpy>

#include <memory>
#include <QTemporaryDir>

using kiln_download::DownloadFile;
using kiln_download::DownloadTask;

class TestDownloadRepeatedEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kiln_paths::setApplicationDir(TestAppFolder::buildAppDir()); }

    void repeatedEventLeavesFinishedOutputAlone_data()
    {
        QTest::addColumn<bool>("wholeJob");
        QTest::addRow("frames of a running job") << false;
        QTest::addRow("the whole finished job") << true;
    }

    void repeatedEventLeavesFinishedOutputAlone()
    {
        QFETCH(bool, wholeJob);
        QTemporaryDir local;
        DownloadHarness harness;
        harness.worker()->setCustomerType(1);
        harness.worker()->setCacheInterval(20);
        harness.setSetting("defaultdownloadpath", local.path());
        // The list requests come from the worker's thread: they are taken on this thread, through its events.
        const auto requests = std::make_shared<QList<QVariantMap>>();
        if (wholeJob)
            connect(
                harness.proxy(), QOverload<QString, QVariant>::of(&KILNDownloadProxy::sigGetDownloadFiles), this,
                [requests](const QString&, const QVariant& data) { *requests << data.toMap(); }, Qt::QueuedConnection);
        else
            connect(
                harness.proxy(), QOverload<QStringList, QVariant>::of(&KILNDownloadProxy::sigGetDownloadFiles), this,
                [requests](const QStringList&, const QVariant& data) { *requests << data.toMap(); },
                Qt::QueuedConnection);
        QSignalSpy created(harness.proxy(), &KILNDownloadProxy::sigCreate);

        DownloadTask event = DownloadHarness::wholeJobTask("job1", "shotjob1", "east", "s1");
        event.TaskIncId = QStringLiteral("1");
        event.AutoDownload = true;
        event.WholeJob = wholeJob;
        if (!wholeJob)
            event.FrameTaskIds = QStringList{QStringLiteral("t1")};
        const QString key = kiln_download::taskKey("job1", true);

        Q_EMIT harness.proxy()->sigAddTask({event});
        QTRY_COMPARE(requests->size(), 1);
        answer(harness, requests->last());
        Q_EMIT harness.proxy()->sigInitTransfer();
        QTRY_COMPARE(created.size(), 1);
        const QString dest = harness.proxy()->task(key).Dest;
        DownloadFile done;
        done.FileId = kiln_download::fileKey("s1", "/out/", dest, "one.exr");
        done.TotalSize = 42;
        harness.inWorker([done](KILNDownload* w) { w->onFinished({done}); });
        QCOMPARE(harness.proxy()->file(key, done.FileId).Status, int(kiln_download::Finished));
        QTRY_COMPARE(harness.proxy()->task(key).Status, int(kiln_download::Finished));

        // The same event again: its list is asked for and answered as before.
        Q_EMIT harness.proxy()->sigAddTask({event});
        QTRY_COMPARE(requests->size(), 2);
        answer(harness, requests->last());
        harness.inWorker([](KILNDownload*) {}); // the answer has been taken in
        QCOMPARE(harness.proxy()->file(key, done.FileId).Status, int(kiln_download::Finished));
        QCOMPARE(harness.proxy()->file(key, done.FileId).CurSize, qint64(42));
        QCOMPARE(harness.proxy()->task(key).Status, int(kiln_download::Finished));
        QCOMPARE(harness.proxy()->task(key).FinishFiles, 1);
        QCOMPARE(harness.proxy()->task(key).WaitFiles, 0);
        QCOMPARE(created.size(), 1);
    }

private:
    // The service's list for a request: one file, unchanged since it was first listed.
    static void answer(DownloadHarness& harness, QVariantMap data)
    {
        DownloadFile file;
        file.FileName = QStringLiteral("one.exr");
        file.FileSrc = QStringLiteral("/out/");
        file.FileTime = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        file.TaskUId = data.value("strTaskUId").toString();
        data.insert("ret", true);
        data.insert("output", "out");
        data.insert("nTotalFiles", 1);
        Q_EMIT harness.proxy()->sigAddFile({file}, data);
    }
};

KILN_TEST_GUILESS_MAIN(TestDownloadRepeatedEvents)
#include "TestDownloadRepeatedEvents.moc"
