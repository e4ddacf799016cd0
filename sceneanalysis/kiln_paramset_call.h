#pragma once

#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

class QWidget;

/**
 * The one place where the scene list opens the parameter dialog: runs it modally for @p scene, which it edits in
 * place, and returns its result (1 when the user accepted the parameters). Without the dialog in the build it
 * changes nothing and returns 0.
 */
int runParamsetDialog(const kiln_general_types::Project& project, kiln_scene_types::Scene* scene,
                      const kiln_general_types::GeneralSet& general, QWidget* parent);
