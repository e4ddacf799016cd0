#include "kiln_peerowner.h"

#include <QAbstractSocket>
#include <QtEndian>
#include <QFile>
#include <QHostAddress>

#include <cstring>
#include <unistd.h>

namespace {

// An address and port as the socket tables print them: each 32-bit word of the address in the machine's byte
// order, in hexadecimal, then the port ("0100007F:2710" for 127.0.0.1:10000 on a little-endian machine).
QByteArray tableForm(const quint8* address, int length, quint16 port)
{
    QByteArray text;
    for (int offset = 0; offset < length; offset += 4) {
        quint32 word = 0;
        std::memcpy(&word, address + offset, sizeof word);
        text += QByteArray::number(word, 16).toUpper().rightJustified(8, '0');
    }
    return text + ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
}

// The forms of @p address in /proc/net/tcp (IPv4) and /proc/net/tcp6 (IPv6, IPv4 mapped); empty where it has none.
QPair<QByteArray, QByteArray> tableForms(const QHostAddress& address, quint16 port)
{
    QPair<QByteArray, QByteArray> forms;
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4) {
        const quint32 network = qToBigEndian(ipv4);
        forms.first = tableForm(reinterpret_cast<const quint8*>(&network), 4, port);
    }
    const Q_IPV6ADDR ipv6 =
        isIPv4 ? QHostAddress(QStringLiteral("::ffff:") + address.toString()).toIPv6Address() : address.toIPv6Address();
    forms.second = tableForm(ipv6.c, 16, port);
    return forms;
}

// The owner column of the row whose local end is @p local and whose remote end is @p remote; -1 when none.
qint64 ownerIn(const QString& table, const QByteArray& local, const QByteArray& remote)
{
    QFile file(table);
    if (local.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    file.readLine(); // the header
    while (!file.atEnd()) {
        // "sl local remote st tx:rx tr:when retransmits uid timeout inode ..."
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() > 7 && fields.at(1) == local && fields.at(2) == remote) {
            bool ok = false;
            const qint64 uid = fields.at(7).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

} // namespace

namespace kiln_peerowner {

qint64 ownerOfPeer(const QAbstractSocket& socket)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        return -1;
    // The peer's socket is bound to what we see as the peer's end and connected to ours.
    const auto peer = tableForms(socket.peerAddress(), socket.peerPort());
    const auto ours = tableForms(socket.localAddress(), socket.localPort());
    const qint64 owner = ownerIn(QStringLiteral("/proc/net/tcp"), peer.first, ours.first);
    return owner >= 0 ? owner : ownerIn(QStringLiteral("/proc/net/tcp6"), peer.second, ours.second);
}

bool isOwnUser(const QAbstractSocket& socket)
{
    return ownerOfPeer(socket) == static_cast<qint64>(::getuid());
}

} // namespace kiln_peerowner
