#pragma once

#include "kiln_download_export.h"

#include <QList>
#include <QSet>
#include <QString>

/**
 * Task keys in the order the page shows them, each once, with a hash look-up beside the order: asking whether a task
 * passed the filter costs the same with a hundred thousand tasks listed as with one.
 */
class KILN_DOWNLOAD_EXPORT DownloadKeyList
{
public:
    /// Replaces the keys with @p keys, which hold no key twice.
    void assign(const QList<QString>& keys);
    void append(const QString& key);
    void removeAt(int index);
    void removeAll(const QString& key);
    void clear();

    bool contains(const QString& key) const { return m_keys.contains(key); }
    int size() const { return m_order.size(); }
    const QString& at(int index) const { return m_order.at(index); }

private:
    QList<QString> m_order;
    QSet<QString> m_keys;
};
