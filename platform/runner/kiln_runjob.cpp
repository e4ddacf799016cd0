#include "kiln_runjob.h"

#include "kiln_commandline.h"
#include "kiln_processes.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>

bool kiln_runjob::load(const QString& paramFile)
{
    QFile file(paramFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in >> m_timeoutMs >> m_statusFile >> m_program >> m_arguments;
    return in.status() == QDataStream::Ok && !m_statusFile.isEmpty();
}

QStringList kiln_runjob::splitArguments(const QString& text, QString* outputFile)
{
    QStringList arguments = kiln_commandline::split(text);
    if (arguments.size() >= 2 && arguments.at(arguments.size() - 2) == QLatin1String(">")) {
        *outputFile = arguments.takeLast();
        arguments.removeLast();
    }
    return arguments;
}

kiln_runjob::Status kiln_runjob::run() const
{
    if (m_program.isEmpty())
        return Failed;
    QString outputFile;
    const QStringList arguments = splitArguments(m_arguments, &outputFile);
    QProcess process;
    if (outputFile.isEmpty())
        process.setStandardOutputFile(QProcess::nullDevice());
    else
        process.setStandardOutputFile(outputFile, QIODevice::Truncate);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(m_program, arguments);
    if (!process.waitForStarted(-1))
        return Failed;
    const int waitMs = m_timeoutMs < 0 ? -1 : static_cast<int>(qMin<qint64>(m_timeoutMs, INT_MAX));
    if (!process.waitForFinished(waitMs)) {
        if (process.state() == QProcess::NotRunning)
            return Failed;
        kiln_processes::killTree(process.processId());
        process.waitForFinished(-1);
        return TimedOut;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? Ended : Failed;
}
