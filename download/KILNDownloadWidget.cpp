#include "KILNDownloadWidget.h"

#include "DownloadPageRules.h"
#include "KILNDownload.h"
#include "KILNDownloadProxy.h"
#include "KILNHeaderItem.h"
#include "KILNHeaderView.h"
#include "KILNItemWidget.h"
#include "TableWidgetItem.h"
#include "kiln_download_log.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_page_bar.h"
#include "kiln_paths.h"
#include "kiln_types.h"
#include "ui_KILNDownloadWidget.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QMenu>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidgetAction>

#include <utility>

using kiln_download::DownloadTask;
using kiln_download::FilterParam;
using W = KILNDownload;
using Page = KILNDownloadWidget;

namespace {

/// One task-table column: title, left margin, filter code (0: none), initial share, options.
struct TaskColumn
{
    const char* title;
    int leftMargin;
    int code;
    int sectionWidth;
    bool checkBox;
    bool menu;
    bool sortable;
    int contentMinWidth;
};

const TaskColumn kTaskColumns[] = {
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "project name"), 18, 6, 120, true, true, false, 0},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "task id"), 12, 4, 100, false, false, false, 0},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "scene name"), 12, 5, 120, false, false, false, 0},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "layer"), 12, 0, 120, false, false, false, 0},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "failed/remain/finished/skipped"), 12, 0, 0, false, false, false, 120},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "download status"), 12, 3, 0, false, true, false, 0},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "start time"), 12, 1, 145, false, false, true, 0},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "end time"), 12, 2, 145, false, false, true, 0},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "operator"), 12, 0, 0, false, false, false, 140},
};
const int kLayerColumn = 3;

/// Connects @p signal of the pager to one of its protected slots, named by signature.
void connectToPagerSlot(QObject* sender, const QMetaMethod& signal, kiln_page_bar* bar, const char* slot)
{
    QObject::connect(sender, signal, bar, bar->metaObject()->method(bar->metaObject()->indexOfSlot(slot)));
}

} // namespace

KILNDownloadWidget::KILNDownloadWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::KILNDownloadWidget>())
    , m_worker(new KILNDownload())
{
    m_proxy = new KILNDownloadProxy(m_worker, nullptr);
    m_ui->setupUi(this);
    init();
}

KILNDownloadWidget::~KILNDownloadWidget()
{
    // Each side's threads end before either object goes: a worker still running posted into the proxy while it was
    // being destroyed, and the proxy's thread into the worker the other way round.
    m_proxy->stopThread();
    delete m_worker;
    delete m_proxy;
    qDeleteAll(m_pageTasks);
    qCDebug(lcDownload) << "KILNDownloadWidget::~KILNDownloadWidget";
}

void KILNDownloadWidget::setLogger(int id)
{
    KILNDownload* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, id] { worker->setLogger(id); }, Qt::QueuedConnection);
}

void KILNDownloadWidget::init()
{
    initStyle();
    initConfig();
    initSplitter();
    initToolBar();
    initHeader();
    initTable();
    initPageBar();
    initService();
}

void KILNDownloadWidget::initStyle()
{
    connect(this, &Page::sigChangedSkin, this, &Page::onChangedSkin);
}

void KILNDownloadWidget::initConfig()
{
    m_customerType =
        kiln_types::getValue(QStringLiteral("kiln.general/customertype"), kiln_paths::defaultIniFile()).toInt();
}

void KILNDownloadWidget::initSplitter()
{
    m_ui->widget_file->hide();
    for (QTableWidget* table :
         {m_ui->tableWidget_file_list, m_ui->tableWidget_file_failed, m_ui->tableWidget_file_finished})
        table->hide();
}

void KILNDownloadWidget::initToolBar()
{
    m_ui->btn_open_dir->hide();
    connect(m_ui->btn_start, &QPushButton::clicked, this, &Page::onStartTask);
    connect(m_ui->btn_pause, &QPushButton::clicked, this, &Page::onPauseTask);
    connect(m_ui->btn_restart, &QPushButton::clicked, this, &Page::onReStartTask);
    connect(m_ui->btn_delete, &QPushButton::clicked, this, &Page::onRemoveTask);
    connect(m_ui->btn_priority, &QPushButton::clicked, this, &Page::onPriorTask);
    connect(m_ui->btn_search, &QPushButton::clicked, this, &Page::onSearchTask);
    connect(m_ui->lineEdit_search, &QLineEdit::returnPressed, this, &Page::onSearchTask);
}

