#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

#include "TestAppFolder.h"
#include "kiln_account.h"
#include "kiln_clientid.h"
#include "kiln_httpparam.h"
#include "kiln_testmain.h"
#include "kiln_types.h"

Q_DECLARE_METATYPE(QList<kiln_clientid::Interface>)

/// Reaches the record's encoding, which only the sender may use in the product.
struct kiln_httpparam_testaccess
{
    static QByteArray format(const kiln_httpparam& p) { return p.formatParams(); }
    static void merge(kiln_httpparam& p, const QMap<QString, QVariant>& data) { p.setUserUniqueData(data); }
    static QString password(const kiln_httpparam& p) { return p.getPassword(); }
    static QString server(const kiln_httpparam& p) { return p.getServer(); }
};
using Access = kiln_httpparam_testaccess;

namespace {
const QByteArray kEmptyApp = "appguid=&appid=&apptoken=&appversion=";

/// The encoded text without the four application parameters at its front.
QByteArray own(const kiln_httpparam& p)
{
    QByteArray text = Access::format(p);
    if (text.startsWith(kEmptyApp))
        text = text.mid(kEmptyApp.size());
    if (text.startsWith('&'))
        text = text.mid(1);
    return text;
}
} // namespace

class TestHttpParam final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void freshRecordDefaults();
    void reqStringTable_data();
    void reqStringTable();
    void applicationParametersFromSettings();
    void percentEncoding();
    void sortAndConditions();
    void listOrderSortsAsText();
    void integersAndUnconvertible();
    void unsafeNamesRefused();
    void copyAndAssignment();
    void builders_data();
    void builders();
    void autoDownloadValues_data();
    void autoDownloadValues();
    void tagSettings();
    void submitJob();
    void tasksOutputDigest();
    void clientIdChoice_data();
    void clientIdChoice();
    void gecosParsing_data();
    void gecosParsing();

private:
    std::unique_ptr<TestAppFolder> m_app;
};

