#include "KILNHeaderView.h"

#include "KILNHeaderItem.h"
#include "kiln_download_cells.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

KILNHeaderView::KILNHeaderView(Qt::Orientation orientation, QWidget* table)
    : QHeaderView(orientation, table)
    , m_table(table)
{
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setSectionsClickable(true);
    setProperty("initWidth", 1024);
    installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(table))
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, &KILNHeaderView::onScroll);
    connect(this, &QHeaderView::sectionResized, this, QOverload<int, int, int>::of(&KILNHeaderView::onResizeSection));
    connect(this, &QHeaderView::sectionResized, this, &KILNHeaderView::placeSectionWidgets);
}

KILNHeaderView::~KILNHeaderView()
{
    qDeleteAll(m_widgets);
}

void KILNHeaderView::setSectionWidget(int index, QWidget* widget)
{
    widget->installEventFilter(this);
    widget->setMouseTracking(true);
    // The viewport: paintSection's rectangles and the mouse handlers use its coordinates.
    widget->setParent(viewport());
    if (auto* item = qobject_cast<KILNHeaderItem*>(widget)) {
        item->setSortIconHeight(property("nSortIconHeight").toInt());
        connect(item, &KILNHeaderItem::textChanged, this, QOverload<>::of(&KILNHeaderView::onResizeSection));
    }
    QWidget* old = m_widgets.value(index);
    if (old && old != widget)
        delete old;
    m_widgets.insert(index, widget);
    widget->show();
    if (m_table)
        m_table->setProperty(QStringLiteral("headerWidget%1").arg(index).toUtf8().constData(),
                             QVariant::fromValue(widget));
}

bool KILNHeaderView::isSortEnabled(int index) const
{
    const QWidget* widget = m_widgets.value(index);
    return widget && widget->property("bSortEnabled").toBool();
}

int KILNHeaderView::sortOrder(int index) const
{
    const QWidget* widget = m_widgets.value(index);
    return widget ? widget->property("nOrder").toInt() : 0;
}

void KILNHeaderView::setSortOrder(int index, int order)
{
    QWidget* widget = m_widgets.value(index);
    if (!widget)
        return;
    widget->setProperty("nOrder", order);
    Q_EMIT sigSortChanged(index, order);
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        auto* item = qobject_cast<KILNHeaderItem*>(it.value());
        if (!item)
            continue;
        if (it.key() == index) {
            item->refreshSortIcon();
        } else if (item->sortOrder() != 0) {
            item->setProperty("nOrder", 0);
            item->refreshSortIcon();
        }
    }
}

void KILNHeaderView::resizeSectionCustom(int index, int size, bool custom)
{
    m_custom = custom;
    resizeSection(index, size);
    m_custom = false;
}

void KILNHeaderView::onResizeSection()
{
    // A title in another language needs another width: sharing the view out again from the proportions lets a
    // shorter title give back the room a longer one took, where widening only would keep it.
    if (m_shown)
        shareOut(width());
}

int KILNHeaderView::intProperty(const char* name, int fallback) const
{
    const QVariant value = property(name);
    return value.isValid() ? value.toInt() : fallback;
}

int KILNHeaderView::widgetMinWidth(int index) const
{
    const QWidget* widget = m_widgets.value(index);
    return widget ? widget->minimumWidth() : 0;
}

void KILNHeaderView::onResizeSection(int logicalIndex, int oldSize, int newSize)
{
    if (!m_shown || m_custom || oldSize == newSize)
        return;
    if (m_widgets.contains(logicalIndex)) {
        newSize = qMax(newSize, widgetMinWidth(logicalIndex));
        resizeSectionCustom(logicalIndex, newSize, true);
    }
    const int last = m_widgets.size() - 1;
    if (last < 0)
        return;
    const int lastMin = widgetMinWidth(last);
    const int lastSize = sectionSize(last);
    const int view = width();
    const int scroll = intProperty("scrollWidth", view);
    const int diff = newSize - oldSize;
    if (scroll + diff < view) {
        int before = 0;
        for (int i = 0; i < last; ++i)
            before += sectionSize(i);
        resizeSectionCustom(last, qMax(view - before, lastMin), true);
    } else if (lastSize - diff <= lastMin) {
        resizeSectionCustom(last, lastMin, true);
    } else if (diff > 0 || scroll + diff - offset() < view) {
        resizeSectionCustom(last, lastSize - diff, true);
    }

    int total = 0;
    for (int i = 0; i <= last; ++i)
        total += sectionSize(i);
    setProperty("scrollWidth", total);
    // All sections of width 0 (all hidden, say) leave the proportions as they were.
    if (total == 0)
        return;
    const int initWidth = intProperty("initWidth", view);
    int running = total;
    for (int i = last; i >= 0; --i) {
        QWidget* widget = m_widgets.value(i);
        if (view < running) {
            if (widget)
                widget->move(view + 100, 0);
            running -= sectionSize(i);
        }
        if (widget)
            widget->setProperty("sectionWidth", qRound(double(sectionSize(i)) / total * initWidth));
    }
}

