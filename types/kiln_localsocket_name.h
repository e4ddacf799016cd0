#pragma once

#include "kiln_types_export.h"

#include <QString>

/// The channel between the client and the background transfer program: the client connects to it, the main
/// window passes it as the background program's only argument, and the background program listens on it.
inline const QString KILN_LOCAL_CHANNEL_NAME = QStringLiteral("AMFCLIENT");

/**
 * Where a local-socket name lives. Local sockets are per user: on Unix a name becomes a socket file in the
 * user's private runtime folder, carrying the user id, so another user can neither listen in our place nor
 * remove our socket; on Windows the pipe name carries the user name.
 */
class KILN_TYPES_EXPORT kiln_localsocket_name
{
public:
    /// The full server name for @p name; an absolute path is kept as it is. Empty when @p name is unusable.
    static QString fullName(const QString& name);
    /// Default cap on one frame's length in bytes (64 MiB); the setting "kiln.localsocket/maxFrameBytes" wins.
    static qint64 defaultMaxFrameLength();
    /// The cap from the defaults file, or defaultMaxFrameLength() when it is missing or not a positive number.
    static qint64 configuredMaxFrameLength();
};
