#include "kiln_privatefolder.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return QString();
}

} // namespace

QString kiln_privatefolder::location(const QString& relative)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                           + QStringLiteral("/Skyvane Render Farm/") + relative);
}

QString kiln_privatefolder::prepare(const QString& relative, QString* error)
{
    const QString path = location(relative);
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::lstat(native.constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            return fail(error, QStringLiteral("refusing staging folder %1: not a folder of our own").arg(path));
        if (!QDir(path).removeRecursively())
            return fail(error, QStringLiteral("cannot empty staging folder %1").arg(path));
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(error, QStringLiteral("cannot create the parent of %1").arg(path));
    if (::mkdir(native.constData(), S_IRWXU) != 0)
        return fail(error, QStringLiteral("cannot create staging folder %1").arg(path));
    // mkdir applies the umask; make sure nobody else gets in whatever it was.
    if (::chmod(native.constData(), S_IRWXU) != 0 || ::lstat(native.constData(), &info) != 0
        || (info.st_mode & 0777) != S_IRWXU || info.st_uid != ::getuid())
        return fail(error, QStringLiteral("cannot make staging folder %1 private").arg(path));
    return path;
}
