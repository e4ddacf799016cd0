#include "kiln_privatefiles.h"

#include "kiln_openfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const mode_t kOwnerFileMode = S_IRUSR | S_IWUSR;
const mode_t kOwnerFolderMode = S_IRWXU;
const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

/// Narrows @p fd to @p mode when it is wider; a file already its owner's alone is left untouched.
bool narrow(int fd, mode_t mode)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return false;
    return (info.st_mode & 0777 & ~mode) == 0 || ::fchmod(fd, mode) == 0;
}

/// Makes the one folder @p path, its owner's only, or accepts the folder that stands there.
bool makeOneFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), kOwnerFolderMode) == 0)
        return true;
    return errno == EEXIST && QFileInfo(path).isDir();
}

} // namespace

namespace kiln_privatefiles {

int openDescriptor(const QString& path, int flags)
{
    // The mode of a new file is given to open itself: it never exists with wider access.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags,
                          kOwnerFileMode);
    if (fd >= 0)
        narrow(fd, kOwnerFileMode);
    return fd;
}

bool open(QFile& file, QIODevice::OpenMode mode)
{
    int flags = 0;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    if (mode & QIODevice::Truncate)
        flags |= O_TRUNC;
    return kiln_openfiles::adopt(file, openDescriptor(file.fileName(), flags), mode);
}

bool makeFile(const QString& path)
{
    const int fd = openDescriptor(path, 0);
    return fd >= 0 && ::close(fd) == 0;
}

bool copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QFile target;
    if (!kiln_openfiles::adopt(target, openDescriptor(to, O_EXCL), QIODevice::WriteOnly))
        return false;
    const bool copied = kiln_openfiles::copyContents(source, target);
    target.close();
    if (!copied)
        QFile::remove(to);
    return copied;
}

bool restrictDescriptor(int fd)
{
    return narrow(fd, kOwnerFileMode);
}

bool restrictFile(const QString& path)
{
    struct stat info;
    // Only what is wider is changed: a file made by this module is left as it is.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 0777 & ~kOwnerFileMode) == 0)
        return true;
    return QFile::setPermissions(path, kOwnerFile);
}

void restrictFiles(const QString& path)
{
    if (path.isEmpty())
        return;
    for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        restrictFile(entry.filePath());
}

bool makeFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The missing folders, the deepest last.
    QStringList missing;
    for (QString folder = clean; !QFileInfo::exists(folder); folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        if (QFileInfo(folder).path() == folder)
            break;
    }
    for (const QString& folder : qAsConst(missing)) {
        if (!makeOneFolder(folder))
            return false;
    }
    if (!missing.isEmpty())
        return true;
    // One left by an older run.
    const int fd = ::open(QFile::encodeName(clean).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool restricted = fd >= 0 && narrow(fd, kOwnerFolderMode);
    if (fd >= 0)
        ::close(fd);
    return restricted;
}

bool commit(QSaveFile& file)
{
    // The permissions go to the temporary file that the commit names.
    return file.setPermissions(kOwnerFile) && file.commit();
}

} // namespace kiln_privatefiles
