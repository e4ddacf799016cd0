#include "KNUploadWidget.h"

#include "ui_KNUploadWidget.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>

#include <memory>
#include <numeric>

#include "KNFileTable.h"
#include "KNUploadBase.h"
#include "KNUploadDataSave.h"
#include "UploadCellBox.h"
#include "kiln_log.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_page_bar.h"
#include "kiln_paths.h"
#include "kiln_scene_headerview.h"
#include "kiln_skin.h"
#include "kiln_tablewidget.h"
#include "kiln_title_fit.h"
#include "kiln_types.h"
#include "kiln_upload.h"
#include "kiln_upload_delegates.h"
#include "kiln_upload_logging.h"

using kiln_upload_types::File;
using kiln_upload_types::Job;
using kiln_upload_types::Update_Type;
using namespace upload_page;

namespace {

/// Every line of the upload library goes out with this level.
const int kLogLevel = 1;
const int kColumnCount = 8;
const int kUploadTab = 1;
const char kJobProperty[] = "job";

enum Column {
    CheckColumn = 0,
    ProjectColumn = 1,
    NameColumn = 2,
    ProgressColumn = 3,
    StatusColumn = 4,
    TimeColumn = 5,
    TipsColumn = 6,
    OperatorColumn = 7,
};

enum FileTab { UploadListTab = 0, FailedTab = 1 };

const int kTipsWidth = 160;

/// Takes what @p widths add up to beyond @p room from the @p flexible columns, in equal shares.
void giveBackExcess(QList<int>& widths, const QList<int>& flexible, int room)
{
    int excess = std::accumulate(widths.cbegin(), widths.cend(), 0) - room;
    for (int i = 0; excess > 0 && i < flexible.size(); ++i) {
        const int left = int(flexible.size()) - i;
        const int share = (excess + left - 1) / left;
        widths[flexible.at(i)] -= share;
        excess -= share;
    }
}

QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

/// The string values of @p keys in a JSON object text; false (and no change) when the text is no object.
bool readStyle(const QString& json, const QStringList& keys, QMap<QString, QVariant>& style)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return false;
    style.clear();
    const QJsonObject object = document.object();
    for (const QString& key : keys)
        style.insert(key, object.value(key).toString());
    return true;
}

QVariant filterEntry(const char* text, int value)
{
    return QVariantMap{{QString::fromLatin1(text), value}};
}

} // namespace

KNUploadWidget::KNUploadWidget(kiln_http* http, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::KNUploadWidget>())
{
    qRegisterMetaType<QList<Job*>>("QList<kiln_upload_types::Job*>");
    qRegisterMetaType<QList<File*>>("QList<kiln_upload_types::File*>");
    qRegisterMetaType<QList<File>>("QList<kiln_upload_types::File>");
    qRegisterMetaType<QList<Job>>("QList<kiln_upload_types::Job>");
    qRegisterMetaType<Job>("kiln_upload_types::Job");
    qRegisterMetaType<File>("kiln_upload_types::File");
    qRegisterMetaType<QMap<QString, Job*>>("QMap<QString, kiln_upload_types::Job*>");
    qRegisterMetaType<kiln_upload_types::FileTree>("QMap<QString, QMap<QString, kiln_upload_types::File*>>");
    qRegisterMetaType<Update_Type>("Update_Type");
    m_ui->setupUi(this);
    m_manager = new kiln_upload(http);
    Initial(http);
}

KNUploadWidget::~KNUploadWidget()
{
    // The adapter first: it stops delivering to the manager before the manager goes.
    delete m_dataSave;
    delete m_manager;
    delete m_fileTable;
}

kiln_upload* KNUploadWidget::GetUploadData()
{
    return m_manager;
}

KNUploadDataSave* KNUploadWidget::GetUploadDB()
{
    return m_dataSave;
}

void KNUploadWidget::SetLogger(int id)
{
    m_loggerId = id;
}

void KNUploadWidget::Initial(kiln_http* /*http: the manager holds it*/)
{
    const int rows = kiln_types::getValue(QStringLiteral("kiln.general/countperpage"), kiln_paths::defaultIniFile())
                         .toInt(nullptr, 10);
    // The pager divides by it: a missing or broken setting keeps 20.
    if (rows >= 1)
        m_rowsPerPage = rows;
    connectManager();
    m_dataSave = new KNUploadDataSave(m_manager);
    InitialUI();
    CreateMenu();
    TranslateUI();
    connect(m_manager, &kiln_upload::SigWriteLog, this, &KNUploadWidget::OnWriteLog);
    m_checkedJobs.clear();
}

