#pragma once

#include <QFile>
#include <QString>

/// Puts a stand-in of the message-box program into @p appDir: a script that writes its arguments, as @p format
/// (printf, "%s" for each) gives them, into @p marker.
inline bool installMessageBoxRecorder(const QString& appDir, const QString& marker, const QString& format)
{
    QFile script(appDir + QStringLiteral("/kiln_messagebox_app"));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write(QStringLiteral("#!/bin/sh\nprintf '%1' \"$1\" \"$2\" > '%2'\n").arg(format, marker).toUtf8());
    script.close();
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}
