#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtEndian>

#include <csignal>

#include "kiln_localclient.h"
#include "kiln_localserver.h"
#include "kiln_localsocket_name.h"
#include "kiln_testmain.h"

#include <sys/types.h>

/// Runs the local-socket peer program and reads its output lines.
class Peer
{
public:
    ~Peer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool start(const QStringList& args)
    {
        m_process.setProgram(QStringLiteral(LOCALSOCKET_PEER));
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        return m_process.waitForStarted(kiln_test::kEventBoundMs);
    }
    /// Waits until @p count lines have arrived in total; returns them all.
    QList<QByteArray> lines(int count, int timeoutMs = kiln_test::kEventBoundMs)
    {
        const bool enough = QTest::qWaitFor(
            [&]() {
                while (m_process.canReadLine())
                    m_lines.append(m_process.readLine().trimmed());
                return m_lines.size() >= count;
            },
            timeoutMs);
        Q_UNUSED(enough)
        return m_lines;
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QList<QByteArray> m_lines;
};

class Sender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void sigSend(QJsonDocument document);
};

class TestLocalSocket final : public QObject
{
    Q_OBJECT

private:
    static QByteArray leFrame(const QByteArray& body)
    {
        uchar header[4];
        qToLittleEndian<quint32>(quint32(body.size()), header);
        return QByteArray(reinterpret_cast<const char*>(header), 4) + body;
    }
    static bool waitConnected(QLocalSocket& socket, const QString& name)
    {
        socket.connectToServer(kiln_localsocket_name::fullName(name));
        return socket.waitForConnected(3000);
    }

private Q_SLOTS:
    void socketIsPerUser()
    {
        const QString full = kiln_localsocket_name::fullName(QStringLiteral("AMFCLIENT"));
        QVERIFY(full.startsWith(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"))));
        QVERIFY(full.contains(QString::number(::getuid())));
        QVERIFY(kiln_localsocket_name::fullName(QStringLiteral("../x")).isEmpty());
        QCOMPARE(kiln_localsocket_name::defaultMaxFrameLength(), qint64(64) * 1024 * 1024);
    }

    void initialOnBusyNameReturnsZero()
    {
        Peer peer;
        QVERIFY(peer.start({QStringLiteral("server"), QStringLiteral("busy")}));
        QCOMPARE(peer.lines(1).value(0), QByteArray("initial 1"));
        kiln_localserver second;
        QCOMPARE(second.initial(QStringLiteral("busy")), 0);
        QVERIFY(!second.isListening());
        kiln_localserver free;
        QCOMPARE(free.initial(QStringLiteral("free")), 1);
        QVERIFY(free.isListening());
    }

    void serverFrames_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QList<QByteArray>>("expected");
        const QByteArray a = leFrame(R"({"a":1})");
        const QByteArray b = leFrame(R"({"b":[2,3]})");
        QTest::addRow("one frame") << QList<QByteArray>{a} << QList<QByteArray>{R"(msg {"a":1})"};
        QTest::addRow("two frames in one write")
            << QList<QByteArray>{a + b} << QList<QByteArray>{R"(msg {"a":1})", R"(msg {"b":[2,3]})"};
        QTest::addRow("body split over writes")
            << QList<QByteArray>{a.left(6), a.mid(6)} << QList<QByteArray>{R"(msg {"a":1})"};
        QTest::addRow("header split over writes") << QList<QByteArray>{a.left(2), a.mid(2) + b.left(5), b.mid(5)}
                                                  << QList<QByteArray>{R"(msg {"a":1})", R"(msg {"b":[2,3]})"};
        QTest::addRow("not json, then a good frame")
            << QList<QByteArray>{leFrame("not json") + a} << QList<QByteArray>{"msg EMPTY", R"(msg {"a":1})"};
        QTest::addRow("NUL padded") << QList<QByteArray>{leFrame(QByteArray(R"({"p":true})") + QByteArray(20, '\0'))}
                                    << QList<QByteArray>{R"(msg {"p":true})"};
    }

    void serverFrames()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QList<QByteArray>, expected);
        Peer peer;
        QVERIFY(peer.start({QStringLiteral("server"), QStringLiteral("frames")}));
        QCOMPARE(peer.lines(1).value(0), QByteArray("initial 1"));
        QLocalSocket socket;
        QVERIFY(waitConnected(socket, QStringLiteral("frames")));
        for (const QByteArray& part : writes) {
            socket.write(part);
            QVERIFY(socket.waitForBytesWritten(kiln_test::kEventBoundMs));
            QTest::qWait(50); // separate reads on the other side
        }
        const QList<QByteArray> lines = peer.lines(1 + expected.size());
        QCOMPARE(lines.mid(1), expected);
        // Nothing more is delivered (a split message only once).
        QTest::qWait(100);
        QCOMPARE(peer.lines(0).size(), 1 + expected.size());
    }

    void frameCap_data()
    {
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<bool>("accepted");
        // The peer's cap is 1024 bytes of frame body.
        const auto document = [](int size) { return "{\"t\":\"" + QByteArray(size - 8, 'x') + "\"}"; };
        QTest::addRow("exactly the cap") << leFrame(document(1024)) << true;
        QTest::addRow("one byte more") << leFrame(document(1025)) << false;
        QTest::addRow("far over") << leFrame(document(2000)) << false;
        QTest::addRow("hostile 4 GiB length") << QByteArray("\xff\xff\xff\xff", 4) << false;
    }

    void frameCap()
    {
        QFETCH(QByteArray, write);
        QFETCH(bool, accepted);
        Peer peer;
        QVERIFY(peer.start({QStringLiteral("server"), QStringLiteral("big"), QStringLiteral("1024")}));
        QCOMPARE(peer.lines(1).value(0), QByteArray("initial 1"));
        QLocalSocket socket;
        QVERIFY(waitConnected(socket, QStringLiteral("big")));
        socket.write(write);
        if (accepted) {
            QCOMPARE(peer.lines(2).value(1).size(), 4 + 1024); // "msg " and the document
            QCOMPARE(socket.state(), QLocalSocket::ConnectedState);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, kiln_test::kEventBoundMs);
        // A refused connection leaves the server serving new ones.
        QLocalSocket next;
        QVERIFY(waitConnected(next, QStringLiteral("big")));
        next.write(leFrame(R"({"ok":1})"));
        QCOMPARE(peer.lines(2).value(1), QByteArray(R"(msg {"ok":1})"));
    }

    void serverWritesBigEndianDataStreamFrames()
    {
        Peer peer;
        QVERIFY(peer.start({QStringLiteral("server"), QStringLiteral("echo")}));
        QCOMPARE(peer.lines(1).value(0), QByteArray("initial 1"));
        // A 300-byte document: {"t":"xxx..."} with 292 x.
        const QByteArray body = "{\"t\":\"" + QByteArray(292, 'x') + "\"}";
        QCOMPARE(body.size(), 300);
        QLocalSocket socket;
        QVERIFY(waitConnected(socket, QStringLiteral("echo")));
        socket.write(leFrame(body));
        QByteArray received;
        QVERIFY(QTest::qWaitFor(
            [&]() {
                received += socket.readAll();
                return received.size() >= 304;
            },
            5000));
        QCOMPARE(received.left(4), QByteArray("\x00\x00\x01\x2c", 4));
        QCOMPARE(received.mid(4), body);
    }

    void clientWritesLittleEndianFrames()
    {
        const QString full = kiln_localsocket_name::fullName(QStringLiteral("rawclient"));
        QLocalServer raw;
        QVERIFY(raw.listen(full));
        const QByteArray body = "{\"t\":\"" + QByteArray(292, 'x') + "\"}";
        Peer peer;
        QVERIFY(peer.start({QStringLiteral("client"), QStringLiteral("rawclient"), QString::fromLatin1(body)}));
        QVERIFY(raw.waitForNewConnection(kiln_test::kEventBoundMs));
        QLocalSocket* socket = raw.nextPendingConnection();
        QByteArray received;
        QVERIFY(QTest::qWaitFor(
            [&]() {
                received += socket->readAll();
                return received.size() >= 304;
            },
            5000));
        QCOMPARE(received.left(4), QByteArray("\x2c\x01\x00\x00", 4));
        QCOMPARE(received.mid(4), body);
    }

    void roundTripBetweenProcesses()
    {
        kiln_localserver server;
        QCOMPARE(server.initial(QStringLiteral("roundtrip")), 1);
        Sender sender;
        QVERIFY(connect(&sender, SIGNAL(sigSend(QJsonDocument)), &server, SLOT(onSendData(QJsonDocument))));
        QList<QJsonDocument> received;
        connect(&server, &kiln_localserver::sigGetMsgFromClient, this, [&](const QJsonDocument& doc) {
            received.append(doc);
            Q_EMIT sender.sigSend(QJsonDocument(QJsonObject{{QStringLiteral("ack"), received.size()}}));
        });
        Peer peer;
        QVERIFY(peer.start({QStringLiteral("client"), QStringLiteral("roundtrip"), QStringLiteral(R"({"n":1})"),
                            QStringLiteral(R"({"n":2})")}));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, kiln_test::kEventBoundMs);
        QCOMPARE(received.at(0).object().value(QStringLiteral("n")).toInt(), 1);
        QCOMPARE(received.at(1).object().value(QStringLiteral("n")).toInt(), 2);
        const QList<QByteArray> lines = peer.lines(2);
        QCOMPARE(lines, (QList<QByteArray>{R"(reply {"ack":1})", R"(reply {"ack":2})"}));
        QVERIFY(kiln_test::waitForExit(peer.process(), 15000));
    }

    void newerClientBecomesCurrent()
    {
        kiln_localserver server;
        QCOMPARE(server.initial(QStringLiteral("two")), 1);
        Sender sender;
        QVERIFY(connect(&sender, SIGNAL(sigSend(QJsonDocument)), &server, SLOT(onSendData(QJsonDocument))));
        QLocalSocket first;
        QVERIFY(waitConnected(first, QStringLiteral("two")));
        QTest::qWait(50);
        QLocalSocket second;
        QVERIFY(waitConnected(second, QStringLiteral("two")));
        QTest::qWait(50);
        Q_EMIT sender.sigSend(QJsonDocument(QJsonObject{{QStringLiteral("to"), 2}}));
        QTRY_VERIFY_WITH_TIMEOUT(second.bytesAvailable() >= 4, kiln_test::kEventBoundMs);
        QTest::qWait(50);
        QCOMPARE(first.bytesAvailable(), qint64(0));
    }

    void staleSocketOfDeadServerIsReplaced()
    {
        Peer peer;
        QVERIFY(peer.start({QStringLiteral("server"), QStringLiteral("stale")}));
        QCOMPARE(peer.lines(1).value(0), QByteArray("initial 1"));
        ::kill(pid_t(peer.process().processId()), SIGKILL);
        QVERIFY(kiln_test::waitForExit(peer.process(), 3000));
        QVERIFY(QFile::exists(kiln_localsocket_name::fullName(QStringLiteral("stale"))));
        kiln_localserver server;
        QCOMPARE(server.initial(QStringLiteral("stale")), 1);
        QVERIFY(server.isListening());
        QSignalSpy messages(&server, &kiln_localserver::sigGetMsgFromClient);
        QLocalSocket socket;
        QVERIFY(waitConnected(socket, QStringLiteral("stale")));
        socket.write(leFrame(R"({"x":1})"));
        QVERIFY(messages.wait(kiln_test::kEventBoundMs));
    }

    void clientWithoutServerDropsMessages()
    {
        kiln_localclient client;
        client.setServerName(QStringLiteral("nobody"));
        client.initial();
        QTRY_VERIFY(!client.isConnected());
        client.onSendData(QJsonDocument(QJsonObject{{QStringLiteral("lost"), true}}));
        QVERIFY(!client.isConnected());
    }
};

KILN_TEST_GUILESS_MAIN(TestLocalSocket)
#include "TestLocalSocket.moc"
