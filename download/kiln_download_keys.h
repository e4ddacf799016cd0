#pragma once

#include "kiln_download_export.h"

#include <QString>

namespace kiln_download {

/// Folder normal form: "/" separators, no empty parts, the leading "/" or "//" kept, one final "/".
KILN_DOWNLOAD_EXPORT QString normalFolder(const QString& path);
/// MD5 of "<job id>@autoDownload" or "<job id>@download": one automatic and one manual task per job.
KILN_DOWNLOAD_EXPORT QString taskKey(const QString& taskId, bool autoDownload);
/// MD5 of "<sub-center>@<source folder>@<local folder>@<name>", folders in normal form.
KILN_DOWNLOAD_EXPORT QString fileKey(const QString& subCenterId, const QString& src, const QString& dest,
                                     const QString& name);
/// fileKey() of folders already in normal form.
KILN_DOWNLOAD_EXPORT QString fileKeyOfNormal(const QString& subCenterId, const QString& normalSrc,
                                             const QString& normalDest, const QString& name);

} // namespace kiln_download
