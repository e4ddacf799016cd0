// The main program's entry as real processes: a second instance ends with 0 and raises the first; a stale guard
// name does not stop a new start; a second session of the user in another runtime folder hands over to the first
// or says that the user's data is in use; a lock of the data whose holder is gone never blocks, whatever process id
// its file names; a lock that cannot be taken at all refuses every start, saying why; a file system that locks no
// file lets every start go on, saying so; a second start close behind the first hands over silently; a crash leaves
// a text report and starts the message-box program.

#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSysInfo>
#include <QtTest>

#include "MessageBoxRecorder.h"
#include "TestAppFolder.h"
#include "UnopenableFile.h"
#include "kiln_testmain.h"
#include "kiln_types.h"
#include "kiln_userdata_guard.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kStrace[] = "/usr/bin/strace";

/// One user's application folder, whose message-box program records what it is asked to show, and the private
/// runtime folders of two sessions.
struct TwoSessions
{
    TestAppFolder app;
    const QString marker = app.filePath("messagebox.txt");
    const bool recording = installMessageBoxRecorder(app.path(), marker, "%s|%s");
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
};

} // namespace

class TestSingleApplication final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceEndsAndRaisesTheFirst();
    void guardListensInThePrivateRuntimeFolder();
    void secondSessionHandsOverOrSaysTheDataIsInUse_data();
    void secondSessionHandsOverOrSaysTheDataIsInUse();
    void aLockWhoseHolderIsGoneNeverBlocks_data();
    void aLockWhoseHolderIsGoneNeverBlocks();
    void aLockThatCannotBeTakenRefusesEveryStart_data();
    void aLockThatCannotBeTakenRefusesEveryStart();
    void aFileSystemWithoutLocksStartsWithAWarning();
    void twoStartsCloseTogetherHandOverSilently_data();
    void twoStartsCloseTogetherHandOverSilently();
    void aHolderThatListensLateIsWaitedFor();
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
                             const QStringList& arguments = QStringList(), const QString& program = helper(),
                             const QProcessEnvironment& extra = QProcessEnvironment())
    {
        if (!QFile::setPermissions(runtime.path(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return false;
        QProcessEnvironment environment = app.environment();
        environment.insert(extra);
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        return process.waitForStarted(kiln_test::kEventBoundMs);
    }
    /// True once @p process says "ready", what it printed added to @p output; false as soon as it ends without.
    static bool waitReady(QProcess& process, QByteArray& output)
    {
        return QTest::qWaitFor(
                   [&] {
                       output += process.readAllStandardOutput();
                       return output.contains("ready") || process.state() == QProcess::NotRunning;
                   },
                   kiln_test::kEventBoundMs)
               && output.contains("ready");
    }
    /// Ends @p process and the programs it started: a program that strace runs outlives a killed strace.
    static void killWithChildren(QProcess& process)
    {
        const qint64 pid = process.processId();
        QFile children(QString("/proc/%1/task/%1/children").arg(pid));
        if (pid > 0 && children.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> ids = children.readAll().simplified().split(' ');
            for (const QByteArray& id : ids) {
                if (id.toLongLong() > 0)
                    ::kill(pid_t(id.toLongLong()), SIGKILL);
            }
        }
        process.kill();
        process.waitForFinished(10000);
    }
    /// A lock file as a holder of process @p pid named @p name on this host leaves it.
    static QByteArray lockNaming(qint64 pid, const QString& name)
    {
        return QString("%1\n%2\n%3\n").arg(pid).arg(name, QSysInfo::machineHostName()).toUtf8();
    }
    /// What the message-box stand-in at @p marker was asked to show; empty while nothing was.
    static QString shownBox(const QString& marker)
    {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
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
        << "is in use by the client in another session. Close the client there, then start it here again."
           "|Skyvane Render Farm";
    QTest::newRow("the same, in the user's language")
        << false << "zh_CN"
        << "正被另一个会话中的客户端使用。请先关闭那里的客户端，再在这里重新启动。|Skyvane Render Farm";
}

void TestSingleApplication::secondSessionHandsOverOrSaysTheDataIsInUse()
{
    QFETCH(bool, reachable);
    QFETCH(QString, language);
    QFETCH(QString, inUse);
    TwoSessions space;
    QVERIFY(space.recording);
    QVERIFY(QFile::link(TestAppFolder::buildAppDir() + "/language", space.app.filePath("language")));
    kiln_types::setValue("kiln.general/language", QString("kiln_amberfield_client_%1.qm").arg(language),
                         space.app.iniFile());
    QProcess first;
    QByteArray firstOutput;
    QVERIFY2(startReady(first, space.app, space.firstRuntime, firstOutput), first.readAllStandardError().constData());
    QCOMPARE(dataLockOwner(), first.processId());
    // Its guard gone from its runtime folder: nothing answers on the name it gave.
    if (!reachable)
        QVERIFY(QFile::remove(guardSocket(space.firstRuntime)));

    QProcess second;
    QVERIFY(startSession(second, space.app, space.secondRuntime, {"scene.max"}));
    QVERIFY(kiln_test::waitForExit(second, 10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QByteArray said = second.readAllStandardError();
    // It never listened in its own runtime folder.
    QVERIFY(!QFileInfo::exists(guardSocket(space.secondRuntime)));
    if (reachable) {
        QVERIFY2(said.contains((guardSocket(space.firstRuntime) + " already running.").toUtf8()), said.constData());
        QVERIFY(kiln_test::waitForExit(first, 10000));
        QVERIFY((firstOutput + first.readAllStandardOutput()).contains("raised visible"));
        QVERIFY(!QFileInfo::exists(space.marker));
    } else {
        const QStringList words = inUse.split('|');
        QVERIFY2(QString::fromUtf8(said).contains(words.first()), said.constData());
        const auto shown = [&space] { return shownBox(space.marker); };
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

void TestSingleApplication::aLockWhoseHolderIsGoneNeverBlocks_data()
{
    QTest::addColumn<QString>("left"); ///< what the earlier holder left
    QTest::newRow("a killed session") << "killed";
    QTest::newRow("a killed session whose child program runs on") << "killed with child";
    // A container started again gives the new client the killed one's process id.
    QTest::newRow("a file naming the new process itself") << "own pid";
    // Another session's or account's client that got the killed one's process id.
    QTest::newRow("a file naming a live kiln_render_farm") << "live namesake";
}

void TestSingleApplication::aLockWhoseHolderIsGoneNeverBlocks()
{
    QFETCH(QString, left);
    TwoSessions space;
    QVERIFY(space.recording);
    QTemporaryDir bin;
    QProcess namesake;
    qint64 child = 0;
    const auto cleanUp = qScopeGuard([&namesake, &child] {
        namesake.kill();
        namesake.waitForFinished(10000);
        if (child > 0)
            ::kill(pid_t(child), SIGKILL);
    });
    QProcess first;
    QByteArray output;
    if (left.startsWith("killed")) {
        QVERIFY(startSession(first, space.app, space.firstRuntime,
                             left == "killed" ? QStringList() : QStringList{"--child"}));
        QVERIFY2(waitReady(first, output), first.readAllStandardError().constData());
        const qint64 killed = first.processId();
        if (left != "killed") {
            const QList<QByteArray> lines = output.split('\n');
            for (const QByteArray& line : lines) {
                if (line.startsWith("child "))
                    child = line.mid(6).toLongLong();
            }
            QVERIFY(child > 0);
        }
        first.kill();
        QVERIFY(kiln_test::waitForExit(first, 10000));
        QCOMPARE(dataLockOwner(), killed);
    } else if (left == "live namesake") {
        // A live process of the client's name: a copy of a sleeper called kiln_render_farm.
        const QString program = bin.filePath("kiln_render_farm");
        QVERIFY(QFile::copy("/bin/sleep", program));
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        namesake.start(program, {"60"});
        QVERIFY(namesake.waitForStarted(kiln_test::kEventBoundMs));
        QVERIFY(QDir().mkpath(QFileInfo(dataLock()).path()));
        QFile lock(dataLock());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(lockNaming(namesake.processId(), "kiln_render_farm"));
        lock.close();
        QCOMPARE(dataLockOwner(), namesake.processId());
    }

    QProcess second;
    output.clear();
    if (left == "own pid") {
        // The shell names its own process id in the lock file, then becomes the client under that id.
        QVERIFY(QDir().mkpath(QFileInfo(dataLock()).path()));
        QVERIFY(startSession(second, space.app, space.secondRuntime,
                             {"-c", "printf '%s\\n%s\\n%s\\n' $$ \"$(basename \"$2\")\" \"$3\" > \"$1\" && exec \"$2\"",
                              "sh", dataLock(), helper(), QSysInfo::machineHostName()},
                             "/bin/sh"));
    } else {
        QVERIFY(startSession(second, space.app, space.secondRuntime));
    }
    QVERIFY2(waitReady(second, output), second.readAllStandardError().constData());
    // The start went on to its window, holds the data, and said nothing of it being in use.
    QCOMPARE(dataLockOwner(), second.processId());
    QCOMPARE(second.state(), QProcess::Running);
    QVERIFY2(shownBox(space.marker).isEmpty(), qPrintable(shownBox(space.marker)));

    // A live holder still refuses the next start.
    QProcess third;
    QTemporaryDir thirdRuntime;
    QVERIFY(QFile::remove(guardSocket(space.secondRuntime)));
    QVERIFY(startSession(third, space.app, thirdRuntime));
    QVERIFY(kiln_test::waitForExit(third, 20000));
    QCOMPARE(third.exitCode(), 0);
    QVERIFY(third.readAllStandardError().contains("is in use by the client in another session"));
    QTRY_VERIFY_WITH_TIMEOUT(shownBox(space.marker).contains("is in use"), kiln_test::kEventBoundMs);
    QCOMPARE(dataLockOwner(), second.processId());
    second.kill();
    QVERIFY(kiln_test::waitForExit(second, 10000));
}

void TestSingleApplication::aLockThatCannotBeTakenRefusesEveryStart_data()
{
    UnopenableFile::addRows();
}

void TestSingleApplication::aLockThatCannotBeTakenRefusesEveryStart()
{
    QFETCH(int, way);
    QFETCH(QString, reason);
    TwoSessions space;
    QVERIFY(space.recording);
    const UnopenableFile spoiled(dataLock(), UnopenableFile::Way(way));
    if (!spoiled.unavailable().isEmpty())
        QSKIP(qPrintable(spoiled.unavailable()));
    QVERIFY2(spoiled.failure().isEmpty(), qPrintable(spoiled.failure()));
    const QStringList command = UnopenableFile::commandWithoutOverride(helper(), {"scene.max"});
    // Two sessions of the user, one after the other: without the lock, neither may tell whether the other uses the
    // data, so neither goes on to its window.
    for (QTemporaryDir* runtime : {&space.firstRuntime, &space.secondRuntime}) {
        QFile::remove(space.marker);
        QProcess start;
        QVERIFY(startSession(start, space.app, *runtime, command.mid(1), command.first()));
        QVERIFY(kiln_test::waitForExit(start, 20000));
        const QString said = QString::fromUtf8(start.readAllStandardError());
        QVERIFY2(!start.readAllStandardOutput().contains("ready"), qPrintable(said));
        QVERIFY(!QFileInfo::exists(guardSocket(*runtime)));
        // The console and the box name the file and what stands in the way.
        const QString words = "The lock file of your data, " + dataLock() + ", cannot be used: " + reason;
        QVERIFY2(said.contains(words), qPrintable(said));
        const auto shown = [&space] { return shownBox(space.marker); };
        QTRY_VERIFY_WITH_TIMEOUT(shown().contains(words), kiln_test::kEventBoundMs);
        QVERIFY2(shown().endsWith("|Skyvane Render Farm"), qPrintable(shown()));
    }
    QVERIFY(spoiled.unchanged());
}

void TestSingleApplication::aFileSystemWithoutLocksStartsWithAWarning()
{
    TwoSessions space;
    QVERIFY(space.recording);
    QProcessEnvironment noLocks;
    noLocks.insert("LD_PRELOAD", KILN_NOLOCK_SHIM);
    noLocks.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    const QString warning = "the user's data folder cannot be locked on its file system, so nothing keeps a second "
                            "session from using it at once: "
                            + dataLock() + ": flock: " + QString::fromLocal8Bit(std::strerror(ENOLCK));
    // Each session of the user goes on to its window, as before the lock, and says on the console and in the
    // main program's log what it lacks.
    QProcess sessions[2];
    QTemporaryDir* runtimes[2] = {&space.firstRuntime, &space.secondRuntime};
    for (int i = 0; i < 2; ++i) {
        QByteArray output;
        QVERIFY(startSession(sessions[i], space.app, *runtimes[i], {}, helper(), noLocks));
        QVERIFY(waitReady(sessions[i], output));
        QString said;
        QTRY_VERIFY2_WITH_TIMEOUT((said += QString::fromUtf8(sessions[i].readAllStandardError())).contains(warning),
                                  qPrintable(said), kiln_test::kEventBoundMs);
    }
    QFile log(space.app.filePath("log/kiln_render_farm.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()).count(warning), 2);
    QVERIFY(!QFileInfo::exists(space.marker));
    for (QProcess& session : sessions) {
        session.kill();
        QVERIFY(kiln_test::waitForExit(session, 10000));
    }
}

void TestSingleApplication::twoStartsCloseTogetherHandOverSilently_data()
{
    QTest::addColumn<bool>("otherSession");
    QTest::newRow("one runtime folder") << false;
    QTest::newRow("two sessions of the user") << true;
}

// A second start 0.1 s behind the first (give or take 50 ms) meets a first that may hold the data but not listen
// yet, as on a loaded machine: strace holds the first's listen() back by up to 0.3 s. Both moments come from a
// printed seed. Whichever comes second hands over, says nothing of the data being in use, and the other is raised.
void TestSingleApplication::twoStartsCloseTogetherHandOverSilently()
{
    QFETCH(bool, otherSession);
    if (!QFileInfo::exists(kStrace))
        QSKIP("strace is not installed (scripts/install-deps.sh installs it)");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);
    // The leak check cannot run in a traced process.
    const QString tracedSanitizer = "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0";
    const int rounds = 20;
    int reversed = 0;
    for (int round = 0; round < rounds; ++round) {
        TwoSessions space;
        QVERIFY(space.recording);
        QProcess first;
        QProcess second;
        // None outlives its round, however the round ends.
        const auto endBoth = qScopeGuard([&first, &second] {
            killWithChildren(first);
            killWithChildren(second);
        });
        const int listenLate = random.bounded(301);
        QVERIFY(startSession(first, space.app, space.firstRuntime,
                             {"-o", "/dev/null", "-E", tracedSanitizer, "-e", "trace=listen", "-e",
                              QString("inject=listen:delay_enter=%1").arg(listenLate * 1000), helper()},
                             kStrace));
        QTest::qWait(50 + random.bounded(101));
        QVERIFY(
            startSession(second, space.app, otherSession ? space.secondRuntime : space.firstRuntime, {"scene.max"}));
        // The one that hands over ends at once, the raised one right after.
        const bool ended = kiln_test::waitForExit(second, 20000) && kiln_test::waitForExit(first, 20000);
        const QByteArray said[2] = {first.readAllStandardError(), second.readAllStandardError()};
        const QByteArray printed[2] = {first.readAllStandardOutput(), second.readAllStandardOutput()};
        const bool secondHandedOver = said[1].contains(" already running.");
        const int over = secondHandedOver ? 1 : 0;
        if (!secondHandedOver)
            ++reversed;
        const QString context = QString("round %1 (seed %2, listen %3 ms late): %4 | %5")
                                    .arg(round)
                                    .arg(seed)
                                    .arg(listenLate)
                                    .arg(QString::fromUtf8(said[0]), QString::fromUtf8(said[1]));
        QVERIFY2(ended, qPrintable(context));
        QVERIFY2(said[over].contains(" already running."), qPrintable(context));
        QVERIFY2(!said[over].contains("in use"), qPrintable(context));
        QVERIFY2(printed[1 - over].contains("raised visible"), qPrintable(context));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(shownBox(space.marker).isEmpty(), qPrintable(context + shownBox(space.marker)));
    }
    qInfo("%d of %d rounds the later start came first", reversed, rounds);
}

// The holder names its guard but listens only later (a start that has just taken the data): the second start waits
// for it instead of calling the data in use, and hands over.
void TestSingleApplication::aHolderThatListensLateIsWaitedFor()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    TwoSessions space;
    QVERIFY(space.recording);
    QTemporaryDir guardFolder;
    const QString guardName = guardFolder.filePath("late-guard");
    kiln_userdata_guard holder(QFileInfo(dataLock()).path());
    QCOMPARE(holder.take(guardName), kiln_userdata_guard::Outcome::Taken);
    QCOMPARE(dataLockOwner(), QCoreApplication::applicationPid());
    QLocalServer late;
    QProcess second;
    QVERIFY(startSession(second, space.app, space.firstRuntime, {"scene.max"}));
    QTest::qWait(200 + QRandomGenerator(seed).bounded(800));
    QVERIFY(late.listen(guardName));
    QVERIFY(kiln_test::waitForExit(second, 20000));
    const QByteArray said = second.readAllStandardError();
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(said.contains((guardName + " already running.").toUtf8()), said.constData());
    QVERIFY(late.hasPendingConnections() || late.waitForNewConnection(kiln_test::kEventBoundMs));
    QVERIFY2(shownBox(space.marker).isEmpty(), qPrintable(shownBox(space.marker)));
    holder.release();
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