void KNUploadWidget::connectManager()
{
    connect(this, &KNUploadWidget::SigReqUploadJobFiles, m_manager, &kiln_upload::OnReqUploadJobFiles);
    connect(this, &KNUploadWidget::SigSearch, m_manager, &kiln_upload::OnSearch);
    connect(this, &KNUploadWidget::SigJobSubmitOption, m_manager, &kiln_upload::OnResubmitOption);
    connect(this, &KNUploadWidget::SigJobSetPriorityOption, m_manager, &kiln_upload::OnPriorityWaitForCheckJobs);
    connect(this, &KNUploadWidget::SigJobStopOption, m_manager, &kiln_upload::OnPreStopJob);
    connect(m_manager, &kiln_upload::SigUploadJobUpdate, this, &KNUploadWidget::OnShowUploadJobsData);
    connect(m_manager, &kiln_upload::SigUpdateUploadJob, this, &KNUploadWidget::OnUpdateUploadJobs);
}

void KNUploadWidget::InitialUI()
{
    m_ui->wgtFiles->hide();
    InitialPageBar();
    InitialJobsTable();
    InitialFilesTable();
    connect(m_ui->btnSearch, &QPushButton::clicked, this, &KNUploadWidget::OnSearchBtnClicked);
    connect(m_ui->lneSearch, &QLineEdit::returnPressed, this, &KNUploadWidget::OnSearchBtnClicked);
    connect(m_ui->lneSearch, &QLineEdit::textChanged, this, &KNUploadWidget::OnSearchInputFinish);
    for (QPushButton* button : {m_ui->btnStart, m_ui->btnPause, m_ui->btnRestart, m_ui->btnDelete, m_ui->btnPriority})
        connect(button, &QPushButton::clicked, this, &KNUploadWidget::OnQuickOptionButtonClicked);
}

void KNUploadWidget::InitialPageBar()
{
    m_pageBar = new kiln_page_bar(nullptr);
    m_pageBar->setPerPageNum(m_rowsPerPage);
    m_ui->gbxPageBar->layout()->addWidget(m_pageBar);
    connect(m_manager, SIGNAL(SigFilterTotalCountChanged(int)), m_pageBar, SLOT(totalChanged(int)));
    connect(m_pageBar, &kiln_page_bar::currentPageChanged, m_manager, &kiln_upload::OnShowUploadJobsAccordingPage);
    connect(this, SIGNAL(SigChangeSkin()), m_pageBar, SLOT(onChangedSkin()));
}

void KNUploadWidget::InitialJobHeader()
{
    kiln_tablewidget* table = m_ui->twtUploadJobs;
    table->setColumnCount(kColumnCount);
    m_jobHeader = new kiln_scene_headerview(m_ui->gbx_header);
    // The header's column 0 is its own check box: it takes the titles from column 1 on.
    m_jobHeader->initial(QStringList{QStringLiteral("project name"), QStringLiteral("job name"),
                                     QStringLiteral("progress"), QStringLiteral("upload status"),
                                     QStringLiteral("time"), QString(), QStringLiteral("operator")});
    m_ui->gbx_header->layout()->addWidget(m_jobHeader);
    m_jobHeader->setColumnWidth(ProjectColumn, 170);
    m_jobHeader->setColumnMinWidth(ProjectColumn, 130);
    m_jobHeader->setColumnWidth(NameColumn, 210);
    m_jobHeader->setColumnWidth(ProgressColumn, 140);
    m_jobHeader->setColumnWidth(StatusColumn, 120);
    m_jobHeader->setColumnMinWidth(StatusColumn, 150);
    m_jobHeader->setColumnWidth(TimeColumn, 150);
    FitTipsColumn();
    m_jobHeader->setColumnWidth(OperatorColumn, 100, true);
    const QList<QVariant> statuses = {filterEntry("all", -1),  filterEntry("waiting", 0), filterEntry("running", 1),
                                      filterEntry("pause", 3), filterEntry("failed", 5),  filterEntry("finish", 6)};
    m_jobHeader->setFilters(StatusColumn, statuses, statuses.first());
    connect(m_jobHeader, &kiln_scene_headerview::sigColumnWidthChanged, this, &KNUploadWidget::OnJobColumnWidthChanged);
    connect(m_jobHeader, &kiln_scene_headerview::sigCheckStateChanged, this, &KNUploadWidget::OnCheckAllStateChanged);
    connect(m_jobHeader, &kiln_scene_headerview::sigSelectFilter, m_manager, &kiln_upload::OnJobFilterResponse);
    connect(this, SIGNAL(SigChangeSkin()), m_jobHeader, SLOT(onChangedSkin()));
}

