// Listings, folder creation and the server's path rules against localfarm's storage server.

#include "TarnTestSupport.h"

#include "kiln_testmain.h"

#include "LocalFarm.h"
#include "TarnMessage.h"
#include "TarnStorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarn_test;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

QMap<QString, QString> merged(const QList<QMap<QString, QString>>& pages)
{
    QMap<QString, QString> all;
    for (const auto& page : pages)
        for (auto it = page.cbegin(); it != page.cend(); ++it)
            all.insert(it.key(), it.value());
    return all;
}

} // namespace

class TestTarnListing final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void pages_data();
    void pages();
    void treeWithHiddenEntriesAndLinks();
    void missingFolderIsNotAnswered();
    void createDir();
    void applicationFolders_data();
    void applicationFolders();
    void pathsOutsideTheStorage_data();
    void pathsOutsideTheStorage();
    void hostConfinesTheRoot_data();
    void hostConfinesTheRoot();

private:
    localfarm::LocalFarm m_farm;
    QString m_user;
    QTemporaryDir m_outside;
};

void TestTarnListing::initTestCase()
{
    QVERIFY(m_farm.startTarnStorage(0));
    touch(m_outside.filePath(QStringLiteral("secret.txt")));
}

void TestTarnListing::init()
{
    QDir(m_farm.tarnStorage().userFolder(QStringLiteral("alice"))).removeRecursively();
    m_user = m_farm.tarnStorage().userFolder(QStringLiteral("alice"));
}

void TestTarnListing::pages_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QList<int>>("pageSizes");
    QTest::addRow("empty") << 0 << QList<int>{0};
    QTest::addRow("99") << 99 << QList<int>{99};
    QTest::addRow("100") << 100 << QList<int>{100, 0};
    QTest::addRow("101") << 101 << QList<int>{100, 1};
    QTest::addRow("250") << 250 << QList<int>{100, 101, 49};
}

void TestTarnListing::pages()
{
    QFETCH(int, files);
    QFETCH(QList<int>, pageSizes);
    QDir().mkpath(m_user + QStringLiteral("/frames"));
    for (int i = 0; i < files; ++i)
        touch(m_user + QStringLiteral("/frames/f%1.exr").arg(i, 4, 10, QLatin1Char('0')));
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QList<QMap<QString, QString>> pages;
    QVERIFY(client.list(QStringLiteral("frames"), pages));
    QList<int> sizes;
    for (const auto& page : pages)
        sizes << page.size();
    QCOMPARE(sizes, pageSizes);
    const QMap<QString, QString> all = merged(pages);
    QCOMPARE(all.size(), files);
    if (files > 0)
        QCOMPARE(all.value(QStringLiteral("/f0000.exr")), QStringLiteral("file"));
}

void TestTarnListing::treeWithHiddenEntriesAndLinks()
{
    const QString root = m_user + QStringLiteral("/job");
    touch(root + QStringLiteral("/a/b/c/deep.exr"));
    touch(root + QStringLiteral("/top.exr"));
    touch(root + QStringLiteral("/.hidden"));
    touch(root + QStringLiteral("/.cache/x.exr"));
    QVERIFY(QFile::link(root + QStringLiteral("/a"), root + QStringLiteral("/a/b/loop")));
    QVERIFY(QFile::link(m_outside.path(), root + QStringLiteral("/escape")));
    QVERIFY(QFile::link(root + QStringLiteral("/nowhere"), root + QStringLiteral("/dangling")));
    QVERIFY(QFile::link(root + QStringLiteral("/top.exr"), root + QStringLiteral("/a/alias.exr")));

    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QList<QMap<QString, QString>> pages;
    QVERIFY(client.list(QStringLiteral("/job/"), pages));
    const QMap<QString, QString> expected{
        {QStringLiteral("/top.exr"), QStringLiteral("file")},       {QStringLiteral("/a"), QStringLiteral("dir")},
        {QStringLiteral("/a/alias.exr"), QStringLiteral("file")},   {QStringLiteral("/a/b"), QStringLiteral("dir")},
        {QStringLiteral("/a/b/loop"), QStringLiteral("dir")},       {QStringLiteral("/a/b/c"), QStringLiteral("dir")},
        {QStringLiteral("/a/b/c/deep.exr"), QStringLiteral("file")}};
    QCOMPARE(merged(pages), expected);
}

void TestTarnListing::missingFolderIsNotAnswered()
{
    LogCapture log;
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QList<QMap<QString, QString>> pages;
    QVERIFY(!client.list(QStringLiteral("nothing/here"), pages));
    QVERIFY(pages.isEmpty());
    QVERIFY(log.contains(QStringLiteral("listRespond: dir ") + m_user + QStringLiteral("/nothing/here is not exist.")));
    QVERIFY(log.contains(QStringLiteral("listRequest: recv TaskParamAck failed.")));
}

void TestTarnListing::createDir()
{
    TarnTestClient client;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QVERIFY(client.createDir(QStringLiteral("/p/q/r")));
    QVERIFY(QFileInfo(m_user + QStringLiteral("/p/q/r")).isDir());
    QVERIFY(client.createDir(QStringLiteral("p/q"))); // an existing folder is fine

    LogCapture log;
    client.appKey = QStringLiteral("k3");
    QVERIFY(!client.createDir(QStringLiteral("x")));
    QVERIFY(log.contains(QStringLiteral("createDirRespond: get path of app [k3] failed.")));
    QVERIFY(!QFileInfo::exists(m_user + QStringLiteral("/x")));
}

