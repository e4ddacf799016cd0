// The monitored scene folders: the watcher's workers on real folder trees with index files and markers.

#include "kiln_filewatcher.h"
#include "kiln_monitorwork.h"

#include "PluginTreeFixture.h"
#include "kiln_testmain.h"

#include <QDateTime>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

namespace {

QString stamp(qint64 secondsAgo)
{
    return QDateTime::currentDateTime().addSecs(-secondsAgo).toString("yyyyMMddhhmmss");
}

/// The index files reported so far, by their path (the last entry of each list).
QStringList reportedFiles(const QSignalSpy& spy)
{
    QStringList files;
    for (const QList<QVariant>& report : spy)
        files << report.at(0).toStringList().last();
    return files;
}

} // namespace

class TestFolderWatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_watcher = std::make_unique<kiln_filewatcher>();
        m_watcher->setWorkerTiming(40, 40, 300);
    }
    void cleanup()
    {
        m_watcher.reset();
        QCOMPARE(kiln_filewatcher::GetInstance(), nullptr);
    }

    void findsIndexFilesInDatedFolders()
    {
        const QString root = m_dir->path();
        writeFile(root + "/2019_02_31/_TXTINDEX/a.txt", "a.0001.ass\n");
        writeFile(root + "/2019_11_05.bak/_txtIndex/b.txt", "b.0001.ass\n");
        writeFile(root + "/2019_11_05.bak/_txtIndex/upper.TXT", "x.ass\n");
        writeFile(root + "/2019_11_05.bak/_txtIndex2/c.txt", "x.ass\n");
        for (const char* notDated : {"2019_13_01", "1999_12_01", "2019_1_05", ".2019_01_01"})
            writeFile(root + "/" + notDated + "/_txtIndex/d.txt", "x.ass\n");
        writeFile(m_dir->path() + "/elsewhere/2019_01_01/_txtIndex/e.txt", "x.ass\n");
        QDir().mkpath(root + "/links");
        QFile::link(m_dir->path() + "/elsewhere/2019_01_01", root + "/2019_01_02");

        QSignalSpy spy(m_watcher.get(), &kiln_filewatcher::fileChangeList);
        m_watcher->SetMonitorPaths({root});
        QTRY_COMPARE(spy.count(), 2);
        QTest::qWait(200);
        QStringList files = reportedFiles(spy);
        files.sort();
        QCOMPARE(files, (QStringList{root + "/2019_02_31/_TXTINDEX/a.txt", root + "/2019_11_05.bak/_txtIndex/b.txt"}));
        // Read once: the start marker is there, and within the time-out nothing is read again.
        QVERIFY(QFileInfo::exists(root + "/2019_02_31/_TXTINDEX/a.txt.B"));
        QCOMPARE(spy.count(), 2);
    }

    void reportsLinesAndFrameRange_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("range");
        QTest::addRow("three scene lines")
            << QByteArray("C:/out/shot.0010.ass\n  C:/out/shot.0011.ass \n\nC:/out/shot.0012.ass\n")
            << QStringList{"C:/out/shot.0010.ass", "C:/out/shot.0010.ass", "C:/out/shot.0011.ass",
                           "C:/out/shot.0012.ass"}
            << "10-12";
        QTest::addRow("a first line that is no scene")
            << QByteArray("header\nshot.0001.ass\nshot.0002.ass\nshot.0003.ass\n")
            << QStringList{"shot.0001.ass", "header", "shot.0001.ass", "shot.0002.ass", "shot.0003.ass"} << "1-3";
        QTest::addRow("no scene line, upper-case suffix")
            << QByteArray("notes\nshot.0001.ASS\n") << QStringList{"notes", "shot.0001.ASS"} << "0--1";
        // The name is what follows the last separator of either kind, not the folder's "v1".
        QTest::addRow("Windows path, dotted folder")
            << QByteArray("D:\\v1.2\\shot0042ass\n") << QStringList{"D:\\v1.2\\shot0042ass", "D:\\v1.2\\shot0042ass"}
            << "0-0";
    }
    void reportsLinesAndFrameRange()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        QFETCH(QString, range);
        const QString index = m_dir->path() + "/2020_01_01/_txtIndex/shots.txt";
        writeFile(index, content);
        QSignalSpy spy(m_watcher.get(), &kiln_filewatcher::fileChangeList);
        m_watcher->SetMonitorPaths({m_dir->path()});
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toStringList(), QStringList(lines) << index);
        QCOMPARE(spy.first().at(1).toString(), range);
    }

    void markerTimeOuts_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<qint64>("modifiedSecondsAgo");
        QTest::addColumn<bool>("timedOut");
        QTest::addRow("stamp 299 s ago") << stamp(299).toLatin1() << qint64(0) << false;
        QTest::addRow("stamp 301 s ago") << stamp(301).toLatin1() << qint64(0) << true;
        QTest::addRow("stamp one day ago") << stamp(86400).toLatin1() << qint64(0) << true;
        QTest::addRow("empty, just made") << QByteArray() << qint64(0) << false;
        QTest::addRow("empty, made long ago") << QByteArray() << qint64(600) << true;
        QTest::addRow("not a stamp") << QByteArray("soon") << qint64(0) << true;
    }
    void markerTimeOuts()
    {
        QFETCH(QByteArray, marker);
        QFETCH(qint64, modifiedSecondsAgo);
        QFETCH(bool, timedOut);
        const QString path = m_dir->path() + "/scene.txt.B";
        QVERIFY(writeFile(path, marker));
        if (modifiedSecondsAgo > 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-modifiedSecondsAgo),
                                     QFileDevice::FileModificationTime));
        }
        kiln_monitorwork worker(m_dir->path());
        QCOMPARE(worker.IsTmpFileTimeout(path), timedOut);
    }

    void startedFilesAreReadAgainOnlyWhenDue()
    {
        const QString folder = m_dir->path() + "/2021_06_01/_txtIndex/";
        writeFile(folder + "due.txt", "due.0001.ass\n");
        writeFile(folder + "due.txt.B", stamp(400).toLatin1());
        writeFile(folder + "fresh.txt", "fresh.0001.ass\n");
        writeFile(folder + "fresh.txt.B", stamp(5).toLatin1());
        writeFile(folder + "done.txt", "done.0001.ass\n");
        writeFile(folder + "done.txt.B", stamp(400).toLatin1());
        writeFile(folder + "done.txt.E", "");
        // Checks far more often than scans: a due file is still queued once per scan, not once per check.
        m_watcher->setWorkerTiming(400, 20, 300);
        QSignalSpy spy(m_watcher.get(), &kiln_filewatcher::fileChangeList);
        m_watcher->SetMonitorPaths({m_dir->path()});
        QTRY_VERIFY(!spy.isEmpty());
        QTest::qWait(1000);
        const QStringList files = reportedFiles(spy);
        QVERIFY2(files.count(folder + "due.txt") >= 1 && files.count(folder + "due.txt") <= 3,
                 qPrintable(QString::number(files.count(folder + "due.txt"))));
        QCOMPARE(files.count(folder + "fresh.txt"), 0);
        QCOMPARE(files.count(folder + "done.txt"), 0);

        // Once its end marker is there, the due file is no longer read.
        writeFile(folder + "due.txt.E", "");
        QTest::qWait(500);
        const int settled = spy.count();
        QTest::qWait(900);
        QCOMPARE(spy.count(), settled);
    }

    void aFolderMadeLaterIsPickedUp()
    {
        const QString root = m_dir->path() + "/later";
        QSignalSpy spy(m_watcher.get(), &kiln_filewatcher::fileChangeList);
        m_watcher->SetMonitorPaths({root});
        QTest::qWait(150);
        QCOMPARE(spy.count(), 0);
        writeFile(root + "/2022_02_02/_txtIndex/new.txt", "n.0005.ass\n");
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(1).toString(), QString("5-5"));
    }

    void workersFollowTheFolderList()
    {
        const QString a = m_dir->path() + "/A";
        const QString lowerA = m_dir->path() + "/a";
        m_watcher->SetMonitorPaths({a, a, QString()});
        QCOMPARE(m_watcher->monitoredPaths(), QStringList{a});
        m_watcher->SetMonitorPaths({a, lowerA});
        QCOMPARE(m_watcher->monitoredPaths(), (QStringList{a, lowerA}));
        m_watcher->SetMonitorPaths({lowerA});
        QCOMPARE(m_watcher->monitoredPaths(), QStringList{lowerA});
        m_watcher->SetMonitorPaths({});
        QCOMPARE(m_watcher->monitoredPaths(), QStringList());
    }

    void destructionEndsEveryWorkerThread_data()
    {
        QTest::addColumn<bool>("removeFirst");
        QTest::addRow("destroyed while the workers start") << false;
        QTest::addRow("destroyed right after the folders were removed") << true;
    }
    // Each round gives the workers no time to start or end on their own: once the watcher is gone, so are its
    // threads, none deleted while it still runs.
    void destructionEndsEveryWorkerThread()
    {
        QFETCH(bool, removeFirst);
        for (int round = 0; round < 50; ++round) {
            auto watcher = std::make_unique<kiln_filewatcher>();
            watcher->SetMonitorPaths({m_dir->path() + "/A", m_dir->path() + "/B"});
            if (removeFirst)
                watcher->SetMonitorPaths({});
            QList<QPointer<QThread>> threads;
            for (QThread* thread : watcher->findChildren<QThread*>())
                threads << thread;
            QCOMPARE(threads.size(), 2);
            watcher.reset();
            for (const QPointer<QThread>& thread : qAsConst(threads))
                QVERIFY2(thread.isNull(),
                         qPrintable(QString("round %1: a worker thread outlived the watcher").arg(round)));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<kiln_filewatcher> m_watcher;
};

KILN_TEST_GUILESS_MAIN(TestFolderWatcher)
#include "TestFolderWatcher.moc"
