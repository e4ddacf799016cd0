#include "kiln_ui.h"

#include "kiln_auth.h"
#include "kiln_headerview.h"
#include "kiln_http.h"
#include "kiln_item_delegate.h"
#include "kiln_messagebox_dialog.h"
#include "kiln_job_columns.h"
#include "kiln_page_bar.h"
#include "kiln_paths.h"
#include "kiln_model.h"
#include "kiln_rendercore_debug.h"
#include "kiln_setcolumn.h"
#include "kiln_types.h"
#include "kiln_ui_form.h"

#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSplitter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextDocument>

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
    , m_ui(std::make_unique<kiln_ui_form>())
{
    m_ui->setupUi(this);
    m_itemDelegate = new kiln_item_delegate();
    init();
}

kiln_ui::~kiln_ui()
{
    qCDebug(KILN_RENDERCORE) << "kiln_ui::~kiln_ui";
    // The views outlive this body: the delegate leaves every column before it goes, and the headers stay with
    // the views that own them.
    for (auto it = m_delegateColumns.constBegin(); it != m_delegateColumns.constEnd(); ++it) {
        for (int column : it.value())
            it.key()->setItemDelegateForColumn(column, nullptr);
    }
    m_delegateColumns.clear();
    delete m_itemDelegate;
    m_itemDelegate = nullptr;
    m_jobHeader = nullptr;
    m_taskHeader = nullptr;
}

void kiln_ui::init()
{
    m_customerType =
        kiln_types::getValue(QStringLiteral("kiln.general/customertype"), kiln_paths::defaultIniFile()).toInt();
    m_ui->splitter->setChildrenCollapsible(false);
    m_ui->splitter->setFocusPolicy(Qt::NoFocus);
    connect(m_ui->tbvAssignment, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT sigCurrentJob(HR_FRAME, index);
        resetTableViewStyle(HR_FRAME);
    });
    m_jobPageBar = new kiln_page_bar(m_ui->grbJobPageBar);
    m_taskPageBar = new kiln_page_bar(m_ui->grbInfoPageBar);
    initPageBar(m_jobPageBar, m_ui->horizontalLayout_4, &kiln_ui::sigJobCurrentPageChanged,
                &kiln_ui::sigTotalJobChanged);
    initPageBar(m_taskPageBar, m_ui->horizontalLayout_5, &kiln_ui::sigTaskCurrentPageChanged,
                &kiln_ui::sigTotalTaskChanged);
    connect(m_ui->btnInfoClose, &QPushButton::clicked, this, [this]() {
        m_infoWidth = 0;
        showInfo(false);
    });
    connect(m_ui->btnFrame, &QPushButton::clicked, this, [this]() {
        resetTableViewStyle(HR_FRAME);
        Q_EMIT sigCurrentJob(HR_FRAME);
    });
    connect(m_ui->btnJobInfo, &QPushButton::clicked, this, [this]() {
        resetTableViewStyle(HR_JOB_INFO);
        Q_EMIT sigCurrentJob(HR_JOB_INFO);
        abortTaskLog();
    });
    connect(m_ui->lneSearch, &QLineEdit::returnPressed, this, &kiln_ui::search);
    connect(m_ui->btnSearch, &QPushButton::clicked, this, &kiln_ui::search);
    initToolBar();
    createJobMenu();
    createFrameMenu();
    placeDelegate(m_ui->tbvInfo, 2, m_itemDelegate);
    installStartDelegates();
    setHeaderView(m_ui->tbvAssignment, K_JOB);
    setHeaderView(m_ui->tbvInfo, K_TASK);
    showInfo(false);
    // Buttons are made after the paint that asked for them, never from inside it.
    connect(m_itemDelegate, &kiln_item_delegate::sigCreateButton, this, &kiln_ui::queueButton);
    // A scrolled task table has its error buttons placed again by the next paint.
    connect(m_ui->tbvInfo->verticalScrollBar(), &QScrollBar::valueChanged, this, &kiln_ui::slotClearButtons);
    connect(m_ui->tbvInfo->horizontalScrollBar(), &QScrollBar::valueChanged, this, &kiln_ui::slotClearButtons);
    // The job header's context menu chooses the visible columns.
    m_jobHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_jobHeader, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (auto* model = qobject_cast<kiln_model*>(m_ui->tbvAssignment->model()))
            showSetColumn(model, pos);
    });
}

