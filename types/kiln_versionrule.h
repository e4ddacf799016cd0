#pragma once

#include "kiln_types_export.h"

#include <QString>

/**
 * The one version rule of the client and the loader: dotted versions compared part by part from the left as
 * decimal numbers; a part that is missing or not a number counts as 0. The loader, which links no client library,
 * compiles this file in.
 */
namespace kiln_versionrule {

/// True when @p offered is newer than @p installed.
KILN_TYPES_EXPORT bool isNewer(const QString& offered, const QString& installed);

} // namespace kiln_versionrule
