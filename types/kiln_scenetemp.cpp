#include "kiln_scenetemp.h"

#include "kiln_paths.h"
#include "kiln_privatefiles.h"
#include "kiln_safename.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString tempFolder()
{
    return kiln_paths::applicationPath(QStringLiteral("script/temp"));
}

} // namespace

QString kiln_scenetemp::folderName(const QString& sceneName)
{
    if (kiln_safename::isSafeName(sceneName))
        return sceneName;
    QString name = sceneName;
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isNull())
            c = QLatin1Char('_');
    }
    bool onlyDots = true;
    for (const QChar c : name)
        onlyDots = onlyDots && c == QLatin1Char('.');
    if (onlyDots)
        name.fill(QLatin1Char('_'), qMax(1, name.size()));
    return name;
}

QString kiln_scenetemp::sceneFolder(const QString& sceneName)
{
    return tempFolder() + QLatin1Char('/') + folderName(sceneName);
}

bool kiln_scenetemp::makeSceneFolder(const QString& sceneName)
{
    // The temp folder lists the user's scene names. Someone else's temp folder keeps its modes: the scene's own
    // folder is private all the same.
    kiln_privatefiles::makeFolder(tempFolder());
    return kiln_privatefiles::makeFolder(sceneFolder(sceneName));
}

QString kiln_scenetemp::cleanedResultFile(const QString& sceneName, const QString& sceneId)
{
    if (!kiln_safename::isSafeName(sceneId + QStringLiteral(".json")))
        return QString();
    return sceneFolder(sceneName) + QLatin1Char('/') + sceneId + QStringLiteral(".json");
}

void kiln_scenetemp::removeUsed(const QStringList& files)
{
    const QString root = QDir::cleanPath(kiln_paths::applicationPath(QStringLiteral("script/temp")));
    QString folder;
    QDateTime newest;
    for (const QString& path : files) {
        const QFileInfo file(path);
        const QString parent = QDir::cleanPath(file.absolutePath());
        if (path.isEmpty() || !file.isFile() || QDir::cleanPath(QFileInfo(parent).absolutePath()) != root)
            continue;
        newest = qMax(newest, file.lastModified());
        folder = parent;
        QFile::remove(path);
    }
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    const QStringList results{QStringLiteral("*.json"), QStringLiteral("*.ret")};
    if (!dir.entryList(results, QDir::Files | QDir::Hidden).isEmpty())
        return;
    const QFileInfoList left = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : left) {
        if (!entry.isFile() || entry.isSymLink() || entry.lastModified() > newest)
            return;
    }
    dir.removeRecursively();
}
