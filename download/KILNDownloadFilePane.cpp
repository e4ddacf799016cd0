// The download page's file pane: the output files of one task in three tabs, filled lazily.

#include "KILNDownloadWidget.h"

#include "KILNHeaderItem.h"
#include "KILNItemWidget.h"
#include "KILNTableHeader.h"
#include "TableWidgetItem.h"
#include "ui_KILNDownloadWidget.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

using kiln_download::DownloadFile;
using Page = KILNDownloadWidget;

namespace {

/// One file-table column: title, initial share (0: none), content minimum (0: none), cell widget.
struct FileColumn
{
    const char* title;
    int sectionWidth;
    int contentMinWidth;
    bool itemWidget;
};

const char kName[] = QT_TRANSLATE_NOOP("KILNDownloadWidget", "name");
const char kProgress[] = QT_TRANSLATE_NOOP("KILNDownloadWidget", "download progress");
const char kTime[] = QT_TRANSLATE_NOOP("KILNDownloadWidget", "time");

const QList<FileColumn> kListColumns = {
    {kName, 450, 0, true},
    {kProgress, 160, 120, true},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "download status"), 100, 0, true},
    {kTime, 145, 0, false},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "rate"), 0, 80, false},
};
const QList<FileColumn> kFailedColumns = {
    {kName, 450, 0, true},  {kProgress, 160, 120, true},
    {kTime, 145, 0, false}, {QT_TRANSLATE_NOOP("KILNDownloadWidget", "failed reason"), 200, 0, false},
    {"", 0, 100, true},
};
const QList<FileColumn> kFinishedColumns = {
    {kName, 450, 0, true},
    {kTime, 145, 0, false},
    {QT_TRANSLATE_NOOP("KILNDownloadWidget", "size"), 0, 80, false},
};

/// The tab titles, which are also the tables' "name".
const char* const kTabNames[] = {QT_TRANSLATE_NOOP("KILNDownloadWidget", "download list"),
                                 QT_TRANSLATE_NOOP("KILNDownloadWidget", "download failed"),
                                 QT_TRANSLATE_NOOP("KILNDownloadWidget", "download finished")};

/// The statuses of the list tab, in the order their groups are shown.
const int kListStatuses[] = {kiln_download::Downloading, kiln_download::Checking, kiln_download::Connecting,
                             kiln_download::Paused, kiln_download::Waiting};

void buildFileHeader(Page* page, QTableWidget* table, QWidget* container, const QString& prefix,
                     const QList<FileColumn>& columns, int height)
{
    auto* strip = new KILNTableHeader(table);
    strip->setCloseVisible(true);
    table->horizontalHeader()->hide();
    container->setFixedHeight(height);
    container->layout()->addWidget(strip);
    QObject::connect(strip, &KILNTableHeader::sigClose, page,
                     [page] { QMetaObject::invokeMethod(page, "onFileWidgetClosed"); });
    strip->setProperty("nSortIconHeight", 6);
    table->setColumnCount(columns.size());
    table->setHorizontalHeaderLabels(QVector<QString>(columns.size()).toList());
    for (int i = 0; i < columns.size(); ++i) {
        const FileColumn& column = columns.at(i);
        auto* item = new KILNHeaderItem(QString::fromUtf8(column.title));
        item->setObjectName(QStringLiteral("%1Header-%2").arg(prefix).arg(i + 1));
        item->setLeftMargin(i == 0 ? 18 : 12);
        item->setRightMargin(12);
        item->setLineVisible(i != columns.size() - 1);
        item->setProperty("bHasItemWidget", column.itemWidget);
        if (column.sectionWidth)
            item->setProperty("sectionWidth", column.sectionWidth);
        if (column.contentMinWidth)
            item->setContentMinWidth(column.contentMinWidth);
        strip->setSectionWidget(i, item);
    }
}

} // namespace

