#include <QAbstractEventDispatcher>
#include <QJsonDocument>
#include <QtTest>

#include <vector>

#include "EngineFixture.h"
#include "HttpServer.h"
#include "kiln_httpreqrep.h"
#include "kiln_httpurl.h"
#include "kiln_testmain.h"

using localfarm::HttpServer;
using Fault = localfarm::HttpServer::Fault;

Q_DECLARE_METATYPE(HttpServer::Fault)

namespace {
// Messages come from the engine's threads as well.
QMutex g_warningsLock;
QStringList g_warnings;
QStringList g_kilnDebug; ///< "category: text" of debug messages of our own categories
QtMessageHandler g_previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        const QMutexLocker lock(&g_warningsLock);
        if (type == QtWarningMsg)
            g_warnings.append(message);
        if (type == QtDebugMsg && context.category && QByteArray(context.category).startsWith("kiln."))
            g_kilnDebug.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
    }
    g_previousHandler(type, context, message);
}

QStringList names(const localfarm::HttpRequest& request)
{
    QStringList result;
    for (const auto& pair : request.params)
        result << pair.first;
    return result;
}
} // namespace

class TestHttpEngine final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void invalidRecordRefused();
    void requestsCarryTokenOnlyAfterLogin();
    void builderArrivesAsBuilt_data();
    void builderArrivesAsBuilt();
    void queuedClassesWaitForLogin();
    void noRepeatAndPreLoginKeepNewest();
    void positionOutsideTheListIsRefused();
    void limitedClassHasFiveInFlight();
    void wrongTokenRefused();
    void faultsGiveErrorDocument_data();
    void faultsGiveErrorDocument();
    void closedConnectionRule();
    void closedConnectionsOverTheWire();
    void goneServiceCountsAgainstTheConnection_data();
    void goneServiceCountsAgainstTheConnection();
    void forgottenTokenLosesTheSession();
    void abortAnswersInFlight();
    void logoutWhileLoggedOutDropped();
    void logsNeverShowSecrets();
    void debugTraceOnlyWhenAskedFor_data();
    void debugTraceOnlyWhenAskedFor();
    void shutdownAnswersInFlight();
    void urlTable();
    void expiryTickRunsOnceWhileATimeOutIsSet();
    void checkerPollRunsOnceWhileAsked_data();
    void checkerPollRunsOnceWhileAsked();
    void replySignalOfEachRequest_data();
    void replySignalOfEachRequest();

private:
    std::unique_ptr<EngineFixture> f;
};

void TestHttpEngine::init()
{
    f = std::make_unique<EngineFixture>();
}

void TestHttpEngine::cleanup()
{
    f.reset();
}

void TestHttpEngine::invalidRecordRefused()
{
    QVERIFY(!f->file(kiln_httpparam()));
    kiln_httpparam valid;
    valid.getSubcenter(QVariant());
    QVERIFY(f->file(valid));
}

void TestHttpEngine::requestsCarryTokenOnlyAfterLogin()
{
    f->watch("subcenter", &kiln_http::sigSubcenterRep);
    kiln_httpparam before;
    before.getSubcenter(QVariant("mine"));
    f->file(before);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("subcenter").size(), 1, kiln_test::kEventBoundMs);
    const Answer answer = f->answers("subcenter").first();
    QCOMPARE(answer.params.getParamUid(), before.getParamUid());
    QCOMPARE(answer.params.getUserData().toString(), QString("mine"));
    QCOMPARE(answer.doc.value("ret").toInt(), 0);
    QVERIFY(answer.doc.value("data").toObject().contains("Local"));
    QVERIFY(!f->m_farm.http().requests("/capi/v1/server/domain").first().hasParam("token"));

    QVERIFY(f->login());
    f->watch("projects", &kiln_http::sigProjectListRep);
    kiln_httpparam projects;
    projects.getProjectList(QVariant());
    f->file(projects);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("projects").size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(f->answers("projects").first().doc.value("ret").toInt(), 0);
    const auto request = f->m_farm.http().requests("/api/web/v1/project/list").first();
    QCOMPARE(request.method, QString("GET"));
    QCOMPARE(request.param("username"), QString("demo"));
    QVERIFY(!request.param("token").isEmpty());
    QVERIFY(request.hasParam("client_id"));
    QCOMPARE(names(request),
             QStringList({"appguid", "appid", "apptoken", "appversion", "client_id", "token", "username"}));
    QCOMPARE(request.header("Content-Type"), QString("application/x-www-form-urlencoded"));
    // The caller's record never got the user's data.
    QVERIFY(f->answers("projects").first().params.getClientId().isEmpty());
}

