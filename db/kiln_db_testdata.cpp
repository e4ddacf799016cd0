// Development data for the upload and analysis stores: a few projects, scenes and upload jobs that look like a
// user's, for trying the pages without a farm.
#include "kiln_db.h"

#include <QDateTime>

#include "kiln_log.h"

namespace {

const int kProjects = 3;
const int kScenesPerProject = 4;
const int kJobs = 5;
const int kFilesPerJob = 3;

QString devId(const char* kind, int number)
{
    return QStringLiteral("devdata-%1-%2").arg(QLatin1String(kind)).arg(number);
}

} // namespace

void kiln_db::GenTestData(TABLE_TYPE type)
{
    switch (type) {
    case DB_Space::TB_JOBS:
    case DB_Space::TB_UPLOAD_FILES:
        GenUploadTestData();
        break;
    case DB_Space::TB_SCENE:
    case DB_Space::TB_PROJECT:
        GenAnalysisTestData();
        break;
    default:
        Log(QStringLiteral("no development data for table %1").arg(int(type)), KILN_LOG_HERE);
        break;
    }
}

void kiln_db::GenUploadTestData()
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<kiln_upload_types::Job> jobs;
    QList<kiln_upload_types::File> files;
    for (int j = 0; j < kJobs; ++j) {
        kiln_upload_types::Job job;
        job.ProjId = devId("project", j % kProjects);
        job.ProjName = QStringLiteral("Development %1").arg(j % kProjects);
        job.JobId = devId("job", j);
        job.JobName = QStringLiteral("scene_%1.max").arg(j);
        job.JobTime = now.addSecs(-60 * j);
        job.JobTotalCount = kFilesPerJob;
        jobs.append(job);
        for (int f = 0; f < kFilesPerJob; ++f) {
            kiln_upload_types::File file;
            file.JobId = job.JobId;
            file.FileSrc = QStringLiteral("/devdata/%1/texture_%2.png").arg(job.JobId).arg(f);
            file.FileDest = QStringLiteral("/%1/texture_%2.png").arg(job.JobId).arg(f);
            file.FileId = devId("file", j * kFilesPerJob + f);
            file.FileTime = job.JobTime;
            file.FileSize = 1024 * (f + 1);
            files.append(file);
        }
    }
    SlotAddUploadJobData(jobs);
    SlotAddUploadFileData(files);
}

void kiln_db::GenAnalysisTestData()
{
    QList<kiln_general_types::Project> projects;
    QList<kiln_scene_types::Scene> scenes;
    for (int p = 0; p < kProjects; ++p) {
        kiln_general_types::Project project;
        project.ProjId = devId("project", p);
        project.ProjName = QStringLiteral("Development %1").arg(p);
        project.Suffixs = QStringList{QStringLiteral("max")};
        projects.append(project);
        for (int s = 0; s < kScenesPerProject; ++s) {
            kiln_scene_types::Scene scene;
            scene.ProjId = project.ProjId;
            scene.ProjName = project.ProjName;
            scene.SceneId = devId("scene", p * kScenesPerProject + s);
            scene.SceneName = QStringLiteral("scene_%1_%2.max").arg(p).arg(s);
            scene.SceneFile = kiln_scene_types::SceneFile(QStringLiteral("/devdata/") + scene.SceneName);
            scenes.append(scene);
        }
    }
    SlotAddAnalysisProjectData(projects);
    SlotAddAnalysisSceneData(scenes);
}
