#pragma once

#include "kiln_platform_process_export.h"

#include <QString>

/**
 * A staging folder that only the current user can reach, for downloaded installers and update packages. The
 * shared temporary folder will not do: another local user could plant files there, or swap a checked file
 * before it is run or unpacked.
 */
class KILN_PLATFORM_PROCESS_EXPORT kiln_privatefolder
{
public:
    /// "<user's cache folder>/Skyvane Render Farm/<relative>" (not created).
    static QString location(const QString& relative);
    /// Creates location(@p relative) with mode 0700 and empties it. Refuses a folder that is a symbolic link or
    /// belongs to someone else. Returns the folder's path, or empty (with @p error set) on failure.
    static QString prepare(const QString& relative, QString* error = nullptr);
};
