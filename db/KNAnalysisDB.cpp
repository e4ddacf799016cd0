#include "KNAnalysisDB.h"

#include "KNColumns.h"
#include "KNSceneDocuments.h"

using kiln_general_types::Project;
using kiln_general_types::ProjectSetting;
using kiln_scene_types::Scene;
using kiln_scene_types::SceneFile;

namespace {

// The scene's own columns; its analysis result and parameter set are JSON documents, written beside the table.
const KNColumn<Scene> kSceneColumns[] = {
    {"ProjId", &Scene::ProjId},
    {"ProjName", &Scene::ProjName},
    {"SceneId", &Scene::SceneId},
    {"SceneName", &Scene::SceneName},
    {"SceneType", &Scene::SceneType},
    {"AnalysisStatus", &Scene::AnalysisStatus},
    {"StartTime", &Scene::StartTime},
    {"EndTime", &Scene::EndTime},
    {"ErrorCode", &Scene::ErrorCode},
    {"ResultFile", &Scene::ResultFile},
    {"ErrorMsg", &Scene::ErrorMsg},
    {"AutoDownload", &Scene::AutoDownload},
    {"HoudiniCal", &Scene::HoudiniCal},
    {"SetParam", &Scene::SetParam},
    {"CompressState", &Scene::CompressState},
    {"CompressFile", &Scene::CompressFile},
};
const KNColumn<SceneFile> kSceneFileColumns[] = {
    {"SceneFilePath", &SceneFile::path},
    {"SceneFileDstPath", &SceneFile::dest_path},
    {"SceneFileDstFile", &SceneFile::dest_file},
};
const QString kResultColumn = QStringLiteral("AnalysisResult");
const QString kParamSetColumn = QStringLiteral("ParamSet");

// The project's own columns, its settings' columns, and the suffix list written as one text beside them.
const KNColumn<Project> kProjectColumns[] = {
    {"ProjId", &Project::ProjId},
    {"ProjName", &Project::ProjName},
    {"ProjType", &Project::ProjType},
};
const KNColumn<ProjectSetting> kProjectSettingColumns[] = {
    {"SoftVersion", &ProjectSetting::soft_version},
    {"SoftPath", &ProjectSetting::soft_path},
    {"SoftId", &ProjectSetting::soft_id},
    {"OutPutDir", &ProjectSetting::output_dir},
    {"NodePool", &ProjectSetting::node_pool},
    {"SubTaskFrame", &ProjectSetting::sub_task_frame},
    {"ProjDir", &ProjectSetting::proj_dir},
    {"Gpu", &ProjectSetting::gpu},
    {"Graphics", &ProjectSetting::graphics},
    {"Renderer", &ProjectSetting::renderer},
    {"DesignSketch", &ProjectSetting::design_sketch},
    {"SplitRender", &ProjectSetting::split_render},
    {"Blocks", &ProjectSetting::blocks},
};
const QString kSuffixsColumn = QStringLiteral("Suffixs");

} // namespace

KNAnalysisDB::KNAnalysisDB(QObject* parent)
    : KNDataBase(QStringLiteral("db_analysis_connection"), parent)
{
    RegisterTable(QStringLiteral("tb_scene"), DB_Space::TB_SCENE,
                  {QStringLiteral("ProjId"), QStringLiteral("SceneId")});
    RegisterTable(QStringLiteral("tb_project"), DB_Space::TB_PROJECT, {QStringLiteral("ProjId")});
}

KNAnalysisDB::~KNAnalysisDB()
{
    Shutdown();
}

void KNAnalysisDB::SlotOpenUserDb()
{
    OpenStore(QStringLiteral("amf4_analysis"), QStringLiteral("amf4_analysis_s") + m_userName + QStringLiteral(".db"));
}

