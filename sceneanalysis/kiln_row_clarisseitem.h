#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QStringList>
#include <QWidget>

#include <memory>

#include "kiln_general_set.h"
#include "kiln_global_setting_frame.h"
#include "kiln_scene_types.h"

namespace Ui {
class kiln_row_clarisseitem;
}
class QLineEdit;
class QRegExpValidator;

/**
 * One row of the parameter dialog for a Clarisse image or one of its layers: names, outputs and format shown as
 * they are, the on/off switch, "yes"/"no" for saving the output, and the frame range, step and pre-render frames
 * to edit. It warns about bad input when a field is left; the dialog reads its widgets back on acceptance.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_row_clarisseitem : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_row_clarisseitem)

public:
    /// @p settings of the image or layer shown, the scene's result (its scene-wide pre-render frames), the image's
    /// name, and whether the row shows a layer of that image.
    kiln_row_clarisseitem(kiln_scene_types::RenderSetting settings, kiln_scene_types::SceneResult result,
                          kiln_general_types::GeneralSet general, QString imageName, bool subLayer);
    ~kiln_row_clarisseitem() override;

    /// Checks the switch exactly when @p state is Qt::Checked; emits sigCheckStateChanged(state) once when @p notify.
    void setCheckState(int state, bool notify);
    bool isChecked() const;
    /// The pre-render edits, trimmed, without empty texts and repeats.
    QStringList preRenderFrames() const;
    void setPreRenderFrames(const QString& text);

    /// What the dialog writes back on acceptance.
    QString layerName() const;
    QString subLayerName() const;
    QString outputType() const;
    QString startFrame() const;
    QString endFrame() const;
    QString frameStep() const;

Q_SIGNALS:
    void sigCheckStateChanged(int state);

private Q_SLOTS:
    void slotEditingFinished();
    void slotGlobalSettingChanged(kiln_scene_types::Global_Setting_Frame gsf);

private:
    friend class kiln_paramset;
    void showMessage(const char* text);
    void proposePreRenderFrames(int start, int end, int step);
    QLineEdit* preRenderEdit(int index) const;

    const std::unique_ptr<Ui::kiln_row_clarisseitem> m_ui;
    std::unique_ptr<QRegExpValidator> m_frameValidator;
    std::unique_ptr<QRegExpValidator> m_stepValidator;
    bool m_preRenderWanted = false;
    QMetaObject::Connection m_checkForward;
};
