// Hostile peers against localfarm's storage server: each is refused without a crash, without changing what the
// server owns and without a file outside the storage.

#include "TarnTestSupport.h"

#include "kiln_testmain.h"

#include "LocalFarm.h"
#include "TarnCcc.h"
#include "TarnMessage.h"
#include "TarnStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarn_test;

namespace {

using Params = QMap<QString, QString>;

bool sendTask(TarnTestClient& client, const Params& task)
{
    return TARN::TarnBase::send(client.socket(), TARN::TaskParam, TARN::TarnBase::serializeParam(task));
}

/// Whether the server ended the connection (a receive fails instead of waiting).
bool connectionEnded(TarnTestClient& client)
{
    const int timeout = kiln_test::kEventBoundMs;
    UDT::setsockopt(client.socket(), 0, UDT_RCVTIMEO, &timeout, sizeof timeout);
    char byte = 0;
    return UDT::recv(client.socket(), &byte, 1, 0) == UDT::ERROR
           && UDT::getlasterror().getErrorCode() != CUDTException::ETIMEOUT;
}

Params common(const Params& extra)
{
    Params task{{QStringLiteral("rootPath"), QStringLiteral("/studio_alice")},
                {QStringLiteral("userName"), QStringLiteral("alice")},
                {QStringLiteral("appKey"), QStringLiteral("AMF")},
                {QStringLiteral("appVersion"), QStringLiteral("4.0.0")}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        task.insert(it.key(), it.value());
    return task;
}

} // namespace

class TestTarnHostile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void brokenFramesEndTheConnection_data();
    void brokenFramesEndTheConnection();
    void hostOwnedKeysStayTheHosts();
    void givenBackConnectionStaysAServer();
    void cancelRemovesOnlyItsOwnCache();
    void badNamesAreRefused_data();
    void badNamesAreRefused();
    void machineAddressCannotNameAPath();
    void modeNameWithAPathIsRefused();

private:
    localfarm::LocalFarm m_farm;
    QString m_user;
    QTemporaryDir m_outside;
};

void TestTarnHostile::initTestCase()
{
    QVERIFY(m_farm.startTarnStorage(0));
}

void TestTarnHostile::init()
{
    QDir(m_farm.tarnStorage().userFolder(QStringLiteral("alice"))).removeRecursively();
    m_user = m_farm.tarnStorage().userFolder(QStringLiteral("alice"));
}

void TestTarnHostile::brokenFramesEndTheConnection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QTest::addRow("oversize length") << QByteArray("000000000005999999999") + "999"
                                     << QStringLiteral("recv 5 head len[0] error.");
    QTest::addRow("above the cap") << QByteArray("000000000005000100000000")
                                   << QStringLiteral("recv 5 head len[100000000] error.");
    QTest::addRow("bad json") << QByteArray("000000000005000000000005{nope")
                              << QStringLiteral("respond: not found operator [].");
    QTest::addRow("wrong type") << QByteArray("000000000009000000000002{}")
                                << QStringLiteral("recv 5 head[000000000009] error.");
}

void TestTarnHostile::brokenFramesEndTheConnection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    LogCapture log;
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(UdtPair::sendRaw(client.socket(), bytes));
    QVERIFY(connectionEnded(client));
    QVERIFY2(log.contains(line), qPrintable(log.lines().join(QLatin1Char('\n'))));

    // The server goes on serving others.
    TarnTestClient next;
    QVERIFY(next.connect(m_farm.tarnStorage().port()));
    QVERIFY(next.createDir(QStringLiteral("still")));
}