void TestHttpEngine::builderArrivesAsBuilt_data()
{
    QTest::addColumn<kiln_httpparam>("record");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("own");
    auto row = [](const char* name, std::function<void(kiln_httpparam&)> build, const char* method, const char* path,
                  QStringList own) {
        kiln_httpparam p;
        build(p);
        QTest::addRow("%s", name) << p << QString(method) << QString(path) << own;
    };
    row("getJobList",
        [](kiln_httpparam& p) {
            p.getJobList(2, 5, {{"status", "1"}}, {"id", "desc"}, QVariant());
        },
        "GET", "/api/web/v1/job/list",
        {"page", "page_size", "sort[0][field]", "sort[0][direction]", "conditions[status]"});
    row("stopJobs",
        [](kiln_httpparam& p) {
            p.stopJobs({"1", "2"}, QVariant());
        },
        "POST", "/api/web/v1/job/stop", {"job_id[0]", "job_id[1]"});
    row("getTaskList", [](kiln_httpparam& p) { p.getTaskList("J", 1, 9, {}, {}, QVariant()); }, "GET",
        "/api/web/v1/task/list", {"job_id", "job_info", "page", "page_size"});
    row("submitJob", [](kiln_httpparam& p) { p.submitJob("{\"a\":1}", "", QVariant()); }, "POST",
        "/api/web/v1/job/submit", {"company_user", "job"});
    row("asyncCheckFiles",
        [](kiln_httpparam& p) {
            p.asyncCheckFiles({{"/a", "1", "2", "x"}}, QVariant());
        },
        "POST", "/api/web/v1/file/async_check", {"files[0][id]", "files[0][path]", "files[0][size]", "files[0][time]"});
    row("checkFiles",
        [](kiln_httpparam& p) {
            p.checkFiles({{"/a", "1", "2", "x"}}, QVariant());
        },
        "POST", "/api/file/check", {"files[0][id]", "files[0][path]", "files[0][size]", "files[0][time]"});
    row("getAnnounce", [](kiln_httpparam& p) { p.getAnnounce(QVariant()); }, "GET", "/api.php", {"op"});
    row("setJobAccelerate", [](kiln_httpparam& p) { p.setJobAccelerate("J", 3, QVariant()); }, "POST",
        "/api/web/v1/job/accelerate", {"job_id", "number"});
    row("getUserInfo", [](kiln_httpparam& p) { p.getUserInfo(QVariant()); }, "GET", "/api/web/v1/user/info", {});
    row("checkUpdate", [](kiln_httpparam& p) { p.checkUpdate("g", "win32", "4.0.0", QVariant()); }, "POST",
        "/update/check", {"sid", "sys", "ver"});
}

void TestHttpEngine::builderArrivesAsBuilt()
{
    QFETCH(kiln_httpparam, record);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QStringList, own);
    QVERIFY(f->login());
    f->file(record);
    QTRY_COMPARE_WITH_TIMEOUT(f->m_farm.http().requestCount(path), 1, kiln_test::kEventBoundMs);
    const auto request = f->m_farm.http().requests(path).first();
    QCOMPARE(request.method, method);
    QStringList arrived = names(request);
    for (const char* extra : {"appguid", "appid", "apptoken", "appversion", "client_id", "token", "username"})
        arrived.removeOne(extra);
    if (path == "/update/check" || path == "/api.php")
        QVERIFY(request.hasParam("token")); // sent after log-in like any other request
    QCOMPARE(arrived, own);
}

void TestHttpEngine::queuedClassesWaitForLogin()
{
    f->watch("projects", &kiln_http::sigProjectListRep);
    kiln_httpparam projects;
    projects.getProjectList(QVariant());
    f->file(projects);
    QTest::qWait(150);
    QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/project/list"), 0);
    QVERIFY(f->login());
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("projects").size(), 1, kiln_test::kEventBoundMs);
    QVERIFY(f->m_farm.http().requests("/api/web/v1/project/list").first().hasParam("token"));
}

