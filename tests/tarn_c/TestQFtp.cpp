#include "FtpStorage.h"
#include "qftp.h"
#include "ScriptedFtpServer.h"
#include "tarn_c_ftpjob.h"
#include "tarn_c_ftpnamecheck.h"
#include "tarn_c_ftpprobe.h"
#include "TestAppFolder.h"
#include "TestFiles.h"

#include "kiln_testmain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

using kiln_test::readBytes;
using kiln_test::writeBytes;

const QString User = QStringLiteral("alice");
const QString Password = QStringLiteral("invented-test-pw");
constexpr int WaitMs = 15000;

QByteArray pattern(int size, char seed = 'a')
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + (i * 7 + i / 251) % 26);
    return bytes;
}

/// A 227 reply naming @p host (the address as its four numbers) and @p port.
QByteArray passiveReply(quint16 port, const char* host = "127,0,0,1")
{
    return QStringLiteral("227 Entering Passive Mode (%1,%2,%3)\r\n")
        .arg(QLatin1String(host))
        .arg(port / 256)
        .arg(port % 256)
        .toLatin1();
}

/// What a transfer whose completion overtakes its data brings: a listing of "one" and "two", or a file.
QByteArray overtakenData(bool listing)
{
    return listing ? QByteArray("-rw-r--r-- 1 u g 5 Jan 01  2019 one\r\n"
                                "-rw-r--r-- 1 u g 7 Jan 01  2019 two\r\n")
                   : pattern(150000);
}

/// Waits for the end of the queued commands; true when it came, @p failed tells whether the last failed.
bool waitDone(QFtp& ftp, bool* failed, int ms = WaitMs)
{
    QSignalSpy done(&ftp, &QFtp::done);
    if (!done.wait(ms))
        return false;
    *failed = done.first().first().toBool();
    return true;
}
} // namespace

/**
 * The FTP client against the real pyftpdlib server (login, listing in both forms, folders, rename, block uploads
 * with the block size from the users' INI, resume of both directions, active mode, abort, refused arguments) and
 * against a scripted server for replies a real server will not give, also to the check of a stored name.
 */
class TestQFtp final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void loginRefusedWithAWrongPassword();
    void lostConnectionComesWithItsReason_data();
    void lostConnectionComesWithItsReason();
    void listsFoldersMakesAndRenames();
    void putUsesTheBlockSizeSetting_data();
    void putUsesTheBlockSizeSetting();
    void putContinuesWhatTheServerHolds_data();
    void putContinuesWhatTheServerHolds();
    void getContinuesTheLocalPart_data();
    void getContinuesTheLocalPart();
    void getWritesEveryByteAcrossBlocks_data();
    void getWritesEveryByteAcrossBlocks();
    void activeModeTransfers();
    void abortEndsADownload();
    void lineBreakInAnArgumentFailsUnsent();

    void multiLineLoginReplyDropsThePassword();
    void rewritesOnlySingleLine550ToMkd();
    void reply202Fails();
    void passiveHostOfTheReplyIsIgnored();
    void refusedEpsvFallsBackToPasv();
    void activeModeTakesOnlyTheServersConnection();
    void refusedEprtFailsInsteadOfWaiting();
    void activeUploadStartsWhenTheConnectionComesLate();
    void activeTransferWaitsForAConnectionAfterItsCompletion_data();
    void activeTransferWaitsForAConnectionAfterItsCompletion();
    void rawCommandReportsTheReplyAsItIs();
    void abortedActiveListingEndsWithoutItsConnection_data();
    void abortedActiveListingEndsWithoutItsConnection();
    void abortIsWrittenOnce();
    void silentServerEndsTheJob();
    void mlsdListsNamesExactly_data();
    void mlsdListsNamesExactly();
    void storedNameCheckListsAsTheServerOffers_data();
    void storedNameCheckListsAsTheServerOffers();
    void repliesDecideTheCommand_data();
    void repliesDecideTheCommand();
    void refusedDataConnectionLeavesTheConnectionUsable();
    void commandWithoutAConnectionFails();
    void abortWithNothingQueuedSendsNothing();
    void commandQueuedOnAFailureRuns();
    void completionBeforeTheDataWaitsForIt_data();
    void completionBeforeTheDataWaitsForIt();

private:
    /// A client logged in to the real server (passive mode).
    std::unique_ptr<QFtp> loggedIn(quint16 port);
    QString home(const QString& relative) const { return m_server->userFolder(User) + QLatin1Char('/') + relative; }
    /// Serves one listing or file on a data listener and then completes the command on the control connection.
    void serveData(QTcpServer& data, ScriptedFtpServer& control, const QByteArray& bytes);
    /// Lists or downloads from the scripted server on @p port and checks that every entry or byte of @p bytes came.
    void fetchesAllOf(quint16 port, QFtp::TransferMode mode, const QByteArray& bytes, bool listing);

    std::unique_ptr<TestAppFolder> m_app;
    QTemporaryDir m_storage;
    std::unique_ptr<localfarm::FtpStorage> m_server;
};

void TestQFtp::initTestCase()
{
    m_app = std::make_unique<TestAppFolder>();
    QVERIFY(QFile::copy(TestAppFolder::buildAppDir() + QStringLiteral("/localfarm_ftp.py"),
                        m_app->filePath(QStringLiteral("localfarm_ftp.py"))));
    m_server = std::make_unique<localfarm::FtpStorage>();
    m_server->addAccount(User, Password, m_storage.filePath(User));
    QVERIFY2(m_server->start(), qPrintable(m_server->lastError()));
}

void TestQFtp::cleanupTestCase()
{
    m_server.reset();
    m_app.reset();
}

std::unique_ptr<QFtp> TestQFtp::loggedIn(quint16 port)
{
    auto ftp = std::make_unique<QFtp>();
    ftp->connectToHost(QStringLiteral("127.0.0.1"), port);
    ftp->login(User, Password);
    bool failed = true;
    if (!waitDone(*ftp, &failed) || failed || ftp->state() != QFtp::LoggedIn)
        return nullptr;
    return ftp;
}

void TestQFtp::loginRefusedWithAWrongPassword()
{
    QFtp ftp;
    const int connect = ftp.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
    const int login = ftp.login(User, QStringLiteral("wrong"));
    QCOMPARE(login, connect + 1);
    QSignalSpy finished(&ftp, &QFtp::commandFinished);
    bool failed = false;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY(failed);
    QVERIFY2(ftp.errorString().startsWith(QLatin1String("Login failed:\n")), qPrintable(ftp.errorString()));
    QCOMPARE(finished.last().at(0).toInt(), login);

    // The server refuses "OPTS UTF8 ON" (501); a login with the right password still succeeds.
    QVERIFY(loggedIn(m_server->port()));
}

void TestQFtp::lostConnectionComesWithItsReason_data()
{
    QTest::addColumn<int>("attempts");
    QTest::addRow("first connection") << 1;
    // A job tried again reuses its client: the text of the earlier failure must not stand in either.
    QTest::addRow("connection after a failed one") << 2;
}

