#pragma once

#include "kiln_sceneanalysis_export.h"

#include <QDialog>
#include <QList>
#include <QPoint>

#include <memory>

namespace Ui {
class kilnCameraSizeSetting;
}

/**
 * The small modal dialog in which the user types a camera's output width and height (1 to 99999 each). A camera
 * row presets it, runs exec() and stores the two values only when it returns Accepted. It is dragged by its
 * title bar, its frame and its button area, not by the spin boxes' area or the close button.
 */
class KILN_SCENEANALYSIS_EXPORT kiln_camera_size : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_camera_size)

public:
    explicit kiln_camera_size(QWidget* parent = nullptr);
    ~kiln_camera_size() override;

    /// Values outside 1..99999 are clamped by the spin box.
    void setCameraWidth(int width);
    void setCameraHeight(int height);
    int cameraWidth() const;
    int cameraHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const std::unique_ptr<Ui::kilnCameraSizeSetting> m_ui;
    QPoint m_dragOffset;
    QList<QWidget*> m_dragFilter; ///< widgets whose moves and double clicks do not drag
};
