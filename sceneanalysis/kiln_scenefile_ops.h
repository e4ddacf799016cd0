#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_scene_types.h"

#include <QList>
#include <QString>

/// Comparisons of file entries: two entries are the same file when their normalised paths agree in lower case.
namespace kiln_scenefile_ops {

/// The entry for @p path: the path normalised and trimmed, no destinations.
KILN_SCENEANALYSIS_EXPORT kiln_scene_types::SceneFile fromPath(const QString& path);
/// The comparison key of a path.
KILN_SCENEANALYSIS_EXPORT QString key(const QString& path);
KILN_SCENEANALYSIS_EXPORT bool same(const kiln_scene_types::SceneFile& a, const kiln_scene_types::SceneFile& b);
KILN_SCENEANALYSIS_EXPORT bool contains(const QList<kiln_scene_types::SceneFile>& list,
                                        const kiln_scene_types::SceneFile& entry);
/// Removes every entry equal to @p entry; returns how many went.
KILN_SCENEANALYSIS_EXPORT int removeAll(QList<kiln_scene_types::SceneFile>& list,
                                        const kiln_scene_types::SceneFile& entry);

} // namespace kiln_scenefile_ops
