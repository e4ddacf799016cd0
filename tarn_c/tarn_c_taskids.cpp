#include "tarn_c_taskids.h"

#include <QMutexLocker>

TarnTaskIds::TarnTaskIds(quint32 start)
    : m_start(start)
{
}

void TarnTaskIds::admit(const QList<TarnTransTask>& tasks)
{
    const QMutexLocker lock(&m_mutex);
    if (m_drawn >= kIds)
        return;
    for (const TarnTransTask& task : tasks) {
        if (task.id <= 0 || quint64(task.id) >= kIds)
            continue; // never drawn
        const quint32 steps = quint32(task.id) - m_start;
        if (steps >= m_drawn)
            m_ahead.insert(task.id);
    }
}

qint64 TarnTaskIds::next(const QSet<qint64>& alsoTaken, const std::function<bool(qint64)>& isHeld)
{
    const QMutexLocker lock(&m_mutex);
    for (;;) {
        const bool wrapped = m_drawn >= kIds;
        const qint64 id = quint32(m_start + quint32(m_drawn));
        ++m_drawn;
        // 0 is the id of a record that has no transfer yet (kiln_upload_types::File::TransferId).
        if (id == 0 || alsoTaken.contains(id))
            continue;
        const bool noted = m_ahead.remove(id);
        if ((wrapped || noted) && isHeld(id))
            continue;
        return id;
    }
}
