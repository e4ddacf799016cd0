#include "kiln_scenetemp.h"

#include "kiln_paths.h"
#include "kiln_pending_handovers.h"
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

/// @p path with its folder's links resolved, so that two spellings of one file compare equal.
QString canonicalFile(const QString& path)
{
    const QFileInfo file(QDir::cleanPath(path));
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}

QStringList canonicalFiles(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths)
        files.append(canonicalFile(path));
    return files;
}

/// A scene's folder goes when no waiting hand-over lies in it, it holds no result of a scene (".json", ".ret") and
/// nothing written after the files just removed: a scene of the same name may be in its analysis.
bool mayRemoveFolder(const QString& folder, const QDateTime& newest, const QStringList& pending)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QString& file : pending) {
        if (canonical.isEmpty() || kiln_safename::isUnder(canonical, file))
            return false;
    }
    QDir dir(folder);
    const QStringList results{QStringLiteral("*.json"), QStringLiteral("*.ret")};
    if (!dir.entryList(results, QDir::Files | QDir::Hidden).isEmpty())
        return false;
    const QFileInfoList left = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : left) {
        if (!entry.isFile() || entry.isSymLink() || entry.lastModified() > newest)
            return false;
    }
    return true;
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

void kiln_scenetemp::removeUsed(const QStringList& files, const QStringList& handedOver)
{
    // Asked first, the caller's hand-overs in flight: one that the program takes meanwhile is in its resume file
    // before it is answered, so it is read below.
    const QStringList pending = canonicalFiles(handedOver + kiln_pending_handovers::files());
    const QString root = QDir::cleanPath(tempFolder());
    QStringList folders;
    QDateTime newest;
    for (const QString& path : files) {
        const QFileInfo file(path);
        const QString parent = QDir::cleanPath(file.absolutePath());
        if (path.isEmpty() || !file.isFile() || QDir::cleanPath(QFileInfo(parent).absolutePath()) != root)
            continue;
        if (!folders.contains(parent))
            folders.append(parent);
        // Another upload of it still waits: it goes once that one is up.
        if (pending.contains(canonicalFile(path)))
            continue;
        newest = qMax(newest, file.lastModified());
        QFile::remove(path);
    }
    for (const QString& folder : qAsConst(folders)) {
        if (mayRemoveFolder(folder, newest, pending))
            QDir(folder).removeRecursively();
    }
}
