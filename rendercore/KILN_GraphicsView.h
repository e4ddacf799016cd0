#pragma once

#include "kiln_rendercore_export.h"

#include <QGraphicsView>

/// The zoomable view of the previews: zoom by steps, or with the wheel while the control key is held.
class KILN_RENDERCORE_EXPORT KILN_GraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit KILN_GraphicsView(QWidget* parent = nullptr);

    void setZoomStep(double step) { m_step = step; }
    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }
    bool zoomEnabled() const { return m_zoomEnabled; }

public Q_SLOTS:
    void onZoomIn();
    void onZoomOut();
    /// Scales by @p scaleFactor unless the scale would leave 0.07 to 100.
    void onZoom(float scaleFactor);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    double m_step = 0.1;
    bool m_zoomEnabled = false;
};