void TestQFtp::lostConnectionComesWithItsReason()
{
    QFETCH(int, attempts);
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    QFtp ftp;
    // A transfer job concludes from the state change alone and reports what the client says then.
    QStringList toldWhenUnconnected;
    connect(&ftp, &QFtp::stateChanged, this, [&](int state) {
        if (state == QFtp::Unconnected)
            toldWhenUnconnected << ftp.errorString();
    });
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        ftp.connectToHost(QStringLiteral("127.0.0.1"), closedPort);
        bool failed = false;
        QVERIFY(waitDone(ftp, &failed));
        QVERIFY(failed);
    }
    QCOMPARE(toldWhenUnconnected.size(), attempts);
    for (const QString& told : qAsConst(toldWhenUnconnected))
        QCOMPARE(told, QStringLiteral("Connecting to host failed:\nConnection refused to host 127.0.0.1"));
}

void TestQFtp::listsFoldersMakesAndRenames()
{
    QVERIFY(writeBytes(home(QStringLiteral("list/a.exr")), "aaaa"));
    QVERIFY(QDir().mkpath(home(QStringLiteral("list/sub"))));
    auto ftp = loggedIn(m_server->port());
    QVERIFY(ftp);
    QStringList names;
    connect(ftp.get(), &QFtp::listInfo, this, [&names](const QUrlInfo& info) {
        names << info.name() + (info.isDir() ? QStringLiteral("/") : QString());
    });
    ftp->list(QStringLiteral("/list"));
    bool failed = true;
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY(!failed);
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("a.exr"), QStringLiteral("sub/")}));

    ftp->list(QStringLiteral("/list/missing"));
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY(failed);
    QCOMPARE(ftp->lastReplyCode(), 550);

    // An existing folder counts as made (550 to MKD), a new one is made; rename moves a file.
    ftp->mkdir(QStringLiteral("/list/sub"));
    ftp->mkdir(QStringLiteral("/list/new"));
    ftp->cd(QStringLiteral("/list"));
    ftp->rename(QStringLiteral("a.exr"), QStringLiteral("new/b.exr"));
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp->errorString()));
    QCOMPARE(readBytes(home(QStringLiteral("list/new/b.exr"))), QByteArray("aaaa"));
    ftp->cd(QStringLiteral("/list/missing"));
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY(failed);
    QVERIFY(ftp->errorString().startsWith(QLatin1String("Changing directory failed:\n")));
}

void TestQFtp::putUsesTheBlockSizeSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("used");
    QTest::addRow("missing") << QVariant() << 100;
    QTest::addRow("above the limit") << QVariant(4096) << 1024;
    QTest::addRow("zero") << QVariant(0) << 100;
    QTest::addRow("negative") << QVariant(-5) << 100;
    QTest::addRow("text") << QVariant(QStringLiteral("abc")) << 100;
    QTest::addRow("in range") << QVariant(7) << 7;
}

void TestQFtp::putUsesTheBlockSizeSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(int, used);
    const QString ini = m_app->filePath(QStringLiteral("data/com.kiln.users.ini"));
    QFile::remove(ini);
    if (stored.isValid()) {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("kiln.ftp/buffersize"), stored);
    }
    auto ftp = loggedIn(m_server->port());
    QVERIFY(ftp);
    const QByteArray bytes = pattern(300 * 1024 + 17);
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QList<qint64> done;
    connect(ftp.get(), &QFtp::dataTransferProgress, this, [&done](qint64 d, qint64) { done << d; });
    ftp->put(&device, QStringLiteral("/blocks.bin"), true);
    bool failed = true;
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp->errorString()));
    QCOMPARE(readBytes(home(QStringLiteral("blocks.bin"))), bytes);
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("kiln.ftp/buffersize")).toInt(), used);
    QCOMPARE(done.last(), qint64(bytes.size()));
    // No write step goes beyond one block.
    for (int i = 1; i < done.size(); ++i)
        QVERIFY(done.at(i) - done.at(i - 1) <= qint64(used) * 1024);
}

void TestQFtp::putContinuesWhatTheServerHolds_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("heldIsStale");
    QTest::addRow("append after 400 bytes") << 400 << false << false;
    QTest::addRow("store sends everything") << 400 << true << true;
    QTest::addRow("remote part larger than the file") << 9000 << false << true;
}

void TestQFtp::putContinuesWhatTheServerHolds()
{
    QFETCH(int, held);
    QFETCH(bool, replace);
    QFETCH(bool, heldIsStale);
    const QByteArray bytes = pattern(5000);
    // A stale part differs from the file, so only sending everything again gives the right result.
    QVERIFY(writeBytes(home(QStringLiteral("resume.bin")), heldIsStale ? pattern(held, 'A') : bytes.left(held)));
    auto ftp = loggedIn(m_server->port());
    QVERIFY(ftp);
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QList<qint64> done;
    connect(ftp.get(), &QFtp::dataTransferProgress, this, [&done](qint64 d, qint64) { done << d; });
    ftp->put(&device, QStringLiteral("resume.bin"), replace);
    bool failed = true;
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp->errorString()));
    QCOMPARE(readBytes(home(QStringLiteral("resume.bin"))), bytes);
    if (!heldIsStale)
        QVERIFY(done.contains(qint64(held)));
}

void TestQFtp::getContinuesTheLocalPart_data()
{
    QTest::addColumn<int>("localPart");
    QTest::addRow("after 1000 bytes") << 1000;
    QTest::addRow("nothing local") << 0;
    QTest::addRow("local part larger than the file") << 9000;
}

void TestQFtp::getContinuesTheLocalPart()
{
    QFETCH(int, localPart);
    const QByteArray bytes = pattern(6000, 'k');
    QVERIFY(writeBytes(home(QStringLiteral("get.bin")), bytes));
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("get.bin"));
    QVERIFY(writeBytes(path, localPart > int(bytes.size()) ? pattern(localPart, 'Z') : bytes.left(localPart)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    auto ftp = loggedIn(m_server->port());
    QVERIFY(ftp);
    QSignalSpy started(ftp.get(), &QFtp::commandStarted);
    QList<qint64> done;
    connect(ftp.get(), &QFtp::dataTransferProgress, this, [&done](qint64 d, qint64) { done << d; });
    ftp->get(QStringLiteral("/get.bin"), &file);
    bool failed = true;
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp->errorString()));
    file.close();
    QCOMPARE(readBytes(path), bytes);
    if (localPart > 0 && localPart < bytes.size())
        QCOMPARE(done.first(), qint64(0)); // the size reply, then the resume offset
    if (localPart > 0 && localPart < bytes.size())
        QVERIFY(done.contains(qint64(localPart)));
}

void TestQFtp::getWritesEveryByteAcrossBlocks_data()
{
    // Arrivals gather in a block of 1 MiB before the file takes them.
    QTest::addColumn<int>("size");
    QTest::addRow("one byte short of a block") << (1 << 20) - 1;
    QTest::addRow("one block") << (1 << 20);
    QTest::addRow("a block and a byte") << (1 << 20) + 1;
    QTest::addRow("several blocks and a part") << (3 << 20) + 4099;
}