void kiln_ui::createJobMenu()
{
    createMenu(K_JOB, m_customerType == 2 ? QList<int>{1001, 1007, 1002, 1006, 1004, 1003, 1005, 1014, 1008, 1015, 1020,
                                                       1016, 2004, 4011}
                                          : QList<int>{1001, 1019, 2007, 1007, 1003, 1002, 1006, 2004, 1004, 1016, 1015,
                                                       1020, 1008, 1005, 1014, 4011});
}

void kiln_ui::createFrameMenu()
{
    createMenu(K_TASK, m_customerType == 2 ? QList<int>{2001, 2002, 2003, 2004, 2006}
                                           : QList<int>{2001, 2002, 2003, 2004, 2005, 2006, 2007});
}

void kiln_ui::initPageBar(kiln_page_bar* bar, QLayout* box, void (kiln_ui::*pageSignal)(int),
                          void (kiln_ui::*totalSignal)(int))
{
    box->addWidget(bar);
    bar->setPerPageNum(m_countPerPage);
    bar->setCurrentPage(1, false);
    connect(bar, &kiln_page_bar::currentPageChanged, this, pageSignal);
    // The bar's total is a protected slot of the shared pager: joined by its signature.
    connect(this, QMetaMethod::fromSignal(totalSignal), bar,
            bar->metaObject()->method(bar->metaObject()->indexOfSlot("totalChanged(int)")));
    connect(this, SIGNAL(sigChangedSkin()), bar, SLOT(onChangedSkin()));
}

void kiln_ui::search()
{
    Q_EMIT sigSearcReturnPressed(m_ui->lneSearch->text().trimmed());
}

void kiln_ui::abortTaskLog()
{
    if (m_taskLogUid.isEmpty())
        return;
    if (kiln_http* engine = kiln_http::getInstance())
        Q_EMIT engine->sigAbortReq(m_taskLogUid);
    m_taskLogUid.clear();
}

void kiln_ui::pressViewButton(QPushButton* button)
{
    if (m_pressedViewButton == button)
        return;
    if (m_pressedViewButton)
        m_pressedViewButton->setChecked(false);
    m_pressedViewButton = button;
}

int kiln_ui::currentType() const
{
    if (m_pressedViewButton == m_ui->btnFrame)
        return K_TASK;
    if (m_pressedViewButton == m_ui->btnJobInfo)
        return K_INFO;
    return -1;
}

void kiln_ui::setCurrentType(K_TYPE type)
{
    resetTableViewStyle(type == K_TASK ? HR_FRAME : HR_JOB_INFO);
}

void kiln_ui::resetTableViewStyle(int req)
{
    const bool tasks = req == HR_FRAME;
    m_ui->tbvInfo->horizontalHeader()->setVisible(tasks);
    m_ui->grbInfoPageBar->setVisible(tasks);
    QPushButton* button = tasks ? m_ui->btnFrame : m_ui->btnJobInfo;
    pressViewButton(button);
    button->setChecked(true);
    Q_EMIT sigChangeMode(tasks ? K_TASK : K_INFO);
    showInfo(true);
}

void kiln_ui::showInfo(bool show)
{
    (m_customerType == 2 ? m_ui->grbJobFilter : m_ui->grbJobOp)->setVisible(!show);
    m_ui->grbInfo->setVisible(show);
    m_jobHeader->setCompact(show);
    // Hiding columns resizes sections: not a drag of the user's.
    connectSectionResized(false);
    QAbstractItemModel* jobs = m_ui->tbvAssignment->model();
    for (int column = 3; jobs && column < jobs->columnCount(); ++column)
        m_ui->tbvAssignment->setColumnHidden(column, show);
    connectSectionResized(true);
    m_jobPageBar->setMaxVisiblePages(show ? 3 : 10);
    slotResized();
    abortTaskLog();
}

