#include "kiln_action_rules.h"

#include "kiln_model.h"

namespace kiln_action_rules {

bool isMaxJob(const QString& jobType)
{
    const QString lower = jobType.toLower();
    return lower.contains(QLatin1String("3dsmax")) || lower.contains(QLatin1String("3ds max"));
}

void setJobActionEnabled(QMap<int, bool>& enabled, const QSet<int>& statuses, int count, const kiln_model* model,
                         int row, bool (*isWatched)(const QString&))
{
    // Checked jobs that are all deleted or in arrears block most operations.
    const bool blocked = (statuses | QSet<int>{5, 8}) == QSet<int>{5, 8};
    const bool any = !blocked && count > 0;
    const bool single = !blocked && count == 1;
    const auto recordAt = [model](int r) {
        return model && r >= 0 ? model->headerData(r, Qt::Vertical, ROLE_ROW_RECORD).toMap() : QVariantMap();
    };
    const QVariantMap record = recordAt(row);
    const QVariantMap next = recordAt(row + 1);
    const int hasChild = record.value(QStringLiteral("has_child")).toInt();

    enabled.insert(1007, statuses.contains(2));
    enabled.insert(1002, statuses.contains(1) || statuses.contains(0));
    enabled.insert(1003, statuses.contains(6));
    enabled.insert(1006, any);
    enabled.insert(1004, any);
    enabled.insert(1005, any && model && model->hasCheckedFinished());
    enabled.insert(1016, any);
    enabled.insert(1015, single);
    enabled.insert(2004, single);
    enabled.insert(4011, count == 1);
    enabled.insert(1001, true);
    enabled.insert(1008, count == 1);
    enabled.insert(1014, single && isWatched && isWatched(record.value(QStringLiteral("job_id")).toString()));
    enabled.insert(2007,
                   single && isMaxJob(record.value(QStringLiteral("job_type")).toString()) && statuses.contains(1));
    enabled.insert(1019, (hasChild != 0 && hasChild != 1)
                             || (hasChild == 1 && next.value(QStringLiteral("rel_job_id")).toString().isEmpty()));
    enabled.insert(1020, true);
}

void setTaskActionEnabled(QMap<int, bool>& enabled, const QSet<int>& statuses, int count, const QVariantMap& currentJob)
{
    enabled.insert(2003, count > 0);
    enabled.insert(2002, statuses.contains(0) || statuses.contains(1));
    enabled.insert(2004, true);
    enabled.insert(2001, true);
    enabled.insert(2006, count == 1);
    enabled.insert(2007, count == 1 && isMaxJob(currentJob.value(QStringLiteral("job_type")).toString())
                             && statuses.contains(1));
    enabled.insert(2005, true);
}

} // namespace kiln_action_rules