void TestQFtp::getWritesEveryByteAcrossBlocks()
{
    QFETCH(int, size);
    const QByteArray bytes = pattern(size, 'f');
    QVERIFY(writeBytes(home(QStringLiteral("blocks.bin")), bytes));
    QTemporaryDir local;
    QFile file(local.filePath(QStringLiteral("blocks.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    auto ftp = loggedIn(m_server->port());
    QVERIFY(ftp);
    QList<qint64> done;
    connect(ftp.get(), &QFtp::dataTransferProgress, this, [&done](qint64 d, qint64) { done << d; });
    ftp->get(QStringLiteral("/blocks.bin"), &file);
    bool failed = true;
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp->errorString()));
    file.close();
    QCOMPARE(readBytes(file.fileName()), bytes);
    QVERIFY(!done.isEmpty());
    QCOMPARE(done.last(), qint64(size));
    QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
}

void TestQFtp::activeModeTransfers()
{
    QVERIFY(writeBytes(home(QStringLiteral("active/in.bin")), pattern(70000)));
    auto ftp = loggedIn(m_server->port());
    QVERIFY(ftp);
    ftp->setTransferMode(QFtp::Active);
    int entries = 0;
    connect(ftp.get(), &QFtp::listInfo, this, [&entries](const QUrlInfo&) { ++entries; });
    ftp->list(QStringLiteral("/active"));
    QBuffer up;
    const QByteArray sent = pattern(200000, 'q');
    up.setData(sent);
    up.open(QIODevice::ReadOnly);
    ftp->put(&up, QStringLiteral("/active/up.bin"), true);
    bool failed = true;
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp->errorString()));
    QCOMPARE(entries, 1);
    QCOMPARE(readBytes(home(QStringLiteral("active/up.bin"))), sent);

    QTemporaryDir local;
    QFile down(local.filePath(QStringLiteral("in.bin")));
    QVERIFY(down.open(QIODevice::WriteOnly));
    ftp->get(QStringLiteral("/active/in.bin"), &down);
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp->errorString()));
    down.close();
    QCOMPARE(readBytes(down.fileName()), pattern(70000));
}

void TestQFtp::abortEndsADownload()
{
    QTemporaryDir root;
    localfarm::FtpStorage slow;
    slow.addAccount(User, Password, root.filePath(User));
    slow.setThrottle(100 * 1024);
    QVERIFY2(slow.start(), qPrintable(slow.lastError()));
    QVERIFY(writeBytes(slow.userFolder(User) + QStringLiteral("/big.bin"), pattern(4 << 20)));
    auto ftp = loggedIn(slow.port());
    QVERIFY(ftp);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QSignalSpy finished(ftp.get(), &QFtp::commandFinished);
    const int id = ftp->get(QStringLiteral("big.bin"), &sink);
    QTRY_VERIFY_WITH_TIMEOUT(sink.size() > 0, WaitMs);
    ftp->abort();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && finished.last().at(0).toInt() == id, WaitMs);
    QCOMPARE(finished.last().at(1).toBool(), true);
    QVERIFY(sink.size() < (4 << 20));
}

void TestQFtp::lineBreakInAnArgumentFailsUnsent()
{
    QVERIFY(writeBytes(home(QStringLiteral("keep.txt")), "keep"));
    auto ftp = loggedIn(m_server->port());
    QVERIFY(ftp);
    ftp->cd(QStringLiteral("/\r\nDELE keep.txt"));
    bool failed = false;
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY(failed);
    QVERIFY2(ftp->errorString().contains(QLatin1String("Invalid character")), qPrintable(ftp->errorString()));
    ftp->mkdir(QString(QStringLiteral("x")) + QChar(0) + QStringLiteral("y"));
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY(failed);
    // The connection still serves the next command, and nothing was deleted.
    ftp->cd(QStringLiteral("/"));
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY(!failed);
    QVERIFY(QFileInfo::exists(home(QStringLiteral("keep.txt"))));
}

void TestQFtp::multiLineLoginReplyDropsThePassword()
{
    // A 120 greeting is waited through; the 230 to USER means no password is needed.
    ScriptedFtpServer server(
        [](const QByteArray& line) -> QByteArray {
            if (line.startsWith("USER"))
                return "230-Welcome\r\n230-to the\r\n230 server\r\n";
            if (line.startsWith("OPTS"))
                return "200 ok\r\n";
            return "500 unexpected\r\n";
        },
        "120 soon\r\n220 ready\r\n");
    QVERIFY(server.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("bob"), QStringLiteral("s3cret-word"));
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    QCOMPARE(ftp.state(), QFtp::LoggedIn);
    QCOMPARE(server.lines, QList<QByteArray>({"USER bob", "OPTS UTF8 ON"}));
}

void TestQFtp::rewritesOnlySingleLine550ToMkd()
{
    ScriptedFtpServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "331 pw\r\n";
        if (line.startsWith("PASS"))
            return "230 in\r\n";
        if (line == "MKD exists")
            return "550 exists\r\n";
        if (line == "MKD multi")
            return "550-no\r\n550 really no\r\n";
        return "200 ok\r\n";
    });
    QVERIFY(server.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.mkdir(QStringLiteral("exists"));
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    ftp.mkdir(QStringLiteral("multi"));
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY(failed);
    QCOMPARE(ftp.errorString(), QStringLiteral("Creating directory failed:\nno\r\nreally no"));
}

void TestQFtp::reply202Fails()
{
    ScriptedFtpServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("CWD"))
            return "202 not implemented\r\n";
        return line.startsWith("USER") ? "230 in\r\n" : "200 ok\r\n";
    });
    QVERIFY(server.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    const int cd = ftp.cd(QStringLiteral("/x"));
    const int never = ftp.mkdir(QStringLiteral("y"));
    QSignalSpy started(&ftp, &QFtp::commandStarted);
    bool failed = false;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY(failed);
    // A failure empties the queue: the command behind it never starts.
    QCOMPARE(started.last().first().toInt(), cd);
    QVERIFY(!server.lines.contains("MKD y"));
    QVERIFY(never > cd);
}

void TestQFtp::serveData(QTcpServer& data, ScriptedFtpServer& control, const QByteArray& bytes)
{
    connect(&data, &QTcpServer::newConnection, this, [&data, &control, bytes] {
        QTcpSocket* socket = data.nextPendingConnection();
        socket->write(bytes);
        socket->disconnectFromHost();
        // The completion goes out once the data connection is done.
        QTimer::singleShot(50, &control, [&control] {
            if (control.control())
                control.control()->write("226 done\r\n");
        });
    });
}

void TestQFtp::passiveHostOfTheReplyIsIgnored()
{
    QTcpServer data;
    QVERIFY(data.listen(QHostAddress::LocalHost, 0));
    const quint16 port = data.serverPort();
    ScriptedFtpServer server([port](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("PASV"))
            return passiveReply(port, "10,9,8,7");
        if (line.startsWith("LIST"))
            return "150 here it comes\r\n";
        return "200 ok\r\n";
    });
    QVERIFY(server.listen());
    serveData(data, server, "-rw-r--r-- 1 u g 42 Jan 05  2019 only.exr\r\n");
    QFtp ftp;
    QStringList names;
    connect(&ftp, &QFtp::listInfo, this, [&names](const QUrlInfo& info) { names << info.name(); });
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.list(QStringLiteral("/d"));
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    QCOMPARE(names, QStringList{QStringLiteral("only.exr")});
}

