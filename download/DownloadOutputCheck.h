#pragma once

#include "kiln_download_export.h"

#include <QString>

/**
 * The one check of service-given names and folders before they become local paths: a file name must be one plain
 * name; a relative folder may hold no ".", ".." or empty-name tricks, no root, drive or backslash; a render path is
 * taken only as an absolute local path without "..".
 */
namespace DownloadOutputCheck {

KILN_DOWNLOAD_EXPORT bool isSafeFileName(const QString& name);
KILN_DOWNLOAD_EXPORT bool isSafeRelativeFolder(const QString& folder);
KILN_DOWNLOAD_EXPORT bool isAcceptableRenderPath(const QString& path);
/// A listed folder below the output root as the service writes it ("/job1/") made relative ("job1/"); a share
/// ("//srv") or any other form is returned unchanged, for isSafeRelativeFolder() to judge.
KILN_DOWNLOAD_EXPORT QString folderBelowRoot(const QString& folder);

} // namespace DownloadOutputCheck
