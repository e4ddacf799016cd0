#pragma once

#include "kiln_platform_files_export.h"

#include <QString>
#include <QStringList>

/**
 * A folder held open by its descriptor, and the entries below it reached from there. Each step refuses a symbolic
 * link, so a folder that was checked cannot be swapped for a link before it is used: a program with more rights
 * than its caller writes only where it was asked to.
 *
 * Names given to the member functions are single entry names, never paths.
 */
class KILN_PLATFORM_FILES_EXPORT kiln_folderhandle
{
public:
    enum class Entry { Missing, File, Folder, Other };

    kiln_folderhandle() = default;
    ~kiln_folderhandle();
    kiln_folderhandle(kiln_folderhandle&& other) noexcept;
    kiln_folderhandle& operator=(kiln_folderhandle&& other) noexcept;
    kiln_folderhandle(const kiln_folderhandle&) = delete;
    kiln_folderhandle& operator=(const kiln_folderhandle&) = delete;

    /// Opens the folder @p path. Trailing "/" and "." are dropped first, so "link/" and "link/." name the link
    /// itself; invalid when that last component is a link or no folder. A link on the way to it is followed only
    /// where no other account could have made it: each folder walked to reach it is root's or the running
    /// account's and writable by nobody else, or sticky with the entry walked through root's or that account's.
    /// Any other link on the way makes it invalid.
    static kiln_folderhandle open(const QString& path);

    bool isValid() const { return m_fd >= 0; }

    /// The sub-folder @p name; invalid when it is missing, a link or no folder.
    kiln_folderhandle folder(const QString& name) const;
    /// The sub-folder @p name, made first when missing; invalid when it is a link or no folder.
    kiln_folderhandle makeFolder(const QString& name) const;
    /// What @p name is, a link not followed (a link is Other).
    Entry entry(const QString& name) const;
    /// The names of the folder's entries as they stand now, "." and ".." left out, in no particular order.
    QStringList names() const;
    /// Removes the entry @p name, which must not be a folder (a link is removed, not its target).
    bool remove(const QString& name) const;
    /// Copies the regular file @p sourceName of @p sourceFolder (never followed when it is a link) into the new
    /// entry @p name with the source's permissions; nothing of that name may exist. On failure no entry @p name is
    /// left behind.
    bool copyFile(const kiln_folderhandle& sourceFolder, const QString& sourceName, const QString& name) const;

private:
    class Walk;

    explicit kiln_folderhandle(int fd)
        : m_fd(fd)
    {
    }
    kiln_folderhandle openAt(const QString& name) const;

    int m_fd = -1;
};
