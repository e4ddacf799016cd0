#include "Install.h"

#include "Update.h"
#include "kiln_packagename.h"
#include "kiln_tools.h"

#include "kiln_paths.h"
#include "kiln_safename.h"
#include "kiln_loader_logging.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

Install::Install(QObject* parent)
    : QObject(parent)
{
}

void Install::slotStartInstall(QString url)
{
    const QString staging = Update::stagingFolder();
    const QString packageName = kiln_packagename::fromUrl(url);
    const QString folderName = kiln_packagename::folderOf(packageName);
    if (packageName.isEmpty() || folderName.isEmpty()) {
        Q_EMIT SigInstallFailed(QStringLiteral("The update package name is not acceptable: %1").arg(url));
        return;
    }
    const QString archive = kiln_safename::childPath(staging, packageName);
    const QString extracted = kiln_safename::childPath(staging, folderName);

    QString error;
    if (!unpack(archive, staging, &error)) {
        Q_EMIT SigInstallFailed(error);
        return;
    }
    const QFileInfo extractedInfo(extracted);
    if (!extractedInfo.isDir() || extractedInfo.isSymLink()) {
        Q_EMIT SigInstallFailed(QStringLiteral("The update package does not hold the folder %1.").arg(folderName));
        return;
    }
    m_copyError.clear();
    if (!copyDirectoryFiles(extracted, kiln_paths::applicationDir(), true)) {
        Q_EMIT SigInstallFailed(QStringLiteral("The update could not be installed completely: %1").arg(m_copyError));
        return;
    }
    Q_EMIT SigInstallProgress(100, true);
}

bool Install::unpack(const QString& archive, const QString& folder, QString* error)
{
    const QString program = kiln_tools::sevenZipProgram(kiln_paths::applicationDir());
    qCDebug(lcLoader).noquote() << program;
    QProcess sevenZip;
    sevenZip.setProgram(program);
    sevenZip.setArguments({QStringLiteral("x"), archive, QStringLiteral("-o") + folder, QStringLiteral("-aoa")});
    sevenZip.setStandardInputFile(QProcess::nullDevice());
    sevenZip.setProcessChannelMode(QProcess::MergedChannels);
    sevenZip.start();
    if (!sevenZip.waitForStarted()) {
        *error = QStringLiteral("7-Zip could not be started (%1).").arg(program);
        return false;
    }
    if (!sevenZip.waitForFinished(m_unpackTimeoutMs)) {
        sevenZip.kill();
        sevenZip.waitForFinished(3000);
        *error = QStringLiteral("7-Zip did not finish unpacking the update.");
        return false;
    }
    if (sevenZip.exitStatus() != QProcess::NormalExit || sevenZip.exitCode() != 0) {
        qCDebug(lcLoader).noquote() << sevenZip.readAll();
        *error = QStringLiteral("7-Zip could not unpack the update (exit code %1).").arg(sevenZip.exitCode());
        return false;
    }
    return true;
}

bool Install::copyDirectoryFiles(const QString& from, const QString& to, bool overwrite)
{
    qCDebug(lcLoader) << "正在安装";
    const QDir source(from);
    QDir target(to);
    if (!target.exists() && !target.mkdir(target.absolutePath())) {
        m_copyError = QStringLiteral("cannot create %1").arg(target.absolutePath());
        return false;
    }

    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries, QDir::Name | QDir::IgnoreCase); // "." and ".." included
    if (m_firstCall) {
        int files = 0;
        for (const QFileInfo& entry : entries) {
            if (entry.isFile())
                ++files;
        }
        m_subfolders = entries.size() - files - 2;
        m_entered = 0;
        m_firstCall = false;
        qCDebug(lcLoader) << "a copyDirectoryFiles:" << entries.size() << m_subfolders << files;
    } else {
        ++m_entered;
    }
    const int percent = m_subfolders > 0 ? static_cast<int>(static_cast<double>(m_entered) / m_subfolders * 100.0) : 0;
    Q_EMIT SigInstallProgress(percent, false);

    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString targetPath = target.filePath(name);
        if (entry.isDir()) {
            if (!copyDirectoryFiles(entry.filePath(), targetPath, overwrite))
                return false;
            continue;
        }
        if (overwrite && QFileInfo::exists(targetPath) && !QFile::remove(targetPath)) {
            m_copyError = QStringLiteral("cannot replace %1").arg(targetPath);
            return false;
        }
        if (!QFile::copy(entry.filePath(), targetPath)) {
            m_copyError = QStringLiteral("cannot copy %1").arg(targetPath);
            return false;
        }
    }
    return true;
}
