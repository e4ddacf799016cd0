#pragma once

#include "kiln_types_export.h"

#include <QString>

/**
 * The one name under which a downloaded installer or update package is saved, unpacked and (for a package) whose
 * folder is copied: the last segment of the URL's path, percent-decoded. A name that is empty, "." or "..", or
 * that holds a separator once decoded, is refused (empty result), so a server cannot steer a file outside the
 * staging folder. A query or fragment never becomes part of the name.
 */
namespace kiln_packagename {

/// The safe file name of @p url, or empty when it is refused.
KILN_TYPES_EXPORT QString fromUrl(const QString& url);
/// The folder a package of that name holds: the name up to its first "."; empty when that is refused.
KILN_TYPES_EXPORT QString folderOf(const QString& packageName);

} // namespace kiln_packagename
