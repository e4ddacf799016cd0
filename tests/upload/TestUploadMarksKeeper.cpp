// The submit marks written beside the caller's thread: work waits for its mark on the disk, the caller does not wait
// for the disk, changes made during a write go out together, and a restart reads the newest marks.

#include "UploadMarksKeeper.h"
#include "UploadSubmittedMarks.h"

#include "kiln_testmain.h"

#include <QAtomicInt>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

constexpr int WaitMs = 10000;

/// Writes through to the real file, each write held until the test lets it go.
struct HeldWriter
{
    QSemaphore go;
    QAtomicInt writes;
    QAtomicPointer<QThread> thread;

    UploadMarksKeeper::Writer writer()
    {
        return [this](const QString& path, const QSet<QString>& ids, const UploadSubmittedMarks::EarlierJobs& earlier) {
            thread = QThread::currentThread();
            go.acquire();
            writes.ref();
            return UploadSubmittedMarks::writeMarks(path, ids, earlier);
        };
    }
};

} // namespace

class TestUploadMarksKeeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workStartsOnceItsMarkIsOnTheDisk();
    void theCallerNeverWaitsAndChangesGoOutTogether();
    void aFailedWriteIsTold();
    void aRestartReadsTheNewestMarks();
    void aMarkFileIsReadInEachOfItsForms_data();
    void aMarkFileIsReadInEachOfItsForms();
    void earlierJobsGoWithTheirMark();
};

void TestUploadMarksKeeper::workStartsOnceItsMarkIsOnTheDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sent.json");
    UploadMarksKeeper keeper(path);
    bool ran = false;
    bool onDisk = false;
    bool written = false;
    keeper.mark("S1", [&](bool ok) {
        ran = true;
        written = ok;
        onDisk = UploadSubmittedMarks(path).contains("S1");
    });
    QVERIFY(keeper.contains("S1"));
    QVERIFY(!ran); // the write is not made on this thread
    QTRY_VERIFY_WITH_TIMEOUT(ran, WaitMs);
    QVERIFY(written);
    QVERIFY(onDisk);
}

void TestUploadMarksKeeper::theCallerNeverWaitsAndChangesGoOutTogether()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sent.json");
    HeldWriter held;
    UploadMarksKeeper keeper(path, held.writer());
    QStringList ran;
    keeper.mark("A", [&](bool) { ran << "A"; });
    QTRY_VERIFY_WITH_TIMEOUT(held.thread.loadAcquire() != nullptr, WaitMs);
    QVERIFY(held.thread.loadAcquire() != QThread::currentThread());

    // The first write is held on the disk: this thread goes on taking events and marks.
    bool ticked = false;
    QTimer::singleShot(0, this, [&] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ticked, WaitMs);
    keeper.mark("B", [&](bool) { ran << "B"; });
    keeper.mark("C", [&](bool) { ran << "C"; });
    keeper.unmark("A");
    QVERIFY(ran.isEmpty());

    held.go.release();
    QTRY_COMPARE_WITH_TIMEOUT(ran, QStringList{"A"}, WaitMs);
    QVERIFY(UploadSubmittedMarks(path).contains("A"));
    QVERIFY(!UploadSubmittedMarks(path).contains("B"));

    held.go.release();
    QTRY_COMPARE_WITH_TIMEOUT(ran, (QStringList{"A", "B", "C"}), WaitMs);
    QCOMPARE(held.writes.loadAcquire(), 2);
    const UploadSubmittedMarks onDisk(path);
    QCOMPARE(onDisk.ids(), (QSet<QString>{"B", "C"}));
}

void TestUploadMarksKeeper::aFailedWriteIsTold()
{
    QTemporaryDir dir;
    // A file where the folder should be: the marks cannot be written.
    QFile blocker(dir.filePath("config"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UploadMarksKeeper keeper(dir.filePath("config/sent.json"));
    QVariantList told;
    keeper.mark("S1", [&](bool ok) { told << ok; });
    QTRY_COMPARE_WITH_TIMEOUT(told, QVariantList{false}, WaitMs);
    QVERIFY(keeper.contains("S1"));
}

void TestUploadMarksKeeper::aRestartReadsTheNewestMarks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sent.json");
    HeldWriter held;
    bool ran = false;
    {
        UploadMarksKeeper keeper(path, held.writer());
        keeper.mark("A", [&](bool) { ran = true; });
        keeper.mark("B", [&](bool) { ran = true; });
        keeper.unmark("A");
        QTRY_VERIFY_WITH_TIMEOUT(held.thread.loadAcquire() != nullptr, WaitMs);
        held.go.release(2); // the write under way, then the one made on the way out
    }
    QVERIFY(!ran); // the work went with its owner
    QCOMPARE(UploadMarksKeeper(path).contains("A"), false);
    QCOMPARE(UploadMarksKeeper(path).contains("B"), true);
}

void TestUploadMarksKeeper::aMarkFileIsReadInEachOfItsForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("earlierOfB");
    QTest::addColumn<bool>("damaged");
    QTest::addRow("bare marks, as older clients wrote")
        << QByteArray(R"(["A","B"])") << QStringList{"A", "B"} << QStringList{} << false;
    QTest::addRow("a mark with its earlier jobs") << QByteArray(R"(["A",{"id":"B","earlier_jobs":["7","8"]}])")
                                                  << QStringList{"A", "B"} << QStringList{"7", "8"} << false;
    QTest::addRow("cut inside a mark with earlier jobs")
        << QByteArray(R"(["A",{"id":"B","earlier_jobs":["7")") << QStringList{"A"} << QStringList{} << true;
    QTest::addRow("cut after a mark with earlier jobs")
        << QByteArray(R"([{"id":"B","earlier_jobs":["7"]},"C)") << QStringList{"B"} << QStringList{"7"} << true;
}

void TestUploadMarksKeeper::aMarkFileIsReadInEachOfItsForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, earlierOfB);
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    const QString path = dir.filePath("sent.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const UploadSubmittedMarks read(path);
    QStringList ids = read.ids().values();
    ids.sort();
    QCOMPARE(ids, marks);
    QCOMPARE(read.earlierJobs("B"), earlierOfB);
    QCOMPARE(read.wasDamaged(), damaged);
}

void TestUploadMarksKeeper::earlierJobsGoWithTheirMark()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sent.json");
    QVERIFY(UploadSubmittedMarks::writeIds(path, {"OLD"}));
    {
        UploadMarksKeeper keeper(path);
        QVERIFY(keeper.contains("OLD"));
        QCOMPARE(keeper.earlierJobs("OLD"), QStringList());
        bool written = false;
        keeper.mark("NEW", [](bool) {}, {"300000"});
        // Marked again after a look at the job list: the jobs seen then join those seen before the first send.
        keeper.mark("NEW", [&written](bool ok) { written = ok; }, {"300000", "300001"});
        QTRY_VERIFY_WITH_TIMEOUT(written, WaitMs);
    }
    UploadMarksKeeper restarted(path);
    QVERIFY(restarted.contains("OLD"));
    QCOMPARE(restarted.earlierJobs("NEW"), QStringList({"300000", "300001"}));
    restarted.unmark("NEW");
    QCOMPARE(restarted.earlierJobs("NEW"), QStringList());
}

KILN_TEST_GUILESS_MAIN(TestUploadMarksKeeper)
#include "TestUploadMarksKeeper.moc"
