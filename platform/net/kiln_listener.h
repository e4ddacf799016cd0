#pragma once

#include "kiln_platform_net_export.h"

#include <QString>
#include <QtGlobal>

/**
 * A listening TCP socket on 127.0.0.1 with a connection queue of our choosing, for QTcpServer::setSocketDescriptor:
 * Qt 5 listens with a queue of 50, and a local program that opens more connections than that at once makes every
 * later one (a plug-in's among them) wait for the system's connection retries, seconds apart.
 */
namespace kiln_listener {

/// The descriptor of a socket listening on 127.0.0.1:@p port with @p backlog waiting connections; -1 with
/// @p error set when the address cannot be had.
KILN_PLATFORM_NET_EXPORT qintptr listenOnLoopback(quint16 port, int backlog, QString* error);
/// Closes a descriptor that no server took over.
KILN_PLATFORM_NET_EXPORT void closeDescriptor(qintptr descriptor);
/// Ends an accepted connection at once with a reset: nothing of it is left waiting out its close on our side.
KILN_PLATFORM_NET_EXPORT void resetConnection(qintptr descriptor);

} // namespace kiln_listener
