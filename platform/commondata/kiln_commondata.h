#pragma once

// The machine-wide folder for data that every user of the machine shares. The client's plug-in installer fills
// "<folder>/Orvo Rendering" and the DCC plug-ins read it, so both must ask this one function.
// Header-only and free of Qt: the DCC plug-ins load into hosts that ship their own Qt.

#include <cstdlib>
#include <string>

namespace kiln_commondata {

// KILN_COMMON_APPDATA overrides the folder (tests, or an installation that keeps it elsewhere).
inline std::string commonAppDataFolder()
{
    const char* overridden = std::getenv("KILN_COMMON_APPDATA");
    if (overridden && *overridden)
        return overridden;
    return "/usr/local/share";
}

inline std::string pluginRootFolder()
{
    return commonAppDataFolder() + "/Orvo Rendering";
}

} // namespace kiln_commondata
