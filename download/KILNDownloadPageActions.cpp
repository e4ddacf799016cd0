// The download page's commands, filters, sort, paging, menus, notices and style.

#include "KILNDownloadWidget.h"

#include "DownloadPageRules.h"
#include "KILNDownloadProxy.h"
#include "KILNHeaderItem.h"
#include "KILNItemWidget.h"
#include "TableWidgetItem.h"
#include "kiln_messagebox_dialog.h"
#include "ui_KILNDownloadWidget.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QWidgetAction>

using kiln_download::DownloadTask;
using kiln_download::FilterParam;
using Page = KILNDownloadWidget;

namespace {

const int kProjectCode = 6;
const int kStatusCode = 3;

/// The page's own properties at their defaults, set before the skin's sheet so a sheet that omits one resets it.
const char kResetSheet[] = "KILNDownloadWidget { qproperty-taskHeaderHeight: 40; qproperty-taskItemHeight: 30; "
                           "qproperty-headerMargin: ''; qproperty-fileHeaderHeight: 30; "
                           "qproperty-fileItemHeight: 30; }\n"
                           "KILNItemWidget { qproperty-statusStyle: ''; qproperty-flagIconStyle: ''; }\n";

QAction* addCheckable(QMenu* menu, const QString& text, int code, const QVariant& data, bool checked)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setProperty("type", code);
    action->setProperty("data", data);
    return action;
}

} // namespace

bool KILNDownloadWidget::confirm(const QString& text)
{
    kiln_messagebox_dialog box(this);
    box.setText(text);
    return box.exec() == 1;
}

void KILNDownloadWidget::notify(const QString& text)
{
    kiln_messagebox_dialog box(this);
    box.setText(text);
    box.setButtonVisible(QStringLiteral("cancel"), false);
    box.exec();
}

void KILNDownloadWidget::clearCurrentFileTask()
{
    m_fileTask.UniqueId.clear();
    onClearFile();
}

void KILNDownloadWidget::onStartTask()
{
    if (!m_selection.isEmpty())
        Q_EMIT sigStartTasks(selectionList());
}

void KILNDownloadWidget::onPauseTask()
{
    if (!m_selection.isEmpty())
        Q_EMIT sigPauseTasks(selectionList());
}

void KILNDownloadWidget::onReStartTask()
{
    if (m_selection.isEmpty() || !confirm(tr("are you restart selected download task?")))
        return;
    const QList<QString> list = selectionList();
    if (!m_fileTask.UniqueId.isEmpty() && list.contains(m_fileTask.UniqueId)) {
        onClearFile();
        Q_EMIT sigFileCountShow();
        Q_EMIT sigFileShow();
    }
    Q_EMIT sigReStartTasks(list);
}

void KILNDownloadWidget::onRemoveTask()
{
    if (auto* widget = qobject_cast<KILNItemWidget*>(sender())) {
        if (!widget->task() || !confirm(tr("are you delete this download task?")))
            return;
        const QString id = widget->task()->UniqueId;
        if (id == m_fileTask.UniqueId) {
            clearCurrentFileTask();
            Q_EMIT sigFileCountShow();
        }
        m_selection.remove(id);
        Q_EMIT sigRemoveTasks({id});
        return;
    }
    if (m_selection.isEmpty() || !confirm(tr("are you delete selected download task?")))
        return;
    const QList<QString> list = selectionList();
    if (!m_fileTask.UniqueId.isEmpty() && list.contains(m_fileTask.UniqueId)) {
        clearCurrentFileTask();
        Q_EMIT sigFileCountShow();
    }
    m_selection.clear();
    Q_EMIT sigRemoveTasks(list);
}

void KILNDownloadWidget::onPriorTask()
{
    if (auto* widget = qobject_cast<KILNItemWidget*>(sender())) {
        if (widget->task())
            Q_EMIT sigPriorTasks({widget->task()->UniqueId});
        return;
    }
    if (!m_selection.isEmpty())
        Q_EMIT sigPriorTasks(selectionList());
}

