// The render-job page's header views, cell delegates, error-button queue and column width rules.
#include "kiln_ui.h"

#include "kiln_column_widths.h"
#include "kiln_data.h"
#include "kiln_headerview.h"
#include "kiln_item_delegate.h"
#include "kiln_job_columns.h"
#include "kiln_model.h"
#include "kiln_title_fit.h"
#include "kiln_ui_form.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace {

const int kMargin = 20;
const int kJobColumnMinimum = 100;
const int kCompactColumns = 3;
const int kFixedInfoWidth = 120;

/// The sum of the sizes of the sections of @p columns that @p header shows.
int shownWidth(const QHeaderView* header, const QList<int>& columns)
{
    int sum = 0;
    for (int i : columns) {
        if (!header->isSectionHidden(i))
            sum += header->sectionSize(i);
    }
    return sum;
}

QList<int> firstColumns(int count)
{
    QList<int> columns;
    for (int i = 0; i < count; ++i)
        columns << i;
    return columns;
}

QList<int> shownColumns(const QHeaderView* header, const QList<int>& columns)
{
    QList<int> shown;
    for (int i : columns) {
        if (!header->isSectionHidden(i))
            shown << i;
    }
    return shown;
}

/// The width that a cell of @p view needs to show @p text whole.
int cellWidth(QTableView* view, const QString& text)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).width();
}

} // namespace

void kiln_ui::fitInfoLabelColumns()
{
    // Each label column as wide as its widest label, and never narrower than the fixed width.
    const QAbstractItemModel* model = m_ui->tbvInfo->model();
    for (int column : {0, 2}) {
        int widest = 0;
        for (int row = 0; model && row < model->rowCount(); ++row)
            widest = qMax(widest, cellWidth(m_ui->tbvInfo, model->index(row, column).data().toString()));
        m_taskHeader->resizeSection(column, kiln_title_fit::width(kFixedInfoWidth, widest));
    }
}

void kiln_ui::shareInfoValueColumns(const QVariantMap& summary, int total)
{
    // The values share what the labels leave, in the proportion of their units, so the four columns fill the
    // table without a sideways scroll.
    const int left = qMax(total - m_taskHeader->sectionSize(0) - m_taskHeader->sectionSize(2), 0);
    const int first = qMax(summary.value(QStringLiteral("1")).toInt(), 1);
    const int second = qMax(summary.value(QStringLiteral("3")).toInt(), 1);
    const int firstWidth = left * first / (first + second);
    m_taskHeader->resizeSection(1, firstWidth);
    m_taskHeader->resizeSection(3, left - firstWidth);
}

void kiln_ui::setHeaderView(QTableView* view, K_TYPE type)
{
    auto* header = new kiln_headerview(Qt::Horizontal);
    if (type == K_JOB) {
        m_jobHeader = header;
        header->setFixedHeight(m_jobHeaderHeight);
        view->verticalHeader()->setDefaultSectionSize(m_jobItemHeight);
        connect(header, &kiln_headerview::sigStatusFilterChanged, this, &kiln_ui::slotCurrentFilterChanged);
    } else {
        m_taskHeader = header;
        header->setFixedHeight(m_taskHeaderHeight);
        view->verticalHeader()->setDefaultSectionSize(m_taskItemHeight);
    }
    header->setMinimumSectionSize(100);
    view->setHorizontalHeader(header);
    connect(this, &kiln_ui::sigStateSingleChanged, header, &kiln_headerview::slotStateSingleChanged);
    connect(header, &kiln_headerview::sigCheckAll, this, &kiln_ui::slotCheckAll);
    connect(header, &QHeaderView::sectionResized, this, &kiln_ui::onSectionResized, Qt::UniqueConnection);
    connect(header, &kiln_headerview::sigResize, this, &kiln_ui::slotResized, Qt::UniqueConnection);
}

void kiln_ui::connectSectionResized(bool connected)
{
    for (kiln_headerview* header : {m_jobHeader, m_taskHeader}) {
        if (!header)
            continue;
        if (connected)
            connect(header, &QHeaderView::sectionResized, this, &kiln_ui::onSectionResized, Qt::UniqueConnection);
        else
            disconnect(header, &QHeaderView::sectionResized, this, &kiln_ui::onSectionResized);
    }
}

void kiln_ui::onSectionResized(int logicalIndex, int, int)
{
    // The header stretches its last section to the view's edge by itself: that is no drag of the user's, and
    // taking it for one would shift the units a little at every layout.
    const auto* header = qobject_cast<const QHeaderView*>(sender());
    if (header && header->stretchLastSection()) {
        int last = header->count() - 1;
        while (last >= 0 && header->isSectionHidden(header->logicalIndex(last)))
            --last;
        if (last >= 0 && header->logicalIndex(last) == logicalIndex)
            return;
    }
    slotResizedSection();
}

