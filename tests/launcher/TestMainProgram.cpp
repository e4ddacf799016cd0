// The main program itself as a real process: a skin that cannot be registered ends it with status 1; a second
// start while it runs ends with 0 and leaves the first running, also when it is a second session of the user in
// another runtime folder, which leaves the user's data folder as it was; a lock file of the user's data whose
// holder is gone does not stop a start, whatever process id it names; a lock that cannot be taken ends the start
// with 1 before any store is opened.

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QtTest>

#include <algorithm>

#include <unistd.h>

#include "MessageBoxRecorder.h"
#include "TestAppFolder.h"
#include "UnopenableFile.h"
#include "kiln_localsocket_name.h"
#include "TestSkin.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

class TestMainProgram final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingSkinEndsWithOne();
    void secondStartEndsWithZero_data();
    void secondStartEndsWithZero();
    void damagedDefaultsFileIsNamed_data();
    void damagedDefaultsFileIsNamed();
    void aLeftLockNamingALiveClientDoesNotStopTheStart_data();
    void aLeftLockNamingALiveClientDoesNotStopTheStart();
    void aLockThatCannotBeTakenEndsTheStartBeforeAnyStore_data();
    void aLockThatCannotBeTakenEndsTheStartBeforeAnyStore();

private:
    static QString program() { return TestAppFolder::buildAppDir() + "/kiln_render_farm"; }
    static QString guardName()
    {
        return kiln_localsocket_name::fullName(QStringLiteral("kiln_render_farm-%1").arg(getuid()));
    }
    static bool guardAnswers()
    {
        QLocalSocket probe;
        probe.connectToServer(guardName());
        return probe.waitForConnected(200);
    }
    static QString dataLock()
    {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Skyvane Render Farm/kiln_render_farm.lock";
    }
    /// An application folder with the skin and the build's stores, whose service leads nowhere.
    static bool prepareWithStores(TestAppFolder& app)
    {
        prepare(app);
        if (!TestSkin::installInto(app.path()))
            return false;
        for (const QString& name : QDir(TestAppFolder::buildAppDir() + "/data").entryList({"*.db"})) {
            if (!QFile::copy(TestAppFolder::buildAppDir() + "/data/" + name, app.filePath("data/" + name)))
                return false;
        }
        return true;
    }
    /// An application folder whose service addresses lead nowhere: the update check fails at once.
    static void prepare(TestAppFolder& app)
    {
        for (const char* key : {"kiln.web/server", "kiln.web/update", "kiln.web/update-info"})
            kiln_types::setValue(QString::fromLatin1(key), "http://127.0.0.1:1", app.iniFile());
    }
    /// Every file below @p folder with its size and time of change.
    static QStringList filesOf(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            files << QString("%1 %2 %3")
                         .arg(file.filePath())
                         .arg(file.size())
                         .arg(file.lastModified().toMSecsSinceEpoch());
        }
        files.sort();
        return files;
    }
};

void TestMainProgram::missingSkinEndsWithOne()
{
    TestAppFolder app;
    prepare(app);
    QProcess client;
    client.setProcessEnvironment(app.environment());
    client.start(program(), QStringList());
    QVERIFY(kiln_test::waitForExit(client, 20000));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 1);
    QVERIFY2(client.readAllStandardError().contains("resource exception"), "the start-up error's debug line");
}

