#include "kiln_paramset_call.h"

#include "kiln_sceneanalysis_log.h"

// The parameter dialog is its own part of the library; until it is in the build the rows cannot open it.
#if __has_include("kiln_paramset.h")
#include "kiln_paramset.h"
#define KILN_HAS_PARAMSET 1
#endif

int runParamsetDialog(const kiln_general_types::Project& project, kiln_scene_types::Scene* scene,
                      const kiln_general_types::GeneralSet& general, QWidget* parent)
{
#ifdef KILN_HAS_PARAMSET
    kiln_paramset dialog(project, scene, general, parent);
    return dialog.run();
#else
    Q_UNUSED(project)
    Q_UNUSED(general)
    Q_UNUSED(parent)
    qCWarning(lcSceneAnalysis) << "no parameter dialog in this build for scene" << (scene ? scene->SceneId : QString());
    return 0;
#endif
}
