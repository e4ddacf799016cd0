#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QStringList>

#include <memory>

#include "kiln_general_set.h"
#include "kiln_global_setting_frame.h"
#include "kiln_project_types.h"
#include "kiln_scene_types.h"

namespace Ui {
class kiln_param_set;
}
class QLabel;
class QRegExpValidator;
class kiln_row_item;
class kiln_row_clarisseitem;

/**
 * The modal render-parameter dialog of one analysed scene: one row per camera (3ds Max, Elara, design sketch),
 * render layer (Maya), output node (Houdini), the whole scene (Cinema 4D) or Clarisse image and layer, a global
 * bar that pushes one range, camera and pre-render frames into the checked rows, and V-Ray, Submit and OK.
 *
 * The caller builds it on its stack with the scene it edits in place, calls run() once and acts on the result:
 * 1 when the user accepted (the rows are written back and the scene's SetParam is set), 0 otherwise. A rejected
 * dialog leaves the scene's parameter set as it was when run() began. Submit additionally sets the scene's
 * CommitAfterApply, which the caller reads after run(). A scene rebuilt from an earlier job (stype 1) is submitted
 * whenever its dialog is accepted: it offers Submit alone.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_paramset : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_paramset)

public:
    /// @p scene is not owned and must outlive the dialog; @p parent also parents the dialog's message boxes.
    kiln_paramset(kiln_general_types::Project project, kiln_scene_types::Scene* scene,
                  kiln_general_types::GeneralSet general, QWidget* parent);
    ~kiln_paramset() override;

    /// Builds the dialog for the scene's application, runs it and writes the accepted rows back; returns the
    /// dialog result, or 0 at once for a scene of no known application.
    int run();

    bool checkCustomFrames(const QString& sequence);
    int countCustomFrameItem(const QString& item);
    /// True when every entry is a frame the range renders; otherwise shows one message and returns false.
    bool checkPreFrames(int start, int end, int step, QStringList preFrames);
    bool checkPreFrames(kiln_scene_types::SceneCamera camera);
    bool checkPreFrames(kiln_scene_types::SceneSubLayer layer);
    bool checkPreFrames(kiln_scene_types::SceneNode node);
    bool checkPreFrames(kiln_scene_types::SceneResult result);

Q_SIGNALS:
    void sigGlobalSettingsFrame(kiln_scene_types::Global_Setting_Frame settings);

public Q_SLOTS:
    void onChangedSkin();
    void rowSelectionChanged(int state);
    void rowClarisseSelectionChanged(int state);
    void rowItemSelectionChanged(int state);
    void rowClarisseItemSelectionChanged(int state);
    void houdiniOrderChanged(QString order, kiln_row_item* row);

protected Q_SLOTS:
    void vraySet();
    void globalApply();
    void apply();

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Kind { None, Max, Maya, Houdini, Cinema4D, Elara, Clarisse, DesignSketch };

    Kind sceneKind() const;
    void buildFrame();
    void connectControls();
    void layOut();
    void adjustWidths();
    /// The list as wide as its widest row, so that no row's columns run into each other.
    void fitListToRows();
    /// The list's frame and scroll bar: what it needs beside its rows.
    int listChrome() const;
    /// The width of the widest row.
    int widestRow() const;
    void fitDialogWidth();
    /// The column titles of the dialog's kind, each with the name of its column in a row.
    QList<QPair<QLabel*, const char*>> headerTitles() const;
    /// The column titles over their columns in the first row.
    void alignHeader();
    void fillGlobalCameras();
    void buildRows();
    void buildCameraRows();
    void buildLayerRows();
    void buildNodeRows();
    void buildClarisseRows();
    /// Adds @p row to the list (at the top when @p first) and to rowItems, with the dialog's connections.
    void addRow(kiln_row_item* row, bool first = false);
    void addClarisseRow(kiln_row_clarisseitem* row);
    void checkRenderableCameras();
    void writeBack();
    void writeBackClarisse();
    QString subTaskFrames(const QString& own) const;
    /// Shows @p message over the caller's widget and keeps the dialog open.
    void fail(const QString& message);
    void keepOpen();
    bool applyDesignSketch();
    bool applyMax();
    bool applyMaya();
    bool applyHoudini();
    bool applyCinema4D();
    bool applyElara();
    bool applyClarisse();
    void applyGlobalDesignSketch();

    const std::unique_ptr<Ui::kiln_param_set> m_ui;
    kiln_general_types::GeneralSet m_general;
    kiln_general_types::Project m_project;
    kiln_scene_types::Scene* const m_scene;
    QWidget* const m_parent;
    std::unique_ptr<QRegExpValidator> m_stepValidator;
    std::unique_ptr<QRegExpValidator> m_frameValidator;
    QList<QWidget*> m_filterTargets;
    QPoint m_dragOffset;
    /// The width the dialog's kind narrows its designed width to; the layout may need more.
    int m_designedWidth = 0;
    QList<kiln_row_item*> m_rowItems;
    QList<kiln_row_clarisseitem*> m_clarisseRows;
    QStringList m_houdiniOrders;
    Kind m_kind = Kind::None;
    QMetaObject::Connection m_headerLink;         ///< checkBox_row -> rowSelectionChanged
    QMetaObject::Connection m_clarisseHeaderLink; ///< checkBox_row_clarisse -> rowClarisseSelectionChanged
};
