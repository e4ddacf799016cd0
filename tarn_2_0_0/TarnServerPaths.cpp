#include "TarnHandler2_0_0.h"

#include "TarnHandlerPrivate.h"
#include "TarnMessage.h"

#include <QDir>
#include <QFileInfo>

namespace TARN {

using namespace detail;

namespace {

bool stepsUp(const QString& part)
{
    QString normal = part;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normal.split(QLatin1Char('/')).contains(QStringLiteral("..")) || part.contains(QChar(0));
}

bool isAtOrBelow(const QString& path, const QString& folder)
{
    const QString base = QDir::cleanPath(folder);
    const QString clean = QDir::cleanPath(path);
    return clean == base || clean.startsWith(base.endsWith(QLatin1Char('/')) ? base : QString(base + QLatin1Char('/')));
}

/// Whether links below @p boundary keep @p path inside it: the deepest existing folder on the way is resolved.
bool staysInsideResolved(const QString& path, const QString& boundary)
{
    QString probe = QDir::cleanPath(path);
    const QString base = QDir::cleanPath(boundary);
    while (isAtOrBelow(probe, base)) {
        const QFileInfo info(probe);
        if (info.exists()) {
            const QString resolvedBase = QFileInfo(base).canonicalFilePath();
            return !resolvedBase.isEmpty() && isAtOrBelow(info.canonicalFilePath(), resolvedBase);
        }
        // A dangling link leads out of reach of the check: refused.
        if (info.isSymLink())
            return false;
        if (probe == base)
            return true;
        probe = QFileInfo(probe).path();
    }
    return false;
}

} // namespace

QString TarnHandler2_0_0::getAppPath(const QString& appKey)
{
    QMap<QString, QString> folders;
    const QStringList entries = getParam(Key::appPath, QString()).split(QLatin1Char('%'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QStringList pieces = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (pieces.size() == 2)
            folders.insert(pieces.at(0), pieces.at(1));
    }
    return folders.value(appKey);
}

QString TarnHandler2_0_0::storageBase(const QString& method, const QString& appFolder)
{
    return serverPath(method, appFolder, {});
}

QString TarnHandler2_0_0::serverPath(const QString& method, const QString& appFolder, const QStringList& parts)
{
    const QString boundary = pathJoin(getParam(Key::mountPath, QString()), appFolder);
    const QString rootPath = getParam(Key::rootPath, QString());
    QString path = pathJoin(boundary, rootPath);
    for (const QString& part : parts)
        path = pathJoin(path, part);

    bool inside = !stepsUp(rootPath) && isAtOrBelow(path, boundary);
    for (const QString& part : parts)
        inside = inside && !stepsUp(part);
    // A host that knows the connection's user confines the peer's root to that user's own.
    const QString allowedRoot = getParam(QStringLiteral("allowedRootPath"), QString());
    if (inside && !allowedRoot.isEmpty())
        inside = isAtOrBelow(path, pathJoin(boundary, allowedRoot));
    if (inside && staysInsideResolved(path, boundary))
        return path;
    log(level("error"), QStringLiteral("%1: path %2 is outside the storage.").arg(method, path));
    return QString();
}

bool TarnHandler2_0_0::createDirRequest()
{
    const QString method = QStringLiteral("createDirRequest");
    QMap<QString, QString> task;
    getParams({Key::operatorKey, Key::destPath, Key::rootPath, Key::userName, Key::appKey, Key::appVersion}, task);
    if (!send(TaskParam, serializeParam(task)))
        return failWith(method, QStringLiteral("send TaskParam failed."));
    QMap<QString, QString> ack;
    if (!recvAck(method, ack))
        return false;
    if (ack.value(Key::ackRespond) == yes())
        return true;
    setParamInner(QStringLiteral("_errorStr"), ack.value(Key::errorType));
    return failWith(method, QStringLiteral("TaskParam Nak."));
}

bool TarnHandler2_0_0::createDirRespond()
{
    const QString method = QStringLiteral("createDirRespond");
    const QString appKey = getParam(Key::appKey, QString());
    const QString dirMod = getParam(Key::dirMod, QString());
    const int mode = dirMod.isEmpty() ? 0777 : dirMod.toInt(nullptr, 8);
    const QString appFolder = getAppPath(appKey);
    if (appFolder.isEmpty())
        return failWith(method, QStringLiteral("get path of app [%1] failed.").arg(appKey));
    QString folder = serverPath(method, appFolder, {getParam(Key::destPath, QString())});
    if (folder.isEmpty())
        return false;
    log(level("info"), QStringLiteral("%1: %2 ...").arg(method, folder));
    if (!mkdir(folder))
        return failWith(method, QStringLiteral("mkdir %1 failed.").arg(folder));
    if (!chmodRecursively(storageBase(method, appFolder), folder, mode))
        return failWith(method, QStringLiteral("chmodRecursively %1 failed.").arg(folder));
    return sendAck(method, {{Key::ackRespond, yes()}});
}

} // namespace TARN