void TestMainProgram::damagedDefaultsFileIsNamed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0garbage [[[ ===\n").repeated(20);
}

void TestMainProgram::damagedDefaultsFileIsNamed()
{
    QFETCH(QByteArray, content);
    TestAppFolder app;
    QVERIFY(TestSkin::installInto(app.path()));
    // The message-box program: a stand-in script that records what it was asked to show.
    const QString marker = app.filePath("messagebox.txt");
    QVERIFY(installMessageBoxRecorder(app.path(), marker, "%s"));
    QFile ini(app.iniFile());
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(content);
    ini.close();

    QProcess client;
    client.setProcessEnvironment(app.environment());
    client.start(program(), QStringList());
    QVERIFY(kiln_test::waitForExit(client, 20000));
    QCOMPARE(client.exitCode(), 1);
    const QByteArray named = QFile::encodeName(app.iniFile());
    QVERIFY2(client.readAllStandardError().contains(named), "the console line names the file");
    const auto shown = [&marker] {
        QFile file(marker);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown().contains(named), kiln_test::kEventBoundMs);
    QFile log(app.filePath("log/kiln_render_farm.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY2(log.readAll().contains(named), "the log names the file");
}

void TestMainProgram::aLeftLockNamingALiveClientDoesNotStopTheStart_data()
{
    QTest::addColumn<bool>("ownId");
    // A container started again gives the client the id of the one that was killed in it.
    QTest::addRow("the id of the new client itself") << true;
    QTest::addRow("the id of a live kiln_render_farm") << false;
}

void TestMainProgram::aLeftLockNamingALiveClientDoesNotStopTheStart()
{
    QFETCH(bool, ownId);
    TestAppFolder app;
    QVERIFY(prepareWithStores(app));
    QVERIFY(QDir().mkpath(QFileInfo(dataLock()).path()));
    QTemporaryDir bin;
    QProcess namesake;
    const auto cleanUp = qScopeGuard([&namesake] {
        namesake.kill();
        namesake.waitForFinished(10000);
    });
    QProcess client;
    client.setProcessEnvironment(app.environment());
    if (ownId) {
        // The shell writes the lock file as a killed client with its id left it, then becomes the client.
        client.start("/bin/sh", {"-c", "printf '%s\\nkiln_render_farm\\n%s\\n' $$ \"$3\" > \"$1\" && exec \"$2\"", "sh",
                                 dataLock(), program(), QSysInfo::machineHostName()});
    } else {
        const QString sleeper = bin.filePath("kiln_render_farm");
        QVERIFY(QFile::copy("/bin/sleep", sleeper));
        QVERIFY(QFile::setPermissions(sleeper, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        namesake.start(sleeper, {"60"});
        QVERIFY(namesake.waitForStarted(kiln_test::kEventBoundMs));
        QFile lock(dataLock());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(
            QString("%1\nkiln_render_farm\n%2\n").arg(namesake.processId()).arg(QSysInfo::machineHostName()).toUtf8());
        lock.close();
        client.start(program(), QStringList());
    }
    QVERIFY(client.waitForStarted(kiln_test::kEventBoundMs));
    // It went on past the guard of the data: its own guard listens and the lock names it.
    QTRY_VERIFY_WITH_TIMEOUT(guardAnswers() || client.state() == QProcess::NotRunning, 20000);
    QVERIFY2(client.state() == QProcess::Running, client.readAllStandardError().constData());
    QFile lock(dataLock());
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QCOMPARE(lock.readLine().trimmed().toLongLong(), client.processId());
    QVERIFY(!client.readAllStandardError().contains("in use"));
    client.kill();
    QVERIFY(kiln_test::waitForExit(client, 10000));
}

void TestMainProgram::aLockThatCannotBeTakenEndsTheStartBeforeAnyStore_data()
{
    UnopenableFile::addRows();
}

void TestMainProgram::aLockThatCannotBeTakenEndsTheStartBeforeAnyStore()
{
    QFETCH(int, way);
    QFETCH(QString, reason);
    TestAppFolder app;
    QVERIFY(prepareWithStores(app));
    const QString marker = app.filePath("messagebox.txt");
    QVERIFY(installMessageBoxRecorder(app.path(), marker, "%s|%s"));
    const UnopenableFile spoiled(dataLock(), UnopenableFile::Way(way));
    if (!spoiled.unavailable().isEmpty())
        QSKIP(qPrintable(spoiled.unavailable()));
    QVERIFY2(spoiled.failure().isEmpty(), qPrintable(spoiled.failure()));
    const QString userData = QFileInfo(dataLock()).path();
    const QStringList dataBefore = filesOf(userData);

    QProcess client;
    client.setProcessEnvironment(app.environment());
    const QStringList command = UnopenableFile::commandWithoutOverride(program(), {"scene.max"});
    client.start(command.first(), command.mid(1));
    QVERIFY(kiln_test::waitForExit(client, 20000));
    const QString said = QString::fromUtf8(client.readAllStandardError());
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QVERIFY2(client.exitCode() == 1, qPrintable(said));
    QVERIFY2(said.contains("The lock file of your data, " + dataLock() + ", cannot be used: " + reason),
             qPrintable(said));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), kiln_test::kEventBoundMs);
    // Nothing of the user's data was opened: no store, no guard name, no file at all.
    QCOMPARE(filesOf(userData).join(QLatin1Char('\n')), dataBefore.join(QLatin1Char('\n')));
    QVERIFY(!guardAnswers());
    QVERIFY(spoiled.unchanged());
}

void TestMainProgram::secondStartEndsWithZero_data()
{
    QTest::addColumn<bool>("otherSession");
    QTest::addRow("the same runtime folder") << false;
    QTest::addRow("another session of the user") << true;
}

void TestMainProgram::secondStartEndsWithZero()
{
    QFETCH(bool, otherSession);
    TestAppFolder app;
    QVERIFY(prepareWithStores(app));

    QProcess first;
    first.setProcessEnvironment(app.environment());
    first.start(program(), {"scene.max"});
    QVERIFY(first.waitForStarted(kiln_test::kEventBoundMs));
    // The first instance listens once its application object is built.
    const QString guard = kiln_localsocket_name::fullName(QStringLiteral("kiln_render_farm-%1").arg(getuid()));
    QTRY_VERIFY_WITH_TIMEOUT(
        [&guard] {
            QLocalSocket probe;
            probe.connectToServer(guard);
            return probe.waitForConnected(200);
        }(),
        20000);

    // A session of its own: another private runtime folder, the user's one configuration folder.
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment environment = app.environment();
    if (otherSession)
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
    const QString userData = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Skyvane Render Farm";
    // The first has written what its start-up writes (its lock, its guard's name and the two global stores, which
    // a loaded machine may open seconds after the lock): its data stays as it is for a while.
    const QStringList startUpFiles = {userData + "/data/amf4_users.db", userData + "/data/amf4_ad.db"};
    QStringList dataBefore = filesOf(userData);
    QElapsedTimer quiet;
    quiet.start();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QStringList now = filesOf(userData);
            if (now != dataBefore) {
                dataBefore = now;
                quiet.restart();
            }
            return quiet.elapsed() > 1500
                   && std::all_of(startUpFiles.cbegin(), startUpFiles.cend(),
                                  [](const QString& path) { return QFile::exists(path); });
        }(),
        20000);
    QVERIFY(!dataBefore.isEmpty());
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program(), {"scene.max"});
    QVERIFY(kiln_test::waitForExit(second, 20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains((guard + " already running.").toUtf8()));
    QCOMPARE(first.state(), QProcess::Running);
    // Nothing of the user's data was opened or written by the second.
    QCOMPARE(filesOf(userData).join(QLatin1Char('\n')), dataBefore.join(QLatin1Char('\n')));
    QVERIFY(QDir(runtime.path()).isEmpty());

    first.kill();
    QVERIFY(kiln_test::waitForExit(first, 10000));
}

KILN_TEST_MAIN(TestMainProgram)
#include "TestMainProgram.moc"
