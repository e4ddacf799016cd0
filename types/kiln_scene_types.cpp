#include "kiln_scene_types.h"

#include "kiln_nativepath.h"

namespace kiln_scene_types {

SceneFile::SceneFile(const QString& rawPath)
    : path(normalizeNativePath(rawPath).trimmed())
{
}

} // namespace kiln_scene_types