void TestHttpParam::init()
{
    m_app = std::make_unique<TestAppFolder>();
    // An empty defaults file: the four application parameters encode as empty values.
    QFile file(m_app->iniFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
}

void TestHttpParam::cleanup()
{
    m_app.reset();
}

void TestHttpParam::freshRecordDefaults()
{
    kiln_httpparam p;
    QCOMPARE(p.getReq(), HR_UNKNOW);
    QCOMPARE(p.getReqMode(), REQ_GET);
    QCOMPARE(p.getReqType(), REQ_REPEATED);
    QCOMPARE(p.getReqString(), QString("HR_UNKNOW"));
    QVERIFY(!p.isValid());
    QVERIFY(!p.isEmpty());
    QVERIFY(!p.getUserData().isValid());
    QCOMPARE(p.getParamUid().size(), 38);
    QVERIFY(p.getParamUid().startsWith('{'));
    QCOMPARE(Access::format(p), kEmptyApp);
    QVERIFY(kiln_httpparam().getParamUid() != p.getParamUid());
}

void TestHttpParam::reqStringTable_data()
{
    QTest::addColumn<int>("req");
    QTest::addColumn<QString>("name");
    QTest::addRow("1001") << 1001 << "HR_JOB";
    QTest::addRow("1020") << 1020 << "HR_JOB_DUPLICATE";
    QTest::addRow("3001") << 3001 << "HR_USER_LOGIN";
    QTest::addRow("4005") << 4005 << "HR_TRANFER_PARAM";
    QTest::addRow("5008") << 5008 << "HR_FILE_ASY_CHECK_STATUS";
    QTest::addRow("4012 has none") << 4012 << "";
    QTest::addRow("1019") << 1019 << "";
    QTest::addRow("4010") << 4010 << "";
    QTest::addRow("4011") << 4011 << "";
    QTest::addRow("negative") << -3 << "";
    QTest::addRow("unlisted") << 9999 << "";
}

void TestHttpParam::reqStringTable()
{
    QFETCH(int, req);
    QFETCH(QString, name);
    QCOMPARE(kiln_httpparam::reqString(req), name);
}

void TestHttpParam::applicationParametersFromSettings()
{
    kiln_types::setValue("kiln.general/appid", "A 1", m_app->iniFile());
    kiln_types::setValue("kiln.general/apptoken", "tok", m_app->iniFile());
    kiln_types::setValue("kiln.appversion/appversion", "4.0.0", m_app->iniFile());
    kiln_types::setValue("kiln.appversion/guid", "G", m_app->iniFile());
    kiln_httpparam p;
    QCOMPARE(Access::format(p), QByteArray("appguid=G&appid=A%201&apptoken=tok&appversion=4.0.0"));
}

void TestHttpParam::percentEncoding()
{
    kiln_httpparam p;
    p.getJobInfo(QString::fromUtf8("a +/é-._~Z9"), "t", QVariant());
    QCOMPARE(own(p), QByteArray("job_id=a%20%2B%2F%C3%A9-._~Z9&job_type=t"));
    QVERIFY(!Access::format(p).endsWith('&'));
}

void TestHttpParam::sortAndConditions()
{
    kiln_httpparam p;
    QMap<QString, QVariant> conditions;
    conditions.insert("status", "a b");
    p.getJobList(1, 20, conditions, {"submit_time", "desc"}, QVariant());
    QCOMPARE(own(p), QByteArray("page=1&page_size=20&sort[0][field]=submit_time&sort[0][direction]=desc"
                                "&conditions[status]=a%20b"));
    kiln_httpparam q;
    q.getTaskList("J", 2, 10, {}, {}, QVariant());
    QCOMPARE(own(q), QByteArray("job_id=J&job_info=1&page=2&page_size=10"));
    QCOMPARE(q.getReqType(), REQ_REPEATED);
    QCOMPARE(p.getReqType(), REQ_NOREPEAT);
}

void TestHttpParam::listOrderSortsAsText()
{
    QStringList ids;
    for (int i = 0; i < 11; ++i)
        ids << QString("j%1").arg(i);
    kiln_httpparam p;
    p.stopJobs(ids, QVariant());
    QCOMPARE(own(p), QByteArray("job_id[0]=j0&job_id[10]=j10&job_id[1]=j1&job_id[2]=j2&job_id[3]=j3&job_id[4]=j4"
                                "&job_id[5]=j5&job_id[6]=j6&job_id[7]=j7&job_id[8]=j8&job_id[9]=j9"));
    kiln_httpparam empty;
    empty.stopJobs({}, QVariant());
    QCOMPARE(Access::format(empty), kEmptyApp);
}

void TestHttpParam::integersAndUnconvertible()
{
    kiln_httpparam p;
    p.setJobAccelerate("J", 7, QVariant());
    QCOMPARE(own(p), QByteArray("job_id=J&number=7"));
    kiln_httpparam q;
    q.getUserInfo(QVariant());
    Access::merge(q, {{"zz", QVariant::fromValue(QStringList{"x"})}});
    QVERIFY(Access::format(q).endsWith("&zz="));
}

void TestHttpParam::unsafeNamesRefused()
{
    kiln_httpparam p;
    QMap<QString, QVariant> conditions;
    conditions.insert("a&b=c", "1");
    conditions.insert("ok", "1");
    p.getJobList(1, 2, conditions, {"f&x=1", "desc"}, QVariant());
    QCOMPARE(own(p), QByteArray("page=1&page_size=2&conditions[ok]=1"));
    kiln_httpparam q;
    q.getJobList(1, 2, {}, {"f", "desc&admin=1"}, QVariant());
    QCOMPARE(own(q), QByteArray("page=1&page_size=2"));
}

void TestHttpParam::copyAndAssignment()
{
    kiln_httpparam source;
    source.getProjectList(QVariant(42));
    kiln_httpparam copy(source);
    QCOMPARE(copy.getParamUid(), source.getParamUid());
    QCOMPARE(copy.getReq(), HR_PROJECT_LIST);
    QCOMPARE(copy.getUserData().toInt(), 42);
    Access::merge(copy, {{"token", "T"}});
    QVERIFY(Access::format(copy).contains("token=T"));
    QVERIFY(!Access::format(source).contains("token=T"));

    kiln_httpparam shared;
    shared = source;
    Access::merge(shared, {{"token", "S"}});
    QVERIFY(Access::format(source).contains("token=S"));
    Access::merge(source, {{"username", "u"}});
    QVERIFY(Access::format(shared).contains("username=u"));
}

void TestHttpParam::builders_data()
{
    QTest::addColumn<kiln_httpparam>("record");
    QTest::addColumn<int>("req");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("params");
    const QVariant ud("u");
    auto row = [&](const char* name, std::function<void(kiln_httpparam&)> build, int req, int mode, int type,
                   const QByteArray& params) {
        kiln_httpparam p;
        build(p);
        QTest::addRow("%s", name) << p << req << mode << type << params;
    };
    const QStringList two{"a", "b"};
    row(
        "logout", [&](kiln_httpparam& p) { p.logout(ud); }, 3003, REQ_POST, REQ_REPEATED, "");
    row(
        "getUserInfo", [&](kiln_httpparam& p) { p.getUserInfo(ud); }, 3002, REQ_GET, REQ_REPEATED, "");
    row(
        "getAuthKey", [&](kiln_httpparam& p) { p.getAuthKey("n", "pw", ud); }, 3004, REQ_GET, REQ_REPEATED,
        "password=pw&username=n");
    row(
        "checkUpdate", [&](kiln_httpparam& p) { p.checkUpdate("g", "win32", "4", ud); }, 4006, REQ_POST, REQ_REPEATED,
        "sid=g&sys=win32&ver=4");
    row(
        "getUpdateInfo", [&](kiln_httpparam& p) { p.getUpdateInfo("g", "s", "4", ud); }, 4015, REQ_POST, REQ_REPEATED,
        "sid=g&sys=s&ver=4");
    row(
        "getUpdateSubfiles", [&](kiln_httpparam& p) { p.getUpdateSubfiles("g", "t", "4", ud); }, 4012, REQ_POST,
        REQ_REPEATED, "sid=g&type=t&ver=4");
    row(
        "getTransferParam", [&](kiln_httpparam& p) { p.getTransferParam(ud); }, 4005, REQ_GET, REQ_REPEATED, "");
    row(
        "getTransSecret", [&](kiln_httpparam& p) { p.getTransSecret(ud); }, 4009, REQ_GET, REQ_REPEATED, "");
    row(
        "getErrorCode", [&](kiln_httpparam& p) { p.getErrorCode(ud); }, 4014, REQ_GET, REQ_REPEATED, "");
    row(
        "getSubcenter", [&](kiln_httpparam& p) { p.getSubcenter(ud); }, 4004, REQ_GET, REQ_REPEATED, "");
    row(
        "getPoolList", [&](kiln_httpparam& p) { p.getPoolList(ud); }, 4001, REQ_GET, REQ_REPEATED, "");
    row(
        "getProjectList", [&](kiln_httpparam& p) { p.getProjectList(ud); }, 4002, REQ_GET, REQ_REPEATED, "");
    row(
        "ftpLogin", [&](kiln_httpparam& p) { p.ftpLogin(ud); }, 4003, REQ_POST, REQ_REPEATED, "");
    row(
        "getAnnounce", [&](kiln_httpparam& p) { p.getAnnounce(ud); }, 4013, REQ_GET, REQ_REPEATED, "op=get_announce");
    row(
        "getAdInfo", [&](kiln_httpparam& p) { p.getAdInfo(ud); }, 4007, REQ_GET, REQ_REPEATED, "op=get_ads");
    row(
        "getJobInfo", [&](kiln_httpparam& p) { p.getJobInfo("J", "1", ud); }, 1008, REQ_GET, REQ_REPEATED,
        "job_id=J&job_type=1");
    row(
        "formalRender", [&](kiln_httpparam& p) { p.formalRender(two, ud); }, 1003, REQ_POST, REQ_REPEATED,
        "job_id[0]=a&job_id[1]=b");
    row(
        "deleteJobs", [&](kiln_httpparam& p) { p.deleteJobs(two, ud); }, 1004, REQ_POST, REQ_REPEATED,
        "job_id[0]=a&job_id[1]=b");
    row(
        "startJobs", [&](kiln_httpparam& p) { p.startJobs(two, ud); }, 1007, REQ_POST, REQ_REPEATED,
        "job_id[0]=a&job_id[1]=b");
    row(
        "restartJobs", [&](kiln_httpparam& p) { p.restartJobs(two, ud); }, 1006, REQ_POST, REQ_REPEATED,
        "job_id[0]=a&job_id[1]=b");
    row(
        "duplicateJob", [&](kiln_httpparam& p) { p.duplicateJob("J", ud); }, 1020, REQ_GET, REQ_REPEATED, "job_id=J");
    row(
        "getSplitRenderPreview", [&](kiln_httpparam& p) { p.getSplitRenderPreview("J", ud); }, 1017, REQ_GET,
        REQ_REPEATED, "job_id=J");
    row(
        "repairJob", [&](kiln_httpparam& p) { p.repairJob("J", "n", "1-3", "t", "0", "4", ud); }, 1015, REQ_POST,
        REQ_REPEATED, "frame_list=1-3&job_id=J&job_name=n&job_type=t&split_block=4&split_render=0");
    row(
        "getTagList", [&](kiln_httpparam& p) { p.getTagList(ud); }, 1009, REQ_GET, REQ_REPEATED, "");
    row(
        "deleteTag", [&](kiln_httpparam& p) { p.deleteTag("7", ud); }, 1011, REQ_POST, REQ_REPEATED, "tag_id=7");
    row(
        "skipTasks", [&](kiln_httpparam& p) { p.skipTasks(two, ud); }, 2002, REQ_POST, REQ_REPEATED,
        "task_id[0]=a&task_id[1]=b");
    row(
        "resetTasks", [&](kiln_httpparam& p) { p.resetTasks(two, ud); }, 2003, REQ_POST, REQ_REPEATED,
        "task_id[0]=a&task_id[1]=b");
    row(
        "resetFailedTasks", [&](kiln_httpparam& p) { p.resetFailedTasks("J", ud); }, 2004, REQ_POST, REQ_REPEATED,
        "job_id=J");
    row(
        "getTaskLog", [&](kiln_httpparam& p) { p.getTaskLog("T", ud); }, 2006, REQ_GET, REQ_REPEATED, "task_id=T");
    row(
        "getTaskScreen", [&](kiln_httpparam& p) { p.getTaskScreen("T", ud); }, 2007, REQ_GET, REQ_REPEATED,
        "task_id=T");
    row(
        "getTaskOutput one", [&](kiln_httpparam& p) { p.getTaskOutput(QString("T"), {}); }, 2005, REQ_GET, REQ_LIMITED,
        "task_id=T");
    row(
        "getTaskOutput list", [&](kiln_httpparam& p) { p.getTaskOutput(two, {}); }, 2005, REQ_POST, REQ_LIMITED,
        "task_id[0]=a&task_id[1]=b");
    row(
        "getTasksOutputFiles", [&](kiln_httpparam& p) { p.getTasksOutputFiles("J", "D", {}); }, 2008, REQ_GET,
        REQ_LIMITED, "download_id=D&job_id=J");
    row(
        "extractFile", [&](kiln_httpparam& p) { p.extractFile("p", "d", "f", ud); }, 5001, REQ_POST, REQ_REPEATED,
        "dest=d&file=f&path=p");
    row(
        "asyncExtractFile", [&](kiln_httpparam& p) { p.asyncExtractFile("p", "d", "f", ud); }, 5002, REQ_POST,
        REQ_REPEATED, "dest=d&file=f&path=p");
    row(
        "asyncExtractStatus", [&](kiln_httpparam& p) { p.asyncExtractStatus(two, ud); }, 5003, REQ_GET, REQ_REPEATED,
        "id[0]=a&id[1]=b");
    row(
        "asyncArchiveFile", [&](kiln_httpparam& p) { p.asyncArchiveFile("J", ud); }, 5004, REQ_POST, REQ_REPEATED,
        "job_id=J");
    row(
        "asyncArchiveStatus", [&](kiln_httpparam& p) { p.asyncArchiveStatus(two, ud); }, 5005, REQ_GET, REQ_REPEATED,
        "id[0]=a&id[1]=b");
    row(
        "checkFiles",
        [&](kiln_httpparam& p) {
            p.checkFiles({{"/p", "1", "2", "i"}}, ud);
        },
        5006, REQ_POST, REQ_LIMITED, "files[0][id]=i&files[0][path]=%2Fp&files[0][size]=1&files[0][time]=2");
    row(
        "asyncCheckFiles",
        [&](kiln_httpparam& p) {
            p.asyncCheckFiles({{"/p", "1", "2", "i"}}, ud);
        },
        5007, REQ_POST, REQ_LIMITED, "files[0][id]=i&files[0][path]=%2Fp&files[0][size]=1&files[0][time]=2");
    row(
        "asyncCheckFilesStatus", [&](kiln_httpparam& p) { p.asyncCheckFilesStatus(two, ud); }, 5008, REQ_GET,
        REQ_REPEATED, "id[0]=a&id[1]=b");
    row(
        "downloadFile", [&](kiln_httpparam& p) { p.downloadFile("http://h/f.png", "/d", ud); }, 4008, REQ_GET,
        REQ_REPEATED, "");
}

void TestHttpParam::builders()
{
    QFETCH(kiln_httpparam, record);
    QFETCH(int, req);
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(QByteArray, params);
    QCOMPARE(int(record.getReq()), req);
    QCOMPARE(int(record.getReqMode()), mode);
    QCOMPARE(int(record.getReqType()), type);
    QCOMPARE(own(record), params);
    QVERIFY(record.isValid());
    QVERIFY(record.getClientId().isEmpty());
    if (record.getUserData().type() == QVariant::String)
        QCOMPARE(record.getUserData().toString(), QString("u"));
}

void TestHttpParam::autoDownloadValues_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("off") << false << false << QByteArray("auto_download=0&job_id=J");
    QTest::addRow("second only") << false << true << QByteArray("auto_download=0&job_id=J");
    QTest::addRow("first") << true << false << QByteArray("auto_download=1&job_id=J");
    QTest::addRow("both") << true << true << QByteArray("auto_download=2&job_id=J");
}

