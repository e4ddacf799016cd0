#pragma once

#include "tarn_c_export.h"
#include "tarn_types.h"

#include <QHash>
#include <QList>

#include <functional>
#include <list>

/**
 * An ordered list of tasks with hash indexes by id, by file id and by identity (type, paths, name, file id and
 * server id), so that the look-ups of cancel, pause, priority and duplicate checks cost the same however many
 * tasks wait. Not thread-safe: the owner guards it.
 */
class TARN_C_EXPORT TarnTaskList
{
public:
    /// Whether the core treats @p a and @p b as the same transfer.
    static bool sameIdentity(const TarnTransTask& a, const TarnTransTask& b);

    bool isEmpty() const { return m_items.empty(); }
    int size() const { return int(m_items.size()); }

    void append(const TarnTransTask& task);
    void prepend(const TarnTransTask& task);
    void append(const QList<TarnTransTask>& tasks);
    const TarnTransTask& first() const { return m_items.front(); }
    TarnTransTask takeFirst();

    /// Removes and returns a task with this id and type; an empty task when there is none.
    TarnTransTask takeById(qint64 id, TARNCMDTYPE type);
    bool containsId(qint64 id) const { return m_byId.contains(id); }
    /// A task with the same identity, or null.
    const TarnTransTask* findIdentical(const TarnTransTask& task) const;
    /// Moves the task that has @p wanted's id, or else its file id when both are non-empty, to the front.
    bool moveToFront(const TarnTransTask& wanted);
    /// Calls @p change on every task in order; @p change must not alter a task's id, file id or identity.
    void forEach(const std::function<void(TarnTransTask&)>& change);

    QList<TarnTransTask> takeAll();
    QList<TarnTransTask> toList() const;

private:
    using Iterator = std::list<TarnTransTask>::iterator;

    void index(Iterator it);
    void unindex(Iterator it);

    std::list<TarnTransTask> m_items;
    QMultiHash<qint64, Iterator> m_byId;
    QMultiHash<QString, Iterator> m_byFileId; ///< non-empty file ids only
    /// By a hash of the identity rather than a joined text of it: a queued file's paths, name and file id are not
    /// copied again for the index.
    QMultiHash<uint, Iterator> m_byIdentity;
};
