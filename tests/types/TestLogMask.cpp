#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "kiln_logmask.h"
#include "kiln_testmain.h"

class TestLogMask final : public QObject
{
    Q_OBJECT

private slots:
    void query_data();
    void query();
    void jsonAtAnyDepth();
    void keysInRepliesAndTheirUrls();
    void freeText_data();
    void freeText();
};

void TestLogMask::query_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addRow("password") << "name=bob&password=hunter2&x=1"
                              << "name=bob&password=******&x=1";
    QTest::addRow("any case, part of a name") << "userToken=abc&apiSecretKey=def"
                                              << "userToken=******&apiSecretKey=******";
    QTest::addRow("nothing secret") << "a=1&b=2"
                                    << "a=1&b=2";
    QTest::addRow("empty value") << "token="
                                 << "token=******";
    QTest::addRow("keys, tickets and cookies")
        << "key=k1&appKey=k2&AuthKey=k3&ticket=t&aspera_cookie=c&passwd=p"
        << "key=******&appKey=******&AuthKey=******&ticket=******&aspera_cookie=******&passwd=******";
    QTest::addRow("a name that only begins with key") << "keyword=interior&keys=2"
                                                      << "keyword=interior&keys=2";
}

void TestLogMask::query()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(kiln_logmask::maskQuery(in), out);
}

void TestLogMask::jsonAtAnyDepth()
{
    const QJsonObject in =
        QJsonDocument::fromJson(R"({"ret":0,"data":{"token":"t1","users":[{"name":"a","password":"p"}],"secret":7}})")
            .object();
    const QJsonObject out = kiln_logmask::maskJson(in).toObject();
    const QJsonObject data = out.value("data").toObject();
    QCOMPARE(data.value("token").toString(), QString("******"));
    QCOMPARE(data.value("secret").toString(), QString("******"));
    QCOMPARE(data.value("users").toArray().at(0).toObject().value("password").toString(), QString("******"));
    QCOMPARE(data.value("users").toArray().at(0).toObject().value("name").toString(), QString("a"));
    QCOMPARE(in.value("data").toObject().value("token").toString(), QString("t1"));
}

void TestLogMask::keysInRepliesAndTheirUrls()
{
    // The billing key the service hands out comes back twice: as a member and inside a link.
    const QJsonObject in =
        QJsonDocument::fromJson(R"({"data":{"key":"8c1f","url":"http://h/billing?key=8c1f&lang=en","name":"key"}})")
            .object();
    const QJsonObject data = kiln_logmask::maskJson(in).toObject().value("data").toObject();
    QCOMPARE(data.value("key").toString(), QString("******"));
    QCOMPARE(data.value("url").toString(), QString("http://h/billing?key=******&lang=en"));
    QCOMPARE(data.value("name").toString(), QString("key"));
}

void TestLogMask::freeText_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addRow("url in an error")
        << "Error transferring http://h/api?id=1&token=abc123&name=u - server replied: Not Found"
        << "Error transferring http://h/api?id=1&token=******&name=u - server replied: Not Found";
    QTest::addRow("json-like text") << R"({"password":"p \"w","user":"u"})"
                                    << R"({"password":"******","user":"u"})";
    QTest::addRow("json bare value") << R"({"token": 12345, "a": 1})"
                                     << R"({"token": ******, "a": 1})";
    QTest::addRow("a key in json-like text") << R"({"appKey":"k9","ticket": 77,"keyword":"w"})"
                                             << R"({"appKey":"******","ticket": ******,"keyword":"w"})";
    QTest::addRow("plain") << "connection closed"
                           << "connection closed";
}

void TestLogMask::freeText()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(kiln_logmask::maskFreeText(in), out);
}

KILN_TEST_GUILESS_MAIN(TestLogMask)
#include "TestLogMask.moc"
