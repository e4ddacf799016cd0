#pragma once

#include "kiln_download_export.h"
#include "kiln_download_types.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kiln_download {

/// Status numbers of tasks and files, shared by the worker, the page and the cell widgets.
enum DownloadStatus : int {
    Downloading = 1,
    Waiting = 2,
    Paused = 3,
    Finished = 4,
    Failed = 5,
    Compressing = 6,
    WaitingRender = 7,
    Connecting = 8,
    Checking = 9,
};

/// Task columns of sorting and filtering: 0 free text, 1 start, 2 end, 3 status, 4 serial, 5 scene, 6 project.
struct SortParam
{
    int column = 1;
    bool order = false; ///< true ascending, false descending
};

struct FilterParam
{
    int column = 0;
    QString op; ///< "gt", "ge", "eq", "ne", "lt", "le", "between", "match"
    QVariant value;
    QVariant value2; ///< upper bound of "between"
};

using FilterPairs = QList<QPair<QString, FilterParam>>;
using StatusBuckets = QMap<int, QList<QString>>;

/// Registers every record and container the library sends through queued connections, under all its names.
KILN_DOWNLOAD_EXPORT void registerMetaTypes();

} // namespace kiln_download

Q_DECLARE_METATYPE(kiln_download::SortParam)
Q_DECLARE_METATYPE(kiln_download::FilterParam)
