#include "kiln_damagedfile.h"

#include <QDateTime>
#include <QFile>

QString kiln_damagedfile::keepAside(const QString& path)
{
    const QString aside =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    return QFile::rename(path, aside) ? aside : QString();
}
