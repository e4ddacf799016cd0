#pragma once

#include "kiln_rendercore_export.h"

#include <QDialog>
#include <QVariantMap>

class KILN_RealTime_Preview;
class KILN_SplitRender_Preview;
class QLabel;

/**
 * The modal window of a preview: kind 0 hosts the real-time preview of a task, kind 1 the split-render preview of a
 * job, any other kind nothing. It relays the hosted widget's requests and the service's answers.
 */
class KILN_RENDERCORE_EXPORT kiln_preview : public QDialog
{
    Q_OBJECT

public:
    kiln_preview(const QString& id, const QString& name, int kind, const QVariantMap& options,
                 QWidget* parent = nullptr);
    ~kiln_preview() override;

    /// The first request of the hosted widget.
    void startPreview();
    QString title() const;
    KILN_RealTime_Preview* realTime() const { return m_realTime; }
    KILN_SplitRender_Preview* splitRender() const { return m_splitRender; }

Q_SIGNALS:
    void sigGetPreviewInfo(QString id);
    void sigGetPreviewData(QString id, QString url, QString fileName, int index);
    void sigRTPreviewInfo(int code, QVariantMap info);
    void sigRTPreviewData(QByteArray data, QString fileName, QVariantMap userData);
    void sigSRPreviewInfo(int code, QVariantMap info);
    void sigSRPreviewData(QByteArray data, QString fileName, QVariantMap userData);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Keeps the window inside the available part of the screen it opens on, lowering the images when it is
    /// taller than that.
    void keepOnScreen();

    int m_kind;
    QLabel* m_title = nullptr;
    KILN_RealTime_Preview* m_realTime = nullptr;
    KILN_SplitRender_Preview* m_splitRender = nullptr;
};
