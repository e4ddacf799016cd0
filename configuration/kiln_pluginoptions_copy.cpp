// The installer's elevated copy: parameter file, elevated start of kiln_copy_file, bounded wait, result file.
#include "kiln_pluginoptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QUuid>

#include "kiln_copyfile.h"
#include "kiln_log.h"
#include "kiln_paths.h"
#include "kiln_shell.h"
#include "kiln_tools.h"

namespace {

// pkexec's answers when the user dismissed the prompt or was not allowed.
const int kElevationDismissed = 126;
const int kElevationRefused = 127;

/// "%1.<suffix>" with %1 the unsigned 32-bit hash of a fresh UUID: a bare name in the client folder.
QString freshName(const QString& suffix)
{
    return QStringLiteral("%1.%2").arg(qHash(QUuid::createUuid(), 0)).arg(suffix);
}

QString inClientFolder(const QString& name)
{
    return kiln_paths::applicationDir() + QLatin1Char('/') + name;
}

} // namespace

bool kiln_pluginoptions::copyWithElevation(const QString& source, const QString& destination)
{
    QString path = QFileInfo(source).absoluteFilePath().replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool folder = QFileInfo(path).isDir();
    if (folder && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // A folder is all of its entries; a single file is sent whole, without a wildcard, so that no sibling whose
    // name merely begins with it is copied too.
    const QString pattern = folder ? path + QLatin1Char('*') : path;
    const QString resultFile = freshName(QStringLiteral("ret"));
    const QString parameterFile = writeCopyParams(pattern, destination, resultFile);

    QProcess process;
    if (!startElevated(kiln_tools::executableName(QStringLiteral("kiln_copy_file")), parameterFile, process))
        return false;
    if (!process.waitForFinished(m_copyDeadlineMs)) {
        log(kiln_log::Error, QStringLiteral("copy file did not end within %1 ms.").arg(m_copyDeadlineMs),
            KILN_LOG_HERE);
        process.kill();
        process.waitForFinished(1000);
        QFile::remove(inClientFolder(resultFile));
        return false;
    }
    if (process.exitStatus() == QProcess::NormalExit
        && (process.exitCode() == kElevationDismissed || process.exitCode() == kElevationRefused)
        && process.program() == kiln_shell::elevationProgram()) {
        log(kiln_log::Error, QStringLiteral("user privileges denied by the user."), KILN_LOG_HERE);
        return false;
    }
    const int result = readCopyResult(resultFile);
    log(kiln_log::Error, QStringLiteral("copy file exit(%1).").arg(result), KILN_LOG_HERE);
    return result == 0;
}

bool kiln_pluginoptions::startElevated(const QString& program, const QString& parameters, QProcess& process)
{
    const QString path = inClientFolder(program);
    if (!QFileInfo(path).isFile()) {
        log(kiln_log::Error, QStringLiteral("exec file %1 not found.").arg(program), KILN_LOG_HERE);
        return false;
    }
    process.setWorkingDirectory(kiln_paths::applicationDir());
    process.setStandardInputFile(QProcess::nullDevice());
    if (kiln_shell::elevationAvailable()) {
        process.start(kiln_shell::elevationProgram(), {path, parameters});
    } else {
        // Without a way to elevate, the program runs as we do: enough wherever the user may write the targets.
        log(kiln_log::Warning, QStringLiteral("elevation unavailable, copying without it."), KILN_LOG_HERE);
        process.start(path, {parameters});
    }
    if (!process.waitForStarted()) {
        log(kiln_log::Error, QStringLiteral("ShellExecuteEx failed."), KILN_LOG_HERE);
        return false;
    }
    return true;
}

QString kiln_pluginoptions::writeCopyParams(const QString& source, const QString& destination,
                                            const QString& resultFile)
{
    const QString name = freshName(QStringLiteral("param"));
    kiln_copyfile::writeParams(inClientFolder(name), {source, destination, resultFile});
    return name;
}

int kiln_pluginoptions::readCopyResult(const QString& resultFile)
{
    int result = -1;
    QFile file(inClientFolder(resultFile));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        int value = -1;
        in >> value;
        // An empty or cut result file is no success: QTextStream would read it as 0.
        if (in.status() == QTextStream::Ok)
            result = value;
        file.close();
    } else {
        log(kiln_log::Error, QStringLiteral("open file %1 failed, %2").arg(resultFile, file.errorString()),
            KILN_LOG_HERE);
    }
    if (!file.remove())
        log(kiln_log::Error, QStringLiteral("remove file %1 failed, %2").arg(resultFile, file.errorString()),
            KILN_LOG_HERE);
    return result;
}
