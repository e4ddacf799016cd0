#include "DownloadKeyList.h"

void DownloadKeyList::assign(const QList<QString>& keys)
{
    m_order = keys;
    m_keys = QSet<QString>(keys.cbegin(), keys.cend());
}

void DownloadKeyList::append(const QString& key)
{
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    m_order.append(key);
}

void DownloadKeyList::removeAt(int index)
{
    m_keys.remove(m_order.takeAt(index));
}

void DownloadKeyList::removeAll(const QString& key)
{
    if (m_keys.remove(key))
        m_order.removeAll(key);
}

void DownloadKeyList::clear()
{
    m_order.clear();
    m_keys.clear();
}
