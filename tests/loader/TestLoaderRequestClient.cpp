#include "CheckUpdateReply.h"
#include "HttpServer.h"
#include "LoaderFixture.h"
#include "TestAppFolder.h"
#include "kiln_http.h"
#include "kiln_httpmanager.h"
#include "kiln_httpparam.h"
#include "kiln_httpurl.h"
#include "kiln_testmain.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

#include <memory>

using localfarm::HttpRequest;
using localfarm::HttpResponse;
using localfarm::HttpServer;

class TestLoaderRequestClient final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void encodesParametersInNameOrder();
    void missingKeysStillSendTheirNames();
    void refusesRecordsWithoutRequest();
    void copiesShareOneCore();
    void secondCheckBeforeTickReplacesFirst();
    void urlTableGivesPaths();
    void dropsUnknownRequests();
    void answers_data();
    void answers();
    void unreachableServiceStoresNetworkCode();
    void brokenUrlTableLeavesPathsEmpty();

private:
    void setIni(const QString& key, const QString& value);
    bool waitForReply();
    /// Sends one check-update request and waits for its answer.
    bool checkAndWait();

    std::unique_ptr<TestAppFolder> m_app;
    HttpServer m_server;
    QByteArray m_answer;
    QMutex m_answerMutex;
};

void TestLoaderRequestClient::initTestCase()
{
    m_server.route("POST", "/check", [this](const HttpRequest&) {
        QMutexLocker lock(&m_answerMutex);
        return HttpResponse::json(m_answer);
    });
    m_server.route("GET", "/capi/v1/server/domain",
                   [](const HttpRequest&) { return HttpResponse::json("{\"ret\":0}"); });
    QVERIFY(m_server.start());
}

void TestLoaderRequestClient::init()
{
    m_app = std::make_unique<TestAppFolder>();
    QVERIFY(m_app->seedDataFile("kiln_loader.json"));
    CheckUpdateReply::reset();
    setIni("kiln.general/appid", "app 1");
    setIni("kiln.general/apptoken", "t&k=n");
    setIni("kiln.appversion/appversion", "4.0.10");
    setIni("kiln.appversion/guid1", "{G-1}");
    setIni("kiln.web/update", m_server.baseUrl() + "/check");
    setIni("kiln.web/server", m_server.baseUrl());
    QMutexLocker lock(&m_answerMutex);
    m_answer = "{\"ret\":201}";
}

void TestLoaderRequestClient::cleanup()
{
    m_app.reset();
}

