// The elevated copy program: its pattern copy in-process over fixture trees, and the program as a child process.

#include "TestAppFolder.h"
#include "kiln_copyfile.h"

#include "kiln_testmain.h"

#include <QProcess>

#include <QRandomGenerator>

#include <atomic>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void touch(const QString& path, const QByteArray& contents = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

QStringList tree(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void yieldTimes(unsigned times)
{
    for (unsigned i = 0; i <= times; ++i)
        std::this_thread::yield();
}

// Moves the folder @p real aside and puts a link to @p target in its place, and back, until told to stop; each
// state holds for a few yields drawn from @p seed.
void swapForLink(const QString& real, const QString& target, const std::atomic<bool>& swapping, quint32 seed)
{
    const QByteArray path = QFile::encodeName(real), aside = QFile::encodeName(real + "-aside");
    const QByteArray link = QFile::encodeName(target);
    std::minstd_rand holds(seed);
    while (swapping) {
        yieldTimes(holds() % 4);
        if (::rename(path.constData(), aside.constData()) != 0)
            continue;
        (void)::symlink(link.constData(), path.constData());
        yieldTimes(holds() % 4);
        ::unlink(path.constData());
        (void)::rename(aside.constData(), path.constData());
    }
}

} // namespace

class TestCopyFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->filePath("program");
        touch(m_root + "/plugins/max/a.gup");
        touch(m_root + "/plugins/max/b.txt");
        touch(m_root + "/plugins/max/.hidden");
        QDir().mkpath(m_root + "/plugins/max/empty");
        touch(m_root + "/plugins/max/sub/c.ms");
        touch(m_dir->filePath("outside/secret.txt"));
        QFile::link(m_dir->filePath("outside/secret.txt"), m_root + "/plugins/max/link.txt");
        QFile::link(m_dir->filePath("outside"), m_root + "/plugins/max/linkdir");
        QFile::link(m_dir->filePath("outside"), m_root + "/plugins/max/sub/linkdir");
        QDir().mkpath(m_dir->filePath("dest"));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("copied");
        const QStringList everything{".hidden", "a.gup", "b.txt", "empty", "sub", "sub/c.ms"};
        QTest::newRow("a folder's content, links left out") << "plugins/max/*" << 0 << everything;
        QTest::newRow("backslashes") << "plugins\\max\\*" << 0 << everything;
        QTest::newRow("alternatives") << "plugins/max/a.gup|B.TXT" << 0 << QStringList{"a.gup", "b.txt"};
        QTest::newRow("nothing matches") << "plugins/max/*.none" << 0 << QStringList();
        QTest::newRow("one file without a wildcard") << "plugins/max/a.gup" << 0 << QStringList{"a.gup"};
        QTest::newRow("inner segments lead the way")
            << "plugins/m*/s*" << 0 << QStringList{"max", "max/sub", "max/sub/c.ms"};
        QTest::newRow("a wildcard without a folder") << "!name*" << -3 << QStringList();
        QTest::newRow("only a leading slash") << "!/x*" << -3 << QStringList();
        QTest::newRow("outside the program's tree") << "!outside/*" << -3 << QStringList();
        QTest::newRow("through a link out") << "plugins/max/linkdir/*" << -3 << QStringList();
        QTest::newRow("through a deeper link out") << "plugins/max/sub/linkdir/*" << -3 << QStringList();
        QTest::newRow("an inner segment passes a linked folder by") << "plugins/max/l*/*" << 0 << QStringList();
        QTest::newRow("a folder's linked folders left out")
            << "plugins/*" << 0
            << QStringList{"max", "max/.hidden", "max/a.gup", "max/b.txt", "max/empty", "max/sub", "max/sub/c.ms"};
    }

    void patterns()
    {
        QFETCH(QString, source);
        QFETCH(int, result);
        QFETCH(QStringList, copied);
        QString pattern;
        if (source.startsWith('!'))
            pattern = source.mid(1).startsWith("outside") ? m_dir->filePath(source.mid(1)) : source.mid(1);
        else
            pattern = m_root + '/' + source;
        const QString dest = m_dir->filePath("dest");
        QCOMPARE(kiln_copyfile::copyFiles(pattern, dest, m_root), result);
        QCOMPARE(tree(dest), copied);
    }

    void destinations_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::newRow("missing") << "nowhere";
        QTest::newRow("a file") << "outside/secret.txt";
        QTest::newRow("a link to a folder") << "destlink";
        QTest::newRow("a link with a trailing slash") << "destlink/";
        QTest::newRow("a link with a trailing dot") << "destlink/.";
        QTest::newRow("a link with trailing slashes and dots") << "destlink//./.";
    }

    void destinations()
    {
        QFETCH(QString, destination);
        QFile::link(m_dir->filePath("dest"), m_dir->filePath("destlink"));
        QCOMPARE(kiln_copyfile::copyFiles(m_root + "/plugins/max/*", m_dir->filePath(destination), m_root), -2);
        QVERIFY(tree(m_dir->filePath("dest")).isEmpty());
    }

    void aLinkedParentIsFollowedOnlyWhereNoOtherAccountMadeIt_data()
    {
        QTest::addColumn<int>("holderMode"); ///< of the folder that holds the link
        QTest::addColumn<bool>("below");     ///< the link in a folder of the user's inside that one
        QTest::addColumn<bool>("foreign");   ///< the link is another account's
        QTest::addColumn<bool>("via");       ///< reached through a second link, of the user's own folder
        QTest::addColumn<int>("result");
        QTest::newRow("the user's own folder") << 0700 << false << false << false << 0;
        QTest::newRow("a folder its group may write") << 0770 << false << false << false << -2;
        QTest::newRow("a folder anyone may write") << 0777 << false << false << false << -2;
        QTest::newRow("below a folder anyone may write") << 0777 << true << false << false << -2;
        QTest::newRow("a sticky folder, the user's link") << 01777 << false << false << false << 0;
        QTest::newRow("a sticky folder, another account's link") << 01777 << false << true << false << -2;
        QTest::newRow("a sound link leading through an open one") << 0777 << false << false << true << -2;
        QTest::newRow("a sound link leading through a sound one") << 0700 << false << false << true << 0;
    }

    void aLinkedParentIsFollowedOnlyWhereNoOtherAccountMadeIt()
    {
        QFETCH(int, holderMode);
        QFETCH(bool, below);
        QFETCH(bool, foreign);
        QFETCH(bool, via);
        QFETCH(int, result);
        const passwd* other = ::getpwnam("nobody");
        if (foreign && (::geteuid() != 0 || !other))
            QSKIP("only root can make a link of another account");
        const QString target = m_dir->filePath("target");
        QVERIFY(QDir().mkpath(target + "/dest"));
        const QString holder = m_dir->filePath("holder");
        const QString linkFolder = below ? holder + "/inner" : holder;
        QVERIFY(QDir().mkpath(linkFolder));
        QCOMPARE(::chmod(QFile::encodeName(holder).constData(), mode_t(holderMode)), 0);
        QVERIFY(QFile::link(target, linkFolder + "/linked"));
        if (foreign)
            QCOMPARE(::lchown(QFile::encodeName(linkFolder + "/linked").constData(), other->pw_uid, other->pw_gid), 0);
        QString destination = linkFolder + "/linked/dest";
        if (via) {
            QVERIFY(QFile::link(linkFolder + "/linked", m_dir->filePath("via")));
            destination = m_dir->filePath("via/dest");
        }
        QCOMPARE(kiln_copyfile::copyFiles(m_root + "/plugins/max/a.gup|b.txt", destination, m_root), result);
        // Followed, the files land where the link leads; refused, nothing goes there.
        const QStringList reached = result == 0 ? QStringList{"dest", "dest/a.gup", "dest/b.txt"} : QStringList{"dest"};
        QCOMPARE(tree(target), reached);
    }

    void aDestinationSwappedForALinkReceivesNothing()
    {
        // Many files, so the copy takes long enough for the swaps to land in the middle of it.
        for (int i = 0; i < 1500; ++i)
            touch(QString("%1/plugins/many/f%2.txt").arg(m_root).arg(i));
        touch(m_root + "/plugins/many/sub/inner.txt");
        const QString dest = m_dir->filePath("dest");
        const QString elsewhere = m_dir->filePath("elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        int copies = 0;
        for (int attempt = 0; attempt < 40 && copies < 3; ++attempt) {
            std::atomic<bool> swapping{true};
            std::thread swapper([&] { swapForLink(dest, elsewhere, swapping, quint32(attempt)); });
            const int result = kiln_copyfile::copyFiles(m_root + "/plugins/many/*", dest, m_root);
            swapping = false;
            swapper.join();
            if (result == 0)
                ++copies;
            QCOMPARE(tree(elsewhere), QStringList());
            QDir(dest).removeRecursively();
            QVERIFY(QDir().mkpath(dest));
        }
        QVERIFY2(copies > 0, "at least one copy ran while the destination was being swapped");
    }

    void aSourceFolderSwappedForALinkBringsNothingFromOutside_data()
    {
        QTest::addColumn<QString>("swapped");
        QTest::newRow("a sub-folder of the source") << "plugins/many/sub";
        QTest::newRow("the pattern's own folder") << "plugins/many";
    }

    void aSourceFolderSwappedForALinkBringsNothingFromOutside()
    {
        QFETCH(QString, swapped);
        // The outside folder looks like the one it stands in for: any file read through the link carries
        // "outside", under its own name or under one of the tree's.
        const QString outside = m_dir->filePath("lookalike");
        for (int i = 0; i < 200; ++i) {
            touch(QString("%1/plugins/many/sub/f%2.txt").arg(m_root).arg(i), "inside");
            touch(QString("%1/plugins/many/g%2.txt").arg(m_root).arg(i), "inside");
            touch(QString("%1/sub/f%2.txt").arg(outside).arg(i), "outside");
            touch(QString("%1/g%2.txt").arg(outside).arg(i), "outside");
            touch(QString("%1/secret%2.txt").arg(outside).arg(i), "outside");
        }
        const QString dest = m_dir->filePath("dest");
        const QString real = m_root + '/' + swapped;
        const QString target = swapped.endsWith("sub") ? outside + "/sub" : outside;
        // At least 30 rounds, and more (up to 300) until one copy went into the real folder between the swaps.
        int rounds = 0;
        const quint32 seed = QRandomGenerator::global()->generate();
        int fromOutside = 0;
        int reachedInside = 0;
        for (; rounds < 300 && (rounds < 30 || reachedInside == 0); ++rounds) {
            std::atomic<bool> swapping{true};
            std::thread swapper([&] { swapForLink(real, target, swapping, seed + quint32(rounds)); });
            kiln_copyfile::copyFiles(m_root + "/plugins/many/*", dest, m_root);
            swapping = false;
            swapper.join();
            const QStringList copied = tree(dest);
            for (const QString& entry : copied)
                fromOutside += contents(dest + '/' + entry) == "outside" ? 1 : 0;
            reachedInside += copied.contains("sub/f0.txt") ? 1 : 0;
            QDir(dest).removeRecursively();
            QVERIFY(QDir().mkpath(dest));
        }
        qInfo("%d rounds from seed %u, swapping %s: %d files from outside, %d rounds copied the swapped folder's "
              "files",
              rounds, seed, qPrintable(swapped), fromOutside, reachedInside);
        QCOMPARE(fromOutside, 0);
        QVERIFY2(reachedInside > 0, "the copy went into the folder that was being swapped");
    }

    void replacesReadOnlyFilesAndGoesOnAfterFailures()
    {
        const QString dest = m_dir->filePath("dest");
        // A read-only file of the same name is replaced.
        touch(dest + "/a.gup", "old");
        QFile::setPermissions(dest + "/a.gup", QFileDevice::ReadOwner);
        // A folder where a file goes cannot be deleted: -5, and the rest is still copied.
        QDir().mkpath(dest + "/b.txt/inside");
        QCOMPARE(kiln_copyfile::copyFiles(m_root + "/plugins/max/*", dest, m_root), -5);
        QFile copied(dest + "/a.gup");
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("x"));
        QVERIFY(QFileInfo::exists(dest + "/sub/c.ms"));
        // A file whose target folder the pattern never creates fails to copy (-6).
        touch(m_root + "/plugins/other/z/zz.txt");
        QCOMPARE(kiln_copyfile::copyFiles(m_root + "/plugins/*/b.txt|z/zz.txt", dest, m_root), -6);
    }

    void parameterFileRoundTrip()
    {
        const CopyFileParams written{"/a/*", "/b", "result.txt"};
        QVERIFY(kiln_copyfile::writeParams(m_dir->filePath("p.dat"), written));
        // Three strings, each a 32-bit big-endian byte length and UTF-16 big-endian text.
        QFile raw(m_dir->filePath("p.dat"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QCOMPARE(raw.read(8), QByteArray("\x00\x00\x00\x08\x00/\x00"
                                         "a",
                                         8));
        CopyFileParams read;
        QVERIFY(kiln_copyfile::readParams(m_dir->filePath("p.dat"), read));
        QCOMPARE(read.source, written.source);
        QCOMPARE(read.destination, written.destination);
        QCOMPARE(read.resultFile, written.resultFile);
    }

    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("resultName");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("resultWritten");
        QTest::addColumn<bool>("copied");
        QTest::newRow("a run") << QStringList{"params.dat"} << "result.txt" << 0 << true << true;
        QTest::newRow("no argument") << QStringList() << "result.txt" << 255 << false << false;
        QTest::newRow("a parameter file outside its folder")
            << QStringList{"../params.dat"} << "result.txt" << 255 << false << false;
        // No parameters: no destination (-2), and no result file to write.
        QTest::newRow("a missing parameter file")
            << QStringList{"missing.dat"} << "result.txt" << 254 << false << false;
        QTest::newRow("a truncated parameter file")
            << QStringList{"truncated.dat"} << "result.txt" << 254 << false << false;
        // A result file anywhere but beside the program refuses the whole request: nothing is copied.
        QTest::newRow("a result file outside its folder")
            << QStringList{"params.dat"} << "../result.txt" << 249 << false << false;
        QTest::newRow("a result file in a sub-folder")
            << QStringList{"params.dat"} << "sub/result.txt" << 249 << false << false;
        QTest::newRow("an absolute result file")
            << QStringList{"params.dat"}
            << QDir::tempPath() + QString("/kiln-copy-result-%1.txt").arg(QCoreApplication::applicationPid()) << 249
            << false << false;
        QTest::newRow("a result file named ..") << QStringList{"params.dat"} << ".." << 249 << false << false;
        // No result file asked for: the copy runs and nothing else is written.
        QTest::newRow("no result file") << QStringList{"params.dat"} << "" << 0 << false << true;
    }

    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, resultName);
        QFETCH(int, exitCode);
        QFETCH(bool, resultWritten);
        QFETCH(bool, copied);
        // The program works in its own folder: a copy of it lives in the fixture's program folder.
        const QString program = m_root + "/kiln_copy_file";
        QVERIFY(QFile::copy(TestAppFolder::buildAppDir() + "/kiln_copy_file", program));
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString dest = m_dir->filePath("dest");
        QVERIFY(kiln_copyfile::writeParams(m_root + "/params.dat", {m_root + "/plugins/max/*", dest, resultName}));
        QVERIFY(QFile::copy(m_root + "/params.dat", m_root + "/truncated.dat"));
        QVERIFY(QFile::resize(m_root + "/truncated.dat", QFileInfo(m_root + "/truncated.dat").size() - 4));
        const QStringList before = tree(m_root);
        QProcess child;
        child.start(program, arguments);
        QVERIFY(kiln_test::waitForExit(child, 20000));
        QCOMPARE(child.exitCode(), exitCode);
        QCOMPARE(QFileInfo::exists(m_root + "/result.txt") || QFileInfo::exists(m_dir->filePath("result.txt"))
                     || QFileInfo::exists(m_root + "/sub/result.txt")
                     || (QDir::isAbsolutePath(resultName) && QFile::remove(resultName)),
                 resultWritten);
        QCOMPARE(QFileInfo::exists(dest + "/a.gup"), copied);
        if (!resultWritten) {
            // Nothing new beside the program: no result file under any name.
            for (const QString& entry : tree(m_root))
                QVERIFY2(before.contains(entry), qPrintable(entry));
        }
        if (resultWritten) {
            QFile result(m_root + "/result.txt");
            QVERIFY(result.open(QIODevice::ReadOnly));
            QCOMPARE(result.readAll(), QByteArray("0"));
            QVERIFY(!QFileInfo::exists(m_root + "/params.dat"));
            QVERIFY(QFileInfo::exists(dest + "/sub/c.ms"));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

KILN_TEST_GUILESS_MAIN(TestCopyFile)
#include "TestCopyFile.moc"
