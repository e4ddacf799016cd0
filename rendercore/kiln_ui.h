#pragma once

#include "kiln_action_data.h"
#include "kiln_general_set.h"
#include "kiln_page_style.h"
#include "kiln_rendercore_export.h"
#include "kiln_rendercore_types.h"

#include <QColor>
#include <QMap>
#include <QModelIndex>
#include <QPixmap>
#include <QSet>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QWidget>

#include <memory>

class QLayout;
class QMenu;
class kiln_headerview;
class kiln_item_delegate;
class kiln_model;
class QPushButton;
class QAbstractItemDelegate;
class QTableView;
class kiln_page_bar;
class QWidgetAction;
struct kiln_ui_form;

/**
 * The render-job page: the job table above, the lower table that shows the tasks or the information of one job,
 * and the page's look, which the skin sets through the Qt properties below. The models read their colours, icons
 * and the automatic-refresh mark from here.
 */
class KILN_RENDERCORE_EXPORT kiln_ui : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor foregroundColor READ foregroundColor WRITE setForegroundColor)
    Q_PROPERTY(QString checkBoxStyle READ checkBoxStyle WRITE setCheckBoxStyle)
    Q_PROPERTY(QString jobStatusStyle READ jobStatusStyle WRITE setJobStatusStyle)
    Q_PROPERTY(QString frameStatusStyle READ frameStatusStyle WRITE setFrameStatusStyle)
    Q_PROPERTY(QString progressBarStyle READ progressBarStyle WRITE setProgressBarStyle)
    Q_PROPERTY(QString flagIconStyle READ flagIconStyle WRITE setFlagIconStyle)
    Q_PROPERTY(int jobHeaderHeight READ jobHeaderHeight WRITE setJobHeaderHeight)
    Q_PROPERTY(int jobItemHeight READ jobItemHeight WRITE setJobItemHeight)
    Q_PROPERTY(int taskHeaderHeight READ taskHeaderHeight WRITE setTaskHeaderHeight)
    Q_PROPERTY(int taskItemHeight READ taskItemHeight WRITE setTaskItemHeight)
    Q_PROPERTY(int infoItemHeight READ infoItemHeight WRITE setInfoItemHeight)

