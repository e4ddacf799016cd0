// The lock that ends with its holder: one holder at a time, also within one process; the file names the holder
// and goes with a clean release; a lock file left by a holder that is gone is taken whatever it says; a path that
// cannot be opened for writing is refused as it stands, with what stands in the way.

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "UnopenableFile.h"
#include "kiln_filelock.h"
#include "kiln_testmain.h"

class TestFileLock final : public QObject
{
    Q_OBJECT

private:
    static QByteArray contentsOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void oneHolderAtATime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.lock");
        kiln_filelock first(path);
        QCOMPARE(first.tryLock("1\n"), kiln_filelock::Result::Taken);
        QVERIFY(first.isLocked());
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        kiln_filelock second(path);
        QCOMPARE(second.tryLock("2\n"), kiln_filelock::Result::Held);
        QVERIFY(!second.isLocked());
        // The refused one changed nothing of the holder's file.
        QCOMPARE(contentsOf(path), QByteArray("1\n"));

        first.unlock();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(second.tryLock("2\n"), kiln_filelock::Result::Taken);
        QCOMPARE(contentsOf(path), QByteArray("2\n"));
    }

    void aLeftFileIsTakenWhateverItSays()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.lock");
        QFile left(path);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nkiln_render_farm\nhost\nmore lines\n");
        left.close();
        kiln_filelock lock(path);
        QCOMPARE(lock.tryLock("7\n"), kiln_filelock::Result::Taken);
        QCOMPARE(contentsOf(path), QByteArray("7\n"));
    }

    void aKilledHoldersLockIsFree()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.lock");
        // flock(1) holds the lock itself (its child does not) until it is killed; the child names itself once held.
        QProcess holder;
        holder.start("/usr/bin/flock",
                     {"--exclusive", "--close", path, "/bin/sh", "-c", "echo $$; exec /bin/sleep 60"});
        QVERIFY(holder.waitForStarted(kiln_test::kEventBoundMs));
        QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine(), kiln_test::kEventBoundMs);
        const pid_t child = pid_t(holder.readLine().trimmed().toLong());
        const auto endChild = qScopeGuard([child] { ::kill(child, SIGKILL); });
        QVERIFY(child > 0);
        kiln_filelock lock(path);
        QCOMPARE(lock.tryLock("8\n"), kiln_filelock::Result::Held);
        holder.kill();
        QVERIFY(kiln_test::waitForExit(holder, 10000));
        QCOMPARE(lock.tryLock("8\n"), kiln_filelock::Result::Taken);
    }

    void aFolderThatCannotHoldItFails()
    {
        kiln_filelock lock("/nonexistent-folder/data.lock");
        QCOMPARE(lock.tryLock("9\n"), kiln_filelock::Result::Failed);
        QVERIFY(!lock.isLocked());
        QVERIFY(!lock.errorString().isEmpty());
    }

    void anUnopenablePathIsRefusedAsItStands_data() { UnopenableFile::addRows(); }

    void anUnopenablePathIsRefusedAsItStands()
    {
        QFETCH(int, way);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("data/data.lock");
        const UnopenableFile spoiled(path, UnopenableFile::Way(way));
        if (!spoiled.unavailable().isEmpty())
            QSKIP(qPrintable(spoiled.unavailable()));
        QVERIFY2(spoiled.failure().isEmpty(), qPrintable(spoiled.failure()));
        kiln_filelock lock(path);
        kiln_filelock::Result result;
        {
            const NoFileOverride asAnyUser;
            result = lock.tryLock("1\n");
        }
        QCOMPARE(result, kiln_filelock::Result::Failed);
        QVERIFY(!lock.isLocked());
        QVERIFY2(lock.errorString().startsWith(reason), qPrintable(lock.errorString()));
        // Nothing was followed, replaced or written.
        QVERIFY(spoiled.unchanged());
    }
};

KILN_TEST_GUILESS_MAIN(TestFileLock)

#include "TestFileLock.moc"