void KILNDownloadWidget::onClearAll()
{
    if (m_taskCount == 0 || !confirm(tr("are you delete all download task?")))
        return;
    clearCurrentFileTask();
    onClearTask();
    Q_EMIT sigFileCountShow();
    m_selection.clear();
    Q_EMIT sigClearAllTasks();
}

void KILNDownloadWidget::onSearchTask()
{
    const kiln_download::FilterPairs params = DownloadPageRules::searchParams(m_ui->lineEdit_search->text());
    const QList<QString> oldKeys(m_searchKeys.cbegin(), m_searchKeys.cend());
    m_searchKeys.clear();
    if (params.isEmpty()) {
        Q_EMIT sigRemoveFilterParams(oldKeys);
        return;
    }
    for (const auto& pair : params)
        m_searchKeys.insert(pair.first);
    Q_EMIT sigReplaceFilterParams(oldKeys, params);
}

void KILNDownloadWidget::onFilterTask(bool /*checked*/)
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int code = action->property("type").toInt();
    const QString key = QString::number(code);
    const QVariant data = action->property("data");
    m_selection.clear();
    if (!data.isValid()) {
        m_filterValues.remove(code);
        Q_EMIT sigRemoveFilterParam(key);
        return;
    }
    m_filterValues.insert(code, data);
    FilterParam param;
    param.column = code;
    param.op = QStringLiteral("eq");
    param.value = data;
    Q_EMIT sigAddFilterParam(key, param);
}

// A filter whose value no entry offers any more (a deleted project) is dropped before the menu shows.
void KILNDownloadWidget::popupFilterMenu(QMenu* menu, int code, bool matched)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->isChecked() && action->property("data").isValid())
            matched = true;
        connect(action, &QAction::triggered, this, &Page::onFilterTask);
    }
    actions.first()->setChecked(!matched);
    if (m_filterValues.contains(code) && !matched) {
        m_selection.clear();
        m_filterValues.remove(code);
        Q_EMIT sigRemoveFilterParam(QString::number(code));
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

void KILNDownloadWidget::onProjectNameFilterMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu_filter_project"));
    const QVariant current = m_filterValues.value(kProjectCode);
    addCheckable(menu, tr("all"), kProjectCode, QVariant(), true);
    for (const kiln_general_types::Project& project : m_proxy->projects())
        addCheckable(menu, project.ProjName, kProjectCode, project.ProjName,
                     current.isValid() && current.toString() == project.ProjName);
    popupFilterMenu(menu, kProjectCode, false);
}

void KILNDownloadWidget::onDownStatusFilterMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu_filter_status"));
    const QVariant current = m_filterValues.value(kStatusCode);
    addCheckable(menu, tr("all"), kStatusCode, QVariant(), true);
    // Every status a task can be filtered by; "checking" is only ever momentary.
    for (int status = kiln_download::Downloading; status <= kiln_download::Connecting; ++status)
        addCheckable(menu, KILNItemWidget::statusText(status), kStatusCode, status,
                     current.isValid() && current.toInt() == status);
    popupFilterMenu(menu, kStatusCode, false);
}

void KILNDownloadWidget::onSortTask(int index, int order)
{
    kiln_download::SortParam param;
    if (order != 0) {
        const KILNHeaderItem* item = headerItem(m_ui->tableWidget_tasks, index);
        if (!item || !item->property("nSFTaskType").isValid())
            return;
        param.column = item->property("nSFTaskType").toInt();
        param.order = order > 0;
    }
    m_selection.clear();
    Q_EMIT sigSetSortParam(param);
}

void KILNDownloadWidget::onCurPageChanged(int page)
{
    m_selection.clear();
    Q_EMIT sigShowPage(page);
    Q_EMIT sigShowTask();
}

// ---------------------------------------------------------------------------------------------------------------
// Menus

static QWidgetAction* addMenuEntry(QMenu* menu, const QString& key, const QString& text, const QString& name)
{
    auto* action = new QWidgetAction(menu);
    auto* button = new QPushButton(text, menu);
    button->setProperty("custom_icon", key);
    action->setDefaultWidget(button);
    action->setObjectName(name);
    action->setEnabled(false);
    QObject::connect(button, &QPushButton::clicked, action, [action, menu](bool) {
        action->trigger();
        menu->hide();
    });
    menu->addAction(action);
    return action;
}