void TestHttpEngine::noRepeatAndPreLoginKeepNewest()
{
    QVERIFY(f->login());
    f->watch("jobs", &kiln_http::sigJobsRep);
    f->watch("subcenter", &kiln_http::sigSubcenterRep);
    f->m_engine->setDispatchInterval(400);
    QTest::qWait(50);
    kiln_httpparam older, newer, firstServers, secondServers;
    older.getJobList(1, 10, {}, {}, QVariant("older"));
    newer.getJobList(2, 10, {}, {}, QVariant("newer"));
    firstServers.getSubcenter(QVariant(1));
    secondServers.getSubcenter(QVariant(2));
    f->file(older);
    f->file(newer);
    f->file(firstServers);
    f->file(secondServers);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("jobs").size(), 1, kiln_test::kEventBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("subcenter").size(), 1, kiln_test::kEventBoundMs);
    QTest::qWait(900);
    QCOMPARE(f->answers("jobs").size(), 1);
    QCOMPARE(f->answers("jobs").first().params.getParamUid(), newer.getParamUid());
    QCOMPARE(f->m_farm.http().requests("/api/web/v1/job/list").first().param("page"), QString("2"));
    QCOMPARE(f->answers("subcenter").first().params.getUserData().toInt(), 2);
    QCOMPARE(f->m_farm.http().requestCount("/capi/v1/server/domain"), 1);
}

// A position outside the repeated list is refused whatever the record's class (the engine itself files at the end).
void TestHttpEngine::positionOutsideTheListIsRefused()
{
    f->watch("ad", &kiln_http::sigAdInfoRep);
    kiln_httpparam refused, filed;
    refused.getSubcenter(QVariant());
    filed.getAdInfo(QVariant());
    Q_EMIT f->m_engine->sigAddRequest(refused, 0);
    Q_EMIT f->m_engine->sigAddRequest(refused, -2);
    // Filed after the refused ones, on the same thread: once it is answered, they would have gone out too.
    QVERIFY(f->file(filed));
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("ad").size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(f->m_farm.http().requestCount("/capi/v1/server/domain"), 0);
}

void TestHttpEngine::limitedClassHasFiveInFlight()
{
    QVERIFY(f->login());
    f->watch("output", &kiln_http::sigFrameOutputRep);
    const QString path = "/api/web/v1/task/output_files";
    f->m_farm.http().setFault(path, Fault::Delay, 800);
    for (int i = 0; i < 8; ++i) {
        kiln_httpparam p;
        p.getTaskOutput(QString::number(i), {});
        f->file(p);
    }
    QTRY_COMPARE_WITH_TIMEOUT(f->m_farm.http().requestCount(path), 5, kiln_test::kEventBoundMs);
    QTest::qWait(300);
    QCOMPARE(f->m_farm.http().requestCount(path), 5);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("output").size(), 8, kiln_test::kEventBoundMs);
    QCOMPARE(f->m_farm.http().requestCount(path), 8);
    for (const Answer& a : f->answers("output"))
        QCOMPARE(a.doc.value("ret").toInt(), 0);
}

void TestHttpEngine::wrongTokenRefused()
{
    f->watch("info", &kiln_http::sigUserInfoRep);
    f->m_engine->setUserLoginData("demo", "demo123", "not-a-token", "id", QString());
    kiln_httpparam p;
    p.getUserInfo(QVariant());
    f->file(p);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("info").size(), 1, kiln_test::kEventBoundMs);
    QVERIFY(f->answers("info").first().doc.value("ret").toInt() != 0);
    QVERIFY(!f->answers("info").first().doc.value("msg").toString().isEmpty());
}

void TestHttpEngine::faultsGiveErrorDocument_data()
{
    QTest::addColumn<HttpServer::Fault>("fault");
    QTest::addRow("non-JSON") << Fault::NonJson;
    QTest::addRow("HTTP 500") << Fault::Http500;
    QTest::addRow("302") << Fault::Redirect302;
    QTest::addRow("truncated body") << Fault::TruncatedBody;
    QTest::addRow("closed without reply") << Fault::CloseWithoutReply;
}

