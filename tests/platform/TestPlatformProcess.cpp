#include "kiln_privatefolder.h"
#include "kiln_processes.h"
#include "kiln_shell.h"
#include "kiln_testmain.h"
#include "kiln_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestPlatformProcess final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void endsOnlyNamedProgramsInTheFolder();
    void openHandsFileToOpener();
    void openReportsMissingFileAndOpener();
    void runAsUsesElevationProgramWhenThere();
    void elevationProgramFromTheEnvironment();
    void runAsReportsUnavailableElevation();
    void privateFolderIsEmptiedAndClosed();
    void privateFolderRefusesSymlink();
    void sevenZipPathLivesInOnePlace();

private:
    static QString recorderScript(const QString& folder, const QString& name);
    static QString readAll(const QString& path);
};

void TestPlatformProcess::cleanup()
{
    kiln_shell::setOpenerProgram(QString());
    kiln_shell::setElevationProgram(QString());
}

QString TestPlatformProcess::recorderScript(const QString& folder, const QString& name)
{
    const QString path = folder + "/" + name;
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\necho \"$@\" > \"$0.args\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QString TestPlatformProcess::readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestPlatformProcess::endsOnlyNamedProgramsInTheFolder()
{
    QTemporaryDir app;
    QTemporaryDir elsewhere;
    QDir(app.path()).mkdir("sub");
    const QStringList programs{app.filePath("kiln_render_farm"), app.filePath("sub/zip"), app.filePath("xzip"),
                               app.filePath("Kiln_render_farm"), elsewhere.filePath("zip")};
    QList<QProcess*> processes;
    for (const QString& program : programs) {
        QVERIFY(QFile::copy("/bin/sleep", program));
        auto* process = new QProcess(this);
        process->start(program, {"60"});
        QVERIFY(process->waitForStarted(kiln_test::kEventBoundMs));
        processes << process;
    }
    const QStringList names{"kiln_render_farm", "zip"};
    QTRY_COMPARE_WITH_TIMEOUT(kiln_processes::find(app.path(), names).size(), 2, kiln_test::kEventBoundMs);

    const QList<qint64> ended = kiln_processes::endInFolder(app.path(), names, 2000);
    QCOMPARE(ended.size(), 2);
    QVERIFY(kiln_test::waitForExit(*processes.at(0), 3000));
    QVERIFY(kiln_test::waitForExit(*processes.at(1), 3000));
    for (int i = 2; i < processes.size(); ++i)
        QCOMPARE(processes.at(i)->state(), QProcess::Running);
    for (QProcess* process : processes) {
        process->kill();
        process->waitForFinished(3000);
    }
}

void TestPlatformProcess::openHandsFileToOpener()
{
    QTemporaryDir dir;
    const QString opener = recorderScript(dir.path(), "opener");
    kiln_shell::setOpenerProgram(opener);
    const QString file = dir.filePath("setup.bin");
    QFile(file).open(QIODevice::WriteOnly);
    QCOMPARE(kiln_shell::open(file), kiln_shell::Result::Ok);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(opener + ".args"), QString(file + "\n"), kiln_test::kEventBoundMs);
}

void TestPlatformProcess::openReportsMissingFileAndOpener()
{
    QTemporaryDir dir;
    QCOMPARE(kiln_shell::open(dir.filePath("missing")), kiln_shell::Result::NotFound);
    kiln_shell::setOpenerProgram(dir.filePath("no-opener"));
    const QString file = dir.filePath("setup.bin");
    QFile(file).open(QIODevice::WriteOnly);
    QCOMPARE(kiln_shell::open(file), kiln_shell::Result::Failed);
}

void TestPlatformProcess::runAsUsesElevationProgramWhenThere()
{
    QTemporaryDir dir;
    const QString elevation = recorderScript(dir.path(), "pkexec");
    kiln_shell::setElevationProgram(elevation);
    const QString installer = dir.filePath("setup.bin");
    QFile(installer).open(QIODevice::WriteOnly);
    QCOMPARE(kiln_shell::runAs(installer), kiln_shell::Result::Ok);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(elevation + ".args"), QString(installer + "\n"), kiln_test::kEventBoundMs);
}

void TestPlatformProcess::elevationProgramFromTheEnvironment()
{
    QTemporaryDir dir;
    const QString elevation = recorderScript(dir.path(), "no-prompt");
    qputenv("KILN_ELEVATION_PROGRAM", QFile::encodeName(elevation));
    QCOMPARE(kiln_shell::elevationProgram(), elevation);
    const QString installer = dir.filePath("setup.bin");
    QFile(installer).open(QIODevice::WriteOnly);
    QCOMPARE(kiln_shell::runAs(installer), kiln_shell::Result::Ok);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(elevation + ".args"), QString(installer + "\n"), kiln_test::kEventBoundMs);
    // A program set in the process wins.
    kiln_shell::setElevationProgram(dir.filePath("set"));
    QCOMPARE(kiln_shell::elevationProgram(), dir.filePath("set"));
    kiln_shell::setElevationProgram(QString());
    qunsetenv("KILN_ELEVATION_PROGRAM");
    QCOMPARE(kiln_shell::elevationProgram(), QString("/usr/bin/pkexec"));
}

void TestPlatformProcess::runAsReportsUnavailableElevation()
{
    QTemporaryDir dir;
    kiln_shell::setElevationProgram(dir.filePath("no-pkexec"));
    const QString installer = dir.filePath("setup.bin");
    QFile(installer).open(QIODevice::WriteOnly);
    QCOMPARE(kiln_shell::runAs(installer), kiln_shell::Result::ElevationUnavailable);
}

void TestPlatformProcess::privateFolderIsEmptiedAndClosed()
{
    const QString path = kiln_privatefolder::prepare("staging/test");
    QVERIFY(!path.isEmpty());
    QFile planted(path + "/planted");
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.close();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QCOMPARE(kiln_privatefolder::prepare("staging/test"), path);
    QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QCOMPARE(QFile::permissions(path) & owner, owner);
    QCOMPARE(int(QFile::permissions(path) & 0x0077), 0); // nothing for group or others
}

void TestPlatformProcess::privateFolderRefusesSymlink()
{
    QTemporaryDir target;
    const QString location = kiln_privatefolder::location("staging/link");
    QDir().mkpath(QFileInfo(location).absolutePath());
    QVERIFY(QFile::link(target.path(), location));
    QString error;
    QVERIFY(kiln_privatefolder::prepare("staging/link", &error).isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir(target.path()).exists());
    QFile::remove(location);
}

void TestPlatformProcess::sevenZipPathLivesInOnePlace()
{
    QCOMPARE(kiln_tools::sevenZipProgram("/opt/app"), QString("/usr/bin/7zz"));
    kiln_tools::setSevenZipProgram("/opt/other/7zz");
    QCOMPARE(kiln_tools::sevenZipProgram("/opt/app"), QString("/opt/other/7zz"));
    kiln_tools::setSevenZipProgram(QString());
    QCOMPARE(kiln_tools::executableName("zip"), QString("zip"));
}

KILN_TEST_GUILESS_MAIN(TestPlatformProcess)
#include "TestPlatformProcess.moc"
