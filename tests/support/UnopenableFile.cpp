#include "UnopenableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <linux/capability.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char kOtherUser[] = "nobody";
const QByteArray kUsersText = "the user's own words\n";
// Root's overrides of file permissions: reading, searching and writing whatever the mode, acting as any owner.
const std::uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool isRoot()
{
    return ::geteuid() == 0;
}

const passwd* otherUser()
{
    return ::getpwnam(kOtherUser);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

bool lstatOf(const QString& path, struct stat& status)
{
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool absent(const QString& path)
{
    struct stat status;
    return !lstatOf(path, status) && errno == ENOENT;
}

QString linkTarget(const QString& path)
{
    return path + QStringLiteral("-target");
}

bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

void UnopenableFile::addRows()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("reason"); ///< how the refusal's reason begins
    const QString link = QStringLiteral("a symbolic link stands in its place");
    const QString other = QStringLiteral("belongs to the user %1: ").arg(QLatin1String(kOtherUser));
    const QString cannotOpen = QStringLiteral("cannot open it: ");
    QTest::newRow("a symbolic link to a file of the user") << int(Way::LinkToFile) << link;
    QTest::newRow("a symbolic link to nowhere") << int(Way::LinkToNowhere) << link;
    QTest::newRow("a folder") << int(Way::Folder) << QStringLiteral("a folder stands in its place");
    QTest::newRow("a named pipe") << int(Way::Pipe) << QStringLiteral("what stands in its place is not a plain file");
    QTest::newRow("another user's file") << int(Way::OtherUsersFile) << QStringLiteral("it ") + other;
    QTest::newRow("another user's file open to all") << int(Way::OtherUsersOpenFile) << QStringLiteral("it ") + other;
    QTest::newRow("another user's folder") << int(Way::OtherUsersFolder) << QStringLiteral("the folder ") + other;
    QTest::newRow("a read-only disk") << int(Way::ReadOnlyDisk)
                                      << cannotOpen + QString::fromLocal8Bit(std::strerror(EROFS));
    QTest::newRow("a full disk") << int(Way::FullDisk) << cannotOpen + QString::fromLocal8Bit(std::strerror(ENOSPC));
}

UnopenableFile::UnopenableFile(const QString& path, Way way)
    : m_path(path)
    , m_way(way)
{
    const bool needsRoot = way == Way::OtherUsersFile || way == Way::OtherUsersOpenFile || way == Way::OtherUsersFolder
                           || way == Way::ReadOnlyDisk || way == Way::FullDisk;
    if (needsRoot && (!isRoot() || !otherUser())) {
        m_unavailable = QStringLiteral("only root can make another user's file or mount a disk");
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    // What an earlier holder left there goes first.
    if (!QDir().mkpath(folder()) || (::unlink(name.constData()) != 0 && errno != ENOENT)) {
        m_failure = QStringLiteral("cannot clear %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    bool made = false;
    switch (way) {
    case Way::LinkToFile:
        made = write(linkTarget(path), kUsersText) && QFile::link(linkTarget(path), path);
        break;
    case Way::LinkToNowhere:
        made = QFile::link(linkTarget(path), path);
        break;
    case Way::Folder:
        made = QDir().mkdir(path) && write(path + QStringLiteral("/kept"), kUsersText);
        break;
    case Way::Pipe:
        made = ::mkfifo(name.constData(), 0600) == 0;
        break;
    case Way::OtherUsersFile:
    case Way::OtherUsersOpenFile:
        made = write(path, kUsersText) && ::chown(name.constData(), otherUser()->pw_uid, otherUser()->pw_gid) == 0
               && ::chmod(name.constData(), way == Way::OtherUsersFile ? 0600 : 0666) == 0;
        break;
    case Way::OtherUsersFolder: {
        struct stat status;
        const QByteArray owned = QFile::encodeName(folder());
        m_folderGiven = lstatOf(folder(), status);
        m_folderOwner = status.st_uid;
        m_folderGroup = status.st_gid;
        m_folderMode = status.st_mode & 07777;
        made = m_folderGiven && ::chown(owned.constData(), otherUser()->pw_uid, otherUser()->pw_gid) == 0
               && ::chmod(owned.constData(), 0755) == 0;
        break;
    }
    case Way::ReadOnlyDisk:
        made = mountDisk("ro,size=64k,mode=0700");
        break;
    case Way::FullDisk:
        // Its one inode is its root: no file fits.
        made = mountDisk("nr_inodes=1,size=64k,mode=0700");
        break;
    }
    if (!made)
        m_failure = QStringLiteral("cannot set %1 up: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

UnopenableFile::~UnopenableFile()
{
    if (!m_unavailable.isEmpty())
        return;
    if (!m_mounted.isEmpty())
        ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
    if (m_folderGiven) {
        const QByteArray owned = QFile::encodeName(folder());
        (void)::chown(owned.constData(), m_folderOwner, m_folderGroup);
        (void)::chmod(owned.constData(), m_folderMode);
    }
    if (m_way == Way::Folder)
        QDir(m_path).removeRecursively();
    else
        ::unlink(QFile::encodeName(m_path).constData());
    QFile::remove(linkTarget(m_path));
}

bool UnopenableFile::unchanged() const
{
    struct stat status;
    switch (m_way) {
    case Way::LinkToFile:
        return QFileInfo(m_path).isSymLink() && QFileInfo(m_path).symLinkTarget() == linkTarget(m_path)
               && contentsOf(linkTarget(m_path)) == kUsersText;
    case Way::LinkToNowhere:
        return QFileInfo(m_path).isSymLink() && absent(linkTarget(m_path));
    case Way::Folder:
        return QFileInfo(m_path).isDir() && !QFileInfo(m_path).isSymLink()
               && QDir(m_path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) == QStringList{QStringLiteral("kept")}
               && contentsOf(m_path + QStringLiteral("/kept")) == kUsersText;
    case Way::Pipe:
        return lstatOf(m_path, status) && S_ISFIFO(status.st_mode);
    case Way::OtherUsersFile:
    case Way::OtherUsersOpenFile:
        return lstatOf(m_path, status) && S_ISREG(status.st_mode) && status.st_uid == otherUser()->pw_uid
               && contentsOf(m_path) == kUsersText;
    case Way::OtherUsersFolder:
    case Way::ReadOnlyDisk:
    case Way::FullDisk:
        return absent(m_path);
    }
    return false;
}

QStringList UnopenableFile::commandWithoutOverride(const QString& program, const QStringList& arguments)
{
    QStringList command;
    // Without them in its bounding set, root's child does not get them back when it runs a program.
    if (isRoot())
        command << QStringLiteral("/usr/bin/setpriv") << QStringLiteral("--bounding-set")
                << QStringLiteral("-dac_override,-dac_read_search,-fowner") << QStringLiteral("--");
    return command << program << arguments;
}

QString UnopenableFile::folder() const
{
    return QFileInfo(m_path).path();
}

bool UnopenableFile::takeOwnMountNamespace()
{
    // The thread's own view of the mounts, which none of them leaves: the children it starts inherit it.
    static const bool taken =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return taken;
}

bool UnopenableFile::mountDisk(const char* options)
{
    if (!takeOwnMountNamespace() || ::mount("tmpfs", QFile::encodeName(folder()).constData(), "tmpfs", 0, options) != 0)
        return false;
    m_mounted = folder();
    return true;
}

NoFileOverride::NoFileOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!isRoot() || !capabilities(data, false))
        return;
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    data[0].effective &= ~kOverrides;
    m_dropped = capabilities(data, true);
}

NoFileOverride::~NoFileOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!m_dropped || !capabilities(data, false))
        return;
    data[0].effective = m_effective[0];
    data[1].effective = m_effective[1];
    capabilities(data, true);
}
