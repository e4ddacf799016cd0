#pragma once

#include "kiln_sceneanalysis_export.h"

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QVariant>

#include "kiln_scene_types.h"

/**
 * The scenes behind the scene table, without any widget: every scene of the list, the results of the last
 * search, the project and state filters and the page arithmetic. The table shows one page of it in its rows; a
 * test or a benchmark drives it alone. Scenes are the same scene when their SceneId is.
 *
 * Both lists hold shared entries: a search, a reordering or a removal moves pointers, never scene records, and a
 * scene changed in all scenes is changed in the search results with it.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_scene_list
{
public:
    using Scene = kiln_scene_types::Scene;
    /// A stored scene with the case-folded text that the search looks into.
    struct Item
    {
        explicit Item(const Scene& s);
        Scene scene;
        QString searchKey; ///< folded SceneName, U+0001, folded ProjName
    };
    using Entry = std::shared_ptr<Item>;

    /// 1: the pages run over all scenes; 0: over the search results.
    int mode() const { return m_mode; }
    int count() const { return m_all.size(); }
    bool isEmpty() const { return m_all.isEmpty(); }
    /// Scenes in the list the pages run over (all scenes in mode 1, the search results in mode 0).
    int currentCount() const { return current().size(); }
    /// A copy of every scene, in order.
    QList<Scene> all() const;

    /// Replaces every scene; the search results and the mode stay.
    void setAll(const QList<Scene>& scenes);
    /// Appends a scene; in mode 0 also to the results when it matches the search. True when it joined the list
    /// the pages run over.
    bool append(const Scene& scene);
    /// Replaces the stored copy (seen from both lists) by @p scene.
    void replace(const Scene& scene);
    /// Removes every copy from all scenes and, in mode 0 or with @p alsoResults, from the results; true when all
    /// scenes held one.
    bool remove(const QString& sceneId, bool alsoResults = false);
    void clear();
    /// The stored scene with this id, or nullptr; for changes that keep its names.
    Scene* find(const QString& sceneId);

    /// Stores the search text; an empty text sets mode 1, any other mode 0 with the matching scenes.
    void search(const QString& text);
    QString searchText() const { return m_searchText; }
    bool matchesSearch(const Scene& scene) const;

    /// Filter columns: 1 the project id (empty: every project), 3 the state (0: every state).
    void setFilter(int column, const QVariant& value);
    QString projectFilter() const { return m_projectFilter; }
    int stateFilter() const { return m_stateFilter; }
    bool matchesFilters(const Scene& scene) const;

    /// Scenes of the current list that pass the filters.
    int filteredCount() const;
    /// The filtered scenes of page @p page (1-based) of @p pageSize scenes each (a size below 1 counts as 1).
    QList<Scene> page(int page, int pageSize) const;
    /// The same scenes where the list holds them, valid until the list changes: a page change copies each record
    /// once, into its row.
    QList<const Scene*> pageOf(int page, int pageSize) const;

    /// Takes the first copy of the scene out of the current list; null when it is not there.
    Entry takeFromCurrent(const QString& sceneId);
    /// Puts @p moved (taken out of the current list) behind the scene under analysis, or behind the first scene
    /// when that one is not in the current list.
    void insertAfterAnalysing(const QList<Entry>& moved);
    void setAnalysingId(const QString& sceneId) { m_analysingId = sceneId; }
    QString analysingId() const { return m_analysingId; }

private:
    const QList<Entry>& current() const { return m_mode == 1 ? m_all : m_found; }
    QList<Entry>& current() { return m_mode == 1 ? m_all : m_found; }
    static int indexOf(const QList<Entry>& list, const QString& sceneId);
    static QString searchKeyOf(const Scene& scene);
    bool matchesKey(const QString& key) const;

    QList<Entry> m_all;
    QList<Entry> m_found;
    int m_mode = 1;
    QString m_searchText;
    QList<QStringMatcher> m_searchParts; ///< trimmed and case-folded; a blank part matches every scene
    QString m_projectFilter;
    int m_stateFilter = 0;
    QString m_analysingId;
};
