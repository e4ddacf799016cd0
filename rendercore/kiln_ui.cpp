#include "kiln_ui.h"

#include "kiln_job_columns.h"

#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

/// The action table: id, text, icon, runs on checked rows, tool tip, opens a sub-menu.
struct ActionRow
{
    int id;
    const char* text;
    const char* icon;
    bool checkedRows;
    const char* toolTip;
    bool subMenu;
};

const char kOnlyCompleted[] = QT_TRANSLATE_NOOP("kiln_ui", "Only completed frames will be downloaded");

const ActionRow kActions[] = {
    {1001, QT_TRANSLATE_NOOP("kiln_ui", "Refresh"), "refresh", false, "", false},
    {1002, QT_TRANSLATE_NOOP("kiln_ui", "Stop"), "stop", true, "", false},
    {1003, QT_TRANSLATE_NOOP("kiln_ui", "Formal render"), "formal-render", true, "", false},
    {1004, QT_TRANSLATE_NOOP("kiln_ui", "Delete"), "delete", true, "", false},
    {1005, QT_TRANSLATE_NOOP("kiln_ui", "Download"), "download", true, kOnlyCompleted, false},
    {1006, QT_TRANSLATE_NOOP("kiln_ui", "Restart"), "restart", true, "", false},
    {1007, QT_TRANSLATE_NOOP("kiln_ui", "Start"), "start", true, "", false},
    {1008, QT_TRANSLATE_NOOP("kiln_ui", "Job info"), "details", false, "", false},
    {1014, QT_TRANSLATE_NOOP("kiln_ui", "Auto-download"), "download", false, "", false},
    {1015, QT_TRANSLATE_NOOP("kiln_ui", "Repair Frame"), "repair-frame", false, "", false},
    {1016, QT_TRANSLATE_NOOP("kiln_ui", "Set Priority"), "priority", true, "", false},
    {1018, QT_TRANSLATE_NOOP("kiln_ui", "Accelerate"), "accelerate", false, "", true},
    {1019, QT_TRANSLATE_NOOP("kiln_ui", "Parent Jobs"), "parents", false, "", false},
    {1020, QT_TRANSLATE_NOOP("kiln_ui", "Duplicate"), "duplicate", false, "", false},
    {2002, QT_TRANSLATE_NOOP("kiln_ui", "Skip"), "skip", true, "", false},
    {2003, QT_TRANSLATE_NOOP("kiln_ui", "Reset"), "restart", true, "", false},
    {2004, QT_TRANSLATE_NOOP("kiln_ui", "Reset failed"), "restart", false, "", false},
    {2005, QT_TRANSLATE_NOOP("kiln_ui", "Frame Output"), "frame-output", false, kOnlyCompleted, false},
    {2006, QT_TRANSLATE_NOOP("kiln_ui", "Task Log"), "task-log", false, "", false},
    {2007, QT_TRANSLATE_NOOP("kiln_ui", "Preview"), "preview", false, "", false},
    {4011, QT_TRANSLATE_NOOP("kiln_ui", "Open Folder"), "open-dir", false, "", false},
};

} // namespace

