#include "kiln_shell.h"

#include <QFileInfo>
#include <QMutex>
#include <QProcess>

namespace {

struct ShellPrograms
{
    QMutex mutex;
    QString opener;
    QString elevation;
};

ShellPrograms& programs()
{
    static ShellPrograms instance;
    return instance;
}

bool isRunnable(const QString& program)
{
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

} // namespace

bool kiln_shell::startDetached(const QString& program, const QStringList& arguments, const QString& workingDir,
                               qint64* pid)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached(pid);
}

kiln_shell::Result kiln_shell::open(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Result::NotFound;
    if (!info.isReadable())
        return Result::AccessDenied;
    const QString opener = openerProgram();
    if (!isRunnable(opener))
        return Result::Failed;
    return startDetached(opener, {info.absoluteFilePath()}) ? Result::Ok : Result::Failed;
}

bool kiln_shell::openUrl(const QString& url)
{
    const QString opener = openerProgram();
    if (url.isEmpty() || !isRunnable(opener))
        return false;
    QProcess process;
    process.setProgram(opener);
    process.setArguments({url});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

kiln_shell::Result kiln_shell::runAs(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Result::NotFound;
    const QString elevation = elevationProgram();
    if (!isRunnable(elevation))
        return Result::ElevationUnavailable;
    return startDetached(elevation, {info.absoluteFilePath()}, info.absolutePath()) ? Result::Ok : Result::Failed;
}

bool kiln_shell::elevationAvailable()
{
    return isRunnable(elevationProgram());
}

void kiln_shell::setOpenerProgram(const QString& program)
{
    const QMutexLocker lock(&programs().mutex);
    programs().opener = program;
}

QString kiln_shell::openerProgram()
{
    const QMutexLocker lock(&programs().mutex);
    return programs().opener.isEmpty() ? QStringLiteral("/usr/bin/xdg-open") : programs().opener;
}

void kiln_shell::setElevationProgram(const QString& program)
{
    const QMutexLocker lock(&programs().mutex);
    programs().elevation = program;
}

QString kiln_shell::elevationProgram()
{
    const QMutexLocker lock(&programs().mutex);
    if (!programs().elevation.isEmpty())
        return programs().elevation;
    // A machine whose installations are the user's own (the run command's stand-ins) needs no password prompt.
    const QString configured = qEnvironmentVariable("KILN_ELEVATION_PROGRAM");
    return configured.isEmpty() ? QStringLiteral("/usr/bin/pkexec") : configured;
}
