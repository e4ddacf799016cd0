#pragma once

#include "kiln_platform_files_export.h"

#include <QIODevice>
#include <QString>

class QFile;
class QSaveFile;

/**
 * Files and folders that hold a user's paths and jobs (per-user settings, pending uploads and their records, the
 * stores, the logs, each scene's analysis files) are their user's alone: files 0600, the user's own folders 0700.
 * Each is made so from its first moment, whatever the process's umask, so that no other account can open it in
 * between and keep reading through its descriptor; what an older run left wider is narrowed. This is the one place
 * that says so; the writers of such files go through it.
 */
namespace kiln_privatefiles {

/// Opens @p path for writing with the open(2) @p flags besides O_WRONLY (O_APPEND, O_TRUNC), making the file when
/// missing; a symbolic link in its place is never followed. The descriptor (close-on-exec), or -1 with errno set.
KILN_PLATFORM_FILES_EXPORT int openDescriptor(const QString& path, int flags);
/// openDescriptor() for @p file's name, handed to @p file, which closes it; @p mode holds WriteOnly and may hold
/// Append or Truncate.
KILN_PLATFORM_FILES_EXPORT bool open(QFile& file, QIODevice::OpenMode mode);
/// Makes the file @p path, empty, when it is missing, for a writer that opens it itself (a log appender, a store,
/// a settings file): that writer then finds it with its mode.
KILN_PLATFORM_FILES_EXPORT bool makeFile(const QString& path);
/// Copies the file @p from to the new file @p to, which is its owner's only from its first byte; an existing @p to
/// is refused. On failure no @p to is left behind.
KILN_PLATFORM_FILES_EXPORT bool copyFile(const QString& from, const QString& to);
/// Narrows the open file @p fd to its owner only when it is wider (a file an older run or a library made).
KILN_PLATFORM_FILES_EXPORT bool restrictDescriptor(int fd);
/// Makes the existing file @p path readable and writable by its owner only.
KILN_PLATFORM_FILES_EXPORT bool restrictFile(const QString& path);
/// Makes every regular file directly in the folder @p path (what a child program left there with the umask's
/// modes) readable and writable by its owner only; links are left alone. Nothing happens for an empty path.
KILN_PLATFORM_FILES_EXPORT void restrictFiles(const QString& path);
/// Makes the folder @p path, with missing parents, each one its owner's only; an existing @p path (not its
/// parents) is given to its owner only as well.
KILN_PLATFORM_FILES_EXPORT bool makeFolder(const QString& path);
/// Commits @p file as its owner's only. The new file never appears with wider access: its data goes to an unnamed
/// file until the commit names it, where the file system has them (O_TMPFILE); elsewhere the folder's own mode
/// (0700, makeFolder()) keeps others out meanwhile.
KILN_PLATFORM_FILES_EXPORT bool commit(QSaveFile& file);

} // namespace kiln_privatefiles
