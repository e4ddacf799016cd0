#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "kiln_general_set.h"
#include "kiln_global_setting_frame.h"
#include "kiln_scene_types.h"

namespace Ui {
class kiln_row_item;
}
class QRegExpValidator;
class QLineEdit;

/**
 * One line of the parameter dialog: a render layer, a camera, a Houdini output node, a design-sketch camera, the
 * whole scene (Cinema 4D) or a camera's size (Elara). Its kind is fixed by the constructor. The row keeps its own
 * copy of the record, warns about bad frame input while the user edits, keeps the pre-render frames in step with
 * the range and hands back the updated copy through its getter; it never writes into the scene.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_row_item : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_row_item)

public:
    enum class Kind { Layer, Camera, Node, DesignSketch, Scene, CameraSize };

    /// A render layer (Maya).
    kiln_row_item(QString subTaskFrames, kiln_scene_types::SceneSubLayer layer, kiln_general_types::GeneralSet general);
    /// A camera (3ds Max); custom-frame mode when its rend_time_type is "4".
    kiln_row_item(QString subTaskFrames, kiln_scene_types::SceneCamera camera, kiln_general_types::GeneralSet general);
    /// A Houdini output node with its render order (shown only when the scene resolves nodes).
    kiln_row_item(QString subTaskFrames, kiln_scene_types::SceneNode node, kiln_general_types::GeneralSet general,
                  int order);
    /// A design-sketch camera: one still frame.
    explicit kiln_row_item(kiln_scene_types::SceneCamera camera);
    /// The whole scene (Cinema 4D): its scene-wide render settings.
    kiln_row_item(QString subTaskFrames, kiln_scene_types::SceneResult result, kiln_general_types::GeneralSet general);
    /// An Elara camera: check box, format and size only.
    kiln_row_item(kiln_scene_types::SceneCamera camera, kiln_general_types::GeneralSet general);
    ~kiln_row_item() override;

    Kind kind() const { return m_kind; }

    /// The getters first store the widgets' values into the row's record, then return a copy of it.
    kiln_scene_types::SceneSubLayer getLayer();
    kiln_scene_types::SceneCamera getCamera();
    kiln_scene_types::SceneCamera getCameraSize();
    kiln_scene_types::SceneNode getNode();
    kiln_scene_types::SceneResult getSceneResult();

    /// Qt::CheckState of the row's check box.
    int checkState() const;
    /// Checks the box exactly when @p state is Qt::Checked; emits sigCheckStateChanged(state) once when @p notify.
    void setCheckState(int state, bool notify);
    /// Columns as wide as what the row shows in them needs, once the row has chosen what it shows.
    void fitColumns();

    /// The three pre-render edits, trimmed, without empty ones.
    QStringList preRenderFrames() const;
    /// Fills the edits from "false" or up to three frames joined by ","; four or more leave them alone.
    void setPreRenderFrames(QString text);
    void clearPreRenderFrames();

    /// The node record, which the dialog gives its render order (`group`) before it reads the row back.
    kiln_scene_types::SceneNode rowNode;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void sigCheckStateChanged(int state);
    /// Opens the camera size dialog (camera rows); nothing in the row emits it.
    void sigModifySizeSetting();
    /// Entry points that push a height or a width through the aspect lock (wired crosswise on purpose).
    void sigHeightValueChanged(int height);
    void sigWidthValueChanged(int width);
    void sigHoudiniOrderChanged(QString order, kiln_row_item* row);

public Q_SLOTS:
    /// The frame checks, run when a frame, step or pre-render edit is left.
    void editingFinished();
    void globalSettingChanged(kiln_scene_types::Global_Setting_Frame settings);
    void modifySizeSetting();

private Q_SLOTS:
    void lockAspectRatio();
    void widthChanged(int height);
    void heightChanged(int width);
    void onOrderTextChanged(QString text);

private:
    explicit kiln_row_item(Kind kind, bool preRenderWanted);
    /// The camera combo's index of the first renderable camera of @p cameras; -1 when none is.
    static int renderableCamera(const QList<kiln_scene_types::SceneCamera>& cameras);
    void setUp();
    void setName(const QString& name, bool checked);
    void setFormat(const QString& format, bool comboOnly);
    void setResolution(const QString& width, const QString& height);
    void fillBlocks(const kiln_scene_types::SceneCamera& camera);
    void setFrames(const QString& start, const QString& end, const QString& step);
    /// The record's pre-render text, computed from the shown range when it has none.
    void fillPreRenderFrames(QString& preFrame);
    void fillCameraRow();
    void fillNodeRow(int order);
    void fillDesignSketchRow();
    void applyVisibility();
    void showMessage(const char* text);
    void readFrames(QString& start, QString& end, QString& step, QString& subTask, QString& preFrame) const;
    void readCamera();
    QString renderableText() const;
    QLineEdit* preRenderEdit(int index) const;

    const std::unique_ptr<Ui::kiln_row_item> m_ui;
    const Kind m_kind;
    kiln_scene_types::SceneSubLayer m_layer;
    kiln_scene_types::SceneCamera m_camera;
    kiln_scene_types::SceneResult m_result;
    kiln_general_types::GeneralSet m_general;
    const bool m_preRenderWanted;
    bool m_customFrames = false;
    double m_aspectRatio = 1.0;
    std::unique_ptr<QRegExpValidator> m_subTaskValidator;
    std::unique_ptr<QRegExpValidator> m_stepValidator;
    std::unique_ptr<QRegExpValidator> m_frameValidator;
    std::unique_ptr<QRegExpValidator> m_customFrameValidator;
    QMetaObject::Connection m_checkForward;
    QMetaObject::Connection m_heightFollowsWidth; ///< spinBox_w -> heightChanged while locked
    QMetaObject::Connection m_widthFollowsHeight; ///< spinBox_h -> widthChanged while locked
};