void TestQFtp::refusedEpsvFallsBackToPasv()
{
    QTcpServer data;
    if (!data.listen(QHostAddress::LocalHostIPv6, 0))
        QSKIP("no IPv6 loopback");
    const quint16 port = data.serverPort();
    ScriptedFtpServer server([port](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("EPSV"))
            return "500 not understood\r\n";
        if (line.startsWith("PASV"))
            return passiveReply(port);
        if (line.startsWith("LIST"))
            return "150 here it comes\r\n";
        return "200 ok\r\n";
    });
    QVERIFY(server.listen(QHostAddress::LocalHostIPv6));
    serveData(data, server, "01-05-19  02:05PM       <DIR>          folder\r\n");
    QFtp ftp;
    int entries = 0;
    connect(&ftp, &QFtp::listInfo, this, [&entries](const QUrlInfo&) { ++entries; });
    ftp.connectToHost(QStringLiteral("::1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.list();
    ftp.list();
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    QCOMPARE(entries, 2);
    // The refusal is remembered: the second listing asks for PASV at once.
    QCOMPARE(server.lines.count("EPSV"), 1);
    QCOMPARE(server.lines.count("PASV"), 2);
    // Setting the transfer mode allows the extended commands again.
    ftp.setTransferMode(QFtp::Passive);
    ftp.list();
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    QCOMPARE(entries, 3);
    QCOMPARE(server.lines.count("EPSV"), 2);
    QCOMPARE(server.lines.count("PASV"), 3);
}

void TestQFtp::activeModeTakesOnlyTheServersConnection()
{
    quint16 dataPort = 0;
    QTcpSocket stranger;
    QTcpSocket server;
    ScriptedFtpServer control([&](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("PORT ")) {
            const QList<QByteArray> numbers = line.mid(5).split(',');
            dataPort = quint16(numbers.value(4).toUInt() * 256 + numbers.value(5).toUInt());
            // Another host is first to connect to the announced port.
            stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")));
            stranger.connectToHost(QHostAddress::LocalHost, dataPort);
            return "200 PORT ok\r\n";
        }
        if (line.startsWith("LIST")) {
            if (stranger.state() == QAbstractSocket::ConnectedState)
                stranger.write("-rw-r--r-- 1 u g 1 Jan 01  2019 evil\r\n");
            server.connectToHost(QHostAddress::LocalHost, dataPort);
            return "150 here it comes\r\n";
        }
        return "200 ok\r\n";
    });
    connect(&server, &QTcpSocket::connected, this, [&] {
        server.write("-rw-r--r-- 1 u g 1 Jan 01  2019 good\r\n");
        server.disconnectFromHost();
        QTimer::singleShot(50, &control, [&control] { control.control()->write("226 done\r\n"); });
    });
    QVERIFY(control.listen());
    QFtp ftp;
    QStringList names;
    connect(&ftp, &QFtp::listInfo, this, [&names](const QUrlInfo& info) { names << info.name(); });
    ftp.connectToHost(QStringLiteral("127.0.0.1"), control.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.setTransferMode(QFtp::Active);
    ftp.list(QStringLiteral("/"));
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    QCOMPARE(names, QStringList{QStringLiteral("good")});
}

void TestQFtp::refusedEprtFailsInsteadOfWaiting()
{
    ScriptedFtpServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("EPRT"))
            return "500 not understood\r\n";
        return "200 ok\r\n";
    });
    if (!server.listen(QHostAddress::LocalHostIPv6))
        QSKIP("no IPv6 loopback");
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("::1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.setTransferMode(QFtp::Active);
    ftp.list();
    bool failed = false;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY(failed);
    QVERIFY2(ftp.errorString().contains(QLatin1String("Active mode is not possible")), qPrintable(ftp.errorString()));
    QCOMPARE(server.lines.count("EPRT"), 0); // lines are compared whole: the EPRT line carries its address
    QVERIFY(std::any_of(server.lines.cbegin(), server.lines.cend(),
                        [](const QByteArray& l) { return l.startsWith("EPRT |2|::1|"); }));
}

void TestQFtp::activeUploadStartsWhenTheConnectionComesLate()
{
    quint16 dataPort = 0;
    QTcpSocket data;
    QByteArray received;
    ScriptedFtpServer control([&](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("SIZE"))
            return "550 no such file\r\n";
        if (line.startsWith("PORT ")) {
            const QList<QByteArray> numbers = line.mid(5).split(',');
            dataPort = quint16(numbers.value(4).toUInt() * 256 + numbers.value(5).toUInt());
            return "200 PORT ok\r\n";
        }
        if (line.startsWith("STOR")) {
            // The server connects only after its preliminary reply has been read.
            QTimer::singleShot(200, &data, [&] { data.connectToHost(QHostAddress::LocalHost, dataPort); });
            return "150 go ahead\r\n";
        }
        return "200 ok\r\n";
    });
    connect(&data, &QTcpSocket::readyRead, this, [&] { received += data.readAll(); });
    connect(&data, &QTcpSocket::disconnected, this, [&] { control.control()->write("226 stored\r\n"); });
    QVERIFY(control.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), control.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.setTransferMode(QFtp::Active);
    const QByteArray bytes = pattern(250000);
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    ftp.put(&device, QStringLiteral("late.bin"), true);
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    QCOMPARE(received, bytes);
}

void TestQFtp::fetchesAllOf(quint16 port, QFtp::TransferMode mode, const QByteArray& bytes, bool listing)
{
    QFtp ftp;
    QStringList names;
    connect(&ftp, &QFtp::listInfo, this, [&names](const QUrlInfo& info) { names << info.name(); });
    ftp.connectToHost(QStringLiteral("127.0.0.1"), port);
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.setTransferMode(mode);
    QBuffer down;
    down.open(QIODevice::WriteOnly);
    if (listing)
        ftp.list(QStringLiteral("/"));
    else
        ftp.get(QStringLiteral("f.bin"), &down);
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    if (listing)
        QCOMPARE(names, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    else
        QCOMPARE(down.data(), bytes);
}

void TestQFtp::activeTransferWaitsForAConnectionAfterItsCompletion_data()
{
    QTest::addColumn<bool>("listing");
    QTest::addRow("download") << false;
    QTest::addRow("listing") << true;
}

void TestQFtp::activeTransferWaitsForAConnectionAfterItsCompletion()
{
    QFETCH(bool, listing);
    const QByteArray bytes = overtakenData(listing);
    quint16 dataPort = 0;
    QTcpSocket data;
    ScriptedFtpServer control([&](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("SIZE"))
            return "213 " + QByteArray::number(bytes.size()) + "\r\n";
        if (line.startsWith("PORT ")) {
            const QList<QByteArray> numbers = line.mid(5).split(',');
            dataPort = quint16(numbers.value(4).toUInt() * 256 + numbers.value(5).toUInt());
            return "200 PORT ok\r\n";
        }
        if (line.startsWith("RETR") || line.startsWith("LIST")) {
            // Both replies are read before the data connection exists.
            QTimer::singleShot(100, &data, [&] { data.connectToHost(QHostAddress::LocalHost, dataPort); });
            return "150 here it comes\r\n226 done\r\n";
        }
        return "200 ok\r\n";
    });
    connect(&data, &QTcpSocket::connected, this, [&] {
        data.write(bytes);
        data.disconnectFromHost();
    });
    QVERIFY(control.listen());
    fetchesAllOf(control.port(), QFtp::Active, bytes, listing);
}