void KILNHeaderView::onResize()
{
    if (!m_shown)
        return;
    const int cur = width();
    const int old = intProperty("widgetWidth", cur);
    const int scroll = intProperty("scrollWidth", cur);
    if (!property("initWidth").isValid())
        setProperty("initWidth", cur);
    setProperty("widgetWidth", cur);
    int target = old < scroll ? scroll : cur;
    target = qMax(cur, target);
    if (target > cur)
        return;
    shareOut(target);
}

void KILNHeaderView::shareOut(int target)
{
    const int init = intProperty("initWidth", target);
    const int last = m_widgets.isEmpty() ? -1 : m_widgets.lastKey();
    QMap<int, int> widths;
    int sum = 0;
    for (int i = 0; i < count(); ++i) {
        const QWidget* widget = m_widgets.value(i);
        if (!widget || widget->property("bHidden").toBool()) {
            widths.insert(i, 0);
            continue;
        }
        const int min = widget->minimumWidth();
        const QVariant share = widget->property("sectionWidth");
        int w = qRound((share.isValid() ? share.toDouble() : double(min)) / init * target);
        w = qMax(w, min);
        if (i == last)
            w = qMax(target - sum, min);
        sum += w;
        widths.insert(i, w);
    }
    setProperty("scrollWidth", sum);
    for (auto it = widths.constBegin(); it != widths.constEnd(); ++it)
        resizeSectionCustom(it.key(), it.value(), true);
}

void KILNHeaderView::onScroll()
{
    for (QWidget* widget : qAsConst(m_widgets))
        widget->move(width() + 100, -100);
}

void KILNHeaderView::placeSectionWidgets()
{
    if (!m_shown)
        return;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const int section = it.key();
        if (isSectionHidden(section) || sectionSize(section) == 0)
            it.value()->move(width() + 100, -100);
        else
            it.value()->setGeometry(sectionViewportPosition(section), 0, sectionSize(section), height());
    }
}

void KILNHeaderView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QHeaderView::mousePressEvent(event);
}

void KILNHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    m_pressed = false;
    QHeaderView::mouseMoveEvent(event);
}

void KILNHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    const int section = logicalIndexAt(event->pos());
    if (event->button() == Qt::LeftButton && m_pressed && isSortEnabled(section)) {
        setSortOrder(section, kiln_download::nextSortOrder(sortOrder(section)));
    }
    m_pressed = false;
    QHeaderView::mouseReleaseEvent(event);
}

void KILNHeaderView::showEvent(QShowEvent* event)
{
    QHeaderView::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        onScroll();
    }
    onResize();
}

bool KILNHeaderView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::Resize)
            onResize();
        return QHeaderView::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || m_widgets.key(widget, -1) < 0)
        return QHeaderView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent mapped(event->type(), widget->mapToParent(mouse->pos()), mouse->button(), mouse->buttons(),
                           mouse->modifiers());
        if (event->type() == QEvent::MouseMove)
            mouseMoveEvent(&mapped);
        else if (event->type() == QEvent::MouseButtonPress)
            mousePressEvent(&mapped);
        else if (event->type() == QEvent::MouseButtonRelease)
            mouseReleaseEvent(&mapped);
        else
            mouseDoubleClickEvent(&mapped);
        return true;
    }
    default:
        return QHeaderView::eventFilter(watched, event);
    }
}

void KILNHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (QWidget* widget = m_widgets.value(logicalIndex))
        widget->setGeometry(rect);
}
