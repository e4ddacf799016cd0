#include "kiln_damaged_file.h"

#include <QDateTime>
#include <QFile>

QString kiln_damaged_file::setAside(const QString& path)
{
    // Kept under the time it was found: damage found again later gets a name of its own.
    const QString aside =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    return QFile::rename(path, aside) ? aside : QString();
}
