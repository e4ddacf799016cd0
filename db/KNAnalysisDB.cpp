#include "KNAnalysisDB.h"

#include "KNSceneDocuments.h"

using kiln_general_types::Project;
using kiln_scene_types::Scene;

namespace {

enum SceneColumn {
    SProjId,
    SProjName,
    SSceneId,
    SSceneName,
    SFilePath,
    SDstPath,
    SDstFile,
    SType,
    SStatus,
    SStart,
    SEnd,
    SResult,
    SErrorCode,
    SResultFile,
    SErrorMsg,
    SAutoDownload,
    SHoudiniCal,
    SSetParam,
    SParamSet,
    SCompressState,
    SCompressFile,
    SPriority
};
const char* const kSceneColumns[] = {
    "ProjId",           "ProjName",      "SceneId",        "SceneName",    "SceneFilePath", "SceneFileDstPath",
    "SceneFileDstFile", "SceneType",     "AnalysisStatus", "StartTime",    "EndTime",       "AnalysisResult",
    "ErrorCode",        "ResultFile",    "ErrorMsg",       "AutoDownload", "HoudiniCal",    "SetParam",
    "ParamSet",         "CompressState", "CompressFile",   "Priority"};

enum ProjectColumn {
    PId,
    PName,
    PType,
    PSuffixs,
    PSoftVersion,
    PSoftPath,
    PSoftId,
    POutPutDir,
    PNodePool,
    PSubTaskFrame,
    PProjDir,
    PGpu,
    PGraphics,
    PRenderer,
    PDesignSketch,
    PSplitRender,
    PBlocks
};
const char* const kProjectColumns[] = {"ProjId",      "ProjName", "ProjType",  "Suffixs",  "SoftVersion",
                                       "SoftPath",    "SoftId",   "OutPutDir", "NodePool", "SubTaskFrame",
                                       "ProjDir",     "Gpu",      "Graphics",  "Renderer", "DesignSketch",
                                       "SplitRender", "Blocks"};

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
    const QVector<int> ix = ColumnIndexes(layout, kSceneColumns);
    QList<QSqlRecord> rows;
    for (const Scene& s : scenes) {
        if (s.SceneId.isEmpty())
            continue;
        QSqlRecord row = layout;
        Put(row, ix[SProjId], s.ProjId);
        Put(row, ix[SProjName], s.ProjName);
        Put(row, ix[SSceneId], s.SceneId);
        Put(row, ix[SSceneName], s.SceneName);
        Put(row, ix[SFilePath], s.SceneFile.path);
        Put(row, ix[SDstPath], s.SceneFile.dest_path);
        Put(row, ix[SDstFile], s.SceneFile.dest_file);
        Put(row, ix[SType], s.SceneType);
        Put(row, ix[SStatus], s.AnalysisStatus);
        Put(row, ix[SStart], s.StartTime);
        Put(row, ix[SEnd], s.EndTime);
        if (ix[SResult] >= 0)
            Put(row, ix[SResult], KNSceneDocuments::SceneResultToJson(s.AnalysisResult));
        Put(row, ix[SErrorCode], s.ErrorCode);
        Put(row, ix[SResultFile], s.ResultFile);
        Put(row, ix[SErrorMsg], s.ErrorMsg);
        Put(row, ix[SAutoDownload], s.AutoDownload);
        Put(row, ix[SHoudiniCal], s.HoudiniCal);
        Put(row, ix[SSetParam], s.SetParam);
        if (ix[SParamSet] >= 0)
            Put(row, ix[SParamSet], KNSceneDocuments::ProjectSettingToJson(s.ParamSet));
        Put(row, ix[SCompressState], s.CompressState);
        Put(row, ix[SCompressFile], s.CompressFile);
        Put(row, ix[SPriority], priority ? QVariant(next--) : QVariant(0));
        rows.append(row);
    }
    return rows;
}

