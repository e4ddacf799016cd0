// The plug-in endpoint: its wire format, and the endpoint as a real loopback server.

#include "ForeignUserClient.h"
#include "PluginEndpointFixture.h"
#include "kiln_pluginwire.h"

#include "kiln_testmain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTcpSocket>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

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
QByteArray readReply(QTcpSocket& socket, int expected, int timeoutMs = kiln_test::kEventBoundMs)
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

// The processor time a process has used, in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // "pid (comm) state ...": user and system time are the 12th and 13th fields after the command.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// Less than 50 ms of processor time in a second: an endpoint that sleeps.
qint64 quietTicks()
{
    return ::sysconf(_SC_CLK_TCK) / 20;
}

// The lines of @p log that tell of refused connections, and the number of connections they name.
QStringList refusalLines(const QStringList& log)
{
    return log.filter(QRegularExpression(QStringLiteral("^Refused \\d+ plug-in connection")));
}

int refusedIn(const QStringList& log)
{
    int refused = 0;
    for (const QString& line : refusalLines(log))
        refused += line.section(QLatin1Char(' '), 1, 1).toInt();
    return refused;
}

QStringList numbers(const QList<qint64>& values)
{
    QStringList texts;
    for (const qint64 value : values)
        texts.append(QString::number(value));
    return texts;
}

// The endpoint for idleConnectionsDoNotStarveTheEndpoint: under the usual descriptor limit, answering every
// request, its port on the first line of the output.
// Holds the endpoint's thread until released, so that what arrives meanwhile waits for it all together.
class EndpointHold
{
public:
    explicit EndpointHold(QObject* endpoint)
    {
        QMetaObject::invokeMethod(
            endpoint,
            [this] {
                m_held.release();
                m_gate.acquire();
            },
            Qt::QueuedConnection);
    }
    ~EndpointHold() { release(); }
    bool holding() { return m_held.tryAcquire(1, 10000); }
    void release()
    {
        if (!m_released)
            m_gate.release();
        m_released = true;
    }

private:
    QSemaphore m_held;
    QSemaphore m_gate;
    bool m_released = false;
};

// Connects @p socket to the endpoint and sends @p request, if any, before it returns.
bool connectTo(QTcpSocket& socket, int port, const QByteArray& request = QByteArray())
{
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    if (!socket.waitForConnected(kiln_test::kEventBoundMs))
        return false;
    if (request.isEmpty())
        return true;
    socket.write(request);
    return socket.waitForBytesWritten(kiln_test::kEventBoundMs);
}

