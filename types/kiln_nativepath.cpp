#include "kiln_nativepath.h"

#include <QDir>

QString normalizeNativePath(const QString& path)
{
    const QChar separator = QDir::separator();
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };

    // Most paths are already in the form: hand them back without building a copy.
    bool inForm = !(path.size() >= 2 && isSeparator(path.at(0)) && path.at(1) == path.at(0));
    for (int i = 0; inForm && i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (isSeparator(c) && (c != separator || (i > 0 && path.at(i - 1) == c)))
            inForm = false;
    }
    if (inForm)
        return path;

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
