#include "kiln_installed_apps.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>

namespace {

QMutex g_instanceMutex;
std::unique_ptr<kiln_installed_apps> g_instance;

const QString kInstallLocation = QStringLiteral("installlocation");
const QString kDisplayName = QStringLiteral("displayname");

} // namespace

kiln_installed_apps::~kiln_installed_apps() = default;

kiln_installed_apps& kiln_installed_apps::instance()
{
    const QMutexLocker lock(&g_instanceMutex);
    if (!g_instance) {
        const QString file = qEnvironmentVariable("KILN_INSTALLED_APPS_FILE");
        if (file.isEmpty())
            g_instance = std::make_unique<kiln_installed_apps_roots>();
        else
            g_instance = std::make_unique<kiln_installed_apps_file>(file);
    }
    return *g_instance;
}

void kiln_installed_apps::setInstance(std::unique_ptr<kiln_installed_apps> lookup)
{
    const QMutexLocker lock(&g_instanceMutex);
    g_instance = std::move(lookup);
}

kiln_installed_apps_roots::kiln_installed_apps_roots(QStringList roots)
    : m_roots(std::move(roots))
{
}

QStringList kiln_installed_apps_roots::defaultRoots()
{
    return {QStringLiteral("/usr/autodesk"), QStringLiteral("/opt")};
}

QStringList kiln_installed_apps_roots::entryNames() const
{
    QStringList names;
    for (const QString& root : m_roots) {
        const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& folder : folders) {
            if (!names.contains(folder))
                names << folder;
        }
    }
    return names;
}

QString kiln_installed_apps_roots::folderOf(const QString& entry) const
{
    // An entry is a plain folder name: anything that could leave the root is no entry.
    if (entry.isEmpty() || entry == QLatin1String(".") || entry == QLatin1String("..")
        || entry.contains(QLatin1Char('/')) || entry.contains(QLatin1Char('\\')) || entry.contains(QChar(0)))
        return {};
    for (const QString& root : m_roots) {
        const QFileInfo folder(QDir(root).filePath(entry));
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    return {};
}

QString kiln_installed_apps_roots::value(const QString& entry, const QString& name) const
{
    const QString folder = folderOf(entry);
    if (folder.isEmpty())
        return {};
    const QString lower = name.toLower();
    if (lower == kInstallLocation)
        return folder;
    if (lower == kDisplayName)
        return entry;
    return {};
}

kiln_installed_apps_file::kiln_installed_apps_file(const QString& iniFile)
{
    QSettings settings(iniFile, QSettings::IniFormat);
    m_entries = settings.childGroups();
    for (const QString& entry : qAsConst(m_entries)) {
        settings.beginGroup(entry);
        QMap<QString, QString>& values = m_values[entry];
        const QStringList keys = settings.childKeys();
        for (const QString& key : keys)
            values.insert(key.toLower(), settings.value(key).toString());
        settings.endGroup();
    }
}

QStringList kiln_installed_apps_file::entryNames() const
{
    return m_entries;
}

QString kiln_installed_apps_file::value(const QString& entry, const QString& name) const
{
    return m_values.value(entry).value(name.toLower());
}