void TestHttpEngine::faultsGiveErrorDocument()
{
    QFETCH(HttpServer::Fault, fault);
    QVERIFY(f->login());
    f->watch("info", &kiln_http::sigUserInfoRep);
    f->m_farm.http().setFault("/api/web/v1/user/info", fault);
    kiln_httpparam p;
    p.getUserInfo(QVariant("u"));
    f->file(p);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("info").size(), 1, kiln_test::kEventBoundMs);
    const Answer answer = f->answers("info").first();
    QCOMPARE(answer.params.getParamUid(), p.getParamUid());
    QVERIFY2(answer.doc.value("ret").toInt() != 0, QJsonDocument(answer.doc).toJson().constData());
    QVERIFY(!answer.doc.value("errMsg").toString().isEmpty());
    QTest::qWait(100);
    QCOMPARE(f->answers("info").size(), 1);
}

void TestHttpEngine::closedConnectionRule()
{
    // The counting rule itself, driven directly while no request runs.
    QSignalSpy lost(f->m_engine.get(), &kiln_http::sigHttpError);
    for (int i = 0; i < 10; ++i)
        f->m_engine->doWithErrorHttpRsp();
    QCOMPARE(lost.count(), 0);
    f->m_engine->doWithErrorHttpRsp();
    QCOMPARE(lost.count(), 1);
    f->m_engine->doWithErrorHttpRsp();
    QCOMPARE(lost.count(), 2);

    kiln_http* e = f->m_engine.get();
    // Clear: six successes while failures are pending, then one failure.
    for (int i = 0; i < 6; ++i)
        e->incSuccessTimes();
    e->doWithErrorHttpRsp();
    lost.clear();
    for (int i = 0; i < 5; ++i)
        e->doWithErrorHttpRsp();
    for (int i = 0; i < 6; ++i)
        e->incSuccessTimes();
    e->doWithErrorHttpRsp(); // clears the counts, itself included
    for (int i = 0; i < 10; ++i)
        e->doWithErrorHttpRsp();
    QCOMPARE(lost.count(), 0);
    e->doWithErrorHttpRsp();
    QCOMPARE(lost.count(), 1);
}

void TestHttpEngine::closedConnectionsOverTheWire()
{
    // Qt may repeat a request by itself on a closed kept-alive connection; the rule counts one failure per
    // request, as the engine sees them: the eleventh failed request raises the signal.
    QVERIFY(f->login());
    f->watch("info", &kiln_http::sigUserInfoRep);
    QSignalSpy lost(f->m_engine.get(), &kiln_http::sigHttpError);
    f->m_farm.http().setFault("/api/web/v1/user/info", Fault::CloseWithoutReply);
    for (int i = 0; i < 10; ++i) {
        kiln_httpparam p;
        p.getUserInfo(QVariant());
        f->file(p);
        QTRY_COMPARE_WITH_TIMEOUT(f->answers("info").size(), i + 1, kiln_test::kEventBoundMs);
    }
    for (const Answer& a : f->answers("info"))
        QVERIFY(a.doc.value("errMsg").toString().contains("closed", Qt::CaseInsensitive));
    QCOMPARE(lost.count(), 0);
    kiln_httpparam p;
    p.getUserInfo(QVariant());
    f->file(p);
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, kiln_test::kEventBoundMs);
}

void TestHttpEngine::goneServiceCountsAgainstTheConnection_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::addRow("service stopped: connections refused") << true;
    QTest::addRow("service drops every connection") << false;
}

void TestHttpEngine::goneServiceCountsAgainstTheConnection()
{
    // However the service went away, its failed requests reach the count; the limit is shortened to three.
    QFETCH(bool, stopped);
    QVERIFY(f->login());
    f->watch("info", &kiln_http::sigUserInfoRep);
    QSignalSpy lost(f->m_engine.get(), &kiln_http::sigHttpError);
    f->m_engine->setLostConnectionLimit(3);
    if (stopped)
        f->m_farm.stop();
    else
        f->m_farm.http().setFault("/api/web/v1/user/info", Fault::CloseWithoutReply);
    for (int i = 0; i < 3; ++i) {
        kiln_httpparam p;
        p.getUserInfo(QVariant());
        f->file(p);
        QTRY_COMPARE_WITH_TIMEOUT(f->answers("info").size(), i + 1, kiln_test::kEventBoundMs);
    }
    QCOMPARE(lost.count(), 0);
    kiln_httpparam fourth;
    fourth.getUserInfo(QVariant());
    f->file(fourth);
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, kiln_test::kEventBoundMs);
    QVERIFY(f->answers("info").last().doc.value("ret").toInt() != 0);
}