void TestHttpParam::autoDownloadValues()
{
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(QByteArray, expected);
    kiln_httpparam p;
    p.setAutoDownload("J", first, second, QVariant());
    QCOMPARE(own(p), expected);
}

void TestHttpParam::tagSettings()
{
    kiln_httpparam empty;
    QVERIFY(empty.createTag("1", "n", "", QVariant()));
    QCOMPARE(own(empty), QByteArray("tag_id=1&tag_name=n"));
    kiln_httpparam bad;
    QVERIFY(!bad.updateTag("1", "n", "{nope", QVariant()));
    QCOMPARE(bad.getReq(), HR_JOB_UPDATETAG);
    QCOMPARE(own(bad), QByteArray("tag_id=1&tag_name=n"));
    kiln_httpparam good;
    QVERIFY(good.createTag("1", "n", "{\"a\":1}", QVariant()));
    QCOMPARE(own(good), QByteArray("tag_id=1&tag_name=n&tag_settings=%7B%22a%22%3A1%7D"));
}

void TestHttpParam::submitJob()
{
    kiln_httpparam empty;
    QVERIFY(!empty.submitJob("", "c", QVariant()));
    QVERIFY(!empty.isValid());
    kiln_httpparam bad;
    QVERIFY(!bad.submitJob("{broken", "c", QVariant()));
    QVERIFY(!bad.isValid());
    QCOMPARE(Access::format(bad), kEmptyApp);

    kiln_httpparam good;
    QVERIFY(good.submitJob("{}", "", QVariant(1)));
    QCOMPARE(good.getReq(), HR_JOB_SUBMIT);
    QCOMPARE(good.getReqMode(), REQ_POST);
    const QString user = kiln_account::fullNameOrHomeName();
    QVERIFY(!user.isEmpty());
    QCOMPARE(own(good), "company_user=" + QUrl::toPercentEncoding(user) + "&job=%7B%7D");
    kiln_httpparam withCompany;
    QVERIFY(withCompany.submitJob("[1]", "Acme", QVariant()));
    QVERIFY(own(withCompany).contains("customized_company=Acme&"));

    kiln_httpparam priority;
    priority.setJobPriority("J", 3, QVariant());
    QCOMPARE(own(priority),
             "company_user=" + QUrl::toPercentEncoding(kiln_account::homeName()) + "&job_id=J&priority=3");
}