kiln_ui::kiln_ui(const kiln_general_types::GeneralSet& generalSet, QWidget* parent)
    : QWidget(parent)
    , m_generalSet(generalSet)
    , m_jobTable(new QTableView(this))
    , m_infoTable(new QTableView(this))
{
    m_jobTable->setObjectName(QStringLiteral("tbvAssignment"));
    m_infoTable->setObjectName(QStringLiteral("tbvInfo"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_jobTable, 2);
    layout->addWidget(m_infoTable, 1);
    m_infoTable->hide();
}

kiln_ui::~kiln_ui() = default;

ActionData kiln_ui::generateData(int nReq, int nType)
{
    if (nReq == 2001) {
        const bool frames = nType == K_JOB;
        return ActionData(nReq, frames ? QStringLiteral("Frames") : QStringLiteral("Refresh"),
                          frames ? QStringLiteral("frames") : QStringLiteral("refresh"), false, nType);
    }
    for (const ActionRow& row : kActions) {
        if (row.id == nReq)
            return ActionData(row.id, QString::fromLatin1(row.text), QString::fromLatin1(row.icon), row.checkedRows,
                              nType, QString::fromLatin1(row.toolTip), row.subMenu);
    }
    return ActionData();
}

QList<kiln_model_header_data> kiln_ui::getJobModelHeader(const QStringList& titles) const
{
    return kiln_job_columns::pick(kiln_job_columns::jobColumns(), titles);
}

QList<kiln_model_header_data> kiln_ui::getFrameModelHeader(const QStringList& titles) const
{
    return kiln_job_columns::pick(kiln_job_columns::taskColumns(), titles);
}

QList<kiln_model_header_data> kiln_ui::getInfoModelHeader(const QStringList& keys) const
{
    return kiln_job_columns::infoColumns(keys);
}

QMap<K_TYPE, QTableView*> kiln_ui::getTableView() const
{
    return {{K_JOB, m_jobTable}, {K_TASK, m_infoTable}, {K_INFO, m_infoTable}};
}

void kiln_ui::setCurrentType(K_TYPE type)
{
    m_currentType = type;
    m_infoTable->show();
    Q_EMIT sigChangeMode(type);
}

QColor kiln_ui::getColor(const QString& key, QJsonObject& style)
{
    return kiln_page_style::parseColor(style.value(key).toString());
}

QColor kiln_ui::progressBarColor(int value) const
{
    if (value >= 0)
        return m_progressBarStyle.color(QStringLiteral("color-%1").arg(value / 50));
    if (value == -1)
        return m_progressBarStyle.color(QStringLiteral("color-groove"));
    if (value == -2)
        return m_progressBarStyle.color(QStringLiteral("color-border"));
    return QColor();
}

int kiln_ui::progressBarRadius() const
{
    return m_progressBarStyle.integer(QStringLiteral("radius"));
}

namespace {

QColor statusColor(const kiln_page_style& style, int status)
{
    const QString key = QStringLiteral("color-%1").arg(status);
    if (style.contains(key))
        return style.color(key);
    return style.color(QStringLiteral("color-default"));
}

} // namespace

QColor kiln_ui::jobStatusColor(int status) const
{
    return statusColor(m_jobStatusStyle, status);
}

QColor kiln_ui::frameStatusColor(int status) const
{
    return statusColor(m_frameStatusStyle, status);
}

QPixmap kiln_ui::jobStatusIcon(int status) const
{
    return m_jobStatusStyle.pixmap(QStringLiteral("icon-%1").arg(status));
}

QPixmap kiln_ui::frameStatusIcon(int status) const
{
    return m_frameStatusStyle.pixmap(QStringLiteral("icon-%1").arg(status));
}

QPixmap kiln_ui::flagIcon(bool render, bool download, bool child) const
{
    const QString key =
        QStringLiteral("icon%1%2%3")
            .arg(render ? QStringLiteral("-render") : QString(), download ? QStringLiteral("-download") : QString(),
                 child ? QStringLiteral("-child") : QString());
    return m_flagIconStyle.pixmap(key);
}

void kiln_ui::onChangedSkin()
{
    slotClearButtons();
    QFile sheet(QStringLiteral(":/qss/kiln_rendercore.qss"));
    if (!sheet.exists() || !sheet.open(QIODevice::ReadOnly))
        return;
    // Defaults first, so a skin that leaves a property out does not keep the previous skin's value.
    setStyleSheet(QStringLiteral("kiln_ui { qproperty-checkBoxStyle: ''; qproperty-jobStatusStyle: '';"
                                 " qproperty-frameStatusStyle: ''; qproperty-progressBarStyle: '';"
                                 " qproperty-flagIconStyle: ''; }"));
    ensurePolished();
    setStyleSheet(QString::fromUtf8(sheet.readAll()));
    ensurePolished();
}

void kiln_ui::slotLoginInfo(kiln_general_types::AuthSet::LoginInfo loginInfo)
{
    m_loginInfo = loginInfo;
}

void kiln_ui::setCountPerPage(int count)
{
    m_countPerPage = count;
    Q_EMIT sigCountPerPageChanged(count);
}

void kiln_ui::slotCurrentJobChanged(QVariant data)
{
    m_currentJob = data;
}

void kiln_ui::slotJobCurrentPageChanged(int page)
{
    m_jobPage = page;
}

void kiln_ui::slotTaskCurrentPageChanged(int page)
{
    m_taskPage = page;
}

void kiln_ui::slotAutoRefresh()
{
    m_keepState = true;
}

void kiln_ui::slotGetErrorInfo(const QMap<int, QStringList>& errorInfo)
{
    m_errorInfo = errorInfo;
}

void kiln_ui::slotClearButtons()
{
    qDeleteAll(m_exitCodeButtons.keys());
    m_exitCodeButtons.clear();
}

void kiln_ui::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Q_EMIT sigLanguageChanged();
    QWidget::changeEvent(event);
}
