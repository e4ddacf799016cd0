#pragma once

#include "kiln_platform_net_export.h"

#include <QtGlobal>

/**
 * Whether bytes from the peer wait in the system's buffer of a connected socket, read or not by the event loop yet;
 * the bytes stay where they are.
 */
namespace kiln_socketpeek {

KILN_PLATFORM_NET_EXPORT bool hasArrivedBytes(qintptr descriptor);

} // namespace kiln_socketpeek
