#include "kiln_localsocket_name.h"

#include <QDir>
#include <QStandardPaths>

#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_types.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString kiln_localsocket_name::fullName(const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return name;
    if (!kiln_safename::isSafeName(name))
        return QString();
#ifdef Q_OS_UNIX
    // The runtime folder is the user's own (mode 0700); Qt creates a private one when XDG_RUNTIME_DIR is unset.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    return QStringLiteral("%1/kiln-%2-%3").arg(runtime).arg(static_cast<qulonglong>(::getuid())).arg(name);
#else
    const QString user = qEnvironmentVariable("USERNAME");
    return QStringLiteral("kiln-%1-%2").arg(user, name);
#endif
}

qint64 kiln_localsocket_name::defaultMaxFrameLength()
{
    return qint64(64) * 1024 * 1024;
}

qint64 kiln_localsocket_name::configuredMaxFrameLength()
{
    bool ok = false;
    const qint64 value =
        kiln_types::getValue(QStringLiteral("kiln.localsocket/maxFrameBytes"), kiln_paths::defaultIniFile())
            .toLongLong(&ok);
    return ok && value > 0 ? value : defaultMaxFrameLength();
}
