#pragma once

#include "DownloadTaskState.h"
#include "kiln_download_export.h"
#include "kiln_download_keys.h"
#include "kiln_download_params.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <array>
#include <functional>

/**
 * One task's file keys by status (1, 2, 3, 8, 9, 4 and 5; other statuses hold no key), each in the order its keys
 * entered it, finished and failed ones newest first. A move costs the same in a bucket of ten as of a million
 * keys: every key's slot is indexed, a slot is blank once its key's index points elsewhere, and a bucket is swept
 * once its blanks outnumber its keys. The buckets hold keys, not their texts: the page's map spells them.
 */
class KILN_DOWNLOAD_EXPORT DownloadFileBuckets
{
public:
    /// Puts the file of @p key last in the bucket of @p status (first, where newest come first), out of the one it
    /// was in.
    void place(const kiln_download::FileKey& key, int status);
    /// Makes room for @p keys more keys.
    void reserve(int keys);
    int count(int status) const;
    DownloadTaskState::Counts counts() const;
    /// The buckets as the page takes them, each key as @p textOf spells it.
    kiln_download::StatusBuckets toMap(const std::function<QString(const kiln_download::FileKey&)>& textOf) const;

private:
    struct Bucket
    {
        QVector<kiln_download::FileKey> entries; ///< in entry order; blank where a key left
        int live = 0;
    };
    /// A key's bucket and slot, packed: the index in m_buckets in the low 4 bits.
    using Slot = quint32;

    static int bucketIndex(int status);
    static bool newestFirst(int index);
    static Slot packed(int position, int index) { return Slot(position) << 4 | Slot(index); }
    bool isLive(int index, int position) const;
    void sweepWhenSparse(int index);

    std::array<Bucket, 7> m_buckets;
    QHash<kiln_download::FileKey, Slot> m_slots;
};
