#include "KNUploadDataSave.h"

#include "kiln_upload.h"

using namespace kiln_upload_types;

KNUploadDataSave::KNUploadDataSave(kiln_upload* manager)
    : m_manager(manager)
{
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
    if (!m_manager)
        return;
    connect(this, &KNUploadDataSave::SigLoadJobsDBFinish, m_manager, &kiln_upload::OnLoadJobDBFinish);
    connect(this, &KNUploadDataSave::SigLoadFileDBFinish, m_manager, &kiln_upload::OnLoadFileDBFinish);
    connect(m_manager, &kiln_upload::SigSaveUploadJobDB, this, &KNUploadDataSave::OnSaveUploadJobDB);
    connect(m_manager, &kiln_upload::SigDelUploadJobDB, this, &KNUploadDataSave::OnDelUploadJobDB);
}

KNUploadDataSave::~KNUploadDataSave()
{
    m_thread.quit();
    m_thread.wait();
}

void KNUploadDataSave::OnSaveUploadJobDB(const Job& job)
{
    if (job.JobId.isEmpty())
        return;
    Q_EMIT SigSaveUploadJobData({detachedCopy(job, false)});
}

void KNUploadDataSave::OnSaveUploadFilesDB(const QList<File>& files)
{
    if (files.isEmpty())
        return;
    Q_EMIT SigSaveUploadFileData(files);
}

void KNUploadDataSave::OnDelUploadJobDB(const Job& job)
{
    if (job.JobId.isEmpty())
        return;
    Q_EMIT SigDelUploadJobData({detachedCopy(job, false)});
    Q_EMIT SigDelUploadFileData(job.JobFileCopies);
}

void KNUploadDataSave::OnLoadJobDBFinished(const QList<Job>& jobs)
{
    if (jobs.isEmpty())
        return;
    QList<Job*> loaded;
    for (const Job& stored : jobs) {
        Job* job = new Job(detachedCopy(stored, false));
        // Paused jobs and refused submits keep their status and go ahead of the rest, which are checked again.
        if (job->JobStatus == FinishedNotSubmitted || job->JobStatus == Paused) {
            loaded.prepend(job);
        } else {
            job->JobStatus = WaitForCheck;
            loaded.append(job);
        }
    }
    Q_EMIT SigLoadJobsDBFinish(loaded);
}

void KNUploadDataSave::OnLoadFileDBFinished(const QList<File>& files)
{
    if (files.isEmpty())
        return;
    FileTree tree;
    for (const File& file : files) {
        QMap<QString, File*>& ofJob = tree[file.JobId];
        if (!ofJob.contains(file.FileId))
            ofJob.insert(file.FileId, new File(file));
    }
    Q_EMIT SigLoadFileDBFinish(tree);
}
