#include "DownloadFileBuckets.h"

#include <algorithm>

namespace {

// The statuses with a bucket, in the order the page lists them.
const std::array<int, 7> kStatuses{1, 2, 3, 8, 9, 4, 5};
const int kSweepFloor = 64; // blanks a bucket may keep however few keys it holds

} // namespace

int DownloadFileBuckets::bucketIndex(int status)
{
    const auto it = std::find(kStatuses.cbegin(), kStatuses.cend(), status);
    return it == kStatuses.cend() ? -1 : int(it - kStatuses.cbegin());
}

bool DownloadFileBuckets::newestFirst(int index)
{
    return kStatuses[index] == kiln_download::Finished || kStatuses[index] == kiln_download::Failed;
}

void DownloadFileBuckets::place(const kiln_download::FileKey& key, const QString& text, int status)
{
    const int index = bucketIndex(status);
    auto slot = m_slots.find(key);
    if (slot != m_slots.end()) {
        const int from = int(*slot & 0xf);
        Bucket& old = m_buckets[from];
        old.entries[int(*slot >> 4)] = QString();
        --old.live;
        if (index < 0)
            m_slots.erase(slot);
        if (old.entries.size() - old.live > qMax(old.live, kSweepFloor))
            sweep(from);
    }
    if (index < 0)
        return;
    Bucket& bucket = m_buckets[index];
    const Slot packed = Slot(bucket.entries.size()) << 4 | Slot(index);
    if (slot != m_slots.end())
        *slot = packed;
    else
        m_slots.insert(key, packed);
    bucket.entries.append(text);
    ++bucket.live;
}

void DownloadFileBuckets::sweep(int index)
{
    Bucket& bucket = m_buckets[index];
    QVector<QString> kept;
    kept.reserve(bucket.live);
    for (const QString& key : qAsConst(bucket.entries)) {
        if (key.isNull())
            continue;
        m_slots[kiln_download::FileKey::fromText(key)] = Slot(kept.size()) << 4 | Slot(index);
        kept.append(key);
    }
    bucket.entries = kept;
}

void DownloadFileBuckets::reserve(int keys)
{
    if (m_slots.capacity() < m_slots.size() + keys)
        m_slots.reserve(m_slots.size() + keys);
}

int DownloadFileBuckets::count(int status) const
{
    const int index = bucketIndex(status);
    return index < 0 ? 0 : m_buckets[index].live;
}

DownloadTaskState::Counts DownloadFileBuckets::counts() const
{
    DownloadTaskState::Counts c;
    c.downloading = count(kiln_download::Downloading);
    c.waiting = count(kiln_download::Waiting);
    c.paused = count(kiln_download::Paused);
    c.finished = count(kiln_download::Finished);
    c.failed = count(kiln_download::Failed);
    c.connecting = count(kiln_download::Connecting);
    c.checking = count(kiln_download::Checking);
    return c;
}

kiln_download::StatusBuckets DownloadFileBuckets::toMap() const
{
    kiln_download::StatusBuckets map;
    for (int index = 0; index < int(kStatuses.size()); ++index) {
        const Bucket& bucket = m_buckets[index];
        QList<QString> keys;
        keys.reserve(bucket.live);
        for (const QString& key : bucket.entries) {
            if (!key.isNull())
                keys.append(key);
        }
        if (newestFirst(index))
            std::reverse(keys.begin(), keys.end());
        map.insert(kStatuses[index], keys);
    }
    return map;
}
