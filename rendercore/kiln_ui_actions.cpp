// The render-job page's tool bars, context menus and the handler of their entries.

#include "kiln_action_rules.h"
#include "kiln_fill_frame.h"
#include "kiln_http.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_model.h"
#include "kiln_open_folder.h"
#include "kiln_pathform.h"
#include "kiln_preview.h"
#include "kiln_rendercore.h"
#include "kiln_rendercore_debug.h"
#include "kiln_ui.h"
#include "kiln_ui_form.h"

#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QWidgetAction>

namespace {

bool watchedByPushChannel(const QString& jobId)
{
    kiln_rendercore* core = kiln_rendercore::getInstance();
    return core && core->isWatched(jobId);
}

} // namespace

void kiln_ui::initToolBar()
{
    m_ui->grbJobFilter->hide();
    m_ui->grbJobOp->hide();
    if (m_customerType == 2) {
        m_ui->grbJobFilter->show();
        initFilterButtons();
    } else {
        m_ui->grbJobOp->show();
        initOpButtons();
    }
}

void kiln_ui::addToolButton(QWidget* group, const QString& name, const QString& text, const QString& toolTip)
{
    auto* button = new QPushButton(tr(text.toUtf8().constData()), group);
    button->setObjectName(QStringLiteral("btn_%1").arg(name));
    button->setProperty("original-text", text);
    button->setProperty("original-tooltip", toolTip);
    if (!toolTip.isEmpty())
        button->setToolTip(tr(toolTip.toUtf8().constData()));
    group->layout()->addWidget(button);
}

void kiln_ui::initOpButtons()
{
    const struct
    {
        const char* name;
        const char* text;
        int req;
    } buttons[] = {{"start", QT_TR_NOOP("Start"), 1007},
                   {"stop", QT_TR_NOOP("Stop"), 1002},
                   {"restart", QT_TR_NOOP("Restart"), 1006},
                   {"delete", QT_TR_NOOP("Delete"), 1004},
                   {"formal-render", QT_TR_NOOP("Formal render"), 1003},
                   {"download", QT_TR_NOOP("Download"), 1005},
                   {"refresh", QT_TR_NOOP("Refresh"), 1001}};
    for (const auto& b : buttons) {
        const QString toolTip = b.req == 1005 ? QStringLiteral("Only completed frames will be downloaded") : QString();
        addToolButton(m_ui->grbJobOp, QLatin1String(b.name), QLatin1String(b.text), toolTip);
        auto* button = m_ui->grbJobOp->findChild<QPushButton*>(QStringLiteral("btn_%1").arg(QLatin1String(b.name)));
        button->setProperty("req", b.req);
        connect(button, &QPushButton::clicked, this, &kiln_ui::onOpButton);
    }
}

void kiln_ui::onOpButton()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    if (button->objectName().contains(QLatin1String("refresh"))) {
        Q_EMIT sigRefreshJobs();
        return;
    }
    if (button->objectName().contains(QLatin1String("restart"))) {
        kiln_messagebox_dialog box(m_ui->tbvAssignment);
        box.setText(tr("Are you sure to restart the whole job?"));
        if (box.exec() != 1)
            return;
    }
    Q_EMIT sigCheckedJobs(button->property("req").toInt());
}

void kiln_ui::initFilterButtons()
{
    const struct
    {
        const char* name;
        const char* text;
        int status;
    } buttons[] = {{"filters", QT_TR_NOOP("Filters:"), -1},   {"rendering", QT_TR_NOOP("Rendering"), 1},
                   {"completed", QT_TR_NOOP("Completed"), 4}, {"waiting", QT_TR_NOOP("Waiting"), 0},
                   {"deleted", QT_TR_NOOP("Deleted"), 5},     {"paused", QT_TR_NOOP("Paused"), 2},
                   {"failed", QT_TR_NOOP("Failed"), 7},       {"pending", QT_TR_NOOP("Pending"), 3},
                   {"stopped", QT_TR_NOOP("Stopped"), 9}};
    for (const auto& b : buttons) {
        addToolButton(m_ui->grbJobFilter, QLatin1String(b.name), QLatin1String(b.text), QString());
        auto* button = m_ui->grbJobFilter->findChild<QPushButton*>(QStringLiteral("btn_%1").arg(QLatin1String(b.name)));
        button->setProperty("jobStatus", b.status);
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, &kiln_ui::onFilterButton);
    }
}

