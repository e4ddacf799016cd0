#pragma once

#include "kiln_amfclient_frame_export.h"

#include <QList>
#include <QMap>
#include <QString>

#include "kiln_general_set.h"
#include "kiln_project_types.h"

/// The project dialog's rules, apart from its widgets: which node pools a project may use, and which application
/// build its version names.
namespace kiln_project_rules {

/// Pool types 3 and 4 are GPU pools; the others are CPU pools.
KILN_AMFCLIENT_FRAME_EXPORT bool isGpuPool(int poolType);

/// The pools of @p pools that match the project's GPU choice @p gpu, in the service's order (NodePool::index;
/// pools of equal index keep their order by id).
KILN_AMFCLIENT_FRAME_EXPORT QList<kiln_general_types::NodePool>
poolsFor(const QMap<QString, kiln_general_types::NodePool>& pools, bool gpu);

/// The version list of the application @p type in @p set; null for a type without one.
KILN_AMFCLIENT_FRAME_EXPORT const kiln_general_types::GeneralSet::RenderList*
versionList(const kiln_general_types::GeneralSet& set, int type);

/// Sets @p setting's version to @p version and its path and id from @p list (both empty for a version that the
/// list does not hold).
KILN_AMFCLIENT_FRAME_EXPORT void applyVersion(kiln_general_types::ProjectSetting& setting,
                                              const kiln_general_types::GeneralSet::RenderList& list,
                                              const QString& version);

} // namespace kiln_project_rules
