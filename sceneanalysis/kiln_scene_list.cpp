#include "kiln_scene_list.h"

#include <algorithm>

using kiln_scene_types::Scene;

namespace {

/// Between the two names in a search key: no typed search part holds it, so no part matches across the names.
const QChar kNameSeparator(0x1);

} // namespace

kiln_scene_list::Item::Item(const Scene& s)
    : scene(s)
    , searchKey(searchKeyOf(s))
{
}

QString kiln_scene_list::searchKeyOf(const Scene& scene)
{
    return scene.SceneName.toCaseFolded() + kNameSeparator + scene.ProjName.toCaseFolded();
}

int kiln_scene_list::indexOf(const QList<Entry>& list, const QString& sceneId)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->scene.SceneId == sceneId)
            return i;
    }
    return -1;
}

QList<Scene> kiln_scene_list::all() const
{
    QList<Scene> scenes;
    scenes.reserve(m_all.size());
    for (const Entry& entry : m_all)
        scenes.append(entry->scene);
    return scenes;
}

void kiln_scene_list::setAll(const QList<Scene>& scenes)
{
    m_all.clear();
    m_all.reserve(scenes.size());
    for (const Scene& scene : scenes)
        m_all.append(std::make_shared<Item>(scene));
}

bool kiln_scene_list::append(const Scene& scene)
{
    const Entry entry = std::make_shared<Item>(scene);
    m_all.append(entry);
    if (m_mode == 1)
        return true;
    if (!matchesKey(entry->searchKey))
        return false;
    m_found.append(entry);
    return true;
}

void kiln_scene_list::replace(const Scene& scene)
{
    for (const Entry& entry : qAsConst(m_all)) {
        if (entry->scene.SceneId == scene.SceneId)
            *entry = Item(scene);
    }
}

bool kiln_scene_list::remove(const QString& sceneId, bool alsoResults)
{
    const auto sameId = [&sceneId](const Entry& entry) { return entry->scene.SceneId == sceneId; };
    const int before = m_all.size();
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
    return index < 0 ? nullptr : &m_all.at(index)->scene;
}

bool kiln_scene_list::matchesKey(const QString& key) const
{
    if (m_searchParts.isEmpty())
        return true;
    return std::any_of(m_searchParts.cbegin(), m_searchParts.cend(), [&key](const QStringMatcher& part) {
        const QString& text = part.pattern();
        if (text.contains(kNameSeparator))
            return false;
        return text.isEmpty() || part.indexIn(key) >= 0;
    });
}

bool kiln_scene_list::matchesSearch(const Scene& scene) const
{
    return matchesKey(searchKeyOf(scene));
}

void kiln_scene_list::search(const QString& text)
{
    m_searchText = text;
    m_searchParts.clear();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_searchParts.append(QStringMatcher(part.trimmed().toCaseFolded(), Qt::CaseSensitive));
    m_found.clear();
    if (text.isEmpty()) {
        m_mode = 1;
        return;
    }
    m_mode = 0;
    for (const Entry& entry : qAsConst(m_all)) {
        if (matchesKey(entry->searchKey))
            m_found.append(entry);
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
    const QList<Entry>& list = current();
    if (m_projectFilter.isEmpty() && m_stateFilter == 0)
        return list.size();
    return int(std::count_if(list.cbegin(), list.cend(), [this](const Entry& e) { return matchesFilters(e->scene); }));
}

QList<Scene> kiln_scene_list::page(int page, int pageSize) const
{
    QList<Scene> scenes;
    for (const Scene* scene : pageOf(page, pageSize))
        scenes.append(*scene);
    return scenes;
}

QList<const Scene*> kiln_scene_list::pageOf(int page, int pageSize) const
{
    pageSize = std::max(1, pageSize);
    const int skip = std::max(0, page - 1) * pageSize;
    const QList<Entry>& list = current();
    const bool unfiltered = m_projectFilter.isEmpty() && m_stateFilter == 0;
    QList<const Scene*> scenes;
    int passed = 0;
    // Without filters the page starts at its offset; with them every scene before it is tested.
    for (int i = unfiltered ? skip : 0; i < list.size() && scenes.size() < pageSize; ++i) {
        const Scene& scene = list.at(i)->scene;
        if (!unfiltered && (!matchesFilters(scene) || passed++ < skip))
            continue;
        scenes.append(&scene);
    }
    return scenes;
}

kiln_scene_list::Entry kiln_scene_list::takeFromCurrent(const QString& sceneId)
{
    QList<Entry>& list = current();
    const int index = indexOf(list, sceneId);
    return index < 0 ? Entry() : list.takeAt(index);
}

void kiln_scene_list::insertAfterAnalysing(const QList<Entry>& moved)
{
    QList<Entry>& list = current();
    const int analysing = std::max(0, indexOf(list, m_analysingId));
    const int at = std::min(analysing + 1, int(list.size()));
    for (int i = 0; i < moved.size(); ++i)
        list.insert(at + i, moved.at(i));
}