void KILNDownloadWidget::initHeader()
{
    initTaskHeader();
    initFileHeader();
}

void KILNDownloadWidget::initTaskHeader()
{
    m_ui->widget_task_header->hide();
    QTableWidget* table = m_ui->tableWidget_tasks;
    auto* view = new KILNHeaderView(Qt::Horizontal, table);
    table->setHorizontalHeader(view);
    connect(view, &KILNHeaderView::sigSortChanged, this, &Page::onSortTask);
    view->setFixedHeight(m_taskHeaderHeight);
    view->setProperty("nSortIconHeight", 10);

    QList<KILNHeaderItem*> items;
    const int count = int(sizeof(kTaskColumns) / sizeof(kTaskColumns[0]));
    for (int i = 0; i < count; ++i) {
        const TaskColumn& column = kTaskColumns[i];
        auto* item = new KILNHeaderItem(QString::fromUtf8(column.title));
        item->setObjectName(QStringLiteral("taskHeader-%1").arg(i + 1));
        item->setLeftMargin(column.leftMargin);
        item->setRightMargin(12);
        item->setLineVisible(i != count - 1);
        item->setProperty("bHasItemWidget", true);
        if (column.checkBox)
            item->setCheckBoxVisible(true);
        if (column.menu)
            item->setMenuVisible(true);
        if (column.code)
            item->setProperty("nSFTaskType", column.code);
        if (column.sectionWidth)
            item->setProperty("sectionWidth", column.sectionWidth);
        if (column.sortable)
            item->setProperty("bSortEnabled", true);
        if (column.contentMinWidth)
            item->setContentMinWidth(column.contentMinWidth);
        if (i == count - 1)
            item->setAlignment(Qt::AlignHCenter);
        if (i == kLayerColumn)
            item->setProperty("bHidden", m_customerType != 2);
        items << item;
    }
    connect(items.at(0), &KILNHeaderItem::sigCheckedChanged, this, &Page::onAllSelectedChanged);
    connect(items.at(0), &KILNHeaderItem::sigButtonClicked, this, &Page::onProjectNameFilterMenu);
    connect(items.at(5), &KILNHeaderItem::sigButtonClicked, this, &Page::onDownStatusFilterMenu);

    table->setColumnCount(items.size());
    table->setHorizontalHeaderLabels(QVector<QString>(items.size()).toList());
    for (int i = 0; i < items.size(); ++i) {
        view->setSectionWidget(i, items.at(i));
        table->setColumnHidden(i, items.at(i)->property("bHidden").toBool());
    }
}

void KILNDownloadWidget::initTable()
{
    initTaskTable();
    initFileTable();
}

void KILNDownloadWidget::initTaskTable()
{
    QTableWidget* table = m_ui->tableWidget_tasks;
    table->setProperty("tableId", 0);
    table->setSortingEnabled(false);
    for (QScrollBar* bar : {table->horizontalScrollBar(), table->verticalScrollBar()}) {
        bar->setSingleStep(10);
        bar->setPageStep(20);
    }
    table->verticalHeader()->setDefaultSectionSize(m_taskItemHeight);
    connect(table, &QTableWidget::itemSelectionChanged, this, &Page::onSelectedChanged, Qt::UniqueConnection);
    connect(table, &QWidget::customContextMenuRequested, this, &Page::onContextMenuRequested);
}

void KILNDownloadWidget::initPageBar()
{
    m_ui->groupBox_pagebar->show();
    m_ui->groupBox_bottom_toolbar->hide();
    m_pageBar = new kiln_page_bar(m_ui->groupBox_pagebar);
    m_ui->horizontalLayout_14->addWidget(m_pageBar);
    m_pageBar->enableClear();
    m_pageBar->setCurrentPage(1, false);
    m_pageBar->setParType(2);
    connect(m_pageBar, &kiln_page_bar::clear, this, &Page::onClearAll);
    connect(m_pageBar, &kiln_page_bar::currentPageChanged, this, &Page::onCurPageChanged);
    connect(m_proxy, &KILNDownloadProxy::sigSetCountPerPage, m_pageBar, &kiln_page_bar::setPerPageNum);
    connectToPagerSlot(m_proxy, QMetaMethod::fromSignal(&KILNDownloadProxy::sigTaskCountChanged), m_pageBar,
                       "totalChanged(int)");
    connectToPagerSlot(this, QMetaMethod::fromSignal(&Page::sigChangedSkin), m_pageBar, "onChangedSkin()");
}

