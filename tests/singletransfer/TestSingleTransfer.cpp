// The background transfer program as a real child process against the stand-in's TARN storage.

#include "TarnStorage.h"
#include "TestAppFolder.h"
#include "kiln_localclient.h"
#include "kiln_localsocket_name.h"
#include "kiln_paths.h"
#include "kiln_singletransfer.h"
#include "kiln_types.h"

#include "kiln_testmain.h"

#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kTransferTimeoutMs = 60000;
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
        if (m_process.waitForReadyRead(10000))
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
        QVERIFY(process.waitForStarted(5000));
        // The process runs its own executable once setpriv has replaced itself.
        QVERIFY(QTest::qWaitFor(
            [&] { return QFile::symLinkTarget(QString("/proc/%1/exe").arg(process.processId())) == client; }, 5000));
        QCOMPARE(kiln_singletransfer::isProgramRunning(name), running);
        process.kill();
        QVERIFY(kiln_test::waitForExit(process, 5000));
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
        TestAppFolder app;
        QTemporaryDir storageFolder;
        StorageProcess storage(storageFolder.path());
        QVERIFY(storage.port() != 0);
        // The program loads its protocol handler from its application folder.
        for (const QString& library : QDir(TestAppFolder::buildAppDir()).entryList({"libtarn_2_0_0.so*"}))
            QFile::link(TestAppFolder::buildAppDir() + "/" + library, app.filePath(library));
        const QString ini = app.iniFile();
        kiln_types::setValue("kiln.web/current-user", kUser, ini);
        kiln_types::setValue("kiln.singletransfer/host", "127.0.0.1", ini);
        kiln_types::setValue("kiln.singletransfer/port", QString::number(storage.port()), ini);
        kiln_types::setValue("kiln.singletransfer/appkey", localfarm::TarnStorage::appKey(), ini);
        kiln_types::setValue("kiln.singletransfer/rootpath", "/results", ini);
        kiln_types::setValue("kiln.singletransfer/check-interval-ms", "300", ini);
        const QString job = app.filePath("script/temp/job1");
        QDir().mkpath(job);
        QFile big(job + "/big.json");
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(256) << 20));
        big.close();
        const QString target = storageFolder.path() + "/storage/results/alice/big.json";

        // The client the program watches: a copy of sleep under the client program's name.
        QVERIFY(QFile::copy("/bin/sleep", app.filePath("kiln_render_farm")));
        QFile(app.filePath("kiln_render_farm")).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        QProcess client;
        client.start(app.filePath("kiln_render_farm"), {"120"});
        QVERIFY(client.waitForStarted(5000));

        QProcess first;
        first.setProcessEnvironment(app.environment());
        first.start(program(), {"AMFCLIENT"});
        QVERIFY(first.waitForStarted(5000));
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
        QTRY_VERIFY_WITH_TIMEOUT(QFile(app.filePath("ret.json")).size() > 0, 10000);
        // It names the user's files: nobody else may read it.
        QCOMPARE(QFile::permissions(app.filePath("ret.json"))
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(storageFolder.path() + "/storage/results/alice").entryList(QDir::Files).isEmpty(),
            kTransferTimeoutMs);
        first.kill();
        QVERIFY(kiln_test::waitForExit(first, 10000));

        QProcess again;
        again.setProcessEnvironment(app.environment());
        again.start(program(), {"AMFCLIENT"});
        QVERIFY(again.waitForStarted(5000));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(target).size(), qint64(256) << 20, kTransferTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(QFile(app.filePath("ret.json")).size(), qint64(0), 10000);

        // The client ends: the program saves what is left (nothing) and ends too.
        client.kill();
        QVERIFY(kiln_test::waitForExit(client, 5000));
        QVERIFY(kiln_test::waitForExit(again, 15000));
        QCOMPARE(again.exitStatus(), QProcess::NormalExit);
        QCOMPARE(again.exitCode(), 0);
        QCOMPARE(QFile(app.filePath("ret.json")).size(), qint64(0));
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
