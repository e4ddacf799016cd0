#include "kiln_ini_snapshot.h"

#include <QFile>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QWaitCondition>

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

FileStamp stampOf(const struct stat& info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

FileStamp stampOf(const QString& file)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return FileStamp();
    return stampOf(info);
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
    QHash<QString, QVariant> values;
    /// Tells a snapshot from the one that replaced it, so that a read begun before a change is not kept after it.
    quint64 generation = 0;

    bool stillHolds(const FileStamp& now) const
    {
        return stamp == now && (settled || nowNs(CLOCK_MONOTONIC) - readAtNs < kiln_ini_snapshot::kYoungRecheckNs);
    }
};

/// The keys of INI text @p text. QSettings parses only files, and keeps what it read of a path under the size and
/// time it finds after reading; a file replaced during that read would stay cached with the old keys under the new
/// file's stamp. The text is therefore parsed from a private copy whose name is never read again.
QHash<QString, QVariant> parse(const QByteArray& text)
{
    QHash<QString, QVariant> values;
    QTemporaryFile copy;
    if (text.isEmpty() || !copy.open() || copy.write(text) != text.size() || !copy.flush())
        return values;
    const QSettings settings(copy.fileName(), QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        values.insert(key, settings.value(key));
    return values;
}

/// Reads @p file once; its stamp is taken from the opened file, so that it always tells the state that was read.
Snapshot read(const QString& file)
{
    Snapshot snapshot;
    snapshot.readAtNs = nowNs(CLOCK_MONOTONIC);
    QFile source(file);
    const bool opened = source.open(QIODevice::ReadOnly);
    struct stat info = {};
    if (opened ? ::fstat(source.handle(), &info) != 0 : ::stat(QFile::encodeName(file).constData(), &info) != 0) {
        // A missing file is known to be missing until something appears in its place.
        snapshot.settled = true;
        return snapshot;
    }
    ++reads;
    snapshot.stamp = stampOf(info);
    snapshot.settled = nowNs(CLOCK_REALTIME) - snapshot.stamp.modifiedNs > kSettledNs;
    if (opened)
        snapshot.values = parse(source.readAll());
    return snapshot;
}

struct Snapshots
{
    QMutex mutex;
    /// Woken when a file's new read has landed.
    QWaitCondition refreshed;
    QHash<QString, Snapshot> byFile;
    /// Files being read again on the refresher.
    QSet<QString> refreshing;
    quint64 lastGeneration = 0;
    /// Counts forget(): a first read begun before a writer's forget() is not kept after it.
    quint64 forgets = 0;
    /// One thread reads known files again, in the order their changes were seen.
    QThreadPool refresher;

    Snapshots() { refresher.setMaxThreadCount(1); }

    void insert(const QString& file, Snapshot snapshot)
    {
        snapshot.generation = ++lastGeneration;
        byFile.insert(file, std::move(snapshot));
    }
};

Snapshots& snapshots()
{
    static Snapshots instance;
    return instance;
}

/// Reads @p file again unless it was forgotten or read afresh meanwhile (its snapshot no longer of @p generation).
void refresh(const QString& file, quint64 generation)
{
    Snapshots& all = snapshots();
    Snapshot fresh = read(file);
    const QMutexLocker lock(&all.mutex);
    all.refreshing.remove(file);
    const auto known = all.byFile.constFind(file);
    if (known != all.byFile.constEnd() && known->generation == generation)
        all.insert(file, std::move(fresh));
    all.refreshed.wakeAll();
}

} // namespace

QVariant kiln_ini_snapshot::value(const QString& file, const QString& key)
{
    Snapshots& all = snapshots();
    const FileStamp stamp = stampOf(file);
    quint64 forgetsBefore = 0;
    {
        const QMutexLocker lock(&all.mutex);
        auto known = all.byFile.constFind(file);
        // A known file that changed is read again on the refresher, never here: the read takes the file's QSettings
        // lock, which another thread's write of the file holds through its sync to disk, and may itself write that
        // thread's pending changes. The lookup that sees the change waits a little for the new read (later ones do
        // not wait again for the same read); after that the last read answers until the new one lands.
        if (known != all.byFile.constEnd() && !known->stillHolds(stamp) && !all.refreshing.contains(file)) {
            all.refreshing.insert(file);
            const quint64 generation = known->generation;
            all.refresher.start([file, generation] { refresh(file, generation); });
            const QDeadlineTimer deadline(kRefreshWaitMs);
            while (all.refreshing.contains(file) && all.refreshed.wait(&all.mutex, deadline)) {
            }
            known = all.byFile.constFind(file);
        }
        if (known != all.byFile.constEnd())
            return known->values.value(key);
        forgetsBefore = all.forgets;
    }
    // The first read of a file is the asker's. Parsed outside the lock: a slow disk holds up only the thread that
    // asked for this file.
    Snapshot fresh = read(file);
    const QVariant value = fresh.values.value(key);
    const QMutexLocker lock(&all.mutex);
    if (all.forgets == forgetsBefore && !all.byFile.contains(file))
        all.insert(file, std::move(fresh));
    return value;
}

void kiln_ini_snapshot::forget(const QString& file)
{
    Snapshots& all = snapshots();
    const QMutexLocker lock(&all.mutex);
    all.byFile.remove(file);
    ++all.forgets;
}

quint64 kiln_ini_snapshot::readCount()
{
    return reads;
}
