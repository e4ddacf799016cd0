#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Shared by the handler's source files only.
namespace TARN::detail {

/// Ends the running exchange because pause() or cancel() set the handler status.
struct StatusInterruption
{
};

/// Ends process() because the client gave the connection back.
struct ReturnInterruption
{
};

inline QString yes()
{
    return QStringLiteral("true");
}

inline QString no()
{
    return QStringLiteral("false");
}

inline QString level(const char* name)
{
    return QString::fromLatin1(name);
}

/// A name that may only be one plain component of a server path.
bool isPlainName(const QString& name);

/// Whether the verify mode asks for verification (anything but "false").
inline bool verifies(const QString& mode)
{
    return mode != QLatin1String("false");
}

/// The system's text of errno value @p error ("No space left on device"), or "unknown error" for 0.
QString systemError(int error);

/// Milliseconds since the epoch as decimal text.
QString nowMs();

} // namespace TARN::detail
