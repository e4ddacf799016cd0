#include "kiln_scene_list.h"

#include <algorithm>

using kiln_scene_types::Scene;

int kiln_scene_list::indexOf(const QList<Scene>& list, const QString& sceneId)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).SceneId == sceneId)
            return i;
    }
    return -1;
}

bool kiln_scene_list::append(const Scene& scene)
{
    m_all.append(scene);
    if (m_mode == 1)
        return true;
    if (!matchesSearch(scene))
        return false;
    m_found.append(scene);
    return true;
}

void kiln_scene_list::replace(const Scene& scene)
{
    const auto replaceIn = [&scene](QList<Scene>& list) {
        for (Scene& held : list) {
            if (held.SceneId == scene.SceneId)
                held = scene;
        }
    };
    replaceIn(m_all);
    if (m_mode == 0)
        replaceIn(m_found);
}

bool kiln_scene_list::remove(const QString& sceneId, bool alsoResults)
{
    const auto sameId = [&sceneId](const Scene& held) { return held.SceneId == sceneId; };
    const auto before = m_all.size();
    m_all.erase(std::remove_if(m_all.begin(), m_all.end(), sameId), m_all.end());
    if (m_mode == 0 || alsoResults)
        m_found.erase(std::remove_if(m_found.begin(), m_found.end(), sameId), m_found.end());
    return m_all.size() != before;
}

void kiln_scene_list::clear()
{
    m_all.clear();
    m_found.clear();
}

Scene* kiln_scene_list::find(const QString& sceneId)
{
    const int index = indexOf(m_all, sceneId);
    return index < 0 ? nullptr : &m_all[index];
}

QStringList kiln_scene_list::searchParts(const QString& text)
{
    QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

bool kiln_scene_list::matchesParts(const QStringList& parts, const Scene& scene)
{
    if (parts.isEmpty())
        return true;
    // A part that is blank after trimming is contained in every name.
    return std::any_of(parts.cbegin(), parts.cend(), [&scene](const QString& part) {
        return scene.SceneName.contains(part, Qt::CaseInsensitive)
               || scene.ProjName.contains(part, Qt::CaseInsensitive);
    });
}

bool kiln_scene_list::matchesSearch(const QString& text, const Scene& scene)
{
    return matchesParts(searchParts(text), scene);
}

bool kiln_scene_list::matchesSearch(const Scene& scene) const
{
    return matchesParts(m_searchParts, scene);
}

void kiln_scene_list::search(const QString& text)
{
    m_searchText = text;
    m_searchParts = searchParts(text);
    m_found.clear();
    if (text.isEmpty()) {
        m_mode = 1;
        return;
    }
    m_mode = 0;
    for (const Scene& scene : qAsConst(m_all)) {
        if (matchesParts(m_searchParts, scene))
            m_found.append(scene);
    }
}

void kiln_scene_list::setFilter(int column, const QVariant& value)
{
    if (column == 1)
        m_projectFilter = value.toString();
    else if (column == 3)
        m_stateFilter = value.toInt();
}

bool kiln_scene_list::matchesFilters(const Scene& scene) const
{
    if (m_projectFilter.isEmpty())
        return m_stateFilter == 0 || m_stateFilter == scene.AnalysisStatus;
    if (m_stateFilter != 0 && m_stateFilter != scene.AnalysisStatus)
        return false;
    return m_projectFilter == scene.ProjId;
}

int kiln_scene_list::filteredCount() const
{
    const QList<Scene>& list = current();
    if (m_projectFilter.isEmpty() && m_stateFilter == 0)
        return list.size();
    return int(std::count_if(list.cbegin(), list.cend(), [this](const Scene& s) { return matchesFilters(s); }));
}

QList<Scene> kiln_scene_list::page(int page, int pageSize) const
{
    pageSize = std::max(1, pageSize);
    const int skip = std::max(0, page - 1) * pageSize;
    QList<Scene> scenes;
    const QList<Scene>& list = current();
    if (m_projectFilter.isEmpty() && m_stateFilter == 0)
        return list.mid(skip, pageSize);
    int passed = 0;
    for (const Scene& scene : list) {
        if (!matchesFilters(scene))
            continue;
        if (passed++ < skip)
            continue;
        scenes.append(scene);
        if (scenes.size() == pageSize)
            break;
    }
    return scenes;
}

bool kiln_scene_list::takeFromCurrent(const QString& sceneId)
{
    QList<Scene>& list = current();
    const int index = indexOf(list, sceneId);
    if (index < 0)
        return false;
    list.removeAt(index);
    return true;
}

void kiln_scene_list::insertAfterAnalysing(const QList<Scene>& moved)
{
    QList<Scene>& list = current();
    const int analysing = std::max(0, indexOf(list, m_analysingId));
    const int at = std::min(analysing + 1, list.size());
    for (int i = 0; i < moved.size(); ++i)
        list.insert(at + i, moved.at(i));
}
