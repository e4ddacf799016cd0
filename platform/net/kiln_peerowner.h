#pragma once

#include "kiln_platform_net_export.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QtGlobal>

/**
 * The account that owns the other end of a local TCP connection, for servers on 127.0.0.1 that must serve only
 * their own user. On Linux the kernel names the owner of every socket: the peer's is the one bound to the peer's
 * address and port and connected to ours, asked for by those addresses (sock_diag), or where that query is
 * refused, looked up in the socket tables (/proc/net/tcp and tcp6). The tables list every connection of the
 * machine, so one read of them serves all lookups until forgetTables(): a server that looks up each connection it
 * accepts reads them once per burst of connections, not once per connection.
 */
class KILN_PLATFORM_NET_EXPORT kiln_peerowner
{
public:
    /// The user id that owns the other end of the connected socket @p descriptor; -1 when none is found (not a
    /// local connection, or its other end is gone).
    qint64 ownerOf(qintptr descriptor);
    /// The next lookup that needs the tables reads them again.
    void forgetTables();

    /// Looks in the tables only, as where the kernel refuses the query; how often they were read. For tests.
    void setTablesOnlyForTest(bool tablesOnly) { m_tablesOnly = tablesOnly; }
    int tableReads() const { return m_tableReads; }

private:
    /// The owner of the first of @p keys in the tables.
    qint64 ownerInTables(const QByteArrayList& keys);

    QHash<QByteArray, qint64> m_tables; ///< "local remote" in the tables' form -> owner, as last read
    bool m_tablesRead = false;
    bool m_tablesOnly = false;
    int m_tableReads = 0;
};
