#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

/**
 * The scene of an earlier job, rebuilt from the service's reply with that job's parameters ("data" of the
 * duplicate-job reply), so that it can be submitted again without a new analysis.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_duplicatejob
{
public:
    static kiln_scene_types::Scene buildScene(const QJsonObject& data, const kiln_general_types::Project& project,
                                              const kiln_general_types::GeneralSet& general, bool houdiniCalculation);

    /// The folder of a local path as it lies on the storage server: without its drive or share (which a 3ds Max
    /// scene lists in @p drivers), with native separators.
    static QString serverRelativeFolder(const QString& path, bool isMax, QStringList* drivers);
    /// A value as decimal text: integers as they are, fractions with up to six significant digits.
    static QString numberText(const QJsonValue& value);
};
