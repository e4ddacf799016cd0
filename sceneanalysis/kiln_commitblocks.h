#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_general_set.h"
#include "kiln_scene_types.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

/// The per-application blocks of the job-submission document and the sub-objects they share.
namespace kiln_commitblocks {

KILN_SCENEANALYSIS_EXPORT void writeMaxBlock(const kiln_scene_types::Scene& scene, QVariantMap& document, bool gpu,
                                             int gpuNum);
KILN_SCENEANALYSIS_EXPORT void writeMayaBlock(const kiln_scene_types::Scene& scene,
                                              const kiln_general_types::GeneralSet& general, QVariantMap& document,
                                              bool gpu, int gpuNum);
KILN_SCENEANALYSIS_EXPORT void writeHoudiniBlock(const kiln_scene_types::Scene& scene,
                                                 const kiln_general_types::GeneralSet& general, QVariantMap& document,
                                                 bool gpu, int gpuNum);
KILN_SCENEANALYSIS_EXPORT void writeC4dBlock(const kiln_scene_types::Scene& scene,
                                             const kiln_general_types::GeneralSet& general, QVariantMap& document,
                                             bool gpu, int gpuNum, const QString& gpuRenderer);
KILN_SCENEANALYSIS_EXPORT void writeElaraBlock(const kiln_scene_types::Scene& scene,
                                               const kiln_general_types::GeneralSet& general, QVariantMap& document);
KILN_SCENEANALYSIS_EXPORT void writeClarisseBlock(const kiln_scene_types::Scene& scene,
                                                  const kiln_general_types::GeneralSet& general, QVariantMap& document);

KILN_SCENEANALYSIS_EXPORT QList<kiln_scene_types::SceneSubLayer>
mergeLayers(const QList<kiln_scene_types::SceneSubLayer>& layers);
KILN_SCENEANALYSIS_EXPORT bool sameRenderKey(const kiln_scene_types::RenderSetting& a,
                                             const kiln_scene_types::RenderSetting& b);
KILN_SCENEANALYSIS_EXPORT QStringList renderKey(const kiln_scene_types::RenderSetting& rs);

KILN_SCENEANALYSIS_EXPORT void writeRenderSettings(const kiln_scene_types::RenderSetting& rs, QVariantMap& o);
KILN_SCENEANALYSIS_EXPORT QVariantList cameraList(const QList<kiln_scene_types::SceneCamera>& cameras,
                                                  const QString& selectCamera);
KILN_SCENEANALYSIS_EXPORT void writeLayerEntry(const kiln_scene_types::SceneSubLayer& l, QVariantMap& o);
KILN_SCENEANALYSIS_EXPORT void writeNodeEntry(const kiln_scene_types::SceneNode& n, QVariantMap& o);
/// False (and nothing written) for an entry that neither saves to disk nor writes deep output.
KILN_SCENEANALYSIS_EXPORT bool writeClarisseEntry(const kiln_scene_types::RenderSetting& rs, QVariantMap& o,
                                                  bool isLayer);

} // namespace kiln_commitblocks