public:
    kiln_ui(const kiln_general_types::GeneralSet& generalSet, QWidget* parent = nullptr);
    ~kiln_ui() override;

    /// The action record of @p nReq with @p nType as its view kind; the default record for an unknown id.
    static ActionData generateData(int nReq, int nType);

    // Columns of the three tables, for the data feed and the column chooser.
    QList<kiln_model_header_data> getJobModelHeader(const QStringList& titles) const;
    QList<kiln_model_header_data> getFrameModelHeader(const QStringList& titles) const;
    QList<kiln_model_header_data> getInfoModelHeader(const QStringList& keys) const;

    /// Builds the context menu of view kind @p type (0 the job table, else the task table) with one entry per
    /// action id, or a sub-menu for an action that opens one; a second build replaces the stored menu.
    void createMenu(int type, const QList<int>& ids);

    /// The table view of each kind: 0 the job table, 1 and 2 the lower table.
    QMap<K_TYPE, QTableView*> getTableView() const;
    /// The kind the lower table shows: 1 tasks, 2 job information, -1 before the first switch.
    int currentType() const;
    /// Switches the lower table to @p type (1 or 2) and announces it with sigChangeMode.
    void setCurrentType(K_TYPE type);
    /// Switches the lower table: HR_FRAME the task list, any other request the job information; opens the panel.
    void resetTableViewStyle(int req);
    /// Opens or closes the side panel with the lower table; the job table keeps its first three columns meanwhile.
    void showInfo(bool show);
    /// The task-log request in flight, aborted when the user leaves the task view.
    void setTaskLogRequest(const QString& uid) { m_taskLogUid = uid; }
    QString taskLogRequest() const { return m_taskLogUid; }
    /// The account's customer type from the defaults file (2: status filter buttons in place of operations).
    int customerType() const { return m_customerType; }
    kiln_page_bar* jobPageBar() const { return m_jobPageBar; }
    kiln_headerview* jobHeader() const { return m_jobHeader; }
    kiln_headerview* taskHeader() const { return m_taskHeader; }
    kiln_item_delegate* itemDelegate() const { return m_itemDelegate; }
    /// The widths the two tables had at their last layout (0: not laid out since the side panel was closed).
    int jobWidth() const { return m_jobWidth; }
    int infoWidth() const { return m_infoWidth; }
    kiln_page_bar* taskPageBar() const { return m_taskPageBar; }
    /**
     * The skin's sheet for the page (onChangedSkin gives it the skin's file), after the neutral values of the
     * skinned properties that a skin may leave out: the page's styles and heights, the headers' separator, check-box
     * and sort styles. The foreground colour, the information row height and the headers' drop-down icons keep
     * what the last skin gave them.
     */
    void applySkinSheet(const QString& sheet);

    /// Set by slotAutoRefresh: the next job rows keep their checks and child rows; cleared by the job model.
    bool keepState() const { return m_keepState; }
    void clearKeepState() { m_keepState = false; }

    QVariant currentJob() const { return m_currentJob; }
    int countPerPage() const { return m_countPerPage; }
    QMap<int, QStringList> errorInfo() const { return m_errorInfo; }
    /// The error buttons over the task table.
    QList<QPushButton*> exitCodeButtons() const { return m_exitCodeButtons.keys(); }

    // Appearance.
    QColor foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const QColor& color) { m_foregroundColor = color; }
    QString checkBoxStyle() const { return m_checkBoxStyle.text(); }
    void setCheckBoxStyle(const QString& text) { m_checkBoxStyle.setText(text); }
    QString jobStatusStyle() const { return m_jobStatusStyle.text(); }
    void setJobStatusStyle(const QString& text) { m_jobStatusStyle.setText(text); }
    QString frameStatusStyle() const { return m_frameStatusStyle.text(); }
    void setFrameStatusStyle(const QString& text) { m_frameStatusStyle.setText(text); }
    QString progressBarStyle() const { return m_progressBarStyle.text(); }
    void setProgressBarStyle(const QString& text) { m_progressBarStyle.setText(text); }
    QString flagIconStyle() const { return m_flagIconStyle.text(); }
    void setFlagIconStyle(const QString& text) { m_flagIconStyle.setText(text); }

    int jobHeaderHeight() const { return m_jobHeaderHeight; }
    void setJobHeaderHeight(int height) { m_jobHeaderHeight = height; }
    int jobItemHeight() const { return m_jobItemHeight; }
    void setJobItemHeight(int height) { m_jobItemHeight = height; }
    int taskHeaderHeight() const { return m_taskHeaderHeight; }
    void setTaskHeaderHeight(int height) { m_taskHeaderHeight = height; }
    int taskItemHeight() const { return m_taskItemHeight; }
    void setTaskItemHeight(int height) { m_taskItemHeight = height; }
    int infoItemHeight() const { return m_infoItemHeight; }
    void setInfoItemHeight(int height) { m_infoItemHeight = height; }

    /// A colour text of the skin (see kiln_page_style::parseColor) under @p key of @p style.
    static QColor getColor(const QString& key, QJsonObject& style);
    /// Value 0 or more: "color-<value / 50>"; -1 the groove, -2 the border; invalid when absent.
    QColor progressBarColor(int value) const;
    int progressBarRadius() const;
    QColor jobStatusColor(int status) const;
    QColor frameStatusColor(int status) const;
    QPixmap jobStatusIcon(int status) const;
    QPixmap frameStatusIcon(int status) const;
    /// The check-box style's image of a check state (kiln_page_style::checkStateKey); null when absent.
    QPixmap checkBoxIcon(int state) const;
    /// The icon under "icon[-render][-download][-child]" of the flag-icon style.
    QPixmap flagIcon(bool render, bool download, bool child) const;

    /// Runs the column chooser for the job table; a choice is saved to the defaults file and applied.
    void showSetColumn(kiln_model* model, const QPoint& pos);

    /// The top context menu of @p type (0 the job table, 1 the task table); null when none.
    QMenu* contextMenu(int type) const { return m_menus.value(type); }
    /// Shows the context menu of @p view (kind 0 for the job table, else 1) at @p globalPos; what the right click
    /// does, after refreshing the entries' texts and enabled states.
    void showContextMenu(QTableView* view, const QPoint& globalPos);
    /// Refreshes the entries of the context menu of @p view as showContextMenu does, without running it.
    void prepareContextMenu(QTableView* view);

