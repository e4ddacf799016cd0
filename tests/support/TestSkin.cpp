#include "TestSkin.h"

#include <QDir>
#include <QFile>

#include "TestAppFolder.h"
#include "kiln_skin.h"

namespace {

bool copyFolder(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    const QStringList files = source.entryList(QDir::Files);
    for (const QString& name : files) {
        QFile::remove(to + QLatin1Char('/') + name);
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

} // namespace

bool TestSkin::installInto(const QString& appDir)
{
    const QString build = TestAppFolder::buildAppDir();
    return copyFolder(build + QStringLiteral("/skin"), appDir + QStringLiteral("/skin"))
           && copyFolder(build + QStringLiteral("/language"), appDir + QStringLiteral("/language"));
}

bool TestSkin::registerBuiltSkin(const QString& appDir, const QString& name)
{
    return installInto(appDir) && kiln_skin::registerSkin(name);
}
