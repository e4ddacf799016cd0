#include "Install.h"
#include "LoaderFixture.h"
#include "Update.h"
#include "kiln_testmain.h"
#include "kiln_tools.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

class TestLoaderRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savePathLiesInPrivateStaging();
    void copyReplacesAndNests();
    void copyStopsAtUnwritableTarget();
    void installUnpacksRealPackage();
    void installReportsMissingSevenZip();
    void installReportsPackageWithoutFolder();

private:
    static void write(const QString& path, const QByteArray& bytes);
    static QByteArray read(const QString& path);
};

void TestLoaderRules::write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray TestLoaderRules::read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestLoaderRules::savePathLiesInPrivateStaging()
{
    TYPE::Update_Task task;
    task.url = "http://h/p/update_1.2.7z?x=1";
    const QString path = Update::GetSavePath(task);
    QCOMPARE(QFileInfo(path).fileName(), QString("update_1.2.7z"));
    QVERIFY(path.startsWith(Update::stagingFolder() + "/"));
    QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/"));
    task.url = "http://h/p/%2E%2E";
    QVERIFY(Update::GetSavePath(task).isEmpty());
}

void TestLoaderRules::copyReplacesAndNests()
{
    QTemporaryDir from;
    QTemporaryDir to;
    write(from.filePath("existing.txt"), "new");
    write(from.filePath("a/b/deep.txt"), "deep");
    write(to.filePath("existing.txt"), "old and longer");
    write(to.filePath("kept.txt"), "kept");
    Install install;
    QSignalSpy progress(&install, &Install::SigInstallProgress);
    QVERIFY(install.copyDirectoryFiles(from.path(), to.path(), true));
    QCOMPARE(read(to.filePath("existing.txt")), QByteArray("new"));
    QCOMPARE(read(to.filePath("a/b/deep.txt")), QByteArray("deep"));
    QCOMPARE(read(to.filePath("kept.txt")), QByteArray("kept"));
    // One top-level folder to count with; entering a and a/b gives 100 and 200.
    QCOMPARE(progress.count(), 3);
    QCOMPARE(progress.at(0).at(0).toInt(), 0);
    QCOMPARE(progress.at(1).at(0).toInt(), 100);
    QCOMPARE(progress.at(2).at(0).toInt(), 200);
    for (const auto& signal : progress)
        QVERIFY(!signal.at(1).toBool());
}

void TestLoaderRules::copyStopsAtUnwritableTarget()
{
    if (::getuid() == 0)
        QSKIP("permissions do not stop root");
    QTemporaryDir from;
    QTemporaryDir to;
    write(from.filePath("a.txt"), "a");
    write(from.filePath("locked/b.txt"), "b");
    QDir(to.path()).mkdir("locked");
    QFile::setPermissions(to.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Install install;
    QVERIFY(!install.copyDirectoryFiles(from.path(), to.path(), true));
    QCOMPARE(read(to.filePath("a.txt")), QByteArray("a"));
    QFile::setPermissions(to.filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestLoaderRules::installUnpacksRealPackage()
{
    LoaderFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    const QByteArray package = fixture.buildPackage();
    QVERIFY(!package.isEmpty());
    QDir().mkpath(Update::stagingFolder());
    write(Update::stagingFolder() + "/update_1.2.7z", package);

    Install install;
    QSignalSpy progress(&install, &Install::SigInstallProgress);
    QSignalSpy failed(&install, &Install::SigInstallFailed);
    install.slotStartInstall("http://h/p/update_1.2.7z?t=1");
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toInt(), 100);
    QVERIFY(progress.last().at(1).toBool());
    QCOMPARE(fixture.readFile("existing.txt"), QString("new\n"));
    QCOMPARE(fixture.readFile("plugins/deep/nested.txt"), QString("nested\n"));
}

void TestLoaderRules::installReportsMissingSevenZip()
{
    LoaderFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    QDir().mkpath(Update::stagingFolder());
    write(Update::stagingFolder() + "/update_1.2.7z", fixture.buildPackage());
    kiln_tools::setSevenZipProgram(fixture.app.filePath("7z/missing-7zz"));
    Install install;
    QSignalSpy progress(&install, &Install::SigInstallProgress);
    QSignalSpy failed(&install, &Install::SigInstallFailed);
    install.slotStartInstall("http://h/p/update_1.2.7z");
    kiln_tools::setSevenZipProgram(QString());
    QCOMPARE(failed.count(), 1);
    QVERIFY(progress.isEmpty());
    QCOMPARE(fixture.readFile("existing.txt"), QString("old content of a longer file\n"));
}

void TestLoaderRules::installReportsPackageWithoutFolder()
{
    LoaderFixture fixture;
    QString error;
    QVERIFY2(fixture.setUp(&error), qPrintable(error));
    QDir(Update::stagingFolder()).removeRecursively();
    QDir().mkpath(Update::stagingFolder());
    // The package holds "other/", not the "update_1/" its name promises.
    write(Update::stagingFolder() + "/update_1.2.7z", fixture.buildPackage("other"));
    Install install;
    QSignalSpy failed(&install, &Install::SigInstallFailed);
    QSignalSpy progress(&install, &Install::SigInstallProgress);
    install.slotStartInstall("http://h/p/update_1.2.7z");
    QCOMPARE(failed.count(), 1);
    QVERIFY(progress.isEmpty());
}

KILN_TEST_GUILESS_MAIN(TestLoaderRules)
#include "TestLoaderRules.moc"
