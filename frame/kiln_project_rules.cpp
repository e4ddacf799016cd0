#include "kiln_project_rules.h"

#include <algorithm>

using kiln_general_types::GeneralSet;
using kiln_general_types::NodePool;

bool kiln_project_rules::isGpuPool(int poolType)
{
    return poolType == 3 || poolType == 4;
}

QList<NodePool> kiln_project_rules::poolsFor(const QMap<QString, NodePool>& pools, bool gpu)
{
    QList<NodePool> matching;
    for (const NodePool& pool : pools) {
        if (isGpuPool(pool.pool_type) == gpu)
            matching.append(pool);
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const NodePool& a, const NodePool& b) { return a.index < b.index; });
    return matching;
}

const GeneralSet::RenderList* kiln_project_rules::versionList(const GeneralSet& set, int type)
{
    switch (type) {
    case kiln_general_types::RENDER_MAX:
        return &set.renderListMax;
    case kiln_general_types::RENDER_MAYA:
        return &set.renderListMaya;
    case kiln_general_types::RENDER_HOUDINI:
        return &set.renderListHoudini;
    case kiln_general_types::RENDER_C4D:
        return &set.renderListC4d;
    case kiln_general_types::RENDER_ELARA:
        return &set.renderListElara;
    case kiln_general_types::RENDER_CLARISSE:
        return &set.renderListClarisse;
    default:
        return nullptr;
    }
}

void kiln_project_rules::applyVersion(kiln_general_types::ProjectSetting& setting, const GeneralSet::RenderList& list,
                                      const QString& version)
{
    const QPair<QString, QString> entry = list.value(version);
    setting.soft_version = version;
    setting.soft_path = entry.first;
    setting.soft_id = entry.second;
}
