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

void DownloadFileBuckets::place(const kiln_download::FileKey& key, int status)
{
    const int index = bucketIndex(status);
    auto slot = m_slots.find(key);
    const int left = slot == m_slots.end() ? -1 : int(*slot & 0xf);
    if (left >= 0)
        --m_buckets[left].live;
    if (index < 0) {
        if (slot != m_slots.end())
            m_slots.erase(slot);
    } else {
        Bucket& bucket = m_buckets[index];
        const Slot into = packed(bucket.entries.size(), index);
        if (slot != m_slots.end())
            *slot = into;
        else
            m_slots.insert(key, into);
        bucket.entries.append(key);
        ++bucket.live;
    }
    if (left >= 0)
        sweepWhenSparse(left);
}

bool DownloadFileBuckets::isLive(int index, int position) const
{
    const auto slot = m_slots.constFind(m_buckets[index].entries.at(position));
    return slot != m_slots.constEnd() && *slot == packed(position, index);
}

void DownloadFileBuckets::sweepWhenSparse(int index)
{
    Bucket& bucket = m_buckets[index];
    if (bucket.entries.size() - bucket.live <= qMax(bucket.live, kSweepFloor))
        return;
    QVector<kiln_download::FileKey> kept;
    kept.reserve(bucket.live);
    for (int position = 0; position < bucket.entries.size(); ++position) {
        if (!isLive(index, position))
            continue;
        const kiln_download::FileKey& key = bucket.entries.at(position);
        m_slots[key] = packed(kept.size(), index);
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

kiln_download::StatusBuckets
DownloadFileBuckets::toMap(const std::function<QString(const kiln_download::FileKey&)>& textOf) const
{
    kiln_download::StatusBuckets map;
    for (int index = 0; index < int(kStatuses.size()); ++index) {
        const Bucket& bucket = m_buckets[index];
        QList<QString> keys;
        keys.reserve(bucket.live);
        for (int position = 0; position < bucket.entries.size(); ++position) {
            if (isLive(index, position))
                keys.append(textOf(bucket.entries.at(position)));
        }
        if (newestFirst(index))
            std::reverse(keys.begin(), keys.end());
        map.insert(kStatuses[index], keys);
    }
    return map;
}
