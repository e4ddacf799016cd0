#pragma once

#include "kiln_file_check_info.h"
#include "kiln_upload_export.h"
#include "kiln_upload_types.h"

#include <QJsonDocument>
#include <QList>
#include <QPair>

/// The server file check's request entries and how its answers read.
class KILN_UPLOAD_EXPORT UploadFileCheck
{
public:
    struct Answer
    {
        bool isObject = false;  ///< false: not a JSON object, nothing is counted
        bool succeeded = false; ///< "ret" 0 or missing
        /// (file id, held by the server) in answer order, from "data" when it is a non-empty object, else "files".
        QList<QPair<QString, bool>> entries;
    };

    /// The entry of one file: destination, size, @p modified (modificationSeconds of the local file), id.
    static kiln_file_check_info entryOf(const kiln_upload_types::File& file, qint64 modified);
    /// Seconds of the local file's modification time as the service counts them (0 when it does not exist): from
    /// local midnight of 1970-01-01, less the zone's offset at the modification time.
    static qint64 modificationSeconds(const QString& path);
    static Answer read(const QJsonDocument& reply);
};
