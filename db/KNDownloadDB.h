#pragma once

#include "KNDataBase.h"
#include "kiln_download_types.h"

/**
 * The per-user store of the download page: tasks (tb_tasks, by Priority) and their files (tb_files). Opening adds
 * the SkippedFiles column to stores of older clients; the connection closes after a while without writes.
 */
class KILN_DB_EXPORT KNDownloadDB : public KNDataBase
{
    Q_OBJECT
public:
    explicit KNDownloadDB(QObject* parent = nullptr);
    ~KNDownloadDB() override;

    QList<QSqlRecord> TasksToRecords(const QList<kiln_download::DownloadTask>& tasks, bool priority);
    QList<QSqlRecord> FilesToRecords(const QList<kiln_download::DownloadFile>& files) const;
    QList<kiln_download::DownloadTask> RecordsToTasks(const QList<QSqlRecord>& records) const;
    QList<kiln_download::DownloadFile> RecordsToFiles(const QList<QSqlRecord>& records) const;

    /// Idle time after the last write before the connection closes; default 5000 ms.
    void SetIdleClose(int ms);

public Q_SLOTS:
    void OnProcessTrigger() override;
    void SlotOpenUserDb() override;

protected:
    QString FilesColumn(TABLE_TYPE type) const override;
    void AfterOpen() override;
    /// Adds an INT column of @p column to tb_tasks when the stored table lacks it.
    void AddTaskColumn(const QString& column);

private:
    std::atomic<int> m_idleClose{5000};
};
