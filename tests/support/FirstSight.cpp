#include "FirstSight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTest>

#include "kiln_testmain.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const quint32 kEvents = IN_CREATE | IN_MOVED_TO | IN_ATTRIB;

bool lstatOf(const QString& path, struct stat& status)
{
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QString modeText(mode_t mode)
{
    return QString::number(mode & 07777, 8).rightJustified(4, QLatin1Char('0'));
}

} // namespace

FirstSight::FirstSight(const QStringList& roots, const QStringList& judged)
{
    for (const QString& folder : judged)
        m_judged << QDir::cleanPath(folder);
    m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_fd < 0 || m_wake < 0) {
        m_failure = QStringLiteral("no inotify: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_markerFolder = roots.isEmpty() ? QString() : QDir::cleanPath(roots.first());
    for (const QString& root : roots) {
        if (!addFolder(QDir::cleanPath(root), Made::Before)) {
            m_failure = QStringLiteral("cannot watch %1: %2").arg(root, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
    }
    m_thread = std::thread([this] { run(); });
}

FirstSight::~FirstSight()
{
    m_stop = true;
    if (m_wake >= 0) {
        const quint64 one = 1;
        (void)::write(m_wake, &one, sizeof one);
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_wake >= 0)
        ::close(m_wake);
}

QStringList FirstSight::openAtSomeMoment() const
{
    const QMutexLocker lock(&m_mutex);
    QStringList open;
    if (m_overflowed)
        open << QStringLiteral("the watch lost events: some entries went unseen");
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        if (entry->firstMode & 077)
            open << QStringLiteral("%1: %2 when it appeared").arg(entry.key(), modeText(entry->firstMode));
        else if (!entry->changed.isEmpty())
            open << QStringLiteral("%1: %2").arg(entry.key(), entry->changed);
    }
    open.sort();
    return open;
}

bool FirstSight::catchUp()
{
    // A marker made now comes in the event queue after everything made before it.
    const int seenBefore = m_markersSeen;
    const QString marker = m_markerFolder + QStringLiteral("/.first-sight-marker");
    QFile file(marker);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    const bool caughtUp = QTest::qWaitFor([&] { return m_markersSeen > seenBefore; }, kiln_test::kEventBoundMs);
    QFile::remove(marker);
    return caughtUp;
}

QStringList FirstSight::seen() const
{
    const QMutexLocker lock(&m_mutex);
    QStringList paths = m_entries.keys();
    paths.sort();
    return paths;
}

void FirstSight::run()
{
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd waits[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
    while (!m_stop) {
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        // What came before the stop is still read.
        for (ssize_t size; (size = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                handle(event->wd, event->mask, event->len ? QFile::decodeName(event->name) : QString());
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }
}

void FirstSight::handle(int watch, quint32 mask, const QString& name)
{
    // Events the kernel could not queue: what they told is unknown, so nothing may be taken as sound.
    if (mask & IN_Q_OVERFLOW)
        m_overflowed = true;
    const QString folder = m_folders.value(watch);
    if (folder.isEmpty())
        return;
    const QString path = name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
    if ((mask & IN_CREATE) && folder == m_markerFolder && name == QLatin1String(".first-sight-marker")) {
        ++m_markersSeen;
        return;
    }
    if (mask & (IN_CREATE | IN_MOVED_TO)) {
        firstSight(path);
        if (mask & IN_ISDIR)
            addFolder(path, Made::During);
    } else if (mask & IN_ATTRIB) {
        attributesChanged(path);
    }
}

bool FirstSight::addFolder(const QString& path, Made made)
{
    const int watch = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), kEvents | IN_ONLYDIR);
    if (watch < 0)
        return false;
    m_folders.insert(watch, path);
    // What was made in it before the watch took hold: during the watch, in a folder just made, it is judged.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& name : QDir(path).entryList(all)) {
        const QString entry = path + QLatin1Char('/') + name;
        if (made == Made::During)
            firstSight(entry);
        if (QFileInfo(entry).isDir() && !QFileInfo(entry).isSymLink())
            addFolder(entry, made);
    }
    return true;
}

void FirstSight::firstSight(const QString& path)
{
    struct stat status;
    if (!isJudged(path) || !lstatOf(path, status) || S_ISLNK(status.st_mode))
        return;
    const QMutexLocker lock(&m_mutex);
    Entry& entry = m_entries[path];
    // A new file under a name seen before (a commit's rename) is seen anew.
    if (entry.inode != status.st_ino) {
        entry.inode = status.st_ino;
        entry.firstMode = status.st_mode;
        entry.changed.clear();
    }
}

void FirstSight::attributesChanged(const QString& path)
{
    struct stat status;
    if (!isJudged(path) || !lstatOf(path, status))
        return;
    const QMutexLocker lock(&m_mutex);
    const auto entry = m_entries.find(path);
    // Only what appeared while watched: a file of an older run may be narrowed.
    if (entry == m_entries.end() || entry->inode != status.st_ino || !entry->changed.isEmpty())
        return;
    entry->changed = QStringLiteral("changed (now %1) after it appeared %2")
                         .arg(modeText(status.st_mode), modeText(entry->firstMode));
}

bool FirstSight::isJudged(const QString& path) const
{
    for (const QString& folder : m_judged) {
        if (path == folder || path.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}
