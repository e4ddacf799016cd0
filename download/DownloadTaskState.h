#pragma once

#include "kiln_download_export.h"
#include "kiln_download_params.h"

#include <QDateTime>

/**
 * How a task's status, counters and end time follow from its files' statuses. The counts are the sizes of the
 * task's status buckets, so deriving costs the same for ten files as for a hundred thousand.
 */
namespace DownloadTaskState {

struct Counts
{
    int downloading = 0; // 1
    int waiting = 0;     // 2
    int paused = 0;      // 3
    int finished = 0;    // 4
    int failed = 0;      // 5
    int connecting = 0;  // 8
    int checking = 0;    // 9
};

struct Outcome
{
    bool changed = false; ///< status, a counter, BeginTime or EndTime differs from before
    bool retry = false;   ///< the task's file list is to be asked again
};

KILN_DOWNLOAD_EXPORT Counts countsOf(const kiln_download::StatusBuckets& buckets);
KILN_DOWNLOAD_EXPORT Outcome derive(kiln_download::DownloadTask& task, const Counts& counts, const QDateTime& now);
/// Seven empty buckets: 1, 2, 3, 8, 9, 4 and 5.
KILN_DOWNLOAD_EXPORT kiln_download::StatusBuckets emptyBuckets();

} // namespace DownloadTaskState
