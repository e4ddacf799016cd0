#pragma once

#include "KNDataBase.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

/// The per-user store of the scene page: scenes (tb_scene, by Priority, results as JSON documents) and projects.
class KILN_DB_EXPORT KNAnalysisDB : public KNDataBase
{
    Q_OBJECT
public:
    explicit KNAnalysisDB(QObject* parent = nullptr);
    ~KNAnalysisDB() override;

    /// Scenes without an id yield no row (and take no priority value).
    QList<QSqlRecord> ScenesToRecords(const QList<kiln_scene_types::Scene>& scenes, bool priority);
    QList<kiln_scene_types::Scene> RecordsToScenes(const QList<QSqlRecord>& records) const;
    QList<QSqlRecord> ProjectsToRecords(const QList<kiln_general_types::Project>& projects) const;
    QList<kiln_general_types::Project> RecordsToProjects(const QList<QSqlRecord>& records) const;

public Q_SLOTS:
    void SlotOpenUserDb() override;
};
