#pragma once

#include "kiln_rendercore_export.h"

#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

class QComboBox;
class QLabel;

/**
 * The live screenshot and render-progress image of a rendering task. A refresh interval (60, 120 or 300 s) asks for
 * a new capture; 10 s after a capture the images are fetched until one is shown. Talks to the service only through
 * its signals; a whole job's preview offers its tasks in a frame selector.
 */
class KILN_RENDERCORE_EXPORT KILN_RealTime_Preview : public QWidget
{
    Q_OBJECT

public:
    KILN_RealTime_Preview(const QString& taskId, const QVariantMap& options, QWidget* parent = nullptr);
    ~KILN_RealTime_Preview() override;

    QString taskId() const { return m_taskId; }
    int refreshInterval() const { return m_refreshTimer.isActive() ? m_refreshTimer.interval() : 0; }
    bool fetching() const { return m_fetchTimer.isActive(); }
    /// For the tests: the fetch period (10 s).
    void setFetchInterval(int ms) { m_fetchInterval = ms; }
    /// Takes up to @p pixels off the height of the images, none below a least height; the pixels it took.
    int shrinkBy(int pixels);

public Q_SLOTS:
    void getRTPreviewInfo();
    void onIntervalChanged(const QString& text);
    void onFrameChanged(int index);
    void onRTPreviewInfo(int nRet, QVariantMap varMap);
    void onRTPreviewData(QByteArray data, QString fileName, QVariantMap varMap);
    void getRTPreviewInfoInAPeriod();

Q_SIGNALS:
    void sigGetRTPreviewInfo(QString strTaskId);
    void sigGetRTPreviewData(QString strTaskId, QString url, QString fileName, int index);

private:
    void setRefreshInterval(int seconds);
    void fillFrames(const QVariantList& tasks);
    void setProgressShown(bool shown);

    QString m_taskId;
    QString m_imageUrl;
    QString m_progressUrl;
    QTimer m_refreshTimer;
    QTimer m_fetchTimer;
    int m_fetchInterval = 10000;
    QComboBox* m_interval = nullptr;
    QComboBox* m_frames = nullptr;
    QWidget* m_frameBox = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_preview = nullptr;
};