QMenu* KILNDownloadWidget::taskMenu(const QPoint& p)
{
    QTableWidget* table = m_ui->tableWidget_tasks;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu_task"));
    const struct
    {
        const char* key;
        const char* text;
        void (Page::*slot)();
    } entries[] = {
        {"start", QT_TR_NOOP("start download"), &Page::onStartTask},
        {"pause", QT_TR_NOOP("pause download"), &Page::onPauseTask},
        {"restart", QT_TR_NOOP("re-download"), &Page::onReStartTask},
        {"delete", QT_TR_NOOP("delete download"), &Page::onRemoveTask},
        {"priority", QT_TR_NOOP("priority download"), &Page::onPriorTask},
    };
    for (const auto& entry : entries) {
        QWidgetAction* action = addMenuEntry(menu, QString::fromLatin1(entry.key), tr(entry.text),
                                             QStringLiteral("act_") + QString::fromLatin1(entry.key));
        connect(action, &QAction::triggered, this, entry.slot);
    }
    auto* first = dynamic_cast<TableWidgetItem*>(table->item(table->rowAt(p.y()), 0));
    KILNItemWidget* cell = first ? first->cellWidget() : nullptr;
    QWidgetAction* details =
        addMenuEntry(menu, QStringLiteral("details"), tr("download details"), QStringLiteral("act_details"));
    QWidgetAction* openDir =
        addMenuEntry(menu, QStringLiteral("open-dir"), tr("open dir"), QStringLiteral("act_open_dir"));
    if (cell) {
        connect(details, &QAction::triggered, cell, [cell] { Q_EMIT cell->sigDoubleClicked(); });
        connect(openDir, &QAction::triggered, cell, &KILNItemWidget::onOpenDir);
    }
    details->setEnabled(cell && m_selection.size() == 1);
    openDir->setEnabled(cell && m_selection.size() == 1);
    updateButtonStatus(menu);
    return menu;
}

QMenu* KILNDownloadWidget::failedMenu()
{
    if (m_failedIds.isEmpty())
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu_failed"));
    QWidgetAction* again = addMenuEntry(menu, QStringLiteral("restart"), tr("all again"), QStringLiteral("act_again"));
    again->setEnabled(true);
    connect(again, &QAction::triggered, this, &Page::onStartFile);
    return menu;
}

void KILNDownloadWidget::showDiagnostics(const QPoint& p)
{
    QTableWidget* table = m_ui->tableWidget_tasks;
    auto* first = dynamic_cast<TableWidgetItem*>(table->item(table->rowAt(p.y()), 0));
    if (!first || !first->task())
        return;
    const DownloadTask t = m_proxy->task(first->task()->UniqueId);
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    const QString text =
        QStringLiteral("Task UID:%1\nTask TKID:%2\nTask TKINCID:%3\nProject ID:%4\nProject Name:%5\n"
                       "Scene Name:%6\nSubCenter Id:%7\nDestPath:%8\nAuto: %9\n")
            .arg(t.UniqueId, t.TaskId, t.TaskIncId, t.ProjId, t.ProjName, t.SceneName, t.SubCenterId, t.Dest,
                 flag(t.AutoDownload))
        + QStringLiteral("Compress:%1\nGetting:%2\nnRenderStatus:%3\nStatus:%4\nFailed:%5\nFinished:%6\n"
                         "Paused:%7\nWait:%8\nRunning:%9\n")
              .arg(flag(t.CompressDownload), flag(t.Requesting), QString::number(t.RenderStatus),
                   QString::number(t.Status), QString::number(t.FailedFiles), QString::number(t.FinishFiles),
                   QString::number(t.PauseFiles), QString::number(t.WaitFiles), QString::number(t.RunFiles))
        + QStringLiteral("TotalFiles:%1\n").arg(t.TotalFiles);
    auto* box = new QMessageBox(QMessageBox::Information, QString(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void KILNDownloadWidget::onContextMenuRequested(const QPoint& p)
{
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    QMenu* menu = nullptr;
    if (QApplication::keyboardModifiers() == all) {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("menu_debug"));
        QWidgetAction* info = addMenuEntry(menu, QStringLiteral("info"), tr("info"), QStringLiteral("act_debug"));
        info->setEnabled(true);
        connect(info, &QAction::triggered, this, [this, p] { showDiagnostics(p); });
    } else if (sender() == m_ui->tableWidget_tasks) {
        menu = taskMenu(p);
    } else if (sender() == m_ui->tableWidget_file_failed) {
        menu = failedMenu();
    }
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

// ---------------------------------------------------------------------------------------------------------------
// Notices, language and style

void KILNDownloadWidget::onExistTask(QList<QString> list)
{
    if (list.isEmpty())
        return;
    notify(DownloadPageRules::namesHead(list)
           + (list.size() == 1 ? tr("scene is already in the download list.")
                               : tr("scenes are already in the download list.")));
}

void KILNDownloadWidget::onHandlerFailed(QVariantMap data)
{
    if (data.value(QStringLiteral("type"), QStringLiteral("none")).toString() == QLatin1String("GET_DOWNLOAD_FILE"))
        notify(tr("failed to get the download file."));
}

void KILNDownloadWidget::onChangeLanguage()
{
    Q_EMIT sigFileCountShow();
}

void KILNDownloadWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        onChangeLanguage();
    }
    QWidget::changeEvent(event);
}

void KILNDownloadWidget::showEvent(QShowEvent* event)
{
    Q_EMIT sigShowFile(m_fileTask.UniqueId);
    QWidget::showEvent(event);
}

bool KILNDownloadWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->widget_file && event->type() == QEvent::Resize)
        onShowFileCloseButton();
    return QWidget::eventFilter(watched, event);
}

