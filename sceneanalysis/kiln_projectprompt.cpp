#include "kiln_projectprompt.h"

#include <QMutexLocker>

#include "kiln_sceneanalysis.h"
#include "kiln_selectproject.h"

namespace {

// What the prompt shows, copied under the service's lock.
struct PromptData
{
    bool wanted = false;
    QList<kiln_general_types::Project> projects;
    kiln_general_types::Project current;
    QMap<QString, kiln_general_types::NodePool> pools;

    QString poolName(const kiln_general_types::Project& project) const
    {
        return pools.value(project.ProjSetting.node_pool).pool_name;
    }
};

PromptData snapshot(kiln_scene_types::SceneData& data)
{
    const QMutexLocker lock(&data.settingsLock);
    PromptData prompt;
    prompt.wanted = data.general.showSelectProjDialog;
    prompt.projects = data.projects;
    prompt.current = data.current;
    prompt.pools = data.general.pools;
    return prompt;
}

} // namespace

kiln_projectchoice kiln_projectprompt::ask(kiln_sceneanalysis& service, QWidget* parent, bool dropPath)
{
    kiln_scene_types::SceneData& data = service.data();
    const PromptData prompt = snapshot(data);
    kiln_projectchoice choice;
    if (!prompt.wanted || prompt.projects.isEmpty()) {
        choice.scan = true;
        choice.projectId = prompt.current.ProjId;
        return choice;
    }
    kiln_selectproject dialog(parent);
    for (const kiln_general_types::Project& project : prompt.projects)
        dialog.addProject(project.ProjName,
                          {project.ProjId, project.ProjSetting.soft_version, prompt.poolName(project)});
    dialog.setCurrentProject(prompt.current.ProjName);
    if (dropPath)
        dialog.setProjectInfo(prompt.current.ProjSetting.soft_version, prompt.poolName(prompt.current));
    if (dialog.exec() != QDialog::Accepted)
        return choice;
    choice.scan = true;
    choice.projectId = dialog.selectedProjectId();
    if (dialog.isDontPromptChecked()) {
        const QMutexLocker lock(&data.settingsLock);
        data.general.showSelectProjDialog = false;
        choice.stopPrompting = true;
    }
    return choice;
}