void kiln_ui::showSetColumn(kiln_model* model, const QPoint& pos)
{
    if (!model)
        return;
    const QStringList current = m_chosenTitles.isEmpty() ? kiln_job_columns::visibleJobTitles() : m_chosenTitles;
    kiln_setcolumn chooser(kiln_job_columns::jobColumns(), current, this, pos);
    const QStringList titles = chooser.getVisibleLabels();
    if (titles.isEmpty())
        return;
    // The defaults file may be read-only where the client is installed: the choice then lasts for this run.
    m_chosenTitles = titles;
    const QString file = kiln_paths::defaultIniFile();
    if (!kiln_types::setValue(QStringLiteral("kiln.general/joblabels"), titles.join(QLatin1Char(',')), file))
        qCWarning(KILN_RENDERCORE) << "the column choice could not be saved to" << file;
    for (int role : {ROLE_PROGRESS_COLUMN, ROLE_STATUS_COLUMN, ROLE_JOB_NUMBER_COLUMN})
        resetColumnDelegate(model, role);
    model->setHeaderList(getJobModelHeader(titles));
    slotResized();
    for (int role : {ROLE_PROGRESS_COLUMN, ROLE_STATUS_COLUMN, ROLE_JOB_NUMBER_COLUMN})
        setColumnDelegate(model, role);
    Q_EMIT sigRefreshJobs();
}

void kiln_ui::timerEvent(QTimerEvent*)
{
    Q_EMIT sigRefreshJobs();
}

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
    return {{K_JOB, m_ui->tbvAssignment}, {K_TASK, m_ui->tbvInfo}, {K_INFO, m_ui->tbvInfo}};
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

QPixmap kiln_ui::checkBoxIcon(int state) const
{
    return m_checkBoxStyle.pixmap(kiln_page_style::checkStateKey(state));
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
    if (sheet.open(QIODevice::ReadOnly))
        applySkinSheet(QString::fromUtf8(sheet.readAll()));
    // Without a sheet of its own the page keeps its sizes; its children still follow the skin.
    onUpdateStyle();
    Q_EMIT sigChangedSkin();
}

void kiln_ui::applySkinSheet(const QString& sheet)
{
    // Defaults first, so a skin that leaves a property out does not keep the previous skin's value.
    setStyleSheet(QStringLiteral("kiln_ui { qproperty-checkBoxStyle: ''; qproperty-jobStatusStyle: '';"
                                 " qproperty-frameStatusStyle: ''; qproperty-progressBarStyle: '';"
                                 " qproperty-flagIconStyle: ''; qproperty-jobHeaderHeight: 40;"
                                 " qproperty-taskHeaderHeight: 40; qproperty-jobItemHeight: 30;"
                                 " qproperty-taskItemHeight: 30; }"
                                 " kiln_headerview { qproperty-separatorStyle: ''; qproperty-checkBoxStyle: '';"
                                 " qproperty-sortStyle: ''; }"));
    ensurePolished();
    setStyleSheet(sheet);
    ensurePolished();
}

void kiln_ui::onUpdateStyle()
{
    m_ui->tbvAssignment->horizontalHeader()->setFixedHeight(m_jobHeaderHeight);
    m_ui->tbvInfo->horizontalHeader()->setFixedHeight(m_taskHeaderHeight);
    m_ui->tbvAssignment->verticalHeader()->setDefaultSectionSize(m_jobItemHeight);
    m_ui->tbvInfo->verticalHeader()->setDefaultSectionSize(m_taskItemHeight);
}