void TestQFtp::rawCommandReportsTheReplyAsItIs()
{
    // 550 to SIZE is "213 0" for a transfer's own SIZE, never for a raw one; a refusal does not fail it.
    ScriptedFtpServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("SIZE"))
            return "550 no such file\r\n";
        if (line.startsWith("MDTM"))
            return "213 20190105123456\r\n";
        return "200 ok\r\n";
    });
    QVERIFY(server.listen());
    QFtp ftp;
    QList<QPair<int, QString>> replies;
    connect(&ftp, &QFtp::rawCommandReply, this, [&replies](int code, const QString& text) {
        replies.append({code, text});
    });
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.rawCommand(QStringLiteral("SIZE /a b.exr"));
    ftp.rawCommand(QStringLiteral("MDTM /a b.exr"));
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY(!failed);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0), qMakePair(550, QStringLiteral("no such file")));
    QCOMPARE(replies.at(1), qMakePair(213, QStringLiteral("20190105123456")));
    QVERIFY(server.lines.contains("SIZE /a b.exr"));
}

void TestQFtp::abortedActiveListingEndsWithoutItsConnection_data()
{
    QTest::addColumn<bool>("crossesThePreliminaryReply");
    QTest::addRow("abort after the 150") << false;
    QTest::addRow("abort crosses the 150") << true;
}

void TestQFtp::abortedActiveListingEndsWithoutItsConnection()
{
    QFETCH(bool, crossesThePreliminaryReply);
    QFtp ftp;
    ScriptedFtpServer server([&](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("LIST")) {
            // The ABOR is then on its way before the 150 reaches the client.
            if (crossesThePreliminaryReply)
                ftp.abort();
            return "150 opening\r\n"; // and never connects
        }
        if (line.startsWith("ABOR"))
            return "226 nothing to abort\r\n"; // the transfer never started
        return "200 ok\r\n";
    });
    QVERIFY(server.listen());
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.setTransferMode(QFtp::Active);
    const int list = ftp.list(QStringLiteral("/"));
    QSignalSpy finished(&ftp, &QFtp::commandFinished);
    QTRY_VERIFY_WITH_TIMEOUT(server.lines.contains("LIST /"), WaitMs);
    if (!crossesThePreliminaryReply)
        ftp.abort();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && finished.last().at(0).toInt() == list, WaitMs);
}

void TestQFtp::abortIsWrittenOnce()
{
    ScriptedFtpServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("CWD"))
            return QByteArray(); // silent until the abort
        if (line.startsWith("ABOR"))
            return "426 aborted\r\n226 abort done\r\n";
        return "200 ok\r\n";
    });
    QVERIFY(server.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    const int cd = ftp.cd(QStringLiteral("/slow"));
    QSignalSpy finished(&ftp, &QFtp::commandFinished);
    QTRY_VERIFY_WITH_TIMEOUT(server.lines.contains("CWD /slow"), WaitMs);
    ftp.abort();
    ftp.abort();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && finished.last().at(0).toInt() == cd, WaitMs);
    QVERIFY(finished.last().at(1).toBool());
    QCOMPARE(server.lines.count("ABOR"), 1);
}

void TestQFtp::silentServerEndsTheJob()
{
    ScriptedFtpServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "331 pw\r\n";
        if (line.startsWith("PASS"))
            return "230 in\r\n";
        if (line.startsWith("OPTS"))
            return "200 ok\r\n";
        return QByteArray(); // never answers what follows
    });
    QVERIFY(server.listen());
    auto* job = new FtpJob();
    TarnTransConfig config;
    config.ftpHost = QStringLiteral("127.0.0.1");
    config.ftpPort = QString::number(server.port());
    config.ftpUser = QStringLiteral("u");
    config.ftpPassword = QStringLiteral("p");
    job->SetConfig(config);
    job->ConnectJob();
    // The server lives on this thread, so the job's blocking waits run on another one while this thread serves it:
    // blocked here, it would leave the log-in's last commands unanswered.
    const QFuture<bool> connected = QtConcurrent::run([job] { return job->WaitConnected(); });
    QTRY_VERIFY_WITH_TIMEOUT(connected.isFinished(), WaitMs);
    QVERIFY(connected.result());
    // The log-in ran under the default limit, which a loaded machine never reaches; the transfer starts its timer
    // afresh and so runs under this one, short enough that the test ends in seconds.
    FtpJob::setSilenceTimeoutMs(3000);
    QTemporaryDir local;
    FtpTransInfo info;
    info.type = TARN_DOWNLOAD;
    info.localDir = local.path();
    info.remoteDir = QStringLiteral("/a");
    info.fileName = QStringLiteral("f.bin");
    info.verify = QStringLiteral("false");
    QElapsedTimer clock;
    clock.start();
    job->TransferFile(info);
    const QFuture<bool> finished = QtConcurrent::run([job] { return job->WaitFinished(); });
    QTRY_VERIFY_WITH_TIMEOUT(finished.isFinished(), WaitMs);
    QVERIFY(!finished.result());
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(job->ErrorText(), QStringLiteral("FTP server did not answer in time."));
    FtpJob::Dispose(job);
    FtpJob::setSilenceTimeoutMs(120000);
}

void TestQFtp::mlsdListsNamesExactly_data()
{
    QTest::addColumn<int>("mode");
    QTest::addRow("passive") << int(QFtp::Passive);
    QTest::addRow("active") << int(QFtp::Active);
}

void TestQFtp::mlsdListsNamesExactly()
{
    QFETCH(int, mode);
    const QString folder = QStringLiteral("mlsd%1/").arg(mode);
    const QStringList names{QStringLiteral("a\tb.exr"), QStringLiteral(" lead.exr"), QStringLiteral("trail.exr "),
                            QStringLiteral(".hidden")};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(writeBytes(home(folder + names.at(i)), pattern(100 + i)));
    QVERIFY(QDir().mkpath(home(folder + QStringLiteral("sub"))));
    auto ftp = loggedIn(m_server->port());
    QVERIFY(ftp);
    ftp->setTransferMode(QFtp::TransferMode(mode));
    QMap<QString, QUrlInfo> entries;
    connect(ftp.get(), &QFtp::listInfo, this, [&entries](const QUrlInfo& info) { entries.insert(info.name(), info); });
    ftp->mlsd(QLatin1Char('/') + folder);
    bool failed = true;
    QVERIFY(waitDone(*ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp->errorString()));
    QStringList expected = names + QStringList{QStringLiteral("sub")};
    expected.sort();
    QCOMPARE(entries.keys(), expected);
    for (int i = 0; i < names.size(); ++i) {
        const QUrlInfo entry = entries.value(names.at(i));
        QVERIFY2(entry.isFile() && !entry.isDir(), qPrintable(names.at(i)));
        QCOMPARE(entry.size(), qint64(100 + i));
        QCOMPARE(entry.lastModified().toSecsSinceEpoch(),
                 QFileInfo(home(folder + names.at(i))).lastModified().toSecsSinceEpoch());
    }
    QVERIFY(entries.value(QStringLiteral("sub")).isDir());
}

