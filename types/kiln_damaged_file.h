#pragma once

#include "kiln_types_export.h"

#include <QString>

/// Moving a damaged file of the client (a store, a settings file) aside, so that nothing of it is lost when it is
/// made again.
namespace kiln_damaged_file {

/// Renames @p path to "<path>.damaged-<local time yyyyMMdd-hhmmss>" beside it ("-<n>" added when that name is
/// taken); the new name, empty when the rename failed.
KILN_TYPES_EXPORT QString setAside(const QString& path);

} // namespace kiln_damaged_file
