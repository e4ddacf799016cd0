#pragma once

#include "kiln_types_export.h"

#include <QString>

/**
 * The client's well-known folders. The application folder holds the programs, "data/kiln_default.ini", skins,
 * translations and logs; the user's configuration folder holds the per-user settings and stores.
 *
 * Tests point the application folder elsewhere with setApplicationDir() (or, for child programs, the environment
 * variable KILN_APPLICATION_DIR) and the configuration folder with QStandardPaths' test mode.
 */
class KILN_TYPES_EXPORT kiln_paths
{
public:
    /// The program's folder unless overridden.
    static QString applicationDir();
    /// Overrides applicationDir() for this process; an empty path restores the default.
    static void setApplicationDir(const QString& path);

    /// "<application dir>/data/kiln_default.ini".
    static QString defaultIniFile();
    /// "<application dir>/<relative>".
    static QString applicationPath(const QString& relative);

    /// "Skyvane Render Farm" under the generic configuration folder.
    static QString userConfigDir();
};
