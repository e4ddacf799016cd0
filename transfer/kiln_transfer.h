#pragma once

// The one door through which the client moves files to and from the storage servers. The upload and download
// bridges hand it file records; it keeps one transfer configuration per sub-center, gives every task the
// configuration of its file's sub-center, passes the tasks to its dispatcher, and splits every event into an
// upload and a download signal. It lives on a thread of its own.

#include "kiln_transfer_export.h"
#include "kiln_transfer_types.h"

#include <QMap>
#include <QObject>
#include <QThread>

#include <atomic>

class TarnTransCore;

class KILN_TRANSFER_EXPORT kiln_transfer : public QObject
{
    Q_OBJECT

public:
    explicit kiln_transfer(QObject* parent = nullptr);
    ~kiln_transfer() override;

    void SetUploadMode(transfer_space::Mode mode);
    /// True once the first transfer configuration has arrived (SigTransConfigReady was sent); any thread.
    bool IsTransConfigReady() const { return m_configReady; }
    void SetDownloadMode(transfer_space::Mode mode);
    void SetLogger(int id) { m_loggerId = id; }

Q_SIGNALS:
    void SigUploadTaskCreated(QList<FileInfo> files);
    void SigDownloadTaskCreated(QList<FileInfo> files);
    void SigUploadTaskRestart(QList<FileInfo> files);
    void SigDownloadTaskRestart(QList<FileInfo> files);
    void SigUploadTaskStarted(QList<FileInfo> files);
    void SigDownloadTaskStarted(QList<FileInfo> files);
    void SigUploadTaskFinished(QList<FileInfo> files);
    void SigDownloadTaskFinished(QList<FileInfo> files);
    void SigUploadTaskRetrans(FileInfo file);
    void SigDownloadTaskRetrans(FileInfo file);
    void SigUploadTaskExist(QList<FileInfo> files);
    void SigDownloadTaskExist(QList<FileInfo> files);
    void SigUploadTaskCreateCount(qint64 count);
    void SigDownloadTaskCreateCount(qint64 count);
    void SigUploadTaskCreatePausedCount(qint64 count);
    void SigDownloadTaskCreatePausedCount(qint64 count);
    void SigUploadTaskPauseEnd(QList<FileInfo> files);
    void SigDownloadTaskPauseEnd(QList<FileInfo> files);
    void SigUploadTaskCancelEnd(QList<FileInfo> files);
    void SigDownloadTaskCancelEnd(QList<FileInfo> files);
    void SigUploadTaskProgressChanged(TarnProgress progress);
    void SigDownloadTaskProgressChanged(TarnProgress progress);
    void SigUploadTaskPriorityFinish(QList<FileInfo> files);
    void SigDownloadTaskPriorityFinish(QList<FileInfo> files);
    void SigUploadTaskFailure(FileInfo file);
    void SigDownloadTaskFailure(FileInfo file);
    void SigRegisterPausedTask(QList<FileInfo> files);
    void SigUnRegisterPausedTask(QList<FileInfo> files);
    void SigTransferFile(TarnTransTask task);
    void SigTransferFolder(TarnTransTask task);
    void SigTransferFiles(QList<TarnTransTask> tasks);
    void SigPriorityUpload(QList<TarnTransTask> tasks);
    void SigPriorityDownload(QList<TarnTransTask> tasks);
    void SigStartTask(TarnTransTask task);
    void SigStartAll(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SigPauseTask(TARNCMDTYPE type, qint64 id);
    void SigCancelTask(TARNCMDTYPE type, qint64 id);
    void SigPauseList(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SigCancelList(QList<TarnTransTask> tasks, TARNCMDTYPE type);
    void SigPauseAll(TARNCMDTYPE type);
    void SigCancelAll(TARNCMDTYPE type);
    void UpdateSubcenterPath(QMap<QString, QString> paths);
    void SigWriteLog(int loggerId, int logLevel, QString text, const wchar_t* fileName, int lineNum);
    void SigTransConfigReady();
    void SigConstructor();
    void SigDestructor();

public Q_SLOTS:
    void SlotUploadFile(const FileInfo& file);
    void SlotDownloadFile(const FileInfo& file);
    void SlotUploadFiles(const QList<FileInfo>& files);
    void SlotDownloadFiles(const QList<FileInfo>& files);
    void SlotPriorityUploadFile(const FileInfo& file);
    void SlotPriorityDownloadFile(const FileInfo& file);
    void SlotPriorityUploadFiles(const QList<FileInfo>& files);
    void SlotPriorityDownloadFiles(const QList<FileInfo>& files);
    void SlotStartUploadFile(const FileInfo& file);
    void SlotStartDownloadFile(const FileInfo& file);
    void SlotStartUploadFiles(const QList<FileInfo>& files);
    void SlotStartDownloadFiles(const QList<FileInfo>& files);
    void SlotReUploadFile(const FileInfo& file);
    void SlotReDownloadFile(const FileInfo& file);
    void SlotReUploadFiles(const QList<FileInfo>& files);
    void SlotReDownloadFiles(const QList<FileInfo>& files);
    void SlotPauseUploadFile(const FileInfo& file);
    void SlotPauseDownloadFile(const FileInfo& file);
    void SlotPauseUploadFiles(const QList<FileInfo>& files);
    void SlotPauseDownloadFiles(const QList<FileInfo>& files);
    void SlotPauseUploadAll();
    void SlotPauseDownloadAll();
    void SlotCancelUploadFile(const FileInfo& file);
    void SlotCancelDownloadFile(const FileInfo& file);
    void SlotCancelUploadFiles(const QList<FileInfo>& files);
    void SlotCancelDownloadFiles(const QList<FileInfo>& files);
    void SlotCancelUploadAll();
    void SlotCancelDownloadAll();

    void SlotSetTarnParams(TarnTransConfig stConfig);
    void SlotSetMaxConcurrence(TARNCMDTYPE type, int count);
    void SlotTaskCreated(QList<FileInfo> files, TARNCMDTYPE type);
    void SlotTaskRestart(QList<FileInfo> files, TARNCMDTYPE type);
    void SlotTaskStarted(QList<FileInfo> files, TARNCMDTYPE type);
    void SlotTaskFinished(QList<FileInfo> files, TARNCMDTYPE type);
    void SlotTaskPauseEnd(QList<FileInfo> files, TARNCMDTYPE type);
    void SlotTaskCancelEnd(QList<FileInfo> files, TARNCMDTYPE type);
    void SlotTaskPriorityFinish(QList<FileInfo> files, TARNCMDTYPE type);
    void SlotTaskCreateCount(qint64 count, TARNCMDTYPE type);
    void SlotTaskCreatePausedCount(qint64 count, TARNCMDTYPE type);
    void SlotTaskRetrans(FileInfo file);
    void SlotTaskExist(QList<FileInfo> files);
    void SlotTaskProgressChanged(TarnProgress progress);
    void SlotTaskFailure(FileInfo file);
    void SlotWriteLog(int logLevel, QString text, const wchar_t* fileName, int lineNum);
    void SlotConstructor();
    void SlotDestructor();

private:
    // How a slot family turns records into tasks.
    enum class Build { Transfer, Start, ReUploadOne, ReUploadList, ReDownload, Control };
    // False, with the warning, when the first record's sub-center has no configuration.
    bool hasConfigFor(const FileInfo& file);
    bool checkList(const QList<FileInfo>& files, const char* emptyText);
    TarnTransTask taskOf(const FileInfo& file, TARNCMDTYPE type, Build build);
    QList<TarnTransTask> tasksOf(const QList<FileInfo>& files, TARNCMDTYPE type, Build build);
    void setModeOnThread(TARNCMDTYPE type, transfer_space::Mode mode);
    void warn(const QString& text, int line);

    TarnTransCore* m_core = nullptr;
    QMap<QString, TarnTransConfig> m_configs;
    QThread m_thread;
    int m_loggerId = 0;
    std::atomic<bool> m_configReady{false};
};
