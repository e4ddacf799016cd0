// Filters, sort and paging of the download worker.

#include "KILNDownload.h"

#include "DownloadTaskOrder.h"

using kiln_download::DownloadTask;
using kiln_download::FilterParam;

namespace {

const int kDefaultRows = 50;
const int kMaxRows = 200;

} // namespace

void KILNDownload::sortTasks()
{
    const QSet<QString> sorted(m_sorted.cbegin(), m_sorted.cend());
    for (auto it = m_tasks.constBegin(); it != m_tasks.constEnd(); ++it) {
        if (!sorted.contains(it.key()))
            DownloadTaskOrder::insertSorted(m_sorted, it.key(), m_tasks, m_sort);
    }
}

void KILNDownload::filterTasks()
{
    m_filtered.clear();
    if (m_filters.isEmpty()) {
        m_filtered.assign(m_sorted);
        return;
    }
    for (const QString& key : qAsConst(m_sorted)) {
        const auto task = m_tasks.constFind(key);
        if (task != m_tasks.constEnd() && DownloadTaskOrder::passes(*task, m_filters))
            m_filtered.append(key);
    }
}

QList<DownloadTask> KILNDownload::tasksForKeys(const QList<QString>& keys) const
{
    QList<DownloadTask> tasks;
    for (const QString& key : keys) {
        const auto task = m_tasks.constFind(key);
        if (task != m_tasks.constEnd())
            tasks << *task;
    }
    return tasks;
}

bool KILNDownload::sortKeyChanged(const DownloadTask& before, const DownloadTask& after) const
{
    return (m_sort.column == 1 && before.BeginTime != after.BeginTime)
           || (m_sort.column == 2 && before.EndTime != after.EndTime);
}

void KILNDownload::refreshView()
{
    sortTasks();
    filterTasks();
    onShowPage(m_curPage);
    onShowTask();
}

void KILNDownload::onSetNumPerPage(int num)
{
    m_rowsPerPage = num >= 1 && num <= kMaxRows ? num : kDefaultRows;
    onShowPage(m_curPage);
    onShowTask();
}

void KILNDownload::onShowPage(int curPage)
{
    m_pageCount = qMax(1, (m_filtered.size() + m_rowsPerPage - 1) / m_rowsPerPage);
    m_curPage = qBound(1, curPage, m_pageCount);
    Q_EMIT sigTaskCountChanged(m_filtered.size());
    QMutexLocker lock(&m_cacheMutex);
    m_cache.pendingPage = m_curPage;
    m_cache.pendingPageCount = m_pageCount;
}

void KILNDownload::onShowTask()
{
    const int start = (m_curPage - 1) * m_rowsPerPage;
    QList<QString> keys;
    // A key whose task is gone leaves the list; the next key then takes its index.
    for (int i = 0; i < m_rowsPerPage && start + i < m_filtered.size();) {
        const QString key = m_filtered.at(start + i);
        if (m_tasks.contains(key)) {
            keys << key;
            ++i;
        } else {
            m_filtered.removeAt(start + i);
        }
    }
    {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.pageKeys = keys;
        m_cache.pageListFlag = true;
        m_cache.shownKeys = keys;
    }
    Q_EMIT sigShowTask(tasksForKeys(keys));
}

void KILNDownload::onShowFile(QString uId)
{
    bool load = false;
    {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.fileViewKey = uId;
        m_cache.fileViewFlag = true;
        load = !uId.isEmpty() && !m_files.contains(uId);
    }
    if (load)
        loadTaskFile({uId});
}

void KILNDownload::onSetSortParam(kiln_download::SortParam param)
{
    m_sort = param;
    m_sorted.clear();
    sortTasks();
    filterTasks();
    onShowPage(m_curPage);
    onShowTask();
}

void KILNDownload::onAddFilterParam(QString key, FilterParam param)
{
    m_filters.insert(key, param);
    refreshView();
}

void KILNDownload::onAddFilterParam(QList<QPair<QString, FilterParam>> params)
{
    for (const auto& pair : params)
        m_filters.insert(pair.first, pair.second);
    refreshView();
}

void KILNDownload::onReplaceFilterParam(QList<QString> keys, QList<QPair<QString, FilterParam>> params)
{
    for (const QString& key : keys)
        m_filters.remove(key);
    for (const auto& pair : params)
        m_filters.insert(pair.first, pair.second);
    refreshView();
}

void KILNDownload::onRemoveFilterParam(QString key)
{
    m_filters.remove(key);
    refreshView();
}

void KILNDownload::onRemoveFilterParam(QList<QString> keys)
{
    for (const QString& key : keys)
        m_filters.remove(key);
    refreshView();
}
