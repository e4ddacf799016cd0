#pragma once

#include <QString>

/**
 * The one version rule of the client and the loader: dotted versions compared part by part from the left as
 * decimal numbers; a part that is missing or not a number counts as 0. Compiled into both programs, since the
 * loader links no client library.
 */
namespace kiln_versionrule {

/// True when @p offered is newer than @p installed.
bool isNewer(const QString& offered, const QString& installed);

} // namespace kiln_versionrule