void KNUploadWidget::InitialJobsTable()
{
    InitialJobHeader();
    kiln_tablewidget* table = m_ui->twtUploadJobs;
    // The table's own header is hidden and the page header sorts nothing: sorting would only reorder the rows
    // away from the manager's page order.
    table->setSortingEnabled(false);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table->viewport()->installEventFilter(this);
    connect(table, &QTableWidget::cellDoubleClicked, this, &KNUploadWidget::OnJobItemDoubleClicked);
    connect(table, &QTableWidget::cellPressed, this, &KNUploadWidget::OnJobItemClicked);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &KNUploadWidget::OnSelectionChanged);
    connect(table, &kiln_tablewidget::sigReachedBottom, this, &KNUploadWidget::OnSliderReachBottom);
    auto* status = new delegate_wrapper::kiln_delegate_status(this);
    table->setItemDelegateForColumn(CheckColumn, new delegate_wrapper::kiln_delegate_checkbox(this));
    table->setItemDelegateForColumn(ProjectColumn, status);
    table->setItemDelegateForColumn(NameColumn, status);
    table->setItemDelegateForColumn(ProgressColumn, new delegate_wrapper::kiln_delegate_progress(this));
    table->setItemDelegateForColumn(StatusColumn, status);
    table->setItemDelegateForColumn(TimeColumn, status);
}

void KNUploadWidget::InitialFilesTable()
{
    m_fileTable = new KNFileTable(m_ui->wgtFiles);
    m_fileTable->Initial();
    connect(m_manager, &kiln_upload::SigUploadJobFiles, m_fileTable, &KNFileTable::OnGetUploadFiles);
    connect(m_manager, &kiln_upload::SigUpdateFileData, m_fileTable, &KNFileTable::OnUpdateWaitRunFile);
    connect(m_manager, &kiln_upload::SigClearUploadDetails, m_fileTable, &KNFileTable::OnClearUploadDetails);
    connect(m_fileTable, &KNFileTable::SigFailedFileReupload, this, &KNUploadWidget::SigFailedFileReupload);
    connect(m_manager, &kiln_upload::SigRetryFailedFile, this, &KNUploadWidget::SigFailedFileReupload);
}

void KNUploadWidget::CreateMenu()
{
    m_menu = new QMenu(m_ui->twtUploadJobs);
    for (JobAction action : menuActions()) {
        QAction* entry = m_menu->addAction(QString());
        entry->setData(static_cast<unsigned>(action));
        m_actions.insert(action, entry);
    }
    connect(m_menu, &QMenu::triggered, this, &KNUploadWidget::OnJobRightButtonResponse);
}

void KNUploadWidget::SetMenuIcon()
{
    const QMap<JobAction, QString> icons = {
        {Start, QStringLiteral(":/menu-icon/start.png")},       {Stop, QStringLiteral(":/menu-icon/pause.png")},
        {ReUpload, QStringLiteral(":/menu-icon/restart.png")},  {Delete, QStringLiteral(":/menu-icon/delete.png")},
        {Priority, QStringLiteral(":/menu-icon/priority.png")}, {ReSubmit, QStringLiteral(":/menu-icon/submit.png")},
        {Details, QStringLiteral(":/menu-icon/details.png")}};
    for (auto it = icons.cbegin(); it != icons.cend(); ++it)
        m_actions.value(it.key())->setIcon(QIcon(it.value()));
}

void KNUploadWidget::TranslateUI()
{
    m_ui->btnStart->setText(tr("start"));
    m_ui->btnPause->setText(tr("pause"));
    m_ui->btnRestart->setText(tr("restart"));
    m_ui->btnDelete->setText(tr("delete"));
    m_ui->btnPriority->setText(tr("priority"));
    m_actions.value(Start)->setText(tr("start upload"));
    m_actions.value(Stop)->setText(tr("stop upload"));
    m_actions.value(ReUpload)->setText(tr("re-upload"));
    m_actions.value(Delete)->setText(tr("delete"));
    m_actions.value(Priority)->setText(tr("priority"));
    m_actions.value(ReSubmit)->setText(tr("re-submit"));
    m_actions.value(Details)->setText(tr("details"));
}

