#pragma once

#include "kiln_rendercore_export.h"
#include "kiln_rendercore_types.h"

#include <QList>
#include <QStringList>

/**
 * The column catalogue of the render-job tables: the twelve job columns, the seven task columns and the four
 * job-information columns, and the visible-column setting "kiln.general/joblabels" of the defaults file.
 */
namespace kiln_job_columns {

/// The twelve job columns in their standard order.
KILN_RENDERCORE_EXPORT QList<kiln_model_header_data> jobColumns();
/// The seven task columns in their standard order.
KILN_RENDERCORE_EXPORT QList<kiln_model_header_data> taskColumns();
/// The titles of @p columns, in order.
KILN_RENDERCORE_EXPORT QStringList titles(const QList<kiln_model_header_data>& columns);
/// The columns of @p catalogue named by @p titles, in the order of @p titles; unknown titles are skipped.
KILN_RENDERCORE_EXPORT QList<kiln_model_header_data> pick(const QList<kiln_model_header_data>& catalogue,
                                                          const QStringList& titles);
/**
 * One column per job-information key; title, idKey and displayKeys are the key. The width is 1, not 0, so the
 * proportional width rules never divide by a sum of zero.
 */
KILN_RENDERCORE_EXPORT QList<kiln_model_header_data> infoColumns(const QStringList& keys);
/// The visible job titles of the defaults file (split at ",", empty parts dropped); the standard order when empty.
KILN_RENDERCORE_EXPORT QStringList visibleJobTitles();

} // namespace kiln_job_columns
