#pragma once

#include <QString>
#include <QStringList>

/**
 * One run of the process runner. The parameter file holds, in QDataStream form: the time-out in milliseconds
 * (qint64; negative for none), the status file name, the program and its arguments as one text. The arguments are
 * split without a shell (kiln_commandline: double quotes group, three double quotes stand for one);
 * a trailing "> <file>" pair sends the program's standard output to that file, as the Clarisse analysis needs.
 *
 * The status file, written in the runner's working folder, holds "0" when the program ran to its end with exit
 * code 0, "1" when the time-out cut it off (its whole process tree is killed), "2" when it could not be started,
 * crashed or ended with another exit code.
 */
class kiln_runjob
{
public:
    enum Status { Ended = 0, TimedOut = 1, Failed = 2 };

    /// Reads @p paramFile; false when it is missing or malformed.
    bool load(const QString& paramFile);
    /// Runs the program and returns its status.
    Status run() const;
    QString statusFile() const { return m_statusFile; }

    /// The argument list and the redirection target of an argument text.
    static QStringList splitArguments(const QString& text, QString* outputFile);

private:
    qint64 m_timeoutMs = -1;
    QString m_statusFile;
    QString m_program;
    QString m_arguments;
};
