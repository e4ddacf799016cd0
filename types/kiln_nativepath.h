#pragma once

#include "kiln_types_export.h"

#include <QString>

/**
 * The one form of every path that is stored in a scene's file entry or compared with one. Analysers write paths
 * with either separator, doubled separators from string joins and shares with two leading separators; this brings
 * them to the platform's separators: every run of backslashes and every run of slashes becomes one separator (a
 * run that mixes both characters counts as several runs), and a path that begins with two separators keeps two.
 * Nothing else changes: no trimming, no case change, no resolution of "." or "..".
 */
KILN_TYPES_EXPORT QString normalizeNativePath(const QString& path);
