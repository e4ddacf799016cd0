#pragma once

#include "kiln_download_export.h"

#include <QList>
#include <QSet>
#include <QString>

/**
 * The task keys waiting to hand their files over to the transfer side, each once: the front is the far end, the
 * back the serving end. Whether a key waits is a hash look-up, so queueing a long list's files costs the same with
 * a hundred thousand tasks waiting as with one.
 */
class KILN_DOWNLOAD_EXPORT DownloadHandOverQueue
{
public:
    bool contains(const QString& key) const { return m_keys.contains(key); }
    bool isEmpty() const { return m_order.isEmpty(); }
    /// Queues @p key at the far end, unless it waits already.
    void prependNew(const QString& key);
    /// Queues @p key at the serving end, unless it waits already.
    void appendNew(const QString& key);
    /// Moves a waiting key to the serving end; false when it does not wait.
    bool moveToServingEnd(const QString& key);
    /// Moves @p key @p steps towards the far end, or to the far end when that is not inside the queue.
    void moveBack(const QString& key, int steps);
    void remove(const QString& key);
    void clear();
    /// Empties the queue, returning its keys from the far end to the serving end.
    QList<QString> takeAll();

private:
    QList<QString> m_order;
    QSet<QString> m_keys;
};
