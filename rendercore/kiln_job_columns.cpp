#include "kiln_job_columns.h"

#include "kiln_paths.h"
#include "kiln_types.h"

namespace kiln_job_columns {

QList<kiln_model_header_data> jobColumns()
{
    return {
        {QStringLiteral("Project"), QStringLiteral("tag_id"), QStringLiteral("tag_name"), 150},
        {QStringLiteral("Job Num"), QStringLiteral("job_id"), QStringLiteral("job_increasement"), 100},
        {QStringLiteral("Scene"), QStringLiteral("job_type"), QStringLiteral("job_name"), 100},
        {QStringLiteral("Rendering/Failed/Rest/Finished"), QStringLiteral("job_task_assigned"),
         QStringLiteral("job_task_assigned,job_task_failed,job_task_left,job_task_finished"), 180},
        {QStringLiteral("Assignment Status"), QStringLiteral("job_status"), QStringLiteral("job_status"), 100},
        {QStringLiteral("Start Time"), QStringLiteral("job_submit_time"), QStringLiteral("job_submit_time"), 120},
        {QStringLiteral("End Time"), QStringLiteral("job_end_time"), QStringLiteral("job_end_time"), 120},
        {QStringLiteral("Cost"), QStringLiteral("job_cost"), QStringLiteral("job_cost,job_cost_unit"), 100},
        {QStringLiteral("Layers"), QStringLiteral("layers"), QStringLiteral("layers"), 100},
        {QStringLiteral("Company User"), QStringLiteral("company_user"), QStringLiteral("company_user"), 100},
        {QStringLiteral("Cameras"), QStringLiteral("camera_name"), QStringLiteral("camera_name"), 100},
        {QStringLiteral("Priority"), QStringLiteral("job_priority"), QStringLiteral("job_priority"), 100},
    };
}

QList<kiln_model_header_data> taskColumns()
{
    return {
        {QStringLiteral("Task Num"), QStringLiteral("task_id"), QStringLiteral("task_seqid"), 100},
        {QStringLiteral("Range"), QStringLiteral("frame_range"), QStringLiteral("frame_range"), 100},
        {QStringLiteral("Frame Status"), QStringLiteral("task_status"), QStringLiteral("task_status"), 100},
        {QStringLiteral("Start Time"), QStringLiteral("task_start_time"), QStringLiteral("task_start_time"), 100},
        {QStringLiteral("End Time"), QStringLiteral("task_end_time"), QStringLiteral("task_end_time"), 100},
        {QStringLiteral("Total Time"), QStringLiteral("total_time"), QStringLiteral("total_time"), 100},
        {QStringLiteral("Cost"), QStringLiteral("task_cost"), QStringLiteral("task_cost,task_cost_unit"), 100},
    };
}

QStringList titles(const QList<kiln_model_header_data>& columns)
{
    QStringList result;
    for (const kiln_model_header_data& column : columns)
        result << column.title;
    return result;
}

QList<kiln_model_header_data> pick(const QList<kiln_model_header_data>& catalogue, const QStringList& titles)
{
    QList<kiln_model_header_data> result;
    for (const QString& title : titles) {
        for (const kiln_model_header_data& column : catalogue) {
            if (column.title == title) {
                result << column;
                break;
            }
        }
    }
    return result;
}

QList<kiln_model_header_data> infoColumns(const QStringList& keys)
{
    QList<kiln_model_header_data> result;
    for (const QString& key : keys)
        result << kiln_model_header_data{key, key, key, 1};
    return result;
}

QStringList visibleJobTitles()
{
    // An unquoted value reads back as a list, a quoted one as one text: join both forms before splitting.
    const QString value = kiln_types::getValues(QStringLiteral("kiln.general/joblabels"), kiln_paths::defaultIniFile())
                              .join(QLatin1Char(','));
    const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return parts.isEmpty() ? titles(jobColumns()) : parts;
}

} // namespace kiln_job_columns
