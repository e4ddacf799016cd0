// The installer's update of the plug-in files in the client folder from the service (request 4012).
#include "kiln_pluginoptions.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include "kiln_configuration_logging.h"
#include "kiln_http.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_privatefolder.h"
#include "kiln_safename.h"
#include "kiln_types.h"

namespace {

const QString kStagingFolder = QStringLiteral("pluginupdate");

/// The lower-case hexadecimal MD5 of the file's content; empty when the file cannot be read.
QString fileMd5(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

/// The local file for a service path ("/plugins/..."), or empty when the path could leave the client folder.
QString localFileFor(const QString& path)
{
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
        return {};
    const QString client = kiln_paths::applicationDir();
    const QString local = kiln_safename::childPathRelative(client, path.mid(1));
    if (local.isEmpty() || !kiln_safename::isUnder(client, local))
        return {};
    return local;
}

} // namespace

void kiln_pluginoptions::onUpdateAllPluginsScripts()
{
    if (m_updateInProgress)
        return;
    m_updateInProgress = true;
    m_updateTag = QStringLiteral("pluginupdate-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString ini = kiln_paths::defaultIniFile();
    kiln_httpparam request;
    request.getUpdateSubfiles(kiln_types::getValue(QStringLiteral("kiln.appversion/guid"), ini), QStringLiteral("2"),
                              kiln_types::getValue(QStringLiteral("kiln.appversion/appversion"), ini), QVariant());
    bool added = false;
    if (m_http)
        m_http->httpRequest(request, added);
    if (!added)
        endUpdate();
}

void kiln_pluginoptions::endUpdate(const QString& status)
{
    m_completed = 0;
    m_expectedDownloads = 0;
    m_failedDownloads.clear();
    m_entries.clear();
    m_updateInProgress = false;
    Q_EMIT sigUpdateStatus(status);
}

void kiln_pluginoptions::onGetUpdatePluginsRep(QJsonDocument document)
{
    if (!m_updateInProgress) {
        qCDebug(lcConfiguration) << "plug-in file list without an update run, ignored";
        return;
    }
    if (!document.isObject()) {
        Q_EMIT sigUpdateStatus(tr("Get plugins failed!"));
        showMessage(tr("Get plugins failed, please try a later!"), true, false);
        endUpdate();
        return;
    }
    const QJsonObject reply = document.object();
    if (reply.value(QStringLiteral("ret")).toInt() != 200) {
        Q_EMIT sigUpdateStatus(tr("The plugins are already the latest!"));
        showMessage(tr("The current plugins version are already the latest version!"), true, false);
        endUpdate();
        return;
    }
    const QList<PluginFileEntry> entries = entriesOfReply(reply.value(QStringLiteral("data")).toArray());
    if (entries.isEmpty()) {
        const bool reinstall = showMessage(tr("The plugins are already the latest! Re-install that?"), true, true);
        endUpdate();
        if (reinstall)
            Q_EMIT sigDownloadPluginScriptFinish();
        return;
    }
    m_expectedDownloads = entries.size();
    if (!showMessage(tr("New plugins detected, please make sure to close 3ds Max applications!"), true, true)) {
        endUpdate();
        return;
    }
    QString error;
    const QString staging = kiln_privatefolder::prepare(kStagingFolder, &error);
    if (staging.isEmpty()) {
        log(kiln_log::Error, QStringLiteral("plug-in update: no staging folder: %1").arg(error), KILN_LOG_HERE);
        endUpdate();
        return;
    }
    for (int i = 0; i < entries.size(); ++i) {
        PluginFileEntry entry = entries.at(i);
        entry.stagingFolder = staging + QLatin1Char('/') + QString::number(i);
        QDir().mkpath(entry.stagingFolder);
        m_entries.insert(entry.stagingFolder + QLatin1Char('/') + entry.fileName, entry);
    }
    startDownloads();
}

QList<PluginFileEntry> kiln_pluginoptions::entriesOfReply(const QJsonArray& data)
{
    QList<PluginFileEntry> entries;
    for (const QJsonValue& value : data) {
        const QJsonObject item = value.toObject();
        const QString path = item.value(QStringLiteral("path")).toString();
        const QString url = item.value(QStringLiteral("url")).toString();
        const QString md5 = item.value(QStringLiteral("md5")).toString();
        const QString local = localFileFor(path);
        const QString fileName = QFileInfo(local).fileName();
        // The saved file takes the address's name; it must be the very file the entry names.
        if (local.isEmpty() || QUrl(url).fileName() != fileName) {
            log(kiln_log::Error, QStringLiteral("plug-in update: entry refused: %1").arg(path.left(200)),
                KILN_LOG_HERE);
            continue;
        }
        if (fileMd5(local) == md5)
            continue;
        entries.append({url, QFileInfo(local).path(), fileName, md5, QString()});
    }
    return entries;
}

void kiln_pluginoptions::startDownloads()
{
    if (!m_http) {
        endUpdate();
        return;
    }
    const QList<PluginFileEntry> entries = m_entries.values();
    for (const PluginFileEntry& entry : entries) {
        kiln_httpparam request;
        // The tag tells this run's downloads from every other download of the engine.
        request.downloadFile(entry.url, entry.stagingFolder, m_updateTag);
        m_http->downloadRequest(request);
    }
}

bool kiln_pluginoptions::installDownloaded(const PluginFileEntry& entry, const QString& savedPath)
{
    if (fileMd5(savedPath) != entry.md5)
        return false;
    QFile staged(savedPath);
    if (!staged.open(QIODevice::ReadOnly))
        return false;
    QDir().mkpath(entry.destinationFolder);
    // Written beside the old file and renamed over it, so an interrupted install keeps the old file whole.
    QSaveFile target(entry.destinationFolder + QLatin1Char('/') + entry.fileName);
    return target.open(QIODevice::WriteOnly) && target.write(staged.readAll()) == staged.size() && target.commit();
}

void kiln_pluginoptions::onDownloadPluginScriptFinished(kiln_httpparam request, QByteArray, QString savedPath)
{
    if (!m_updateInProgress || m_updateTag.isEmpty() || request.getUserData().toString() != m_updateTag)
        return;
    ++m_completed;
    // A failed download names no file: its entry is found by its staging folder.
    const QString staged = savedPath.isEmpty() ? request.getDestPath() + QLatin1Char('/') : savedPath;
    auto found = m_entries.constFind(savedPath);
    for (auto it = m_entries.constBegin(); savedPath.isEmpty() && it != m_entries.constEnd(); ++it) {
        if (it.key().startsWith(staged))
            found = it;
    }
    const QString failedFolder = found != m_entries.constEnd() ? found->destinationFolder : request.getDestPath();
    if (savedPath.isEmpty() || found == m_entries.constEnd() || !installDownloaded(*found, savedPath)) {
        log(kiln_log::Error, QStringLiteral("plug-in update: %1 not installed").arg(failedFolder), KILN_LOG_HERE);
        m_failedDownloads.append(failedFolder);
    }
    if (!savedPath.isEmpty())
        QFile::remove(savedPath);
    if (m_completed == m_expectedDownloads)
        finishUpdate();
}

void kiln_pluginoptions::finishUpdate()
{
    const QString text = m_failedDownloads.isEmpty() ? tr("Download plugins finish! Install now?")
                                                     : tr("Download finish!\n%1 download failed! please try a later!")
                                                           .arg(m_failedDownloads.join(QLatin1Char(',')));
    const bool install = showMessage(text, true, true);
    endUpdate();
    if (install)
        Q_EMIT sigDownloadPluginScriptFinish();
}