QList<QSqlRecord> KNAnalysisDB::ScenesToRecords(const QList<Scene>& scenes, bool priority)
{
    // The counter advances by the whole list; scenes without an id simply take no value.
    qint64 next = priority ? ReservePriorities(scenes.size()) : 0;
    const QSqlRecord layout = EmptyRow(DB_Space::TB_SCENE);
    const QVector<int> ix = KNColumns::Indexes(layout, kSceneColumns);
    const QVector<int> fileIx = KNColumns::Indexes(layout, kSceneFileColumns);
    const int resultIndex = layout.indexOf(kResultColumn);
    const int paramSetIndex = layout.indexOf(kParamSetColumn);
    const int priorityIndex = layout.indexOf(QStringLiteral("Priority"));
    QList<QSqlRecord> rows;
    for (const Scene& s : scenes) {
        if (s.SceneId.isEmpty())
            continue;
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, s, kSceneColumns);
        KNColumns::Write(row, fileIx, s.SceneFile, kSceneFileColumns);
        if (resultIndex >= 0)
            Put(row, resultIndex, KNSceneDocuments::SceneResultToJson(s.AnalysisResult));
        if (paramSetIndex >= 0)
            Put(row, paramSetIndex, KNSceneDocuments::ProjectSettingToJson(s.ParamSet));
        Put(row, priorityIndex, priority ? QVariant(next--) : QVariant(0));
        rows.append(row);
    }
    return rows;
}

QList<Scene> KNAnalysisDB::RecordsToScenes(const QList<QSqlRecord>& records) const
{
    QList<Scene> scenes;
    if (records.isEmpty())
        return scenes;
    const QSqlRecord& layout = records.first();
    const QVector<int> ix = KNColumns::Indexes(layout, kSceneColumns);
    const QVector<int> fileIx = KNColumns::Indexes(layout, kSceneFileColumns);
    const int resultIndex = layout.indexOf(kResultColumn);
    const int paramSetIndex = layout.indexOf(kParamSetColumn);
    for (const QSqlRecord& row : records) {
        Scene s;
        KNColumns::Read(row, ix, s, kSceneColumns);
        KNColumns::Read(row, fileIx, s.SceneFile, kSceneFileColumns);
        if (resultIndex >= 0)
            s.AnalysisResult = KNSceneDocuments::JsonToSceneResult(row.value(resultIndex).toString());
        if (paramSetIndex >= 0)
            s.ParamSet = KNSceneDocuments::JsonToProjectSetting(row.value(paramSetIndex).toString());
        scenes.append(s);
    }
    return scenes;
}

QList<QSqlRecord> KNAnalysisDB::ProjectsToRecords(const QList<Project>& projects) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_PROJECT);
    const QVector<int> ix = KNColumns::Indexes(layout, kProjectColumns);
    const QVector<int> settingIx = KNColumns::Indexes(layout, kProjectSettingColumns);
    const int suffixsIndex = layout.indexOf(kSuffixsColumn);
    QList<QSqlRecord> rows;
    for (const Project& p : projects) {
        QSqlRecord row = layout;
        KNColumns::Write(row, ix, p, kProjectColumns);
        KNColumns::Write(row, settingIx, p.ProjSetting, kProjectSettingColumns);
        Put(row, suffixsIndex, p.Suffixs.join(QLatin1Char(';')));
        rows.append(row);
    }
    return rows;
}

QList<Project> KNAnalysisDB::RecordsToProjects(const QList<QSqlRecord>& records) const
{
    QList<Project> projects;
    if (records.isEmpty())
        return projects;
    const QSqlRecord& layout = records.first();
    const QVector<int> ix = KNColumns::Indexes(layout, kProjectColumns);
    const QVector<int> settingIx = KNColumns::Indexes(layout, kProjectSettingColumns);
    const int suffixsIndex = layout.indexOf(kSuffixsColumn);
    for (const QSqlRecord& row : records) {
        Project p;
        KNColumns::Read(row, ix, p, kProjectColumns);
        KNColumns::Read(row, settingIx, p.ProjSetting, kProjectSettingColumns);
        if (suffixsIndex >= 0) {
            const QString suffixes = row.value(suffixsIndex).toString();
            // An empty text is an empty list, so a project without suffixes reloads without any.
            if (!suffixes.isEmpty())
                p.Suffixs = suffixes.split(QLatin1Char(';'));
        }
        projects.append(p);
    }
    return projects;
}
