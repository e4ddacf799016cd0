#include "kiln_folderhandle.h"

#include "kiln_openfiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// As the system's own path resolution allows.
const int kMaxLinks = 40;

/// Whether @p uid is an account that may have made the folders a run writes through: root, or the one it runs for.
bool trustedAccount(uid_t uid)
{
    return uid == 0 || uid == ::geteuid() || uid == ::getuid();
}

/// Whether only trusted accounts could have put the entry @p entry where it stands in the folder @p folder: the
/// folder is a trusted account's and nobody else may write it, or it is sticky (as /tmp is) and the entry is a
/// trusted account's, whom nobody else may rename or replace there.
bool placedByTrusted(const struct stat& folder, const struct stat& entry)
{
    if (!trustedAccount(folder.st_uid))
        return false;
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return (folder.st_mode & S_ISVTX) != 0 && trustedAccount(entry.st_uid);
}

} // namespace

/// The walk from the start of a path to the folder that holds its last name, one folder at a time by descriptor.
/// A symbolic link on the way is followed only while no other account could have made it: every folder walked to
/// reach it, and the link itself, stand where only root or the running account could have put them.
class kiln_folderhandle::Walk
{
public:
    static Walk from(const QString& start)
    {
        Walk walk;
        walk.m_folder = kiln_folderhandle(::open(QFile::encodeName(start).constData(), kFolderFlags));
        struct stat info;
        walk.m_trusted = walk.m_folder.isValid() && ::fstat(walk.m_folder.m_fd, &info) == 0
                         && trustedAccount(info.st_uid) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
        return walk;
    }

    bool isValid() const { return m_folder.isValid(); }
    const kiln_folderhandle& folder() const { return m_folder; }

    /// Steps into @p name; a link's own steps go in front of @p rest.
    void enter(const QString& name, std::deque<QString>& rest)
    {
        const QByteArray native = QFile::encodeName(name);
        struct stat here;
        struct stat entry;
        if (::fstat(m_folder.m_fd, &here) != 0
            || ::fstatat(m_folder.m_fd, native.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            m_folder = kiln_folderhandle();
            return;
        }
        const bool placed = m_trusted && placedByTrusted(here, entry);
        if (S_ISLNK(entry.st_mode)) {
            follow(native, placed, rest);
            return;
        }
        kiln_folderhandle next = m_folder.openAt(name);
        struct stat opened;
        // Judged on what was opened: a link put in the entry's place meanwhile is refused by the open itself.
        m_trusted = placed && next.isValid() && ::fstat(next.m_fd, &opened) == 0 && opened.st_dev == entry.st_dev
                    && opened.st_ino == entry.st_ino;
        m_folder = std::move(next);
    }

private:
    void follow(const QByteArray& link, bool placed, std::deque<QString>& rest)
    {
        char target[PATH_MAX];
        const ssize_t size = ::readlinkat(m_folder.m_fd, link.constData(), target, sizeof target);
        if (!placed || ++m_links > kMaxLinks || size <= 0 || size >= ssize_t(sizeof target)) {
            m_folder = kiln_folderhandle();
            return;
        }
        const QString path = QFile::decodeName(QByteArray(target, int(size)));
        const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (auto step = steps.crbegin(); step != steps.crend(); ++step)
            rest.push_front(*step);
        if (path.startsWith(QLatin1Char('/'))) {
            const int links = m_links;
            // From the root again: the target's own folders are judged as any path's are.
            *this = from(QStringLiteral("/"));
            m_links = links;
        }
    }

    kiln_folderhandle m_folder;
    bool m_trusted = false;
    int m_links = 0;
};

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
    // Lexically, so that "link/." and "link/" end in the link's own name, which is then never followed.
    const QString clean = QDir::cleanPath(path);
    const bool absolute = clean.startsWith(QLatin1Char('/'));
    std::deque<QString> steps;
    for (const QString& step : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        steps.push_back(step);
    if (steps.empty() || steps.back() == QLatin1String(".."))
        return kiln_folderhandle(::open(QFile::encodeName(clean).constData(), kFolderFlags));
    const QString last = steps.back();
    steps.pop_back();
    Walk walk = Walk::from(absolute ? QStringLiteral("/") : QStringLiteral("."));
    while (walk.isValid() && !steps.empty()) {
        const QString step = steps.front();
        steps.pop_front();
        walk.enter(step, steps);
    }
    return walk.isValid() ? walk.folder().openAt(last) : kiln_folderhandle();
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
    if (!kiln_openfiles::adopt(from,
                               ::openat(sourceFolder.m_fd, QFile::encodeName(sourceName).constData(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
                               QIODevice::ReadOnly)
        || ::fstat(from.handle(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const QByteArray target = QFile::encodeName(name);
    // O_EXCL: a new entry of our own, never an existing file or link that someone put there meanwhile.
    QFile to;
    if (!kiln_openfiles::adopt(to,
                               ::openat(m_fd, target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                        static_cast<mode_t>(S_IRUSR | S_IWUSR)),
                               QIODevice::WriteOnly))
        return false;
    if (kiln_openfiles::copyContents(from, to) && ::fchmod(to.handle(), info.st_mode & 0777) == 0)
        return true;
    ::unlinkat(m_fd, target.constData(), 0);
    return false;
}
