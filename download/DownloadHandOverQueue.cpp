#include "DownloadHandOverQueue.h"

void DownloadHandOverQueue::prependNew(const QString& key)
{
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    m_order.prepend(key);
}

void DownloadHandOverQueue::appendNew(const QString& key)
{
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    m_order.append(key);
}

bool DownloadHandOverQueue::moveToServingEnd(const QString& key)
{
    if (!m_keys.contains(key))
        return false;
    m_order.removeAll(key);
    m_order.append(key);
    return true;
}

void DownloadHandOverQueue::moveBack(const QString& key, int steps)
{
    const int index = m_order.indexOf(key);
    if (index < 0) {
        prependNew(key);
        return;
    }
    m_order.removeAt(index);
    const int position = index - steps;
    if (position < 0 || position > m_order.size())
        m_order.prepend(key);
    else
        m_order.insert(position, key);
}

void DownloadHandOverQueue::remove(const QString& key)
{
    if (m_keys.remove(key))
        m_order.removeAll(key);
}

void DownloadHandOverQueue::clear()
{
    m_order.clear();
    m_keys.clear();
}

QList<QString> DownloadHandOverQueue::takeAll()
{
    m_keys.clear();
    QList<QString> keys;
    keys.swap(m_order);
    return keys;
}