QList<Scene> KNAnalysisDB::RecordsToScenes(const QList<QSqlRecord>& records) const
{
    QList<Scene> scenes;
    if (records.isEmpty())
        return scenes;
    const QVector<int> ix = ColumnIndexes(records.first(), kSceneColumns);
    for (const QSqlRecord& row : records) {
        Scene s;
        const auto text = [&](int c, QString& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toString();
        };
        const auto number = [&](int c, int& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toInt();
        };
        const auto flag = [&](int c, bool& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toBool();
        };
        text(SProjId, s.ProjId);
        text(SProjName, s.ProjName);
        text(SSceneId, s.SceneId);
        text(SSceneName, s.SceneName);
        text(SFilePath, s.SceneFile.path);
        text(SDstPath, s.SceneFile.dest_path);
        text(SDstFile, s.SceneFile.dest_file);
        number(SType, s.SceneType);
        number(SStatus, s.AnalysisStatus);
        if (ix[SStart] >= 0)
            s.StartTime = row.value(ix[SStart]).toDateTime();
        if (ix[SEnd] >= 0)
            s.EndTime = row.value(ix[SEnd]).toDateTime();
        if (ix[SResult] >= 0)
            s.AnalysisResult = KNSceneDocuments::JsonToSceneResult(row.value(ix[SResult]).toString());
        number(SErrorCode, s.ErrorCode);
        text(SResultFile, s.ResultFile);
        text(SErrorMsg, s.ErrorMsg);
        number(SAutoDownload, s.AutoDownload);
        flag(SHoudiniCal, s.HoudiniCal);
        flag(SSetParam, s.SetParam);
        if (ix[SParamSet] >= 0)
            s.ParamSet = KNSceneDocuments::JsonToProjectSetting(row.value(ix[SParamSet]).toString());
        number(SCompressState, s.CompressState);
        text(SCompressFile, s.CompressFile);
        scenes.append(s);
    }
    return scenes;
}

QList<QSqlRecord> KNAnalysisDB::ProjectsToRecords(const QList<Project>& projects) const
{
    const QSqlRecord layout = EmptyRow(DB_Space::TB_PROJECT);
    const QVector<int> ix = ColumnIndexes(layout, kProjectColumns);
    QList<QSqlRecord> rows;
    for (const Project& p : projects) {
        const kiln_general_types::ProjectSetting& s = p.ProjSetting;
        QSqlRecord row = layout;
        Put(row, ix[PId], p.ProjId);
        Put(row, ix[PName], p.ProjName);
        Put(row, ix[PType], p.ProjType);
        Put(row, ix[PSuffixs], p.Suffixs.join(QLatin1Char(';')));
        Put(row, ix[PSoftVersion], s.soft_version);
        Put(row, ix[PSoftPath], s.soft_path);
        Put(row, ix[PSoftId], s.soft_id);
        Put(row, ix[POutPutDir], s.output_dir);
        Put(row, ix[PNodePool], s.node_pool);
        Put(row, ix[PSubTaskFrame], s.sub_task_frame);
        Put(row, ix[PProjDir], s.proj_dir);
        Put(row, ix[PGpu], s.gpu);
        Put(row, ix[PGraphics], s.graphics);
        Put(row, ix[PRenderer], s.renderer);
        Put(row, ix[PDesignSketch], s.design_sketch);
        Put(row, ix[PSplitRender], s.split_render);
        Put(row, ix[PBlocks], s.blocks);
        rows.append(row);
    }
    return rows;
}

QList<Project> KNAnalysisDB::RecordsToProjects(const QList<QSqlRecord>& records) const
{
    QList<Project> projects;
    if (records.isEmpty())
        return projects;
    const QVector<int> ix = ColumnIndexes(records.first(), kProjectColumns);
    for (const QSqlRecord& row : records) {
        Project p;
        kiln_general_types::ProjectSetting& s = p.ProjSetting;
        const auto text = [&](int c, QString& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toString();
        };
        const auto flag = [&](int c, bool& field) {
            if (ix[c] >= 0)
                field = row.value(ix[c]).toBool();
        };
        text(PId, p.ProjId);
        text(PName, p.ProjName);
        if (ix[PType] >= 0)
            p.ProjType = row.value(ix[PType]).toInt();
        if (ix[PSuffixs] >= 0) {
            const QString suffixes = row.value(ix[PSuffixs]).toString();
            // An empty text is an empty list, so a project without suffixes reloads without any.
            if (!suffixes.isEmpty())
                p.Suffixs = suffixes.split(QLatin1Char(';'));
        }
        text(PSoftVersion, s.soft_version);
        text(PSoftPath, s.soft_path);
        text(PSoftId, s.soft_id);
        text(POutPutDir, s.output_dir);
        text(PNodePool, s.node_pool);
        text(PSubTaskFrame, s.sub_task_frame);
        text(PProjDir, s.proj_dir);
        flag(PGpu, s.gpu);
        text(PGraphics, s.graphics);
        text(PRenderer, s.renderer);
        flag(PDesignSketch, s.design_sketch);
        flag(PSplitRender, s.split_render);
        if (ix[PBlocks] >= 0)
            s.blocks = row.value(ix[PBlocks]).toInt();
        projects.append(p);
    }
    return projects;
}
