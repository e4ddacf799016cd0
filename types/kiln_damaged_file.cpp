#include "kiln_damaged_file.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

QString kiln_damaged_file::setAside(const QString& path, const QStringList& companions)
{
    // Kept under the time it was found; a file set aside before in the same second keeps its name too.
    const QString stamped =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString aside = n == 0 ? stamped : stamped + QStringLiteral("-%1").arg(n);
        const bool taken = QFile::exists(aside)
                           || std::any_of(companions.begin(), companions.end(),
                                          [&aside](const QString& suffix) { return QFile::exists(aside + suffix); });
        if (taken)
            continue;
        if (!QFile::rename(path, aside))
            return QString();
        for (const QString& suffix : companions) {
            if (QFile::exists(path + suffix))
                QFile::rename(path + suffix, aside + suffix);
        }
        return aside;
    }
    return QString();
}