void TestQFtp::storedNameCheckListsAsTheServerOffers_data()
{
    QTest::addColumn<QByteArray>("features");
    QTest::addColumn<bool>("mlsdRefused");
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("listedWith");

    const QByteArray mlst = "211-Features:\r\n MDTM\r\n MLST type*;size*;modify*;\r\n SIZE\r\n211 End\r\n";
    const QByteArray plain = "211-Features:\r\n MDTM\r\n SIZE\r\n211 End\r\n";
    const QByteArray facts = "type=file;size=5;modify=20261229120000; ";
    const QByteArray unix = "-rw-r--r-- 1 u g 5 Dec 29 12:00 ";
    QTest::addRow("MLSD, name kept") << mlst << false << facts + "a\tb.exr\r\n"
                                     << "a\tb.exr" << int(FtpPresenceProbe::Present) << QByteArray("MLSD");
    QTest::addRow("MLSD, name changed") << mlst << false << facts + "a_b.exr\r\n"
                                        << "a\tb.exr" << int(FtpPresenceProbe::Absent) << QByteArray("MLSD");
    QTest::addRow("MLSD, only a folder of the name")
        << mlst << false << QByteArray("type=dir; a\tb.exr\r\n") << "a\tb.exr" << int(FtpPresenceProbe::Absent)
        << QByteArray("MLSD");
    QTest::addRow("no MLST among the features") << plain << false << unix + "a\tb.exr\r\n"
                                                << "a\tb.exr" << int(FtpPresenceProbe::Present) << QByteArray("LIST");
    QTest::addRow("no FEAT") << QByteArray("500 unknown command\r\n") << false << unix + "a_b.exr\r\n"
                             << "a\tb.exr" << int(FtpPresenceProbe::Absent) << QByteArray("LIST");
    QTest::addRow("MLST offered, MLSD refused") << mlst << true << unix + "a\tb.exr\r\n"
                                                << "a\tb.exr" << int(FtpPresenceProbe::Present) << QByteArray("LIST");
    QTest::addRow("hidden name, LIST") << plain << false << unix + ".a\tb\r\n"
                                       << ".a\tb" << int(FtpPresenceProbe::Present) << QByteArray("LIST -a");
}

void TestQFtp::storedNameCheckListsAsTheServerOffers()
{
    QFETCH(QByteArray, features);
    QFETCH(bool, mlsdRefused);
    QFETCH(QByteArray, listing);
    QFETCH(QString, name);
    QFETCH(int, outcome);
    QFETCH(QByteArray, listedWith);
    QTcpServer data;
    QVERIFY(data.listen(QHostAddress::LocalHost, 0));
    ScriptedFtpServer* control = nullptr;
    // Serves the listing on the data connection the client opened after the PASV reply, then completes it.
    const auto serve = [&data, &control, listing](bool refuse) -> QByteArray {
        if (!data.hasPendingConnections())
            data.waitForNewConnection(WaitMs);
        QTcpSocket* socket = data.nextPendingConnection();
        if (!socket)
            return "425 no data connection\r\n";
        if (!refuse)
            socket->write(listing);
        socket->disconnectFromHost();
        if (refuse)
            return "500 unknown command\r\n";
        QTimer::singleShot(50, control, [control] { control->control()->write("226 done\r\n"); });
        return "150 here it comes\r\n";
    };
    const quint16 port = data.serverPort();
    ScriptedFtpServer server([&](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("FEAT"))
            return features;
        if (line.startsWith("PASV"))
            return passiveReply(port);
        if (line.startsWith("MLSD"))
            return serve(mlsdRefused);
        if (line.startsWith("LIST"))
            return serve(false);
        return "250 ok\r\n";
    });
    control = &server;
    QVERIFY(server.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY(!failed);
    FtpStoredNameCheck check(&ftp);
    QSignalSpy decided(&check, &FtpStoredNameCheck::decided);
    // The second check on the same connection asks no FEAT again and lists at once with what served the first.
    for (int round = 1; round <= 2; ++round) {
        check.start(QStringLiteral("/d"), name);
        QTRY_COMPARE_WITH_TIMEOUT(decided.size(), round, WaitMs);
        QCOMPARE(decided.last().at(0).toInt(), outcome);
        QCOMPARE(check.entry().isValid(), outcome == FtpPresenceProbe::Present);
    }
    QCOMPARE(server.lines.count("FEAT"), 1);
    QCOMPARE(server.lines.count("CWD /d"), 2);
    QCOMPARE(server.lines.count(listedWith), 2);
    QCOMPARE(server.lines.count("MLSD"), listedWith == "MLSD" ? 2 : mlsdRefused ? 1 : 0);
}

namespace {
/// Queues a row's commands on a client that is connecting; the buffers are an upload's source and a download's
/// target, which holds 1000 bytes already.
using QueueCommands = std::function<void(QFtp& ftp, QBuffer& upload, QBuffer& download)>;
/// Replies by the start of a command line, the first that fits; "%pasv" and "%port" name the data listener.
using Replies = QList<QPair<QByteArray, QByteArray>>;

const QList<QByteArray> LoginLines{"USER u", "PASS p", "OPTS UTF8 ON"};

QList<QByteArray> afterLogin(const QList<QByteArray>& lines)
{
    return LoginLines + lines;
}

/**
 * The data side of a scripted server: serves the row's bytes on each connection, or takes what an upload sends
 * when it has none to serve, and completes the command on the control connection once the transfer was asked
 * for and its data connection has closed.
 */
class ScriptedData : public QObject
{
public:
    ScriptedData(ScriptedFtpServer& control, QByteArray served)
        : m_control(control)
        , m_served(std::move(served))
    {
        m_listener.listen(QHostAddress::LocalHost, 0);
        connect(&m_listener, &QTcpServer::newConnection, this, &ScriptedData::serve);
    }
    quint16 port() const { return m_listener.serverPort(); }
    /// The control connection got a transfer command; its completion follows its preliminary reply.
    void transferAsked()
    {
        QTimer::singleShot(0, this, [this] {
            m_asked = true;
            complete();
        });
    }
    QByteArray received;

private:
    void serve()
    {
        QTcpSocket* socket = m_listener.nextPendingConnection();
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            m_closed = true;
            complete();
        });
        if (m_served.isEmpty()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received += socket->readAll(); });
            return;
        }
        socket->write(m_served);
        socket->disconnectFromHost();
    }
    void complete()
    {
        if (!m_asked || !m_closed || !m_control.control())
            return;
        m_asked = m_closed = false;
        m_control.control()->write("226 done\r\n");
    }

    ScriptedFtpServer& m_control;
    QByteArray m_served;
    QTcpServer m_listener;
    bool m_asked = false;
    bool m_closed = false;
};
} // namespace

Q_DECLARE_METATYPE(QueueCommands)