void TestTarnHostile::hostOwnedKeysStayTheHosts()
{
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(sendTask(client, common({{QStringLiteral("operator"), QStringLiteral("createDir")},
                                     {QStringLiteral("destPath"), QStringLiteral("made")},
                                     {QStringLiteral("mountPath"), m_outside.path()},
                                     {QStringLiteral("appPath"), QStringLiteral("kiln:/")},
                                     {QStringLiteral("endPoint"), QStringLiteral("client")},
                                     {QStringLiteral("serverSocket"), QStringLiteral("-1")},
                                     {QStringLiteral("total"), QStringLiteral("4096")},
                                     {QStringLiteral("offset"), QStringLiteral("8192")}})));
    QString ack;
    QVERIFY(TARN::TarnBase::recv(client.socket(), TARN::TaskParamAck, ack));
    QCOMPARE(TARN::TarnBase::unSerializeParam(ack).value(QStringLiteral("ackRespond")), QStringLiteral("true"));
    QVERIFY(QFileInfo(m_user + QStringLiteral("/made")).isDir());
    QVERIFY(QDir(m_outside.path()).isEmpty());
    // Still a server on the same socket.
    QVERIFY(client.createDir(QStringLiteral("again")));
}

void TestTarnHostile::givenBackConnectionStaysAServer()
{
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    // "return" with the keys that would turn a server into a client writing through the peer's numbers.
    QVERIFY(sendTask(client, {{QStringLiteral("operator"), QStringLiteral("return")},
                              {QStringLiteral("endPoint"), QStringLiteral("client")},
                              {QStringLiteral("total"), QStringLiteral("4096")},
                              {QStringLiteral("offset"), QStringLiteral("8192")},
                              {QStringLiteral("clientSocket"), QString::number(client.socket())}}));
    QVERIFY(client.greet());
    QDir().mkpath(m_user + QStringLiteral("/l"));
    QList<QMap<QString, QString>> pages;
    QVERIFY(client.list(QStringLiteral("l"), pages));
    QCOMPARE(pages.size(), 1);
}

void TestTarnHostile::cancelRemovesOnlyItsOwnCache()
{
    const QString victim = m_outside.filePath(QStringLiteral("victim.txt"));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(sendTask(client, common({{QStringLiteral("operator"), QStringLiteral("upload")},
                                     {QStringLiteral("fileName"), QStringLiteral("u.bin")},
                                     {QStringLiteral("destPath"), QStringLiteral("c")},
                                     {QStringLiteral("bVerify"), QStringLiteral("false")},
                                     {QStringLiteral("bReplace"), QStringLiteral("false")},
                                     {QStringLiteral("mac"), QStringLiteral("a1b2c3d4e5f6")},
                                     {QStringLiteral("fileSize"), QStringLiteral("1000000")},
                                     {QStringLiteral("mtime"), QStringLiteral("0")},
                                     {QStringLiteral("tmpFilePath"), victim}})));
    QString ack;
    QVERIFY(TARN::TarnBase::recv(client.socket(), TARN::TaskParamAck, ack));
    // More than the file stream buffers, so bytes reach the disk.
    QVERIFY(UdtPair::sendRaw(client.socket(), QByteArray(200000, 'x')));
    const QString cache = m_user + QStringLiteral("/c/u.bin.a1b2c3d4e5f6.TARN.cache");
    QTRY_VERIFY(QFileInfo(cache).size() > 0);

    TARN_CCC::TarnCcc* control = nullptr;
    int size = sizeof control;
    QVERIFY(UDT::getsockopt(client.socket(), 0, UDT_CC, &control, &size) != UDT::ERROR && control);
    control->cancel();
    // Commands ride on traffic: keep some bytes moving until the server acted.
    QTRY_VERIFY_WITH_TIMEOUT((UdtPair::sendRaw(client.socket(), QByteArray(100, 'y')), !QFileInfo::exists(cache)),
                             10000);
    QVERIFY(QFile::exists(victim));
}

