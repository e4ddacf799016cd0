#include "kiln_ini_snapshot.h"

#include "kiln_ini_refresher.h"

#include <QFile>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTemporaryFile>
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

/// Whether a snapshot of a file found as @p stamp can be trusted until the stamp changes.
bool isSettled(const FileStamp& stamp)
{
    // A missing file is known to be missing until something appears in its place.
    return !stamp.exists || nowNs(CLOCK_REALTIME) - stamp.modifiedNs > kSettledNs;
}

std::atomic<quint64> reads{0};
thread_local quint64 readsOfThisThread = 0;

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

/// Every key that @p settings holds, with its value.
QHash<QString, QVariant> valuesOf(const QSettings& settings)
{
    QHash<QString, QVariant> values;
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        values.insert(key, settings.value(key));
    return values;
}

/// The keys of INI text @p text. QSettings parses only files, and keeps what it read of a path under the size and
/// time it finds after reading; a file replaced during that read would stay cached with the old keys under the new
/// file's stamp. The text is therefore parsed from a private copy whose name is never read again.
QHash<QString, QVariant> parse(const QByteArray& text)
{
    QTemporaryFile copy;
    if (text.isEmpty() || !copy.open() || copy.write(text) != text.size() || !copy.flush())
        return QHash<QString, QVariant>();
    return valuesOf(QSettings(copy.fileName(), QSettings::IniFormat));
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
        snapshot.settled = isSettled(snapshot.stamp);
        return snapshot;
    }
    ++reads;
    ++readsOfThisThread;
    snapshot.stamp = stampOf(info);
    snapshot.settled = isSettled(snapshot.stamp);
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
    quint64 lastGeneration = 0;
    kiln_ini_refresher refresher;

    void insert(const QString& file, Snapshot snapshot)
    {
        snapshot.generation = ++lastGeneration;
        byFile.insert(file, std::move(snapshot));
    }

    const Snapshot* lookUp(const QString& file, const FileStamp& stamp);
};

Snapshots& snapshots()
{
    // Never destroyed: a new read that never returns (a share that stopped answering) still runs at the exit, and
    // must neither hold the exit up nor find its table gone if it returns meanwhile.
    static auto* const instance = new Snapshots;
    return *instance;
}

/// Reads @p file again unless it was written or read afresh meanwhile (its snapshot no longer of @p generation).
void refresh(const QString& file, quint64 generation)
{
    Snapshots& all = snapshots();
    Snapshot fresh = read(file);
    const QMutexLocker lock(&all.mutex);
    all.refresher.finished(file);
    const auto known = all.byFile.constFind(file);
    if (known != all.byFile.constEnd() && known->generation == generation)
        all.insert(file, std::move(fresh));
    all.refreshed.wakeAll();
}

/// What is known of @p file, found on disk as @p stamp, once the lookup has done its part; null for a file never
/// read. Called with the lock held, which it gives up while it waits.
const Snapshot* Snapshots::lookUp(const QString& file, const FileStamp& stamp)
{
    auto known = byFile.constFind(file);
    if (known == byFile.constEnd())
        return nullptr;
    // A known file is read again on the refresher, never here: the read takes the file's QSettings lock, which
    // another thread's write of the file holds through its sync to disk, and may itself write that thread's
    // pending changes.
    if (!known->stillHolds(stamp)) {
        const quint64 generation = known->generation;
        refresher.start(file, [file, generation] { refresh(file, generation); });
    }
    // A change the last read has not seen: whoever asks while the new read runs waits the same short time for it,
    // after which the last read answers until the new one lands. A young file that merely might have changed is
    // not waited for.
    const QDeadlineTimer deadline(kiln_ini_snapshot::kRefreshWaitMs);
    bool inTime = true;
    while (inTime && !(known->stamp == stamp) && refresher.isReading(file)) {
        inTime = refreshed.wait(&mutex, deadline);
        known = byFile.constFind(file); // snapshots are replaced, never removed
    }
    return &*known;
}

} // namespace

QVariant kiln_ini_snapshot::value(const QString& file, const QString& key)
{
    Snapshots& all = snapshots();
    const FileStamp stamp = stampOf(file);
    {
        const QMutexLocker lock(&all.mutex);
        if (const Snapshot* known = all.lookUp(file, stamp))
            return known->values.value(key);
    }
    // The first read of a file is the asker's. Parsed outside the lock: a slow disk holds up only the thread that
    // asked for this file.
    Snapshot fresh = read(file);
    const QVariant value = fresh.values.value(key);
    const QMutexLocker lock(&all.mutex);
    // What landed meanwhile (a write, another thread's first read) stays; were it older than the file, the next
    // lookup's stamp check would have it read again.
    if (!all.byFile.contains(file))
        all.insert(file, std::move(fresh));
    return value;
}

void kiln_ini_snapshot::written(const QString& file, const QSettings& settings)
{
    Snapshot snapshot;
    snapshot.readAtNs = nowNs(CLOCK_MONOTONIC);
    snapshot.stamp = stampOf(file);
    snapshot.settled = isSettled(snapshot.stamp);
    snapshot.values = valuesOf(settings);
    Snapshots& all = snapshots();
    const QMutexLocker lock(&all.mutex);
    // Replaces the last read and outdates a new read that runs (it may have opened the file before the write).
    all.insert(file, std::move(snapshot));
    all.refreshed.wakeAll();
}

quint64 kiln_ini_snapshot::readCount()
{
    return reads;
}

quint64 kiln_ini_snapshot::readCountOfThisThread()
{
    return readsOfThisThread;
}
