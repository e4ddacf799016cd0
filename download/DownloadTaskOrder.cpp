#include "DownloadTaskOrder.h"

#include <QVector>

#include <algorithm>
#include <numeric>

using kiln_download::DownloadTask;
using kiln_download::FilterParam;

namespace DownloadTaskOrder {

namespace {

const int kColumns = 7;

// -1, 0 or 1 by the column's type; columns without an order compare equal.
int compare(const QVariant& left, const QVariant& right, int column)
{
    switch (column) {
    case 1:
    case 2: {
        const QDateTime a = left.toDateTime(), b = right.toDateTime();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    case 3:
    case 4: {
        const qlonglong a = left.toLongLong(), b = right.toLongLong();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    case 5:
    case 6: {
        const int c = QString::compare(left.toString(), right.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default:
        return 0;
    }
}

bool ordered(int column)
{
    return column >= 1 && column < kColumns;
}

qlonglong serial(const DownloadTask& task)
{
    return task.TaskIncId.toLongLong();
}

} // namespace

QVariant columnValue(const DownloadTask& task, int column)
{
    switch (column) {
    case 0:
        return QStringLiteral("%1@%2@%3").arg(task.TaskIncId, task.SceneName, task.ProjName);
    case 1:
        return task.BeginTime;
    case 2:
        return task.EndTime;
    case 3:
        return task.Status;
    case 4:
        return serial(task);
    case 5:
        return task.SceneName;
    case 6:
        return task.ProjName;
    default:
        return {};
    }
}

bool holds(const DownloadTask& task, const FilterParam& filter)
{
    const QVariant v = columnValue(task, filter.column);
    if (filter.op == QLatin1String("match"))
        return v.toString().contains(filter.value.toString(), Qt::CaseSensitive);
    if (!ordered(filter.column))
        return true;
    const int c = compare(v, filter.value, filter.column);
    if (filter.op == QLatin1String("gt"))
        return c > 0;
    if (filter.op == QLatin1String("ge"))
        return c >= 0;
    if (filter.op == QLatin1String("eq"))
        return c == 0;
    if (filter.op == QLatin1String("ne"))
        return c != 0;
    if (filter.op == QLatin1String("lt"))
        return c < 0;
    if (filter.op == QLatin1String("le"))
        return c <= 0;
    if (filter.op == QLatin1String("between"))
        return c >= 0 && compare(v, filter.value2, filter.column) <= 0;
    return true;
}

bool passes(const DownloadTask& task, const QMap<QString, FilterParam>& filters)
{
    for (int column = 0; column < kColumns; ++column) {
        bool named = false, held = false;
        for (const FilterParam& filter : filters) {
            if (filter.column != column)
                continue;
            named = true;
            if (holds(task, filter)) {
                held = true;
                break;
            }
        }
        if (named && !held)
            return false;
    }
    return true;
}

void insertSorted(QList<QString>& sorted, const QString& key, const TaskMap& tasks,
                  const kiln_download::SortParam& sort)
{
    const DownloadTask task = tasks.value(key);
    const QVariant value = columnValue(task, sort.column);
    int low = 0, high = sorted.size();
    while (low < high) {
        const int mid = (low + high) / 2;
        const DownloadTask other = tasks.value(sorted.at(mid));
        int c = compare(value, columnValue(other, sort.column), sort.column);
        if (c == 0)
            c = serial(task) < serial(other) ? -1 : (serial(other) < serial(task) ? 1 : 0);
        if (c == 0) {
            sorted.insert(task.AutoDownload ? mid + 1 : mid, key);
            return;
        }
        const bool left = sort.order ? c < 0 : c > 0;
        if (left)
            high = mid;
        else
            low = mid + 1;
    }
    sorted.insert(low, key);
}

QList<DownloadTask> batchOrder(const QList<DownloadTask>& list)
{
    // The order of inserting each task in turn after every task that sorts before it or ties with it, but before
    // the ties when it is automatic: among full ties the automatic tasks, the later first, then the manual ones.
    QVector<int> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&list](int a, int b) {
        const DownloadTask& x = list.at(a);
        const DownloadTask& y = list.at(b);
        if (x.BeginTime != y.BeginTime)
            return x.BeginTime < y.BeginTime;
        if (serial(x) != serial(y))
            return serial(x) < serial(y);
        if (x.AutoDownload != y.AutoDownload)
            return x.AutoDownload;
        return x.AutoDownload ? a > b : a < b;
    });
    QList<DownloadTask> result;
    result.reserve(list.size());
    for (const int index : qAsConst(order))
        result.append(list.at(index));
    return result;
}

} // namespace DownloadTaskOrder