void TestLoaderRequestClient::setIni(const QString& key, const QString& value)
{
    QSettings settings(m_app->iniFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

bool TestLoaderRequestClient::checkAndWait()
{
    kiln_http http;
    http.setDispatchInterval(20);
    kiln_httpparam param;
    param.checkUpdate("s", "win32", "4.0.10", QVariant());
    bool added = false;
    http.httpRequest(param, added);
    return added && waitForReply();
}

bool TestLoaderRequestClient::waitForReply()
{
    return QTest::qWaitFor([] { return CheckUpdateReply::instance().received; }, kiln_test::kEventBoundMs);
}

void TestLoaderRequestClient::encodesParametersInNameOrder()
{
    kiln_httpparam param;
    param.checkUpdate("{G-1}", "win32", "4.0.10", QVariant());
    QCOMPARE(param.getReq(), 4006);
    QCOMPARE(param.getReqMode(), 1);
    QCOMPARE(param.formatParams(), QByteArray("appguid=%7BG-1%7D&appid=app%201&apptoken=t%26k%3Dn&appversion=4.0.10"
                                              "&sid=%7BG-1%7D&sys=win32&ver=4.0.10"));
}

void TestLoaderRequestClient::missingKeysStillSendTheirNames()
{
    QFile::remove(m_app->iniFile());
    kiln_httpparam param;
    param.checkUpdate("s", "win32", "", QVariant());
    QCOMPARE(param.formatParams(), QByteArray("appguid=&appid=&apptoken=&appversion=&sid=s&sys=win32&ver="));
}

void TestLoaderRequestClient::refusesRecordsWithoutRequest()
{
    kiln_http http;
    bool added = true;
    http.httpRequest(kiln_httpparam(), added);
    QVERIFY(!added);
    QCOMPARE(http.manager()->waitingCount(), 0);
}

void TestLoaderRequestClient::copiesShareOneCore()
{
    kiln_httpparam original;
    const kiln_httpparam copy = original;
    original.checkUpdate("a", "b", "c", 7);
    QCOMPARE(copy.getReq(), 4006);
    QCOMPARE(copy.getUserData().toInt(), 7);
}

void TestLoaderRequestClient::secondCheckBeforeTickReplacesFirst()
{
    const int before = m_server.requestCount("/check");
    kiln_http http;
    http.setDispatchInterval(200);
    kiln_httpparam first;
    first.checkUpdate("first", "win32", "1", QVariant());
    kiln_httpparam second;
    second.checkUpdate("second", "win32", "1", QVariant());
    bool added = false;
    http.httpRequest(first, added);
    QVERIFY(added);
    http.httpRequest(second, added);
    QCOMPARE(http.manager()->waitingCount(), 1);
    QVERIFY(waitForReply());
    QTest::qWait(300);
    QCOMPARE(m_server.requestCount("/check") - before, 1);
    const HttpRequest sent = m_server.requests("/check").constLast();
    QCOMPARE(sent.param("sid"), QString("second"));
    QCOMPARE(sent.header("Content-Type"), QString("application/x-www-form-urlencoded"));
}

void TestLoaderRequestClient::urlTableGivesPaths()
{
    kiln_httpurl url;
    QCOMPARE(url.getUrl("4004"), m_server.baseUrl() + "/capi/v1/server/domain");
    QCOMPARE(url.getUrl("4006"), m_server.baseUrl() + "/check");
    QCOMPARE(url.getUrl("9999"), m_server.baseUrl() + "/");
}

void TestLoaderRequestClient::dropsUnknownRequests()
{
    kiln_httpmanager manager;
    kiln_httpparam param;
    param.checkUpdate("s", "win32", "1", QVariant());
    manager.slotAdd(param, 0); // only position -1 is valid
    QCOMPARE(manager.waitingCount(), 0);
    manager.slotAdd(param, -1);
    QCOMPARE(manager.waitingCount(), 1);
}

void TestLoaderRequestClient::answers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("ver");
    QTest::addColumn<int>("dataSize");
    QTest::addRow("update") << QByteArray(
        "{\"ret\":200,\"ver\":\"4.0.11\",\"data\":{\"url\":\"u\",\"info\":\"i\",\"md5\":\"m\"}}")
                            << 200 << "4.0.11" << 3;
    QTest::addRow("no update") << QByteArray("{\"ret\":201}") << 201 << "" << 0;
    QTest::addRow("ret as text") << QByteArray("{\"ret\":\"200\",\"ver\":\"5\"}") << 0 << "5" << 0;
    QTest::addRow("not json") << QByteArray("<html>busy</html>") << 0 << "" << 0;
    QTest::addRow("data not an object") << QByteArray("{\"ret\":200,\"data\":[1,2]}") << 200 << "" << 0;
}

void TestLoaderRequestClient::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(int, ret);
    QFETCH(QString, ver);
    QFETCH(int, dataSize);
    {
        QMutexLocker lock(&m_answerMutex);
        m_answer = body;
    }
    QVERIFY(checkAndWait());
    const CheckUpdateReply& reply = CheckUpdateReply::instance();
    QCOMPARE(reply.ret, ret);
    QCOMPARE(reply.ver, ver);
    QCOMPARE(reply.data.size(), dataSize);
}

void TestLoaderRequestClient::unreachableServiceStoresNetworkCode()
{
    const QString url = LoaderFixture::refusedUrl();
    setIni("kiln.web/update", url);
    QVERIFY(checkAndWait());
    QCOMPARE(CheckUpdateReply::instance().ret, int(QNetworkReply::ConnectionRefusedError));
    QVERIFY(CheckUpdateReply::instance().ver.isEmpty());
}

void TestLoaderRequestClient::brokenUrlTableLeavesPathsEmpty()
{
    QFile file(m_app->filePath("data/kiln_loader.json"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"api\": {\"4004\": ");
    file.close();
    kiln_httpurl url;
    QCOMPARE(url.getUrl("4004"), m_server.baseUrl() + "/");
}

KILN_TEST_GUILESS_MAIN(TestLoaderRequestClient)
#include "TestLoaderRequestClient.moc"
