#include "kiln_nativepath.h"

#include <QDir>

QString normalizeNativePath(const QString& path)
{
    const QChar separator = QDir::separator();
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };

    QString result;
    result.reserve(path.size() + 1);
    if (path.size() >= 2 && isSeparator(path.at(0)) && path.at(1) == path.at(0))
        result.append(separator);
    QChar previous;
    for (const QChar c : path) {
        if (!isSeparator(c))
            result.append(c);
        else if (c != previous)
            result.append(separator);
        previous = c;
    }
    return result;
}
