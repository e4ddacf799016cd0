#include "UploadMarksKeeper.h"

#include <QThreadPool>
#include <QtConcurrent>

namespace {

/// A write of a few hundred bytes; a disk that takes longer at shutdown keeps the older marks, as a kill would.
constexpr int kShutdownWaitMs = 10000;

} // namespace

UploadMarksKeeper::UploadMarksKeeper(const QString& path, Writer writer, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_writer(writer ? std::move(writer) : Writer(&UploadSubmittedMarks::writeMarks))
    , m_pool(std::make_unique<QThreadPool>())
{
    const UploadSubmittedMarks read(path);
    m_ids = read.ids();
    m_earlier = read.allEarlierJobs();
    m_damaged = read.wasDamaged();
    m_setAside = read.setAsidePath();
    // One write at a time, in the order of the versions.
    m_pool->setMaxThreadCount(1);
    connect(&m_write, &QFutureWatcher<bool>::finished, this, &UploadMarksKeeper::onWritten);
}

UploadMarksKeeper::~UploadMarksKeeper()
{
    m_write.disconnect(this);
    if (!m_pool->waitForDone(kShutdownWaitMs)) {
        qWarning("UploadMarksKeeper: %s still being written at shutdown", qPrintable(m_path));
        // The task holds copies only; the pool must not be waited for again on its way out.
        (void)m_pool.release();
        return;
    }
    if (m_writingVersion != 0 && m_write.isFinished() && m_write.result())
        m_writtenVersion = m_writingVersion;
    if (m_version != m_writtenVersion)
        m_writer(m_path, m_ids, m_earlier);
}

bool UploadMarksKeeper::contains(const QString& id) const
{
    return m_ids.contains(id);
}

void UploadMarksKeeper::mark(const QString& id, std::function<void(bool)> then, const QStringList& earlierJobs)
{
    m_ids.insert(id);
    QStringList& earlier = m_earlier[id];
    for (const QString& job : earlierJobs) {
        if (!earlier.contains(job))
            earlier << job;
    }
    if (earlier.isEmpty())
        m_earlier.remove(id);
    ++m_version;
    m_waiting.append({m_version, std::move(then)});
    startWrite();
}

void UploadMarksKeeper::unmark(const QString& id)
{
    m_earlier.remove(id);
    if (!m_ids.remove(id))
        return;
    ++m_version;
    startWrite();
}

QStringList UploadMarksKeeper::keepOnly(const QStringList& ids)
{
    const QSet<QString> kept(ids.cbegin(), ids.cend());
    QStringList dropped;
    for (auto it = m_ids.begin(); it != m_ids.end();) {
        if (kept.contains(*it)) {
            ++it;
            continue;
        }
        dropped << *it;
        m_earlier.remove(*it);
        it = m_ids.erase(it);
    }
    if (dropped.isEmpty())
        return dropped;
    ++m_version;
    startWrite();
    return dropped;
}

void UploadMarksKeeper::startWrite()
{
    if (m_write.isRunning() || m_version == m_writtenVersion)
        return; // the end of the write under way starts the next
    m_writingVersion = m_version;
    m_write.setFuture(QtConcurrent::run(m_pool.get(), [writer = m_writer, path = m_path, ids = m_ids,
                                                       earlier = m_earlier] { return writer(path, ids, earlier); }));
}

void UploadMarksKeeper::onWritten()
{
    const bool written = m_write.result();
    const quint64 version = m_writingVersion;
    if (written)
        m_writtenVersion = version;
    QVector<Waiting> ended;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->version <= version) {
            ended.append(std::move(*it));
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    if (m_version != version)
        startWrite();
    for (const Waiting& waiting : ended)
        waiting.then(written);
}
