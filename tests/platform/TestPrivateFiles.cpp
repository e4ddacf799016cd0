// What is its user's alone is so from its first moment: folders made 0700 with their missing parents, files opened,
// made and copied 0600 whatever the umask, as a watcher that looks at each the moment it appears sees them; what an
// older run left wider is narrowed, and a link in a file's place is not followed.

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "FirstSight.h"
#include "TestFiles.h"
#include "kiln_privatefiles.h"
#include "kiln_testmain.h"

namespace {

mode_t modeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

class TestPrivateFiles final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_umask = ::umask(022); }
    void cleanup() { ::umask(m_umask); }

    void madeTheUsersFromTheirFirstMoment()
    {
        QTemporaryDir dir;
        FirstSight watcher({dir.path()}, {dir.path()});
        QVERIFY2(watcher.failure().isEmpty(), qPrintable(watcher.failure()));
        QVERIFY(kiln_privatefiles::makeFolder(dir.filePath("config/app/data")));
        QFile opened(dir.filePath("config/app/data/record"));
        QVERIFY(kiln_privatefiles::open(opened, QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(opened.write("size 1\n") == 7);
        opened.close();
        QVERIFY(kiln_privatefiles::makeFile(dir.filePath("config/app/store.db")));
        QVERIFY(kiln_privatefiles::copyFile(dir.filePath("config/app/data/record"), dir.filePath("config/copy")));
        QVERIFY(watcher.catchUp());
        QCOMPARE(watcher.seen().size(), 6);
        QVERIFY2(watcher.openAtSomeMoment().isEmpty(), qPrintable(watcher.openAtSomeMoment().join('\n')));
        QCOMPARE(modeOf(dir.filePath("config")), mode_t(0700));
        QCOMPARE(modeOf(dir.filePath("config/copy")), mode_t(0600));
        QCOMPARE(kiln_test::readBytes(dir.filePath("config/copy")), QByteArray("size 1\n"));
    }

    void whatAnOlderRunLeftWiderIsNarrowed()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("old")));
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("old")).constData(), 0755) == 0);
        QFile older(dir.filePath("old/log"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older line\n");
        older.close();
        QVERIFY(::chmod(QFile::encodeName(older.fileName()).constData(), 0644) == 0);
        QVERIFY(kiln_privatefiles::makeFolder(dir.filePath("old")));
        QFile appended(older.fileName());
        QVERIFY(kiln_privatefiles::open(appended, QIODevice::WriteOnly | QIODevice::Append));
        appended.write("a line\n");
        appended.close();
        QCOMPARE(modeOf(dir.filePath("old")), mode_t(0700));
        QCOMPARE(modeOf(older.fileName()), mode_t(0600));
        QCOMPARE(kiln_test::readBytes(older.fileName()), QByteArray("older line\na line\n"));
    }

    void aLinkOrAnExistingCopyIsNotWrittenThrough()
    {
        QTemporaryDir dir;
        QVERIFY(kiln_privatefiles::makeFile(dir.filePath("target")));
        QVERIFY(QFile::link(dir.filePath("target"), dir.filePath("link")));
        QFile throughLink(dir.filePath("link"));
        QVERIFY(!kiln_privatefiles::open(throughLink, QIODevice::WriteOnly));
        QVERIFY(!kiln_privatefiles::copyFile(dir.filePath("missing"), dir.filePath("copy")));
        QVERIFY(!QFile::exists(dir.filePath("copy")));
        // An existing copy is the caller's to remove first: it is never written over.
        QVERIFY(!kiln_privatefiles::copyFile(dir.filePath("target"), dir.filePath("link")));
        QVERIFY(QFileInfo(dir.filePath("link")).isSymLink());
        QCOMPARE(QFileInfo(dir.filePath("target")).size(), 0);
    }

private:
    mode_t m_umask = 022;
};

KILN_TEST_GUILESS_MAIN(TestPrivateFiles)

#include "TestPrivateFiles.moc"
