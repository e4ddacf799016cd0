#include "kiln_filelock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A holder that removes the file between our open and our lock leaves us a file nobody else finds: try again with
// the one that stands at the path now. Each round needs another holder to come and go, so a few are plenty.
const int kOpenRounds = 8;

QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

QString ownerName(uid_t uid)
{
    const passwd* account = ::getpwuid(uid);
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(uid);
}

/// Why @p path cannot be the lock, after its open failed with @p error: what stands there, or the system's word.
QString openFailure(const QString& path, int error)
{
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    struct stat named;
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0) {
        struct stat folder;
        if (error == EACCES && ::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &folder) == 0
            && folder.st_uid != ::geteuid())
            return QStringLiteral("the folder belongs to the user %1: %2").arg(ownerName(folder.st_uid), system);
        return QStringLiteral("cannot open it: %1").arg(system);
    }
    // A link is never followed: whatever it leads to may be another user's file.
    if (S_ISLNK(named.st_mode))
        return QStringLiteral("a symbolic link stands in its place");
    if (S_ISDIR(named.st_mode))
        return QStringLiteral("a folder stands in its place");
    if (named.st_uid != ::geteuid())
        return QStringLiteral("it belongs to the user %1: %2").arg(ownerName(named.st_uid), system);
    return QStringLiteral("cannot open it: %1").arg(system);
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

/// Why the opened @p fd cannot be the lock; empty when it is a plain file of this user. Another user's file is
/// refused even when its mode lets anyone write it: taking it would leave the lock and what it names theirs.
QString openedRefusal(int fd)
{
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return QStringLiteral("what stands in its place is not a plain file");
    if (opened.st_uid != ::geteuid())
        return QStringLiteral("it belongs to the user %1: %2")
            .arg(ownerName(opened.st_uid), QString::fromLocal8Bit(std::strerror(EPERM)));
    return QString();
}

kiln_filelock::Result lockFailure(int error)
{
    if (error == EWOULDBLOCK)
        return kiln_filelock::Result::Held;
    // An NFS home without a lock manager, for one: nothing is wrong with the file itself.
    return error == ENOLCK ? kiln_filelock::Result::Unsupported : kiln_filelock::Result::Failed;
}

} // namespace

kiln_filelock::kiln_filelock(const QString& path)
    : m_path(path)
{
}

kiln_filelock::~kiln_filelock()
{
    unlock();
}

kiln_filelock::Result kiln_filelock::tryLock(const QByteArray& contents)
{
    if (isLocked())
        return Result::Taken;
    Result result = Result::Failed;
    const int fd = lockedDescriptor(result);
    if (fd < 0)
        return result;
    m_fd = fd;
    m_error.clear();
    // What the file says only informs: the lock holds without it.
    replaceContents(contents);
    return Result::Taken;
}

int kiln_filelock::lockedDescriptor(Result& result)
{
    const QByteArray path = QFile::encodeName(m_path);
    for (int round = 0; round < kOpenRounds; ++round) {
        // Non-blocking: a pipe or a device in the file's place must not hold the caller in its open.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            m_error = openFailure(m_path, errno);
            result = Result::Failed;
            return -1;
        }
        m_error = openedRefusal(fd);
        if (!m_error.isEmpty()) {
            result = Result::Failed;
            ::close(fd);
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            result = lockFailure(errno);
            m_error = result == Result::Held ? QStringLiteral("held by another process") : systemError("flock");
            ::close(fd);
            return -1;
        }
        if (sameFile(fd, path))
            return fd;
        ::close(fd);
    }
    m_error = QStringLiteral("the file was replaced while it was being locked");
    result = Result::Failed;
    return -1;
}

bool kiln_filelock::replaceContents(const QByteArray& contents)
{
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
        m_error = systemError("truncate");
        return false;
    }
    qint64 written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(m_fd, contents.constData() + written, size_t(contents.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = systemError("write");
            return false;
        }
        written += n;
    }
    return true;
}

void kiln_filelock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held: whoever opens the path next makes a new file and locks that one.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}
