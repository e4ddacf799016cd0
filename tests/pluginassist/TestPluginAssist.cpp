// The plug-in endpoint: its wire format, and the endpoint as a real loopback server.

#include "PluginEndpointFixture.h"
#include "kiln_pluginwire.h"

#include "kiln_testmain.h"

#include <QProcess>
#include <QTcpSocket>

namespace {

const QByteArray kOk = "HTTP/1.1 200 OK\r\nServer: Orvo Render Farm\r\ncache-control: no-cache\r\n"
                       "Content-type: application/json\r\nContent-Length: 13\r\n\r\n{\"ret\":10001}";
const QByteArray kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nServer: Orvo Render Farm\r\ncache-control: no-cache\r\nContent-Length: 0\r\n\r\n";

QByteArray post(const QByteArray& body, int length = -1)
{
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json;charset=utf-8\r\nContent-Length: "
           + QByteArray::number(length < 0 ? body.size() : length) + "\r\n\r\n" + body;
}

// Reads until `expected` bytes arrived or the time is up; the event loop runs meanwhile, so the owner can answer.
QByteArray readReply(QTcpSocket& socket, int expected, int timeoutMs = 5000)
{
    QByteArray data;
    (void)QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            return data.size() >= expected;
        },
        timeoutMs);
    return data;
}

} // namespace

