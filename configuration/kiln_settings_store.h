#pragma once

#include "kiln_configuration_export.h"

#include <QHash>
#include <QReadWriteLock>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

/**
 * The in-memory settings of the logged-in user, answered by lookup name. Lookups run on any thread (the scene
 * analysis and the download worker ask synchronously from their own threads); every write takes the lock, so a
 * reader sees either the values before a log-in reading or an Apply, or the ones after it, never half of a value.
 *
 * Two forms of lookup: value() knows every lookup name and gives -1 for any other; lookup() knows the names that
 * other components may ask by reference and leaves the caller's variant alone for every other name.
 */
class KILN_CONFIGURATION_EXPORT kiln_settings_store
{
public:
    /// Where a general key is stored.
    enum class Source { User, Defaults, Both };

    /// One key of the group "kiln.general".
    struct GeneralKey
    {
        QString key;    ///< name in the INI file
        QString lookup; ///< name it is answered under
        QVariant::Type type;
        Source source;
        bool byReference; ///< also answered by lookup()
    };

    kiln_settings_store();

    /// The general keys in reading order.
    static const QList<GeneralKey>& generalKeys();
    /// The built-in default of a general key's lookup name (the two folders under the configuration folder).
    static QVariant builtInDefault(const QString& lookup);
    /// The eight service addresses of "kiln.web", in lookup order.
    static const QStringList& webKeys();

    /**
     * Fills the general values: built-in default, then the defaults file, then the per-user file (null: none), as
     * the key's source says; the current project of @p serverId and the service addresses too.
     */
    void readGeneral(QSettings* user, QSettings& defaults, const QString& serverId);
    /// Sets the three version texts (from the application tables).
    void setVersionTexts(const QString& appversion, const QString& hotline, const QString& qqnumber);

    QVariant value(const QString& lookup) const;
    void lookup(const QString& lookup, QVariant& value) const;

    bool flag(const QString& lookup) const { return value(lookup).toBool(); }
    int number(const QString& lookup) const { return value(lookup).toInt(); }
    QString text(const QString& lookup) const { return value(lookup).toString(); }

    /// Writes one value (any known lookup name); unknown names are refused with false.
    bool set(const QString& lookup, const QVariant& value);
    /// Writes several values under one lock, so readers never see half of an Apply.
    void setAll(const QHash<QString, QVariant>& values);

    /// The general key of a lookup name, or null.
    static const GeneralKey* keyOf(const QString& lookup);

private:
    static bool isKnown(const QString& lookup);
    static bool isByReference(const QString& lookup);

    mutable QReadWriteLock m_lock;
    QHash<QString, QVariant> m_values;
};
