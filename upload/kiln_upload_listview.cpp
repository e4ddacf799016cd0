// The upload manager's list operations for the page: filters, search, sort, paging, counts and one job's files.
// The rules themselves are the list view's; here they meet the manager's job list and signals.
#include "kiln_upload.h"

#include "kiln_log.h"

using namespace kiln_upload_types;

QList<Job*> kiln_upload::filteredJobs() const
{
    return m_listView.filtered(m_jobs);
}

void kiln_upload::FilterJobs(QList<Job*> in, QList<Job*>& out)
{
    out = m_listView.applyFilters(in);
}

void kiln_upload::GetFilterJobs(QList<Job*>& out)
{
    out = filteredJobs();
}

bool kiln_upload::IsMatchSearchCondition(Job* job, QString part)
{
    return UploadJobListView::matchesSearch(*job, part);
}

void kiln_upload::OnJobFilterResponse(int column, QVariant value)
{
    Q_EMIT SigClearUploadDetails({});
    m_listView.setFilter(column, value);
    OnShowUploadJobsAccordingPage(1);
}

void kiln_upload::OnSearch(QString strSearch)
{
    Q_EMIT SigClearUploadDetails({});
    m_listView.search(strSearch, m_jobs);
    if (strSearch.isEmpty()) {
        Q_EMIT SigTotalCountChanged(m_jobs.size());
        Q_EMIT SigFilterTotalCountChanged(m_jobs.size());
    } else {
        Q_EMIT SigFilterTotalCountChanged(m_listView.filtered(m_jobs).size());
    }
    OnShowUploadJobsAccordingPage(1);
}

void kiln_upload::OnJobSortResponse(bool bDesc, SortType type)
{
    m_listView.sort(bDesc, type, m_jobs);
}

void kiln_upload::OnShowUploadJobsAccordingPage(int nPage)
{
    m_listView.setCurrentPage(nPage);
    const QList<Job*> filtered = filteredJobs();
    Q_EMIT SigFilterTotalCountChanged(filtered.size());
    QList<Job> page;
    for (const Job* job : m_listView.page(filtered, nPage))
        page.append(detachedCopy(*job, false));
    Q_EMIT SigUploadJobUpdate(page, nPage);
}

void kiln_upload::UpdateCount()
{
    Q_EMIT SigTotalCountChanged(m_jobs.size());
    Q_EMIT SigFilterTotalCountChanged(filteredJobs().size());
}

void kiln_upload::OnReqUploadJobFiles(QString strJobId)
{
    log(QStringLiteral("OnReqUploadJobFiles job:%1").arg(strJobId), KILN_LOG_HERE);
    Job* job = jobOf(strJobId);
    if (strJobId.isEmpty() || !job)
        return;
    QList<File> others;
    QList<File> failed;
    QList<File> finished;
    for (const File* file : qAsConst(job->JobFiles)) {
        if (file->FileStatus == Failed)
            failed.append(*file);
        else if (file->FileStatus == Finished)
            finished.append(*file);
        else
            others.append(*file);
    }
    job->JobFinishCount = finished.size();
    Q_EMIT SigUploadJobFiles(others, failed, finished, detachedCopy(*job, false));
}
