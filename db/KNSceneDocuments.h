#pragma once

#include "kiln_db_export.h"

#include <QJsonObject>
#include <QString>

#include "kiln_scene_types.h"

/**
 * The two JSON documents of the analysis store's scene rows: the analysis result (AnalysisResult column) and the
 * parameter set (ParamSet column). Compact UTF-8 objects; a text that is no JSON object reads as the default record.
 */
class KILN_DB_EXPORT KNSceneDocuments
{
public:
    static QString SceneResultToJson(const kiln_scene_types::SceneResult& result);
    static kiln_scene_types::SceneResult JsonToSceneResult(const QString& text);
    static QString ProjectSettingToJson(const kiln_general_types::ProjectSetting& setting);
    static kiln_general_types::ProjectSetting JsonToProjectSetting(const QString& text);

    static void RenderSettingToJson(QJsonObject& object, const kiln_scene_types::RenderSetting& setting);
    static void JsonToRenderSetting(const QJsonObject& object, kiln_scene_types::RenderSetting& setting);
    static void ImagesToJson(QJsonObject& object, const kiln_scene_types::ClarisseSetting& block);
    static void JsonToImages(const QJsonObject& object, kiln_scene_types::ClarisseSetting& block);

private:
    static QString ResultDocument(const kiln_scene_types::SceneResult& result);
};
