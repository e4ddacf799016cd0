// The owner of a loopback connection's other end, found in the kernel's socket tables.

#include "ForeignUserClient.h"
#include "kiln_peerowner.h"

#include "kiln_testmain.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

class TestPeerOwner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownConnections_data()
    {
        QTest::addColumn<QString>("loopback");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
    }

    void ownConnections()
    {
        QFETCH(QString, loopback);
        const QHostAddress address(loopback);
        QTcpServer server;
        if (!server.listen(address))
            QSKIP("no such loopback address here");
        QTcpSocket client;
        client.connectToHost(address, server.serverPort());
        QVERIFY(client.waitForConnected(5000));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 5000);
        QTcpSocket* accepted = server.nextPendingConnection();
        const qint64 own = static_cast<qint64>(::getuid());
        // Both ends are ours: each side finds the other's owner.
        QCOMPARE(kiln_peerowner::ownerOfPeer(*accepted), own);
        QCOMPARE(kiln_peerowner::ownerOfPeer(client), own);
        QVERIFY(kiln_peerowner::isOwnUser(*accepted));
    }

    void unconnectedSocketHasNoOwner()
    {
        QTcpSocket socket;
        QCOMPARE(kiln_peerowner::ownerOfPeer(socket), qint64(-1));
        QVERIFY(!kiln_peerowner::isOwnUser(socket));
    }

    void anotherAccountsConnection()
    {
        if (!ForeignUserClient::available())
            QSKIP("needs root and the account nobody to connect as another user");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        ForeignUserClient client;
        QVERIFY(client.start(server.serverPort(), "hello"));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        QTcpSocket* accepted = server.nextPendingConnection();
        QCOMPARE(kiln_peerowner::ownerOfPeer(*accepted), static_cast<qint64>(ForeignUserClient::foreignUid()));
        QVERIFY(!kiln_peerowner::isOwnUser(*accepted));
        accepted->close();
        QCOMPARE(client.wait(), ForeignUserClient::NothingReceived);
    }
};

KILN_TEST_GUILESS_MAIN(TestPeerOwner)
#include "TestPeerOwner.moc"
