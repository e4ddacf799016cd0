#include "kiln_scene_headerview.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>

#include "kiln_skin.h"
#include "kiln_title_fit.h"
#include "ui_kiln_scene_headerview.h"

namespace {

// The owner's table cells are wider than the header's column widgets by the grid line and cell padding.
const int kColumnWidthExtra = 11;
const char kDisplayProperty[] = "display";

// Titles and filter entries that the owners pass in; listed so that the catalogue carries them.
const char* const kCatalogue[] = {QT_TRANSLATE_NOOP("kiln_scene_headerview", "project name"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "job name"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "progress"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "upload status"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "time"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "operator"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "all"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "waiting"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "running"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "pause"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "failed"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "finish"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "name"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "speed"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "reason"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "size"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "status"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "scene name"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "annlysis state"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "start time"),
                                  QT_TRANSLATE_NOOP("kiln_scene_headerview", "analysis result")};

} // namespace

kiln_scene_headerview::kiln_scene_headerview(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::headerView)
{
    Q_UNUSED(kCatalogue)
    m_ui->setupUi(this);
    // Whoever emits the signal (the header or an owner asking its rows to re-read), the spans are then reported.
    connect(this, &kiln_scene_headerview::sigColumnWidthChanged, this, [this] { m_reportedSpans = columnSpans(); });
}

kiln_scene_headerview::~kiln_scene_headerview()
{
    for (FilterCol* column : qAsConst(m_columns))
        column->widget->removeEventFilter(this);
    qDeleteAll(m_columns);
}

void kiln_scene_headerview::initial(QStringList titles)
{
    m_ui->btnClose->hide();
    m_splitter = new QSplitter(this);
    m_splitter->setHandleWidth(1);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setFocusPolicy(Qt::NoFocus);
    m_ui->horizontalLayout_6->addWidget(m_splitter);
    for (int i = 0; i < titles.size(); ++i) {
        FilterCol* column = nullptr;
        buildFilterCol(column, false, titles.at(i));
        m_columns.insert(i + 1, column);
        m_splitter->addWidget(column->widget);
        m_widths.insert(i + 1, 100);
        column->widget->setMinimumWidth(100);
        // The splitter places its columns when it is first shown and whenever its own layout changes, without a
        // signal of its own.
        column->widget->installEventFilter(this);
    }
    m_widths.insert(0, m_ui->checkBox->minimumWidth());
    connect(m_splitter, &QSplitter::splitterMoved, this, &kiln_scene_headerview::sigColumnWidthChanged);
    connect(m_ui->checkBox, &QCheckBox::stateChanged, this, &kiln_scene_headerview::sigCheckStateChanged,
            Qt::UniqueConnection);
    Q_EMIT sigColumnWidthChanged();
}

void kiln_scene_headerview::buildFilterCol(FilterCol*& column, bool isFilter, QString title)
{
    column = new FilterCol;
    column->isFilter = isFilter;
    column->widget = new QGroupBox(this);
    auto* layout = new QHBoxLayout(column->widget);
    layout->setContentsMargins(0, 0, 0, 0);
    column->spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    column->title = new QPushButton(this);
    column->title->setProperty(kDisplayProperty, title);
    layout->addWidget(column->title);
    column->filter = new QPushButton(this);
    column->filter->setProperty("btn_type", QStringLiteral("HeaderFileterCol"));
    connect(column->filter, &QPushButton::clicked, this, &kiln_scene_headerview::onCustomContextMenuRequested);
    layout->addWidget(column->filter);
    column->filter->setVisible(isFilter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(column->spacer);
    showTitle(column);
}

void kiln_scene_headerview::showTitle(FilterCol* column)
{
    column->title->setText(tr(column->title->property(kDisplayProperty).toString().toUtf8().constData()));
    column->filter->setToolTip(tr("Filter"));
    // A language with longer words widens the column rather than cutting its title; another one gives the width
    // back.
    int needed = column->title->sizeHint().width();
    if (column->isFilter)
        needed += column->filter->sizeHint().width() + column->widget->layout()->spacing();
    column->widget->setMinimumWidth(kiln_title_fit::width(column->designedMinimum, needed));
    if (column->widget->width() < column->widget->minimumWidth())
        column->widget->resize(column->widget->minimumWidth(), column->widget->height());
}

void kiln_scene_headerview::collectColumnWidthChanged()
{
    m_widths[0] = m_ui->checkBox->minimumWidth();
    for (int i = 1; i < m_widths.size(); ++i) {
        if (const FilterCol* column = m_columns.value(i))
            m_widths[i] = column->widget->geometry().width();
    }
}

int kiln_scene_headerview::columnWidth(int column)
{
    collectColumnWidthChanged();
    if (column == 0)
        return m_widths.value(0);
    if (!m_widths.contains(column) || !m_columns.contains(column))
        return 0;
    return m_columns.value(column)->widget->width() + kColumnWidthExtra;
}

int kiln_scene_headerview::leftOf(const FilterCol* column) const
{
    return column->widget->mapTo(this, QPoint(0, 0)).x();
}

int kiln_scene_headerview::columnSpan(int column) const
{
    // A hidden check box takes no room: column 0 is then only what lies before the first title.
    const int box = m_ui->checkBox->isHidden() ? 0 : m_ui->checkBox->minimumWidth();
    if (column == 0) {
        const FilterCol* first = m_columns.value(1);
        return first ? qMax(leftOf(first), box) : box;
    }
    const FilterCol* col = m_columns.value(column);
    if (!col)
        return 0;
    const int width = col->widget->width();
    const FilterCol* next = m_columns.value(column + 1);
    // Before the splitter first places its columns, they have their widths but no places yet.
    return next ? qMax(leftOf(next) - leftOf(col), width) : width;
}

int kiln_scene_headerview::checkIndicatorLeft() const
{
    return m_ui->checkBox->isHidden() ? -1 : checkIndicatorLeft(m_ui->checkBox, this);
}

int kiln_scene_headerview::checkIndicatorLeft(const QCheckBox* box, const QWidget* in)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return box->mapTo(in, indicator.topLeft()).x();
}

