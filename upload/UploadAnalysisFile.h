#pragma once

#include "kiln_upload_export.h"
#include "kiln_upload_types.h"

#include <QList>
#include <QString>
#include <QVector>

/**
 * The analysis file that the scene analysis leaves for an upload job ("<application dir>/script/temp/<scene
 * name>/<job id>.json"): where it lies, and the file records it lists.
 */
class KILN_UPLOAD_EXPORT UploadAnalysisFile
{
public:
    struct Content
    {
        bool ok = false;
        QString error; ///< the log text when not ok
        QString retFile;
        int maxPackageType = 0;
        /// What tells this render of the scene from an earlier one of the same job id; empty in older files.
        QString renderKey;
        /// One record per distinct file id, in file order; repeated elements are left out.
        QVector<kiln_upload_types::File> files;
        /// The modification seconds of each file's source for the server check, in the order of files.
        QList<qint64> modified;
    };

    /// The file of the job, built through the analysis's own scene-folder rule; empty when it would not lie below
    /// "<application dir>/script/temp" or the job id is not a safe file name.
    static QString pathFor(const QString& jobName, const QString& jobId);
    /// Reads @p path and builds the records of @p jobId: source, destination, size of the local file, now, and
    /// the file id (lower-case hex SHA-1 of destination + source + job id).
    static Content read(const QString& path, const QString& jobId);
    /// Reads @p path without its file records: the result file, package type and render key only.
    static Content readHeader(const QString& path);
    static QString fileId(const QString& dest, const QString& src, const QString& jobId);
};
