#include "KNFileTable.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

#include "KNUploadBase.h"
#include "UploadCellBox.h"
#include "UploadPageRules.h"
#include "kiln_scene_headerview.h"
#include "kiln_tablewidget.h"
#include "kiln_upload_delegates.h"
#include "kiln_upload_logging.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;

namespace {

enum Tab { UploadListTab = 0, FailedTab = 1, FinishTab = 2 };

const int kJobRow = 0;
const char kJobProperty[] = "job";
const char kFileProperty[] = "file";
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

struct TabLayout
{
    QStringList titles;
    QMap<int, int> stretch;
};

QStringList titles(const char* commaSeparated)
{
    return QString::fromLatin1(commaSeparated).split(QLatin1Char(','));
}

TabLayout tabLayout(int tab)
{
    switch (tab) {
    case UploadListTab:
        return {titles("name,progress,status,time,speed"), {{0, 8}, {1, 3}, {2, 2}, {3, 4}, {4, 6}}};
    case FailedTab:
        return {titles("name,progress,time,reason"), {{0, 7}, {1, 3}, {2, 4}, {3, 7}}};
    default:
        return {titles("name,time,size"), {{0, 12}, {1, 4}, {2, 5}}};
    }
}

QTableWidgetItem* textItem(const QString& text, bool withTip)
{
    auto* item = new QTableWidgetItem(text);
    if (withTip)
        item->setToolTip(text);
    return item;
}

QTableWidgetItem* nameItem(const File& file, bool withRecord)
{
    auto* item = new QTableWidgetItem(QStringLiteral("   ") + file.FileSrc);
    item->setToolTip(file.FileSrc);
    if (withRecord)
        item->setData(Qt::UserRole, QVariant::fromValue(file));
    return item;
}

QString timeText(const QDateTime& time)
{
    return time.toString(QString::fromLatin1(kTimeFormat));
}

QString fileSpeedText(const File& file)
{
    if (file.FileStatus != kiln_upload_types::Running)
        return QStringLiteral("-");
    return file.FileSpeed != 0 ? upload_page::speedText(file.FileSpeed)
                               : QCoreApplication::translate("KNUploadWidget", "Connecting...");
}

QString statusText(int status)
{
    return KNUploadBase::GetStatusText(static_cast<kiln_upload_types::JobStatus>(status));
}

File fileOfRow(const QTableWidget* table, int row)
{
    const QTableWidgetItem* item = table->item(row, 0);
    return item ? item->data(Qt::UserRole).value<File>() : File();
}

void setBarValue(QProgressBar* bar, int progress)
{
    const int shown = upload_page::shownFileProgress(progress);
    bar->setValue(shown);
    bar->setProperty("color_level", upload_page::fileColorLevel(shown));
}

} // namespace

KNFileTable::KNFileTable(QWidget* pane)
    : QWidget(nullptr)
    , m_pane(pane)
    , m_jobRowDelegate(new delegate_wrapper::kiln_delegate_FileIcon(this))
{
}

KNFileTable::~KNFileTable() = default;

void KNFileTable::Initial()
{
    m_tabs = m_pane->findChild<QTabWidget*>(QStringLiteral("tabUpload"));
    m_uploadTable = m_pane->findChild<kiln_tablewidget*>(QStringLiteral("twtUploadFiles"));
    m_failedTable = m_pane->findChild<QTableWidget*>(QStringLiteral("twtUploadFailedFiles"));
    m_finishTable = m_pane->findChild<kiln_tablewidget*>(QStringLiteral("twtUploadFinishFiles"));
    const QList<QGroupBox*> boxes = {m_pane->findChild<QGroupBox*>(QStringLiteral("gbxFileHeader1")),
                                     m_pane->findChild<QGroupBox*>(QStringLiteral("gbxFileHeader2")),
                                     m_pane->findChild<QGroupBox*>(QStringLiteral("gbxFileHeader3"))};
    Q_ASSERT(m_tabs && m_uploadTable && m_failedTable && m_finishTable && !boxes.contains(nullptr));
    connect(m_tabs, &QTabWidget::currentChanged, this, &KNFileTable::OnCurrentTabChanged);

    m_tables = {m_uploadTable, m_failedTable, m_finishTable};
    for (int tab = UploadListTab; tab <= FinishTab; ++tab)
        addHeader(tab, m_tables.at(tab), boxes.at(tab));

    connect(m_uploadTable, &kiln_tablewidget::sigReachedBottom, this, &KNFileTable::OnSliderReachBottom);
    connect(m_finishTable, &kiln_tablewidget::sigReachedBottom, this, &KNFileTable::OnSliderReachBottom);
    m_failedTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_failedTable, &QTableWidget::cellPressed, this, &KNFileTable::OnFailedItemClicked);
    updateTabTitle(UploadListTab);
    updateTabTitle(FailedTab);
    updateTabTitle(FinishTab);
}

