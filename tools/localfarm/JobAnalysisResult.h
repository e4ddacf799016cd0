#pragma once

#include <QJsonObject>

namespace localfarm {

/**
 * The analysis result of a job as the "job_analysis_result" route answers it (request 1020), from which the client
 * rebuilds the job's scene to submit it again: scene path ("name"), project ("job_tag"), the top-level render
 * settings with their cameras, the Maya layers, the Houdini nodes and the V-Ray options.
 */
namespace job_analysis {

/// The result of a job the client submitted, from its job-submission document @p submission and its record.
QJsonObject ofSubmission(const QJsonObject& submission, const QJsonObject& record);
/// The result of a job the stand-in made up (the demo jobs), from the fields of its record.
QJsonObject ofRecord(const QJsonObject& record);

} // namespace job_analysis

} // namespace localfarm
