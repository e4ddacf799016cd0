#pragma once

#include "kiln_types_export.h"

#include <QString>

/**
 * A stored file found damaged is not deleted: it is kept beside itself as "<file>.damaged-<yyyyMMdd-hhmmss>" (the
 * local time it was found), so nothing of it is lost, and its owner starts again without it.
 */
class KILN_TYPES_EXPORT kiln_damagedfile
{
public:
    /// Renames @p path to its kept name; that name, or empty when it could not be renamed.
    static QString keepAside(const QString& path);
};