int runEndpoint()
{
    struct rlimit limit;
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 1024;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 2;
    PluginEndpointFixture fixture;
    if (!fixture.start())
        return 3;
    std::printf("%d\n", fixture.announced);
    std::fflush(stdout);
    return QCoreApplication::exec();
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
        // One request per connection: what follows the declared body belongs to it, and fails its parse.
        QTest::newRow("more than declared")
            << whole + whole << int(kiln_pluginwire::Framing::Complete) << 2 * whole.size();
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
        QVERIFY(socket.waitForConnected(kiln_test::kEventBoundMs));

        // A request in two pieces is answered once, whole.
        const QByteArray request = post("{\"scenePath\":\"场景.max\"}");
        socket.write(request.left(40));
        socket.waitForBytesWritten(1000);
        QTest::qWait(100);
        socket.write(request.mid(40));
        QCOMPARE(readReply(socket, kOk.size()), kOk);
        QCOMPARE(fixture.requests.size(), 1);
        QCOMPARE(fixture.requests.first().second, QStringLiteral("{\"scenePath\":\"场景.max\"}"));

        // One request per connection: the endpoint closes it after the reply, and the next request comes on a
        // connection of its own, with a number of its own.
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState
                || socket.waitForDisconnected(kiln_test::kEventBoundMs));
        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(fixture.port));
        QVERIFY(next.waitForConnected(kiln_test::kEventBoundMs));
        next.write(post("{}"));
        QCOMPARE(readReply(next, kOk.size()), kOk);
        QCOMPARE(fixture.requests.size(), 2);
        QVERIFY(fixture.requests.at(1).first != fixture.requests.first().first);
    }

    void anotherUsersConnectionIsClosedUnanswered()
    {
        if (!ForeignUserClient::available())
            QSKIP("needs root and the account nobody to connect as another user");
        PluginEndpointFixture fixture;
        fixture.endpoint->setRefusalReportMs(600000);
        QVERIFY(fixture.start());
        ForeignUserClient client;
        QVERIFY(client.start(static_cast<quint16>(fixture.port), post("{\"scenePath\":\"a.max\"}")));
        QCOMPARE(client.wait(), ForeignUserClient::NothingReceived);
        QVERIFY(fixture.requests.isEmpty());
        // Refusals are told once their window is over, or when the endpoint closes before that.
        QCOMPARE(refusedIn(fixture.log), 0);
        fixture.endpoint.reset();
        QTRY_COMPARE_WITH_TIMEOUT(refusedIn(fixture.log), 1, kiln_test::kEventBoundMs);
    }

    // Another user's connections are reset as they are accepted and take no place: the owner's request beside a
    // thousand of them is answered at once, where it once waited for their places to free (6 to 14 s), and the log
    // tells of them in a line per window with their count, not in a line or two each.
    void anotherUsersIdleConnectionsAreClosedAtAccept()
    {
        if (!ForeignUserClient::available())
            QSKIP("needs root and the account nobody to connect as another user");
        const int idle = 1000;
        const int windowMs = 1000;
        PluginEndpointFixture fixture;
        fixture.endpoint->setRefusalReportMs(windowMs);
        QVERIFY(fixture.start());
        const int linesBefore = fixture.log.size();
        QElapsedTimer flooding;
        flooding.start();
        ForeignUserClient flood;
        QVERIFY(flood.startIdle(static_cast<quint16>(fixture.port), idle));
        QVERIFY(flood.waitUntilConnected(30000));

        QElapsedTimer waited;
        waited.start();
        QTcpSocket good;
        QVERIFY(connectTo(good, fixture.port, post("{}")));
        QCOMPARE(readReply(good, kOk.size(), kiln_test::kEventBoundMs), kOk);
        const qint64 answerMs = waited.elapsed();
        QVERIFY2(answerMs < 2000, qPrintable(QString("answered after %1 ms").arg(answerMs)));
        // By then none of them is held any longer: none waits out a grace or the request time-out.
        QVERIFY(flood.waitUntilClosed(1000));
        const qint64 floodMs = flooding.elapsed();
        QCOMPARE(flood.wait(), ForeignUserClient::NothingReceived);
        QCOMPARE(fixture.requests.size(), 1);

        QTRY_COMPARE_WITH_TIMEOUT(refusedIn(fixture.log), idle, 3 * windowMs + 5000);
        const QStringList refusals = refusalLines(fixture.log);
        QVERIFY2(refusals.size() <= 2 + floodMs / windowMs, qPrintable(refusals.join('\n')));
        QVERIFY(refusals.first().endsWith(QString("the first from user %1.").arg(ForeignUserClient::foreignUid())));
        // The rest are the good request's own lines.
        const QStringList logged = fixture.log.mid(linesBefore);
        QVERIFY2(logged.size() - refusals.size() <= 10, qPrintable(logged.mid(0, 20).join('\n')));
    }

    void oneRequestPerConnection_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        const QByteArray chinese = QStringLiteral("{\"scenePath\":\"D:/场景/室内.max\"}").toUtf8();
        QTest::newRow("length in UTF-8 bytes") << post(chinese) << kOk;
        QTest::newRow("length in characters") << post(chinese, QString::fromUtf8(chinese).size()) << kBadRequest;
        QTest::newRow("length shorter than the body") << post("{\"a\":1}", 3) << kBadRequest;
        QTest::newRow("two requests in one write") << post("{}") + post("{}") << kBadRequest;
        QTest::newRow("no length") << QByteArray("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n{}") << kOk;
        QTest::newRow("a malformed request line") << QByteArray("PUT / HTTP/1.1\r\n\r\n{}") << kBadRequest;
        // Never whole: closed after the request time-out, without a reply.
        QTest::newRow("length longer than the body") << post("{}", 10) << QByteArray();
        QTest::newRow("half the headers") << QByteArray("POST / HTTP/1.1\r\nHost: 127") << QByteArray();
    }

    void oneRequestPerConnection()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        PluginEndpointFixture fixture;
        fixture.endpoint->setRequestTimeoutMs(300);
        QVERIFY(fixture.start());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(fixture.port));
        QVERIFY(socket.waitForConnected(kiln_test::kEventBoundMs));
        socket.write(request);
        QByteArray received;
        QVERIFY(QTest::qWaitFor(
            [&] {
                received += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            10000));
        QCOMPARE(received + socket.readAll(), reply);
        QCOMPARE(fixture.requests.size(), reply == kOk ? 1 : 0);
    }

    void idleConnectionsDoNotStarveTheEndpoint()
    {
        const int idle = 2000;
        struct rlimit limit;
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < rlim_t(idle + 100))
            QSKIP("this process may not hold the idle connections");
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? rlim_t(idle + 1000) : limit.rlim_max;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);

        // The endpoint in a process of its own, under the usual limit of 1,024 descriptors.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--endpoint")});
        QVERIFY(child.waitForReadyRead(kiln_test::kEventBoundMs));
        const int port = child.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        std::vector<int> sockets;
        const auto closeAll = qScopeGuard([&] {
            for (const int fd : sockets)
                ::close(fd);
            child.kill();
            kiln_test::waitForExit(child, 10000);
        });
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<quint16>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < idle; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            QVERIFY(fd >= 0);
            sockets.push_back(fd);
            const int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            QVERIFY(connected == 0 || errno == EINPROGRESS);
        }

        QTcpSocket good;
        good.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        QVERIFY(
            QTest::qWaitFor([&] { return good.state() == QAbstractSocket::ConnectedState; }, kiln_test::kEventBoundMs));
        good.write(post("{}"));
        QCOMPARE(readReply(good, kOk.size(), kiln_test::kEventBoundMs), kOk);

        // Still holding the idle connections, the endpoint sleeps instead of polling them. It may still be taking
        // late connection attempts for a while on a loaded machine, so one quiet second of several is enough;
        // an endpoint that polls never has one.
        QList<qint64> perSecond;
        for (int second = 0; second < 10 && (perSecond.isEmpty() || perSecond.last() >= quietTicks()); ++second) {
            const qint64 before = cpuTicks(child.processId());
            QTest::qWait(1000);
            perSecond.append(cpuTicks(child.processId()) - before);
        }
        QVERIFY2(perSecond.last() < quietTicks(),
                 qPrintable(QString("ticks in each second: %1").arg(numbers(perSecond).join(' '))));
    }

    void aBurstOfConnectionsDoesNotPushOutARequestThatCameFirst()
    {
        PluginEndpointFixture fixture;
        fixture.endpoint->setMaxConnections(4);
        QVERIFY(fixture.start());
        // The endpoint's thread is held while a good request and then a burst of idle connections arrive, so
        // that it finds them all waiting together.
        EndpointHold hold(fixture.endpoint.get());
        QVERIFY(hold.holding());
        QTcpSocket good;
        QVERIFY(connectTo(good, fixture.port, post("{}")));
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 12; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            QVERIFY(connectTo(*idle.back(), fixture.port));
        }
        hold.release();
        QCOMPARE(readReply(good, kOk.size(), kiln_test::kEventBoundMs), kOk);
    }

    // A new connection keeps its place for a while, however many come after it: the ones the endpoint has no room
    // for wait, and the first, idle when they came, is still answered when its plug-in sends.
    void aNewConnectionKeepsItsPlaceUntilItCouldSend()
    {
        PluginEndpointFixture fixture;
        fixture.endpoint->setMaxConnections(2);
        fixture.endpoint->setEvictionGraceMs(10000);
        QVERIFY(fixture.start());
        // The endpoint's thread is held while the connections arrive, so that it finds them all waiting together.
        EndpointHold hold(fixture.endpoint.get());
        QVERIFY(hold.holding());
        QTcpSocket first;
        QVERIFY(connectTo(first, fixture.port));
        std::vector<std::unique_ptr<QTcpSocket>> later;
        for (int i = 0; i < 3; ++i) {
            later.push_back(std::make_unique<QTcpSocket>());
            QVERIFY(connectTo(*later.back(), fixture.port, post("{}")));
        }
        hold.release();
        for (const auto& socket : later)
            QCOMPARE(readReply(*socket, kOk.size(), kiln_test::kEventBoundMs), kOk);
        first.write(post("{}"));
        QCOMPARE(readReply(first, kOk.size(), kiln_test::kEventBoundMs), kOk);
    }

    void oversizedRequestIsRefusedAndClosed()
    {
        PluginEndpointFixture fixture;
        QVERIFY(fixture.start());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(fixture.port));
        QVERIFY(socket.waitForConnected(kiln_test::kEventBoundMs));
        socket.write(post("", kiln_pluginwire::kMaxBodyBytes + 1));
        QCOMPARE(readReply(socket, kBadRequest.size()), kBadRequest);
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState
                || socket.waitForDisconnected(kiln_test::kEventBoundMs));
        QVERIFY(fixture.requests.isEmpty());
    }

    void answerOnlyWhatWasAsked()
    {
        PluginEndpointFixture fixture;
        fixture.answer.clear();
        QVERIFY(fixture.start());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(fixture.port));
        QVERIFY(socket.waitForConnected(kiln_test::kEventBoundMs));
        socket.write(post("{}"));
        QVERIFY(QTest::qWaitFor([&] { return fixture.requests.size() == 1; }, kiln_test::kEventBoundMs));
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
        QVERIFY(QTest::qWaitFor([&curl] { return curl.state() == QProcess::NotRunning; }, kiln_test::kEventBoundMs));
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

    // Closed while it waits between two ports (a window closed as soon as it was built): it ends without a server
    // and says so.
    void closedWhileItStillProbesEndsCleanly()
    {
        QTcpServer occupier;
        QVERIFY(occupier.listen(QHostAddress::LocalHost));
        PluginEndpointFixture fixture(occupier.serverPort());
        // Long enough for the close to come during the pause.
        fixture.endpoint->setProbePauseMs(2000);
        fixture.endpoint->Start();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.log.filter("failed").isEmpty(), kiln_test::kEventBoundMs);
        fixture.endpoint.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.log.filter("found no port").isEmpty(), kiln_test::kEventBoundMs);
        QCOMPARE(fixture.announced, 0);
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
            QVERIFY(socket->waitForConnected(kiln_test::kEventBoundMs));
            QTest::qWait(50);
            socket->write(post("{}"));
        }
        QVERIFY(QTest::qWaitFor([&] { return fixture.requests.size() == 2; }, kiln_test::kEventBoundMs));
        QCOMPARE(fixture.requests.at(0).first, 999999);
        QCOMPARE(fixture.requests.at(1).first, 0);
        fixture.endpoint.reset();
        QVERIFY(a.state() == QAbstractSocket::UnconnectedState || a.waitForDisconnected(kiln_test::kEventBoundMs));
        QVERIFY(b.state() == QAbstractSocket::UnconnectedState || b.waitForDisconnected(kiln_test::kEventBoundMs));
    }
};

int main(int argc, char* argv[])
{
    kiln_test::prepareProcess();
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--endpoint") == 0)
        return runEndpoint();
    TestPluginAssist test;
    QTEST_SET_MAIN_SOURCE_PATH
    return kiln_test::exec(&test, argc, argv);
}
#include "TestPluginAssist.moc"
