#pragma once

#include "kiln_configuration_export.h"

#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

/**
 * Reads an INI settings object with keys and groups matched without regard to case, as the settings files are
 * written by hand and by other programs (and read so on the platform the files come from). Takes a snapshot of the
 * key names when built; values are read live, and writes through the view keep the snapshot current.
 */
class KILN_CONFIGURATION_EXPORT kiln_ini_view
{
public:
    explicit kiln_ini_view(QSettings& settings);

    bool contains(const QString& path) const;
    QVariant value(const QString& path, const QVariant& fallback = QVariant()) const;
    /// Whether a top-level group of that name exists.
    bool hasGroup(const QString& group) const;
    /// The key as it is written in the file, or @p path itself when the file does not hold it.
    QString actualKey(const QString& path) const;
    /// Writes @p value under the key as it is written in the file (@p path when the file does not hold it yet).
    void setValue(const QString& path, const QVariant& value);
    /// Removes the key, however its case is written.
    void remove(const QString& path);
    /// The keys directly in @p group, as they are written, in the file's order.
    QStringList childKeys(const QString& group) const;

private:
    QSettings& m_settings;
    QHash<QString, QString> m_keys; ///< lower case -> as written
    QSet<QString> m_groups;         ///< lower case
};