// The proxy joins itself to the worker in both directions; here the page's own pairs with the worker.
void KILNDownloadWidget::initService()
{
    kiln_download::registerMetaTypes();
    connect(this, &Page::sigShowPage, m_worker, &W::onShowPage);
    connect(this, &Page::sigShowTask, m_worker, &W::onShowTask);
    connect(this, &Page::sigShowFile, m_worker, &W::onShowFile);
    connect(this, &Page::sigReStartTasks, m_worker, QOverload<QList<QString>>::of(&W::onReStartTask));
    connect(this, &Page::sigStartTasks, m_worker, QOverload<QList<QString>>::of(&W::onStartTask));
    connect(this, &Page::sigPauseTasks, m_worker, QOverload<QList<QString>>::of(&W::onPauseTask));
    connect(this, &Page::sigRemoveTasks, m_worker, QOverload<QList<QString>>::of(&W::onRemoveTask));
    connect(this, &Page::sigPriorTasks, m_worker, QOverload<QList<QString>>::of(&W::onPriorTask));
    connect(this, &Page::sigClearAllTasks, m_worker, &W::onClearAllTask);
    connect(this, &Page::sigClearAllTasks, m_proxy, &KILNDownloadProxy::sigCancelAll);
    connect(this, &Page::sigStartFile, m_worker, &W::onStartFile);
    connect(this, &Page::sigAddFilterParam, m_worker, QOverload<QString, FilterParam>::of(&W::onAddFilterParam));
    connect(this, &Page::sigAddFilterParams, m_worker, QOverload<kiln_download::FilterPairs>::of(&W::onAddFilterParam));
    connect(this, &Page::sigReplaceFilterParams, m_worker, &W::onReplaceFilterParam);
    connect(this, &Page::sigRemoveFilterParam, m_worker, QOverload<QString>::of(&W::onRemoveFilterParam));
    connect(this, &Page::sigRemoveFilterParams, m_worker, QOverload<QList<QString>>::of(&W::onRemoveFilterParam));
    connect(this, &Page::sigSetSortParam, m_worker, &W::onSetSortParam);
    connectWorker();
}

void KILNDownloadWidget::connectWorker()
{
    connect(m_worker, &W::sigRemoveAutodownload, this, &Page::sigRemoveAutodownload);
    connect(m_worker, &W::sigRefreshJobs, this, &Page::sigRefreshJobs);
    connect(m_worker, &W::sigTaskCountChanged, this, &Page::onTaskCountChanged);
    connect(m_worker, &W::sigShowPage, this, &Page::onShowPage);
    connect(m_worker, &W::sigShowTask, this, &Page::onShowTask);
    connect(m_worker, &W::sigPrepareShowFile, this, &Page::onPrepareShowFile);
    connect(m_worker, &W::sigRefreshTask, this, &Page::onRefreshTask);
    connect(m_worker, &W::sigRefreshFile, this, &Page::onRefreshFile);
    connect(m_worker, &W::sigShowExistTask, this, &Page::onExistTask);
    connect(m_worker, &W::sigFailed, this, &Page::onHandlerFailed);
}

// ---------------------------------------------------------------------------------------------------------------
// Rows

KILNHeaderItem* KILNDownloadWidget::headerItem(const QTableWidget* table, int column)
{
    const QVariant value = table->property(QStringLiteral("headerWidget%1").arg(column).toUtf8().constData());
    return qobject_cast<KILNHeaderItem*>(value.value<QWidget*>());
}

void KILNDownloadWidget::clearRow(QTableWidget* table, int row)
{
    table->setRowHidden(row, true);
    for (int column = 0; column < table->columnCount(); ++column) {
        if (auto* item = dynamic_cast<TableWidgetItem*>(table->item(row, column))) {
            item->setTask(nullptr);
            item->setFile(nullptr);
        }
    }
}

