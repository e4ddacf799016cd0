#include "kiln_processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

} // namespace

QString kiln_processes::executableOf(qint64 pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // A program whose file was replaced while it runs still counts as that file.
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

namespace {

bool ownedByUs(qint64 pid)
{
    struct stat info;
    const QByteArray path = QStringLiteral("/proc/%1").arg(pid).toLocal8Bit();
    return ::stat(path.constData(), &info) == 0 && info.st_uid == ::getuid();
}

bool liesUnder(const QString& folder, const QString& path)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

QList<qint64> kiln_processes::find(const QString& folder, const QStringList& names)
{
    QList<qint64> found;
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || names.isEmpty())
        return found;
    const qint64 self = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber || pid == self || !ownedByUs(pid))
            continue;
        const QString executable = executableOf(pid);
        if (executable.isEmpty() || !liesUnder(root, executable))
            continue;
        if (names.contains(QFileInfo(executable).fileName(), Qt::CaseSensitive))
            found.append(pid);
    }
    return found;
}

QList<qint64> kiln_processes::endInFolder(const QString& folder, const QStringList& names, int graceMs)
{
    const QList<qint64> targets = find(folder, names);
    for (qint64 pid : targets)
        ::kill(static_cast<pid_t>(pid), SIGTERM);

    QList<qint64> ended;
    QDeadlineTimer deadline(graceMs);
    for (qint64 pid : targets) {
        while (!executableOf(pid).isEmpty() && !deadline.hasExpired())
            QThread::msleep(10);
        if (!executableOf(pid).isEmpty()) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            QDeadlineTimer killDeadline(500);
            while (!executableOf(pid).isEmpty() && !killDeadline.hasExpired())
                QThread::msleep(10);
        }
        if (executableOf(pid).isEmpty())
            ended.append(pid);
    }
    return ended;
}

QList<qint64> kiln_processes::childrenOf(qint64 pid)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 candidate = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(candidate));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the command may hold blanks and parentheses, so read after the last ")".
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) != "Z" && fields.at(1).toLongLong() == pid)
            children.append(candidate);
    }
    return children;
}

bool kiln_processes::killTree(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Stop the parent first so that it starts nothing new while its children go.
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    bool ok = true;
    for (const qint64 child : childrenOf(pid))
        ok = killTree(child) && ok;
    if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0 && errno != ESRCH)
        ok = false;
    return ok;
}
