#pragma once

#include "kiln_configuration_export.h"

#include <QHash>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QVariant>

/**
 * Reads an INI settings object with keys and groups matched without regard to case, as the settings files are
 * written by hand and by other programs. Takes a snapshot of the key names when built; values are read live.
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

private:
    QSettings& m_settings;
    QHash<QString, QString> m_keys; ///< lower case -> as written
    QSet<QString> m_groups;         ///< lower case
};
