#include "kiln_peerowner.h"

#include <QAbstractSocket>
#include <QtEndian>
#include <QFile>
#include <QHostAddress>

#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

// One end of a connection in the kernel's socket-query form: the address bytes in network order.
struct DiagEnd
{
    quint32 words[4] = {0, 0, 0, 0};
    quint16 port = 0;
};

// @p address as one family's end; false when it is not of that family.
bool diagEnd(const QHostAddress& address, quint16 port, int family, DiagEnd& end)
{
    end.port = qToBigEndian(port);
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (family == AF_INET) {
        end.words[0] = qToBigEndian(ipv4);
        return isIPv4;
    }
    const Q_IPV6ADDR ipv6 =
        isIPv4 ? QHostAddress(QStringLiteral("::ffff:") + address.toString()).toIPv6Address() : address.toIPv6Address();
    std::memcpy(end.words, ipv6.c, sizeof end.words);
    return true;
}

// The owner of the one TCP socket bound to @p local and connected to @p remote, asked of the kernel by its exact
// addresses (sock_diag): unlike a read of the socket tables, which may skip rows while connections come and go,
// the answer cannot miss a socket that exists. -1 when there is none; -2 when the query itself is not possible.
qint64 ownerByQuery(int family, const DiagEnd& local, const DiagEnd& remote)
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return -2;
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } query{};
    query.header.nlmsg_len = sizeof query;
    query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    query.header.nlmsg_flags = NLM_F_REQUEST;
    query.request.sdiag_family = quint8(family);
    query.request.sdiag_protocol = IPPROTO_TCP;
    query.request.idiag_states = ~0u;
    query.request.id.idiag_sport = local.port;
    query.request.id.idiag_dport = remote.port;
    std::memcpy(query.request.id.idiag_src, local.words, sizeof local.words);
    std::memcpy(query.request.id.idiag_dst, remote.words, sizeof remote.words);
    query.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    query.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    qint64 owner = -2;
    alignas(nlmsghdr) char answer[8192];
    if (::send(fd, &query, sizeof query, 0) == ssize_t(sizeof query)) {
        const ssize_t got = ::recv(fd, answer, sizeof answer, 0);
        const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
        if (got >= ssize_t(sizeof(nlmsghdr)) && NLMSG_OK(header, quint32(got))) {
            if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY && header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg)))
                owner = static_cast<const inet_diag_msg*>(NLMSG_DATA(header))->idiag_uid;
            else if (header->nlmsg_type == NLMSG_ERROR)
                owner = -1;
        }
    }
    ::close(fd);
    return owner;
}

// The same question read from the socket tables, where the query is refused.
qint64 ownerInTables(const QAbstractSocket& socket)
{
    // The peer's socket is bound to what we see as the peer's end and connected to ours.
    const auto peer = tableForms(socket.peerAddress(), socket.peerPort());
    const auto ours = tableForms(socket.localAddress(), socket.localPort());
    const qint64 owner = ownerIn(QStringLiteral("/proc/net/tcp"), peer.first, ours.first);
    return owner >= 0 ? owner : ownerIn(QStringLiteral("/proc/net/tcp6"), peer.second, ours.second);
}

} // namespace

namespace kiln_peerowner {

qint64 ownerOfPeer(const QAbstractSocket& socket)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        return -1;
    bool queried = false;
    for (const int family : {AF_INET, AF_INET6}) {
        DiagEnd peer;
        DiagEnd ours;
        if (!diagEnd(socket.peerAddress(), socket.peerPort(), family, peer)
            || !diagEnd(socket.localAddress(), socket.localPort(), family, ours))
            continue;
        const qint64 owner = ownerByQuery(family, peer, ours);
        if (owner >= 0)
            return owner;
        queried = queried || owner == -1;
    }
    return queried ? -1 : ownerInTables(socket);
}

bool isOwnUser(const QAbstractSocket& socket)
{
    return ownerOfPeer(socket) == static_cast<qint64>(::getuid());
}

} // namespace kiln_peerowner
