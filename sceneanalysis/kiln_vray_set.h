#pragma once

#include "kiln_sceneanalysis_export.h"

#include <memory>

#include <QDialog>
#include <QList>
#include <QPoint>

#include "kiln_scene_types.h"

class Ui_kiln_vray_set;

/**
 * The V-Ray irradiance-map dialog of the parameter dialog: edits the mode, the GI step and the GI scale of a
 * scene's V-Ray settings and leaves the other fields as they came. Frameless and modal; the caller reads
 * getVraySetting() only after an accepted run.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_vray_set : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_vray_set)

public:
    kiln_vray_set(kiln_scene_types::SceneResult result, QWidget* parent);
    ~kiln_vray_set() override;

    /// The edited settings: the shown mode, step and scale written into the dialog's copy.
    kiln_scene_types::VraySetting getVraySetting();

public Q_SLOTS:
    void onIrrMapModeChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    kiln_scene_types::VraySetting m_setting;
    const std::unique_ptr<Ui_kiln_vray_set> m_ui;
    QList<QWidget*> m_dragBlockers;
    QPoint m_dragOffset;
};
