#include "kiln_processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The executable of a live process, or empty when it has gone (a zombie has none either).
QString executableOf(qint64 pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // A program whose file was replaced while it runs still counts as that file.
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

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
