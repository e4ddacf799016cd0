#include "kiln_peerowner.h"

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

// One end of a connection as getsockname and getpeername give it.
struct End
{
    QHostAddress address;
    quint16 port = 0;
};

bool endOf(qintptr descriptor, bool peer, End& end)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    const int fd = static_cast<int>(descriptor);
    if ((peer ? ::getpeername(fd, address, &length) : ::getsockname(fd, address, &length)) != 0)
        return false;
    if (storage.ss_family == AF_INET)
        end.port = qFromBigEndian(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
    else if (storage.ss_family == AF_INET6)
        end.port = qFromBigEndian(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    else
        return false;
    end.address = QHostAddress(address);
    return true;
}

// @p address in IPv6 form: an IPv4 address as IPv4 mapped.
Q_IPV6ADDR asIPv6(const QHostAddress& address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(QStringLiteral("::ffff:") + QHostAddress(ipv4).toString()).toIPv6Address()
                  : address.toIPv6Address();
}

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

// The forms of @p end in /proc/net/tcp (IPv4; empty for an IPv6 address) and /proc/net/tcp6 (IPv4 mapped).
QPair<QByteArray, QByteArray> tableForms(const End& end)
{
    QPair<QByteArray, QByteArray> forms;
    bool isIPv4 = false;
    const quint32 ipv4 = end.address.toIPv4Address(&isIPv4);
    if (isIPv4) {
        const quint32 network = qToBigEndian(ipv4);
        forms.first = tableForm(reinterpret_cast<const quint8*>(&network), 4, end.port);
    }
    const Q_IPV6ADDR ipv6 = asIPv6(end.address);
    forms.second = tableForm(ipv6.c, 16, end.port);
    return forms;
}

QByteArray tableKey(const QByteArray& local, const QByteArray& remote)
{
    return local + ' ' + remote;
}

// The first @p count space-separated fields of @p line.
QByteArrayList fields(const QByteArray& line, int count)
{
    QByteArrayList found;
    int at = 0;
    while (found.size() < count) {
        while (at < line.size() && line.at(at) == ' ')
            ++at;
        const int start = at;
        while (at < line.size() && line.at(at) != ' ')
            ++at;
        if (at == start)
            break;
        found.append(line.mid(start, at - start));
    }
    return found;
}

// Every row of @p table as "local remote" -> owner.
void readTable(const QString& table, QHash<QByteArray, qint64>& owners)
{
    // Read whole: the tables report no size, and a read line by line until atEnd() stopped short of the end of a
    // large table (after 8,191 of 13,676 rows).
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArrayList lines = file.readAll().split('\n');
    for (int row = 1; row < lines.size(); ++row) { // after the header
        // "sl local remote st tx:rx tr:when retransmits uid timeout inode ..."
        const QByteArrayList columns = fields(lines.at(row), 8);
        bool ok = false;
        const qint64 uid = columns.size() == 8 ? columns.at(7).toLongLong(&ok) : -1;
        const QByteArray key = ok ? tableKey(columns.at(1), columns.at(2)) : QByteArray();
        // The first row of a pair holds, as a scan from the top would find it.
        if (ok && !owners.contains(key))
            owners.insert(key, uid);
    }
}

// One end of a connection in the kernel's socket-query form: the address bytes in network order.
struct DiagEnd
{
    quint32 words[4] = {0, 0, 0, 0};
    quint16 port = 0;
};

// @p end as one family's end; false when it is not of that family.
bool diagEnd(const End& end, int family, DiagEnd& diag)
{
    diag.port = qToBigEndian(end.port);
    bool isIPv4 = false;
    const quint32 ipv4 = end.address.toIPv4Address(&isIPv4);
    if (family == AF_INET) {
        diag.words[0] = qToBigEndian(ipv4);
        return isIPv4;
    }
    const Q_IPV6ADDR ipv6 = asIPv6(end.address);
    std::memcpy(diag.words, ipv6.c, sizeof diag.words);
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

// -1 when the kernel has no such socket; -2 when it cannot be asked.
qint64 ownerByQuery(const End& peer, const End& ours)
{
    bool queried = false;
    for (const int family : {AF_INET, AF_INET6}) {
        DiagEnd peerEnd;
        DiagEnd ourEnd;
        if (!diagEnd(peer, family, peerEnd) || !diagEnd(ours, family, ourEnd))
            continue;
        const qint64 owner = ownerByQuery(family, peerEnd, ourEnd);
        if (owner >= 0)
            return owner;
        queried = queried || owner == -1;
    }
    return queried ? -1 : -2;
}

} // namespace

qint64 kiln_peerowner::ownerOf(qintptr descriptor)
{
    End peer;
    End ours;
    if (descriptor < 0 || !endOf(descriptor, true, peer) || !endOf(descriptor, false, ours))
        return -1;
    const qint64 queried = m_tablesOnly ? -2 : ownerByQuery(peer, ours);
    if (queried != -2)
        return queried;
    // The peer's socket is bound to what we see as the peer's end and connected to ours.
    const auto peerForms = tableForms(peer);
    const auto ourForms = tableForms(ours);
    QByteArrayList keys;
    if (!peerForms.first.isEmpty() && !ourForms.first.isEmpty())
        keys.append(tableKey(peerForms.first, ourForms.first));
    keys.append(tableKey(peerForms.second, ourForms.second));
    return ownerInTables(keys);
}

void kiln_peerowner::forgetTables()
{
    m_tables.clear();
    m_tablesRead = false;
}

qint64 kiln_peerowner::ownerInTables(const QByteArrayList& keys)
{
    bool readNow = false;
    for (;;) {
        if (!m_tablesRead) {
            readTable(QStringLiteral("/proc/net/tcp"), m_tables);
            readTable(QStringLiteral("/proc/net/tcp6"), m_tables);
            m_tablesRead = true;
            ++m_tableReads;
            readNow = true;
        }
        for (const QByteArray& key : keys) {
            const auto found = m_tables.constFind(key);
            if (found != m_tables.constEnd())
                return found.value();
        }
        // A connection newer than the last read, or a row skipped while connections came and went: read once more.
        if (readNow)
            return -1;
        forgetTables();
    }
}