void TestTarnHostile::badNamesAreRefused_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folder");
    QTest::addRow("upload up the tree") << QStringLiteral("upload") << QStringLiteral("../../escape.txt")
                                        << QStringLiteral("d");
    QTest::addRow("upload dot-dot name") << QStringLiteral("upload") << QStringLiteral("..") << QStringLiteral("d");
    QTest::addRow("upload folder up") << QStringLiteral("upload") << QStringLiteral("e.txt")
                                      << QStringLiteral("../../..");
    QTest::addRow("upload backslashes") << QStringLiteral("upload") << QStringLiteral("..\\..\\e.txt")
                                        << QStringLiteral("d");
    QTest::addRow("download up the tree")
        << QStringLiteral("download") << QStringLiteral("../../../etc/passwd") << QStringLiteral("d");
    QTest::addRow("download empty name") << QStringLiteral("download") << QString() << QStringLiteral("d");
}

void TestTarnHostile::badNamesAreRefused()
{
    QFETCH(QString, op);
    QFETCH(QString, fileName);
    QFETCH(QString, folder);
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    const QString folderKey = op == QLatin1String("upload") ? QStringLiteral("destPath") : QStringLiteral("srcPath");
    QVERIFY(sendTask(client, common({{QStringLiteral("operator"), op},
                                     {QStringLiteral("fileName"), fileName},
                                     {folderKey, folder},
                                     {QStringLiteral("bVerify"), QStringLiteral("false")},
                                     {QStringLiteral("fileSize"), QStringLiteral("3")},
                                     {QStringLiteral("offset"), QStringLiteral("0")}})));
    QVERIFY(connectionEnded(client));
    const QString mount = m_farm.tarnStorage().mountPath();
    QVERIFY(!QFileInfo::exists(mount + QStringLiteral("/escape.txt")));
    QVERIFY(!QFileInfo::exists(mount + QStringLiteral("/e.txt")));
    QVERIFY(!QFileInfo::exists(QFileInfo(mount).path() + QStringLiteral("/e.txt")));
}

void TestTarnHostile::machineAddressCannotNameAPath()
{
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(sendTask(client, common({{QStringLiteral("operator"), QStringLiteral("upload")},
                                     {QStringLiteral("fileName"), QStringLiteral("m.bin")},
                                     {QStringLiteral("destPath"), QStringLiteral("m")},
                                     {QStringLiteral("bVerify"), QStringLiteral("false")},
                                     {QStringLiteral("mac"), QStringLiteral("/../../../../mac")},
                                     {QStringLiteral("fileSize"), QStringLiteral("1000000")},
                                     {QStringLiteral("mtime"), QStringLiteral("0")}})));
    QString ack;
    QVERIFY(TARN::TarnBase::recv(client.socket(), TARN::TaskParamAck, ack));
    QVERIFY(UdtPair::sendRaw(client.socket(), QByteArray(200000, 'x')));
    // The address is not twelve hexadecimal digits: the cache is named without it, beside the target.
    QTRY_VERIFY(QFileInfo(m_user + QStringLiteral("/m/m.bin.TARN.cache")).size() > 0);
    QCOMPARE(QDir(m_user + QStringLiteral("/m")).entryList(QDir::Files),
             QStringList{QStringLiteral("m.bin.TARN.cache")});
}

void TestTarnHostile::modeNameWithAPathIsRefused()
{
    LogCapture log;
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    TARN_CCC::TarnCcc* control = nullptr;
    int size = sizeof control;
    QVERIFY(UDT::getsockopt(client.socket(), 0, UDT_CC, &control, &size) != UDT::ERROR && control);
    control->setRemoteMode(QStringLiteral("../../tmp/evil"), -1.0, -1.0);
    QTRY_VERIFY_WITH_TIMEOUT(
        (client.createDir(QStringLiteral("traffic")),
         log.contains(QStringLiteral("try change mode to ../../tmp/evil, change mode to default."))),
        10000);
    QVERIFY(!log.contains(QStringLiteral("evil.so")));
}

KILN_TEST_GUILESS_MAIN(TestTarnHostile)
#include "TestTarnHostile.moc"
