#pragma once

#include "kiln_upload_export.h"

#include <memory>

#include <QList>
#include <QMap>
#include <QVariant>
#include <QWidget>

#include "UploadPageRules.h"
#include "kiln_upload_types.h"

class QAction;
class QGroupBox;
class QItemSelection;
class QMenu;
class QTableWidgetItem;
class KNFileTable;
class KNUploadDataSave;
class kiln_http;
class kiln_page_bar;
class kiln_scene_headerview;
class kiln_upload;

namespace Ui {
class KNUploadWidget;
}

/**
 * The upload tab of the main window: one page of upload jobs in a table under its own header (check box, project
 * and status filters, column widths), a pager, a search field, the toolbar and context-menu actions with their
 * confirmations, and the job file pane below. It owns the upload manager and its persistence adapter; the main
 * window wires both through the getters. Every user command leaves as a signal: the page never talks to the
 * transfer side itself.
 */
class KILN_UPLOAD_EXPORT KNUploadWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KNUploadWidget)

public:
    KNUploadWidget(kiln_http* http, QWidget* parent = nullptr);
    ~KNUploadWidget() override;

    /// The page's manager, for the main window's wiring.
    kiln_upload* GetUploadData();
    /// The page's persistence adapter, for the database wiring.
    KNUploadDataSave* GetUploadDB();
    /// The logger id put in front of every log line.
    void SetLogger(int id);

Q_SIGNALS:
    void SigReqUploadJobFiles(QString strJobid);
    void SigJobStartOption(QList<kiln_upload_types::Job> jobs);
    void SigJobStopOption(QList<kiln_upload_types::Job> jobs);
    void SigJobReStartOption(QList<kiln_upload_types::Job> jobs);
    void SigJobDeleteOption(QList<kiln_upload_types::Job> jobs);
    void SigJobSetPriorityOption(QList<kiln_upload_types::Job> jobs);
    void SigJobSubmitOption(QList<kiln_upload_types::Job> jobs);
    /// A failed file is to be uploaded again (from the file pane or the manager's retry).
    void SigFailedFileReupload(kiln_upload_types::File file);
    void SigSearch(QString text);
    void SigWriteLog(int mId, int logLevel, QString log, const wchar_t* fileName, int lineNum);
    /// After a skin change: the pager and the job header re-apply theirs.
    void SigChangeSkin();

public Q_SLOTS:
    /// Loads the skin's sheet, menu icons and colour styles and redraws; the main window calls it at start too.
    void OnChangeSkin();
    /// The main window's current tab; the upload tab (1) redraws the shown jobs.
    void OnCurrentTabWidgetIndex(int nIndex);
    /// The projects of the project filter; the first is chosen.
    void OnProjListChanged(QVariantList projects);

protected Q_SLOTS:
    void OnJobItemDoubleClicked(int nRow, int nCol);
    void OnJobItemClicked(int nRow, int nCol);
    void OnSelectionChanged(const QItemSelection& newSelection, const QItemSelection& oldSelection);
    void SetJobMenu(int nRow, int nCol);
    void OnJobRightButtonResponse(QAction* action);
    void OnSearchBtnClicked();
    void OnSearchInputFinish(QString text);
    void StartJob(QList<kiln_upload_types::Job> lstJobs);
    void StopJob(QList<kiln_upload_types::Job> lstJobs);
    void RestartJob(QList<kiln_upload_types::Job> lstJobs);
    void DeleteJob(QList<kiln_upload_types::Job> lstJobs);
    void PriorityJob(QList<kiln_upload_types::Job> lstJobs);
    void OnQuickOptionButtonClicked();
    void FilterJobAccordingStatus(QList<kiln_upload_types::Job>& lstJobs, kiln_upload_types::JobStatus stauts);
    void OnJobColumnWidthChanged();
    void OnCheckStateChanged();
    void OnShowUploadJobsData(QList<kiln_upload_types::Job> sltShowJobs, int nCurrentPage);
    void OnUpdateUploadJobs(kiln_upload_types::Job job, kiln_upload_types::Update_Type type);
    void OnCheckAllStateChanged(int nState);
    bool CheckUpdateJobExists(kiln_upload_types::Job updateJob);
    void OnJobRowOptionButtonClicked();
    void OnWriteLog(int logLevel, QString log, const wchar_t* fileName, int lineNum);
    void OnSliderReachBottom();
    void GetStyleSheet();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Initial(kiln_http* http);
    void connectManager();
    void InitialUI();
    void InitialPageBar();
    void InitialJobsTable();
    void InitialJobHeader();
    void InitialFilesTable();
    void CreateMenu();
    void SetMenuIcon();
    void TranslateUI();

    void InsertJobInfo(const kiln_upload_types::Job& job);
    void refreshRow(int row, const kiln_upload_types::Job& job);
    QTableWidgetItem* styledItem(const QString& text) const;
    QTableWidgetItem* CreateJobProcessbarItem(const kiln_upload_types::Job& job) const;
    QTableWidgetItem* CreateStatusItem(const kiln_upload_types::Job& job) const;
    QWidget* CreateTipsWidget(const kiln_upload_types::Job& job);
    QWidget* CreateOptionWidget(const kiln_upload_types::Job& job);
    int rowOf(const kiln_upload_types::Job& job) const;
    kiln_upload_types::Job jobOfRow(int row) const;

    QList<kiln_upload_types::Job> GetCheckedItems();
    void ChangeCheckAllState();
    void setRowChecked(int row, bool checked);
    void checkRowsOf(const QSet<QString>& jobIds);
    void OnBatchShowJobData(bool more);
    void ChangeJobTableColumnWidth();
    /// Gives the tips column room for a failed job's note and details button.
    void FitTipsColumn();
    /// Takes the checked jobs an action works on, confirms with @p question and emits @p done with them (taken
    /// afresh after the answer with @p collectAgain).
    void runAction(upload_page::JobAction action, const QString& question,
                   void (KNUploadWidget::*done)(QList<kiln_upload_types::Job>), bool collectAgain);
    bool confirm(const QString& question);
    void ShowJobDetails(const kiln_upload_types::Job& job);
    void openDetails(const QString& jobId, int tab);
    void log(const QString& text, const wchar_t* file, int line);

    const std::unique_ptr<Ui::KNUploadWidget> m_ui;
    kiln_upload* m_manager = nullptr;
    KNUploadDataSave* m_dataSave = nullptr;
    KNFileTable* m_fileTable = nullptr;
    kiln_scene_headerview* m_jobHeader = nullptr;
    kiln_page_bar* m_pageBar = nullptr;
    QMenu* m_menu = nullptr;
    QMap<upload_page::JobAction, QAction*> m_actions;
    QList<kiln_upload_types::Job> m_shownJobs;
    QList<kiln_upload_types::Job> m_checkedJobs;
    int m_rowsPerPage = 20;
    int m_currentPage = 1;
    int m_mainTabIndex = 0;
    bool m_allChecked = false;
    QMap<QString, QVariant> m_progressStyle;
    QMap<QString, QVariant> m_statusStyle;
    int m_loggerId = 0;
};
