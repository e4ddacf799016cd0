#pragma once

#include "kiln_upload_export.h"
#include "kiln_upload_types.h"

/**
 * A job's file counts, always taken from its files' own states: a file counts once however often its transfer
 * reports, and a job is complete only when every one of its files is finished. A job that holds no files yet (a
 * stored one before its files are rebuilt) keeps the counts it was stored with.
 */
namespace UploadJobTally {

/// Sets JobFinishCount and JobFailedCount from the job's files.
KILN_UPLOAD_EXPORT void recount(kiln_upload_types::Job& job);
/// The job has files and every one of them is finished: it may be submitted.
KILN_UPLOAD_EXPORT bool isComplete(const kiln_upload_types::Job& job);
/// Every file is finished or failed, and one failed: the job has nothing left to upload.
KILN_UPLOAD_EXPORT bool endedWithFailure(const kiln_upload_types::Job& job);

} // namespace UploadJobTally