void TestQFtp::repliesDecideTheCommand_data()
{
    QTest::addColumn<QueueCommands>("queue");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QList<QByteArray>>("sent");
    QTest::addColumn<int>("started");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("serverGot");
    QTest::addColumn<QByteArray>("deviceGot");
    QTest::addColumn<QStringList>("names");

    const auto login = [](QFtp& ftp) { ftp.login(QStringLiteral("u"), QStringLiteral("p")); };
    // A log-in and one command of the row's kind.
    const auto putting = [login](bool replace) {
        return QueueCommands([login, replace](QFtp& ftp, QBuffer& upload, QBuffer&) {
            login(ftp);
            ftp.put(&upload, QStringLiteral("f"), replace);
        });
    };
    const auto getting = [login] {
        return QueueCommands([login](QFtp& ftp, QBuffer&, QBuffer& download) {
            login(ftp);
            ftp.get(QStringLiteral("f"), &download);
        });
    };
    const auto listingOf = [login](const QString& dir) {
        return QueueCommands([login, dir](QFtp& ftp, QBuffer&, QBuffer&) {
            login(ftp);
            ftp.list(dir);
        });
    };
    const auto changingTo = [login] {
        return QueueCommands([login](QFtp& ftp, QBuffer&, QBuffer&) {
            login(ftp);
            ftp.cd(QStringLiteral("/x"));
        });
    };
    const QByteArray upload = pattern(3000, 'u');
    const QByteArray served = pattern(500, 's');
    const QByteArray entry = "-rw-r--r-- 1 u g 42 Jan 05  2019 a.exr\r\n";
    const QString fine = QStringLiteral("Unknown error");
    const QByteArray none;
    const QStringList noNames;
    const Replies pasv{{"PASV", "227 Entering Passive Mode (%pasv)\r\n"}};

    QTest::addRow("null user and password: the anonymous convention")
        << QueueCommands([](QFtp& ftp, QBuffer&, QBuffer&) { ftp.login(); }) << Replies() << none
        << QList<QByteArray>{"USER anonymous", "PASS anonymous@", "OPTS UTF8 ON"} << 2 << fine << none << none
        << noNames;
    QTest::addRow("empty user and password go as they are")
        << QueueCommands([](QFtp& ftp, QBuffer&, QBuffer&) { ftp.login(QLatin1String(""), QLatin1String("")); })
        << Replies() << none << QList<QByteArray>{"USER ", "PASS ", "OPTS UTF8 ON"} << 2 << fine << none << none
        << noNames;
    // Kept: a server that is in UTF-8 always and knows no such option still takes the login.
    QTest::addRow("refused OPTS UTF8 ON")
        << QueueCommands([login](QFtp& ftp, QBuffer&, QBuffer&) { login(ftp); })
        << Replies{{"OPTS", "501 Invalid argument\r\n"}} << none << LoginLines << 2 << fine << none << none << noNames;
    QTest::addRow("transfer mode set without traffic") << QueueCommands([login](QFtp& ftp, QBuffer&, QBuffer&) {
        login(ftp);
        ftp.setTransferMode(QFtp::Active);
    }) << Replies() << none << LoginLines << 3 << fine << none
                                                       << none << noNames;
    QTest::addRow("the mode applies to commands queued after it")
        << QueueCommands([login](QFtp& ftp, QBuffer&, QBuffer&) {
               login(ftp);
               ftp.list(QStringLiteral("/a"));
               ftp.setTransferMode(QFtp::Active);
               ftp.list(QStringLiteral("/b"));
           })
        << (pasv + Replies{{"LIST /a", "150 here\r\n"}, {"LIST /b", "550 No such folder\r\n"}}) << entry
        << afterLogin({"TYPE A", "PASV", "LIST /a", "TYPE A", "PORT", "LIST /b"}) << 5
        << QStringLiteral("Listing directory failed:\nNo such folder") << none << none
        << QStringList{QStringLiteral("a.exr")};
    QTest::addRow("first of three fails: the others never start")
        << QueueCommands([login](QFtp& ftp, QBuffer&, QBuffer&) {
               login(ftp);
               ftp.cd(QStringLiteral("/x"));
               ftp.mkdir(QStringLiteral("a"));
               ftp.mkdir(QStringLiteral("b"));
           })
        << Replies{{"CWD", "550 No such folder\r\n"}} << none << afterLogin({"CWD /x"}) << 3
        << QStringLiteral("Changing directory failed:\nNo such folder") << none << none << noNames;
    QTest::addRow("a line without a marker inside a multi-line reply is kept whole")
        << changingTo() << Replies{{"CWD", "550-first\r\n middle\r\n550 last\r\n"}} << none << afterLogin({"CWD /x"})
        << 3 << QStringLiteral("Changing directory failed:\nfirst\r\n middle\r\nlast") << none << none << noNames;
    QTest::addRow("a download restarts at the local size")
        << getting() << (pasv + Replies{{"SIZE", "213 1500\r\n"}, {"RETR", "150 here\r\n"}}) << served
        << afterLogin({"TYPE I", "REST 1000", "SIZE f", "PASV", "RETR f"}) << 3 << fine << none << served << noNames;
    QTest::addRow("a refused SIZE does not fail a download")
        << getting() << (pasv + Replies{{"SIZE", "500 Unknown command\r\n"}, {"RETR", "150 here\r\n"}}) << served
        << afterLogin({"TYPE I", "REST 1000", "SIZE f", "PASV", "RETR f"}) << 3 << fine << none << served << noNames;
    QTest::addRow("a refused ALLO does not fail an upload")
        << putting(true)
        << (pasv + Replies{{"SIZE", "213 0\r\n"}, {"ALLO", "502 Not implemented\r\n"}, {"STOR", "150 go\r\n"}}) << none
        << afterLogin({"TYPE I", "SIZE f", "PASV", "ALLO 3000", "STOR f"}) << 3 << fine << upload << none << noNames;
    QTest::addRow("an append continues after what the server holds")
        << putting(false) << (pasv + Replies{{"SIZE", "213 400\r\n"}, {"APPE", "150 go\r\n"}}) << none
        << afterLogin({"TYPE I", "SIZE f", "PASV", "ALLO 3000", "APPE f"}) << 3 << fine << upload.mid(400) << none
        << noNames;
    QTest::addRow("550 to an append's SIZE sends the whole file")
        << putting(false) << (pasv + Replies{{"SIZE", "550 No such file\r\n"}, {"APPE", "150 go\r\n"}}) << none
        << afterLogin({"TYPE I", "SIZE f", "PASV", "ALLO 3000", "APPE f"}) << 3 << fine << upload << none << noNames;
    QTest::addRow("a store sends the whole file whatever the server holds")
        << putting(true) << (pasv + Replies{{"SIZE", "213 400\r\n"}, {"STOR", "150 go\r\n"}}) << none
        << afterLogin({"TYPE I", "SIZE f", "PASV", "ALLO 3000", "STOR f"}) << 3 << fine << upload << none << noNames;
    QTest::addRow("an empty file closes the data connection at once")
        << QueueCommands([login](QFtp& ftp, QBuffer& upload, QBuffer&) {
               login(ftp);
               upload.close();
               upload.setData(QByteArray());
               upload.open(QIODevice::ReadOnly);
               ftp.put(&upload, QStringLiteral("f"), true);
           })
        << (pasv + Replies{{"SIZE", "550 No such file\r\n"}, {"STOR", "150 go\r\n"}}) << none
        << afterLogin({"TYPE I", "SIZE f", "PASV", "ALLO 0", "STOR f"}) << 3 << fine << none << none << noNames;
    QTest::addRow("a listing that names a missing path fails with its line")
        << listingOf(QStringLiteral("/x")) << (pasv + Replies{{"LIST", "150 here\r\n"}})
        << QByteArray("ls: /x: No such file or directory\r\n") << afterLogin({"TYPE A", "PASV", "LIST /x"}) << 3
        << QStringLiteral("Listing directory failed:\nls: /x: No such file or directory\r\n") << none << none
        << noNames;
    QTest::addRow("a last listing line without its line end is lost")
        << listingOf(QString()) << (pasv + Replies{{"LIST", "150 here\r\n"}})
        << (entry + "-rw-r--r-- 1 u g 7 Jan 05  2019 b.exr") << afterLogin({"TYPE A", "PASV", "LIST"}) << 3 << fine
        << none << none << QStringList{QStringLiteral("a.exr")};
    QTest::addRow("229: the data connection goes to the control peer on its port")
        << listingOf(QString())
        << Replies{{"PASV", "229 Entering Extended Passive Mode (|||%port|)\r\n"}, {"LIST", "150 here\r\n"}} << entry
        << afterLogin({"TYPE A", "PASV", "LIST"}) << 3 << fine << none << none << QStringList{QStringLiteral("a.exr")};
}