void KNFileTable::addHeader(int tab, QTableWidget* table, QGroupBox* box)
{
    const TabLayout columns = tabLayout(tab);
    auto* header = new kiln_scene_headerview(box);
    header->initial(columns.titles);
    header->setCloseable(true);
    header->setCheckbox(false);
    header->setStretchFactor(columns.stretch);
    connect(header, &kiln_scene_headerview::sigColumnWidthChanged, this, &KNFileTable::OnFileColumnWidthChanged);
    connect(header, &kiln_scene_headerview::sigClose, this, [this] {
        m_pane->hide();
        OnShowFilesStateChanged();
    });
    box->layout()->addWidget(header);
    m_headers << header;
    table->setColumnCount(columns.titles.size());
    // The header is hidden and the pane's own header sorts nothing: sorting would only move the job row away
    // from row 0 and the files out of their upload order.
    table->setSortingEnabled(false);
    table->setItemDelegateForRow(kJobRow, m_jobRowDelegate);
}

void KNFileTable::SetStatusStyle(QMap<QString, QVariant> style)
{
    m_statusStyle = style;
}

void KNFileTable::ApplyHeaderSkin()
{
    for (kiln_scene_headerview* header : qAsConst(m_headers))
        header->onChangedSkin();
}

QVariant KNFileTable::shownJob() const
{
    return m_tabs ? m_tabs->property(kJobProperty) : QVariant();
}

bool KNFileTable::isShownJob(const QString& jobId) const
{
    const QVariant job = shownJob();
    return job.isValid() && job.value<Job>().JobId == jobId;
}

QString KNFileTable::tabTitle(int tab, int count) const
{
    switch (tab) {
    case UploadListTab:
        return QObject::tr("Upload list (%1)").arg(count);
    case FailedTab:
        return QObject::tr("Upload failed (%1)").arg(count);
    default:
        return QObject::tr("Upload finish (%1)").arg(count);
    }
}

void KNFileTable::updateTabTitle(int tab)
{
    const int count = tab == UploadListTab ? m_waiting.size() : tab == FailedTab ? m_failed.size() : m_finished.size();
    m_tabs->setTabText(tab, tabTitle(tab, count));
}

void KNFileTable::OnGetUploadFiles(QList<File> waitRunFiles, QList<File> failedFiles, QList<File> finishFiles, Job job)
{
    // The pane's own state, not the page's: an answer for a pane the user closed meanwhile is dropped.
    if (m_pane->isHidden())
        return;
    m_jobName = job.JobName;
    m_tabs->setProperty(kJobProperty, QVariant::fromValue(job));
    m_waiting = waitRunFiles;
    m_failed = failedFiles;
    m_finished = finishFiles;
    refillTabs();
}

void KNFileTable::refillTabs()
{
    fillUploadList();
    fillFailed();
    fillFinished();
}

void KNFileTable::startTable(QTableWidget* table)
{
    table->clearContents();
    table->setRowCount(0);
    addJobRow(table);
}

void KNFileTable::addJobRow(QTableWidget* table)
{
    if (m_jobName.isEmpty())
        return;
    const QFileInfo scene(m_jobName);
    const QString icon = scene.suffix() == QLatin1String("max") ? QStringLiteral(":/other-icon/max.png")
                                                                : QStringLiteral(":/other-icon/maya.png");
    auto* item = new QTableWidgetItem;
    item->setData(Qt::UserRole,
                  QVariantMap{{QStringLiteral("text"), scene.completeBaseName()},
                              {QStringLiteral("icon"), icon},
                              {QStringLiteral("color"), m_statusStyle.value(QStringLiteral("default")).toString()}});
    const int row = addRow(table);
    table->setItem(row, 0, item);
}

int KNFileTable::addRow(QTableWidget* table)
{
    const int row = table->rowCount();
    table->insertRow(row);
    return row;
}

void KNFileTable::fillUploadList()
{
    startTable(m_uploadTable);
    updateTabTitle(UploadListTab);
    if (!m_waiting.isEmpty())
        OnBatchShowFilesData(m_uploadTable, m_waiting, true);
}

