#pragma once

#include "kiln_rendercore_export.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class KILN_GraphicsView;
class QGraphicsScene;

/**
 * The blocks of a job rendered in horizontal bands, composed into one canvas in whatever order they arrive and
 * shown in a zoomable view. Asks for the block list and the block images through its signals; no timer, no retry.
 */
class KILN_RENDERCORE_EXPORT KILN_SplitRender_Preview : public QWidget
{
    Q_OBJECT

public:
    explicit KILN_SplitRender_Preview(const QString& jobId, QWidget* parent = nullptr);
    ~KILN_SplitRender_Preview() override;

    void getSRPreviewInfo();
    QImage canvas() const { return m_canvas; }
    QString message() const { return m_message; }
    KILN_GraphicsView* view() const { return m_view; }

public Q_SLOTS:
    void onSRPreviewInfo(int nRet, QVariantMap map);
    void onSRPreviewData(QByteArray data, QString fileName, QVariantMap map);
    void drawImage(int nIndex, QPixmap pixmap);

Q_SIGNALS:
    void sigGetSRPreviewInfo(QString strJobId);
    void sigGetSRPreviewData(QString strJobId, QString url, QString fileName, int index);

private:
    void showMessage();

    QString m_jobId;
    QString m_message;
    int m_totalBlocks = 1;
    int m_overlap = 0;
    int m_heightHint = 0;
    QImage m_canvas;
    KILN_GraphicsView* m_view = nullptr;
    QGraphicsScene* m_scene = nullptr;
};
