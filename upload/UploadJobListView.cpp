#include "UploadJobListView.h"

#include <algorithm>

namespace {

using Job = kiln_upload_types::Job;

/// Orders two jobs by one sort key; ties keep the list order (stable sort).
bool less(const Job& a, const Job& b, kiln_upload_types::SortType key)
{
    switch (key) {
    case kiln_upload_types::SortProjName:
        return a.ProjName < b.ProjName;
    case kiln_upload_types::SortJobName:
        return a.JobName < b.JobName;
    case kiln_upload_types::SortJobStatus:
        return a.JobStatus < b.JobStatus;
    case kiln_upload_types::SortJobTime:
        return a.JobTime < b.JobTime;
    }
    return false;
}

} // namespace

bool UploadJobListView::setFilter(int column, const QVariant& value)
{
    if (column == ProjectColumn) {
        m_project = value.toString();
        return true;
    }
    if (column == StatusColumn) {
        bool ok = false;
        const int status = value.toInt(&ok);
        m_status = ok && status >= 0 ? status : -1;
        return true;
    }
    return false;
}

bool UploadJobListView::statusPasses(int filter, int status)
{
    if (filter == kiln_upload_types::Finished)
        return status == kiln_upload_types::Finished || status == kiln_upload_types::FinishedNotSubmitted;
    if (filter == kiln_upload_types::Waiting)
        return status == kiln_upload_types::Waiting || status == kiln_upload_types::CheckingFiles;
    return status == filter;
}

bool UploadJobListView::matchesSearch(const Job& job, const QString& part)
{
    return job.JobName.contains(part, Qt::CaseInsensitive) || job.ProjName.contains(part, Qt::CaseInsensitive);
}

void UploadJobListView::search(const QString& text, const QList<Job*>& jobs)
{
    m_view.clear();
    if (text.isEmpty()) {
        m_hasView = false;
        return;
    }
    m_hasView = true;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (Job* job : jobs) {
        const bool matches =
            std::any_of(parts.cbegin(), parts.cend(), [job](const QString& part) { return matchesSearch(*job, part); });
        if (matches)
            m_view << job;
    }
}

void UploadJobListView::sort(bool descending, kiln_upload_types::SortType key, const QList<Job*>& jobs)
{
    QList<Job*> sorted = m_hasView ? m_view : jobs;
    std::stable_sort(sorted.begin(), sorted.end(), [descending, key](const Job* a, const Job* b) {
        return descending ? less(*b, *a, key) : less(*a, *b, key);
    });
    m_view = sorted;
    m_hasView = true;
}

void UploadJobListView::forget(const Job* job)
{
    m_view.removeAll(const_cast<Job*>(job));
}

bool UploadJobListView::passes(const Job& job) const
{
    if (hasProjectFilter() && job.ProjId != m_project)
        return false;
    return !hasStatusFilter() || statusPasses(m_status, job.JobStatus);
}

QList<UploadJobListView::Job*> UploadJobListView::applyFilters(const QList<Job*>& jobs) const
{
    if (!hasProjectFilter() && !hasStatusFilter())
        return jobs;
    QList<Job*> result;
    for (Job* job : jobs) {
        if (passes(*job))
            result << job;
    }
    return result;
}

QList<UploadJobListView::Job*> UploadJobListView::filtered(const QList<Job*>& jobs) const
{
    return applyFilters(m_hasView ? m_view : jobs);
}

void UploadJobListView::setPageSize(int rows)
{
    // The pager divides by it: a missing or broken setting keeps the default.
    m_pageSize = rows >= 1 ? rows : DefaultPageSize;
}

QList<UploadJobListView::Job*> UploadJobListView::page(const QList<Job*>& filteredJobs, int page) const
{
    const int first = (page - 1) * m_pageSize;
    if (page < 1 || first >= filteredJobs.size())
        return {};
    return filteredJobs.mid(first, m_pageSize);
}

int UploadJobListView::pageCount(int filteredCount) const
{
    return qMax(1, (filteredCount + m_pageSize - 1) / m_pageSize);
}
