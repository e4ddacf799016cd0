#pragma once

#include "kiln_platform_process_export.h"

#include <QString>
#include <QStringList>

/**
 * Starting programs and files the way the desktop does: a program detached from us, a file handed to the desktop's
 * opener (the shell's "open"), and an elevated start (the shell's "runas"). On Linux the opener is xdg-open and the
 * elevated start goes through pkexec; where pkexec is not installed, elevation reports itself unavailable instead
 * of pretending to work. Programs are always started by path with an argument list, never through a shell.
 */
class KILN_PLATFORM_PROCESS_EXPORT kiln_shell
{
public:
    enum class Result {
        Ok,
        NotFound,             ///< the file does not exist
        AccessDenied,         ///< the file exists but we may not read or run it (the shell's answer 5)
        Failed,               ///< the opener or the program could not be started
        ElevationUnavailable, ///< no way to start a program elevated on this system
    };

    /// Starts @p program detached with @p arguments in @p workingDir (empty: our current folder).
    static bool startDetached(const QString& program, const QStringList& arguments = QStringList(),
                              const QString& workingDir = QString(), qint64* pid = nullptr);
    /// Hands @p path to the desktop's opener.
    static Result open(const QString& path);
    /// Hands the URL @p url to the desktop's opener with its output discarded: a URL may carry a session token,
    /// which an opener that fails prints. False when the opener is missing or cannot be started.
    static bool openUrl(const QString& url);
    /// Starts the program @p path elevated.
    static Result runAs(const QString& path);
    /// Whether elevationProgram() is there to start programs elevated.
    static bool elevationAvailable();

    /// The desktop's opener program; empty restores the default (/usr/bin/xdg-open).
    static void setOpenerProgram(const QString& program);
    static QString openerProgram();
    /// The program that starts another one elevated; empty restores the default: the environment variable
    /// KILN_ELEVATION_PROGRAM when set, else /usr/bin/pkexec.
    static void setElevationProgram(const QString& program);
    static QString elevationProgram();
};