void KILNDownloadWidget::initFileHeader()
{
    initFileListHeader();
    initFileFailedHeader();
    initFileFinishedHeader();
}

void KILNDownloadWidget::initFileListHeader()
{
    m_ui->btn_close->hide();
    buildFileHeader(this, m_ui->tableWidget_file_list, m_ui->widget_filelist_header, QStringLiteral("fileList"),
                    kListColumns, m_fileHeaderHeight);
}

void KILNDownloadWidget::initFileFailedHeader()
{
    buildFileHeader(this, m_ui->tableWidget_file_failed, m_ui->widget_filefailed_header, QStringLiteral("fileFailed"),
                    kFailedColumns, m_fileHeaderHeight);
}

void KILNDownloadWidget::initFileFinishedHeader()
{
    buildFileHeader(this, m_ui->tableWidget_file_finished, m_ui->widget_filefinished_header,
                    QStringLiteral("fileFinished"), kFinishedColumns, m_fileHeaderHeight);
}

void KILNDownloadWidget::initFileTable()
{
    m_ui->horizontalLayout_12->removeWidget(m_ui->btn_close);
    connect(m_ui->btn_close, &QPushButton::clicked, this, &Page::onFileWidgetClosed);
    connect(m_ui->tabWidget_download_file, &QTabWidget::currentChanged, this, &Page::onTabPageChanged);
    connect(m_ui->tabWidget_download_file, &QTabWidget::currentChanged, this, &Page::onShowFileCloseButton,
            Qt::QueuedConnection);
    connect(this, &Page::sigShowFilePage, this, &Page::onShowFileCloseButton, Qt::QueuedConnection);
    connect(this, &Page::sigFileCountShow, this, &Page::onRefreshFileCount, Qt::QueuedConnection);
    connect(this, &Page::sigFileShow, this, &Page::onShowFile, Qt::QueuedConnection);
    m_ui->widget_file->installEventFilter(this);
    for (int index = 0; index < 3; ++index) {
        QTableWidget* table = fileTableWidget(index);
        if (!table)
            continue;
        table->setProperty("name", QString::fromLatin1(kTabNames[index]));
        table->setProperty("tableId", index + 1);
        for (QScrollBar* bar : {table->horizontalScrollBar(), table->verticalScrollBar()}) {
            bar->setSingleStep(10);
            bar->setPageStep(20);
        }
        table->verticalHeader()->setDefaultSectionSize(m_fileItemHeight);
        connect(table, &QWidget::customContextMenuRequested, this, &Page::onContextMenuRequested);
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &Page::onFileScroll);
    }
}

QTableWidget* KILNDownloadWidget::fileTableWidget(int index) const
{
    QWidget* tab = m_ui->tabWidget_download_file->widget(index);
    return tab ? tab->findChild<QTableWidget*>() : nullptr;
}

QList<QString>* KILNDownloadWidget::tabIds(int index)
{
    switch (index) {
    case 0:
        return &m_listIds;
    case 1:
        return &m_failedIds;
    case 2:
        return &m_finishedIds;
    default:
        return nullptr;
    }
}

void KILNDownloadWidget::onPrepareShowFile(QString uId, QMap<int, QList<QString>> fileIds,
                                           QMap<QString, DownloadFile> files)
{
    onClearFile();
    if (uId.isEmpty() || uId != m_fileTask.UniqueId)
        return;
    m_fileIds = fileIds;
    m_files = files;
    onHandleFileIds();
    m_filePrepared = true;
    onRefreshFileCount();
    onShowFile();
}

void KILNDownloadWidget::onHandleFileIds()
{
    m_listIds.clear();
    for (int status : kListStatuses)
        m_listIds += m_fileIds.value(status);
    m_failedIds = m_fileIds.value(kiln_download::Failed);
    m_finishedIds = m_fileIds.value(kiln_download::Finished);
}

