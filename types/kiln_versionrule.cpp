#include "kiln_versionrule.h"

#include <QStringList>

namespace kiln_versionrule {

bool isNewer(const QString& offered, const QString& installed)
{
    const QStringList offeredParts = offered.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QStringList installedParts = installed.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const int count = qMax(offeredParts.size(), installedParts.size());
    for (int i = 0; i < count; ++i) {
        // toLongLong gives 0 for a part that is not a number, as the rule wants.
        const qlonglong a = i < offeredParts.size() ? offeredParts.at(i).toLongLong() : 0;
        const qlonglong b = i < installedParts.size() ? installedParts.at(i).toLongLong() : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

} // namespace kiln_versionrule
