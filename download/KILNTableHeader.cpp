#include "KILNTableHeader.h"

#include "KILNHeaderItem.h"
#include "kiln_download_cells.h"
#include "ui_KILNTableHeader.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableWidget>

KILNTableHeader::KILNTableHeader(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::KILNTableHeader>())
    , m_table(qobject_cast<QTableWidget*>(parent))
{
    m_ui->setupUi(this);
    m_ui->btn_close->hide();
    connect(m_ui->btn_close, &QPushButton::clicked, this, &KILNTableHeader::sigClose);
    m_splitter = new QSplitter(this);
    m_splitter->setHandleWidth(0);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setFocusPolicy(Qt::NoFocus);
    connect(m_splitter, &QSplitter::splitterMoved, this, &KILNTableHeader::sigColumnWidthChanged);
    connect(this, &KILNTableHeader::sigColumnWidthChanged, this, &KILNTableHeader::onColumnWidthChanged);
    m_ui->horizontalLayout_2->addWidget(m_splitter);
    if (m_table) {
        m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_table->horizontalHeader()->setStretchLastSection(true);
    }
}

KILNTableHeader::~KILNTableHeader() = default;

void KILNTableHeader::setSectionWidget(int column, QWidget* cell)
{
    if (auto* item = qobject_cast<KILNHeaderItem*>(cell)) {
        item->setSortIconHeight(property("nSortIconHeight").toInt());
        connect(item, &KILNHeaderItem::textChanged, this, &KILNTableHeader::sigColumnWidthChanged);
    }
    QWidget* old = m_cells.value(column);
    if (old && old != cell)
        delete old;
    m_cells.insert(column, cell);
    cell->installEventFilter(this);
    cell->setMouseTracking(true);
    cell->setParent(this);
    m_splitter->addWidget(cell);
    const QVariant share = cell->property("sectionWidth");
    m_splitter->setStretchFactor(column, share.isValid() ? share.toInt() : 1);
    if (m_table)
        m_table->setProperty(QStringLiteral("headerWidget%1").arg(column).toUtf8().constData(),
                             QVariant::fromValue(cell));
    Q_EMIT sigColumnWidthChanged();
}

void KILNTableHeader::setCloseVisible(bool visible)
{
    m_ui->btn_close->setVisible(visible);
}

bool KILNTableHeader::isSortEnabled(int column) const
{
    const QWidget* cell = m_cells.value(column);
    if (!qobject_cast<const KILNHeaderItem*>(cell))
        return false;
    const QVariant enabled = cell->property("bSortEnabled");
    return enabled.isValid() && enabled.toBool();
}

int KILNTableHeader::sortOrder(int column) const
{
    const QWidget* cell = m_cells.value(column);
    return cell ? cell->property("nOrder").toInt() : 0;
}

void KILNTableHeader::setSortOrder(int column, int order)
{
    QWidget* cell = m_cells.value(column);
    if (!cell)
        return;
    cell->setProperty("nOrder", order);
    Q_EMIT sigSortChanged(column, order);
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        auto* item = qobject_cast<KILNHeaderItem*>(it.value());
        if (!item)
            continue;
        if (it.key() == column) {
            item->refreshSortIcon();
        } else if (item->sortOrder() != 0) {
            item->setProperty("nOrder", 0);
            item->refreshSortIcon();
        }
    }
}

void KILNTableHeader::onColumnWidthChanged()
{
    if (!m_table)
        return;
    m_splitter->refresh();
    const int n = m_cells.size();
    for (int column = 0; column < n - 1; ++column) {
        if (QWidget* cell = m_cells.value(column))
            m_table->setColumnWidth(column, cell->width());
    }
}

bool KILNTableHeader::eventFilter(QObject* watched, QEvent* event)
{
    auto* cell = qobject_cast<QWidget*>(watched);
    const int column = cell ? m_cells.key(cell, -1) : -1;
    if (column >= 0) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
        } else if (event->type() == QEvent::MouseMove) {
            m_pressed = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && m_pressed && isSortEnabled(column)) {
                setSortOrder(column, kiln_download::nextSortOrder(sortOrder(column)));
            }
            m_pressed = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KILNTableHeader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Q_EMIT sigColumnWidthChanged();
}

void KILNTableHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT sigColumnWidthChanged();
}
