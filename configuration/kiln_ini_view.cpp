#include "kiln_ini_view.h"

#include <QStringList>

kiln_ini_view::kiln_ini_view(QSettings& settings)
    : m_settings(settings)
{
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        m_keys.insert(key.toLower(), key);
    const QStringList groups = settings.childGroups();
    for (const QString& group : groups)
        m_groups.insert(group.toLower());
}

QString kiln_ini_view::actualKey(const QString& path) const
{
    return m_keys.value(path.toLower(), path);
}

bool kiln_ini_view::contains(const QString& path) const
{
    return m_keys.contains(path.toLower());
}

QVariant kiln_ini_view::value(const QString& path, const QVariant& fallback) const
{
    const auto found = m_keys.constFind(path.toLower());
    return found == m_keys.constEnd() ? fallback : m_settings.value(found.value(), fallback);
}

void kiln_ini_view::setValue(const QString& path, const QVariant& value)
{
    const QString key = actualKey(path);
    m_settings.setValue(key, value);
    m_keys.insert(path.toLower(), key);
}

void kiln_ini_view::remove(const QString& path)
{
    m_settings.remove(actualKey(path));
    m_keys.remove(path.toLower());
}

QStringList kiln_ini_view::childKeys(const QString& group) const
{
    const QString prefix = group.toLower() + QLatin1Char('/');
    QStringList keys;
    for (const QString& key : m_settings.allKeys()) {
        if (key.toLower().startsWith(prefix) && !key.mid(prefix.size()).contains(QLatin1Char('/')))
            keys << key.mid(prefix.size());
    }
    return keys;
}

bool kiln_ini_view::hasGroup(const QString& group) const
{
    return m_groups.contains(group.toLower());
}
