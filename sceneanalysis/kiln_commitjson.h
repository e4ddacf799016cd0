#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_general_set.h"
#include "kiln_scene_types.h"

#include <QString>
#include <QVariantMap>

/**
 * The job-submission document (CommitJson): one compact JSON object with sorted keys that describes the job to
 * create. The application's own block is written first, then the keys every job carries.
 */
KILN_SCENEANALYSIS_EXPORT QString makeCommitJson(const kiln_scene_types::Scene& scene,
                                                 kiln_general_types::GeneralSet general, int maxPackageType, bool gpu,
                                                 int gpuNum, const QString& gpuRenderer);
KILN_SCENEANALYSIS_EXPORT void writeCommonKeys(const kiln_scene_types::Scene& scene,
                                               const kiln_general_types::GeneralSet& general, int maxPackageType,
                                               QVariantMap& document);
/// Drops a leading drive ("D:") and turns "/" into "\".
KILN_SCENEANALYSIS_EXPORT QString stripDrive(const QString& path);
/// The slash form on the service's storage: runs of either separator become one "/"; with @p keepNetworkPrefix a
/// share path keeps one backslash in front.
KILN_SCENEANALYSIS_EXPORT QString toServerPath(const QString& path, bool keepNetworkPrefix);
/// {"reference_file": [{"path": "<folder>/"} ...]} over the folders of the referenced and missing files.
KILN_SCENEANALYSIS_EXPORT QString referenceDirsJson(const kiln_scene_types::Scene& scene);

/// The identifiers of the software's localized and standard editions ("kiln.commit/LocalizedSoftId",
/// "kiln.commit/StandardSoftId" in the defaults file).
KILN_SCENEANALYSIS_EXPORT QString localizedSoftId();
KILN_SCENEANALYSIS_EXPORT QString standardSoftId();