void TestTarnListing::applicationFolders_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("folder");
    QTest::addRow("second") << QStringLiteral("k1:/a%k2:/b") << QStringLiteral("k2") << QStringLiteral("/b");
    QTest::addRow("unknown") << QStringLiteral("k1:/a%k2:/b") << QStringLiteral("k3") << QString();
    QTest::addRow("later wins") << QStringLiteral("k1:/a%k1:/c") << QStringLiteral("k1") << QStringLiteral("/c");
    QTest::addRow("drive entry ignored") << QStringLiteral("k3:C:/x%k1:/a") << QStringLiteral("k3") << QString();
}

void TestTarnListing::applicationFolders()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, folder);
    TARN::TarnHandler2_0_0 handler;
    handler.setParam(QStringLiteral("appPath"), table);
    QCOMPARE(handler.getAppPath(key), folder);
}

void TestTarnListing::pathsOutsideTheStorage_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("rootPath");
    QTest::addColumn<QString>("folder");
    QTest::addRow("createDir up and out")
        << QStringLiteral("createDir") << QStringLiteral("/studio_alice") << QStringLiteral("../../../evil");
    QTest::addRow("root steps up") << QStringLiteral("createDir") << QStringLiteral("/studio_alice/../..")
                                   << QStringLiteral("evil");
    QTest::addRow("list up") << QStringLiteral("list") << QStringLiteral("/studio_alice") << QStringLiteral("../..");
    QTest::addRow("list through a link") << QStringLiteral("list") << QStringLiteral("/studio_alice")
                                         << QStringLiteral("out");
    QTest::addRow("download through a link")
        << QStringLiteral("download") << QStringLiteral("/studio_alice") << QStringLiteral("out");
    QTest::addRow("upload through a link")
        << QStringLiteral("upload") << QStringLiteral("/studio_alice") << QStringLiteral("out");
    QTest::addRow("createDir through a link")
        << QStringLiteral("createDir") << QStringLiteral("/studio_alice") << QStringLiteral("out/new");
}

void TestTarnListing::pathsOutsideTheStorage()
{
    QFETCH(QString, operation);
    QFETCH(QString, rootPath);
    QFETCH(QString, folder);
    QVERIFY(QFile::link(m_outside.path(), m_user + QStringLiteral("/out")));
    QTemporaryDir local;
    touch(local.filePath(QStringLiteral("secret.txt")));
    const QStringList before = QDir(m_outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    LogCapture log;
    TarnTestClient client;
    client.rootPath = rootPath;
    QVERIFY(client.connect(m_farm.tarnStorage().port()));
    QList<QMap<QString, QString>> pages;
    bool ok = true;
    if (operation == QLatin1String("createDir"))
        ok = client.createDir(folder);
    else if (operation == QLatin1String("list"))
        ok = client.list(folder, pages);
    else if (operation == QLatin1String("download"))
        ok = client.download(folder, QStringLiteral("secret.txt"), local.filePath(QStringLiteral("got")));
    else
        ok = client.upload(local.path(), QStringLiteral("secret.txt"), folder);
    QVERIFY(!ok);
    QVERIFY(pages.isEmpty());
    QVERIFY2(log.contains(QStringLiteral("is outside the storage.")), qPrintable(log.lines().join(QLatin1Char('\n'))));
    QCOMPARE(QDir(m_outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo::exists(local.filePath(QStringLiteral("got/secret.txt"))));
    QVERIFY(!QFileInfo::exists(m_farm.tarnStorage().mountPath() + QStringLiteral("/evil")));
}

void TestTarnListing::hostConfinesTheRoot_data()
{
    QTest::addColumn<QString>("rootPath");
    QTest::addColumn<bool>("served");
    QTest::addRow("own root") << QStringLiteral("/studio_bob") << true;
    QTest::addRow("below it") << QStringLiteral("/studio_bob/sub") << true;
    QTest::addRow("another user's") << QStringLiteral("/studio_alice") << false;
    QTest::addRow("a longer name") << QStringLiteral("/studio_bobby") << false;
}

void TestTarnListing::hostConfinesTheRoot()
{
    QFETCH(QString, rootPath);
    QFETCH(bool, served);
    QTemporaryDir mount;
    UdtPair pair;
    QVERIFY(pair.isValid());
    TARN::TarnHandler2_0_0 server;
    server.setParams({{QStringLiteral("endPoint"), QStringLiteral("server")},
                      {QStringLiteral("serverSocket"), QString::number(pair.second())},
                      {QStringLiteral("mountPath"), mount.path()},
                      {QStringLiteral("appPath"), QStringLiteral("AMF:/storage")},
                      {QStringLiteral("allowedRootPath"), QStringLiteral("/studio_bob")}});
    const QMap<QString, QString> task{{QStringLiteral("operator"), QStringLiteral("createDir")},
                                      {QStringLiteral("appKey"), QStringLiteral("AMF")},
                                      {QStringLiteral("rootPath"), rootPath},
                                      {QStringLiteral("destPath"), QStringLiteral("made")}};
    QVERIFY(TARN::TarnBase::send(pair.first(), TARN::TaskParam, TARN::TarnBase::serializeParam(task)));
    QCOMPARE(server.process(), served);
    QCOMPARE(QFileInfo(mount.path() + QStringLiteral("/storage") + rootPath + QStringLiteral("/made")).isDir(), served);
}

KILN_TEST_GUILESS_MAIN(TestTarnListing)
#include "TestTarnListing.moc"
