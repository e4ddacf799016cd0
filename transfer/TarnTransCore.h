#pragma once

// The dispatcher behind the transfer facade: owns the transfer client, hands it the facade's tasks at once or,
// in serial mode, job group by job group, turns every event of the client into file records, and sends created
// and finished records on in batches every 100 ms.

#include "SerialQueue.h"
#include "kiln_transfer_types.h"

#include <QMap>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <memory>

class TarnClient;

class TarnTransCore : public QObject
{
    Q_OBJECT

public:
    TarnTransCore();
    ~TarnTransCore() override;

    void SetTarnParams(TarnTransConfig config);
    void SetMaxConcurrence(TARNCMDTYPE type, int count);
    void SetMode(TARNCMDTYPE type, transfer_space::Mode mode);
    // For tests: the batching period.
    void setDispatchInterval(int milliseconds) { m_dispatchTimer.setInterval(milliseconds); }

Q_SIGNALS:
    void TaskCreated(QList<FileInfo> files, TARNCMDTYPE type);
    void TaskRestart(QList<FileInfo> files, TARNCMDTYPE type);
    void TaskStarted(QList<FileInfo> files, TARNCMDTYPE type);
    void TaskFinished(QList<FileInfo> files, TARNCMDTYPE type);
    void TaskPauseEnd(QList<FileInfo> files, TARNCMDTYPE type);
    void TaskCancelEnd(QList<FileInfo> files, TARNCMDTYPE type);
    void TaskPriorityFinish(QList<FileInfo> files, TARNCMDTYPE type);
    void TaskRetrans(FileInfo file);
    void TaskFailure(FileInfo file);
    void TaskExist(QList<FileInfo> files);
    void TaskDirCreated(QStringList folders);
    void TaskCreateCount(qint64 count, TARNCMDTYPE type);
    void TaskCreatePausedCount(qint64 count, TARNCMDTYPE type);
    void TaskProgressChanged(TarnProgress progress);
    void SysStatusChanged(TarnClientSysStatus status);
    void ConnectionInfoChanged(QList<TarnConnectionInfo> connections);
    void SigRegisterPausedTask(QList<FileInfo> files);
    void SigUnRegisterPausedTask(QList<FileInfo> files);
    void TransferStatusChanged(TransferState state);
    void SigWriteLog(int logLevel, QString text, const wchar_t* fileName, int lineNum);

public Q_SLOTS:
    void TransferFile(TarnTransTask task);
    void TransferFiles(QList<TarnTransTask> tasks);
    void TransferFolder(TarnTransTask task);
    void PriorityUpload(QList<TarnTransTask> tasks);
    void PriorityDownload(QList<TarnTransTask> tasks);
    void StartTask(TarnTransTask task);
    void StartAll(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void PauseTask(TARNCMDTYPE type, qint64 id);
    void PauseList(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void PauseAll(TARNCMDTYPE type);
    void CancelTask(TARNCMDTYPE type, qint64 id);
    void CancelList(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void CancelAll(TARNCMDTYPE type);
    void RegisterPausedTask(QList<FileInfo> files);
    void UnRegisterPausedTask(QList<FileInfo> files);
    void UpdateSubcenterPath(QMap<QString, QString> paths);

    void SlotCreate(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SlotStart(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SlotFinished(TarnTransTask task);
    void SlotRetrans(TarnTransTask task);
    void SlotPauseEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool flag);
    void SlotCancelEnd(QList<TarnTransTask> tasks, TARNCMDTYPE type, bool flag);
    void SlotProgressChanged(TarnTransTask task, TarnProgress progress);
    void SlotExistTasks(QList<TarnTransTask> tasks);
    void SlotFailure(TarnTransTask task);
    void SlotPriorityFinish(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void DispatchSignal();

private:
    SerialQueue& queueOf(int type) { return type == TARN_UPLOAD ? m_uploadQueue : m_downloadQueue; }
    void ProcessSerialModeTask(const FileInfo& record, int type);
    void apply(const SerialQueue::Outcome& outcome, const QList<TarnTransTask>& tasks, TARNCMDTYPE type);
    void logLines(int level, const QStringList& lines, int line);
    void log(int level, const QString& text, int line);
    static QString methodName(const TarnTransTask& task);
    static QList<FileInfo> recordsOf(const QList<TarnTransTask>& tasks);

    std::unique_ptr<TarnClient> m_client;
    QThread m_thread;
    QMap<TARNCMDTYPE, QMap<qint64, QList<qint64>>> m_startRegistry;
    QList<FileInfo> m_created;
    QList<FileInfo> m_finished;
    QMap<QString, FileInfo> m_pausedRegistry;
    QTimer m_dispatchTimer;
    SerialQueue m_uploadQueue;
    SerialQueue m_downloadQueue;
};
