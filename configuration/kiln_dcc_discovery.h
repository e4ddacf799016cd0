#pragma once

#include "kiln_configuration_export.h"

#include <QMap>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>

#include "kiln_render_type.h"

class kiln_installed_apps;

/**
 * Which versions of the DCC applications are installed and where their analyser programs are. Configured versions
 * come from the defaults file ("kiln.rendering"); install folders from the installed-applications lookup and the
 * install-folder cache "kiln_renderpath.ini", which the scan keeps up to date and the Version page adds to.
 */
class KILN_CONFIGURATION_EXPORT kiln_dcc_discovery
{
public:
    /// Version label -> (analyser program path, version key).
    using RenderList = QMap<QString, QPair<QString, QString>>;
    /// Asked to write the Cinema 4D start script for an install folder and a Python-version key.
    using CopyC4dRequest = std::function<void(const QString& folder, const QString& pyKey)>;

    /// The applications whose folders are looked up; the others reach the cache only by the user's choice.
    static const QStringList& scannedApplications();
    /// The applications the Version page shows.
    static const QStringList& shownApplications();
    /// "maya" -> RENDER_MAYA ...; RENDER_UNKNOWN for any other name.
    static kiln_general_types::RENDERTYPE typeOf(const QString& application);

    /// "<folder>/<analyser>.<extension>" in native separators; no dot for an empty extension.
    static QString programPath(const QString& folder, const QString& analyzer, const QString& extension);
    /// Whether versions with this analyser extension are looked up: Windows programs ("exe") and Linux ones ("").
    static bool isLookedUp(const QString& extension);

    /// The version texts, the old 3ds Max list and the Python-version table of the defaults file.
    void readAppTables(QSettings& defaults);
    /**
     * The whole discovery: looks up the install folder of every scanned version key, brings the cache up to
     * date, then fills the installed-version lists and the version-key maps. Lists are added to, never cleared.
     */
    void discover(QSettings& defaults, const QString& cacheFile, const kiln_installed_apps& apps,
                  const CopyC4dRequest& copyC4d);

    /// The first Python-version key whose list holds the folder's last component (any case); empty when none.
    QString pythonKeyFor(const QString& folder) const;
    /// Records a version as installed (the Version page's choice).
    void addInstalled(const QString& application, const QString& label, const QString& programPath, const QString& key);

    RenderList renderList(kiln_general_types::RENDERTYPE type) const;
    RenderList installed(const QString& application) const { return m_installed.value(application); }
    /// Every configured version label of an application -> its key, installed or not.
    QMap<QString, QString> versionKeys(const QString& application) const { return m_versionKeys.value(application); }

    QStringList versionList() const { return m_versionList; }
    QStringList oldMax() const { return m_oldMax; }
    QMap<QString, QStringList> pyVersions() const { return m_pyVersions; }
    QString appversion() const { return m_appversion; }
    QString hotline() const { return m_hotline; }
    QString qqnumber() const { return m_qqnumber; }

private:
    void scan(const QString& key, const QString& analyzer, const QString& extension, QSettings& cache,
              const kiln_installed_apps& apps, const CopyC4dRequest& copyC4d) const;

    QStringList m_versionList;
    QStringList m_oldMax;
    QMap<QString, QStringList> m_pyVersions;
    QString m_appversion;
    QString m_hotline;
    QString m_qqnumber;
    QMap<QString, RenderList> m_installed;
    QMap<QString, QMap<QString, QString>> m_versionKeys;
};
