#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QString>

#include "kiln_scene_types.h"

/// What the state cell of a scene row shows for an analysis state.
struct StatusText
{
    QString iconType;  ///< the state icon's "icon_type" property; empty hides the icon
    QString text;      ///< the translated state text
    QString colorType; ///< the state text's "color_type" property
};

/// What the result cell of a scene row shows for a scene.
struct ResultText
{
    bool showIcon = false;
    bool showDetail = false;
    QString text;
    QString detailText;
};

/// The state texts of AnalysisStatus 0 ("all", the filter entry) to 9; other states read empty and "Normal".
KILN_SCENEANALYSIS_EXPORT StatusText analysisStatusText(int status);

/**
 * The result texts of a scene: its error message followed by the failure texts (state 4) or warning texts
 * (state 7) that its ErrorCode carries. @p paramAllowed (when given) becomes whether the parameter dialog may be
 * opened for it (finished and warning scenes).
 */
KILN_SCENEANALYSIS_EXPORT ResultText analysisResultText(const kiln_scene_types::Scene& scene, bool* paramAllowed);
