#pragma once

#include "tarn_types.h"

#include <QDateTime>
#include <QObject>
#include <QThread>

class QTimer;
class TarnClient;

/**
 * One measured transfer at a time for the speed-test window, on a thread of its own: a download of
 * "/speedtest/test.bin" from the test account's storage, or an upload of a 30 MiB test file it makes once. From
 * the first report with a positive rate it counts ten ticks, then pauses the transfer and reports the rate over
 * those ten ticks. A failed task ends the measurement like a cancel, so the next test gets ten ticks of its own.
 */
class kiln_transfertest : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_transfertest)

public:
    /// @p localFolder holds the test file and receives downloads.
    explicit kiln_transfertest(const QString& localFolder, QObject* parent = nullptr);
    ~kiln_transfertest() override;

    /// Length of one tick (1000); tests shorten it before they create the object.
    static void setTickIntervalMs(int ms);
    static int tickIntervalMs();
    /// The transfer client, whose reports a test may watch beside the ticks.
    TarnClient* client() const { return m_client; }
    /// Size of the upload test file: 30 blocks of 1 MiB of "a".
    static constexpr qint64 TestFileBytes = 30 * 1048576;

Q_SIGNALS:
    void SigInitial();
    /// The current rate, as "<n.nn> Mbps", with each report that shows progress.
    void SigTaskRateChanged(QString rate);
    /// Each tick: 10, 20 .. 100; at 100 @p text is the measured rate, else empty.
    void SigTaskProgressChanged(int percent, QString text);
    void SigCancelEnd(TARNCMDTYPE type);
    void SigTaskFailure(TARNCMDTYPE type);
    /// The path of the local test file (announced also when it could not be written).
    void SigLocalTmpFile(QString path);

public Q_SLOTS:
    void OnInitial();
    void OnTransConfigChanged(TarnTransConfig config, TARNCMDTYPE type);
    void OnTransferFile(TARNCMDTYPE type);
    void OnCancelTask(TARNCMDTYPE type);
    void OnPauseTask(TARNCMDTYPE type);
    void OnTaskCreate(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void OnProgressChanged(TarnTransTask task, TarnProgress progress);
    void OnCancelEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool ok);
    void OnTaskFailure(TarnTransTask task);
    /// A test transfer that ended inside the window counts with all its bytes.
    void OnTaskFinished(TarnTransTask task);
    void OnTestTimeOut();

private:
    void CreateTmpFile(QString& path);
    /// The first positive report of a test starts its ten ticks.
    void StartTicks();
    /// Ends the running measurement: no more reports count, the timer stops, ticks and bytes start again.
    void StopMeasurement();
    bool HasTarget(TARNCMDTYPE type) const;

    TarnClient* m_client = nullptr;
    QThread m_thread;
    TarnTransConfig m_config;
    QString m_localFolder;
    QString m_testFile;
    QString m_testFileName;
    QString m_remoteFolder;
    QDateTime m_startTime;
    bool m_started = false;
    qint64 m_previousBytes = 0;
    TARNCMDTYPE m_type = TARN_DOWNLOAD;
    QTimer* m_timer = nullptr;
    qint64 m_bytesAtTick = 0;
    bool m_stopped = false;
    qint64 m_tickCount = 0;
};
