#pragma once

#include "kiln_general_set.h"
#include "kiln_rendercore_export.h"

#include <QString>
#include <QVariantMap>

/**
 * The local output folder of a job, relative to the download root, as the "Open Folder" entry asks the main window
 * to open it. The part of the service's "output_dir" after its first "images/" names the job's output; a job
 * without "images/" opens the base folder. Data from the service never leaves the root: a "..", absolute, drive or
 * share part makes the path unusable.
 */
namespace kiln_open_folder {

/// The path for @p customerType; @p ok is false when there is none (an unknown customer type or unsafe data).
KILN_RENDERCORE_EXPORT QString localPath(const QVariantMap& job, const QString& serverName, int customerType,
                                         const kiln_general_types::GeneralSet& settings, bool* ok);

} // namespace kiln_open_folder
