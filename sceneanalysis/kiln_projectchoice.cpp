#include "kiln_projectchoice.h"

#include "kiln_sceneanalysis_log.h"

// The select-project dialog is its own part of the library; until it is in the build the scene files go to the
// current project as if the question were switched off.
#if __has_include("kiln_selectproject.h")
#include "kiln_selectproject.h"
#define KILN_HAS_SELECTPROJECT 1
#endif

using kiln_general_types::NodePool;
using kiln_general_types::Project;

namespace {

QString poolName(const QMap<QString, NodePool>& pools, const Project& project)
{
    const auto it = pools.constFind(project.ProjSetting.node_pool);
    return it == pools.constEnd() ? QString() : it->pool_name;
}

} // namespace

kiln_projectprompt kiln_projectprompt::build(const QList<Project>& projects, const Project& current,
                                             const QMap<QString, NodePool>& pools, bool forDrop)
{
    kiln_projectprompt prompt;
    for (const Project& project : projects)
        prompt.entries.append(
            {project.ProjName, {project.ProjId, project.ProjSetting.soft_version, poolName(pools, project)}});
    prompt.currentId = current.ProjId;
    prompt.currentName = current.ProjName;
    prompt.showCurrentInfo = forDrop;
    prompt.currentSoftVersion = current.ProjSetting.soft_version;
    prompt.currentPoolName = poolName(pools, current);
    return prompt;
}

kiln_projectanswer runSelectProjectDialog(const kiln_projectprompt& prompt, QWidget* parent)
{
    kiln_projectanswer answer;
#ifdef KILN_HAS_SELECTPROJECT
    kiln_selectproject dialog(parent);
    for (const kiln_projectprompt::Entry& entry : prompt.entries)
        dialog.addProject(entry.name, entry.info);
    dialog.setCurrentProject(prompt.currentName);
    if (prompt.showCurrentInfo)
        dialog.setProjectInfo(prompt.currentSoftVersion, prompt.currentPoolName);
    answer.accepted = dialog.exec() == QDialog::Accepted;
    if (answer.accepted) {
        answer.projectId = dialog.selectedProjectId();
        answer.dontPromptAgain = dialog.isDontPromptChecked();
    }
#else
    Q_UNUSED(parent)
    qCWarning(lcSceneAnalysis) << "no select-project dialog in this build: the scene files go to the current project";
    answer.accepted = true;
    answer.projectId = prompt.currentId;
#endif
    return answer;
}
