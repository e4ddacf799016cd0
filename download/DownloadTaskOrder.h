#pragma once

#include "kiln_download_export.h"
#include "kiln_download_params.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

/**
 * Sorting and filtering of download tasks by their columns: 1 and 2 compare as date-times, 3 and 4 as numbers,
 * 5 and 6 as texts; column 0 is the free-text value that only "match" reads.
 */
namespace DownloadTaskOrder {

using TaskMap = QHash<QString, kiln_download::DownloadTask>;

KILN_DOWNLOAD_EXPORT QVariant columnValue(const kiln_download::DownloadTask& task, int column);
/// Whether @p task satisfies one filter, compared by the column's type.
KILN_DOWNLOAD_EXPORT bool holds(const kiln_download::DownloadTask& task, const kiln_download::FilterParam& filter);
/// Filters on one column are alternatives; filters on different columns all apply.
KILN_DOWNLOAD_EXPORT bool passes(const kiln_download::DownloadTask& task,
                                 const QMap<QString, kiln_download::FilterParam>& filters);
/// Inserts @p key by halving search; ties by serial, then an automatic task after, a manual one before.
KILN_DOWNLOAD_EXPORT void insertSorted(QList<QString>& sorted, const QString& key, const TaskMap& tasks,
                                       const kiln_download::SortParam& sort);
/// BeginTime ascending, then serial as a number; among full ties an automatic task first.
KILN_DOWNLOAD_EXPORT QList<kiln_download::DownloadTask> batchOrder(const QList<kiln_download::DownloadTask>& list);

} // namespace DownloadTaskOrder