void KILNDownloadWidget::showTaskRow(QTableWidget* table)
{
    TableWidgetItem* first = prepareRow(table, 0);
    if (!first)
        return;
    first->setTask(&m_fileTask);
    first->refreshText();
    table->setRowHidden(first->row(), false);
    m_shownRows.insert(table->property("name").toString(), first);
}

void KILNDownloadWidget::fillFileRow(QTableWidget* table, int row, const QString& fileId)
{
    auto record = m_files.find(fileId);
    if (record == m_files.end())
        return;
    // A file row showing another file is never taken over: a new row goes in its place.
    const TableWidgetItem* own = m_shownRows.value(fileId);
    if (row > 0 && row < table->rowCount() && !table->isRowHidden(row) && !(own && own->row() == row))
        table->insertRow(row);
    TableWidgetItem* first = prepareRow(table, row);
    if (!first)
        return;
    const int at = first->row();
    for (int column = 0; column < table->columnCount(); ++column) {
        auto* item = dynamic_cast<TableWidgetItem*>(table->item(at, column));
        if (!item)
            continue;
        item->setFile(&record.value());
        item->refreshText();
        if (item->cellWidget())
            connect(item->cellWidget(), &KILNItemWidget::sigReDownload, this, &Page::onStartFile, Qt::UniqueConnection);
    }
    table->setRowHidden(at, false);
    m_shownRows.insert(fileId, first);
}

void KILNDownloadWidget::onShowFile()
{
    if (m_ui->widget_file->isHidden())
        return;
    const int index = m_ui->tabWidget_download_file->currentIndex();
    QTableWidget* table = fileTableWidget(index);
    const QList<QString>* ids = tabIds(index);
    if (!table || !ids)
        return;
    if (m_fileTask.UniqueId.isEmpty()) {
        onClearFile();
        Q_EMIT sigFileCountShow();
        return;
    }
    showTaskRow(table);
    int taken = 0;
    for (int j = 1; j <= ids->size(); ++j) {
        const QString& id = ids->at(j - 1);
        if (!m_files.contains(id) || m_shownRows.contains(id))
            continue;
        if (j > fileNumInitPage && taken >= 10)
            break;
        fillFileRow(table, j, id);
        ++taken;
    }
    Q_EMIT sigShowFilePage();
}

void KILNDownloadWidget::onClearFileItem()
{
    for (TableWidgetItem* item : qAsConst(m_shownRows)) {
        if (QTableWidget* table = item->tableWidget())
            clearRow(table, item->row());
    }
    m_shownRows.clear();
}

void KILNDownloadWidget::onClearFile()
{
    onClearFileItem();
    m_listIds.clear();
    m_failedIds.clear();
    m_finishedIds.clear();
    m_fileIds.clear();
    m_files.clear();
}

void KILNDownloadWidget::onFileScroll(int value)
{
    auto* bar = qobject_cast<QScrollBar*>(sender());
    if (bar && bar->maximum() - value < 2)
        Q_EMIT sigFileShow();
}

void KILNDownloadWidget::onTabPageChanged()
{
    onClearFileItem();
    Q_EMIT sigFileShow();
}

void KILNDownloadWidget::onFileWidgetClosed()
{
    m_ui->widget_file->hide();
    m_fileTask.UniqueId.clear();
    m_filePrepared = false;
    onClearFile();
    Q_EMIT sigShowFile(QString());
}

// An id entering the current tab takes the row of its list position when that row is free, else a new row there.
void KILNDownloadWidget::placeEnteringFile(QTableWidget* table, const QList<QString>& ids, int position)
{
    const QString& id = ids.at(position);
    if (m_shownRows.contains(id) || !m_files.contains(id))
        return;
    fillFileRow(table, position + 1, id);
}

