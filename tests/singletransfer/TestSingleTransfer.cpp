// The background transfer program as a real child process against the stand-in's TARN storage.

#include "KNRetFileSender.h"
#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_localclient.h"
#include "kiln_localserver.h"
#include "kiln_localsocket_name.h"
#include "kiln_paths.h"
#include "kiln_pending_handovers.h"
#include "kiln_singletransfer.h"
#include "kiln_types.h"

#include "kiln_testmain.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kTransferTimeoutMs = 60000;
const int kSmallTransferTimeoutMs = 30000; // a few kilobytes
const QString kUser = QStringLiteral("alice");

QString program()
{
    return TestAppFolder::buildAppDir() + QStringLiteral("/kiln_singletransfer");
}

// The storage runs in a child process of its own: a connection whose client was killed stays half open inside
// UDT, and the test must be able to end its server without waiting for that connection.
class StorageProcess
{
public:
    explicit StorageProcess(const QString& folder)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--storage"), folder});
        if (m_process.waitForReadyRead(kiln_test::kEventBoundMs))
            m_port = m_process.readLine().trimmed().toUShort();
    }
    ~StorageProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

QJsonDocument handOver(const QString& src, const QString& name)
{
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"name", name}, {"src", src}}}, {"type", 0}});
}

bool writeResult(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

/// An application folder from which the program uploads to a storage of its own, with the client it watches (a
/// copy of sleep under the client program's name) running. Programs started from this test process find the
/// folder through the environment, as the client's children do.
struct ProgramFolder
{
    TestAppFolder app;
    QTemporaryDir storageFolder;
    std::unique_ptr<StorageProcess> storage;
    QProcess client;

    ~ProgramFolder()
    {
        client.kill();
        kiln_test::waitForExit(client, 5000);
        qunsetenv("KILN_APPLICATION_DIR");
    }

    bool prepare()
    {
        storage = std::make_unique<StorageProcess>(storageFolder.path());
        if (storage->port() == 0)
            return false;
        // The program loads its protocol handler from its application folder.
        for (const QString& library : QDir(TestAppFolder::buildAppDir()).entryList({"libtarn_2_0_0.so*"}))
            QFile::link(TestAppFolder::buildAppDir() + "/" + library, app.filePath(library));
        // Where the client starts it from.
        QFile::link(program(), app.filePath("kiln_singletransfer"));
        qputenv("KILN_APPLICATION_DIR", QFile::encodeName(app.path()));
        const QString ini = app.iniFile();
        kiln_types::setValue("kiln.web/current-user", kUser, ini);
        kiln_types::setValue("kiln.singletransfer/host", "127.0.0.1", ini);
        kiln_types::setValue("kiln.singletransfer/port", QString::number(storage->port()), ini);
        kiln_types::setValue("kiln.singletransfer/appkey", localfarm::TarnStorage::appKey(), ini);
        kiln_types::setValue("kiln.singletransfer/rootpath", "/results", ini);
        kiln_types::setValue("kiln.singletransfer/check-interval-ms", "300", ini);
        const QString watched = app.filePath("kiln_render_farm");
        if (!QFile::copy("/bin/sleep", watched)
            || !QFile(watched).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner))
            return false;
        client.start(watched, {"120"});
        return client.waitForStarted(kiln_test::kEventBoundMs);
    }

    /// The client quits, its sender first as in the client; true once the program has ended with it.
    bool clientQuits(std::unique_ptr<KNRetFileSender> sender)
    {
        sender.reset();
        client.kill();
        const QString socket = kiln_localsocket_name::fullName(KILN_LOCAL_CHANNEL_NAME);
        return QTest::qWaitFor([&socket] { return !QFileInfo::exists(socket); }, kiln_test::kEventBoundMs);
    }

    /// The folder of the user's uploaded results on the storage.
    QString resultsFolder() const { return storageFolder.path() + "/storage/results/" + kUser; }
};

