#include "kiln_scenefile_ops.h"

#include "kiln_nativepath.h"

using kiln_scene_types::SceneFile;

namespace kiln_scenefile_ops {

SceneFile fromPath(const QString& path)
{
    SceneFile file;
    file.path = normalizeNativePath(path).trimmed();
    return file;
}

QString key(const QString& path)
{
    return normalizeNativePath(path).toLower();
}

bool same(const SceneFile& a, const SceneFile& b)
{
    return key(a.path) == key(b.path);
}

bool contains(const QList<SceneFile>& list, const SceneFile& entry)
{
    const QString wanted = key(entry.path);
    for (const SceneFile& file : list) {
        if (key(file.path) == wanted)
            return true;
    }
    return false;
}

int removeAll(QList<SceneFile>& list, const SceneFile& entry)
{
    const QString wanted = key(entry.path);
    const int before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const SceneFile& f) { return key(f.path) == wanted; }),
               list.end());
    return before - list.size();
}

} // namespace kiln_scenefile_ops
