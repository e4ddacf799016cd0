#include "DuplicateJobRoutes.h"

#include "FarmRecords.h"
#include "FarmState.h"
#include "JobAnalysisResult.h"

#include <QJsonArray>

namespace localfarm {

namespace {

QJsonObject camera(const QString& name)
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("renderable"), QStringLiteral("1")}};
}

QJsonObject maxJob(const QString& name)
{
    QJsonObject data{
        {QStringLiteral("job_tag"), QStringLiteral("p1000")},
        {QStringLiteral("name"), name},
        {QStringLiteral("renderer_full_name"), QStringLiteral("V-Ray 5")},
        {QStringLiteral("analysis_id"), QStringLiteral("a-77")},
        {QStringLiteral("start_frame"), 1},
        {QStringLiteral("end_frame"), 100.5},
        {QStringLiteral("by_frame_step"), QStringLiteral("2")},
        {QStringLiteral("image_width"), 1920},
        {QStringLiteral("image_height"), 1080},
        {QStringLiteral("rend_time_type"), QStringLiteral("4")},
        {QStringLiteral("customer_frame"), QStringLiteral("1 5,7-9-12, 3")},
        {QStringLiteral("cameras"),
         QJsonArray{camera(QStringLiteral("Cam01")), QJsonObject{{QStringLiteral("name"), QStringLiteral("Cam02")},
                                                                 {QStringLiteral("width"), QStringLiteral("640")}}}},
        {QStringLiteral("corona_setting"), QJsonObject{{QStringLiteral("pass_limit"), QStringLiteral("5")}}},
        {QStringLiteral("vray_setting"),
         QJsonObject{{QStringLiteral("gi_on"), QStringLiteral("1")},
                     {QStringLiteral("irradmap_load_filename"), QStringLiteral("E:/cache/irr.vrmap")}}},
    };
    return data;
}

/// The analysis result of a job of the job list: what was submitted, or what a demo job's record says; empty
/// when the list has no such job.
QJsonObject listedJobResult(const FarmState& state, const QString& jobId)
{
    const QMutexLocker lock(&state.mutex);
    for (const QJsonValue& value : state.jobs) {
        const QJsonObject record = value.toObject();
        if (records::text(record.value(records::kJobId)) != jobId)
            continue;
        const auto submitted = state.submissions.constFind(jobId);
        return submitted != state.submissions.constEnd() ? job_analysis::ofSubmission(submitted.value(), record)
                                                         : job_analysis::ofRecord(record);
    }
    return QJsonObject();
}

} // namespace

QStringList DuplicateJobRoutes::jobIds()
{
    return {QStringLiteral("max-dir"),      QStringLiteral("max-nodir"), QStringLiteral("max-share"),
            QStringLiteral("maya-drive"),   QStringLiteral("houdini"),   QStringLiteral("clarisse"),
            QStringLiteral("project-gone"), QStringLiteral("no-tag"),    QStringLiteral("hostile-name")};
}

QJsonObject DuplicateJobRoutes::analysisResult(const QString& jobId)
{
    if (jobId == QLatin1String("max-dir")) {
        QJsonObject data = maxJob(QStringLiteral("D:/scenes/shot.max"));
        data.insert(QStringLiteral("project_dir"), QStringLiteral("jobs/shot"));
        return data;
    }
    if (jobId == QLatin1String("max-nodir"))
        return maxJob(QStringLiteral("D:/scenes/shot.max"));
    if (jobId == QLatin1String("max-share")) {
        QJsonObject data = maxJob(QStringLiteral("\\\\srv\\share\\x\\a.max"));
        data.insert(QStringLiteral("vray_setting"), QJsonObject{{QStringLiteral("irradmap_load_filename"),
                                                                 QStringLiteral("\\\\srv\\share\\cache\\irr.vrmap")}});
        return data;
    }
    if (jobId == QLatin1String("maya-drive"))
        return QJsonObject{
            {QStringLiteral("job_tag"), QStringLiteral("p2000")},
            {QStringLiteral("name"), QStringLiteral("D:/proj/scenes/a.mb")},
            {QStringLiteral("layers"),
             QJsonArray{QJsonObject{{QStringLiteral("layer_name"), QStringLiteral("masterLayer")},
                                    {QStringLiteral("renderable"), QStringLiteral("1")},
                                    {QStringLiteral("start_frame"), 1},
                                    {QStringLiteral("end_frame"), 24}}}},
            {QStringLiteral("vray_setting"),
             QJsonObject{{QStringLiteral("lightcache_load_filename"), QStringLiteral("D:/cache/lc.vrlmap")}}},
        };
    if (jobId == QLatin1String("houdini"))
        return QJsonObject{
            {QStringLiteral("job_tag"), QStringLiteral("p4000")},
            {QStringLiteral("name"), QStringLiteral("/home/u/fx/sim.hip")},
            {QStringLiteral("project_path"), QStringLiteral("/home/u/fx")},
            {QStringLiteral("nodes"),
             QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("/out/mantra1")},
                                    {QStringLiteral("render_type"), 0},
                                    {QStringLiteral("output_file"), QStringLiteral("/r/a.exr")}},
                        QJsonObject{{QStringLiteral("name"), QStringLiteral("/out/cache")},
                                    {QStringLiteral("render_type"), 1},
                                    {QStringLiteral("output_file"), QStringLiteral("/r/a.bgeo.sc")}}}},
        };
    if (jobId == QLatin1String("clarisse"))
        return QJsonObject{
            {QStringLiteral("job_tag"), QStringLiteral("p10001")},
            {QStringLiteral("name"), QStringLiteral("/home/u/city.project")},
            {QStringLiteral("images"),
             QJsonArray{QJsonObject{{QStringLiteral("renderer_full_name"), QStringLiteral("img1")},
                                    {QStringLiteral("layers"),
                                     QJsonArray{QJsonObject{{QStringLiteral("output"), QStringLiteral("/r/l1")}}}}}}},
        };
    if (jobId == QLatin1String("project-gone")) {
        QJsonObject data = maxJob(QStringLiteral("C:/s/lost.max"));
        data.insert(QStringLiteral("job_tag"), QStringLiteral("gone"));
        return data;
    }
    if (jobId == QLatin1String("no-tag")) {
        QJsonObject data = maxJob(QStringLiteral("C:/s/untagged.max"));
        data.remove(QStringLiteral("job_tag"));
        return data;
    }
    if (jobId == QLatin1String("hostile-name"))
        return maxJob(QStringLiteral("C:/s/it's.max"));
    return QJsonObject();
}

DuplicateJobRoutes::DuplicateJobRoutes(HttpServer& server, FarmState& state)
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/web/v1/job/job_analysis_result"),
                 state.guarded([s = &state](const HttpRequest& request) {
                     const QString jobId = request.param(QStringLiteral("job_id"));
                     QJsonObject data = analysisResult(jobId);
                     if (data.isEmpty())
                         data = listedJobResult(*s, jobId);
                     if (data.isEmpty())
                         return FarmState::refusal(404, QStringLiteral("job not found"));
                     return FarmState::ok(data);
                 }));
}

} // namespace localfarm