// ---------------------------------------------------------------------------------------------------------------
// Rows

QTableWidgetItem* KNUploadWidget::styledItem(const QString& text) const
{
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    item->setData(Qt::UserRole + 1, m_statusStyle.value(QStringLiteral("default")).toString());
    return item;
}

QTableWidgetItem* KNUploadWidget::CreateJobProcessbarItem(const Job& job) const
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::UserRole, QStringList{QString::number(job.JobFinishCount), QString::number(job.JobTotalCount)});
    item->setData(Qt::UserRole + 1, QVariantMap(m_progressStyle));
    return item;
}

QTableWidgetItem* KNUploadWidget::CreateStatusItem(const Job& job) const
{
    const QString text = KNUploadBase::GetStatusText(static_cast<kiln_upload_types::JobStatus>(job.JobStatus));
    const QString color = KNUploadBase::GetStatusColor(job.JobStatus, QVariantMap(m_statusStyle));
    auto* item = new QTableWidgetItem(KNUploadBase::GetStatusIcon(job.JobStatus), text);
    item->setToolTip(text);
    item->setForeground(QColor(color));
    item->setData(Qt::UserRole + 1, color);
    return item;
}

QWidget* KNUploadWidget::CreateTipsWidget(const Job& job)
{
    auto* tips = new QLabel(tipsText(job.JobStatus, job.JobSpeed));
    tips->setMinimumWidth(80);
    QPushButton* details = nullptr;
    if (job.JobStatus == kiln_upload_types::Failed) {
        details = new QPushButton(tr("Check details"));
        details->setObjectName(QStringLiteral("btnFailOption"));
        details->setCursor(Qt::PointingHandCursor);
        details->setProperty(kJobProperty, QVariant::fromValue(job));
        connect(details, &QPushButton::clicked, this, &KNUploadWidget::OnJobRowOptionButtonClicked);
    }
    return cellBox(tips, details, true);
}

QWidget* KNUploadWidget::CreateOptionWidget(const Job& job)
{
    QList<QPushButton*> buttons;
    for (const char* name : {"btnRowPriority", "btnRowDelete"}) {
        auto* button = new QPushButton;
        button->setObjectName(QString::fromLatin1(name));
        button->setMaximumSize(25, 25);
        button->setProperty(kJobProperty, QVariant::fromValue(job));
        button->setToolTip(qstrcmp(name, "btnRowPriority") == 0 ? tr("priority") : tr("delete"));
        connect(button, &QPushButton::clicked, this, &KNUploadWidget::OnJobRowOptionButtonClicked);
        buttons << button;
    }
    return cellBox(buttons.at(0), buttons.at(1), true);
}

void KNUploadWidget::InsertJobInfo(const Job& job)
{
    ChangeJobTableColumnWidth();
    kiln_tablewidget* table = m_ui->twtUploadJobs;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, table->allRowHeight());
    auto* check = new QTableWidgetItem;
    check->setData(Qt::UserRole, int(Qt::Unchecked));
    table->setItem(row, CheckColumn, check);
    QTableWidgetItem* project = styledItem(job.ProjName);
    project->setData(Qt::UserRole, QVariant::fromValue(job));
    table->setItem(row, ProjectColumn, project);
    table->setItem(row, NameColumn, styledItem(QFileInfo(job.JobName).completeBaseName()));
    table->setItem(row, ProgressColumn, CreateJobProcessbarItem(job));
    table->setItem(row, StatusColumn, CreateStatusItem(job));
    table->setItem(row, TimeColumn, styledItem(timeText(job.JobTime)));
    table->setCellWidget(row, TipsColumn, CreateTipsWidget(job));
    table->setCellWidget(row, OperatorColumn, CreateOptionWidget(job));
}

