#pragma once

#include "kiln_sceneanalysis_export.h"

#include <memory>

#include <QList>
#include <QString>
#include <QWidget>

#include "kiln_general_set.h"
#include "kiln_project_types.h"
#include "kiln_scene_cells.h"
#include "kiln_scene_texts.h"
#include "kiln_scene_types.h"

class kiln_cleaned_result_writer;
class kiln_scene_headerview;
class kiln_scene_table;
class Ui_kiln_sceneitem_widget;

namespace kiln_scene_types {
struct SceneData;
}

/**
 * One row of the scene list: the row's own copy of a scene shown in seven cells aligned with the header's
 * columns (check box and project, scene name, state, start time, result, operations). It opens the per-scene
 * dialogs (parameters, warnings, error details) on its copy and reports every user action as a signal with the
 * scene. The table owns the row and shows scene after scene in it; the row changes only the cells whose content
 * differs from the scene it showed before. The row reads the service's general settings under their lock.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_scene_item : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_scene_item)

public:
    /// @p parentWidget is the parent of every dialog the row opens; the row itself has no Qt parent. The warning
    /// dialog's re-check writes through @p resultWriter (the service's), which outlives the row.
    kiln_scene_item(kiln_scene_table* table, const kiln_scene_types::Scene& scene, kiln_scene_types::SceneData* data,
                    kiln_cleaned_result_writer& resultWriter, kiln_scene_headerview* header, QWidget* parentWidget);
    ~kiln_scene_item() override;

    kiln_scene_types::Scene scene() const { return m_scene; }
    Qt::CheckState checkState() const;
    void setChecked(bool checked);
    /// Takes a new state of the scene (a packing scene keeps its progress text), or another scene, and redraws.
    void setScene(const kiln_scene_types::Scene& scene);
    /// The same, taking the record over.
    void setScene(kiln_scene_types::Scene&& scene);
    /// Shows the row's scene: texts cut to the cells' widths, the state's look, the result cell's buttons.
    void updateUi();
    /// The same redraw under the name the table's settings change uses.
    void updateView() { updateUi(); }

Q_SIGNALS:
    void sigRemove();
    void sigResizeItem(QString sceneId, int width);
    void sigRemoveFromTable(kiln_scene_types::Scene scene);
    void sigPrority(kiln_scene_types::Scene scene);
    void sigCommit(kiln_scene_types::Scene scene);
    void sigRestart(QList<kiln_scene_types::Scene> scenes);
    void sigParamSetEnd(kiln_scene_types::Scene scene);
    /// A warning scene has no warning left: it is finished now.
    void sigNomoreWarning(kiln_scene_types::Scene scene);

public Q_SLOTS:
    /// Takes the header's column widths and cuts the texts to them again.
    void adjustUi();
    void checkStateChanged(int state);
    void onRemove();
    void onPriority();
    void onCommit();
    void onCommitCopy(kiln_scene_types::Scene scene);
    void resizeItem(int width);
    void showMore();
    void onParamset();
    void onUpdateResult();
    void onUpdateAnalysisProgress();
    void onAnalysisAss(QString text);
    void onDuplicateJobRep2ParamSet(kiln_scene_types::Scene scene, kiln_scene_types::Project project);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class ShownCells;

    template <typename SceneRecord> void takeScene(SceneRecord&& scene);
    kiln_general_types::GeneralSet general() const;
    /// One flag of the general settings, read under their lock without copying the rest.
    bool generalFlag(bool kiln_general_types::GeneralSet::*flag) const;
    void setCellWidths();
    /// How far the check box is moved in from the row's left to draw its box under the header's check box.
    int checkBoxIndent() const;
    /// The state cell's picture and text, cut to the cell's width.
    void showState(const StatusText& status);
    /// The result cell's @p parts with the scene's result or progress text.
    void showResult(const kiln_scene_result_cell::Parts& parts, const ResultText& result);
    /// The names and the time, cut to the cells' widths.
    void showTexts();
    void checkNoMoreWarning();
    void showErrorBox(const QString& text, const QString& detail, const QString& hint);
    void setResultText(const QString& text);
    /**
     * The whole text of the cut name cell (the scene's file), given when the user's pointer rests on the cell: a
     * page change shows every row's cells anew, and each tip set on its widget would be an event sent through the
     * application. The drawn state and result cells give their own tips and accessible descriptions.
     */
    QString tipOf(const QObject* cell) const;
    /// Gives the name cell its tip as its accessible description while an assistive tool reads the window.
    void describeCells();
    void describeCell(QWidget* cell);
    /// The width of the result cell's parts; -1 for any width.
    int resultCellWidth() const;

    QWidget* m_parentWidget = nullptr;
    const std::unique_ptr<Ui_kiln_sceneitem_widget> m_ui;
    const std::unique_ptr<ShownCells> m_shown;
    kiln_scene_table* m_table = nullptr;
    kiln_scene_headerview* m_header = nullptr;
    kiln_scene_types::Scene m_scene;
    kiln_scene_types::SceneData* m_data = nullptr;
    kiln_cleaned_result_writer& m_resultWriter;
    bool m_progressFrozen = false;
};
