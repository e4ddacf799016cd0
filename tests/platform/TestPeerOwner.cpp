// The owner of a loopback connection's other end, asked of the kernel or found in its socket tables.

#include "ForeignUserClient.h"
#include "kiln_listener.h"
#include "kiln_peerowner.h"

#include "kiln_testmain.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Connections to one server, and the server's ends of them.
struct Connections
{
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    std::vector<QTcpSocket*> accepted;
};

bool connectTo(QTcpServer& server, int count, Connections& connections)
{
    server.setMaxPendingConnections(count);
    for (int i = 0; i < count; ++i) {
        connections.clients.push_back(std::make_unique<QTcpSocket>());
        connections.clients.back()->connectToHost(server.serverAddress(), server.serverPort());
    }
    const size_t wanted = connections.accepted.size() + size_t(count);
    return QTest::qWaitFor(
        [&] {
            while (server.hasPendingConnections())
                connections.accepted.push_back(server.nextPendingConnection());
            return connections.accepted.size() >= wanted
                   && std::all_of(connections.clients.begin(), connections.clients.end(), [](const auto& client) {
                          return client->state() == QAbstractSocket::ConnectedState;
                      });
        },
        10000);
}

} // namespace

class TestPeerOwner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownConnections_data()
    {
        QTest::addColumn<QString>("loopback");
        QTest::addColumn<bool>("tablesOnly");
        QTest::newRow("IPv4, asked") << "127.0.0.1" << false;
        QTest::newRow("IPv6, asked") << "::1" << false;
        QTest::newRow("IPv4, tables") << "127.0.0.1" << true;
        QTest::newRow("IPv6, tables") << "::1" << true;
    }

    void ownConnections()
    {
        QFETCH(QString, loopback);
        QFETCH(bool, tablesOnly);
        const QHostAddress address(loopback);
        QTcpServer server;
        if (!server.listen(address))
            QSKIP("no such loopback address here");
        Connections connection;
        QVERIFY(connectTo(server, 1, connection));
        kiln_peerowner owners;
        owners.setTablesOnlyForTest(tablesOnly);
        const qint64 own = static_cast<qint64>(::getuid());
        // Both ends are ours: each side finds the other's owner.
        QCOMPARE(owners.ownerOf(connection.accepted.front()->socketDescriptor()), own);
        QCOMPARE(owners.ownerOf(connection.clients.front()->socketDescriptor()), own);
    }

    void unconnectedSocketHasNoOwner()
    {
        QTcpSocket socket;
        kiln_peerowner owners;
        QCOMPARE(owners.ownerOf(socket.socketDescriptor()), qint64(-1));
        QVERIFY(socket.bind(QHostAddress::LocalHost));
        QCOMPARE(owners.ownerOf(socket.socketDescriptor()), qint64(-1));
    }

    void anotherAccountsConnection_data()
    {
        QTest::addColumn<bool>("tablesOnly");
        QTest::newRow("asked") << false;
        QTest::newRow("tables") << true;
    }

    void anotherAccountsConnection()
    {
        QFETCH(bool, tablesOnly);
        if (!ForeignUserClient::available())
            QSKIP("needs root and the account nobody to connect as another user");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        ForeignUserClient client;
        QVERIFY(client.start(server.serverPort(), "hello"));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), kiln_test::kEventBoundMs);
        QTcpSocket* accepted = server.nextPendingConnection();
        kiln_peerowner owners;
        owners.setTablesOnlyForTest(tablesOnly);
        QCOMPARE(owners.ownerOf(accepted->socketDescriptor()), static_cast<qint64>(ForeignUserClient::foreignUid()));
        accepted->close();
        QCOMPARE(client.wait(), ForeignUserClient::NothingReceived);
    }

    // The tables list every connection of the machine: one read of them serves a whole burst of lookups, and only
    // a connection newer than that read makes them be read again. A burst of thousands also makes the tables
    // longer than a read line by line reached.
    void oneReadOfTheTablesServesABurst()
    {
        const int burst = 5000;
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlim_t wanted = rlim_t(2 * burst + 100);
        limit.rlim_cur = qMax(limit.rlim_cur, wanted);
        limit.rlim_max = limit.rlim_max == RLIM_INFINITY ? RLIM_INFINITY : qMax(limit.rlim_max, wanted);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            QSKIP("this process may not hold the connections");
        // A listening queue that holds the whole burst: beyond it, connections would wait for the system's retries.
        QString error;
        const qintptr listening = kiln_listener::listenOnLoopback(0, burst, &error);
        QVERIFY2(listening >= 0, qPrintable(error));
        QTcpServer server;
        QVERIFY(server.setSocketDescriptor(listening));
        Connections connections;
        QVERIFY(connectTo(server, burst, connections));
        kiln_peerowner owners;
        owners.setTablesOnlyForTest(true);
        const qint64 own = static_cast<qint64>(::getuid());
        for (const QTcpSocket* accepted : connections.accepted)
            QCOMPARE(owners.ownerOf(accepted->socketDescriptor()), own);
        QCOMPARE(owners.tableReads(), 1);

        QVERIFY(connectTo(server, 1, connections));
        QCOMPARE(owners.ownerOf(connections.accepted.back()->socketDescriptor()), own);
        QCOMPARE(owners.tableReads(), 2);
        QCOMPARE(owners.ownerOf(connections.accepted.front()->socketDescriptor()), own);
        QCOMPARE(owners.tableReads(), 2);
        owners.forgetTables();
        QCOMPARE(owners.ownerOf(connections.accepted.front()->socketDescriptor()), own);
        QCOMPARE(owners.tableReads(), 3);
    }
};

KILN_TEST_GUILESS_MAIN(TestPeerOwner)
#include "TestPeerOwner.moc"
