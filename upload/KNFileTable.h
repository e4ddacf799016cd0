#pragma once

#include "kiln_upload_export.h"

#include <QList>
#include <QMap>
#include <QVariant>
#include <QWidget>

#include "kiln_upload_types.h"

class QGroupBox;
class QTableWidget;
class QTabWidget;
class kiln_scene_headerview;
class kiln_tablewidget;

namespace delegate_wrapper {
class kiln_delegate_FileIcon;
}

/**
 * The job file pane below the upload page's job table: the files of one job in three tabs (still to upload,
 * failed, finished), each table under its own header with a close button, row 0 the job itself. It finds its
 * widgets in the page's form by name, shows long lists in batches of 20 as the user scrolls, follows the files
 * while the job uploads and sends failed files back for upload, one or all. The pane widget shows it; this
 * controller is never shown.
 */
class KILN_UPLOAD_EXPORT KNFileTable : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KNFileTable)

public:
    /// @p pane is the form's "wgtFiles".
    explicit KNFileTable(QWidget* pane);
    ~KNFileTable() override;

    /// Finds the tables, tab widget and header boxes under the pane and puts the headers above the tables.
    void Initial();
    /// The page's status style (only "default" is used, for the job row).
    void SetStatusStyle(QMap<QString, QVariant> style);
    /// Draws the tabs' headers in the current skin, as the page's own header is.
    void ApplyHeaderSkin();

    /// The job shown, an invalid value when none (the tab widget's "job" property).
    QVariant shownJob() const;

Q_SIGNALS:
    /// A failed file is to be uploaded again.
    void SigFailedFileReupload(kiln_upload_types::File file);

public Q_SLOTS:
    /// The manager's answer for a job; dropped while the pane is hidden.
    void OnGetUploadFiles(QList<kiln_upload_types::File> waitRunFiles, QList<kiln_upload_types::File> failedFiles,
                          QList<kiln_upload_types::File> finishFiles, kiln_upload_types::Job job);
    /// One file of the shown job changed.
    void OnUpdateWaitRunFile(kiln_upload_types::File file);
    /// An empty list clears the pane; otherwise only a list holding the shown job does.
    void OnClearUploadDetails(QList<kiln_upload_types::Job> lstJobs);
    void OnShowFilesStateChanged();
    void OnFileColumnWidthChanged();
    void OnCurrentTabChanged(int index);
    void OnFailedItemClicked(int nRow, int nCol);
    void OnRetryAllResponse();
    void OnFileRowOptionButtonClicked();
    void OnSliderReachBottom();
    void OnBatchShowFilesData(QTableWidget* table, QList<kiln_upload_types::File> files, bool more);

protected:
    void changeEvent(QEvent* event) override;

private:
    void addHeader(int tab, QTableWidget* table, QGroupBox* box);
    void copyWidths(kiln_scene_headerview* header, QTableWidget* table);
    QString tabTitle(int tab, int count) const;
    void updateTabTitle(int tab);
    void fillUploadList();
    void fillFailed();
    void fillFinished();
    void refillTabs();
    void startTable(QTableWidget* table);
    void addJobRow(QTableWidget* table);
    int addRow(QTableWidget* table);
    void addUploadRow(const kiln_upload_types::File& file);
    void addFailedRow(const kiln_upload_types::File& file);
    void addFinishRow(const kiln_upload_types::File& file);
    QWidget* progressBox(int progress);
    void updateUploadRow(int row, const kiln_upload_types::File& file);
    void fileLeftTheList(const kiln_upload_types::File& file);
    bool isShownJob(const QString& jobId) const;

    QWidget* m_pane = nullptr;
    QTabWidget* m_tabs = nullptr;
    kiln_tablewidget* m_uploadTable = nullptr;
    QTableWidget* m_failedTable = nullptr;
    kiln_tablewidget* m_finishTable = nullptr;
    QList<kiln_scene_headerview*> m_headers;
    QList<QTableWidget*> m_tables;
    delegate_wrapper::kiln_delegate_FileIcon* m_jobRowDelegate = nullptr;
    QMap<QString, QVariant> m_statusStyle;
    QList<kiln_upload_types::File> m_waiting;
    QList<kiln_upload_types::File> m_failed;
    QList<kiln_upload_types::File> m_finished;
    QString m_jobName;
};
