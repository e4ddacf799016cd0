#pragma once

#include "kiln_types_export.h"

#include <QString>
#include <QStringList>

/// Moving a damaged file of the client (a store, a settings file) aside, so that nothing of it is lost when it is
/// made again.
namespace kiln_damaged_file {

/// Renames @p path to "<path>.damaged-<local time yyyyMMdd-hhmmss>" beside it ("-<n>" added when that name is
/// taken); the new name, empty when the rename failed. The files that belong to it, named "<path><suffix>" for
/// each of @p companions (a store's log), go with it to "<new name><suffix>".
KILN_TYPES_EXPORT QString setAside(const QString& path, const QStringList& companions = QStringList());

} // namespace kiln_damaged_file
