#pragma once

// A file's path made one that cannot be opened for writing, in the ways a user's folder comes to it, and put back
// when the object goes. As root, "another user" is the account "nobody", and the program under test must run
// without root's override of file permissions (NoFileOverride in-process, commandWithoutOverride() for a child);
// the disks are file systems of their own, mounted in a mount namespace of the test process's main thread, so
// nobody else sees them.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <sys/types.h>

class UnopenableFile
{
public:
    enum class Way {
        LinkToFile,     ///< a symbolic link to a file of the user
        LinkToNowhere,  ///< a symbolic link to a file that does not exist
        Folder,         ///< a folder with a file in it
        Pipe,           ///< a named pipe
        OtherUsersFile, ///< a file of another user, only its owner may read or write it (as a start with sudo leaves)
        OtherUsersOpenFile, ///< a file of another user that anyone may read and write
        OtherUsersFolder,   ///< the file missing in a folder of another user, as a start with sudo leaves it
        ReadOnlyDisk,       ///< the file missing on a disk mounted read-only
        FullDisk,           ///< the file missing on a disk that has room for no file more
    };

    /// A row for each way in the running test's table: the columns "way" (int) and "reason" (what the refusal
    /// names).
    static void addRows();

    UnopenableFile(const QString& path, Way way);
    ~UnopenableFile();
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;

    /// Why the way cannot be had here (the test skips): empty for root, and for any user where no root is needed.
    QString unavailable() const { return m_unavailable; }
    /// Empty once the way is in place; otherwise why it could not be set up (the test fails).
    QString failure() const { return m_failure; }
    /// True while the path is as the way left it: nothing followed, replaced, made or written.
    bool unchanged() const;

    /// The command line (program first) that runs @p program without root's override of file permissions, so
    /// that it meets them as any user does; @p program itself for any other user.
    static QStringList commandWithoutOverride(const QString& program, const QStringList& arguments);

private:
    QString folder() const;
    bool takeOwnMountNamespace();
    bool mountDisk(const char* options);

    QString m_path;
    Way m_way;
    QString m_unavailable;
    QString m_failure;
    QString m_mounted;
    bool m_folderGiven = false;
    uid_t m_folderOwner = 0;
    gid_t m_folderGroup = 0;
    mode_t m_folderMode = 0;
};

/// While it lives, the thread that made it meets file permissions as any user does: root loses its override.
class NoFileOverride
{
public:
    NoFileOverride();
    ~NoFileOverride();
    NoFileOverride(const NoFileOverride&) = delete;
    NoFileOverride& operator=(const NoFileOverride&) = delete;

private:
    bool m_dropped = false;
    std::uint32_t m_effective[2] = {0, 0};
};