void TestQFtp::repliesDecideTheCommand()
{
    QFETCH(QueueCommands, queue);
    QFETCH(Replies, replies);
    QFETCH(QByteArray, served);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(int, started);
    QFETCH(QString, error);
    QFETCH(QByteArray, serverGot);
    QFETCH(QByteArray, deviceGot);
    QFETCH(QStringList, names);

    const Replies login{{"USER", "331 Password please\r\n"}, {"PASS", "230 in\r\n"}};
    std::unique_ptr<ScriptedData> data;
    ScriptedFtpServer control([&](const QByteArray& line) -> QByteArray {
        for (const auto& [start, reply] : replies + login) {
            if (line.startsWith(start)) {
                if (reply.startsWith("150"))
                    data->transferAsked();
                const quint16 port = data->port();
                return QByteArray(reply)
                    .replace("%pasv", QStringLiteral("127,0,0,1,%1,%2").arg(port / 256).arg(port % 256).toLatin1())
                    .replace("%port", QByteArray::number(port));
            }
        }
        return "200 ok\r\n";
    });
    data = std::make_unique<ScriptedData>(control, served);
    QVERIFY(control.listen());

    QFtp ftp;
    QSignalSpy startedIds(&ftp, &QFtp::commandStarted);
    QSignalSpy finished(&ftp, &QFtp::commandFinished);
    QStringList listed;
    connect(&ftp, &QFtp::listInfo, this, [&listed](const QUrlInfo& info) { listed << info.name(); });
    QBuffer upload;
    upload.setData(pattern(3000, 'u'));
    upload.open(QIODevice::ReadOnly);
    QBuffer download;
    download.setData(pattern(1000, 'd'));
    download.open(QIODevice::WriteOnly | QIODevice::Append);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), control.port());
    queue(ftp, upload, download);
    // Nothing starts before control returns to the event loop: the caller has every id first.
    QCOMPARE(startedIds.count(), 0);
    bool failed = !error.isEmpty();
    QVERIFY(waitDone(ftp, &failed));

    QList<QByteArray> lines = control.lines;
    for (QByteArray& line : lines) {
        if (line.startsWith("PORT "))
            line = "PORT"; // its address and port are the client's
    }
    QCOMPARE(lines, sent);
    QCOMPARE(failed, error != QLatin1String("Unknown error"));
    QCOMPARE(ftp.errorString(), error);
    // Every command that started was reported, and no other.
    QCOMPARE(startedIds.count(), started);
    QCOMPARE(finished.count(), started);
    QCOMPARE(finished.last().at(1).toBool(), failed);
    QCOMPARE(data->received, serverGot);
    QCOMPARE(download.data().mid(1000), deviceGot);
    QCOMPARE(listed, names);
}

void TestQFtp::refusedDataConnectionLeavesTheConnectionUsable()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    ScriptedFtpServer server([port](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("PASV"))
            return passiveReply(port);
        return "250 ok\r\n";
    });
    QVERIFY(server.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.list();
    bool failed = false;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY(failed);
    QCOMPARE(ftp.error(), QFtp::ConnectionRefused);
    QCOMPARE(ftp.errorString(), QStringLiteral("Listing directory failed:\nConnection refused for data connection"));
    // The connection that never opened is not waited for by the next command.
    ftp.cd(QStringLiteral("/next"));
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    QCOMPARE(server.lines.last(), QByteArray("CWD /next"));
}

void TestQFtp::commandWithoutAConnectionFails()
{
    QFtp ftp;
    ftp.cd(QStringLiteral("/x"));
    bool failed = false;
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY(failed);
    QCOMPARE(ftp.error(), QFtp::NotConnected);
    QCOMPARE(ftp.errorString(), QStringLiteral("Changing directory failed:\nNot connected"));
}

void TestQFtp::abortWithNothingQueuedSendsNothing()
{
    ScriptedFtpServer server(
        [](const QByteArray& line) -> QByteArray { return line.startsWith("USER") ? "230 in\r\n" : "250 ok\r\n"; });
    QVERIFY(server.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    bool failed = true;
    QVERIFY(waitDone(ftp, &failed));
    ftp.abort();
    ftp.cd(QStringLiteral("/next"));
    QVERIFY(waitDone(ftp, &failed));
    QVERIFY2(!failed, qPrintable(ftp.errorString()));
    QCOMPARE(server.lines, QList<QByteArray>({"USER u", "OPTS UTF8 ON", "CWD /next"}));
}

void TestQFtp::commandQueuedOnAFailureRuns()
{
    ScriptedFtpServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        return line == "CWD /x" ? "550 No such folder\r\n" : "250 ok\r\n";
    });
    QVERIFY(server.listen());
    QFtp ftp;
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    const int failing = ftp.cd(QStringLiteral("/x"));
    int retry = 0;
    connect(&ftp, &QFtp::commandFinished, this, [&](int id, bool error) {
        // A receiver of the failure queues what it still needs while the failed command is still first.
        if (id == failing && error)
            retry = ftp.cd(QStringLiteral("/y"));
    });
    QSignalSpy finished(&ftp, &QFtp::commandFinished);
    QTRY_VERIFY_WITH_TIMEOUT(retry != 0 && !finished.isEmpty() && finished.last().at(0).toInt() == retry, WaitMs);
    QCOMPARE(finished.last().at(1).toBool(), false);
    QCOMPARE(server.lines.last(), QByteArray("CWD /y"));
}

void TestQFtp::completionBeforeTheDataWaitsForIt_data()
{
    activeTransferWaitsForAConnectionAfterItsCompletion_data();
}

void TestQFtp::completionBeforeTheDataWaitsForIt()
{
    QFETCH(bool, listing);
    const QByteArray bytes = overtakenData(listing);
    QTcpServer data;
    QVERIFY(data.listen(QHostAddress::LocalHost, 0));
    const quint16 port = data.serverPort();
    QPointer<QTcpSocket> served;
    connect(&data, &QTcpServer::newConnection, this, [&] { served = data.nextPendingConnection(); });
    ScriptedFtpServer server([&](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER"))
            return "230 in\r\n";
        if (line.startsWith("PASV"))
            return passiveReply(port);
        if (line.startsWith("SIZE"))
            return "213 " + QByteArray::number(bytes.size()) + "\r\n";
        if (line.startsWith("RETR") || line.startsWith("LIST")) {
            // The completion overtakes the data, which the server sends only later.
            QTimer::singleShot(200, this, [&] {
                if (!served)
                    return;
                served->write(bytes);
                served->disconnectFromHost();
            });
            return "150 here\r\n226 done\r\n";
        }
        return "200 ok\r\n";
    });
    QVERIFY(server.listen());
    fetchesAllOf(server.port(), QFtp::Passive, bytes, listing);
}

KILN_TEST_GUILESS_MAIN(TestQFtp)
#include "TestQFtp.moc"
