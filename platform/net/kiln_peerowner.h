#pragma once

#include "kiln_platform_net_export.h"

#include <QtGlobal>

class QAbstractSocket;

/**
 * The account that owns the other end of a local TCP connection, for servers on 127.0.0.1 that must serve only
 * their own user. On Linux the kernel names the owner of every socket: the peer's is the one bound to the peer's
 * address and port and connected to ours, asked for by those addresses (sock_diag), or where that query is
 * refused, looked up in the socket tables (/proc/net/tcp and tcp6).
 */
namespace kiln_peerowner {

/// The user id that owns the socket at the other end of @p socket; -1 when none is found (not local, gone).
KILN_PLATFORM_NET_EXPORT qint64 ownerOfPeer(const QAbstractSocket& socket);
/// Whether the other end of @p socket belongs to the user this process runs as.
KILN_PLATFORM_NET_EXPORT bool isOwnUser(const QAbstractSocket& socket);

} // namespace kiln_peerowner
