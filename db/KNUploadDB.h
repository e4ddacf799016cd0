#pragma once

#include "KNDataBase.h"
#include "kiln_upload_types.h"

/// The per-user store of the upload page: upload jobs (tb_jobs, by Priority) and their files (tb_files).
class KILN_DB_EXPORT KNUploadDB : public KNDataBase
{
    Q_OBJECT
public:
    explicit KNUploadDB(QObject* parent = nullptr);
    ~KNUploadDB() override;

    /// With @p priority the jobs load first, the latest prioritised first; without it Priority is 0.
    QList<QSqlRecord> JobsToRecords(const QList<kiln_upload_types::Job>& jobs, bool priority);
    QList<QSqlRecord> UploadFilesToRecords(const QList<kiln_upload_types::File>& files) const;
    QList<kiln_upload_types::Job> RecordsToJobs(const QList<QSqlRecord>& records) const;
    QList<kiln_upload_types::File> RecordsToUploadFiles(const QList<QSqlRecord>& records) const;

public Q_SLOTS:
    void SlotOpenUserDb() override;
};