void KNUploadWidget::refreshRow(int row, const Job& job)
{
    kiln_tablewidget* table = m_ui->twtUploadJobs;
    table->item(row, ProjectColumn)->setData(Qt::UserRole, QVariant::fromValue(job));
    QTableWidgetItem* progress = table->item(row, ProgressColumn);
    progress->setData(Qt::UserRole,
                      QStringList{QString::number(job.JobFinishCount), QString::number(job.JobTotalCount)});
    progress->setData(Qt::UserRole + 1, QVariantMap(m_progressStyle));
    table->setItem(row, StatusColumn, CreateStatusItem(job));
    // A restart or a new check moves the job's time on.
    const QString time = timeText(job.JobTime);
    table->item(row, TimeColumn)->setText(time);
    table->item(row, TimeColumn)->setToolTip(time);
    table->setCellWidget(row, TipsColumn, CreateTipsWidget(job));
    if (QWidget* buttons = table->cellWidget(row, OperatorColumn)) {
        if (auto* priority = buttons->findChild<QPushButton*>(QStringLiteral("btnRowPriority")))
            priority->setProperty(kJobProperty, QVariant::fromValue(job));
    }
}

Job KNUploadWidget::jobOfRow(int row) const
{
    const QTableWidgetItem* item = m_ui->twtUploadJobs->item(row, ProjectColumn);
    return item ? item->data(Qt::UserRole).value<Job>() : Job();
}

int KNUploadWidget::rowOf(const Job& job) const
{
    for (int row = 0; row < m_ui->twtUploadJobs->rowCount(); ++row) {
        if (jobOfRow(row).JobId == job.JobId)
            return row;
    }
    return -1;
}

bool KNUploadWidget::CheckUpdateJobExists(Job updateJob)
{
    return rowOf(updateJob) >= 0;
}

void KNUploadWidget::OnShowUploadJobsData(QList<Job> sltShowJobs, int nCurrentPage)
{
    // The same page shown again (a job moved on, a question is open) keeps the rows the user checked.
    QSet<QString> stillChecked;
    if (nCurrentPage != m_currentPage) {
        m_checkedJobs.clear();
        m_jobHeader->setCheckState(Qt::Unchecked);
        m_currentPage = nCurrentPage;
    } else if (!m_allChecked) {
        for (const Job& job : GetCheckedItems())
            stillChecked.insert(job.JobId);
    }
    m_ui->twtUploadJobs->clearContents();
    m_ui->twtUploadJobs->setRowCount(0);
    m_shownJobs = sltShowJobs;
    for (const Job& job : qAsConst(m_shownJobs))
        InsertJobInfo(job);
    checkRowsOf(stillChecked);
}

