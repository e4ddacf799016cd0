#include "kiln_runner.h"

#include "kiln_privatefiles.h"

#include "kiln_commandline.h"
#include "kiln_processes.h"
#include "kiln_shell.h"
#include "kiln_tools.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUuid>

QString kiln_runner::newFileName(const QString& suffix)
{
    return QString::number(qHash(QUuid::createUuid())) + suffix;
}

QString kiln_runner::writeParamFile(const QString& folder, const QString& program, const QString& arguments,
                                    qint64 timeoutMs, const QString& statusFile)
{
    const QString name = newFileName(QStringLiteral(".param"));
    QFile file(QDir(folder).filePath(name));
    if (kiln_privatefiles::open(file, QIODevice::WriteOnly | QIODevice::Truncate)) {
        QDataStream out(&file);
        out << timeoutMs << statusFile << program << arguments;
    }
    return name;
}

int kiln_runner::readProcessResult(const QString& folder, const QString& statusFile, QStringList* problems)
{
    int value = -1;
    QFile file(QDir(folder).filePath(statusFile));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        value = 0;
        in >> value;
        file.close();
    } else if (problems) {
        problems->append(QStringLiteral("open file %1 failed, %2").arg(statusFile, file.errorString()));
    }
    if (!file.remove() && problems)
        problems->append(QStringLiteral("remove file %1 failed, %2").arg(statusFile, file.errorString()));
    return value;
}

QString kiln_runner::commandLine(const QString& runnerProgram, const QString& paramFile)
{
    return QStringLiteral("%1 \"%2\"").arg(runnerProgram, paramFile);
}

bool kiln_runner::start(const QString& runnerProgram, const QString& folder, const QString& paramFile, qint64* pid)
{
    return kiln_shell::startDetached(runnerProgram, {paramFile}, folder, pid);
}

bool kiln_runner::isRunnerProcess(qint64 pid)
{
    if (pid <= 0)
        return false;
    return QFileInfo(kiln_processes::executableOf(pid)).fileName() == runnerFileName();
}

bool kiln_runner::killProcessTree(qint64 pid)
{
    return kiln_processes::killTree(pid);
}

QString kiln_runner::runnerFileName()
{
    return kiln_tools::executableName(QStringLiteral("kiln_process"));
}

QString kiln_runner::joinArguments(const QStringList& arguments)
{
    return kiln_commandline::join(arguments);
}