void kiln_ui::onFilterButton(bool checked)
{
    auto* button = qobject_cast<QPushButton*>(sender());
    auto* model = qobject_cast<kiln_model*>(m_ui->tbvAssignment->model());
    if (!button || button->objectName().contains(QLatin1String("filters")) || !model)
        return;
    int section = model->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt();
    int role = ROLE_FILTER_CONDITIONS;
    if (section < 0) {
        section = 0;
        role = ROLE_STATUS_FILTER;
    }
    const QString status = button->property("jobStatus").toString();
    // Waiting also means waiting for rendering.
    QStringList statuses{status};
    if (status == QLatin1String("0"))
        statuses << QStringLiteral("6");
    for (const QString& s : statuses) {
        if (checked)
            m_filterStatuses.insert(s);
        else
            m_filterStatuses.remove(s);
    }
    model->setHeaderData(section, Qt::Horizontal, QStringList(m_filterStatuses.values()).join(QLatin1Char(',')), role);
}

void kiln_ui::slotCurrentFilterChanged(K_TYPE type)
{
    auto* model = qobject_cast<kiln_model*>(m_ui->tbvAssignment->model());
    if (type != K_JOB || !model || model->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt() < 0)
        return;
    m_filterStatuses.clear();
    const QStringList statuses = model->headerData(0, Qt::Horizontal, ROLE_FILTER_CONDITIONS)
                                     .toMap()
                                     .value(QStringLiteral("job_status"))
                                     .toString()
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts);
    static const QRegularExpression notFilters(QStringLiteral("^((?!filters).)*$"));
    for (QPushButton* button : m_ui->grbJobFilter->findChildren<QPushButton*>()) {
        if (!notFilters.match(button->objectName()).hasMatch())
            continue;
        const QString status = button->property("jobStatus").toString();
        button->setChecked(statuses.contains(status));
        if (button->isChecked())
            m_filterStatuses.insert(status);
    }
}

void kiln_ui::slotCheckAll(K_TYPE type, bool checked)
{
    QTableView* view = type == K_JOB ? m_ui->tbvAssignment : (type == K_TASK ? m_ui->tbvInfo : nullptr);
    if (!view)
        return;
    if (checked)
        view->selectAll();
    else
        view->clearSelection();
}

void kiln_ui::createMenu(int type, const QList<int>& ids)
{
    qCDebug(KILN_RENDERCORE) << "kiln_ui::createMenu";
    QMenu* menu = menuForKind(type);
    for (int id : ids) {
        const ActionData data = generateData(id, type);
        if (data.bSubMenu) {
            addSubMenu(menu, data);
        } else {
            QWidgetAction* action = addMenuEntry(menu, data, type);
            connect(action, &QAction::triggered, this, &kiln_ui::onAction);
        }
    }
}

QMenu* kiln_ui::menuForKind(int type)
{
    QTableView* view = type == K_JOB ? m_ui->tbvAssignment : m_ui->tbvInfo;
    auto* menu = new QMenu(view);
    menu->setProperty("is_top", true);
    m_menus.insert(type, menu);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A menu built again for the same view must not open twice.
    connect(view, &QWidget::customContextMenuRequested, this, &kiln_ui::slotContextMenu, Qt::UniqueConnection);
    return menu;
}

QWidgetAction* kiln_ui::addMenuEntry(QMenu* menu, const ActionData& data, int type)
{
    auto* action = new QWidgetAction(menu);
    auto* button = new QPushButton(menu);
    action->setDefaultWidget(button);
    action->setObjectName(data.strText);
    action->setProperty("user_data", QVariant::fromValue(data));
    button->setText(tr(data.strText.toUtf8().constData()));
    // Each action has its own picture, named by its icon.
    button->setProperty("custom_icon", data.strIcon);
    button->setStyleSheet(button->styleSheet());
    if (!data.strToolTip.isEmpty())
        button->setToolTip(tr(data.strToolTip.toUtf8().constData()));
    menu->addAction(action);
    if (type == K_JOB
        && (data.strText == QLatin1String("Refresh") || data.strText == QLatin1String("Preview")
            || data.strText == QLatin1String("Delete") || data.strText == QLatin1String("Duplicate")))
        menu->addSeparator();
    action->setEnabled(false);
    connect(button, &QPushButton::clicked, action, &QAction::triggered);
    // A click closes every menu up to the top one.
    for (QWidget* m = menu; m; m = qobject_cast<QMenu*>(m->parentWidget())) {
        connect(button, &QPushButton::clicked, m, &QWidget::hide);
        if (m->property("is_top").toBool())
            break;
    }
    return action;
}

QMenu* kiln_ui::addSubMenu(QMenu* menu, const ActionData& data)
{
    auto* subMenu = new QMenu(tr(data.strText.toUtf8().constData()), menu);
    subMenu->setProperty("user_data", QVariant::fromValue(data));
    subMenu->setEnabled(false);
    menu->addMenu(subMenu);
    return subMenu;
}

