#pragma once

#include "kiln_types_export.h"

#include <QString>

class QSaveFile;

/**
 * Files and folders that hold a user's paths and jobs (per-user settings, pending uploads and their marks, the
 * stores, the logs, each scene's analysis files) are their user's alone: files 0600, the user's own folders 0700.
 * This is the one place that says so; the writers of such files go through it.
 */
namespace kiln_privatefiles {

/// Makes the existing file @p path readable and writable by its owner only.
KILN_TYPES_EXPORT bool restrictFile(const QString& path);
/// Makes every regular file directly in the folder @p path (what a child program left there with the umask's
/// modes) readable and writable by its owner only; links are left alone. Nothing happens for an empty path.
KILN_TYPES_EXPORT void restrictFiles(const QString& path);
/// Makes the folder @p path, with missing parents, and gives it (not the parents) to its owner only.
KILN_TYPES_EXPORT bool makeFolder(const QString& path);
/// Commits @p file as its owner's only: the new file never appears with wider access, even for a moment.
KILN_TYPES_EXPORT bool commit(QSaveFile& file);

} // namespace kiln_privatefiles