QString KILNDownloadWidget::headerMargin() const
{
    return QString::fromUtf8(QJsonDocument(m_headerMargin).toJson(QJsonDocument::Compact));
}

void KILNDownloadWidget::setHeaderMargin(const QString& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    m_headerMargin = document.isObject() ? document.object() : QJsonObject();
}

void KILNDownloadWidget::onChangedSkin()
{
    QFile sheet(QStringLiteral(":/qss/kiln_download.qss"));
    if (sheet.exists() && sheet.open(QIODevice::ReadOnly)) {
        setStyleSheet(QString::fromLatin1(kResetSheet));
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
        ensurePolished();
    }
    onUpdateStyle();
}

void KILNDownloadWidget::onUpdateStyle()
{
    m_ui->tableWidget_tasks->horizontalHeader()->setFixedHeight(m_taskHeaderHeight);
    m_ui->widget_task_header->setFixedHeight(m_taskHeaderHeight);
    m_ui->tableWidget_tasks->verticalHeader()->setDefaultSectionSize(m_taskItemHeight);
    const QList<QPair<QTableWidget*, QWidget*>> files = {
        {m_ui->tableWidget_file_list, m_ui->widget_filelist_header},
        {m_ui->tableWidget_file_failed, m_ui->widget_filefailed_header},
        {m_ui->tableWidget_file_finished, m_ui->widget_filefinished_header}};
    for (const auto& file : files) {
        file.first->horizontalHeader()->setFixedHeight(m_fileHeaderHeight);
        file.second->setFixedHeight(m_fileHeaderHeight);
        file.first->verticalHeader()->setDefaultSectionSize(m_fileItemHeight);
    }
    for (const QString& prefix : {QStringLiteral("task"), QStringLiteral("fileList"), QStringLiteral("fileFailed"),
                                  QStringLiteral("fileFinished")}) {
        for (int i = 1;; ++i) {
            const QString name = QStringLiteral("%1Header-%2").arg(prefix).arg(i);
            auto* item = findChild<KILNHeaderItem*>(name);
            if (!item)
                break;
            const QJsonObject margin = m_headerMargin.value(name).toObject();
            if (margin.contains(QStringLiteral("left")))
                item->setLeftMargin(margin.value(QStringLiteral("left")).toInt());
            if (margin.contains(QStringLiteral("right")))
                item->setRightMargin(margin.value(QStringLiteral("right")).toInt());
        }
    }
}