// Reuses row @p row (hidden, its items cleared), fills a freshly inserted empty row, or appends a row, with one
// item per column and a cell widget where the column's header asks for one. The row stays hidden; the caller
// shows it when filled.
TableWidgetItem* KILNDownloadWidget::prepareRow(QTableWidget* table, int row)
{
    if (row >= table->rowCount()) {
        row = table->rowCount();
        table->insertRow(row);
    }
    if (table->item(row, 0)) {
        clearRow(table, row);
        return dynamic_cast<TableWidgetItem*>(table->item(row, 0));
    }
    table->setRowHidden(row, true);
    for (int column = 0; column < table->columnCount(); ++column) {
        auto* item = new TableWidgetItem(QString());
        const KILNHeaderItem* header = headerItem(table, column);
        if (header && header->property("bHasItemWidget").toBool())
            item->setCellWidget(new KILNItemWidget(item));
        item->placeInTable(table, row, column);
    }
    return dynamic_cast<TableWidgetItem*>(table->item(row, 0));
}

void KILNDownloadWidget::connectTaskCell(KILNItemWidget* widget, bool firstColumn)
{
    const auto unique = Qt::UniqueConnection;
    connect(widget, &KILNItemWidget::sigClicked, this, &Page::onItemClicked, unique);
    connect(widget, &KILNItemWidget::sigDoubleClicked, this, &Page::onItemDoubleClicked, unique);
    connect(widget, &KILNItemWidget::sigRightClicked, this, &Page::onItemRightClicked, unique);
    connect(widget, &KILNItemWidget::sigPriority, this, &Page::onPriorTask, unique);
    connect(widget, &KILNItemWidget::sigCancel, this, &Page::onRemoveTask, unique);
    if (firstColumn)
        connect(widget, &KILNItemWidget::sigSelectedChanged, this, &Page::onSelectedChanged, unique);
}

TableWidgetItem* KILNDownloadWidget::firstItemOf(const QObject* cellWidget) const
{
    const auto* widget = qobject_cast<const KILNItemWidget*>(cellWidget);
    if (!widget || !widget->item() || !widget->item()->tableWidget())
        return nullptr;
    return dynamic_cast<TableWidgetItem*>(widget->item()->tableWidget()->item(widget->item()->row(), 0));
}

void KILNDownloadWidget::onTaskCountChanged(int taskCount)
{
    m_taskCount = taskCount;
}

void KILNDownloadWidget::onShowPage(int curPage, int /*totalPage*/)
{
    const QSignalBlocker quiet(m_pageBar);
    m_pageBar->setCurrentPage(curPage, false);
}

void KILNDownloadWidget::onClearTask()
{
    QTableWidget* table = m_ui->tableWidget_tasks;
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHidden(row, true);
    for (TableWidgetItem* item : qAsConst(m_taskRows))
        clearRow(table, item->row());
    m_taskRows.clear();
    qDeleteAll(m_pageTasks);
    m_pageTasks.clear();
}

// The worker sends a page list for every change it makes (one per accepted job, when many are accepted at once):
// the lists that arrive in one turn of the event loop are drawn once, from the last.
void KILNDownloadWidget::onShowTask(QList<DownloadTask> list)
{
    m_pendingPage = list;
    if (m_pagePending)
        return;
    m_pagePending = true;
    QMetaObject::invokeMethod(this, &Page::showPendingPage, Qt::QueuedConnection);
}

void KILNDownloadWidget::showPendingPage()
{
    m_pagePending = false;
    const QList<DownloadTask> list = std::exchange(m_pendingPage, {});
    QTableWidget* table = m_ui->tableWidget_tasks;
    const QVector<DownloadTask> drawn = drawnTasks(table);
    withoutSelectionSignal([&] {
        QMap<QString, TableWidgetItem*> rows;
        for (int i = 0; i < list.size(); ++i)
            rows.insert(list.at(i).UniqueId, placeTaskInRow(table, i, list.at(i), drawn.value(i)));
        for (int row = list.size(); row < table->rowCount(); ++row)
            clearRow(table, row);
        for (auto it = m_pageTasks.begin(); it != m_pageTasks.end();) {
            if (rows.contains(it.key())) {
                ++it;
                continue;
            }
            delete it.value();
            it = m_pageTasks.erase(it);
        }
        m_taskRows = rows;
        const QList<QString> onPage = rows.keys();
        m_selection.intersect(QSet<QString>(onPage.cbegin(), onPage.cend()));
        Q_EMIT sigShowTaskPage();
        updateAllSelected();
    });
}

