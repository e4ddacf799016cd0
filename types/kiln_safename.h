#pragma once

#include "kiln_types_export.h"

#include <QString>

/**
 * Names and relative paths from outside (a server's file name, a URL's last segment, a user or server name used in
 * a file name) pass through here before they touch the file system. A safe name is kept unchanged; an unsafe one
 * (empty, ".", "..", a separator, a drive prefix, NUL) is refused, and a path built from it never leaves its root.
 */
class KILN_TYPES_EXPORT kiln_safename
{
public:
    static bool isSafeName(const QString& name);
    /// "<root>/<name>", or empty when @p name is not safe.
    static QString childPath(const QString& root, const QString& name);
    /// "<root>/<relative>" for a relative path whose every segment is safe (either separator between them),
    /// or empty when any segment is not, or when @p relative is absolute in any form.
    static QString childPathRelative(const QString& root, const QString& relative);
    /// True when @p path, once cleaned, lies inside @p root (or is root itself).
    static bool isUnder(const QString& root, const QString& path);
};
