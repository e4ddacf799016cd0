#include "KNTableQueue.h"

KNTableQueue::KNTableQueue(const QString& tableName, const QStringList& identityColumns)
    : name(tableName)
    , identity(identityColumns)
{
}

void KNTableQueue::Queue::put(const QString& key, const QSqlRecord& row)
{
    remove(key);
    items.emplace_back(key, row);
    index.insert(key, std::prev(items.end()));
}

void KNTableQueue::Queue::remove(const QString& key)
{
    const auto it = index.find(key);
    if (it == index.end())
        return;
    items.erase(it.value());
    index.erase(it);
}

void KNTableQueue::queue(bool deleteQueue, const QString& key, const QSqlRecord& row)
{
    (deleteQueue ? m_replace : m_delete).remove(key);
    (deleteQueue ? m_delete : m_replace).put(key, row);
}

void KNTableQueue::requeue(bool deleteQueue, const QString& key, const QSqlRecord& row)
{
    if (m_replace.index.contains(key) || m_delete.index.contains(key))
        return;
    (deleteQueue ? m_delete : m_replace).put(key, row);
}

QList<QSqlRecord> KNTableQueue::take(bool deleteQueue)
{
    Queue& q = deleteQueue ? m_delete : m_replace;
    QList<QSqlRecord> rows;
    rows.reserve(int(q.items.size()));
    for (auto& item : q.items)
        rows.append(std::move(item.second));
    q.items.clear();
    q.index.clear();
    return rows;
}

void KNTableQueue::clear()
{
    m_replace = Queue();
    m_delete = Queue();
}

int KNTableQueue::size(bool deleteQueue) const
{
    return int((deleteQueue ? m_delete : m_replace).items.size());
}
