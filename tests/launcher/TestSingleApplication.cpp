// The main program's entry as real processes: a second instance ends with 0 and raises the first; a stale guard
// name does not stop a new start; a second session of the user in another runtime folder hands over to the first
// or says that the user's data is in use, and a killed session's lock of the data is taken over; a crash leaves a
// text report and starts the message-box program.

#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include "MessageBoxRecorder.h"
#include "TestAppFolder.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

#include <sys/stat.h>
#include <unistd.h>

class TestSingleApplication final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceEndsAndRaisesTheFirst();
    void guardListensInThePrivateRuntimeFolder();
    void secondSessionHandsOverOrSaysTheDataIsInUse_data();
    void secondSessionHandsOverOrSaysTheDataIsInUse();
    void aKilledSessionsDataLockIsTakenOver();
    void crashWritesATextReport();

private:
    static QString helper() { return QCoreApplication::applicationDirPath() + "/test_launcher_instance_helper"; }
    static QString guardName() { return QString("test_launcher_instance_helper-%1").arg(::getuid()); }
    /// The guard's socket in @p runtime, the private runtime folder of a session.
    static QString guardSocket(const QTemporaryDir& runtime)
    {
        return runtime.filePath(QString("kiln-%1-%2").arg(::getuid()).arg(guardName()));
    }
    /// The lock of the user's data that every session of this test's user shares.
    static QString dataLock()
    {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Skyvane Render Farm/kiln_render_farm.lock";
    }
    /// A session of the user: its own private runtime folder, the user's one configuration folder.
    static bool startSession(QProcess& process, const TestAppFolder& app, const QTemporaryDir& runtime,
                             const QStringList& arguments = QStringList())
    {
        if (!QFile::setPermissions(runtime.path(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return false;
        QProcessEnvironment environment = app.environment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        process.setProcessEnvironment(environment);
        process.start(helper(), arguments);
        return process.waitForStarted(kiln_test::kEventBoundMs);
    }
    /// Starts a session as startSession() does; true once it says "ready", what it printed added to @p output.
    static bool startReady(QProcess& process, const TestAppFolder& app, const QTemporaryDir& runtime,
                           QByteArray& output)
    {
        return startSession(process, app, runtime)
               && QTest::qWaitFor([&] { return (output += process.readAllStandardOutput()).contains("ready"); },
                                  kiln_test::kEventBoundMs);
    }
    static qint64 dataLockOwner()
    {
        QLockFile lock(dataLock());
        qint64 pid = 0;
        QString host;
        QString name;
        return lock.getLockInfo(&pid, &host, &name) ? pid : 0;
    }
};

void TestSingleApplication::secondInstanceEndsAndRaisesTheFirst()
{
    TestAppFolder app;
    QProcess first;
    first.setProcessEnvironment(app.environment());
    first.start(helper(), QStringList());
    QVERIFY(first.waitForStarted(kiln_test::kEventBoundMs));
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
    QVERIFY(first.waitForStarted(kiln_test::kEventBoundMs));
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

void TestSingleApplication::secondSessionHandsOverOrSaysTheDataIsInUse_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("inUse"); ///< the message's words and title
    QTest::newRow("the first is reached: handed over") << true << "en_US" << QString();
    QTest::newRow("the first cannot be reached: the data is in use")
        << false << "en_US"
        << "is in use by the client in another session|app start";
    QTest::newRow("the same, in the user's language") << false << "zh_CN"
                                                      << "正被另一个会话中的客户端使用|程序启动";
}

void TestSingleApplication::secondSessionHandsOverOrSaysTheDataIsInUse()
{
    QFETCH(bool, reachable);
    QFETCH(QString, language);
    QFETCH(QString, inUse);
    TestAppFolder app;
    const QString marker = app.filePath("messagebox.txt");
    QVERIFY(installMessageBoxRecorder(app.path(), marker, "%s|%s"));
    QVERIFY(QFile::link(TestAppFolder::buildAppDir() + "/language", app.filePath("language")));
    kiln_types::setValue("kiln.general/language", QString("kiln_amberfield_client_%1.qm").arg(language), app.iniFile());
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
    QProcess first;
    QByteArray firstOutput;
    QVERIFY2(startReady(first, app, firstRuntime, firstOutput), first.readAllStandardError().constData());
    QCOMPARE(dataLockOwner(), first.processId());
    // Its guard gone from its runtime folder: nothing answers on the name it gave.
    if (!reachable)
        QVERIFY(QFile::remove(guardSocket(firstRuntime)));

    QProcess second;
    QVERIFY(startSession(second, app, secondRuntime, {"scene.max"}));
    QVERIFY(kiln_test::waitForExit(second, 10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QByteArray said = second.readAllStandardError();
    // It never listened in its own runtime folder.
    QVERIFY(!QFileInfo::exists(guardSocket(secondRuntime)));
    if (reachable) {
        QVERIFY2(said.contains((guardSocket(firstRuntime) + " already running.").toUtf8()), said.constData());
        QVERIFY(kiln_test::waitForExit(first, 10000));
        QVERIFY((firstOutput + first.readAllStandardOutput()).contains("raised visible"));
        QVERIFY(!QFileInfo::exists(marker));
    } else {
        const QStringList words = inUse.split('|');
        QVERIFY2(QString::fromUtf8(said).contains(words.first()), said.constData());
        const auto shown = [&marker] {
            QFile file(marker);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // The text names the folder; the title follows it.
        QTRY_VERIFY_WITH_TIMEOUT(shown().contains(words.first()), kiln_test::kEventBoundMs);
        QVERIFY(shown().contains(QFileInfo(dataLock()).path()));
        QVERIFY2(shown().endsWith("|" + words.last()), qPrintable(shown()));
        // The data stays the first's.
        QCOMPARE(dataLockOwner(), first.processId());
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(!(firstOutput + first.readAllStandardOutput()).contains("raised"));
        first.kill();
        QVERIFY(kiln_test::waitForExit(first, 10000));
    }
}

void TestSingleApplication::aKilledSessionsDataLockIsTakenOver()
{
    TestAppFolder app;
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
    QProcess first;
    QByteArray output;
    QVERIFY2(startReady(first, app, firstRuntime, output), first.readAllStandardError().constData());
    const qint64 killed = first.processId();
    first.kill();
    QVERIFY(kiln_test::waitForExit(first, 10000));
    QCOMPARE(dataLockOwner(), killed);

    QProcess second;
    output.clear();
    QVERIFY2(startReady(second, app, secondRuntime, output), second.readAllStandardError().constData());
    QCOMPARE(dataLockOwner(), second.processId());
    second.kill();
    QVERIFY(kiln_test::waitForExit(second, 10000));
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
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QByteArray("amber field is crashed!|app crash"), kiln_test::kEventBoundMs);
}

KILN_TEST_GUILESS_MAIN(TestSingleApplication)

#include "TestSingleApplication.moc"
