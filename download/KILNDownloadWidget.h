#pragma once

#include "kiln_download_export.h"
#include "kiln_download_params.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class KILNDownload;
class KILNDownloadProxy;
class KILNHeaderItem;
class KILNItemWidget;
class TableWidgetItem;
class kiln_page_bar;
class QMenu;
class QTableWidget;

namespace Ui {
class KILNDownloadWidget;
}

/**
 * The download page: the download tasks one page at a time, with tool bar, search, column filters, sort, pager and
 * context menus, and below them the file pane with the output files of one task in three tabs. The page owns the
 * worker (on its own thread) and the proxy, the only object the rest of the client talks to; it holds no task
 * logic of its own: it asks the worker for pages, sends commands as signals and draws what the worker reports.
 */
class KILN_DOWNLOAD_EXPORT KILNDownloadWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KILNDownloadWidget)
    Q_PROPERTY(int taskHeaderHeight READ taskHeaderHeight WRITE setTaskHeaderHeight)
    Q_PROPERTY(int fileHeaderHeight READ fileHeaderHeight WRITE setFileHeaderHeight)
    Q_PROPERTY(int taskItemHeight READ taskItemHeight WRITE setTaskItemHeight)
    Q_PROPERTY(int fileItemHeight READ fileItemHeight WRITE setFileItemHeight)
    Q_PROPERTY(QString headerMargin READ headerMargin WRITE setHeaderMargin)

public:
    /// File rows filled before the list is scrolled.
    static const int fileNumInitPage = 25;

    explicit KILNDownloadWidget(QWidget* parent = nullptr);
    ~KILNDownloadWidget() override;

    KILNDownloadProxy* proxy() const { return m_proxy; }
    /// The worker, for tests that shorten its intervals.
    KILNDownload* worker() const { return m_worker; }
    void setLogger(int id);

    int taskHeaderHeight() const { return m_taskHeaderHeight; }
    void setTaskHeaderHeight(int height) { m_taskHeaderHeight = height; }
    int fileHeaderHeight() const { return m_fileHeaderHeight; }
    void setFileHeaderHeight(int height) { m_fileHeaderHeight = height; }
    int taskItemHeight() const { return m_taskItemHeight; }
    void setTaskItemHeight(int height) { m_taskItemHeight = height; }
    int fileItemHeight() const { return m_fileItemHeight; }
    void setFileItemHeight(int height) { m_fileItemHeight = height; }
    QString headerMargin() const;
    /// Text that is not a JSON object clears every margin override.
    void setHeaderMargin(const QString& json);

    /// The ids of the checked tasks of the page (for tests and the main window's diagnostics).
    QSet<QString> selectedTasks() const { return m_selection; }

Q_SIGNALS:
    void sigChangedSkin();
    void sigShowTaskPage();
    void sigShowFilePage();
    void sigShowPage(int page);
    void sigShowTask();
    void sigFileCountShow();
    void sigFileShow();
    void sigShowFile(QString uId);
    void sigReStartTasks(QList<QString> list);
    void sigStartTasks(QList<QString> list);
    void sigPauseTasks(QList<QString> list);
    void sigRemoveTasks(QList<QString> list);
    void sigPriorTasks(QList<QString> list);
    void sigClearAllTasks();
    void sigStartFile(QString uId, QList<QString> fileIds);
    void sigAddFilterParam(QString key, kiln_download::FilterParam param);
    void sigAddFilterParams(QList<QPair<QString, kiln_download::FilterParam>> params);
    void sigReplaceFilterParams(QList<QString> keys, QList<QPair<QString, kiln_download::FilterParam>> params);
    void sigRemoveFilterParam(QString key);
    void sigRemoveFilterParams(QList<QString> keys);
    void sigSetSortParam(kiln_download::SortParam param);
    void sigRemoveAutodownload(QString jobId, QVariantList data);
    void sigRefreshJobs();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    // Style.
    void onChangedSkin();
    void onUpdateStyle();
    // Worker reports.
    void onTaskCountChanged(int taskCount);
    void onShowPage(int curPage, int totalPage);
    void onShowTask(QList<kiln_download::DownloadTask> list);
    void onRefreshTask(QList<kiln_download::DownloadTask> tasks);
    void onExistTask(QList<QString> list);
    void onHandlerFailed(QVariantMap data);
    // Task commands.
    void onStartTask();
    void onPauseTask();
    void onReStartTask();
    void onRemoveTask();
    void onPriorTask();
    void onClearAll();
    // Filtering, sort and paging.
    void onSearchTask();
    void onFilterTask(bool checked);
    void onProjectNameFilterMenu();
    void onDownStatusFilterMenu();
    void onSortTask(int index, int order);
    void onCurPageChanged(int page);
    // Rows.
    void onItemClicked();
    void onItemDoubleClicked();
    void onItemRightClicked();
    void onSelectedChanged();
    void onAllSelectedChanged(bool checked);
    void onContextMenuRequested(const QPoint& p);
    void onClearTask();
    void onChangeLanguage();
    // The file pane.
    void onPrepareShowFile(QString uId, QMap<int, QList<QString>> fileIds,
                           QMap<QString, kiln_download::DownloadFile> files);
    void onRefreshFile(QString uId, QMap<int, QList<QString>> fileIds, QList<QString> fileIdList,
                       QMap<QString, kiln_download::DownloadFile> files);
    void onHandleFileIds();
    void onShowFile();
    void onClearFileItem();
    void onClearFile();
    void onFileScroll(int value);
    void onTabPageChanged();
    void onFileWidgetClosed();
    void onStartFile();
    void onRefreshFileCount();
    void onShowFileCloseButton();