void kiln_ui::refreshMenu(kiln_model*, int, QMenu* menu, const QMap<int, bool>& enabled, const QMap<int, bool>& checked)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            refreshMenu(nullptr, -1, action->menu(), enabled, checked);
        const QVariant userData = action->property("user_data");
        if (!userData.isValid())
            continue;
        const ActionData data = userData.value<ActionData>();
        QString text = tr(data.strText.toUtf8().constData());
        for (int i = 0; i < data.lstArgs.size(); ++i)
            text = text.arg(data.lstArgs.at(i));
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        if (auto* button = widgetAction ? qobject_cast<QPushButton*>(widgetAction->defaultWidget()) : nullptr) {
            button->setText(text);
            if (!data.strToolTip.isEmpty())
                button->setToolTip(tr(data.strToolTip.toUtf8().constData()));
            button->setEnabled(enabled.value(data.nReqId, false));
        } else {
            action->setText(text);
        }
        action->setEnabled(enabled.value(data.nReqId, false));
        const bool isChecked = checked.value(data.nReqId, false);
        if (isChecked)
            action->setCheckable(true);
        action->setChecked(isChecked);
    }
}

void kiln_ui::prepareContextMenu(QTableView* view)
{
    const int type = view == m_ui->tbvAssignment ? K_JOB : K_TASK;
    QMenu* menu = m_menus.value(type);
    auto* model = qobject_cast<kiln_model*>(view->model());
    if (!menu || !model)
        return;
    const int count = model->headerData(0, Qt::Horizontal, ROLE_CHECKED_COUNT).toInt();
    const QSet<int> statuses = model->headerData(0, Qt::Vertical, ROLE_CHECKED_STATUSES).value<QSet<int>>();
    const int row = view->currentIndex().row();
    QMap<int, bool> enabled;
    if (type == K_JOB)
        kiln_action_rules::setJobActionEnabled(enabled, statuses, count, model, row, &watchedByPushChannel);
    else
        kiln_action_rules::setTaskActionEnabled(enabled, statuses, count, m_currentJob.toMap());
    refreshMenu(model, row, menu, enabled, QMap<int, bool>());
}

void kiln_ui::showContextMenu(QTableView* view, const QPoint& globalPos)
{
    auto* model = qobject_cast<kiln_model*>(view->model());
    QMenu* menu = m_menus.value(view == m_ui->tbvAssignment ? K_JOB : K_TASK);
    // The lower table showing job information has no menu.
    if (!model || !menu || model->headerData(0, Qt::Horizontal, ROLE_VIEW_TYPE).toInt() == K_INFO)
        return;
    prepareContextMenu(view);
    menu->exec(globalPos);
}

void kiln_ui::slotContextMenu(const QPoint&)
{
    if (auto* view = qobject_cast<QTableView*>(sender()))
        showContextMenu(view, QCursor::pos());
}

void kiln_ui::onAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const ActionData data = action->property("user_data").value<ActionData>();
    if (data.nKind == K_JOB)
        onJobAction(data);
    else
        onTaskAction(data);
}

void kiln_ui::onJobAction(const ActionData& data)
{
    if (data.bCheckedRows) {
        Q_EMIT sigCheckedJobs(data.nReqId);
        return;
    }
    const QModelIndex current = m_ui->tbvAssignment->currentIndex();
    // The job's information, and its frames when a frames entry is asked of the job table.
    if (data.nReqId == HR_JOB_INFO || data.nReqId == HR_FRAME) {
        if (current.isValid()) {
            Q_EMIT sigCurrentJob(data.nReqId, current);
            resetTableViewStyle(data.nReqId);
        }
        return;
    }
    static const QSet<int> rowActions{1014, 1015, 1016, 1019, 1020, 2004, 2007, 4011};
    if (!rowActions.contains(data.nReqId)) {
        Q_EMIT sigRefreshJobs();
        return;
    }
    QAbstractItemModel* model = m_ui->tbvAssignment->model();
    if (!model || !current.isValid())
        return;
    const QVariantMap record = model->headerData(current.row(), Qt::Vertical, ROLE_ROW_RECORD).toMap();
    const QString jobId = record.value(QStringLiteral("job_id")).toString();
    switch (data.nReqId) {
    case 4011:
        openFolder(record);
        break;
    case 1015: {
        kiln_fill_frame dialog(this, record.value(QStringLiteral("job_business_type")).toInt(),
                               record.value(QStringLiteral("job_type")).toString());
        dialog.setJobInfo(jobId, record.value(QStringLiteral("job_name")).toString());
        dialog.exec();
        break;
    }
    case 1014:
        Q_EMIT sigSetAutodownload(jobId, model->headerData(0, Qt::Vertical, ROLE_CHECKED_JOBS).toList());
        Q_EMIT sigRefreshJobs();
        break;
    case 2004:
        Q_EMIT sigResetFailedFrames(jobId);
        Q_EMIT sigRefreshJobs();
        break;
    case 2007:
        // The split-render preview window opens for business type 1 only; other jobs preview their tasks.
        if (!record.value(QStringLiteral("is_split_render")).toBool())
            Q_EMIT sigGetFrames(record);
        else if (record.value(QStringLiteral("job_business_type")).toInt() == 1)
            openSplitRenderPreview(record);
        break;
    case 1019:
        Q_EMIT sigParentJobs(current);
        break;
    case 1020:
        Q_EMIT sigDuplicateJob(jobId);
        break;
    default:
        break;
    }
}

