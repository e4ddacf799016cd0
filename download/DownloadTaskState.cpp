#include "DownloadTaskState.h"

using kiln_download::DownloadTask;

namespace DownloadTaskState {

namespace {

bool sameState(const DownloadTask& a, const DownloadTask& b)
{
    return a.Status == b.Status && a.WaitFiles == b.WaitFiles && a.RunFiles == b.RunFiles
           && a.PauseFiles == b.PauseFiles && a.FinishFiles == b.FinishFiles && a.FailedFiles == b.FailedFiles
           && a.BeginTime == b.BeginTime && a.EndTime == b.EndTime;
}

// Deriving one task; the members keep the rule's branches short.
struct Derivation
{
    DownloadTask& task;
    const Counts& c;
    const QDateTime& now;
    Outcome out;
    int sum = 0;
    int done = 0;

    void finish()
    {
        task.EndTime = now;
        task.Status = kiln_download::Finished;
    }
    void retry() { out.retry = true; }
    void retryIfRendered()
    {
        if (task.RenderStatus == 4)
            retry();
    }
    // All listed files and the skipped ones make the total: the task is finished, with no end time of its own.
    // Failed files count as skipped only when there are no more of them than skipped files; otherwise the task
    // failed, so a file that never came down is not shown as finished.
    void finishWithSkipped()
    {
        task.Status = c.failed <= task.SkippedFiles ? kiln_download::Finished : kiln_download::Failed;
    }

    void automatic()
    {
        const int total = task.TotalFiles;
        if (task.Requesting) {
            task.Status = task.CompressDownload ? kiln_download::Compressing : kiln_download::WaitingRender;
        } else if (c.failed == 0 && sum == 0) {
            task.TotalFiles = 0;
            task.Status = kiln_download::WaitingRender;
            retryIfRendered();
        } else if (total <= 0) {
            task.Status = kiln_download::WaitingRender;
            retryIfRendered();
        } else if (done < total) {
            if (task.FinishFiles + task.SkippedFiles == total)
                finishWithSkipped();
            else
                task.Status = kiln_download::WaitingRender;
            retryIfRendered();
        } else if (c.failed > 0) {
            task.Status = kiln_download::Failed;
        } else {
            finish();
        }
    }

    void manual()
    {
        if (c.failed > 0)
            task.Status = task.Requesting ? kiln_download::WaitingRender : kiln_download::Failed;
        else if (task.Requesting)
            task.Status = kiln_download::WaitingRender;
        else if (sum == 0 || task.TotalFiles < 1) {
            task.Status = kiln_download::WaitingRender;
            retry();
        } else
            finish();
    }

    void running()
    {
        if (c.downloading > 0 || c.checking > 0)
            task.Status = kiln_download::Downloading;
        else if (c.connecting > 0)
            task.Status = kiln_download::Connecting;
        else if (c.paused > 0)
            task.Status = kiln_download::Paused;
        else if (c.waiting > 0)
            task.Status = kiln_download::Waiting;
        else if (task.AutoDownload)
            automatic();
        else
            manual();
    }

    // A paused task leaves the paused state only when it is complete or failed.
    void paused()
    {
        if (task.AutoDownload && c.failed > 0) {
            if (task.TotalFiles < 1)
                retry();
            if (done >= task.TotalFiles)
                task.Status = kiln_download::Failed;
            else
                retryIfRendered();
            return;
        }
        if (!task.AutoDownload && c.failed > 0) {
            task.Status = kiln_download::Failed;
            return;
        }
        if (sum == 0) {
            task.TotalFiles = 0;
            retry();
        } else if (task.TotalFiles <= 0) {
            retry();
        } else if (task.AutoDownload && done < task.TotalFiles) {
            retryIfRendered();
        } else {
            finish();
        }
    }
};

} // namespace

kiln_download::StatusBuckets emptyBuckets()
{
    kiln_download::StatusBuckets buckets;
    for (int status : {1, 2, 3, 8, 9, 4, 5})
        buckets.insert(status, {});
    return buckets;
}

Counts countsOf(const kiln_download::StatusBuckets& buckets)
{
    Counts c;
    c.downloading = buckets.value(1).size();
    c.waiting = buckets.value(2).size();
    c.paused = buckets.value(3).size();
    c.finished = buckets.value(4).size();
    c.failed = buckets.value(5).size();
    c.connecting = buckets.value(8).size();
    c.checking = buckets.value(9).size();
    return c;
}

Outcome derive(DownloadTask& task, const Counts& c, const QDateTime& now)
{
    if (task.Status == kiln_download::Finished)
        return {};
    const DownloadTask before = task;
    task.EndTime = QDateTime();
    task.WaitFiles = c.waiting;
    task.RunFiles = c.downloading + c.connecting + c.checking;
    task.PauseFiles = c.paused;
    task.FinishFiles = c.finished;
    task.FailedFiles = c.failed;
    Derivation d{task, c, now, {}, 0, 0};
    d.sum = task.WaitFiles + task.RunFiles + task.PauseFiles + task.FinishFiles + task.FailedFiles;
    d.done = c.finished + c.failed;
    const bool active = c.downloading + c.waiting + c.paused + c.connecting + c.checking > 0;
    if (task.Status != kiln_download::Paused)
        d.running();
    else if (!task.Requesting && !active)
        d.paused();
    d.out.changed = !sameState(before, task);
    return d.out;
}

} // namespace DownloadTaskState
