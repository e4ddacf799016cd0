#include "kiln_damaged_file.h"

#include <QDateTime>
#include <QFile>

QString kiln_damaged_file::setAside(const QString& path)
{
    // Kept under the time it was found; a file set aside before in the same second keeps its name too.
    const QString stamped =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString aside = n == 0 ? stamped : stamped + QStringLiteral("-%1").arg(n);
        if (!QFile::exists(aside))
            return QFile::rename(path, aside) ? aside : QString();
    }
    return QString();
}
