// The main program's entry as real processes: a second instance ends with 0 and raises the first; a stale guard
// name does not stop a new start; a crash leaves a text report and starts the message-box program.

#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QtTest>

#include "MessageBoxRecorder.h"
#include "TestAppFolder.h"
#include "kiln_testmain.h"

#include <sys/stat.h>
#include <unistd.h>

class TestSingleApplication final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceEndsAndRaisesTheFirst();
    void guardListensInThePrivateRuntimeFolder();
    void crashWritesATextReport();

private:
    static QString helper() { return QCoreApplication::applicationDirPath() + "/test_launcher_instance_helper"; }
    static QString guardName() { return QString("test_launcher_instance_helper-%1").arg(::getuid()); }
};

void TestSingleApplication::secondInstanceEndsAndRaisesTheFirst()
{
    TestAppFolder app;
    QProcess first;
    first.setProcessEnvironment(app.environment());
    first.start(helper(), QStringList());
    QVERIFY(first.waitForStarted(5000));
    QByteArray firstOutput;
    QTRY_VERIFY2_WITH_TIMEOUT((firstOutput += first.readAllStandardOutput()).contains("ready"),
                              first.readAllStandardError().constData(), 10000);
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(app.environment());
    second.start(helper(), {"scene.max"});
    QVERIFY(kiln_test::waitForExit(second, 10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(second.readAllStandardError().contains("test_launcher_instance_helper-"), "the already-running line");

    QVERIFY(kiln_test::waitForExit(first, 10000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY((firstOutput + first.readAllStandardOutput()).contains("raised visible"));
}

void TestSingleApplication::guardListensInThePrivateRuntimeFolder()
{
    TestAppFolder app;
    QTemporaryDir shared;
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // Another local user got to the shared temporary folder first, under the name a guard there would take.
    QLocalServer squatter;
    squatter.setSocketOptions(QLocalServer::WorldAccessOption);
    QVERIFY(squatter.listen(shared.filePath(guardName())));

    QProcessEnvironment environment = app.environment();
    environment.insert("TMPDIR", shared.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(helper(), QStringList());
    QVERIFY(first.waitForStarted(5000));
    QByteArray output;
    QTRY_VERIFY2_WITH_TIMEOUT((output += first.readAllStandardOutput()).contains("ready"),
                              first.readAllStandardError().constData(), 10000);

    // The guard's socket lies in the runtime folder, open to its user only.
    const QString socket = runtime.filePath(QString("kiln-%1-%2").arg(::getuid()).arg(guardName()));
    struct stat info;
    QVERIFY2(::stat(QFile::encodeName(socket).constData(), &info) == 0, qPrintable(socket));
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_uid, ::getuid());
    QCOMPARE(info.st_mode & (S_IRWXG | S_IRWXO), mode_t(0));
    QVERIFY(!squatter.hasPendingConnections());
    first.kill();
    QVERIFY(kiln_test::waitForExit(first, 10000));
}

void TestSingleApplication::crashWritesATextReport()
{
    TestAppFolder app;
    QVERIFY(QDir(app.path()).mkpath("log"));
    // The message-box program: a stand-in script that records its arguments.
    const QString marker = app.filePath("messagebox.txt");
    QVERIFY(installMessageBoxRecorder(app.path(), marker, "%s|%s"));

    QProcess crasher;
    QProcessEnvironment environment = app.environment();
    environment.insert("ASAN_OPTIONS", "handle_segv=0:detect_leaks=0");
    crasher.setProcessEnvironment(environment);
    crasher.start(helper(), {"--crash"});
    QVERIFY(kiln_test::waitForExit(crasher, 10000));
    QCOMPARE(crasher.exitStatus(), QProcess::CrashExit);

    QFile report(app.filePath("log/crash.dmp"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    QVERIFY2(text.startsWith("signal: 11"), text.constData());
    QVERIFY(text.contains("thread: "));
    QVERIFY(text.contains("backtrace:\n"));
    const auto shown = [&marker] {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QByteArray("amber field is crashed!|app crash"), 5000);
}

KILN_TEST_GUILESS_MAIN(TestSingleApplication)

#include "TestSingleApplication.moc"