QVector<int> kiln_scene_headerview::columnSpans() const
{
    QVector<int> spans;
    for (int column = 0; column <= m_columns.size(); ++column)
        spans.append(columnSpan(column));
    return spans;
}

void kiln_scene_headerview::checkSpansSoon()
{
    if (m_spanCheckPending)
        return;
    m_spanCheckPending = true;
    // The splitter moves its columns one after another: they are measured once it has placed them all. Only a
    // change is reported, so the owners' relayout that follows settles instead of starting another round.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_spanCheckPending = false;
            if (columnSpans() != m_reportedSpans)
                Q_EMIT sigColumnWidthChanged();
        },
        Qt::QueuedConnection);
}

bool kiln_scene_headerview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        checkSpansSoon();
    return QWidget::eventFilter(watched, event);
}

void kiln_scene_headerview::setColumnWidth(int column, int width, bool capMaximum, bool dropSpacer)
{
    if (m_widths.contains(column))
        m_widths[column] = width;
    FilterCol* col = m_columns.value(column);
    if (!col)
        return;
    col->widget->resize(width, col->widget->height());
    if (capMaximum)
        col->widget->setMaximumWidth(width);
    if (dropSpacer && col->spacer) {
        col->widget->layout()->removeItem(col->spacer);
        delete col->spacer;
        col->spacer = nullptr;
    }
}

void kiln_scene_headerview::setColumnMinWidth(int column, int width)
{
    FilterCol* col = m_columns.value(column);
    if (!col)
        return;
    col->designedMinimum = width;
    showTitle(col);
}

void kiln_scene_headerview::setCheckState(int state)
{
    const bool forwarding =
        disconnect(m_ui->checkBox, &QCheckBox::stateChanged, this, &kiln_scene_headerview::sigCheckStateChanged);
    m_ui->checkBox->setCheckState(static_cast<Qt::CheckState>(state));
    if (forwarding)
        connect(m_ui->checkBox, &QCheckBox::stateChanged, this, &kiln_scene_headerview::sigCheckStateChanged);
}

bool kiln_scene_headerview::isChecked()
{
    return m_ui->checkBox->checkState() == Qt::Checked;
}

void kiln_scene_headerview::setFilters(int column, QList<QVariant> values, QVariant current)
{
    FilterCol* col = m_columns.value(column);
    if (!col)
        return;
    col->isFilter = true;
    col->filter->setVisible(true);
    col->values = values;
    col->current = current;
}

void kiln_scene_headerview::setStretchFactor(QMap<int, int> factors)
{
    if (!m_splitter)
        return;
    for (auto it = factors.cbegin(); it != factors.cend(); ++it)
        m_splitter->setStretchFactor(it.key(), it.value());
}

void kiln_scene_headerview::setCloseable(bool closeable)
{
    m_ui->btnClose->setVisible(closeable);
    m_ui->btnClose->setToolTip(tr("Close"));
    connect(m_ui->btnClose, &QPushButton::clicked, this, &kiln_scene_headerview::sigClose, Qt::UniqueConnection);
}

void kiln_scene_headerview::setCheckbox(bool visible)
{
    m_ui->checkBox->setVisible(visible);
    if (visible)
        connect(m_ui->checkBox, &QCheckBox::stateChanged, this, &kiln_scene_headerview::sigCheckStateChanged,
                Qt::UniqueConnection);
    else
        disconnect(m_ui->checkBox, &QCheckBox::stateChanged, this, &kiln_scene_headerview::sigCheckStateChanged);
}

void kiln_scene_headerview::setTrailingRoom(int width)
{
    QMargins margins = m_ui->horizontalLayout->contentsMargins();
    if (margins.right() == width)
        return;
    margins.setRight(qMax(width, 0));
    m_ui->horizontalLayout->setContentsMargins(margins);
}

void kiln_scene_headerview::onCustomContextMenuRequested()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    int number = -1;
    FilterCol* column = nullptr;
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        if (it.value()->filter == button) {
            number = it.key();
            column = it.value();
            break;
        }
    }
    if (!column || column->values.isEmpty())
        return;
    const QList<QVariant> values = column->values;

    QMenu menu(this);
    for (const QVariant& value : values) {
        const QVariantMap map = value.toMap();
        const QString text = map.isEmpty() ? QString() : map.firstKey();
        QAction* action = menu.addAction(tr(text.toUtf8().constData()));
        action->setData(value);
        action->setCheckable(true);
        action->setChecked(value == column->current);
    }
    QAction* chosen = menu.exec(button->mapToGlobal(button->rect().bottomLeft()));
    if (!chosen)
        return;
    column->current = chosen->data();
    const QVariantMap map = chosen->data().toMap();
    Q_EMIT sigSelectFilter(number, map.isEmpty() ? QVariant() : map.first());
}

void kiln_scene_headerview::onChangedSkin()
{
    kiln_skin::applyStyleSheet(this, QStringLiteral("headerView"));
}

void kiln_scene_headerview::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event)
    Q_EMIT sigColumnWidthChanged();
}

void kiln_scene_headerview::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        for (FilterCol* column : qAsConst(m_columns))
            showTitle(column);
    }
    QWidget::changeEvent(event);
}
