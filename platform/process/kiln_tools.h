#pragma once

#include "kiln_platform_process_export.h"

#include <QString>

/**
 * Where the outside tools and our own programs live on this platform, in one place. Windows keeps 7-Zip in the
 * folder "7z" of the application folder; Debian installs it as /usr/bin/7zz.
 */
class KILN_PLATFORM_PROCESS_EXPORT kiln_tools
{
public:
    /// The 7-Zip command-line program for the installation in @p applicationDir.
    static QString sevenZipProgram(const QString& applicationDir);
    /// Overrides sevenZipProgram() for this process (tests: a missing or failing 7-Zip); empty restores it.
    static void setSevenZipProgram(const QString& path);

    /// The file name of one of our programs: "<base>.exe" on Windows, "<base>" elsewhere.
    static QString executableName(const QString& base);
};