void KILNDownloadWidget::refreshFilesIncrementally(QTableWidget* table, const QList<QString>& changed,
                                                   const QMap<QString, DownloadFile>& files)
{
    const QList<QString>* ids = tabIds(m_ui->tabWidget_download_file->currentIndex());
    QMap<QString, int> oldStatus;
    for (const QString& id : changed) {
        if (!files.contains(id))
            continue;
        oldStatus.insert(id, m_files.value(id).Status);
        m_files.insert(id, files.value(id));
    }
    for (const QString& id : changed) {
        if (!oldStatus.contains(id))
            continue;
        TableWidgetItem* shown = m_shownRows.value(id);
        if (oldStatus.value(id) == m_files.value(id).Status) {
            if (shown)
                fillFileRow(table, shown->row(), id);
        } else {
            if (shown) {
                clearRow(table, shown->row());
                m_shownRows.remove(id);
            }
            const int position = ids->indexOf(id);
            if (position >= 0 && position + 1 <= fileNumInitPage)
                placeEnteringFile(table, *ids, position);
        }
        // The first positions stay filled: the next id of the list takes a freed place.
        const int n = m_shownRows.size();
        if (n > 0 && n <= fileNumInitPage && n - 1 < ids->size())
            placeEnteringFile(table, *ids, n - 1);
    }
}

void KILNDownloadWidget::rebuildFiles(QTableWidget* table, const QMap<int, QList<QString>>& fileIds,
                                      const QList<QString>& changed, const QMap<QString, DownloadFile>& files)
{
    Q_UNUSED(fileIds)
    for (const QString& id : changed) {
        if (files.contains(id))
            m_files.insert(id, files.value(id));
    }
    const QList<QString>* ids = tabIds(m_ui->tabWidget_download_file->currentIndex());
    onClearFileItem();
    showTaskRow(table);
    for (int position = 1; position <= fileNumInitPage && position <= ids->size(); ++position)
        fillFileRow(table, position, ids->at(position - 1));
}

void KILNDownloadWidget::onRefreshFile(QString uId, QMap<int, QList<QString>> fileIds, QList<QString> fileIdList,
                                       QMap<QString, DownloadFile> files)
{
    if (m_ui->widget_file->isHidden() || !m_filePrepared || uId.isEmpty() || uId != m_fileTask.UniqueId)
        return;
    const int index = m_ui->tabWidget_download_file->currentIndex();
    QTableWidget* table = fileTableWidget(index);
    if (!table || !tabIds(index))
        return;
    const int shown = m_shownRows.size() - 1;
    // The worker's grouping holds for both ways; an update touches only its rows unless it changes most of them.
    m_fileIds = fileIds;
    onHandleFileIds();
    if (fileIdList.size() < shown)
        refreshFilesIncrementally(table, fileIdList, files);
    else
        rebuildFiles(table, fileIds, fileIdList, files);
    Q_EMIT sigFileCountShow();
}

void KILNDownloadWidget::onStartFile()
{
    if (auto* widget = qobject_cast<KILNItemWidget*>(sender())) {
        if (const DownloadFile* file = widget->file())
            Q_EMIT sigStartFile(file->TaskUId, {file->FileId});
        return;
    }
    if (!m_fileTask.UniqueId.isEmpty() && !m_failedIds.isEmpty())
        Q_EMIT sigStartFile(m_fileTask.UniqueId, m_failedIds);
}

void KILNDownloadWidget::onRefreshFileCount()
{
    if (m_ui->widget_file->isHidden())
        return;
    for (int index = 0; index < 3; ++index) {
        const QTableWidget* table = fileTableWidget(index);
        const QList<QString>* ids = tabIds(index);
        if (!table || !ids)
            continue;
        const QString name = tr(table->property("name").toString().toUtf8().constData());
        m_ui->tabWidget_download_file->setTabText(index, m_fileTask.UniqueId.isEmpty()
                                                             ? QStringLiteral(" %1 ").arg(name)
                                                             : QStringLiteral(" %1 (%2) ").arg(name).arg(ids->size()));
    }
}

void KILNDownloadWidget::onShowFileCloseButton() {}
