#include "KILN_GraphicsView.h"

#include <QWheelEvent>

KILN_GraphicsView::KILN_GraphicsView(QWidget* parent)
    : QGraphicsView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    centerOn(0, 0);
    setObjectName(QStringLiteral("kiln_graphicsView"));
    setToolTip(tr("Holding control key and using wheel to zoom in or out."));
}

void KILN_GraphicsView::onZoomIn()
{
    if (m_zoomEnabled)
        onZoom(float(1 + m_step));
}

void KILN_GraphicsView::onZoomOut()
{
    if (m_zoomEnabled)
        onZoom(float(1 - m_step));
}

void KILN_GraphicsView::onZoom(float scaleFactor)
{
    const qreal width = transform().scale(scaleFactor, scaleFactor).mapRect(QRectF(0, 0, 1, 1)).width();
    if (width < 0.07 || width > 100)
        return;
    scale(scaleFactor, scaleFactor);
}

void KILN_GraphicsView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() == Qt::ControlModifier) {
        if (event->angleDelta().y() >= 1)
            onZoomIn();
        else
            onZoomOut();
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}
