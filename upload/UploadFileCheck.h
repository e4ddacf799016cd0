#pragma once

#include "kiln_file_check_info.h"
#include "kiln_upload_export.h"
#include "kiln_upload_types.h"

#include <QJsonDocument>
#include <QList>
#include <QByteArray>
#include <QPair>
#include <QVector>

/// The server file check's request entries and how its answers read.
class KILN_UPLOAD_EXPORT UploadFileCheck
{
public:
    struct Answer
    {
        bool isObject = false;  ///< false: not a JSON object, nothing is counted
        bool succeeded = false; ///< "ret" 0 or missing
        /// (file id, held by the server) in answer order, from "data" when it is a non-empty object, else "files".
        QVector<QPair<QString, bool>> entries;
    };

    /// What the check needs of a local file, from one look at it.
    struct LocalFile
    {
        qint64 size = 0;     ///< bytes of a regular file, else 0
        qint64 modified = 0; ///< modificationSeconds(), 0 when it does not exist
    };

    /// The entry of one file: destination, size, @p modified (modificationSeconds of the local file), id.
    static kiln_file_check_info entryOf(const kiln_upload_types::File& file, qint64 modified);
    /// Seconds of the local file's modification time as the service counts them (0 when it does not exist): from
    /// local midnight of 1970-01-01, less the zone's offset at the modification time.
    static qint64 modificationSeconds(const QString& path);
    /// Size and modificationSeconds() of @p path, following links, with one file-system call.
    static LocalFile look(const QString& path);
    static Answer read(const QJsonDocument& reply);
};

/**
 * Looks at many local files in turn, as UploadFileCheck::look() does: a file in the folder of the one before is
 * found from that folder, so a long list of files costs one path walk per folder and one name per file.
 */
class KILN_UPLOAD_EXPORT UploadFileLooker
{
public:
    UploadFileLooker() = default;
    ~UploadFileLooker();
    Q_DISABLE_COPY_MOVE(UploadFileLooker)

    UploadFileCheck::LocalFile look(const QString& path);

private:
    /// The system zone's offset at @p utc, remembered for the stretch between two of its transitions.
    qint64 zoneOffsetAt(qint64 utc);

    QByteArray m_folder; ///< the folder that m_folderFd is open on
    int m_folderFd = -1;
    qint64 m_zoneFrom = 0; ///< the remembered offset holds from this UTC second ...
    qint64 m_zoneTo = 0;   ///< ... up to this one, exclusive
    qint64 m_zoneOffset = 0;
};
