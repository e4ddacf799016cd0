#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "kiln_scene_types.h"

/**
 * The scenes behind the scene table, without any widget: every scene of the list, the results of the last
 * search, the project and state filters and the page arithmetic. The table shows one page of it in its rows; a
 * test or a benchmark drives it alone. Scenes are the same scene when their SceneId is.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_scene_list
{
public:
    using Scene = kiln_scene_types::Scene;

    /// 1: the pages run over all scenes; 0: over the search results.
    int mode() const { return m_mode; }
    const QList<Scene>& all() const { return m_all; }
    const QList<Scene>& found() const { return m_found; }
    /// The list the pages run over (all scenes in mode 1, the search results in mode 0).
    const QList<Scene>& current() const { return m_mode == 1 ? m_all : m_found; }
    QList<Scene>& current() { return m_mode == 1 ? m_all : m_found; }

    /// Replaces every scene; the search results and the mode stay.
    void setAll(const QList<Scene>& scenes) { m_all = scenes; }
    /// Appends a scene; in mode 0 also to the results when it matches the search. True when it joined the list
    /// the pages run over.
    bool append(const Scene& scene);
    /// Replaces the stored copies (in all scenes and, in mode 0, in the results) by @p scene.
    void replace(const Scene& scene);
    /// Removes every copy from all scenes and, in mode 0 or with @p alsoResults, from the results; true when all
    /// scenes held one.
    bool remove(const QString& sceneId, bool alsoResults = false);
    void clear();
    /// The first copy in all scenes, or nullptr.
    Scene* find(const QString& sceneId);

    /// Stores the search text; an empty text sets mode 1, any other mode 0 with the matching scenes.
    void search(const QString& text);
    QString searchText() const { return m_searchText; }
    bool matchesSearch(const Scene& scene) const;
    /// The search predicate for a text on its own.
    static bool matchesSearch(const QString& text, const Scene& scene);

    /// Filter columns: 1 the project id (empty: every project), 3 the state (0: every state).
    void setFilter(int column, const QVariant& value);
    QString projectFilter() const { return m_projectFilter; }
    int stateFilter() const { return m_stateFilter; }
    bool matchesFilters(const Scene& scene) const;

    /// Scenes of the current list that pass the filters.
    int filteredCount() const;
    /// The filtered scenes of page @p page (1-based) of @p pageSize scenes each (a size below 1 counts as 1).
    QList<Scene> page(int page, int pageSize) const;

    /// Moves @p moved (already taken out of the current list) behind the scene under analysis, or behind the first
    /// scene when that one is not in the current list.
    void insertAfterAnalysing(const QList<Scene>& moved);
    /// Takes the first copy of the scene out of the current list; false when it is not there.
    bool takeFromCurrent(const QString& sceneId);
    void setAnalysingId(const QString& sceneId) { m_analysingId = sceneId; }
    QString analysingId() const { return m_analysingId; }

private:
    static QStringList searchParts(const QString& text);
    static bool matchesParts(const QStringList& parts, const Scene& scene);
    static int indexOf(const QList<Scene>& list, const QString& sceneId);

    QList<Scene> m_all;
    QList<Scene> m_found;
    int m_mode = 1;
    QString m_searchText;
    QStringList m_searchParts;
    QString m_projectFilter;
    int m_stateFilter = 0;
    QString m_analysingId;
};
