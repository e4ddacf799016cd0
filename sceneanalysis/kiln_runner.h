#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QString>
#include <QStringList>

/**
 * The hand-over of one run to the process runner `kiln_process`: the parameter file it reads, the status file it
 * leaves, its start and the checks on its process. Both files have bare names inside the run folder, a folder
 * that only the client may write to; the runner runs with it as its working folder.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_runner
{
public:
    enum Status { Ended = 0, TimedOut = 1 };

    /// A new bare file name: the hash of a fresh UUID, as an unsigned number, and @p suffix.
    static QString newFileName(const QString& suffix);

    /// Writes the parameter file into @p folder and returns its bare name (also when it could not be written).
    static QString writeParamFile(const QString& folder, const QString& program, const QString& arguments,
                                  qint64 timeoutMs, const QString& statusFile);
    /// The number in the status file, or -1 when it cannot be read; the file is removed in either case. A file
    /// that holds no number reads as 0. @p problems gets the log text of each failure, the read's and the removal's.
    static int readProcessResult(const QString& folder, const QString& statusFile, QStringList* problems = nullptr);

    /// The runner's command line for a parameter file, as the log shows it.
    static QString commandLine(const QString& runnerProgram, const QString& paramFile);
    /// Starts the runner detached with the parameter file; false when it could not be started.
    static bool start(const QString& runnerProgram, const QString& folder, const QString& paramFile, qint64* pid);
    /// True while @p pid is a running process runner (an ended one, or an id now used by another program, is not).
    static bool isRunnerProcess(qint64 pid);
    static bool killProcessTree(qint64 pid);

    /// The runner's program file name on this platform.
    static QString runnerFileName();
    /// One argument text that the runner splits back into exactly @p arguments.
    static QString joinArguments(const QStringList& arguments);
};
