#pragma once

#include "tarn_c_export.h"
#include "tarn_types.h"

#include <QList>
#include <QMutex>
#include <QSet>

#include <functional>

/**
 * Task ids, 1 to 4294967295, drawn in turn from a start point, so that a new id is never one this process gave
 * before. Ids of tasks that enter the core from outside (dispatched with an id they kept) are noted when they lie
 * ahead of the draw; only those, when their turn comes, are checked against the held tasks. Thread-safe.
 */
class TARN_C_EXPORT TarnTaskIds
{
public:
    explicit TarnTaskIds(quint32 start);

    /// Notes the ids of tasks that enter the core; call it before taking a queue's lock.
    void admit(const QList<TarnTransTask>& tasks);
    /// The next id that is not 0, not in @p alsoTaken and not held; @p isHeld is asked about noted ids only.
    qint64 next(const QSet<qint64>& alsoTaken, const std::function<bool(qint64)>& isHeld);

private:
    static constexpr quint64 kIds = quint64(1) << 32;

    QMutex m_mutex;
    const quint32 m_start;
    quint64 m_drawn = 0;  ///< steps taken from the start; past kIds every id is checked
    QSet<qint64> m_ahead; ///< admitted ids the draw has not reached yet
};