private:
    void init();
    void initStyle();
    void initConfig();
    void initSplitter();
    void initToolBar();
    void initHeader();
    void initTaskHeader();
    void initFileHeader();
    void initFileListHeader();
    void initFileFailedHeader();
    void initFileFinishedHeader();
    void initTable();
    void initTaskTable();
    void initFileTable();
    void initPageBar();
    void initService();
    void connectWorker();

    // Rows of the tables.
    static KILNHeaderItem* headerItem(const QTableWidget* table, int column);
    TableWidgetItem* prepareRow(QTableWidget* table, int row);
    void clearRow(QTableWidget* table, int row);
    void connectTaskCell(KILNItemWidget* widget, bool firstColumn);
    TableWidgetItem* firstItemOf(const QObject* cellWidget) const;
    QList<QString> selectionList() const;
    void updateAllSelected();
    void updateButtonStatus(QWidget* container);
    void withoutSelectionSignal(const std::function<void()>& change);
    void clearSelectedRows();
    bool confirm(const QString& text);
    void notify(const QString& text);
    void clearCurrentFileTask();
    QMenu* taskMenu(const QPoint& p);
    QMenu* failedMenu();
    void popupFilterMenu(QMenu* menu, int code, bool matched);
    void showDiagnostics(const QPoint& p);

    // The file pane.
    QTableWidget* fileTableWidget(int index) const;
    QList<QString>* tabIds(int index);
    void fillFileRow(QTableWidget* table, int row, const QString& fileId);
    void placeEnteringFile(QTableWidget* table, const QList<QString>& ids, int position);
    void refreshFilesIncrementally(QTableWidget* table, const QList<QString>& changed,
                                   const QMap<QString, kiln_download::DownloadFile>& files);
    void rebuildFiles(QTableWidget* table, const QMap<int, QList<QString>>& fileIds, const QList<QString>& changed,
                      const QMap<QString, kiln_download::DownloadFile>& files);
    void showTaskRow(QTableWidget* table);
    void showPendingPage();
    static QVector<kiln_download::DownloadTask> drawnTasks(const QTableWidget* table);
    TableWidgetItem* placeTaskInRow(QTableWidget* table, int row, const kiln_download::DownloadTask& task,
                                    const kiln_download::DownloadTask& drawn);
    /// Draws again the cells of row @p row in @p columns (bit n for column n).
    void refreshTaskRow(QTableWidget* table, int row, int columns);

    const std::unique_ptr<Ui::KILNDownloadWidget> m_ui;
    KILNDownload* m_worker = nullptr;
    KILNDownloadProxy* m_proxy = nullptr;
    int m_taskCount = 0;
    kiln_page_bar* m_pageBar = nullptr;
    QSet<QString> m_searchKeys;
    QMap<int, QVariant> m_filterValues;
    QMap<QString, kiln_download::DownloadTask*> m_pageTasks;
    QList<kiln_download::DownloadTask> m_pendingPage; ///< the last page list, drawn once its turn has ended
    bool m_pagePending = false;
    QMap<QString, TableWidgetItem*> m_taskRows;
    QSet<QString> m_selection;

    // The file pane.
    kiln_download::DownloadTask m_fileTask;
    bool m_filePrepared = false;
    QMap<int, QList<QString>> m_fileIds;
    QMap<QString, kiln_download::DownloadFile> m_files;
    QList<QString> m_listIds, m_failedIds, m_finishedIds;
    QMap<QString, TableWidgetItem*> m_shownRows;

    int m_customerType = 0;
    int m_taskHeaderHeight = 40;
    int m_fileHeaderHeight = 40;
    int m_taskItemHeight = 40;
    int m_fileItemHeight = 40;
    QJsonObject m_headerMargin;
};