void TestHttpParam::tasksOutputDigest()
{
    kiln_httpparam p;
    p.getTasksOutput({"A", "B"}, {{"k", "v"}});
    const QByteArray md5 = QCryptographicHash::hash("A B", QCryptographicHash::Md5).toHex();
    QCOMPARE(own(p), "callback_data=%7B%22k%22%3A%22v%22%7D&download_id=" + md5 + "&tasks[0]=A&tasks[1]=B");
    QCOMPARE(p.getReqMode(), REQ_POST);
    QCOMPARE(p.getReqType(), REQ_LIMITED);
    QCOMPARE(p.getUserData().toMap().value("k").toString(), QString("v"));

    kiln_httpparam withJob;
    withJob.getTasksOutput({}, {{"strTkId", "J9"}});
    const QByteArray emptyMd5 = QCryptographicHash::hash("", QCryptographicHash::Md5).toHex();
    QCOMPARE(own(withJob), "callback_data=%7B%22strTkId%22%3A%22J9%22%7D&download_id=" + emptyMd5 + "&job_id=J9");

    kiln_httpparam output;
    output.getJobOutput("J", QVariant());
    const QByteArray text = own(output);
    QVERIFY2(text.startsWith("callback_data=&client_id="), text.constData());
    QVERIFY(text.contains("&client_type=AMF_CLIENT&job_id=J"));
    QVERIFY(!output.getClientId().isEmpty());
    QCOMPARE(output.getClientId(), kiln_clientid::current());

    kiln_httpparam login;
    login.login("u", "p w", "http://region", QVariant());
    QCOMPARE(login.getReq(), HR_USER_LOGIN);
    QCOMPARE(login.getReqType(), REQ_REPEATED);
    QCOMPARE(Access::password(login), QString("p w"));
    QCOMPARE(Access::server(login), QString("http://region"));
    QVERIFY(own(login).endsWith("&client_type=AMF_CLIENT&password=p%20w&username=u"));
}

