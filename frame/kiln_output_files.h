#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "kiln_download_types.h"

/**
 * The service's output-file lists and archive results turned into download files. The entries' names and folders
 * come from the service and end up below the user's download folder: an entry that could leave it (empty, "." or
 * ".." names, ".." folders, NUL, drive or backslash forms) is dropped and reported, never converted.
 */
namespace kiln_output_files {

/// One output-file reply, read.
struct OutputList
{
    bool valid = false; ///< "ret" present, a number or numeric text, and 0
    bool hasCode = false;
    int code = 0;
    int status = -1;
    QString output; ///< the job's output prefix
    QString layers;
    bool hasTotal = false;
    int total = 0;
    bool hasRenderPath = false;
    QString renderPath;
    QList<kiln_download::DownloadFile> files;
    QStringList dropped; ///< the "file" texts refused as unsafe
};

/// The folder and name of a service "file" text: split at its last "/", the folder ending in "/".
KILN_AMFCLIENT_FRAME_EXPORT void splitFile(const QString& file, QString* folder, QString* name);
/// True when a name and folder from the service stay below whatever folder they are joined to.
KILN_AMFCLIENT_FRAME_EXPORT bool isSafeEntry(const QString& folder, const QString& name);
/// Reads an output-file reply for the download task @p taskUId; @p customerType chooses the destination rule.
KILN_AMFCLIENT_FRAME_EXPORT OutputList readOutputList(const QJsonDocument& doc, int customerType,
                                                      const QString& taskUId, bool restart);
/// The folder an archive lies in, relative to the user's storage root (the part after "studio_<digits>").
KILN_AMFCLIENT_FRAME_EXPORT QString archiveSourceFolder(const QString& path);

} // namespace kiln_output_files
