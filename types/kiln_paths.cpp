#include "kiln_paths.h"

#include <QCoreApplication>
#include <QMutex>
#include <QStandardPaths>

namespace {

const char kApplicationDirVariable[] = "KILN_APPLICATION_DIR";

QMutex& overrideMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& applicationDirOverride()
{
    static QString path;
    return path;
}

} // namespace

QString kiln_paths::applicationDir()
{
    {
        const QMutexLocker lock(&overrideMutex());
        if (!applicationDirOverride().isEmpty())
            return applicationDirOverride();
    }
    const QString fromEnvironment = qEnvironmentVariable(kApplicationDirVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QCoreApplication::applicationDirPath();
}

void kiln_paths::setApplicationDir(const QString& path)
{
    const QMutexLocker lock(&overrideMutex());
    applicationDirOverride() = path;
}

QString kiln_paths::defaultIniFile()
{
    return applicationPath(QStringLiteral("data/kiln_default.ini"));
}

QString kiln_paths::applicationPath(const QString& relative)
{
    return applicationDir() + QLatin1Char('/') + relative;
}

QString kiln_paths::userConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Skyvane Render Farm");
}
