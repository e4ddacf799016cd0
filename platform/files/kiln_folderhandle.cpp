#include "kiln_folderhandle.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Takes @p fd over; false (and @p fd closed) when it is no open descriptor.
bool adopt(QFile& file, int fd, QIODevice::OpenMode mode)
{
    if (fd < 0)
        return false;
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

bool copyContents(QFile& from, QFile& to)
{
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(64 * 1024);
        if (chunk.isEmpty() || to.write(chunk) != chunk.size())
            return false;
    }
    return to.flush();
}

} // namespace

kiln_folderhandle::~kiln_folderhandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

kiln_folderhandle::kiln_folderhandle(kiln_folderhandle&& other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

kiln_folderhandle& kiln_folderhandle::operator=(kiln_folderhandle&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

kiln_folderhandle kiln_folderhandle::open(const QString& path)
{
    if (path.isEmpty())
        return kiln_folderhandle();
    // Lexically, so that "link/." and "link/" end in the link's own name, which is then opened without following.
    const QString clean = QDir::cleanPath(path);
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString name = clean.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".."))
        return kiln_folderhandle(::open(QFile::encodeName(clean).constData(), kFolderFlags));
    const QString parent = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : clean.left(slash));
    const kiln_folderhandle above(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return above.isValid() ? above.openAt(name) : kiln_folderhandle();
}

kiln_folderhandle kiln_folderhandle::openAt(const QString& name) const
{
    return kiln_folderhandle(::openat(m_fd, QFile::encodeName(name).constData(), kFolderFlags));
}

kiln_folderhandle kiln_folderhandle::folder(const QString& name) const
{
    return isValid() ? openAt(name) : kiln_folderhandle();
}

kiln_folderhandle kiln_folderhandle::makeFolder(const QString& name) const
{
    if (!isValid())
        return kiln_folderhandle();
    if (::mkdirat(m_fd, QFile::encodeName(name).constData(), 0777) != 0 && errno != EEXIST)
        return kiln_folderhandle();
    return openAt(name);
}

kiln_folderhandle::Entry kiln_folderhandle::entry(const QString& name) const
{
    struct stat info;
    if (!isValid() || ::fstatat(m_fd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Entry::Missing;
    if (S_ISREG(info.st_mode))
        return Entry::File;
    return S_ISDIR(info.st_mode) ? Entry::Folder : Entry::Other;
}

QStringList kiln_folderhandle::names() const
{
    QStringList found;
    if (!isValid())
        return found;
    // A descriptor of its own for the listing, which moves its offset; closedir closes it.
    const int fd = ::openat(m_fd, ".", kFolderFlags);
    DIR* const listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!listing) {
        if (fd >= 0)
            ::close(fd);
        return found;
    }
    while (const dirent* item = ::readdir(listing)) {
        const QString name = QFile::decodeName(item->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            found.append(name);
    }
    ::closedir(listing);
    return found;
}

bool kiln_folderhandle::remove(const QString& name) const
{
    return isValid() && ::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) == 0;
}

bool kiln_folderhandle::copyFile(const kiln_folderhandle& sourceFolder, const QString& sourceName,
                                 const QString& name) const
{
    if (!isValid() || !sourceFolder.isValid())
        return false;
    QFile from;
    struct stat info;
    // O_NONBLOCK: a pipe put in the file's place fails the check below instead of blocking the open.
    if (!adopt(from,
               ::openat(sourceFolder.m_fd, QFile::encodeName(sourceName).constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
               QIODevice::ReadOnly)
        || ::fstat(from.handle(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const QByteArray target = QFile::encodeName(name);
    // O_EXCL: a new entry of our own, never an existing file or link that someone put there meanwhile.
    QFile to;
    if (!adopt(to,
               ::openat(m_fd, target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(S_IRUSR | S_IWUSR)),
               QIODevice::WriteOnly))
        return false;
    if (copyContents(from, to) && ::fchmod(to.handle(), info.st_mode & 0777) == 0)
        return true;
    ::unlinkat(m_fd, target.constData(), 0);
    return false;
}
