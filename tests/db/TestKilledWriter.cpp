// A process killed with SIGKILL while it writes batches leaves a store that opens cleanly, with every batch it
// reported as flushed intact and no partial batch; also when the disk takes long to flush, whose wait a flush must
// not take on.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "StoreFixture.h"
#include "kiln_testmain.h"

class TestKilledWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedDuringBatchedWrites_data()
    {
        QTest::addColumn<int>("batchesBeforeKill");
        QTest::addColumn<bool>("slowDisk");
        QTest::addRow("early") << 2 << false;
        QTest::addRow("later") << 12 << false;
        QTest::addRow("a disk slow to flush") << 4 << true;
    }
    void killedDuringBatchedWrites()
    {
        QFETCH(int, batchesBeforeKill);
        QFETCH(bool, slowDisk);
        StoreFixture fixture;
        QVERIFY(fixture.isValid());
        QTemporaryDir config;
        QProcessEnvironment env = fixture.app().environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        // Each flush of a file to the disk takes far longer than a batch may take to be in the file.
        const int syncMs = 3000;
        if (slowDisk) {
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILN_SLOW_SYNC));
            env.insert(QStringLiteral("KILN_SLOW_SYNC_MS"), QString::number(syncMs));
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        }
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.start(QStringLiteral(KILN_KILLED_WRITER), QStringList());
        QVERIFY(writer.waitForStarted());

        QString path;
        int flushed = 0;
        int seen = 0;
        QElapsedTimer sinceOpen;
        while (seen < batchesBeforeKill) {
            if (!writer.canReadLine())
                QVERIFY2(writer.waitForReadyRead(kiln_test::kEventBoundMs + 2 * syncMs),
                         "the writer stopped reporting");
            while (writer.canReadLine()) {
                const QString line = QString::fromUtf8(writer.readLine()).trimmed();
                if (line.startsWith(QLatin1String("path "))) {
                    path = line.mid(5);
                    sinceOpen.start();
                }
                if (line.startsWith(QLatin1String("flushed "))) {
                    flushed = line.mid(8).toInt();
                    ++seen;
                }
            }
        }
        // The batches were in the file while the disk had not flushed one of them.
        if (slowDisk)
            QVERIFY2(sinceOpen.elapsed() < syncMs,
                     qPrintable(QStringLiteral("%1 batches took %2 ms").arg(seen).arg(sinceOpen.elapsed())));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(kiln_test::waitForExit(writer, kiln_test::kEventBoundMs));
        // Batches reported after our last read were committed too; none may be partial.
        while (writer.canReadLine()) {
            const QString line = QString::fromUtf8(writer.readLine()).trimmed();
            if (line.startsWith(QLatin1String("flushed ")))
                flushed = line.mid(8).toInt();
        }
        QVERIFY(!path.isEmpty());
        QCOMPARE(StoreFixture::query(path, QStringLiteral("pragma integrity_check")),
                 QStringList{QStringLiteral("ok")});
        const int rows = StoreFixture::count(path, QStringLiteral("tb_files"));
        QVERIFY2(rows >= flushed, qPrintable(QStringLiteral("%1 rows, %2 flushed").arg(rows).arg(flushed)));
        QCOMPARE(rows % 500, 0);
        QCOMPARE(StoreFixture::count(path, QStringLiteral("tb_files where FileId like 'b0-%'")), 500);
    }
};

KILN_TEST_GUILESS_MAIN(TestKilledWriter)
#include "TestKilledWriter.moc"
