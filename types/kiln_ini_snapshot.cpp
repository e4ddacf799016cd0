#include "kiln_ini_snapshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <sys/stat.h>
#include <time.h>

namespace {

/// What tells one state of a file from another without reading it.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size
               && modifiedNs == other.modifiedNs;
    }
};

FileStamp stampOf(const QString& file)
{
    FileStamp stamp;
    struct stat info = {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

/// A file changed this recently may change again within the same tick of the file system's clock, leaving its
/// stamp as it was; its snapshot is not trusted until the file is older than this.
constexpr qint64 kSettledNs = 2000000000;

qint64 nowNs(clockid_t clock)
{
    struct timespec now = {};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::atomic<quint64> reads{0};

struct Snapshot
{
    FileStamp stamp;
    bool settled = false;
    /// When it was read, on the monotonic clock: a young file is read again only once this is long enough ago.
    qint64 readAtNs = 0;
    /// A read of the file's newer state is under way on a pool thread.
    bool rereading = false;
    QHash<QString, QVariant> values;

    bool stillHolds(const FileStamp& now) const
    {
        return stamp == now && (settled || nowNs(CLOCK_MONOTONIC) - readAtNs < kiln_ini_snapshot::kYoungRecheckNs);
    }
};

Snapshot read(const QString& file, const FileStamp& stamp)
{
    Snapshot snapshot;
    snapshot.stamp = stamp;
    snapshot.settled = nowNs(CLOCK_REALTIME) - stamp.modifiedNs > kSettledNs;
    snapshot.readAtNs = nowNs(CLOCK_MONOTONIC);
    if (!stamp.exists)
        return snapshot;
    ++reads;
    const QSettings settings(file, QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        snapshot.values.insert(key, settings.value(key));
    return snapshot;
}

struct Snapshots
{
    QMutex mutex;
    QHash<QString, Snapshot> byFile;
};

Snapshots& snapshots()
{
    static Snapshots instance;
    return instance;
}

/// The GUI thread never waits for a read: QSettings takes the file's lock file, whose write is synced to disk, and
/// under a stream of writes (frames coming down) that sync alone can take a second.
bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void store(const QString& file, const Snapshot& snapshot)
{
    Snapshots& all = snapshots();
    const QMutexLocker lock(&all.mutex);
    all.byFile.insert(file, snapshot);
}

/// Reads @p file again on a pool thread; lookups meanwhile get its last read.
void rereadLater(const QString& file)
{
    QThreadPool::globalInstance()->start([file] { store(file, read(file, stampOf(file))); });
}

} // namespace

QVariant kiln_ini_snapshot::value(const QString& file, const QString& key)
{
    Snapshots& all = snapshots();
    const FileStamp stamp = stampOf(file);
    {
        const QMutexLocker lock(&all.mutex);
        const auto known = all.byFile.find(file);
        const bool holds = known != all.byFile.end() && known->stillHolds(stamp);
        if (known != all.byFile.end() && (holds || onGuiThread())) {
            if (!holds && !known->rereading) {
                known->rereading = true;
                rereadLater(file);
            }
            return known->values.value(key);
        }
    }
    // Parsed outside the lock: a slow disk holds up only the thread that asked for this file.
    const Snapshot fresh = read(file, stamp);
    store(file, fresh);
    return fresh.values.value(key);
}

void kiln_ini_snapshot::forget(const QString& file)
{
    Snapshots& all = snapshots();
    const QMutexLocker lock(&all.mutex);
    all.byFile.remove(file);
}

quint64 kiln_ini_snapshot::readCount()
{
    return reads;
}
