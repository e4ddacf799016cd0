#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

/// The end of one server-side extraction or archive job, as the checker reports it.
struct kiln_file_stat
{
    /// The caller's user data of the job (with "layer" added for a job that reached an end state).
    QVariant userData;
    /// True exactly when the service reported the job as ended successfully.
    bool success = false;
    /// The path the service reported for the job's result; empty for a refused start.
    QString path;
};

Q_DECLARE_METATYPE(kiln_file_stat)
Q_DECLARE_METATYPE(QList<kiln_file_stat>)