void KNUploadWidget::checkRowsOf(const QSet<QString>& jobIds)
{
    if (jobIds.isEmpty())
        return;
    QItemSelectionModel* selection = m_ui->twtUploadJobs->selectionModel();
    for (int row = 0; row < m_ui->twtUploadJobs->rowCount(); ++row) {
        if (jobIds.contains(jobOfRow(row).JobId))
            selection->select(m_ui->twtUploadJobs->model()->index(row, CheckColumn),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void KNUploadWidget::OnUpdateUploadJobs(Job job, Update_Type type)
{
    switch (type) {
    case kiln_upload_types::JobAdded:
        if (m_shownJobs.size() < m_rowsPerPage) {
            m_shownJobs << job;
            InsertJobInfo(job);
        }
        break;
    case kiln_upload_types::JobRemoved:
        if (m_shownJobs.contains(job)) {
            m_shownJobs.removeAll(job);
            const int row = rowOf(job);
            if (row >= 0)
                m_ui->twtUploadJobs->removeRow(row);
            m_fileTable->OnClearUploadDetails({job});
        }
        break;
    case kiln_upload_types::JobChanged: {
        const int index = m_shownJobs.indexOf(job);
        const int row = rowOf(job);
        if (index >= 0 && row >= 0) {
            m_shownJobs[index] = job;
            refreshRow(row, job);
        }
        break;
    }
    }
}

void KNUploadWidget::OnBatchShowJobData(bool more)
{
    kiln_tablewidget* table = m_ui->twtUploadJobs;
    const int rows = table->rowCount();
    if (rows >= m_rowsPerPage)
        return;
    const int count = more ? 20 : 20 - rows;
    if (count < 1)
        return;
    for (const Job& job : m_shownJobs.mid(rows, count))
        InsertJobInfo(job);
    if (m_allChecked)
        table->selectAll();
    else
        table->clearSelection();
}

void KNUploadWidget::OnSliderReachBottom()
{
    OnBatchShowJobData(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Check state

void KNUploadWidget::setRowChecked(int row, bool checked)
{
    if (QTableWidgetItem* item = m_ui->twtUploadJobs->item(row, CheckColumn))
        item->setData(Qt::UserRole, int(checked ? Qt::Checked : Qt::Unchecked));
}

QList<Job> KNUploadWidget::GetCheckedItems()
{
    if (m_allChecked) {
        m_checkedJobs = m_shownJobs;
        return m_checkedJobs;
    }
    m_checkedJobs.clear();
    const QTableWidget* table = m_ui->twtUploadJobs;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* check = table->item(row, CheckColumn);
        const QTableWidgetItem* project = table->item(row, ProjectColumn);
        if (check && project && check->data(Qt::UserRole).toInt() == Qt::Checked)
            m_checkedJobs << project->data(Qt::UserRole).value<Job>();
    }
    return m_checkedJobs;
}

void KNUploadWidget::ChangeCheckAllState()
{
    const int checked = GetCheckedItems().size();
    m_jobHeader->setCheckState(headerCheckState(m_allChecked, checked, m_ui->twtUploadJobs->rowCount()));
}

void KNUploadWidget::OnCheckStateChanged()
{
    ChangeCheckAllState();
}

void KNUploadWidget::OnSelectionChanged(const QItemSelection& newSelection, const QItemSelection& oldSelection)
{
    qCDebug(lcUpload) << "new: " << newSelection.indexes().size() << "old: " << oldSelection.indexes().size();
    for (const QModelIndex& index : newSelection.indexes()) {
        if (index.column() == CheckColumn)
            setRowChecked(index.row(), true);
    }
    for (const QModelIndex& index : oldSelection.indexes()) {
        if (index.column() == CheckColumn) {
            setRowChecked(index.row(), false);
            m_allChecked = false;
        }
    }
    ChangeCheckAllState();
}

void KNUploadWidget::OnCheckAllStateChanged(int nState)
{
    m_allChecked = nState > 0;
    for (int row = 0; row < m_ui->twtUploadJobs->rowCount(); ++row)
        setRowChecked(row, m_allChecked);
    if (m_allChecked) {
        m_ui->twtUploadJobs->selectAll();
        m_checkedJobs = m_shownJobs;
    } else {
        m_ui->twtUploadJobs->clearSelection();
        m_checkedJobs.clear();
    }
}

void KNUploadWidget::OnJobItemClicked(int nRow, int nCol)
{
    if (!(QApplication::mouseButtons() & Qt::RightButton) || nCol == OperatorColumn)
        return;
    setRowChecked(nRow, true);
    SetJobMenu(nRow, nCol);
}

// ---------------------------------------------------------------------------------------------------------------
// Context menu and actions

void KNUploadWidget::SetJobMenu(int nRow, int nCol)
{
    QList<int> statuses;
    for (const Job& job : GetCheckedItems())
        statuses << job.JobStatus;
    const JobActions enabled = enabledActions(statuses);
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(enabled.testFlag(it.key()));
    if (nRow >= 0 && nCol >= 0)
        m_menu->exec(QCursor::pos());
}

void KNUploadWidget::OnJobRightButtonResponse(QAction* action)
{
    switch (static_cast<JobAction>(action->data().toUInt())) {
    case Start:
        StartJob({});
        break;
    case Stop:
        StopJob({});
        break;
    case ReUpload:
        RestartJob({});
        break;
    case Delete:
        DeleteJob({});
        break;
    case Priority:
        PriorityJob({});
        break;
    case Details: {
        const QList<Job> checked = GetCheckedItems();
        if (!checked.isEmpty())
            ShowJobDetails(checked.first());
        break;
    }
    case ReSubmit: {
        const QList<Job> checked = GetCheckedItems();
        QString ids;
        for (const Job& job : checked)
            ids += job.JobId + QLatin1Char(';');
        log(QStringLiteral("JobSubmitOption job list: %1").arg(ids), KILN_LOG_HERE);
        Q_EMIT SigJobSubmitOption(checked);
        break;
    }
    }
}

bool KNUploadWidget::confirm(const QString& question)
{
    kiln_messagebox_dialog box(this);
    box.setText(question);
    return box.exec() == 1;
}

void KNUploadWidget::FilterJobAccordingStatus(QList<Job>& lstJobs, kiln_upload_types::JobStatus stauts)
{
    for (const Job& job : GetCheckedItems()) {
        if (job.JobStatus == stauts)
            lstJobs << job;
    }
}

void KNUploadWidget::runAction(JobAction action, const QString& question, void (KNUploadWidget::*done)(QList<Job>),
                               bool collectAgain)
{
    QList<Job> jobs = jobsFor(action, GetCheckedItems());
    if (jobs.isEmpty() || !confirm(question))
        return;
    // Rows may have changed while the question was open: a stop takes the checked jobs as they are now.
    if (collectAgain)
        jobs = jobsFor(action, GetCheckedItems());
    if (!jobs.isEmpty())
        (this->*done)(jobs);
}

void KNUploadWidget::StartJob(QList<Job> /*lstJobs: collected here*/)
{
    runAction(Start, tr("Are you sure to start the job(s)?"), &KNUploadWidget::SigJobStartOption, false);
}

void KNUploadWidget::StopJob(QList<Job> /*lstJobs: collected here*/)
{
    runAction(Stop, tr("Are you sure to stop the job(s)?"), &KNUploadWidget::SigJobStopOption, true);
}

void KNUploadWidget::RestartJob(QList<Job> /*lstJobs: collected here*/)
{
    runAction(ReUpload, tr("Are you sure to restart the job(s)?"), &KNUploadWidget::SigJobReStartOption, false);
}

void KNUploadWidget::DeleteJob(QList<Job> /*lstJobs: collected here*/)
{
    if (GetCheckedItems().isEmpty() || !confirm(tr("Are you sure to delete the job(s)?")))
        return;
    const QList<Job> jobs = GetCheckedItems();
    if (jobs.isEmpty())
        return;
    Q_EMIT SigJobDeleteOption(jobs);
    m_fileTable->OnClearUploadDetails(jobs);
}

void KNUploadWidget::PriorityJob(QList<Job> /*lstJobs: collected here*/)
{
    runAction(Priority, tr("Are you sure to set the job(s) priority?"), &KNUploadWidget::SigJobSetPriorityOption,
              false);
}

void KNUploadWidget::OnQuickOptionButtonClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == m_ui->btnStart)
        StartJob({});
    else if (button == m_ui->btnPause)
        StopJob({});
    else if (button == m_ui->btnRestart)
        RestartJob({});
    else if (button == m_ui->btnDelete)
        DeleteJob({});
    else if (button == m_ui->btnPriority)
        PriorityJob({});
}

void KNUploadWidget::OnJobRowOptionButtonClicked()
{
    const QObject* button = sender();
    if (!button)
        return;
    const Job job = button->property(kJobProperty).value<Job>();
    const QString name = button->objectName();
    if (name == QLatin1String("btnRowPriority")) {
        if (rowPriorityAllowed(job.JobStatus) && confirm(tr("Are you sure to set the job(s) priority?")))
            Q_EMIT SigJobSetPriorityOption({job});
    } else if (name == QLatin1String("btnRowDelete")) {
        // The row may have gone while the question was open.
        if (confirm(tr("Are you sure to delete the job(s)?")) && CheckUpdateJobExists(job)) {
            Q_EMIT SigJobDeleteOption({job});
            m_fileTable->OnClearUploadDetails({job});
        }
    } else if (name == QLatin1String("btnFailOption")) {
        openDetails(job.JobId, FailedTab);
    }
}

void KNUploadWidget::openDetails(const QString& jobId, int tab)
{
    m_ui->wgtFiles->show();
    m_ui->tabUpload->setCurrentIndex(tab);
    Q_EMIT SigReqUploadJobFiles(jobId);
}

void KNUploadWidget::ShowJobDetails(const Job& job)
{
    if (detailsPending(job.JobStatus)) {
        kiln_messagebox_dialog::showModal(this, tr("Checking files, please wait!"));
        return;
    }
    openDetails(job.JobId, UploadListTab);
}

void KNUploadWidget::OnJobItemDoubleClicked(int nRow, int nCol)
{
    if (nCol == OperatorColumn || (QApplication::mouseButtons() & Qt::RightButton))
        return;
    if (nRow >= 0 && nRow < m_ui->twtUploadJobs->rowCount())
        ShowJobDetails(jobOfRow(nRow));
}

// ---------------------------------------------------------------------------------------------------------------
// Search, filters, widths, skin, language, log

void KNUploadWidget::OnSearchBtnClicked()
{
    Q_EMIT SigSearch(m_ui->lneSearch->text().trimmed());
}

void KNUploadWidget::OnSearchInputFinish(QString text)
{
    if (text.isEmpty())
        Q_EMIT SigSearch(text);
}

void KNUploadWidget::OnProjListChanged(QVariantList projects)
{
    m_jobHeader->setFilters(ProjectColumn, projects, projects.isEmpty() ? QVariant() : projects.first());
}

void KNUploadWidget::OnCurrentTabWidgetIndex(int nIndex)
{
    m_mainTabIndex = nIndex;
    if (nIndex == kUploadTab)
        OnShowUploadJobsData(m_shownJobs, m_currentPage);
}

void KNUploadWidget::ChangeJobTableColumnWidth()
{
    kiln_tablewidget* table = m_ui->twtUploadJobs;
    QList<int> widths;
    // Each column takes its header column's room up to the next title (the splitter handle included), so its cells
    // begin where their title's column does; the header's widths with their allowance for cell padding would push
    // the row past the view and, given back, pull every later cell left of its title.
    for (int column = 0; column < table->columnCount(); ++column)
        widths << m_jobHeader->columnSpan(column);
    // Where the row is still wider than the view (its vertical scroll bar takes room the header keeps), the columns
    // that take any width give the excess back, so the fixed ones end inside the view.
    giveBackExcess(widths, {ProjectColumn, NameColumn, ProgressColumn, StatusColumn, TimeColumn},
                   table->viewport()->width());
    for (int column = 0; column < widths.size(); ++column)
        table->setColumnWidth(column, widths.at(column));
}

bool KNUploadWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The header reports its columns as it is resized, before the table under it has its new width: the table
    // takes the widths again at its own.
    if (watched == m_ui->twtUploadJobs->viewport() && event->type() == QEvent::Resize)
        ChangeJobTableColumnWidth();
    return QWidget::eventFilter(watched, event);
}

void KNUploadWidget::FitTipsColumn()
{
    // The widest note is a failed job's, beside its details button, in the current language.
    kiln_upload_types::Job failed;
    failed.JobStatus = kiln_upload_types::Failed;
    std::unique_ptr<QWidget> box(CreateTipsWidget(failed));
    box->setParent(m_ui->twtUploadJobs->viewport());
    box->ensurePolished();
    const int width = kiln_title_fit::width(kTipsWidth, box->sizeHint().width());
    m_jobHeader->setColumnWidth(TipsColumn, width, true);
    m_jobHeader->setColumnMinWidth(TipsColumn, width);
}

void KNUploadWidget::OnJobColumnWidthChanged()
{
    if (sender() == m_jobHeader)
        ChangeJobTableColumnWidth();
}

void KNUploadWidget::GetStyleSheet()
{
    kiln_tablewidget* table = m_ui->twtUploadJobs;
    table->ensurePolished();
    readStyle(table->progressBarStyle(),
              {QStringLiteral("border_color"), QStringLiteral("groove_color"), QStringLiteral("level_0"),
               QStringLiteral("level_1"), QStringLiteral("level_2"), QStringLiteral("text")},
              m_progressStyle);
    readStyle(table->statusStyle(),
              {QStringLiteral("default"), QStringLiteral("pause"), QStringLiteral("fail"), QStringLiteral("finish")},
              m_statusStyle);
}

void KNUploadWidget::OnChangeSkin()
{
    bool found = false;
    const QString sheet = kiln_skin::styleSheet(QStringLiteral("upload"), &found);
    if (found)
        setStyleSheet(sheet);
    SetMenuIcon();
    GetStyleSheet();
    m_fileTable->SetStatusStyle(m_statusStyle);
    m_fileTable->ApplyHeaderSkin();
    OnShowUploadJobsData(m_shownJobs, m_currentPage);
    Q_EMIT SigChangeSkin();
}

void KNUploadWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        TranslateUI();
        FitTipsColumn();
        kiln_tablewidget* table = m_ui->twtUploadJobs;
        for (int row = 0; row < table->rowCount() && row < m_shownJobs.size(); ++row) {
            table->setItem(row, StatusColumn, CreateStatusItem(m_shownJobs.at(row)));
            table->setCellWidget(row, TipsColumn, CreateTipsWidget(m_shownJobs.at(row)));
        }
    }
    QWidget::changeEvent(event);
}

void KNUploadWidget::OnWriteLog(int logLevel, QString log, const wchar_t* fileName, int lineNum)
{
    Q_EMIT SigWriteLog(m_loggerId, logLevel, log, fileName, lineNum);
}

void KNUploadWidget::log(const QString& text, const wchar_t* file, int line)
{
    Q_EMIT SigWriteLog(m_loggerId, kLogLevel, text, file, line);
}
