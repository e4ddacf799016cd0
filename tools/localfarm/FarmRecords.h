#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace localfarm {

/// Keys of the service's job and task records, as the render routes and the render nodes read them.
namespace records {

inline const QString kJobId = QStringLiteral("job_id");
inline const QString kTaskId = QStringLiteral("task_id");
inline const QString kJobStatus = QStringLiteral("job_status");
inline const QString kTaskStatus = QStringLiteral("task_status");

/// A record value as text: the service sends ids both as strings and as numbers.
inline QString text(const QJsonValue& value)
{
    return value.isString() ? value.toString() : value.toVariant().toString();
}

/// Times of the job and task records, as the service writes them.
inline const QString kRecordTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

inline QString recordTime(const QDateTime& time)
{
    return time.toString(kRecordTimeFormat);
}

} // namespace records
} // namespace localfarm
