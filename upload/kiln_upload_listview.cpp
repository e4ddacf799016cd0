// The upload manager's list views for the page: filters, search, sort, paging, counts and one job's files.
#include "kiln_upload.h"

#include "UploadJobTally.h"
#include "kiln_log.h"

#include <algorithm>

using namespace kiln_upload_types;

namespace {

const int kProjectColumn = 1;
const int kStatusColumn = 4;

/// The statuses a status filter value stands for.
bool matchesStatus(int status, int filter)
{
    if (filter == Finished)
        return status == Finished || status == FinishedNotSubmitted;
    if (filter == Waiting)
        return status == Waiting || status == CheckingFiles;
    return status == filter;
}

} // namespace

void kiln_upload::FilterJobs(QList<Job*> in, QList<Job*>& out)
{
    const bool byProject = m_filters.contains(kProjectColumn);
    const bool byStatus = m_filters.contains(kStatusColumn);
    if (!byProject && !byStatus) {
        out = in;
        return;
    }
    const QString project = m_filters.value(kProjectColumn).toString();
    const int status = m_filters.value(kStatusColumn).toInt();
    out.clear();
    for (Job* job : qAsConst(in)) {
        if (byProject && job->ProjId != project)
            continue;
        if (byStatus && !matchesStatus(job->JobStatus, status))
            continue;
        out.append(job);
    }
}

void kiln_upload::GetFilterJobs(QList<Job*>& out)
{
    FilterJobs(m_viewActive ? m_viewJobs : m_jobs, out);
}

bool kiln_upload::IsMatchSearchCondition(Job* job, QString part)
{
    return job->JobName.contains(part, Qt::CaseInsensitive) || job->ProjName.contains(part, Qt::CaseInsensitive);
}

int kiln_upload::pageCount()
{
    QList<Job*> filtered;
    GetFilterJobs(filtered);
    return qMax(1, (filtered.size() + m_pageSize - 1) / m_pageSize);
}

void kiln_upload::OnJobFilterResponse(int column, QVariant value)
{
    Q_EMIT SigClearUploadDetails({});
    if (column == kProjectColumn) {
        if (value.toString().isEmpty())
            m_filters.remove(kProjectColumn);
        else
            m_filters.insert(kProjectColumn, value.toString());
    } else if (column == kStatusColumn) {
        if (value.toInt() == -1)
            m_filters.remove(kStatusColumn);
        else
            m_filters.insert(kStatusColumn, value.toInt());
    }
    OnShowUploadJobsAccordingPage(1);
}

void kiln_upload::OnSearch(QString strSearch)
{
    Q_EMIT SigClearUploadDetails({});
    m_viewJobs.clear();
    if (strSearch.isEmpty()) {
        m_viewActive = false;
        Q_EMIT SigTotalCountChanged(m_jobs.size());
        Q_EMIT SigFilterTotalCountChanged(m_jobs.size());
    } else {
        m_viewActive = true;
        const QStringList parts = strSearch.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (Job* job : qAsConst(m_jobs)) {
            const bool matches = std::any_of(parts.cbegin(), parts.cend(),
                                             [&](const QString& p) { return IsMatchSearchCondition(job, p); });
            if (matches)
                m_viewJobs.append(job);
        }
        Q_EMIT SigFilterTotalCountChanged(m_viewJobs.size());
    }
    OnShowUploadJobsAccordingPage(1);
}

void kiln_upload::OnJobSortResponse(bool bDesc, SortType type)
{
    QList<Job*> sorted = m_viewActive ? m_viewJobs : m_jobs;
    const auto less = [type](const Job* a, const Job* b) {
        switch (type) {
        case SortProjName:
            return a->ProjName < b->ProjName;
        case SortJobName:
            return a->JobName < b->JobName;
        case SortJobStatus:
            return a->JobStatus < b->JobStatus;
        case SortJobTime:
            return a->JobTime < b->JobTime;
        }
        return false;
    };
    if (bDesc)
        std::stable_sort(sorted.begin(), sorted.end(), [&less](const Job* a, const Job* b) { return less(b, a); });
    else
        std::stable_sort(sorted.begin(), sorted.end(), less);
    m_viewJobs = sorted;
    m_viewActive = true;
}

void kiln_upload::OnShowUploadJobsAccordingPage(int nPage)
{
    m_currentPage = nPage;
    QList<Job*> filtered;
    GetFilterJobs(filtered);
    Q_EMIT SigFilterTotalCountChanged(filtered.size());
    QList<Job> page;
    const int from = (nPage - 1) * m_pageSize;
    for (int i = qMax(0, from); i < filtered.size() && i < from + m_pageSize; ++i)
        page.append(detachedCopy(*filtered.at(i), false));
    Q_EMIT SigUploadJobUpdate(page, nPage);
}

void kiln_upload::UpdateCount()
{
    QList<Job*> filtered;
    GetFilterJobs(filtered);
    Q_EMIT SigTotalCountChanged(m_jobs.size());
    Q_EMIT SigFilterTotalCountChanged(filtered.size());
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
    UploadJobTally::recount(*job);
    Q_EMIT SigUploadJobFiles(others, failed, finished, detachedCopy(*job, false));
}
