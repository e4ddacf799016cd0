#include "kiln_shell.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
    // Spawned, not forked: the new process runs none of our code before the program starts. A forked child that
    // allocates before its exec can hang for ever on a lock that another of our threads held at the fork, and the
    // background transfer program is started again from worker threads while transfers run.
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.append(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(workingDir);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, as a detached program: the terminal's signals and our process group are not its own.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    // It stays our child: its exit is collected, so no finished program is left behind as a zombie.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    if (pid)
        *pid = child;
    return true;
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
