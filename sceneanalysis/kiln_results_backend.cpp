#include "kiln_results_backend.h"

#include "kiln_analysis_result.h"
#include "kiln_commitjson.h"
#include "kiln_prerender.h"

kiln_results_backend& kiln_results_backend::instance()
{
    static kiln_results_backend backend;
    return backend;
}

std::unique_ptr<kiln_result_reader> kiln_results_backend::createReader(kiln_scene_types::Scene* scene)
{
    return std::make_unique<kiln_analysis_result>(scene);
}

void kiln_results_backend::writeResultJson(const kiln_scene_types::Scene& scene, bool uploadSceneOnly,
                                           int maxPackageType)
{
    kiln_analysis_result::writeResultJson(scene, uploadSceneOnly, maxPackageType);
}

QString kiln_results_backend::makeCommitJson(const kiln_scene_types::Scene& scene,
                                             const kiln_general_types::GeneralSet& general, int packageType, bool gpu,
                                             int graphics, const QString& renderer)
{
    return ::makeCommitJson(scene, general, packageType, gpu, graphics, renderer);
}

void kiln_results_backend::fillPreRenderFrames(kiln_scene_types::Scene& scene, int mode)
{
    ::fillPreRenderFrames(scene, mode);
}
