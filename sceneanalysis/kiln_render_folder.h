#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QString>

/**
 * The upload folder named after one render of a scene: "<scene>_<key>", the key six lower-case hexadecimal digits.
 * A scene rendered again goes up into a folder of its own, so the path of its scene file tells its jobs apart.
 * Whatever makes such a name and whatever reads one back uses these functions, so the two never differ.
 */
namespace kiln_render_folder {

/// A new render key.
KILN_SCENEANALYSIS_EXPORT QString newKey();
/// The folder of the render @p key of the scene @p sceneName.
KILN_SCENEANALYSIS_EXPORT QString name(const QString& sceneName, const QString& key);
/// The key of @p folder (a name, not a path) when it is the folder of a render of @p sceneName; empty otherwise.
KILN_SCENEANALYSIS_EXPORT QString keyOf(const QString& folder, const QString& sceneName);

} // namespace kiln_render_folder