void kiln_ui::slotLoginInfo(kiln_general_types::AuthSet::LoginInfo loginInfo)
{
    m_loginInfo = loginInfo;
}

void kiln_ui::setCountPerPage(int count)
{
    m_countPerPage = count;
    m_jobPageBar->setPerPageNum(count);
    m_taskPageBar->setPerPageNum(count);
    Q_EMIT sigCountPerPageChanged(count);
}

void kiln_ui::slotCurrentJobChanged(QVariant data)
{
    m_currentJob = data;
}

void kiln_ui::slotJobCurrentPageChanged(int page)
{
    m_jobPageBar->setCurrentPage(page, false);
}

void kiln_ui::slotTaskCurrentPageChanged(int page)
{
    m_taskPageBar->setCurrentPage(page, false);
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
    m_queuedButtons.clear();
    qDeleteAll(m_exitCodeButtons.keys());
    m_exitCodeButtons.clear();
}

bool kiln_ui::checkButtons(int x, int y) const
{
    for (auto it = m_exitCodeButtons.constBegin(); it != m_exitCodeButtons.constEnd(); ++it) {
        if (it.key()->x() == x && it.key()->y() == y)
            return true;
    }
    return false;
}

void kiln_ui::slotCreateButton(const QStyleOptionViewItem& op, const QPixmap& pixmap, int nExitCode)
{
    const QRect r = op.rect;
    const int x = r.x() + r.width() - 21;
    const int y = r.y() + 49;
    if (checkButtons(x, y))
        return;
    auto* button = new QPushButton(m_ui->tbvInfo);
    m_exitCodeButtons.insert(button, nExitCode);
    button->setToolTip(tr("Error Info"));
    button->setStyleSheet(QStringLiteral("border:none"));
    button->setWindowFlags(button->windowFlags() | Qt::FramelessWindowHint);
    button->resize(pixmap.width(), pixmap.height());
    button->move(x, y);
    button->show();
    button->setIcon(QIcon(pixmap));
    connect(button, &QPushButton::clicked, this, &kiln_ui::slotViewErrorInfo);
}

void kiln_ui::slotViewErrorInfo()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button || !m_exitCodeButtons.contains(button))
        return;
    const int code = m_exitCodeButtons.value(button);
    const QStringList texts = m_errorInfo.value(code);
    QString text;
    if (texts.isEmpty()) {
        text = tr("The error code %1 doesn't exist.\n If you want to know more information, please contact the "
                  "administrator.")
                   .arg(code);
    } else {
        const QString language = kiln_auth::getCurrentLanguage();
        if (language.contains(QLatin1String("en_US"), Qt::CaseInsensitive))
            text = texts.value(0);
        else if (language.contains(QLatin1String("zh_CN"), Qt::CaseInsensitive)
                 || language.contains(QLatin1String("zh_TW"), Qt::CaseInsensitive))
            text = texts.value(1);
    }
    kiln_messagebox_dialog box;
    // The explanation is the service's text: shown as it stands, never as markup.
    box.setText(Qt::convertFromPlainText(text));
    box.setButtonVisible(QStringLiteral("cancel"), false);
    box.exec();
}

void kiln_ui::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        Q_EMIT sigLanguageChanged();
        // Buttons made in code keep their untranslated texts for this.
        for (QPushButton* button : m_ui->grbJobOp->findChildren<QPushButton*>()) {
            button->setText(tr(button->property("original-text").toString().toUtf8().constData()));
            const QString toolTip = button->property("original-tooltip").toString().trimmed();
            if (!toolTip.isEmpty())
                button->setToolTip(tr(toolTip.toUtf8().constData()));
        }
        for (QPushButton* button : m_ui->grbJobFilter->findChildren<QPushButton*>())
            button->setText(tr(button->property("original-text").toString().toUtf8().constData()));
        // Once the models have dropped their old titles, the columns fit the new ones.
        m_titlesChanged = true;
        QMetaObject::invokeMethod(this, &kiln_ui::fitChangedTitles, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}