public Q_SLOTS:
    /// Shares each table's width out among its columns by their width units.
    void slotResized();
    /// Takes a section size the user dragged into the columns' width units.
    void slotResizedSection();
    void onChangedSkin();
    /// Applies the skin's header and row heights to the two tables.
    void onUpdateStyle();
    void slotCurrentFilterChanged(K_TYPE type);
    void slotCheckAll(K_TYPE type, bool checked);
    void slotLoginInfo(kiln_general_types::AuthSet::LoginInfo loginInfo);
    void setCountPerPage(int count);
    void slotCurrentJobChanged(QVariant data);
    void slotJobCurrentPageChanged(int page);
    void slotTaskCurrentPageChanged(int page);
    void slotAutoRefresh();
    void slotGetErrorInfo(const QMap<int, QStringList>& errorInfo);
    void slotClearButtons();
    /// Puts a button over the error icon the delegate painted in a task's exit-code cell (once per position).
    void slotCreateButton(const QStyleOptionViewItem& op, const QPixmap& pixmap, int nExitCode);
    /// Shows the service's explanation of the clicked button's exit code, in the user's language.
    void slotViewErrorInfo();
    /// Opens the real-time preview of @p taskId (both texts non-empty) and runs it until the user closes it.
    void slotRTImagePreview(QString taskId, QString jobName, QVariantMap varMap);

