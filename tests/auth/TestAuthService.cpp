#include <QSignalSpy>
#include <QtTest>

#include "LoginFixture.h"
#include "kiln_auth_service.h"
#include "kiln_testmain.h"

using kiln_general_types::AdInfo;
using kiln_general_types::AuthSet::LoginSet;

class TestAuthService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginFixture> f;

    LoginSet demo(const QString& password = "demo123") const
    {
        return LoginSet{"demo", password, f->m_farm.baseUrl(), "1"};
    }

private Q_SLOTS:
    void init() { f = std::make_unique<LoginFixture>(); }
    void cleanup() { f.reset(); }

    void onlyTheLatestLoginIsPassedOn()
    {
        kiln_auth_service service(nullptr);
        QSignalSpy replies(&service, &kiln_auth_service::sigLoginRep);
        f->m_farm.http().setFault("/api/web/v1/user/login", localfarm::HttpServer::Fault::Delay, 300);
        service.login(demo("wrong"));
        // The first is on the wire when the second replaces it; its refusal must not be passed on.
        QTRY_COMPARE_WITH_TIMEOUT(f->m_farm.http().requestCount("/api/web/v1/user/login"), 1, kiln_test::kEventBoundMs);
        service.login(demo());
        QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, kiln_test::kEventBoundMs);
        QTest::qWait(400);
        QCOMPARE(replies.size(), 1);
        const QVariantMap reply = replies.first().first().toMap();
        QCOMPARE(reply.value("ret").toInt(), 0);
        QVERIFY(!reply.value("srcData").toMap().value("clientId").toString().isEmpty());
    }

    void abortAnswersAtOnceAndDropsTheLateReply()
    {
        kiln_auth_service service(nullptr);
        QSignalSpy replies(&service, &kiln_auth_service::sigLoginRep);
        f->m_farm.http().setFault("/api/web/v1/user/login", localfarm::HttpServer::Fault::Delay, 300);
        service.login(demo());
        service.abortLogin();
        QCOMPARE(replies.size(), 1);
        QVERIFY(replies.first().first().toMap().isEmpty());
        QTest::qWait(600);
        QCOMPARE(replies.size(), 1);
        service.abortLogin(); // nothing pending: nothing happens
        QCOMPARE(replies.size(), 1);
    }

    void wrongPasswordReplyCarriesTheServiceCode()
    {
        kiln_auth_service service(nullptr);
        QSignalSpy replies(&service, &kiln_auth_service::sigLoginRep);
        service.login(demo("nope"));
        QVERIFY(replies.wait(kiln_test::kEventBoundMs));
        QCOMPARE(replies.first().first().toMap().value("ret").toInt(), 10500);
    }

    void advertisementRecords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("records");
        QTest::addRow("two images") << "en-US" << 2 << 2;
        QTest::addRow("language without member") << "de-DE" << 2 << 1;
        QTest::addRow("no images") << "zh-CN" << 0 << 1;
    }
    void advertisementRecords()
    {
        QFETCH(QString, language);
        QFETCH(int, images);
        QFETCH(int, records);
        f->m_farm.ads().setAdvertisement("1.10", images);
        kiln_auth_service service(nullptr);
        QSignalSpy infos(&service, &kiln_auth_service::sigOnGetAdInfo);
        service.getAdInfo("client_01", language, QVariant());
        QVERIFY(infos.wait(kiln_test::kEventBoundMs));
        const auto list = infos.first().first().value<QList<AdInfo>>();
        QCOMPARE(list.size(), records);
        QCOMPARE(list.first().Id, QString("client_01"));
        QCOMPARE(list.first().Language, language);
        QCOMPARE(list.first().Version, QString("1.10"));
        QCOMPARE(list.first().Title, QString("Skyvane Render Farm"));
        if (records == 2)
            QCOMPARE(list.at(1).Src, f->m_farm.baseUrl() + "/ad/ad2.png");
    }

    void refusedAdvertisementEmitsNothing()
    {
        f->m_farm.http().setFault("/api.php", localfarm::HttpServer::Fault::Http500);
        kiln_auth_service service(nullptr);
        QSignalSpy infos(&service, &kiln_auth_service::sigOnGetAdInfo);
        service.getAdInfo("client_01", "en-US", QVariant());
        QTRY_COMPARE_WITH_TIMEOUT(f->m_farm.http().requestCount("/api.php"), 1, kiln_test::kEventBoundMs);
        QTest::qWait(200);
        QCOMPARE(infos.size(), 0);
    }

    void imagesOfOthersAndOtherSchemesAreIgnored()
    {
        kiln_auth_service service(nullptr);
        QSignalSpy images(&service, &kiln_auth_service::sigOnGetAdData);
        // Another component's download of the same picture.
        kiln_httpparam other;
        other.downloadFile(f->m_farm.baseUrl() + "/ad/ad1.png", QString(), QVariant());
        f->m_engine->downloadRequest(other);
        service.getAdData("file:///etc/hostname", QVariant());
        service.getAdData(f->m_farm.baseUrl() + "/ad/ad2.png", QVariant());
        QVERIFY(images.wait(kiln_test::kEventBoundMs));
        QTest::qWait(200);
        QCOMPARE(images.size(), 1);
        const auto list = images.first().first().value<QList<AdInfo>>();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().Src, f->m_farm.baseUrl() + "/ad/ad2.png");
        QCOMPARE(list.first().Image.size(), QSize(24, 40));
    }

    void serverListWithoutRetIsSuccess()
    {
        f->m_farm.http().route("GET", "/capi/v1/server/domain", [](const localfarm::HttpRequest&) {
            return localfarm::HttpResponse::json(R"({"data":{"East":{"subcenterid":"3"}}})");
        });
        kiln_auth_service service(nullptr);
        QSignalSpy lists(&service, &kiln_auth_service::sigSubcenterRep);
        service.getSubcenter();
        QVERIFY(lists.wait(kiln_test::kEventBoundMs));
        QVERIFY(lists.first().first().toJsonObject().contains("East"));
    }
};

KILN_TEST_MAIN(TestAuthService)
#include "TestAuthService.moc"
