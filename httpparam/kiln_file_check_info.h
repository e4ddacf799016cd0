#pragma once

#include <QMetaType>
#include <QString>

/// One local file whose presence on the service is to be checked.
struct kiln_file_check_info
{
    QString path; ///< the file's path as the service knows it
    QString size; ///< size in bytes, as text
    QString time; ///< modification time, as text
    QString id;   ///< the caller's identifier, returned in the service's answer
};

Q_DECLARE_METATYPE(kiln_file_check_info)
