#include "kiln_duplicatefiles.h"

#include <QHash>
#include <QStringList>

namespace {

QString lowerFileName(const QString& path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1).toLower();
}

/// One list's pass: a name whose list holds two different path texts gets all of them; a name already grouped
/// by an earlier pass takes every path of this list too.
void groupList(const QStringList& paths, QMap<QString, QSet<QString>>& groups)
{
    QHash<QString, QSet<QString>> byName;
    for (const QString& path : paths)
        byName[lowerFileName(path)].insert(path);
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        if (it.value().size() >= 2 || groups.contains(it.key()))
            groups[it.key()].unite(it.value());
    }
}

} // namespace

QMap<QString, QSet<QString>> findDuplicateFiles(kiln_scene_types::Scene scene)
{
    QStringList references;
    for (const auto& file : scene.AnalysisResult.reference_file)
        references.append(file.path);
    QMap<QString, QSet<QString>> groups;
    groupList(references, groups);
    groupList(scene.AnalysisResult.missing_file, groups);
    return groups;
}
