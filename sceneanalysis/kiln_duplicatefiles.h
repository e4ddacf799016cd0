#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_scene_types.h"

#include <QMap>
#include <QSet>
#include <QString>

/**
 * The file names that different files of a scene share: lower-case file name -> the distinct paths (exactly as
 * listed) that carry it, over the referenced files and then the missing files. A name is listed when two
 * different path texts of one list carry it; a missing path also joins a group that the references made.
 * Grouped by hash, so it stays linear in the number of files.
 */
KILN_SCENEANALYSIS_EXPORT QMap<QString, QSet<QString>> findDuplicateFiles(kiln_scene_types::Scene scene);