void KNFileTable::fillFailed()
{
    startTable(m_failedTable);
    updateTabTitle(FailedTab);
    for (const File& file : qAsConst(m_failed))
        addFailedRow(file);
}

void KNFileTable::fillFinished()
{
    startTable(m_finishTable);
    updateTabTitle(FinishTab);
    if (!m_finished.isEmpty())
        OnBatchShowFilesData(m_finishTable, m_finished, true);
}

QWidget* KNFileTable::progressBox(int progress)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("pgbFile"));
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    setBarValue(bar, progress);
    return upload_page::cellBox(bar, nullptr, false);
}

void KNFileTable::addUploadRow(const File& file)
{
    if (!m_waiting.contains(file))
        return;
    const int row = addRow(m_uploadTable);
    m_uploadTable->setItem(row, 0, nameItem(file, true));
    m_uploadTable->setCellWidget(row, 1, progressBox(file.FileProgress));
    m_uploadTable->setItem(row, 2, textItem(statusText(file.FileStatus), true));
    m_uploadTable->setItem(row, 3, textItem(timeText(file.FileTime), true));
    m_uploadTable->setItem(row, 4, textItem(QStringLiteral("-"), false));
}

void KNFileTable::addFailedRow(const File& file)
{
    const int row = addRow(m_failedTable);
    m_failedTable->setItem(row, 0, nameItem(file, true));
    m_failedTable->setCellWidget(row, 1, progressBox(file.FileProgress));
    m_failedTable->setItem(row, 2, textItem(timeText(file.FileTime), false));
    auto* reason = new QLabel(file.FailReason);
    // The reason comes from the transfer layer or a server: never markup.
    reason->setTextFormat(Qt::PlainText);
    auto* button = new QPushButton(tr("Re-Upload"));
    button->setObjectName(QStringLiteral("btnRowReupload"));
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty(kFileProperty, QVariant::fromValue(file));
    connect(button, &QPushButton::clicked, this, &KNFileTable::OnFileRowOptionButtonClicked);
    m_failedTable->setCellWidget(row, 3, upload_page::cellBox(reason, button, false));
}

void KNFileTable::addFinishRow(const File& file)
{
    const int row = addRow(m_finishTable);
    m_finishTable->setItem(row, 0, nameItem(file, false));
    m_finishTable->setItem(row, 1, textItem(timeText(file.FileTime), true));
    m_finishTable->setItem(row, 2, textItem(KNUploadBase::GetSizeText(file.FileSize), false));
}

void KNFileTable::OnBatchShowFilesData(QTableWidget* table, QList<File> files, bool more)
{
    qCDebug(lcUpload) << QDateTime::currentDateTime() << "OnBatchShowFilesData - begin";
    const upload_page::FileBatch batch = upload_page::nextFileBatch(table->rowCount(), files.size(), more);
    if (batch.count < 1)
        return;
    for (const File& file : files.mid(batch.first, batch.count)) {
        if (table == m_uploadTable)
            addUploadRow(file);
        else if (table == m_finishTable)
            addFinishRow(file);
    }
    qCDebug(lcUpload) << QDateTime::currentDateTime() << "OnBatchShowFilesData - end";
}

void KNFileTable::OnSliderReachBottom()
{
    qCDebug(lcUpload) << "OnSliderReachBottom;;;;;;;;";
    if (sender() == m_uploadTable)
        OnBatchShowFilesData(m_uploadTable, m_waiting, true);
    else if (sender() == m_finishTable)
        OnBatchShowFilesData(m_finishTable, m_finished, true);
}

void KNFileTable::updateUploadRow(int row, const File& file)
{
    if (auto* bar = m_uploadTable->cellWidget(row, 1)
                        ? m_uploadTable->cellWidget(row, 1)->findChild<QProgressBar*>(QStringLiteral("pgbFile"))
                        : nullptr) {
        setBarValue(bar, file.FileProgress);
        // The style sheet picks the chunk colour by "color_level": polish again for the new value.
        bar->setStyle(QApplication::style());
    }
    const QString status = statusText(file.FileStatus);
    m_uploadTable->item(row, 2)->setText(status);
    m_uploadTable->item(row, 2)->setToolTip(status);
    m_uploadTable->item(row, 4)->setText(fileSpeedText(file));
    m_uploadTable->item(row, 0)->setData(Qt::UserRole, QVariant::fromValue(file));
}

