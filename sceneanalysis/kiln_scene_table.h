#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QVariant>

#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_list.h"
#include "kiln_scene_types.h"

class QListWidget;
class QListWidgetItem;
class QWidget;
class kiln_cleaned_result_writer;
class kiln_page_bar;
class kiln_scene_headerview;
class kiln_scene_item;

namespace kiln_scene_types {
struct SceneData;
}

/**
 * The controller of the scene page's list: keeps the scenes of the page (a kiln_scene_list), shows one page of
 * them in a fixed pool of rows inside the page's list widget, filters them by project and state through the
 * header, narrows them by the search text, pages with the pager, follows the analysis service's scene events and
 * turns the user's operations into signals for the service. It reads the service's shared data under its lock
 * and never frees it. User-interface thread only.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_scene_table : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_scene_table)

public:
    /// Builds the header into @p headerHost's layout and the pager into @p pageBarHost's; @p page parents the rows.
    /// The rows' dialogs write cleaned result files through @p resultWriter (the service's, which outlives the table).
    kiln_scene_table(kiln_scene_types::SceneData* data, kiln_cleaned_result_writer& resultWriter, QWidget* headerHost,
                     QWidget* pageBarHost, QListWidget* list, QWidget* page);
    ~kiln_scene_table() override;

    /// The first project of the service's list with that id, else a default project.
    kiln_general_types::Project projectById(const QString& id) const;
    /// Rebuilds the state filter's entries (after a language change).
    void resetStateFilter();

    const kiln_scene_list& scenes() const { return m_scenes; }
    int pageSize() const { return m_pageSize; }
    int currentPageNumber() const { return m_currentPage; }
    int rowsInUse() const { return m_rowsInUse; }
    kiln_scene_item* row(int index) const { return m_rows.value(index); }
    kiln_scene_headerview* header() const { return m_header; }
    kiln_page_bar* pageBar() const { return m_pageBar; }

Q_SIGNALS:
    void sigSceneCountChanged(int count);
    void sigCurrentStateCountChanged(int count);
    void sigUpload(QList<kiln_scene_types::Scene> scenes);
    void sigRemoveScene(QList<kiln_scene_types::Scene> scenes);
    void sigStartScene(QList<kiln_scene_types::Scene> scenes);
    void sigPauseScene(QList<kiln_scene_types::Scene> scenes);
    void sigRestartScene(QList<kiln_scene_types::Scene> scenes);
    void sigPriorityScene(QList<kiln_scene_types::Scene> scenes);
    void sigClear();
    void sigParamSetEnd(kiln_scene_types::Scene scene);
    void sigNomoreWarning(kiln_scene_types::Scene scene);
    /// The project filter's entries ({name: id}, "all" first) after each rebuild.
    void sigProjListChanged(QVariantList projects);
    void sigGeneralSetChanged();
    void sigResize(int width);
    void sigChangedSkin();
    void sigCopyCmdline(kiln_scene_types::Scene scene);
    void sigDuplicateJobRep2ParamSetST(kiln_scene_types::Scene scene, kiln_scene_types::Project project);
    void sigCommitCopyScene(kiln_scene_types::Scene scene);

public Q_SLOTS:
    // The page's buttons and the context menu (the page's push buttons also clear the selection).
    void start();
    void pause();
    void restart();
    void remove();
    void commit();
    void priority();
    void slotAnalysisPath();
    void copyCmdline();
    void clearScenes();

    void projListChanged();
    void search(QString text);
    void onLoadScene(QList<kiln_scene_types::Scene> scenes);
    void addScene(kiln_scene_types::Scene scene);
    void sceneChanged(kiln_scene_types::Scene scene);
    void sceneEnd(kiln_scene_types::Scene scene);
    void sceneError(kiln_scene_types::Scene scene);
    void progressScene(kiln_scene_types::Scene scene);
    void generalSetChanged(kiln_general_types::GeneralSet settings);
    void onRefresh();
    void clear();
    void onDuplicateJobRep2ParamSetST(kiln_scene_types::Scene scene, kiln_scene_types::Project project);

    void selectProjFilter(int column, QVariant value);
    void currentPage(int page);
    void headerSelectionChanged(int state);
    void selectionChanged();
    void emitNumChanged();
    void paramSetEnd(kiln_scene_types::Scene scene);
    void resizeSceneItem(QString sceneId, int width);

    // The rows' own buttons and menus.
    void contextMenu(const QPoint& pos);
    void removeFromTable(kiln_scene_types::Scene scene);
    void priorityScene(kiln_scene_types::Scene scene);
    void commitScene(kiln_scene_types::Scene scene);
    void commitCopyScene(kiln_scene_types::Scene scene);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The list's vertical scroll bar came or went: the header and the rows fit the list's viewport.
    void fitToViewport();
    /// A row asks for @p width, never more than the list's viewport.
    void setRowWidth(QListWidgetItem* item, int width);
    kiln_general_types::GeneralSet general() const;
    QList<kiln_scene_types::Scene> checkedScenes() const;
    void clearRowSelection();
    void ensureRows();
    /// Shows @p scenes in the rows, each row taking its own copy.
    void refreshUi(const QList<const kiln_scene_types::Scene*>& scenes);
    void addRow(const kiln_scene_types::Scene& scene);
    void rowChanged(const kiln_scene_types::Scene& scene);
    void removeRow(const kiln_scene_types::Scene& scene);
    void removeScene(const kiln_scene_types::Scene& scene);
    /**
     * The scenes that ended in one event-loop turn leave the page together: one count and one commit of all of
     * them, so a burst of ends costs the window and the store one update, not one each.
     */
    void takeEndedScenes();
    void showRow(int index, const kiln_scene_types::Scene& scene);
    void emptyRow(int index);
    void reshowPage();
    void setHeaderCheckFromSelection();
    /// Asks the user; true when the answer is OK.
    bool confirm(const QString& text);
    void removeChecked(const QList<kiln_scene_types::Scene>& scenes);
    void commitChecked(const QList<kiln_scene_types::Scene>& scenes);
    void prioritiseChecked(const QList<kiln_scene_types::Scene>& scenes);
    bool fromPushButton() const;
    static int normalisedPageSize(int size);

    kiln_scene_types::SceneData* m_data = nullptr;
    kiln_cleaned_result_writer& m_resultWriter;
    QWidget* m_page = nullptr;
    QListWidget* m_list = nullptr;
    kiln_scene_headerview* m_header = nullptr;
    kiln_page_bar* m_pageBar = nullptr;
    kiln_scene_list m_scenes;
    int m_currentPage = 1;
    int m_pageSize = 10;
    QList<kiln_scene_item*> m_rows;
    QList<QListWidgetItem*> m_items;
    int m_rowsInUse = 0;
    QHash<QString, int> m_rowIndex;
    QList<kiln_scene_types::Scene> m_endedScenes; ///< ended in this turn, for takeEndedScenes()
};