Q_SIGNALS:
    void sigStateSingleChanged(K_TYPE type);
    void sigChangeMode(K_TYPE type);
    void sigCheckedJobs(int nReq);
    void sigCheckedFrames(int nReq);
    void sigRefreshJobs();
    void sigRefreshFrames();
    void sigCurrentJob(int nReq);
    void sigCurrentJob(int nReq, QModelIndex index);
    void sigResetFailedFrames();
    void sigResetFailedFrames(QString strJobId);
    void sigSetAutodownload(QString strJobId, QVariantList list);
    void sigParentJobs(QModelIndex index);
    void sigDuplicateJob(QString strJobId);
    void sigGetFrames(QVariantMap job);
    void sigOpenDir(QString strTagId, QString strPath, QString strRenderPath);
    void sigSearcReturnPressed(QString text);
    void sigGetRTPreviewInfo(QString strTaskId);
    void sigGetRTPreviewData(QString strTaskId, QString url, QString fileName, int index);
    void sigGetSRPreviewInfo(QString strJobId);
    void sigGetSRPreviewData(QString strJobId, QString url, QString fileName, int index);
    void sigCountPerPageChanged(int count);
    void sigJobCurrentPageChanged(int page);
    void sigTaskCurrentPageChanged(int page);
    void sigTotalJobChanged(int total);
    void sigTotalTaskChanged(int total);
    void sigRTPreviewInfo(int code, QVariantMap info);
    void sigRTPreviewData(QByteArray data, QString fileName, QVariantMap userData);
    void sigSRPreviewInfo(int code, QVariantMap info);
    void sigSRPreviewData(QByteArray data, QString fileName, QVariantMap userData);
    void sigLanguageChanged();
    /// After a skin change: the page's children that follow the skin (the page bars) read it again.
    void sigChangedSkin();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void init();
    void initToolBar();
    void initOpButtons();
    void initFilterButtons();
    void addToolButton(QWidget* group, const QString& name, const QString& text, const QString& toolTip);
    void onOpButton();
    void onFilterButton(bool checked);
    /// The context menus of the job table and the task table, by customer type.
    void createJobMenu();
    void createFrameMenu();
    QMenu* menuForKind(int type);
    QWidgetAction* addMenuEntry(QMenu* menu, const ActionData& data, int type);
    QMenu* addSubMenu(QMenu* menu, const ActionData& data);
    void refreshMenu(kiln_model* model, int row, QMenu* menu, const QMap<int, bool>& enabled,
                     const QMap<int, bool>& checked);
    void onAction();
    void onJobAction(const ActionData& data);
    void onTaskAction(const ActionData& data);
    void openFolder(const QVariantMap& job);
    void slotContextMenu(const QPoint& pos);
    void openSplitRenderPreview(const QVariantMap& job);
    bool checkButtons(int x, int y) const;
    void initPageBar(kiln_page_bar* bar, QLayout* box, void (kiln_ui::*pageSignal)(int),
                     void (kiln_ui::*totalSignal)(int));
    void pressViewButton(QPushButton* button);
    void abortTaskLog();
    void search();
    void setHeaderView(QTableView* view, K_TYPE type);
    void connectSectionResized(bool connected);
    void onSectionResized(int logicalIndex, int oldSize, int newSize);
    void placeDelegate(QTableView* view, int column, QAbstractItemDelegate* delegate);
    void setColumnDelegate(kiln_model* model, int role);
    void resetColumnDelegate(kiln_model* model, int role);
    void installStartDelegates();
    /// Queues the button for a failed frame that the delegate painted; buttons are made after the paint.
    void queueButton(const QStyleOptionViewItem& op, const QPixmap& pixmap, int nExitCode);
    void createQueuedButtons();
    /// The widths the two tables may use now; sets the splitter's proportions when the side panel is new.
    void availableWidths(int* jobWidth, int* infoWidth);
    /// Lays the job columns out again for titles of another language, once the page shows.
    void fitChangedTitles();
    /// The job table's columns that take part in its layout: the first three while the side panel is open.
    QList<int> jobLayoutColumns() const;
    void layoutInfoTable(int width);
    void layoutJobTable(int width);
    void recordInfoDrag(int width);
    /// Gives the job information's label columns room for their widest label.
    void fitInfoLabelColumns();
    /// Gives the job table a third of the splitter and the lower area two thirds.
    void shareSplitter();
    /// Gives the job information's value columns what the labels leave of @p total.
    void shareInfoValueColumns(const QVariantMap& summary, int total);
    void recordJobDrag(int width);

    const kiln_general_types::GeneralSet& m_generalSet;
    const std::unique_ptr<kiln_ui_form> m_ui;
    kiln_page_bar* m_jobPageBar = nullptr;
    kiln_page_bar* m_taskPageBar = nullptr;
    QPushButton* m_pressedViewButton = nullptr;
    QString m_taskLogUid;
    int m_customerType = 0;
    kiln_general_types::AuthSet::LoginInfo m_loginInfo;
    QVariant m_currentJob;
    QMap<int, QStringList> m_errorInfo;
    QMap<QPushButton*, int> m_exitCodeButtons;
    QMap<int, QMenu*> m_menus;
    QSet<QString> m_filterStatuses;
    /// The last column choice, kept for the run even when the defaults file could not take it.
    QStringList m_chosenTitles;
    int m_countPerPage = 20;
    bool m_keepState = false;
    kiln_headerview* m_jobHeader = nullptr;
    kiln_headerview* m_taskHeader = nullptr;
    kiln_item_delegate* m_itemDelegate = nullptr;
    /// Where the item delegate is installed, so that it leaves every view before it is deleted.
    QMap<QTableView*, QSet<int>> m_delegateColumns;
    QStyledItemDelegate m_plainDelegate;
    struct QueuedButton
    {
        QStyleOptionViewItem op;
        QPixmap pixmap;
        int exitCode;
    };
    QList<QueuedButton> m_queuedButtons;
    bool m_shown = false;
    bool m_titlesChanged = false;
    int m_jobWidth = 0;
    int m_infoWidth = 0;

    QColor m_foregroundColor;
    kiln_page_style m_checkBoxStyle;
    kiln_page_style m_jobStatusStyle;
    kiln_page_style m_frameStatusStyle;
    kiln_page_style m_progressBarStyle;
    kiln_page_style m_flagIconStyle;
    int m_jobHeaderHeight = 40;
    int m_jobItemHeight = 40;
    int m_taskHeaderHeight = 40;
    int m_taskItemHeight = 40;
    int m_infoItemHeight = 40;
};