void kiln_ui::placeDelegate(QTableView* view, int column, QAbstractItemDelegate* delegate)
{
    view->setItemDelegateForColumn(column, delegate);
    if (delegate == m_itemDelegate)
        m_delegateColumns[view].insert(column);
    else
        m_delegateColumns[view].remove(column);
}

void kiln_ui::setColumnDelegate(kiln_model* model, int role)
{
    const int column = model->headerData(0, Qt::Horizontal, role).toInt();
    if (column >= 0)
        placeDelegate(m_ui->tbvAssignment, column, m_itemDelegate);
}

void kiln_ui::resetColumnDelegate(kiln_model* model, int role)
{
    const int column = model->headerData(0, Qt::Horizontal, role).toInt();
    if (column >= 0)
        placeDelegate(m_ui->tbvAssignment, column, &m_plainDelegate);
}

void kiln_ui::installStartDelegates()
{
    static const QStringList painted{QStringLiteral("Rendering/Failed/Rest/Finished"),
                                     QStringLiteral("Assignment Status"), QStringLiteral("Job Num")};
    // The table is built from the saved titles that name a column: a foreign title takes no place in it.
    const QStringList titles = kiln_job_columns::titles(
        kiln_job_columns::pick(kiln_job_columns::jobColumns(), kiln_job_columns::visibleJobTitles()));
    for (int i = 0; i < titles.size(); ++i) {
        if (painted.contains(titles.at(i)))
            placeDelegate(m_ui->tbvAssignment, i, m_itemDelegate);
    }
}

void kiln_ui::queueButton(const QStyleOptionViewItem& op, const QPixmap& pixmap, int nExitCode)
{
    if (m_queuedButtons.isEmpty())
        QMetaObject::invokeMethod(this, &kiln_ui::createQueuedButtons, Qt::QueuedConnection);
    m_queuedButtons.append({op, pixmap, nExitCode});
}

void kiln_ui::createQueuedButtons()
{
    // A clear in the meantime (scrolling, new rows) dropped the queue: the next paint asks again.
    const QList<QueuedButton> queued = m_queuedButtons;
    m_queuedButtons.clear();
    for (const QueuedButton& button : queued)
        slotCreateButton(button.op, button.pixmap, button.exitCode);
}

void kiln_ui::showEvent(QShowEvent* event)
{
    m_shown = true;
    QWidget::showEvent(event);
    if (m_titlesChanged)
        QMetaObject::invokeMethod(this, &kiln_ui::fitChangedTitles, Qt::QueuedConnection);
}

void kiln_ui::fitChangedTitles()
{
    if (!m_titlesChanged || !isVisible())
        return;
    m_titlesChanged = false;
    slotResized();
}

void kiln_ui::availableWidths(int* jobWidth, int* infoWidth)
{
    *jobWidth = width() - kMargin;
    *infoWidth = 0;
    if (!m_ui->grbInfo->isVisible())
        return;
    if (m_infoWidth == 0) {
        m_ui->splitter->setStretchFactor(0, 1);
        m_ui->splitter->setStretchFactor(1, 2);
        // The factors share only a later change of the splitter's width: the area just shown takes its two thirds
        // once the page has laid out what it hid for it (the job tool bar and columns), not the least width it had.
        QMetaObject::invokeMethod(this, &kiln_ui::shareSplitter, Qt::QueuedConnection);
    }
    *jobWidth = m_ui->grbJobs->width() - kMargin;
    *infoWidth = m_ui->grbInfo->width() - kMargin;
}

void kiln_ui::shareSplitter()
{
    if (!m_ui->grbInfo->isVisible())
        return;
    const int total = m_ui->splitter->width() - m_ui->splitter->handleWidth();
    m_ui->splitter->setSizes({total / 3, total - total / 3});
}

QList<int> kiln_ui::jobLayoutColumns() const
{
    const QAbstractItemModel* model = m_ui->tbvAssignment->model();
    const int count = model ? model->columnCount() : 0;
    return firstColumns(m_jobHeader->isCompact() ? qMin(kCompactColumns, count) : count);
}

void kiln_ui::layoutInfoTable(int width)
{
    slotClearButtons();
    QAbstractItemModel* model = m_ui->tbvInfo->model();
    if (!model)
        return;
    const QVariantMap summary = kiln_column_widths::scaleSummary(m_ui->tbvInfo);
    const int total = kiln_column_widths::fittedTotal(
        model->headerData(0, Qt::Horizontal, ROLE_REFERENCE_WIDTH).toInt(), m_infoWidth, width);
    const QList<int> columns = shownColumns(m_taskHeader, firstColumns(model->columnCount()));
    const QMap<int, int> widths = kiln_column_widths::sectionWidths(summary, columns, total, 0);
    if (widths.isEmpty())
        return; // no width units: the columns stay as they are
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it)
        m_taskHeader->resizeSection(it.key(), it.value());
    if (model->headerData(0, Qt::Horizontal, ROLE_VIEW_TYPE).toInt() == K_INFO) {
        fitInfoLabelColumns();
        shareInfoValueColumns(summary, total);
    }
    model->setHeaderData(0, Qt::Horizontal, shownWidth(m_taskHeader, firstColumns(model->columnCount())),
                         ROLE_REFERENCE_WIDTH);
    m_infoWidth = width;
}