void kiln_ui::onTaskAction(const ActionData& data)
{
    if (data.bCheckedRows) {
        Q_EMIT sigCheckedFrames(data.nReqId);
        return;
    }
    switch (data.nReqId) {
    case HR_FRAME_RESETFAILED:
        Q_EMIT sigResetFailedFrames();
        break;
    case HR_FRAME:
        Q_EMIT sigRefreshFrames();
        break;
    case HR_FRAME_OUTPUT:
        Q_EMIT sigCheckedFrames(HR_FRAME_OUTPUT);
        break;
    case HR_FRAME_LOG: {
        QAbstractItemModel* model = m_ui->tbvInfo->model();
        kiln_http* engine = kiln_http::getInstance();
        if (!model || !engine)
            return;
        const QVariantMap record =
            model->headerData(m_ui->tbvInfo->currentIndex().row(), Qt::Vertical, ROLE_ROW_RECORD).toMap();
        kiln_httpparam params;
        m_taskLogUid = params.getParamUid();
        params.getTaskLog(record.value(QStringLiteral("task_id")).toString(), QVariant());
        bool added = false;
        engine->httpRequest(params, added);
        break;
    }
    case HR_FRAME_SCREEN: {
        QAbstractItemModel* model = m_ui->tbvInfo->model();
        const QString jobName = m_currentJob.toMap().value(QStringLiteral("job_name")).toString();
        if (!model)
            return;
        const QVariantMap record =
            model->headerData(m_ui->tbvInfo->currentIndex().row(), Qt::Vertical, ROLE_ROW_RECORD).toMap();
        const QString taskId = record.value(QStringLiteral("task_id")).toString();
        const QString seqId = record.value(QStringLiteral("task_seqid")).toString();
        if (!jobName.isEmpty() && !taskId.isEmpty() && !seqId.isEmpty())
            slotRTImagePreview(taskId, jobName,
                               {{QStringLiteral("isSelectFrame"), false}, {QStringLiteral("taskSeqId"), seqId}});
        break;
    }
    default:
        break;
    }
}

void kiln_ui::slotRTImagePreview(QString taskId, QString jobName, QVariantMap varMap)
{
    if (taskId.isEmpty() || jobName.isEmpty())
        return;
    kiln_preview preview(taskId, jobName, 0, varMap, this);
    connect(&preview, &kiln_preview::sigGetPreviewInfo, this, &kiln_ui::sigGetRTPreviewInfo);
    connect(&preview, &kiln_preview::sigGetPreviewData, this, &kiln_ui::sigGetRTPreviewData);
    connect(this, &kiln_ui::sigRTPreviewInfo, &preview, &kiln_preview::sigRTPreviewInfo);
    connect(this, &kiln_ui::sigRTPreviewData, &preview, &kiln_preview::sigRTPreviewData);
    preview.startPreview();
    preview.exec();
}

void kiln_ui::openSplitRenderPreview(const QVariantMap& job)
{
    kiln_preview preview(job.value(QStringLiteral("job_id")).toString(),
                         job.value(QStringLiteral("job_name")).toString(), 1, QVariantMap(), this);
    connect(&preview, &kiln_preview::sigGetPreviewInfo, this, &kiln_ui::sigGetSRPreviewInfo);
    connect(&preview, &kiln_preview::sigGetPreviewData, this, &kiln_ui::sigGetSRPreviewData);
    connect(this, &kiln_ui::sigSRPreviewInfo, &preview, &kiln_preview::sigSRPreviewInfo);
    connect(this, &kiln_ui::sigSRPreviewData, &preview, &kiln_preview::sigSRPreviewData);
    preview.startPreview();
    preview.exec();
}

void kiln_ui::openFolder(const QVariantMap& job)
{
    bool ok = false;
    const QString path =
        kiln_open_folder::localPath(job, m_loginInfo.server.ServerName, m_customerType, m_generalSet, &ok);
    if (!ok) {
        qCWarning(KILN_RENDERCORE) << "no safe output folder for job" << job.value(QStringLiteral("job_id")).toString();
        return;
    }
    // A render path of the job's own is a local folder; one that climbs out of itself is not followed.
    QString renderPath = job.value(QStringLiteral("render_path")).toString();
    if (kiln_pathform::segments(renderPath).contains(QStringLiteral("..")))
        renderPath.clear();
    Q_EMIT sigOpenDir(job.value(QStringLiteral("tag_id")).toString(), path, renderPath);
}