void TestHttpEngine::forgottenTokenLosesTheSession()
{
    // A service that forgot the session (restarted) refuses the token: the session is lost, not the connection.
    QVERIFY(f->login());
    f->watch("info", &kiln_http::sigUserInfoRep);
    QSignalSpy sessionLost(f->m_engine.get(), &kiln_http::sigSessionLost);
    QSignalSpy connectionLost(f->m_engine.get(), &kiln_http::sigHttpError);
    kiln_httpparam accepted;
    accepted.getUserInfo(QVariant());
    f->file(accepted);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("info").size(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(sessionLost.count(), 0);

    f->m_farm.forgetTokens();
    kiln_httpparam refused;
    refused.getUserInfo(QVariant());
    f->file(refused);
    QTRY_COMPARE_WITH_TIMEOUT(sessionLost.count(), 1, kiln_test::kEventBoundMs);
    QCOMPARE(f->answers("info").last().doc.value("ret").toInt(), kiln_http::kRefusedTokenRet);
    QCOMPARE(connectionLost.count(), 0);

    // A new log-in gives a token the service accepts again.
    const int logins = f->answers("login").size();
    f->login();
    QTRY_VERIFY_WITH_TIMEOUT(f->answers("login").size() > logins, kiln_test::kEventBoundMs);
    QCOMPARE(f->answers("login").last().doc.value("ret").toInt(), 0);
    kiln_httpparam again;
    again.getUserInfo(QVariant());
    f->file(again);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("info").size(), 3, kiln_test::kEventBoundMs);
    QCOMPARE(f->answers("info").last().doc.value("ret").toInt(), 0);
    QCOMPARE(sessionLost.count(), 1);
}

void TestHttpEngine::abortAnswersInFlight()
{
    QVERIFY(f->login());
    f->watch("info", &kiln_http::sigUserInfoRep);
    f->m_farm.http().setFault("/api/web/v1/user/info", Fault::NeverAnswer);
    kiln_httpparam p;
    p.getUserInfo(QVariant());
    f->file(p);
    QTRY_COMPARE_WITH_TIMEOUT(f->m_farm.http().requestCount("/api/web/v1/user/info"), 1, kiln_test::kEventBoundMs);
    QTest::qWait(50);
    {
        const QMutexLocker lock(&g_warningsLock);
        g_warnings.clear();
    }
    g_previousHandler = qInstallMessageHandler(collectWarnings);
    Q_EMIT f->m_engine->sigAbortReq(p.getParamUid());
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("info").size(), 1, kiln_test::kEventBoundMs);
    qInstallMessageHandler(g_previousHandler);
    const QMutexLocker lock(&g_warningsLock);
    QCOMPARE(f->answers("info").first().doc.value("ret").toInt(), int(QNetworkReply::OperationCanceledError));
    // The aborted reply is closed: reading it would only warn "QIODevice::read ...: device not open".
    QVERIFY2(g_warnings.filter(QStringLiteral("not open")).isEmpty(), qPrintable(g_warnings.join('\n')));
}

void TestHttpEngine::logoutWhileLoggedOutDropped()
{
    f->watch("logout", &kiln_http::sigLogoutRep);
    kiln_httpparam early;
    early.logout(QVariant());
    f->file(early);
    QTest::qWait(100);
    QVERIFY(f->login());
    QTest::qWait(200);
    QCOMPARE(f->m_farm.http().requestCount("/api/web/v1/user/logout"), 0);
    QVERIFY(f->answers("logout").isEmpty());

    kiln_httpparam late;
    late.logout(QVariant());
    f->file(late);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("logout").size(), 1, kiln_test::kEventBoundMs);
    // The log-out goes without the user's data, so the service refuses it; it was sent all the same.
    QVERIFY(!f->m_farm.http().requests("/api/web/v1/user/logout").first().hasParam("token"));
}

