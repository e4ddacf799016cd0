#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace localfarm {

class HttpServer;
struct FarmState;

/**
 * The parameters of an earlier job (request 1020, "job_analysis_result"), from which the client rebuilds the
 * job's scene to submit it again. Every job of the job list is answered: a submitted job with what was submitted,
 * a demo job with what its record says. Beside them the stand-in knows a fixed set of jobs, one per case the
 * client must handle: 3ds Max with and without a project folder, on a drive and on a share, with V-Ray caches;
 * Maya on a drive; Houdini nodes; Clarisse images; a job whose project is gone; a reply without "job_tag"; a
 * hostile name.
 */
class DuplicateJobRoutes
{
public:
    DuplicateJobRoutes(HttpServer& server, FarmState& state);

    /// The ids of the fixed jobs.
    static QStringList jobIds();
    /// The "data" of a fixed job; empty for any other id.
    static QJsonObject analysisResult(const QString& jobId);
};

} // namespace localfarm
