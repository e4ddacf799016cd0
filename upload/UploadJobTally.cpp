#include "UploadJobTally.h"

using namespace kiln_upload_types;

namespace UploadJobTally {

void recount(Job& job)
{
    if (job.JobFiles.isEmpty())
        return;
    int finished = 0;
    int failed = 0;
    for (const File* file : qAsConst(job.JobFiles)) {
        if (file->FileStatus == Finished)
            ++finished;
        else if (file->FileStatus == Failed)
            ++failed;
    }
    job.JobFinishCount = finished;
    job.JobFailedCount = failed;
}

bool isComplete(const Job& job)
{
    if (job.JobFiles.isEmpty())
        return false;
    for (const File* file : qAsConst(job.JobFiles)) {
        if (file->FileStatus != Finished)
            return false;
    }
    return true;
}

bool endedWithFailure(const Job& job)
{
    bool failed = false;
    for (const File* file : qAsConst(job.JobFiles)) {
        if (file->FileStatus == Failed)
            failed = true;
        else if (file->FileStatus != Finished)
            return false;
    }
    return failed;
}

} // namespace UploadJobTally
