#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_scene_types.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

/// What a render-settings block is read against: where the result came from and the project's settings.
struct KILN_SCENEANALYSIS_EXPORT kiln_rendersetting_context
{
    int from = 0;              ///< ParamSet.from of the scene: 0 the client's analysis, 1 a plug-in's
    bool designSketch = false; ///< design_sketch of the project settings given to the reader
};

/// A frame number or size as decimal integer text: numbers are cut toward zero, texts read as numbers (0 when
/// they are none).
KILN_SCENEANALYSIS_EXPORT QString frameNumberText(const QVariant& value);

/// Reads one render-settings block (the top level of a result file or one of its layers) with its cameras into
/// @p setting; a key that is missing leaves its field as it was.
KILN_SCENEANALYSIS_EXPORT void readRenderSetting(const kiln_rendersetting_context& context, const QJsonObject& block,
                                                 kiln_scene_types::RenderSetting& setting);

/// A custom frame list with ranges typed with blanks or several dashes brought to "a-b" parts joined with ",";
/// a part with no number in it is dropped.
KILN_SCENEANALYSIS_EXPORT QString normalizeCustomFrames(const QString& frames);
