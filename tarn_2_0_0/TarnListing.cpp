#include "TarnHandler2_0_0.h"

#include "TarnHandlerPrivate.h"
#include "TarnMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QQueue>
#include <QSet>

namespace TARN {

using namespace detail;

namespace {

/// A page is sent as soon as it holds more than this many keys.
constexpr int pageKeys = 100;

bool isAtOrBelow(const QString& path, const QString& folder)
{
    return path == folder
           || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : QString(folder + QLatin1Char('/')));
}

} // namespace

bool TarnHandler2_0_0::listRequest()
{
    const QString method = QStringLiteral("listRequest");
    QMap<QString, QString> task;
    getParams({Key::operatorKey, Key::srcPath, Key::rootPath, Key::userName, Key::appKey, Key::appVersion}, task);
    if (!send(TaskParam, serializeParam(task)))
        return failWith(method, QStringLiteral("send TaskParam failed."));
    QMap<QString, QString> ack;
    if (!recvAck(method, ack))
        return false;
    if (ack.value(Key::ackRespond) != yes()) {
        setParamInner(QStringLiteral("_errorStr"), ack.value(Key::errorType));
        return failWith(method, QStringLiteral("TaskParam Nak."));
    }
    checkStatus();
    for (;;) {
        QString payload;
        if (!recv(ListContent, payload))
            return failWith(method, QStringLiteral("recv ListContent failed."));
        QMap<QString, QString> page = unSerializeParam(payload);
        const bool last = page.value(Key::bLast) == yes();
        page.remove(Key::bLast);
        Q_EMIT sigList(page);
        if (last)
            return true;
        checkStatus();
    }
}

bool TarnHandler2_0_0::listRespond()
{
    const QString method = QStringLiteral("listRespond");
    const QString appKey = getParam(Key::appKey, QString());
    const QString appFolder = getAppPath(appKey);
    if (appFolder.isEmpty())
        return failWith(method, QStringLiteral("get path of app [%1] failed.").arg(appKey));
    QString root = serverPath(method, appFolder, {getParam(Key::srcPath, QString())});
    if (root.isEmpty())
        return false;
    log(level("info"), QStringLiteral("%1: %2 ...").arg(method, root));
    if (!exist(root))
        return failWith(method, QStringLiteral("dir %1 is not exist.").arg(root));
    if (!sendAck(method, {{Key::ackRespond, yes()}}))
        return false;
    checkStatus();

    // Links are followed only while they stay inside the listed folder, and no folder is walked twice.
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    QSet<QString> visited{resolvedRoot};
    QQueue<QString> folders;
    folders.enqueue(root);
    QMap<QString, QString> page{{Key::bLast, no()}};
    while (!folders.isEmpty()) {
        const QString folder = folders.dequeue();
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QFileInfo& entry : entries) {
            if (!entry.exists())
                continue;
            const QString full = folder.endsWith(QLatin1Char('/'))
                                     ? QString(folder + entry.fileName())
                                     : QString(folder + QLatin1Char('/') + entry.fileName());
            if (!full.startsWith(root))
                return failWith(method, QStringLiteral("get ListContent failed."));
            QString relative = full.mid(root.size());
            if (!relative.startsWith(QLatin1Char('/')))
                relative.prepend(QLatin1Char('/'));
            const QString resolved = entry.canonicalFilePath();
            if (!isAtOrBelow(resolved, resolvedRoot))
                continue;
            if (entry.isFile()) {
                page.insert(relative, QStringLiteral("file"));
            } else if (entry.isDir()) {
                page.insert(relative, QStringLiteral("dir"));
                if (!visited.contains(resolved)) {
                    visited.insert(resolved);
                    folders.enqueue(full);
                }
            }
            if (page.size() > pageKeys) {
                if (!send(ListContent, serializeParam(page)))
                    return failWith(method, QStringLiteral("send ListContent failed."));
                page.clear();
            }
        }
        checkStatus();
    }
    page.insert(Key::bLast, yes());
    if (!send(ListContent, serializeParam(page)))
        return failWith(method, QStringLiteral("send ListContent failed."));
    return true;
}

} // namespace TARN