void kiln_ui::layoutJobTable(int width)
{
    QAbstractItemModel* model = m_ui->tbvAssignment->model();
    if (!model)
        return;
    const QList<int> columns = jobLayoutColumns();
    const QVariantMap summary = kiln_column_widths::scaleSummary(m_ui->tbvAssignment);
    const int total = kiln_column_widths::fittedTotal(
        model->headerData(0, Qt::Horizontal, ROLE_REFERENCE_WIDTH).toInt(), m_jobWidth, width);
    const QMap<int, int> widths =
        kiln_column_widths::sectionWidths(summary, shownColumns(m_jobHeader, columns), total, kJobColumnMinimum);
    if (widths.isEmpty())
        return;
    int widened = 0;
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it) {
        const int fitted = kiln_title_fit::width(it.value(), m_jobHeader->titleWidth(it.key()));
        widened += fitted - it.value();
        m_jobHeader->resizeSection(it.key(), fitted);
    }
    // The room the titles took is left out of the width remembered: the next layout in a language with shorter
    // titles gives it back.
    if (m_shown)
        model->setHeaderData(0, Qt::Horizontal, shownWidth(m_jobHeader, columns) - widened, ROLE_REFERENCE_WIDTH);
    m_jobWidth = width;
}

void kiln_ui::slotResized()
{
    if (!m_jobHeader || !m_taskHeader)
        return;
    connectSectionResized(false);
    int jobWidth = 0;
    int infoWidth = 0;
    availableWidths(&jobWidth, &infoWidth);
    if (m_ui->grbInfo->isVisible())
        layoutInfoTable(infoWidth);
    if (m_ui->grbJobs->isVisible())
        layoutJobTable(jobWidth);
    connectSectionResized(true);
}

void kiln_ui::recordInfoDrag(int width)
{
    QAbstractItemModel* model = m_ui->tbvInfo->model();
    if (!model || m_infoWidth != width)
        return;
    const QVariantMap summary = kiln_column_widths::scaleSummary(m_ui->tbvInfo);
    const QList<int> all = firstColumns(model->columnCount());
    QMap<int, int> sizes;
    for (int i : shownColumns(m_taskHeader, all))
        sizes.insert(i, m_taskHeader->sectionSize(i));
    const QMap<int, int> units = kiln_column_widths::draggedUnits(summary, sizes);
    if (units.isEmpty())
        return;
    for (auto it = units.constBegin(); it != units.constEnd(); ++it)
        model->setHeaderData(it.key(), Qt::Horizontal, it.value(), ROLE_SCALED_WIDTH);
    if (model->headerData(0, Qt::Horizontal, ROLE_VIEW_TYPE).toInt() == K_INFO)
        fitInfoLabelColumns();
    model->setHeaderData(0, Qt::Horizontal, shownWidth(m_taskHeader, all), ROLE_REFERENCE_WIDTH);
    m_infoWidth = width;
}

void kiln_ui::recordJobDrag(int width)
{
    QAbstractItemModel* model = m_ui->tbvAssignment->model();
    if (!model || m_jobWidth != width)
        return;
    const QList<int> columns = jobLayoutColumns();
    const QVariantMap summary = kiln_column_widths::scaleSummary(m_ui->tbvAssignment);
    QMap<int, int> sizes;
    for (int i : shownColumns(m_jobHeader, columns))
        sizes.insert(i, m_jobHeader->sectionSize(i));
    const QMap<int, int> units = kiln_column_widths::draggedUnits(summary, sizes);
    if (units.isEmpty())
        return;
    for (auto it = units.constBegin(); it != units.constEnd(); ++it)
        model->setHeaderData(it.key(), Qt::Horizontal, it.value(), ROLE_SCALED_WIDTH);
    if (m_shown)
        model->setHeaderData(0, Qt::Horizontal, shownWidth(m_jobHeader, columns), ROLE_REFERENCE_WIDTH);
    m_jobWidth = width;
}

void kiln_ui::slotResizedSection()
{
    if (!m_jobHeader || !m_taskHeader)
        return;
    slotClearButtons();
    connectSectionResized(false);
    int jobWidth = 0;
    int infoWidth = 0;
    availableWidths(&jobWidth, &infoWidth);
    if (m_ui->grbInfo->isVisible())
        recordInfoDrag(infoWidth);
    if (m_ui->grbJobs->isVisible())
        recordJobDrag(jobWidth);
    connectSectionResized(true);
}
