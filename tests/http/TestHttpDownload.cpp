#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "EngineFixture.h"
#include "HttpServer.h"
#include "kiln_testmain.h"

struct Done
{
    kiln_httpparam params;
    QByteArray bytes;
    QString path;
};

class TestHttpDownload final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void intoFolderWithDecodedName();
    void intoMemory();
    void failuresKeepGoodFile_data();
    void failuresKeepGoodFile();
    void unsafeNameRefused();
    void discardedRecordDoesNotStall();

private:
    kiln_httpparam download(const QString& url, const QString& dest, const QVariant& userData = QVariant());

    std::unique_ptr<EngineFixture> f;
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<Done> m_done;
};

void TestHttpDownload::init()
{
    f = std::make_unique<EngineFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_done.clear();
    connect(f->m_engine.get(), &kiln_http::sigDownloadDoneRep, this,
            [this](kiln_httpparam params, QByteArray bytes, QString path) {
                m_done.append({params, bytes, path});
            });
    f->m_farm.addFile("frame 0001.png", "PNGDATA");
    f->m_farm.addFile("good.bin", "NEW CONTENT");
}

void TestHttpDownload::cleanup()
{
    f.reset();
    m_dir.reset();
}

kiln_httpparam TestHttpDownload::download(const QString& url, const QString& dest, const QVariant& userData)
{
    kiln_httpparam p;
    p.downloadFile(url, dest, userData);
    f->m_engine->downloadRequest(p);
    return p;
}

void TestHttpDownload::intoFolderWithDecodedName()
{
    const QString dest = m_dir->path() + "/a/b/c";
    const kiln_httpparam p = download(f->m_farm.baseUrl() + "/files/frame%200001.png?x=1", dest, "mine");
    QTRY_COMPARE_WITH_TIMEOUT(m_done.size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(m_done.first().params.getParamUid(), p.getParamUid());
    QCOMPARE(m_done.first().params.getUserData().toString(), QString("mine"));
    QCOMPARE(m_done.first().path, dest + "/frame 0001.png");
    QVERIFY(m_done.first().bytes.isEmpty());
    QFile file(dest + "/frame 0001.png");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("PNGDATA"));
    QCOMPARE(QDir(dest).entryList(QDir::Files), QStringList{"frame 0001.png"});
}

void TestHttpDownload::intoMemory()
{
    download(f->m_farm.baseUrl() + "/files/good.bin", QString());
    download(f->m_farm.baseUrl() + "/files/frame%200001.png", QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_done.size(), 2, kiln_test::kEventBoundMs);
    QCOMPARE(m_done.at(0).bytes, QByteArray("NEW CONTENT"));
    QCOMPARE(m_done.at(1).bytes, QByteArray("PNGDATA"));
    QVERIFY(m_done.at(0).path.isEmpty());
}

void TestHttpDownload::failuresKeepGoodFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("fault");
    QTest::addRow("404") << "/files/missing/good.bin" << int(localfarm::HttpServer::Fault::None);
    QTest::addRow("302") << "/files/good.bin" << int(localfarm::HttpServer::Fault::Redirect302);
    QTest::addRow("500") << "/files/good.bin" << int(localfarm::HttpServer::Fault::Http500);
    QTest::addRow("truncated") << "/files/good.bin" << int(localfarm::HttpServer::Fault::TruncatedBody);
    QTest::addRow("closed") << "/files/good.bin" << int(localfarm::HttpServer::Fault::CloseWithoutReply);
}

void TestHttpDownload::failuresKeepGoodFile()
{
    QFETCH(QString, path);
    QFETCH(int, fault);
    f->m_farm.http().setFault(path, localfarm::HttpServer::Fault(fault));
    const QString target = m_dir->path() + "/good.bin";
    {
        QFile good(target);
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write("GOOD");
    }
    download(f->m_farm.baseUrl() + path, m_dir->path());
    QTRY_COMPARE_WITH_TIMEOUT(m_done.size(), 1, kiln_test::kEventBoundMs);
    QVERIFY(m_done.first().bytes.isEmpty());
    QVERIFY(m_done.first().path.isEmpty());
    QFile good(target);
    QVERIFY(good.open(QIODevice::ReadOnly));
    QCOMPARE(good.readAll(), QByteArray("GOOD"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"good.bin"});

    // A failed download into memory reports empty bytes as well.
    download(f->m_farm.baseUrl() + path, QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_done.size(), 2, kiln_test::kEventBoundMs);
    QVERIFY(m_done.at(1).bytes.isEmpty());
}

void TestHttpDownload::unsafeNameRefused()
{
    download(f->m_farm.baseUrl() + "/files/", m_dir->path());
    download(f->m_farm.baseUrl() + "/files/%2E%2E", m_dir->path() + "/in");
    download(f->m_farm.baseUrl() + "/files/a%2Fb", m_dir->path() + "/in");
    QTRY_COMPARE_WITH_TIMEOUT(m_done.size(), 3, kiln_test::kEventBoundMs);
    for (const Done& done : m_done) {
        QVERIFY(done.path.isEmpty());
        QVERIFY(done.bytes.isEmpty());
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestHttpDownload::discardedRecordDoesNotStall()
{
    kiln_httpparam notADownload;
    notADownload.getUserInfo(QVariant());
    f->m_engine->downloadRequest(notADownload);
    f->m_engine->downloadRequest(kiln_httpparam()); // invalid: never reaches the worker
    download(f->m_farm.baseUrl() + "/files/good.bin", QString(), "after");
    QTRY_COMPARE_WITH_TIMEOUT(m_done.size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(m_done.first().params.getUserData().toString(), QString("after"));
    QTest::qWait(100);
    QCOMPARE(m_done.size(), 1);
}

KILN_TEST_GUILESS_MAIN(TestHttpDownload)
#include "TestHttpDownload.moc"
