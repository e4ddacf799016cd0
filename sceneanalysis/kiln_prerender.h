#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_scene_types.h"

#include <QString>

/// The check frames rendered before a job: "false", or the first, middle and last rendered frame joined by ",".
KILN_SCENEANALYSIS_EXPORT void makePreRenderFrames(int start, int end, int step, QString& text, bool wanted);

/// Fills the pre-render frames of every render unit of @p scene. Modes: 1 fills units that have none; 0 and 2
/// keep them. A Cinema 4D scene's frames are computed anew in every mode.
KILN_SCENEANALYSIS_EXPORT void fillPreRenderFrames(kiln_scene_types::Scene& scene, int mode);
