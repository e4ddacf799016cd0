#pragma once

#include "kiln_sceneanalysis_export.h"

#include "kiln_result_backend.h"

/// The result readers, the cleaned result file and the job-submission document, as the analysis service uses
/// them (kiln_sceneanalysis::setResultBackend).
class KILN_SCENEANALYSIS_EXPORT kiln_results_backend final : public kiln_result_backend
{
public:
    /// The one backend of the process, for the code that creates the analysis service.
    static kiln_results_backend& instance();

    std::unique_ptr<kiln_result_reader> createReader(kiln_scene_types::Scene* scene) override;
    void writeResultJson(const kiln_scene_types::Scene& scene, bool uploadSceneOnly, int maxPackageType) override;
    QString makeCommitJson(const kiln_scene_types::Scene& scene, const kiln_general_types::GeneralSet& general,
                           int packageType, bool gpu, int graphics, const QString& renderer) override;
    void fillPreRenderFrames(kiln_scene_types::Scene& scene, int mode) override;
};