// What each visible row of the task table shows, by row; an empty task for a hidden row. Taken before a page is
// drawn: the copies the rows point to are overwritten while it is.
QVector<DownloadTask> KILNDownloadWidget::drawnTasks(const QTableWidget* table)
{
    QVector<DownloadTask> drawn(table->rowCount());
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto* first = dynamic_cast<const TableWidgetItem*>(table->item(row, 0));
        if (!table->isRowHidden(row) && first && first->task())
            drawn[row] = *first->task();
    }
    return drawn;
}

// Row @p row showing @p task, where it showed @p drawn. A row that already shows a task (this one, or another when a
// new job moves the page on by a row) is drawn again only in the cells whose look changes; an empty row is filled
// anew.
TableWidgetItem* KILNDownloadWidget::placeTaskInRow(QTableWidget* table, int row, const DownloadTask& task,
                                                    const DownloadTask& drawn)
{
    DownloadTask*& copy = m_pageTasks[task.UniqueId];
    if (copy)
        *copy = task;
    else
        copy = new DownloadTask(task);
    auto* first = dynamic_cast<TableWidgetItem*>(table->item(row, 0));
    if (first && !drawn.UniqueId.isEmpty()) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (auto* item = dynamic_cast<TableWidgetItem*>(table->item(row, column)))
                item->setTask(copy);
        }
        if (const int changed = KILNItemWidget::changedTaskColumns(drawn, task))
            refreshTaskRow(table, row, changed);
        if (drawn.UniqueId != task.UniqueId)
            first->setRowSelected(m_selection.contains(task.UniqueId));
        return first;
    }
    first = prepareRow(table, row);
    table->setRowHidden(row, false);
    for (int column = 0; column < table->columnCount(); ++column) {
        auto* item = dynamic_cast<TableWidgetItem*>(table->item(row, column));
        if (!item)
            continue;
        item->setTask(copy);
        item->refreshText();
        if (item->cellWidget())
            connectTaskCell(item->cellWidget(), column == 0);
    }
    if (first)
        first->setRowSelected(m_selection.contains(task.UniqueId));
    return first;
}

void KILNDownloadWidget::refreshTaskRow(QTableWidget* table, int row, int columns)
{
    for (int column = 0; column < table->columnCount(); ++column) {
        auto* item = dynamic_cast<TableWidgetItem*>(table->item(row, column));
        if (item && (columns & (1 << column)))
            item->refreshText();
    }
}