void TestHttpEngine::debugTraceOnlyWhenAskedFor_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("traced");
    QTest::addRow("default: quiet") << QString() << false;
    QTest::addRow("kiln.*.debug=true") << "kiln.*.debug=true" << true;
    QTest::addRow("another component's") << "kiln.db.debug=true" << false;
}

void TestHttpEngine::debugTraceOnlyWhenAskedFor()
{
    QFETCH(QString, rules);
    QFETCH(bool, traced);
    QLoggingCategory::setFilterRules(rules);
    {
        const QMutexLocker lock(&g_warningsLock);
        g_kilnDebug.clear();
    }
    g_previousHandler = qInstallMessageHandler(collectWarnings);
    const bool loggedIn = f->login();
    f->watch("ads", &kiln_http::sigAdInfoRep);
    kiln_httpparam ads;
    ads.getAdInfo(QVariant());
    f->file(ads);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("ads").size(), 1, kiln_test::kEventBoundMs);
    qInstallMessageHandler(g_previousHandler);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(loggedIn);
    const QMutexLocker lock(&g_warningsLock);
    // With the trace on, the advertisement reply is among its lines.
    QCOMPARE(!g_kilnDebug.filter(QStringLiteral("kiln.http: kiln_http: ad info")).isEmpty(), traced);
    if (!traced)
        QVERIFY2(g_kilnDebug.isEmpty(), qPrintable(g_kilnDebug.join('\n')));
}

void TestHttpEngine::logsNeverShowSecrets()
{
    kiln_types::setValue("kiln.general/apptoken", "app-secret-value", f->m_app.iniFile());
    QVERIFY(f->login());
    const QString token = f->answers("login").first().doc.value("data").toObject().value("token").toString();
    QVERIFY(!token.isEmpty());
    f->m_farm.http().setFault("/api/web/v1/user/info", Fault::CloseWithoutReply);
    f->watch("info", &kiln_http::sigUserInfoRep);
    kiln_httpparam p;
    p.getUserInfo(QVariant());
    f->file(p);
    QTRY_COMPARE_WITH_TIMEOUT(f->answers("info").size(), 1, kiln_test::kEventBoundMs);
    kiln_httpparam d;
    d.downloadFile(f->m_farm.baseUrl() + "/files/x.bin?token=" + token, QString(), QVariant());
    f->m_engine->downloadRequest(d);
    QTRY_VERIFY_WITH_TIMEOUT(f->logLines().join("").contains("x.bin"), kiln_test::kEventBoundMs);
    QTest::qWait(200);
    const QString all = f->logLines().join("");
    QVERIFY(all.contains("HR_USER_LOGIN"));
    QVERIFY(!all.contains("demo123"));
    QVERIFY(!all.contains(token));
    QVERIFY(!all.contains("app-secret-value"));
}

void TestHttpEngine::shutdownAnswersInFlight()
{
    QVERIFY(f->login());
    f->m_farm.http().setFault("/api/web/v1/task/output_files", Fault::NeverAnswer);
    QList<Answer> got;
    QMutex lock;
    connect(
        f->m_engine.get(), &kiln_http::sigFrameOutputRep, this,
        [&](kiln_httpparam params, QJsonDocument doc) {
            const QMutexLocker locker(&lock);
            got.append({params, doc.object()});
        },
        Qt::DirectConnection);
    for (int i = 0; i < 3; ++i) {
        kiln_httpparam p;
        p.getTaskOutput(QString::number(i), {});
        f->file(p);
    }
    QTRY_COMPARE_WITH_TIMEOUT(f->m_farm.http().requestCount("/api/web/v1/task/output_files"), 3,
                              kiln_test::kEventBoundMs);
    QTest::qWait(50);
    f->m_engine.reset();
    QCOMPARE(got.size(), 3);
    for (const Answer& a : got) {
        QCOMPARE(a.doc.value("ret").toInt(), 1);
        QCOMPARE(a.doc.value("msg").toString(), QString("reset QNetworkAccessManager"));
    }
}

