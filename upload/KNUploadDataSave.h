#pragma once

#include "kiln_upload_export.h"
#include "kiln_upload_types.h"

#include <QList>
#include <QObject>
#include <QThread>

class kiln_upload;

/**
 * The upload jobs' way to and from the local database, on a thread of its own: the manager's save and delete
 * requests become the database's list signals, and the database's loaded rows become new job records for the
 * manager. Everything towards the database goes by value.
 */
class KILN_UPLOAD_EXPORT KNUploadDataSave : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KNUploadDataSave)

public:
    /// Connects itself to @p manager (which may be null for a stand-alone adapter) and starts its thread.
    explicit KNUploadDataSave(kiln_upload* manager);
    ~KNUploadDataSave() override;

Q_SIGNALS:
    void SigSaveUploadJobData(QList<kiln_upload_types::Job> jobs);
    void SigSaveUploadFileData(QList<kiln_upload_types::File> files);
    void SigDelUploadJobData(QList<kiln_upload_types::Job> jobs);
    void SigDelUploadFileData(QList<kiln_upload_types::File> files);
    /// Loaded file rows; the receiver owns the records in the tree.
    void SigLoadFileDBFinish(kiln_upload_types::FileTree files);
    /// Loaded jobs, paused and refused-submit ones first; the receiver owns them.
    void SigLoadJobsDBFinish(QList<kiln_upload_types::Job*> jobs);

public Q_SLOTS:
    /// Stores the job row (the manager's copy of its job).
    void OnSaveUploadJobDB(const kiln_upload_types::Job& job);
    void OnSaveUploadFilesDB(const QList<kiln_upload_types::File>& files);
    /// Deletes the job's row and the rows of the files it carries by value.
    void OnDelUploadJobDB(const kiln_upload_types::Job& job);
    void OnLoadJobDBFinished(const QList<kiln_upload_types::Job>& jobs);
    void OnLoadFileDBFinished(const QList<kiln_upload_types::File>& files);

private:
    kiln_upload* m_manager = nullptr;
    QThread m_thread;
};
