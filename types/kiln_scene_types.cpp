#include "kiln_scene_types.h"

#include <QDir>

namespace kiln_scene_types {

SceneFile::SceneFile(const QString& rawPath)
{
    const QString text = rawPath.trimmed();
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    const bool share = text.size() >= 2 && isSeparator(text.at(0)) && isSeparator(text.at(1));
    QString collapsed;
    collapsed.reserve(text.size());
    for (const QChar c : text) {
        if (isSeparator(c)) {
            if (!collapsed.endsWith(QLatin1Char('/')))
                collapsed.append(QLatin1Char('/'));
        } else {
            collapsed.append(c);
        }
    }
    if (share)
        collapsed.prepend(QLatin1Char('/'));
    path = QDir::toNativeSeparators(collapsed);
}

} // namespace kiln_scene_types
