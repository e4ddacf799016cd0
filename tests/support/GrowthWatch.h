#pragma once

#include <QElapsedTimer>

#include <functional>
#include <utility>

/// Tells when a count (bytes on a storage, say) has stopped changing: true once it kept one value for a given time.
/// Asked again and again, as by QTRY_VERIFY: each call reads the count once.
class GrowthWatch
{
public:
    explicit GrowthWatch(std::function<qint64()> count)
        : m_count(std::move(count))
        , m_last(m_count())
    {
        m_since.start();
    }
    bool quietFor(int ms)
    {
        const qint64 now = m_count();
        if (now != m_last) {
            m_last = now;
            m_since.restart();
        }
        return m_since.elapsed() >= ms;
    }
    qint64 last() const { return m_last; }

private:
    std::function<qint64()> m_count;
    qint64 m_last;
    QElapsedTimer m_since;
};