void TestHttpEngine::urlTable()
{
    kiln_types::setValue("kiln.web/server", "http://base", f->m_app.iniFile());
    kiln_types::setValue("kiln.web/update", "http://up/check", f->m_app.iniFile());
    kiln_httpurl url;
    QCOMPARE(url.getUrl("2001"), QString("http://base/api/web/v1/task/list"));
    QCOMPARE(url.getUrl("4006"), QString("http://up/check"));
    QCOMPARE(url.getUrl("4008"), QString());
    url.setServer("http://region/");
    QCOMPARE(url.getUrl("3002"), QString("http://region//api/web/v1/user/info"));
    QCOMPARE(url.getUrl("4004"), QString("http://base/capi/v1/server/domain"));
    url.setServer(QString());
    QCOMPARE(url.getUrl("3002"), QString("http://region//api/web/v1/user/info"));
    kiln_types::setValue("kiln.web/server", "", f->m_app.iniFile());
    kiln_httpurl empty;
    QCOMPARE(empty.getUrl("1001"), QString());
    empty.setServer("http://r");
    QCOMPARE(empty.getUrl("4013"), QString("/api.php"));
    QCOMPARE(empty.getUrl("1001"), QString("http://r/api/web/v1/job/list"));
}

KILN_TEST_GUILESS_MAIN(TestHttpEngine)
namespace {
/// The ids of the timers that @p object runs with @p interval.
QList<int> timersOf(QObject* object, int interval)
{
    QList<int> ids;
    for (const QAbstractEventDispatcher::TimerInfo& timer :
         QAbstractEventDispatcher::instance(object->thread())->registeredTimers(object)) {
        if (timer.interval == interval)
            ids.append(timer.timerId);
    }
    return ids;
}
} // namespace

void TestHttpEngine::expiryTickRunsOnceWhileATimeOutIsSet()
{
    kiln_http* engine = f->m_engine.get();
    const int tick = 1000;
    engine->setExpiration(0);
    QVERIFY(timersOf(engine, tick).isEmpty());
    engine->setExpiration(10);
    const QList<int> running = timersOf(engine, tick);
    QCOMPARE(running.size(), 1);
    engine->setExpiration(60);
    QCOMPARE(timersOf(engine, tick), running);
    engine->setExpiration(-1);
    QVERIFY(timersOf(engine, tick).isEmpty());
}

void TestHttpEngine::checkerPollRunsOnceWhileAsked_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addRow("extraction") << QByteArray("slotSetExtractEnabled");
    QTest::addRow("archive") << QByteArray("slotSetArchiveEnabled");
    QTest::addRow("file check") << QByteArray("slotSetFileCheckEnabled");
}

// The checker switches each of its polls; asked twice, it still gets one timer, which keeps its phase.
void TestHttpEngine::checkerPollRunsOnceWhileAsked()
{
    QFETCH(QByteArray, slot);
    kiln_http* engine = f->m_engine.get();
    const int poll = 50; // the fixture's checker interval
    const auto ask = [engine, &slot](bool enable) {
        return QMetaObject::invokeMethod(engine, slot.constData(), Qt::DirectConnection, Q_ARG(bool, enable));
    };
    QVERIFY(timersOf(engine, poll).isEmpty());
    QVERIFY(ask(false));
    QVERIFY(timersOf(engine, poll).isEmpty());
    QVERIFY(ask(true));
    const QList<int> running = timersOf(engine, poll);
    QCOMPARE(running.size(), 1);
    QVERIFY(ask(true));
    QCOMPARE(timersOf(engine, poll), running);
    QVERIFY(ask(false));
    QVERIFY(timersOf(engine, poll).isEmpty());
}

