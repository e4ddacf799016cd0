// Serial job groups: one job's tasks in the client at a time, the others waiting in order.

#include "SerialQueue.h"

#include "kiln_testmain.h"

namespace {

TarnTransTask task(const QString& job, const QString& fileId, qint64 id = -1)
{
    TarnTransTask t;
    t.jobId = job;
    t.fileId = fileId;
    t.id = id;
    t.type = TARN_UPLOAD;
    return t;
}

FileInfo ended(const QString& job, const QString& fileId, int status)
{
    FileInfo record;
    record.taskUId = job;
    record.fileId = fileId;
    record.transferId = 999; // not the id the task was queued with: the file id finds it
    record.status = status;
    return record;
}

QStringList fileIds(const QList<TarnTransTask>& tasks)
{
    QStringList ids;
    for (const TarnTransTask& t : tasks)
        ids << t.fileId;
    return ids;
}

} // namespace

class TestSerialQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsRunOneAfterTheOther()
    {
        SerialQueue queue;
        QStringList lines;
        SerialQueue::Outcome first = queue.EnqueueGroup({task("j1", "a"), task("j1", "b")}, lines);
        QCOMPARE(fileIds(first.build), (QStringList{"a", "b"}));
        QVERIFY(first.report == SerialQueue::Report::Started);
        // The second job waits, yet is reported started at once.
        SerialQueue::Outcome second = queue.EnqueueGroup({task("j2", "c")}, lines);
        QVERIFY(second.build.isEmpty());
        QVERIFY(second.report == SerialQueue::Report::Started);
        QCOMPARE(queue.waitingCount(), 1);

        QVERIFY(queue.taskEnded(ended("j1", "a", transfer_space::Finished), lines).isEmpty());
        // The last task of the running group fails: the next waiting group is built.
        queue.markFailed(ended("j1", "b", transfer_space::Failed));
        const QList<TarnTransTask> next = queue.taskEnded(ended("j1", "b", transfer_space::Failed), lines);
        QCOMPARE(fileIds(next), QStringList{"c"});
        QCOMPARE(queue.waitingCount(), 0);
        QVERIFY(queue.taskEnded(ended("j2", "c", transfer_space::Finished), lines).isEmpty());
        QCOMPARE(lines.last(), QStringLiteral("no more task"));
        QCOMPARE(queue.runningCount(), 0);
        // A finished task of a job that is not running changes nothing.
        QVERIFY(queue.taskEnded(ended("j9", "x", transfer_space::Finished), lines).isEmpty());
    }

    void coverReplacesAWaitingJob()
    {
        SerialQueue queue;
        QStringList lines;
        queue.EnqueueGroup({task("j1", "a")}, lines);
        queue.EnqueueGroup({task("j2", "b"), task("j2", "c")}, lines);
        TarnTransTask again = task("j2", "d");
        again.config.bReplace = true;
        QVERIFY(queue.EnqueueGroup({again}, lines).report == SerialQueue::Report::Restart);
        const QList<TarnTransTask> next = queue.taskEnded(ended("j1", "a", transfer_space::Finished), lines);
        QCOMPARE(fileIds(next), QStringList{"d"});
    }

    void pauseCancelAndPriority()
    {
        SerialQueue queue;
        QStringList lines;
        queue.EnqueueGroup({task("j1", "a")}, lines);
        queue.EnqueueGroup({task("j2", "b")}, lines);
        queue.EnqueueGroup({task("j3", "c")}, lines);
        // Pausing the running job pauses the whole direction in the client; a waiting job just leaves the queue.
        SerialQueue::Outcome running = queue.PauseGroup({task("j1", "a")});
        QVERIFY(running.pauseClient);
        QVERIFY(running.report == SerialQueue::Report::None);
        SerialQueue::Outcome waiting = queue.PauseGroup({task("j2", "b")});
        QVERIFY(!waiting.pauseClient);
        QVERIFY(waiting.report == SerialQueue::Report::PauseEnd);
        QCOMPARE(queue.waitingCount(), 1);
        // Cancelling a waiting job reports it once, without the client.
        queue.EnqueueGroup({task("j4", "d")}, lines);
        QVERIFY(queue.priorityStep({task("j4", "d")}).report == SerialQueue::Report::PriorityFinish);
        const SerialQueue::Outcome cancelled = queue.CancelGroup({task("j3", "c")});
        QVERIFY(cancelled.report == SerialQueue::Report::CancelEnd);
        QVERIFY(!cancelled.cancelClient);
        QCOMPARE(fileIds(queue.taskEnded(ended("j1", "a", transfer_space::Paused), lines)), QStringList{"d"});
    }

    void newConfigurationKeepsRetriesAndOtherSubCenters()
    {
        SerialQueue queue;
        QStringList lines;
        queue.EnqueueGroup({task("j1", "a")}, lines);
        TarnTransTask mine = task("j2", "b");
        mine.config.serverId = "s1";
        mine.config.retryNum = 2;
        mine.config.bRetrans = false;
        TarnTransTask other = task("j2", "c");
        other.config.serverId = "s2";
        other.config.tarnConfig.host = "other";
        queue.EnqueueGroup({mine, other}, lines);
        TarnTransConfig config;
        config.serverId = "s1";
        config.tarnConfig.host = "new";
        queue.replaceWaitingConfig(config);
        const QList<TarnTransTask> next = queue.taskEnded(ended("j1", "a", transfer_space::Finished), lines);
        QCOMPARE(next.size(), 2);
        QCOMPARE(next[0].config.tarnConfig.host, QStringLiteral("new"));
        QCOMPARE(next[0].config.retryNum, qint64(2));
        QCOMPARE(next[0].config.bRetrans, false);
        QCOMPARE(next[1].config.tarnConfig.host, QStringLiteral("other"));
    }
};

KILN_TEST_GUILESS_MAIN(TestSerialQueue)
#include "TestSerialQueue.moc"
