#include "kiln_tools.h"

#include <QMutex>

namespace {

QMutex& overrideMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& sevenZipOverride()
{
    static QString path;
    return path;
}

} // namespace

QString kiln_tools::sevenZipProgram(const QString& applicationDir)
{
    {
        const QMutexLocker lock(&overrideMutex());
        if (!sevenZipOverride().isEmpty())
            return sevenZipOverride();
    }
#ifdef Q_OS_WIN
    return applicationDir + QStringLiteral("/7z/7z.exe");
#else
    Q_UNUSED(applicationDir)
    return QStringLiteral("/usr/bin/7zz");
#endif
}

void kiln_tools::setSevenZipProgram(const QString& path)
{
    const QMutexLocker lock(&overrideMutex());
    sevenZipOverride() = path;
}

QString kiln_tools::executableName(const QString& base)
{
#ifdef Q_OS_WIN
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}
