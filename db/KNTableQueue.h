#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVector>

#include <list>
#include <utility>

/**
 * The write queues of one registered table: rows waiting to be replaced and rows waiting to be deleted, each
 * indexed by the row's key. Queuing a key again moves it to the end with its new row, and queuing a row for one
 * kind of write cancels a waiting write of the other kind, so a row changed many times before a flush is written
 * once, with its last values. Every operation is O(1) per row; the caller holds @c mutex.
 */
class KNTableQueue
{
public:
    KNTableQueue(const QString& name, const QStringList& identity);

    /// Queues @p row under @p key in one queue and drops the key from the other.
    void queue(bool deleteQueue, const QString& key, const QSqlRecord& row);
    /// Queues again a row whose write failed, unless the key was queued anew meanwhile: the newer change wins.
    void requeue(bool deleteQueue, const QString& key, const QSqlRecord& row);
    /// Takes a whole queue, oldest first.
    QList<QSqlRecord> take(bool deleteQueue);
    void clear();
    int size(bool deleteQueue) const;

    const QString name;
    const QStringList identity; ///< the columns that identify a row: its delete and unique columns
    QMutex mutex;
    QSqlRecord layout;            ///< column layout, no values; empty until the store is open
    QVector<int> identityIndexes; ///< where each identity column is in the layout (-1: not there)

private:
    struct Queue
    {
        using Items = std::list<std::pair<QString, QSqlRecord>>;
        Items items;
        QHash<QString, Items::iterator> index;
        void put(const QString& key, const QSqlRecord& row);
        void remove(const QString& key);
    };
    Queue m_replace;
    Queue m_delete;
};
