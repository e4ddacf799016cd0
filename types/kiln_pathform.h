#pragma once

#include "kiln_types_export.h"

#include <QString>
#include <QStringList>

/**
 * Paths that arrive as text from outside (analysis results, service replies, plug-in requests) may be in Windows
 * form ("D:\\scenes\\a.max", "\\\\server\\share\\x") or POSIX form ("/home/u/a.max"), whatever platform we run on.
 * These helpers take them apart the same way everywhere; every caller uses them instead of its own string handling.
 * Results use forward slashes.
 */
class KILN_TYPES_EXPORT kiln_pathform
{
public:
    enum class RootKind {
        None,  ///< relative path
        Drive, ///< "D:" or "D:\\..."
        Unc,   ///< "\\\\server\\share\\..." (or with forward slashes)
        Posix, ///< "/..."
    };

    static RootKind rootKind(const QString& path);
    static bool isAbsolute(const QString& path) { return rootKind(path) != RootKind::None; }
    /// "D:" (letter as given), "//server/share", "/", or empty for a relative path.
    static QString root(const QString& path);
    /// The drive letter in upper case, or a null QChar when the path has none.
    static QChar driveLetter(const QString& path);
    /// The non-empty segments after the root, "." removed; ".." kept as it stands.
    static QStringList segments(const QString& path);
    /// The last segment; empty when the path ends at its root.
    static QString fileName(const QString& path);
    /// Root and all segments but the last, joined with "/".
    static QString parentPath(const QString& path);
    /// Both separators become "/"; nothing else changes.
    static QString toForwardSlashes(const QString& path);
};
