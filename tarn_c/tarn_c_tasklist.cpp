#include "tarn_c_tasklist.h"

namespace {

uint identityHash(const TarnTransTask& task)
{
    uint seed = qHash(int(task.type));
    for (const QString* part : {&task.srcPath, &task.destPath, &task.name, &task.fileId, &task.config.serverId})
        seed = qHash(*part, seed * 31 + 1);
    return seed;
}

} // namespace

bool TarnTaskList::sameIdentity(const TarnTransTask& a, const TarnTransTask& b)
{
    return a.type == b.type && a.srcPath == b.srcPath && a.destPath == b.destPath && a.name == b.name
           && a.fileId == b.fileId && a.config.serverId == b.config.serverId;
}

void TarnTaskList::index(Iterator it)
{
    m_byId.insert(it->id, it);
    if (!it->fileId.isEmpty())
        m_byFileId.insert(it->fileId, it);
    m_byIdentity.insert(identityHash(*it), it);
}

void TarnTaskList::unindex(Iterator it)
{
    m_byId.remove(it->id, it);
    if (!it->fileId.isEmpty())
        m_byFileId.remove(it->fileId, it);
    m_byIdentity.remove(identityHash(*it), it);
}

void TarnTaskList::append(const TarnTransTask& task)
{
    index(m_items.insert(m_items.end(), task));
}

void TarnTaskList::prepend(const TarnTransTask& task)
{
    index(m_items.insert(m_items.begin(), task));
}

void TarnTaskList::append(const QList<TarnTransTask>& tasks)
{
    for (const TarnTransTask& task : tasks)
        append(task);
}

TarnTransTask TarnTaskList::takeFirst()
{
    const Iterator it = m_items.begin();
    unindex(it);
    TarnTransTask task = std::move(*it);
    m_items.erase(it);
    return task;
}

TarnTransTask TarnTaskList::takeById(qint64 id, TARNCMDTYPE type)
{
    for (auto hit = m_byId.find(id); hit != m_byId.end() && hit.key() == id; ++hit) {
        const Iterator it = hit.value();
        if (it->type != type)
            continue;
        unindex(it);
        TarnTransTask task = std::move(*it);
        m_items.erase(it);
        return task;
    }
    return TarnTransTask();
}

const TarnTransTask* TarnTaskList::findIdentical(const TarnTransTask& task) const
{
    const uint hash = identityHash(task);
    for (auto hit = m_byIdentity.constFind(hash); hit != m_byIdentity.constEnd() && hit.key() == hash; ++hit) {
        if (sameIdentity(*hit.value(), task))
            return &*hit.value();
    }
    return nullptr;
}

bool TarnTaskList::moveToFront(const TarnTransTask& wanted)
{
    auto hit = m_byId.constFind(wanted.id);
    if (hit == m_byId.constEnd() && !wanted.fileId.isEmpty()) {
        // Folder walks leave file ids empty: an empty file id identifies nothing here.
        const auto fileHit = m_byFileId.constFind(wanted.fileId);
        if (fileHit == m_byFileId.constEnd())
            return false;
        m_items.splice(m_items.begin(), m_items, fileHit.value());
        return true;
    }
    if (hit == m_byId.constEnd())
        return false;
    m_items.splice(m_items.begin(), m_items, hit.value());
    return true;
}

void TarnTaskList::forEach(const std::function<void(TarnTransTask&)>& change)
{
    for (TarnTransTask& task : m_items)
        change(task);
}

QList<TarnTransTask> TarnTaskList::takeAll()
{
    QList<TarnTransTask> tasks = toList();
    m_items.clear();
    m_byId.clear();
    m_byFileId.clear();
    m_byIdentity.clear();
    return tasks;
}

QList<TarnTransTask> TarnTaskList::toList() const
{
    QList<TarnTransTask> tasks;
    tasks.reserve(size());
    for (const TarnTransTask& task : m_items)
        tasks.append(task);
    return tasks;
}