void TestHttpEngine::replySignalOfEachRequest_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("loading");
    const auto row = [](int id, const char* signal, bool loading = false) {
        QTest::addRow("%d", id) << id << QString::fromLatin1(signal) << loading;
    };
    row(1001, "sigJobsRep", true);
    for (const int id : {1002, 1003, 1004, 1007, 1018})
        row(id, "sigJobOperationsRep");
    row(1006, "sigJobOperationsRep", true);
    row(1005, "sigJobOutputRep");
    row(1008, "sigJobInfoRep", true);
    row(1009, "sigTagsRep");
    row(1010, "sigCreateTagRep");
    row(1011, "sigDeleteTagRep");
    row(1012, "sigUpdateTagRep");
    row(1013, "sigJobSubmitRep");
    row(1014, "sigAutoDownloadRep");
    row(1015, "sigRepairJobRep");
    row(1016, "sigJobPriorityRep");
    row(1017, "sigSplitRenderPreviewRep");
    row(1020, "sigDuplicateJobRep");
    row(2001, "sigFramesRep", true);
    for (const int id : {2002, 2003, 2004})
        row(id, "sigFrameOperationsRep");
    row(2005, "sigFrameOutputRep");
    row(2008, "sigFrameOutputRep");
    row(2006, "sigTaskLogRep");
    row(2007, "sigTaskScreenRep");
    row(3001, "sigLoginRep");
    row(3002, "sigUserInfoRep");
    row(3003, "sigLogoutRep");
    row(3004, "sigAuthUrlRep");
    row(4001, "sigPoolListRep");
    row(4002, "sigProjectListRep");
    row(4003, "sigFtpLoginRep");
    row(4004, "sigSubcenterRep");
    row(4005, "sigTransferParamRep");
    row(4006, "sigCheckUpdateRep");
    row(4007, "sigAdInfoRep");
    row(4009, "sigTransSecretRep");
    row(4012, "sigGetUpdateSubfilesRep");
    row(4013, "sigAnnounceRep");
    row(4014, "sigGetErrorCode");
    row(4015, "sigGetUpdateInfo");
    row(5001, "sigFileExtractRep");
    row(5002, "sigFileAsyncExtractRep");
    row(5003, "sigFileAsyncRextractStatusRep");
    row(5004, "sigFileAsyncArchiveRep");
    row(5005, "sigFileAsyncArchiveStatusRep");
    row(5006, "sigCheckFilesRep");
    row(5007, "sigAsyFilesCheckRep");
    row(5008, "sigAsyFilesCheckStatusRep");
    // Answered on no signal at all.
    for (const int id : {0, 1019, 4008, 4010, 4011, 9999})
        row(id, "");
}

// Each request id is answered on its one reply signal and on no other; sigAccelerateRep and sigFrameRequest carry
// nothing.
void TestHttpEngine::replySignalOfEachRequest()
{
    QFETCH(int, id);
    QFETCH(QString, signal);
    QFETCH(bool, loading);
    kiln_http* engine = f->m_engine.get();
    const QMetaObject* meta = engine->metaObject();
    const int paramType = qMetaTypeId<kiln_httpparam>();
    const int docType = qMetaTypeId<QJsonDocument>();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    QStringList names;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        const bool withRecord =
            method.parameterCount() == 2 && method.parameterType(0) == paramType && method.parameterType(1) == docType;
        const bool documentAlone = method.parameterCount() == 1 && method.parameterType(0) == docType;
        if (!withRecord && !documentAlone)
            continue;
        spies.push_back(std::make_unique<QSignalSpy>(engine, method));
        names.append(QString::fromLatin1(method.name()));
    }
    QVERIFY(names.contains(QStringLiteral("sigAccelerateRep")) && names.contains(QStringLiteral("sigFrameRequest")));
    QVERIFY(signal.isEmpty() || names.contains(signal));
    QSignalSpy shown(engine, &kiln_http::sigShowLoading);

    // Refused answers: the checker, which hears the file jobs' answers too, then registers nothing.
    const QJsonDocument doc(QJsonObject{{QStringLiteral("ret"), 1}});
    kiln_httpreqrep sender(nullptr);
    sender.emitSigs(id, kiln_httpparam(), doc);

    QStringList emitted;
    for (std::size_t i = 0; i < spies.size(); ++i) {
        for (int n = 0; n < spies[i]->count(); ++n)
            emitted.append(names.at(int(i)));
    }
    QCOMPARE(emitted, signal.isEmpty() ? QStringList() : QStringList{signal});
    QCOMPARE(shown.count(), loading ? 1 : 0);
    if (loading)
        QCOMPARE(shown.first().first().toBool(), false);
}

#include "TestHttpEngine.moc"
