#pragma once

#include "kiln_installedapps_export.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

/**
 * What the machine knows about installed applications, as named entries with values ("InstallLocation",
 * "DisplayName"); value names match without regard to case, entry names exactly. The settings' discovery asks it
 * for the install folder of each configured version key.
 */
class KILN_INSTALLEDAPPS_EXPORT kiln_installed_apps
{
public:
    virtual ~kiln_installed_apps();

    /// Every entry name, in the order the source gives them.
    virtual QStringList entryNames() const = 0;
    /// The value @p name of entry @p entry; empty when either is missing.
    virtual QString value(const QString& entry, const QString& name) const = 0;

    /**
     * The lookup the process uses: a kiln_installed_apps_file over the file that the environment variable
     * KILN_INSTALLED_APPS_FILE names (the run command's stand-in applications), otherwise a
     * kiln_installed_apps_roots over its default roots.
     */
    static kiln_installed_apps& instance();
    /// Replaces the process-wide lookup (tests); null restores the default.
    static void setInstance(std::unique_ptr<kiln_installed_apps> lookup);
};

/**
 * Linux: every folder directly under an install root is an entry named after the folder, with InstallLocation
 * the folder's path and DisplayName its name. Maya ("/usr/autodesk/maya2018") and Houdini ("/opt/hfs19.0") install
 * this way; 3ds Max and Cinema 4D installations (under Wine or copied) are found when their root is listed.
 */
class KILN_INSTALLEDAPPS_EXPORT kiln_installed_apps_roots final : public kiln_installed_apps
{
public:
    explicit kiln_installed_apps_roots(QStringList roots = defaultRoots());

    /// "/usr/autodesk" and "/opt".
    static QStringList defaultRoots();

    QStringList entryNames() const override;
    QString value(const QString& entry, const QString& name) const override;

private:
    QString folderOf(const QString& entry) const;

    QStringList m_roots;
};

/**
 * An INI file with one group per entry (tests and machines where another tool exports the entries): the group
 * name is the entry name, its keys are the values.
 */
class KILN_INSTALLEDAPPS_EXPORT kiln_installed_apps_file final : public kiln_installed_apps
{
public:
    explicit kiln_installed_apps_file(const QString& iniFile);

    QStringList entryNames() const override;
    QString value(const QString& entry, const QString& name) const override;

private:
    QStringList m_entries;
    QMap<QString, QMap<QString, QString>> m_values; ///< entry -> lower-case value name -> value
};
