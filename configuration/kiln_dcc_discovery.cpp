#include "kiln_dcc_discovery.h"
#include "kiln_ini_view.h"

#include <QDir>
#include <QFileInfo>

#include "kiln_installed_apps.h"
#include "kiln_paths.h"

namespace {

const QString kInstallLocation = QStringLiteral("installlocation");

/// An entry "<key>&<label>" split in two; an entry without "&" has an empty label.
QPair<QString, QString> splitEntry(const QString& entry)
{
    const QStringList parts = entry.split(QLatin1Char('&'));
    return {parts.value(0), parts.value(1)};
}

} // namespace

const QStringList& kiln_dcc_discovery::scannedApplications()
{
    static const QStringList names = {QStringLiteral("cinema4d"), QStringLiteral("maya"), QStringLiteral("3dsmax")};
    return names;
}

const QStringList& kiln_dcc_discovery::shownApplications()
{
    static const QStringList names = {QStringLiteral("maya"), QStringLiteral("3dsmax"), QStringLiteral("houdini"),
                                      QStringLiteral("cinema4d"), QStringLiteral("clarisse")};
    return names;
}

kiln_general_types::RENDERTYPE kiln_dcc_discovery::typeOf(const QString& application)
{
    using namespace kiln_general_types;
    static const QMap<QString, RENDERTYPE> types = {
        {QStringLiteral("3dsmax"), RENDER_MAX},      {QStringLiteral("maya"), RENDER_MAYA},
        {QStringLiteral("houdini"), RENDER_HOUDINI}, {QStringLiteral("cinema4d"), RENDER_C4D},
        {QStringLiteral("elara"), RENDER_ELARA},     {QStringLiteral("clarisse"), RENDER_CLARISSE},
    };
    return types.value(application, RENDER_UNKNOWN);
}

QString kiln_dcc_discovery::programPath(const QString& folder, const QString& analyzer, const QString& extension)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    path += analyzer;
    if (!extension.isEmpty())
        path += QLatin1Char('.') + extension;
    return QDir::toNativeSeparators(path);
}

bool kiln_dcc_discovery::isLookedUp(const QString& extension)
{
    return extension == QLatin1String("exe") || extension.isEmpty();
}

void kiln_dcc_discovery::readAppTables(QSettings& defaults)
{
    const kiln_ini_view view(defaults);
    m_appversion = view.value(QStringLiteral("kiln.appversion/appversion")).toString();
    m_hotline = view.value(QStringLiteral("kiln.appversion/hotline")).toString();
    m_qqnumber = view.value(QStringLiteral("kiln.appversion/qqnumber")).toString();
    m_oldMax = view.value(QStringLiteral("3dsmax/oldmax")).toStringList();
    const QStringList keys = view.childKeys(QStringLiteral("py"));
    for (const QString& key : keys)
        m_pyVersions.insert(key, view.value(QStringLiteral("py/") + key).toStringList());
}

QString kiln_dcc_discovery::pythonKeyFor(const QString& folder) const
{
    // Folders may come in Windows form (a cache written there, a chosen path): either separator ends a component.
    const QString component = QFileInfo(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    for (auto it = m_pyVersions.constBegin(); it != m_pyVersions.constEnd(); ++it) {
        if (it.value().contains(component, Qt::CaseInsensitive))
            return it.key();
    }
    return {};
}

void kiln_dcc_discovery::scan(const QString& key, const QString& analyzer, const QString& extension, QSettings& cache,
                              const kiln_installed_apps& apps, const CopyC4dRequest& copyC4d) const
{
    QString folder;
    if (isLookedUp(extension)) {
        folder = apps.value(key, kInstallLocation);
        if (folder.isEmpty()) {
            // An entry without a location may name, as its display name, another entry that has one.
            const QString name = apps.value(key, QStringLiteral("DisplayName"));
            if (!name.isEmpty())
                folder = apps.value(name, kInstallLocation);
        }
    }
    const QString cacheKey = key + QLatin1Char('/') + kInstallLocation;
    kiln_ini_view cached(cache);
    if (folder.isEmpty())
        folder = cached.value(cacheKey).toString();
    if (folder.isEmpty())
        return;
    if (!QFileInfo::exists(programPath(folder, analyzer, extension))) {
        cached.setValue(cacheKey, QString());
        return;
    }
    cached.setValue(cacheKey, folder);
    if (analyzer.contains(QLatin1String("cinema"), Qt::CaseInsensitive) && copyC4d)
        copyC4d(folder, pythonKeyFor(folder));
}

void kiln_dcc_discovery::discover(QSettings& defaults, const QString& cacheFile, const kiln_installed_apps& apps,
                                  const CopyC4dRequest& copyC4d)
{
    QSettings cache(cacheFile, QSettings::IniFormat);
    const kiln_ini_view view(defaults);
    for (const QString& application : scannedApplications()) {
        const QString analyzer = view.value(application + QStringLiteral("/analyzer")).toString();
        const QString extension = view.value(application + QStringLiteral("/extension")).toString();
        const QStringList entries = view.value(QStringLiteral("kiln.rendering/") + application).toStringList();
        for (const QString& entry : entries)
            scan(splitEntry(entry).first, analyzer, extension, cache, apps, copyC4d);
    }
    cache.sync();

    m_versionList = view.value(QStringLiteral("kiln.rendering/version")).toString().split(QLatin1Char('&'));
    QMap<QString, QStringList> entriesOf;
    for (const QString& application : qAsConst(m_versionList)) {
        const QString entryKey = QStringLiteral("kiln.rendering/") + application;
        if (view.contains(entryKey))
            entriesOf.insert(application, view.value(entryKey).toStringList());
    }
    const kiln_ini_view cached(cache);

    for (auto it = entriesOf.constBegin(); it != entriesOf.constEnd(); ++it) {
        const QString& application = it.key();
        const bool elara = application == QLatin1String("elara");
        if (!elara && !shownApplications().contains(application))
            continue;
        const QString analyzer = view.value(application + QStringLiteral("/analyzer")).toString();
        const QString extension = view.value(application + QStringLiteral("/extension")).toString();
        for (const QString& entry : it.value()) {
            const auto [key, label] = splitEntry(entry);
            m_versionKeys[application].insert(label, key);
            if (elara) {
                // The Elara analyser ships with the client.
                m_installed[application].insert(
                    label,
                    {QDir::toNativeSeparators(kiln_paths::applicationPath(QStringLiteral("ess_analyzer/ess_analyzer"))),
                     key});
                continue;
            }
            const QString folder = cached.value(key + QLatin1Char('/') + kInstallLocation).toString();
            if (!folder.isEmpty())
                m_installed[application].insert(label, {programPath(folder, analyzer, extension), key});
        }
    }
}

void kiln_dcc_discovery::addInstalled(const QString& application, const QString& label, const QString& programPath,
                                      const QString& key)
{
    m_installed[application].insert(label, {programPath, key});
}

kiln_dcc_discovery::RenderList kiln_dcc_discovery::renderList(kiln_general_types::RENDERTYPE type) const
{
    for (auto it = m_installed.constBegin(); it != m_installed.constEnd(); ++it) {
        if (typeOf(it.key()) == type && type != kiln_general_types::RENDER_UNKNOWN)
            return it.value();
    }
    return {};
}