void KILNDownloadWidget::onRefreshTask(QList<DownloadTask> tasks)
{
    QTableWidget* table = m_ui->tableWidget_tasks;
    for (const DownloadTask& task : tasks) {
        // A page still to be drawn shows the newer state too.
        for (DownloadTask& pending : m_pendingPage) {
            if (pending.UniqueId == task.UniqueId)
                pending = task;
        }
        DownloadTask* copy = m_pageTasks.value(task.UniqueId);
        TableWidgetItem* first = m_taskRows.value(task.UniqueId);
        if (!copy)
            continue;
        // A refresh comes for any change of the task, most of them to fields no cell shows: only the cells that
        // show something new are drawn again.
        const int changed = KILNItemWidget::changedTaskColumns(*copy, task);
        *copy = task;
        if (first && changed)
            refreshTaskRow(table, first->row(), changed);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Selection

void KILNDownloadWidget::withoutSelectionSignal(const std::function<void()>& change)
{
    QTableWidget* table = m_ui->tableWidget_tasks;
    disconnect(table, &QTableWidget::itemSelectionChanged, this, &Page::onSelectedChanged);
    change();
    connect(table, &QTableWidget::itemSelectionChanged, this, &Page::onSelectedChanged, Qt::UniqueConnection);
}

void KILNDownloadWidget::clearSelectedRows()
{
    for (const QString& id : qAsConst(m_selection)) {
        if (TableWidgetItem* item = m_taskRows.value(id))
            item->setRowSelected(false);
    }
    m_selection.clear();
}

QList<QString> KILNDownloadWidget::selectionList() const
{
    return QList<QString>(m_selection.cbegin(), m_selection.cend());
}

void KILNDownloadWidget::onSelectedChanged()
{
    QTableWidget* table = m_ui->tableWidget_tasks;
    auto* widget = qobject_cast<KILNItemWidget*>(sender());
    withoutSelectionSignal([&] {
        if (widget) {
            TableWidgetItem* item = widget->item();
            if (!item || !item->task() || table->isRowHidden(item->row()))
                return;
            const QString id = item->task()->UniqueId;
            if (widget->isChecked()) {
                clearSelectedRows();
                item->setRowSelected(true);
                m_selection.insert(id);
            } else {
                item->setRowSelected(false);
                m_selection.remove(id);
            }
            return;
        }
        QSet<QString> selected;
        for (const QTableWidgetSelectionRange& range : table->selectedRanges()) {
            for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
                auto* item = dynamic_cast<TableWidgetItem*>(table->item(row, 0));
                if (table->isRowHidden(row) || !item || !item->task())
                    continue;
                item->setRowSelected(true);
                selected.insert(item->task()->UniqueId);
            }
        }
        for (const QString& id : qAsConst(m_selection)) {
            TableWidgetItem* item = m_taskRows.value(id);
            if (item && !selected.contains(id))
                item->setRowSelected(false);
        }
        m_selection = selected;
    });
    updateAllSelected();
}

void KILNDownloadWidget::onAllSelectedChanged(bool checked)
{
    QTableWidget* table = m_ui->tableWidget_tasks;
    withoutSelectionSignal([&] {
        if (!checked)
            m_selection.clear();
        for (int row = 0; row < m_pageTasks.size() && row < table->rowCount(); ++row) {
            auto* item = dynamic_cast<TableWidgetItem*>(table->item(row, 0));
            if (table->isRowHidden(row) || !item || !item->task())
                continue;
            item->setRowSelected(checked);
            if (checked)
                m_selection.insert(item->task()->UniqueId);
        }
    });
    updateAllSelected();
}

void KILNDownloadWidget::onItemRightClicked()
{
    TableWidgetItem* first = firstItemOf(sender());
    if (!first || !first->task() || first->tableWidget() != m_ui->tableWidget_tasks)
        return;
    withoutSelectionSignal([&] { first->setRowSelected(true); });
    m_selection.insert(first->task()->UniqueId);
    updateAllSelected();
}

void KILNDownloadWidget::updateAllSelected()
{
    KILNHeaderItem* header = headerItem(m_ui->tableWidget_tasks, 0);
    if (!header)
        return;
    header->setCheckState(m_selection.isEmpty()                      ? Qt::Unchecked
                          : m_selection.size() == m_pageTasks.size() ? Qt::Checked
                                                                     : Qt::PartiallyChecked);
}

void KILNDownloadWidget::updateButtonStatus(QWidget* container)
{
    const QStringList keys = DownloadPageRules::actionKeys();
    QList<int> statuses;
    for (const QString& id : qAsConst(m_selection)) {
        if (const DownloadTask* task = m_pageTasks.value(id))
            statuses << task->Status;
    }
    const QSet<QString> enabled = DownloadPageRules::enabledKeys(statuses);
    for (const QString& key : keys) {
        if (auto* action = container->findChild<QAction*>(QStringLiteral("act_") + key))
            action->setEnabled(enabled.contains(key));
    }
}

void KILNDownloadWidget::onItemClicked() {}

void KILNDownloadWidget::onItemDoubleClicked()
{
    auto* widget = qobject_cast<KILNItemWidget*>(sender());
    if (!widget || !widget->task() || widget->task()->UniqueId == m_fileTask.UniqueId)
        return;
    m_filePrepared = false;
    m_fileTask = *widget->task();
    m_ui->widget_file->show();
    for (QTableWidget* table :
         {m_ui->tableWidget_file_list, m_ui->tableWidget_file_failed, m_ui->tableWidget_file_finished})
        table->show();
    Q_EMIT sigShowFile(m_fileTask.UniqueId);
}