class TestPluginAssist : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("hasBody");
        const QByteArray chinese = QStringLiteral("{\"path\":\"D:/场景/室内.max\"}").toUtf8();
        QTest::newRow("utf-8 length") << post(chinese) << false << "" << true;
        QTest::newRow("character count") << post(chinese, QString::fromUtf8(chinese).size()) << true
                                         << "content length error." << true;
        QTest::newRow("length 0, no body") << post("", 0) << true << "content length error." << false;
        QTest::newRow("lower-case post") << QByteArray("post /x HTTP/1.1\r\n\r\n{}") << false << "" << true;
        QTest::newRow("get with body") << QByteArray("GET / HTTP/1.1\r\n\r\n{}") << false << "" << true;
        QTest::newRow("put") << QByteArray("PUT / HTTP/1.1\r\n\r\n{}") << true << "not support method PUT" << true;
        QTest::newRow("two spaces") << QByteArray("POST  / HTTP/1.1\r\n\r\n{}") << true << "error header" << true;
        QTest::newRow("header without colon")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length 2\r\n\r\n{}") << true << "param format error." << true;
        QTest::newRow("headers only") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\n\r\n") << false << "" << false;
        QTest::newRow("bare line feeds") << QByteArray("POST / HTTP/1.1\nHost: x\n\n") << false << "" << false;
        QTest::newRow("bare line feeds and a body")
            << QByteArray("POST / HTTP/1.1\nHost: x\n\n{}") << true << "param format error." << false;
        QTest::newRow("empty") << QByteArray() << true << "req has no data." << false;
    }

    void parse()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, error);
        QFETCH(QString, errorText);
        QFETCH(bool, hasBody);
        const PluginRequest request = kiln_pluginwire::parseRequest(message);
        QCOMPARE(request.error, error);
        QCOMPARE(request.errorText, errorText);
        if (!error)
            QCOMPARE(request.hasBody, hasBody);
    }

    void framing_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("framing");
        QTest::addColumn<int>("bytes");
        const QByteArray whole = post("{\"a\":1}");
        QTest::newRow("whole") << whole << int(kiln_pluginwire::Framing::Complete) << whole.size();
        QTest::newRow("head only so far") << whole.left(30) << int(kiln_pluginwire::Framing::Incomplete) << 0;
        QTest::newRow("body not all there")
            << whole.left(whole.size() - 2) << int(kiln_pluginwire::Framing::Incomplete) << 0;
        QTest::newRow("two requests") << whole + whole << int(kiln_pluginwire::Framing::Complete) << whole.size();
        QTest::newRow("head over the limit")
            << QByteArray(kiln_pluginwire::kMaxHeaderBytes + 1, 'h') << int(kiln_pluginwire::Framing::TooLarge) << 0;
        QTest::newRow("declared body over the limit")
            << post("", kiln_pluginwire::kMaxBodyBytes + 1) << int(kiln_pluginwire::Framing::TooLarge) << 0;
        QTest::newRow("body at the limit")
            << post(QByteArray(kiln_pluginwire::kMaxBodyBytes, 'b')) << int(kiln_pluginwire::Framing::Complete)
            << post(QByteArray(kiln_pluginwire::kMaxBodyBytes, 'b')).size();
    }

    void framing()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(int, framing);
        QFETCH(int, bytes);
        int requestBytes = 0;
        QCOMPARE(int(kiln_pluginwire::frame(buffer, requestBytes)), framing);
        if (framing == int(kiln_pluginwire::Framing::Complete))
            QCOMPARE(requestBytes, bytes);
    }

    void replies()
    {
        PluginReply ok;
        ok.status = 200;
        ok.reason = QStringLiteral("OK");
        ok.headers.append({QStringLiteral("cache-control"), QStringLiteral("no-cache")});
        ok.body = QStringLiteral("{\"ret\":10001}");
        QCOMPARE(kiln_pluginwire::buildResponse(ok), kOk);
        PluginReply bad = ok;
        bad.status = 400;
        bad.reason = QStringLiteral("Bad Request");
        bad.body.clear();
        QCOMPARE(kiln_pluginwire::buildResponse(bad), kBadRequest);
    }

    void requestsOverLoopback()
    {
        PluginEndpointFixture fixture;
        QVERIFY(fixture.start());
        QCOMPARE(fixture.announced, fixture.port);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(fixture.port));
        QVERIFY(socket.waitForConnected(5000));

        // A request in two pieces is answered once, whole.
        const QByteArray request = post("{\"scenePath\":\"场景.max\"}");
        socket.write(request.left(40));
        socket.waitForBytesWritten(1000);
        QTest::qWait(100);
        socket.write(request.mid(40));
        QCOMPARE(readReply(socket, kOk.size()), kOk);
        QCOMPARE(fixture.requests.size(), 1);
        QCOMPARE(fixture.requests.first().second, QStringLiteral("{\"scenePath\":\"场景.max\"}"));

        // The connection stays open: a malformed request gets its 400, the next good one is relayed with the same
        // number.
        socket.write("PUT / HTTP/1.1\r\n\r\n{}");
        QCOMPARE(readReply(socket, kBadRequest.size()), kBadRequest);
        socket.write(post("{}") + post("{}"));
        QCOMPARE(readReply(socket, 2 * kOk.size()), kOk + kOk);
        QCOMPARE(fixture.requests.size(), 3);
        QCOMPARE(fixture.requests.at(2).first, fixture.requests.first().first);
    }

    void oversizedRequestIsRefusedAndClosed()
    {
        PluginEndpointFixture fixture;
        QVERIFY(fixture.start());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(fixture.port));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(post("", kiln_pluginwire::kMaxBodyBytes + 1));
        QCOMPARE(readReply(socket, kBadRequest.size()), kBadRequest);
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000));
        QVERIFY(fixture.requests.isEmpty());
    }

    void answerOnlyWhatWasAsked()
    {
        PluginEndpointFixture fixture;
        fixture.answer.clear();
        QVERIFY(fixture.start());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(fixture.port));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(post("{}"));
        QVERIFY(QTest::qWaitFor([&] { return fixture.requests.size() == 1; }, 5000));
        const int seq = fixture.requests.first().first;
        // Two answers for one request: the second is dropped; an unknown number reaches nobody.
        for (int i = 0; i < 2; ++i)
            QMetaObject::invokeMethod(fixture.endpoint.get(), "SlotAnalysisReply", Q_ARG(int, seq),
                                      Q_ARG(QString, QStringLiteral("{\"ret\":10001}")));
        QMetaObject::invokeMethod(fixture.endpoint.get(), "SlotAnalysisReply", Q_ARG(int, seq + 1),
                                  Q_ARG(QString, QStringLiteral("{\"ret\":1}")));
        QCOMPARE(readReply(socket, 2 * kOk.size(), 1000), kOk);
    }

    void curlPost()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
            QSKIP("curl is not installed");
        PluginEndpointFixture fixture;
        QVERIFY(fixture.start());
        QProcess curl;
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("-s"), QStringLiteral("--data-binary"), QStringLiteral("{\"scenePath\":\"a.max\"}"),
                    QStringLiteral("http://127.0.0.1:%1/").arg(fixture.port)});
        QVERIFY(QTest::qWaitFor([&curl] { return curl.state() == QProcess::NotRunning; }, 10000));
        QCOMPARE(curl.readAllStandardOutput(), QByteArray("{\"ret\":10001}"));
    }

    void takenPortIsProbedUpwards()
    {
        QTcpServer first;
        QTcpServer second;
        // Find two free ports in a row at or above 10000 for the occupiers.
        int port = 0;
        for (int candidate = 20000 + QRandomGenerator::global()->bounded(20000); candidate < 65000; candidate += 7) {
            if (first.listen(QHostAddress::LocalHost, static_cast<quint16>(candidate))) {
                if (second.listen(QHostAddress::LocalHost, static_cast<quint16>(candidate + 1))) {
                    port = candidate;
                    break;
                }
                first.close();
            }
        }
        QVERIFY(port != 0);
        PluginEndpointFixture fixture(port);
        QVERIFY(fixture.start());
        QVERIFY(fixture.announced >= port + 2);
        QCOMPARE(kiln_types::getValue(QStringLiteral("kiln.general/httpserverport"), fixture.app.iniFile()),
                 QString::number(fixture.announced));
    }

    void sequenceWrapsAndShutdownAbortsConnections()
    {
        PluginEndpointFixture fixture;
        fixture.answer.clear();
        QVERIFY(fixture.start());
        kiln_pluginassist::setNextSequenceForTest(999999);
        QTcpSocket a;
        QTcpSocket b;
        for (QTcpSocket* socket : {&a, &b}) {
            socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(fixture.port));
            QVERIFY(socket->waitForConnected(5000));
            QTest::qWait(50);
            socket->write(post("{}"));
        }
        QVERIFY(QTest::qWaitFor([&] { return fixture.requests.size() == 2; }, 5000));
        QCOMPARE(fixture.requests.at(0).first, 999999);
        QCOMPARE(fixture.requests.at(1).first, 0);
        fixture.endpoint.reset();
        QVERIFY(a.state() == QAbstractSocket::UnconnectedState || a.waitForDisconnected(5000));
        QVERIFY(b.state() == QAbstractSocket::UnconnectedState || b.waitForDisconnected(5000));
    }
};

KILN_TEST_GUILESS_MAIN(TestPluginAssist)
#include "TestPluginAssist.moc"
