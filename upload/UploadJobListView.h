#pragma once

#include "kiln_upload_export.h"

#include <QList>
#include <QString>
#include <QVariant>

#include "kiln_upload_types.h"

/**
 * How the upload page sees the manager's job list: the project and status filters, the search (which keeps its
 * own list of matches, in job-list order), a sorted copy, and one page of it at a time. It never owns the jobs:
 * the manager passes its job list in and removes a job from here before it lets the job go.
 */
class KILN_UPLOAD_EXPORT UploadJobListView
{
public:
    using Job = kiln_upload_types::Job;

    /// The job table's filter columns, as the header reports them.
    enum FilterColumn { ProjectColumn = 1, StatusColumn = 4 };
    static constexpr int DefaultPageSize = 20;

    /**
     * Column 1: an empty text removes the project filter, any other text sets it; column 4: -1 removes the
     * status filter, any other value sets it. @return false for any other column (nothing changes).
     */
    bool setFilter(int column, const QVariant& value);
    bool hasProjectFilter() const { return !m_project.isEmpty(); }
    bool hasStatusFilter() const { return m_status >= 0; }
    int statusFilter() const { return m_status; }

    /// Whether a job in @p status passes the status filter @p filter: 6 takes 8 as well, 0 takes 10.
    static bool statusPasses(int filter, int status);
    /// Whether the job's name or project name contains @p part, ignoring case.
    static bool matchesSearch(const Job& job, const QString& part);

    /**
     * An empty text ends the search (the job list is the base again). Otherwise the matches become the base:
     * the text is split at commas, empty parts are skipped, a job matching any part is taken once, in order.
     */
    void search(const QString& text, const QList<Job*>& jobs);
    /// Sorts the current base into the view; text keys compare case-sensitively.
    void sort(bool descending, kiln_upload_types::SortType key, const QList<Job*>& jobs);
    /// Whether the search or sort result replaces the job list as the base.
    bool hasView() const { return m_hasView; }
    /// A job that leaves the manager leaves the view too.
    void forget(const Job* job);

    /// The base (the view or @p jobs) through the filters, in order.
    QList<Job*> filtered(const QList<Job*>& jobs) const;
    /// Applies only the filters to @p jobs.
    QList<Job*> applyFilters(const QList<Job*>& jobs) const;

    void setPageSize(int rows);
    int pageSize() const { return m_pageSize; }
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    /// At most a page size of @p filteredJobs from (page - 1) x page size; empty past the end.
    QList<Job*> page(const QList<Job*>& filteredJobs, int page) const;
    /// The filtered count over the page size, rounded up, at least 1.
    int pageCount(int filteredCount) const;

private:
    bool passes(const Job& job) const;

    QString m_project;
    int m_status = -1;
    QList<Job*> m_view;
    bool m_hasView = false;
    int m_pageSize = DefaultPageSize;
    int m_currentPage = 1;
};