void KNFileTable::OnUpdateWaitRunFile(File file)
{
    if (m_waiting.isEmpty())
        return;
    const bool leaves = file.FileStatus == kiln_upload_types::Finished || file.FileStatus == kiln_upload_types::Failed;
    bool matched = false;
    for (int row = kJobRow + 1; row < m_uploadTable->rowCount(); ++row) {
        if (fileOfRow(m_uploadTable, row).FileId != file.FileId)
            continue;
        matched = true;
        if (leaves) {
            m_uploadTable->removeRow(row);
            break;
        }
        updateUploadRow(row, file);
    }
    const int index = m_waiting.indexOf(file);
    if (leaves) {
        if (index >= 0)
            m_waiting.removeAt(index);
        fileLeftTheList(file);
    } else if (matched && index >= 0) {
        m_waiting[index] = file;
    }
    updateTabTitle(UploadListTab);
}

void KNFileTable::fileLeftTheList(const File& file)
{
    if (!isShownJob(file.JobId))
        return;
    if (file.FileStatus == kiln_upload_types::Finished) {
        m_finished << file;
        addFinishRow(file);
        updateTabTitle(FinishTab);
    } else {
        m_failed << file;
        addFailedRow(file);
        updateTabTitle(FailedTab);
    }
    // The row that left makes room for the next waiting file.
    OnBatchShowFilesData(m_uploadTable, m_waiting, false);
}

void KNFileTable::OnFileRowOptionButtonClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button || button->objectName() != QLatin1String("btnRowReupload"))
        return;
    const File file = button->property(kFileProperty).value<File>();
    Q_EMIT SigFailedFileReupload(file);
    m_failed.removeAll(file);
    m_waiting << file;
    fillFailed();
    fillUploadList();
}

void KNFileTable::OnFailedItemClicked(int nRow, int nCol)
{
    if (m_failedTable->rowCount() < 2 || nCol == 3 || (QApplication::mouseButtons() & Qt::LeftButton))
        return;
    if (nRow <= 0 || nCol < 0)
        return;
    QMenu menu(m_failedTable);
    QAction* retryAll = menu.addAction(QIcon(QStringLiteral(":/menu-icon/restart.png")), tr("Retry All"));
    connect(retryAll, &QAction::triggered, this, &KNFileTable::OnRetryAllResponse);
    menu.exec(QCursor::pos());
}

void KNFileTable::OnRetryAllResponse()
{
    for (int row = kJobRow + 1; row < m_failedTable->rowCount(); ++row)
        Q_EMIT SigFailedFileReupload(fileOfRow(m_failedTable, row));
    m_waiting << m_failed;
    m_failed.clear();
    fillFailed();
    fillUploadList();
}

void KNFileTable::OnShowFilesStateChanged()
{
    m_jobName.clear();
    m_waiting.clear();
    m_failed.clear();
    m_finished.clear();
    // The rows go too: their cell widgets would otherwise keep showing the previous job's files.
    for (QTableWidget* table : qAsConst(m_tables)) {
        table->clearContents();
        table->setRowCount(0);
    }
    m_tabs->setProperty(kJobProperty, QVariant());
    updateTabTitle(UploadListTab);
    updateTabTitle(FailedTab);
    updateTabTitle(FinishTab);
}

void KNFileTable::OnClearUploadDetails(QList<Job> lstJobs)
{
    if (lstJobs.isEmpty()) {
        OnShowFilesStateChanged();
        return;
    }
    const QVariant shown = shownJob();
    if (shown.isValid() && lstJobs.contains(shown.value<Job>()))
        OnShowFilesStateChanged();
}

void KNFileTable::copyWidths(kiln_scene_headerview* header, QTableWidget* table)
{
    // The file headers have no check box: header column 1 is the table's column 0, and it also takes the room
    // from the header's left edge to its title. Each column takes its header column's room up to the next title,
    // so its cells begin under their title.
    for (int column = 0; column < table->columnCount(); ++column)
        table->setColumnWidth(column, header->columnSpan(column + 1) + (column == 0 ? header->columnSpan(0) : 0));
}

void KNFileTable::OnFileColumnWidthChanged()
{
    const int index = m_headers.indexOf(qobject_cast<kiln_scene_headerview*>(sender()));
    if (index >= 0)
        copyWidths(m_headers.at(index), m_tables.at(index));
}

void KNFileTable::OnCurrentTabChanged(int index)
{
    if (index >= 0 && index < m_headers.size())
        copyWidths(m_headers.at(index), m_tables.at(index));
}

void KNFileTable::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_tabs && !m_pane->isHidden())
        refillTabs();
    QWidget::changeEvent(event);
}