/// @p size bytes that differ from file to file, so that a digest tells them apart.
QByteArray writeContent(const QString& path, qint64 size)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), int(size / 4));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QByteArray();
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5)
                                          : QByteArray();
}

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// Hands @p message to the sender on its own thread, as the upload manager does.
void sendThrough(KNRetFileSender& sender, const QJsonDocument& message)
{
    QMetaObject::invokeMethod(&sender, [&sender, message] { sender.onSendData(message); });
}

/// Whether the program of this user answers on its socket.
bool programAnswers()
{
    QLocalSocket probe;
    probe.connectToServer(kiln_localsocket_name::fullName(KILN_LOCAL_CHANNEL_NAME));
    return probe.waitForConnected(1000);
}

} // namespace

class TestSingleTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void watchesOnlyTheUsersOwnClient_data()
    {
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<bool>("running");
        QTest::newRow("the user's own") << false << false << true;
        QTest::newRow("another user's") << true << false << false;
        QTest::newRow("another installation's") << false << true << false;
    }

    void watchesOnlyTheUsersOwnClient()
    {
        QFETCH(bool, otherUser);
        QFETCH(bool, elsewhere);
        QFETCH(bool, running);
        if (otherUser && ::getuid() != 0)
            QSKIP("starting a program as another user needs root");
        // A program named like the client, in a folder that every user may enter.
        TestAppFolder app;
        QTemporaryDir other;
        const QString folder = elsewhere ? other.path() : app.path();
        const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(folder, open));
        const QString name = QString("kiln_watch_%1").arg(QCoreApplication::applicationPid());
        const QString client = folder + "/" + name;
        QVERIFY(QFile::copy("/bin/sleep", client));
        QVERIFY(QFile::setPermissions(client, open));
        QVERIFY(!kiln_singletransfer::isProgramRunning(name));
        QProcess process;
        if (otherUser)
            process.start("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", client, "30"});
        else
            process.start(client, {"30"});
        QVERIFY(process.waitForStarted(kiln_test::kEventBoundMs));
        // The process runs its own executable once setpriv has replaced itself.
        QVERIFY(QTest::qWaitFor(
            [&] { return QFile::symLinkTarget(QString("/proc/%1/exe").arg(process.processId())) == client; }, 5000));
        QCOMPARE(kiln_singletransfer::isProgramRunning(name), running);
        process.kill();
        QVERIFY(kiln_test::waitForExit(process, kiln_test::kEventBoundMs));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no argument") << QStringList() << 255;
        QTest::newRow("two arguments") << QStringList{"AMFCLIENT", "x"} << 255;
        QTest::newRow("other letter case") << QStringList{"amfclient"} << 0;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        TestAppFolder app;
        QProcess child;
        child.setProcessEnvironment(app.environment());
        child.start(program(), arguments);
        QVERIFY(kiln_test::waitForExit(child, 10000));
        QCOMPARE(child.exitCode(), exitCode);
    }

    void handOverRefusals_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a result file") << "script/temp/job1"
                                       << "job1.json" << true;
        QTest::newRow("a name with a parent step") << "script/temp/job1"
                                                   << "../job1/job1.json" << false;
        QTest::newRow("a name that is a path") << "script/temp"
                                               << "job1/job1.json" << false;
        QTest::newRow("a folder outside") << "outside"
                                          << "secret.txt" << false;
        QTest::newRow("a relative folder") << ""
                                           << "job1.json" << false;
        QTest::newRow("a folder, not a file") << "script/temp"
                                              << "job1" << false;
        QTest::newRow("a link out") << "script/temp/job1"
                                    << "link.txt" << false;
        QTest::newRow("no such file") << "script/temp/job1"
                                      << "gone.json" << false;
    }

    void handOverRefusals()
    {
        QFETCH(QString, src);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        TestAppFolder app;
        QDir(app.path()).mkpath("script/temp/job1");
        QDir(app.path()).mkpath("outside");
        QFile(app.filePath("script/temp/job1/job1.json")).open(QIODevice::WriteOnly);
        QFile(app.filePath("outside/secret.txt")).open(QIODevice::WriteOnly);
        QFile::link(app.filePath("outside/secret.txt"), app.filePath("script/temp/job1/link.txt"));
        kiln_types::setValue("kiln.web/current-user", kUser, app.iniFile());
        TarnTransTask task;
        QString refusal;
        const QString folder = src.isEmpty() ? QStringLiteral("script/temp") : app.filePath(src);
        QCOMPARE(kiln_singletransfer::uploadFromMessage(handOver(folder, name).object(), task, refusal), accepted);
        if (accepted) {
            QCOMPARE(task.destPath, QStringLiteral("/alice"));
            QCOMPARE(task.type, TARN_UPLOAD);
        } else {
            QVERIFY(!refusal.isEmpty());
        }
    }

    void uploadsResumesAfterAKillAndEndsWithTheClient()
    {
        ProgramFolder setup;
        QVERIFY(setup.prepare());
        const TestAppFolder& app = setup.app;
        const QString job = app.filePath("script/temp/job1");
        QVERIFY(writeResult(job + "/big.json", qint64(256) << 20));
        const QString target = setup.resultsFolder() + "/big.json";
        QProcess& client = setup.client;

        QProcess first;
        first.setProcessEnvironment(app.environment());
        first.start(program(), {"AMFCLIENT"});
        QVERIFY(first.waitForStarted(kiln_test::kEventBoundMs));
        // A second instance ends at once.
        QProcess second;
        second.setProcessEnvironment(app.environment());
        QTest::qWait(300);
        second.start(program(), {"AMFCLIENT"});
        QVERIFY(kiln_test::waitForExit(second, 10000));
        QCOMPARE(second.exitCode(), 0);

        // The socket lies in a folder only its user can enter.
        const QString socket = kiln_localsocket_name::fullName(KILN_LOCAL_CHANNEL_NAME);
        QTRY_VERIFY(QFileInfo::exists(socket));
        struct stat folder
        {
        };
        QCOMPARE(::stat(QFileInfo(socket).path().toLocal8Bit().constData(), &folder), 0);
        QCOMPARE(folder.st_mode & 077, 0u);

        kiln_localclient hand;
        hand.initial();
        QTRY_VERIFY(hand.isConnected());
        hand.onSendData(handOver(job, "big.json"));
        // Killed mid-upload: what it had taken on is in ret.json, and the next start resumes it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile(app.filePath("ret.json")).size() > 0, kiln_test::kEventBoundMs);
        // It names the user's files: nobody else may read it.
        QCOMPARE(QFile::permissions(app.filePath("ret.json"))
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(setup.resultsFolder()).entryList(QDir::Files).isEmpty(), kTransferTimeoutMs);
        first.kill();
        QVERIFY(kiln_test::waitForExit(first, 10000));

        QProcess again;
        again.setProcessEnvironment(app.environment());
        again.start(program(), {"AMFCLIENT"});
        QVERIFY(again.waitForStarted(kiln_test::kEventBoundMs));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(target).size(), qint64(256) << 20, kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(QFile(app.filePath("ret.json")).size(), qint64(0), kiln_test::kEventBoundMs);

        // The client ends: the program saves what is left (nothing) and ends too.
        client.kill();
        QVERIFY(kiln_test::waitForExit(client, kiln_test::kEventBoundMs));
        QVERIFY(kiln_test::waitForExit(again, 15000));
        QCOMPARE(again.exitStatus(), QProcess::NormalExit);
        QCOMPARE(again.exitCode(), 0);
        QCOMPARE(QFile(app.filePath("ret.json")).size(), qint64(0));
    }

    // The program killed before the hand-over, or killed after it took the hand-over and before it answered: the
    // client starts it again and sends what was not answered, and the result reaches the storage.
    void aKilledProgramIsStartedAgainAndGetsTheHandOver_data()
    {
        QTest::addColumn<bool>("takenBeforeTheKill");
        QTest::newRow("killed before the hand-over") << false;
        QTest::newRow("killed before its answer") << true;
    }

    void aKilledProgramIsStartedAgainAndGetsTheHandOver()
    {
        QFETCH(bool, takenBeforeTheKill);
        ProgramFolder folder;
        QVERIFY(folder.prepare());
        const QString job = folder.app.filePath("script/temp/job2");
        QVERIFY(writeResult(job + "/job2.json", 4096));

        auto sender = std::make_unique<KNRetFileSender>(KILN_LOCAL_CHANNEL_NAME);
        sender->setRetryInterval(100);
        QSignalSpy lines(sender.get(), &KNRetFileSender::SigLog);
        std::unique_ptr<kiln_localserver> dying;
        if (takenBeforeTheKill) {
            // It takes the hand-over in and is gone before it is kept.
            dying = std::make_unique<kiln_localserver>();
            QCOMPARE(dying->initial(KILN_LOCAL_CHANNEL_NAME), 1);
            QSignalSpy taken(dying.get(), &kiln_localserver::sigGetMsgFromClient);
            sendThrough(*sender, handOver(job, "job2.json"));
            QTRY_COMPARE(taken.size(), 1);
            dying.reset();
        } else {
            QProcess first;
            first.start(program(), {"AMFCLIENT"});
            QVERIFY(first.waitForStarted(kiln_test::kEventBoundMs));
            QTRY_VERIFY_WITH_TIMEOUT(programAnswers(), kiln_test::kEventBoundMs);
            first.kill();
            QVERIFY(kiln_test::waitForExit(first, 10000));
            sendThrough(*sender, handOver(job, "job2.json"));
        }

        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(folder.resultsFolder() + "/job2.json").size(), qint64(4096),
                                  kSmallTransferTimeoutMs);
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().first().toString().contains("started it again"),
                 qPrintable(lines.first().first().toString()));
        // The program started again ends with the client it serves.
        QVERIFY(folder.clientQuits(std::move(sender)));
    }

    void aHandOverGivenBeforeTheClientEndsGoesUpAfterItsNextStart_data()
    {
        QTest::addColumn<bool>("takenBeforeTheEnd");
        QTest::newRow("the program not reachable") << false;
        QTest::newRow("taken in, gone before its answer") << true;
    }
    // The client ends (as a kill ends it: nothing written at its end) between giving a hand-over and the program's
    // answer: the waiting file names it, and the client's next start hands it over, once, and it goes up whole.
    void aHandOverGivenBeforeTheClientEndsGoesUpAfterItsNextStart()
    {
        QFETCH(bool, takenBeforeTheEnd);
        ProgramFolder folder;
        QVERIFY(folder.prepare());
        const QString job = folder.app.filePath("script/temp/job6");
        const QByteArray digest = writeContent(job + "/job6.ret", 4096);
        QVERIFY(!digest.isEmpty());
        const QString waiting = kiln_pending_handovers::waitingFile();
        {
            // Not started on this channel, the program stays away; the dying server takes it in and never answers.
            const QString channel = QString("singletransfer-away-%1").arg(QCoreApplication::applicationPid());
            std::unique_ptr<kiln_localserver> dying;
            KNRetFileSender sender(takenBeforeTheEnd ? KILN_LOCAL_CHANNEL_NAME : channel);
            if (takenBeforeTheEnd) {
                dying = std::make_unique<kiln_localserver>();
                QCOMPARE(dying->initial(KILN_LOCAL_CHANNEL_NAME), 1);
                QSignalSpy taken(dying.get(), &kiln_localserver::sigGetMsgFromClient);
                sender.handOver(handOver(job, "job6.ret"));
                QVERIFY(textOf(waiting).contains("job6.ret"));
                QTRY_COMPARE(taken.size(), 1);
            } else {
                sender.handOver(handOver(job, "job6.ret"));
            }
            QVERIFY(textOf(waiting).contains("job6.ret"));
        }
        QVERIFY(textOf(waiting).contains("job6.ret"));
        QVERIFY(!QFileInfo::exists(folder.app.filePath("ret.json"))
                || !textOf(folder.app.filePath("ret.json")).contains("job6"));

        auto next = std::make_unique<KNRetFileSender>(KILN_LOCAL_CHANNEL_NAME);
        next->setRetryInterval(100);
        QCOMPARE(next->resume(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(digestOf(folder.resultsFolder() + "/job6.ret"), digest, kSmallTransferTimeoutMs);
        // Answered, it is the program's to keep; up, its copy goes.
        QTRY_VERIFY_WITH_TIMEOUT(!textOf(waiting).contains("job6.ret"), kiln_test::kEventBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(job + "/job6.ret"), kiln_test::kEventBoundMs);
        QCOMPARE(next->resume(), 0);
        QVERIFY(folder.clientQuits(std::move(next)));
    }

    // The client named the hand-over and gave it, and was killed before it heard the answer; the program took it
    // and sent it meanwhile. The next start finds it named, and up already: it is not given again, and its copy
    // goes.
    void aResultSentBeforeTheClientHeardTheAnswerIsNotGivenAgain()
    {
        ProgramFolder folder;
        QVERIFY(folder.prepare());
        const QString job = folder.app.filePath("script/temp/job7");
        const QByteArray digest = writeContent(job + "/job7.ret", 4096);
        QVERIFY(!digest.isEmpty());
        const QString waiting = kiln_pending_handovers::waitingFile();
        QString error;
        QVERIFY2(kiln_pending_handovers::write(waiting, {handOver(job, "job7.ret").object().value("data").toObject()},
                                               &error),
                 qPrintable(error));
        QProcess program;
        program.start(::program(), {"AMFCLIENT"});
        QVERIFY(program.waitForStarted(kiln_test::kEventBoundMs));
        QTRY_VERIFY_WITH_TIMEOUT(programAnswers(), kiln_test::kEventBoundMs);
        {
            kiln_localclient killed;
            killed.initial();
            QTRY_VERIFY(killed.isConnected());
            killed.onSendData(handOver(job, "job7.ret"));
            QTRY_COMPARE_WITH_TIMEOUT(digestOf(folder.resultsFolder() + "/job7.ret"), digest, kSmallTransferTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(QFile(folder.app.filePath("ret.json")).size(), qint64(0),
                                      kiln_test::kEventBoundMs);
        }
        // Named by the killed client, its file stayed.
        QVERIFY(QFileInfo::exists(job + "/job7.ret"));

        auto next = std::make_unique<KNRetFileSender>(KILN_LOCAL_CHANNEL_NAME);
        QCOMPARE(next->resume(), 0);
        QVERIFY(kiln_pending_handovers::read(waiting).isEmpty());
        QVERIFY(next->waitingFiles().isEmpty());
        QVERIFY(!QFileInfo::exists(job + "/job7.ret"));
        QVERIFY(folder.clientQuits(std::move(next)));
        QVERIFY(kiln_test::waitForExit(program, 15000));
    }

    // The program killed after it took the hand-over and before its upload ended: the client, still running,
    // starts it again and the result goes up from its resume file.
    void aProgramKilledMidUploadIsStartedAgainWhileTheClientRuns()
    {
        ProgramFolder folder;
        QVERIFY(folder.prepare());
        // Slow enough to be killed half-way: about six seconds for the whole file.
        const qint64 size = qint64(3) << 20;
        kiln_types::setValue("kiln.singletransfer/max-send-rate", QString::number(512 * 1024), folder.app.iniFile());
        const QString job = folder.app.filePath("script/temp/job3");
        QVERIFY(writeResult(job + "/job3.json", size));
        QProcess first;
        first.start(program(), {"AMFCLIENT"});
        QVERIFY(first.waitForStarted(kiln_test::kEventBoundMs));
        QTRY_VERIFY_WITH_TIMEOUT(programAnswers(), kiln_test::kEventBoundMs);

        auto sender = std::make_unique<KNRetFileSender>(KILN_LOCAL_CHANNEL_NAME);
        sender->setRetryInterval(100);
        QSignalSpy lines(sender.get(), &KNRetFileSender::SigLog);
        sendThrough(*sender, handOver(job, "job3.json"));
        // Answered (nothing waits), kept for resuming, and on its way.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(folder.resultsFolder()).entryList(QDir::Files).isEmpty(), kTransferTimeoutMs);
        QVERIFY(textOf(folder.app.filePath("ret.json")).contains("job3.json"));
        const QString target = folder.resultsFolder() + "/job3.json";
        first.kill();
        QVERIFY(kiln_test::waitForExit(first, 10000));
        QVERIFY(QFileInfo(target).size() < size);

        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(target).size(), size, kTransferTimeoutMs);
        QCOMPARE(folder.client.state(), QProcess::Running);
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().first().toString().contains("has gone; started it again"),
                 qPrintable(lines.first().first().toString()));
        QTRY_COMPARE_WITH_TIMEOUT(QFile(folder.app.filePath("ret.json")).size(), qint64(0), kiln_test::kEventBoundMs);
        // The program started again ends with the client it serves.
        QVERIFY(folder.clientQuits(std::move(sender)));
    }

    void aSecondHandOverFromTheSceneFolderKeepsItsFile_data()
    {
        QTest::addColumn<bool>("startedAgain");
        QTest::newRow("the program keeps running") << false;
        QTest::newRow("the second resumed from ret.json by the next start") << true;
    }
    // Two renders of one scene hand their results over from the scene's folder, and the first is up while the
    // second still goes up: the second's file stays until it is up too (also when the next start resumes it from
    // ret.json), and it arrives whole. Results of any name: the program takes every regular file of the folder.
    void aSecondHandOverFromTheSceneFolderKeepsItsFile()
    {
        QFETCH(bool, startedAgain);
        ProgramFolder folder;
        QVERIFY(folder.prepare());
        // The second goes up in about six seconds, the first at once.
        kiln_types::setValue("kiln.singletransfer/max-send-rate", QString::number(512 * 1024), folder.app.iniFile());
        const QString scene = folder.app.filePath("script/temp/shot");
        const qint64 size = qint64(3) << 20;
        const QByteArray second = writeContent(scene + "/render2.result", size);
        const QByteArray first = writeContent(scene + "/render1.result", 4096);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        const QString target = folder.resultsFolder() + "/render2.result";

        QProcess program;
        program.start(::program(), {"AMFCLIENT"});
        QVERIFY(program.waitForStarted(kiln_test::kEventBoundMs));
        QTRY_VERIFY_WITH_TIMEOUT(programAnswers(), kiln_test::kEventBoundMs);
        kiln_localclient hand;
        hand.initial();
        QTRY_VERIFY(hand.isConnected());
        hand.onSendData(handOver(scene, "render2.result"));
        hand.onSendData(handOver(scene, "render1.result"));
        QTRY_COMPARE_WITH_TIMEOUT(digestOf(folder.resultsFolder() + "/render1.result"), first, kSmallTransferTimeoutMs);
        // Up, the first's copy goes; the second's stays while its upload waits.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(scene + "/render1.result"), kiln_test::kEventBoundMs);
        QVERIFY(QFileInfo(target).size() < size);
        QProcess again;
        if (!startedAgain) {
            QVERIFY(QFileInfo::exists(scene + "/render2.result"));
        } else {
            program.kill();
            QVERIFY(kiln_test::waitForExit(program, 10000));
            QVERIFY(textOf(folder.app.filePath("ret.json")).contains("render2.result"));
            QVERIFY(!textOf(folder.app.filePath("ret.json")).contains("render1.result"));
            again.start(::program(), {"AMFCLIENT"});
            QVERIFY(again.waitForStarted(kiln_test::kEventBoundMs));
        }
        QTRY_COMPARE_WITH_TIMEOUT(digestOf(target), second, kTransferTimeoutMs);
        // Nothing waits any more: the scene's folder goes.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(scene), kiln_test::kEventBoundMs);
        QTRY_COMPARE_WITH_TIMEOUT(QFile(folder.app.filePath("ret.json")).size(), qint64(0), kiln_test::kEventBoundMs);
        folder.client.kill();
        QVERIFY(kiln_test::waitForExit(startedAgain ? again : program, 15000));
    }

    // A program that goes away at once after every start is started again only after a pause that doubles.
    void aProgramThatKeepsDyingIsStartedAgainAfterGrowingPauses()
    {
        TestAppFolder app;
        const QString starts = app.filePath("starts.txt");
        QFile script(app.filePath("kiln_singletransfer"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\ndate +%s%N >> '%1'\n").arg(starts).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        const QString channel = QString("singletransfer-dying-%1").arg(QCoreApplication::applicationPid());
        const auto startTimes = [&starts] {
            QList<qint64> times;
            for (const QString& line : textOf(starts).split('\n', Qt::SkipEmptyParts))
                times << line.toLongLong() / 1000000;
            return times;
        };

        KNRetFileSender sender(channel);
        const int interval = 100;
        sender.setRetryInterval(interval);
        QSignalSpy lines(&sender, &KNRetFileSender::SigLog);
        {
            // The program takes a hand-over and refuses the next; once both are answered it is gone.
            kiln_localserver taking;
            QCOMPARE(taking.initial(channel), 1);
            connect(&taking, &kiln_localserver::sigGetMsgFromClient, &taking, [&taking](const QJsonDocument& doc) {
                const bool first = doc.object().value("data").toObject().value("name") == "job4.json";
                taking.onSendData(kiln_singletransfer::handOverReply(doc.object(), first));
            });
            sendThrough(sender, handOver(app.filePath("script/temp/job4"), "job4.json"));
            sendThrough(sender, handOver(app.filePath("script/temp/job5"), "job5.json"));
            QTRY_COMPARE(lines.size(), 1);
            QVERIFY(lines.takeFirst().first().toString().contains("refused"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(startTimes().size() >= 5, kiln_test::kEventBoundMs);
        const QList<qint64> times = startTimes();
        QVERIFY(lines.first().first().toString().contains("has gone"));
        // Started at once, then after 100, 200, 400 ... ms: never again at the pace of the first pause.
        for (int n = 1; n < times.size(); ++n)
            QVERIFY2(times.at(n) - times.at(n - 1) >= interval * (1 << (n - 1)) * 3 / 4,
                     qPrintable(QString("start %1 after %2 ms").arg(n).arg(times.at(n) - times.at(n - 1))));
    }

    // A resume file cut short is kept aside under the damaged-file name, logged and told once; the uploads it still
    // names whole are resumed, and the program goes on with new hand-overs and writes a sound file again.
    void aCutResumeFileIsKeptAsideAndLogged()
    {
        ProgramFolder folder;
        QVERIFY(folder.prepare());
        const TestAppFolder& app = folder.app;
        // The message box program records what it was given to show.
        const QString notices = app.filePath("notices.txt");
        QFile box(app.filePath("kiln_messagebox_app"));
        QVERIFY(box.open(QIODevice::WriteOnly));
        box.write(QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(notices).toUtf8());
        box.close();
        QVERIFY(box.setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QJsonArray files;
        for (int n = 1; n <= 4; ++n) {
            const QString src = app.filePath(QString("script/temp/cut%1").arg(n));
            QVERIFY(writeResult(src + QString("/result%1.json").arg(n), 100));
            files.append(QJsonObject{{"dest", "/alice"}, {"name", QString("result%1.json").arg(n)}, {"src", src}});
        }
        const QByteArray whole = QJsonDocument(QJsonObject{{"files", files}}).toJson();
        const QByteArray cut = whole.left(whole.size() / 2);
        QStringList named; // the entries still whole before the cut
        for (int n = 1; n <= 4; ++n) {
            const int end = whole.indexOf('}', whole.indexOf(QString("result%1.json").arg(n).toUtf8()));
            if (end < cut.size())
                named << QString("result%1.json").arg(n);
        }
        QVERIFY(!named.isEmpty() && named.size() < 4);
        QFile resume(app.filePath("ret.json"));
        QVERIFY(resume.open(QIODevice::WriteOnly));
        QCOMPARE(resume.write(cut), qint64(cut.size()));
        resume.close();

        QProcess transfer;
        transfer.start(program(), {"AMFCLIENT"});
        QVERIFY(transfer.waitForStarted(kiln_test::kEventBoundMs));
        QTRY_VERIFY_WITH_TIMEOUT(programAnswers(), kiln_test::kEventBoundMs);
        QStringList aside;
        QTRY_COMPARE_WITH_TIMEOUT((aside = QDir(app.path()).entryList({"ret.json.damaged-*"})).size(), 1,
                                  kiln_test::kEventBoundMs);
        QFile kept(app.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), cut);
        QTRY_VERIFY_WITH_TIMEOUT(textOf(app.filePath("log/retUpload.log")).contains("ret.json is damaged ("),
                                 kiln_test::kEventBoundMs);
        for (const QString& name : named) {
            QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(folder.resultsFolder() + "/" + name).size(), qint64(100),
                                      kSmallTransferTimeoutMs);
            // Up, the client's copy and its scene folder are no longer needed.
            const QString sceneFolder = app.filePath("script/temp/cut" + name.mid(6, 1));
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(sceneFolder), kiln_test::kEventBoundMs);
        }
        QVERIFY(QFileInfo::exists(app.filePath("script/temp/cut4/result4.json"))); // lost with the cut
        QTRY_VERIFY_WITH_TIMEOUT(textOf(notices).contains(aside.first()), kiln_test::kEventBoundMs);

        const QString job = app.filePath("script/temp/after");
        QVERIFY(writeResult(job + "/after.json", 100));
        kiln_localclient hand;
        hand.initial();
        QTRY_VERIFY(hand.isConnected());
        hand.onSendData(handOver(job, "after.json"));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(folder.resultsFolder() + "/after.json").size(), qint64(100),
                                  kSmallTransferTimeoutMs);
        folder.client.kill();
        QVERIFY(kiln_test::waitForExit(transfer, 15000));
        QCOMPARE(transfer.exitCode(), 0);
        QCOMPARE(QDir(app.path()).entryList({"ret.json.damaged-*"}), aside);
        QCOMPARE(textOf(notices).count(aside.first()), 1);
    }
};

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--storage") == 0) {
        QCoreApplication app(argc, argv);
        localfarm::TarnStorage storage(QString::fromLocal8Bit(argv[2]));
        if (!storage.start())
            return 1;
        std::printf("%u\n", unsigned(storage.port()));
        std::fflush(stdout);
        // Ended by the test with SIGKILL.
        for (;;)
            QThread::sleep(60);
    }
    kiln_test::prepareProcess();
    QCoreApplication app(argc, argv);
    TestSingleTransfer test;
    return kiln_test::exec(&test, argc, argv);
}
#include "TestSingleTransfer.moc"
