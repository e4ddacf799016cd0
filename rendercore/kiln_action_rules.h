#pragma once

#include "kiln_rendercore_export.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

class kiln_model;

/**
 * Which entries of the render-job page's context menus are enabled, from the checked rows (their number and
 * statuses), the current row and the current job. An id missing from the map is disabled.
 */
namespace kiln_action_rules {

/// The job menu. @p row is the view's current row (-1 when none); @p isWatched tells whether the push channel
/// watches a job id.
KILN_RENDERCORE_EXPORT void setJobActionEnabled(QMap<int, bool>& enabled, const QSet<int>& statuses, int count,
                                                const kiln_model* model, int row, bool (*isWatched)(const QString&));
/// The task menu; @p currentJob is the record of the job whose tasks are shown.
KILN_RENDERCORE_EXPORT void setTaskActionEnabled(QMap<int, bool>& enabled, const QSet<int>& statuses, int count,
                                                 const QVariantMap& currentJob);
/// True for a job type of 3ds Max ("3dsmax" or "3ds max" in any case).
KILN_RENDERCORE_EXPORT bool isMaxJob(const QString& jobType);

} // namespace kiln_action_rules