void TestHttpParam::clientIdChoice_data()
{
    using I = kiln_clientid::Interface;
    QTest::addColumn<QList<I>>("interfaces");
    QTest::addColumn<QString>("expected");
    const I lo{"lo", "00:00:00:00:00:00", true, true};
    const I down{"eth1", "AA:00:00:00:00:01", false, false};
    const I vm{"VMware Network Adapter", "AA:00:00:00:00:02", true, false};
    const I vmLower{"my vmWARE nic", "AA:00:00:00:00:03", true, false};
    const I eth{"eth0", "AA:BB:CC:DD:EE:FF", true, false};
    const I bare{"tun0", "", true, false};
    QTest::addRow("first real") << QList<I>{lo, down, vm, eth} << "AA:BB:CC:DD:EE:FF";
    QTest::addRow("only vmware") << QList<I>{lo, vmLower} << "notFoundMac";
    QTest::addRow("none") << QList<I>{} << "notFoundMac";
    QTest::addRow("empty address") << QList<I>{bare, eth} << "notFoundMac";
}

void TestHttpParam::clientIdChoice()
{
    QFETCH(QList<kiln_clientid::Interface>, interfaces);
    QFETCH(QString, expected);
    QCOMPARE(kiln_clientid::choose(interfaces), expected);
}

void TestHttpParam::gecosParsing_data()
{
    QTest::addColumn<QByteArray>("gecos");
    QTest::addColumn<QString>("name");
    QTest::addRow("plain") << QByteArray("Ada Lovelace") << "Ada Lovelace";
    QTest::addRow("with rooms") << QByteArray(" Ada Lovelace ,Room 1,555") << "Ada Lovelace";
    QTest::addRow("quote and ampersand") << QByteArray("O'Hara & Co") << "O'Hara & Co";
    QTest::addRow("empty") << QByteArray(",,,") << "";
    QTest::addRow("utf8") << QByteArray("J\xc3\xb6rg") << QString::fromUtf8("Jörg");
}

void TestHttpParam::gecosParsing()
{
    QFETCH(QByteArray, gecos);
    QFETCH(QString, name);
    QCOMPARE(kiln_account::fullNameFromGecos(gecos), name);
}

KILN_TEST_GUILESS_MAIN(TestHttpParam)
#include "TestHttpParam.moc"
