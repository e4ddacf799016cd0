#include "kiln_item_delegate.h"

#include "kiln_rendercore_types.h"

#include <QPainter>
#include <QPainterPath>

#include <iterator>

namespace {

const int kInset = 12;
const int kBarWidth = 60;
const int kBarHeight = 7;
const int kCheckBoxRoom = 21;
const int kBarCheckBoxRoom = 20;
const int kNoIconGap = 8;
const int kTextGap = 5;
const int kFailedFrame = 3;
// Bounds of the kept texts and bars: a long scroll through many jobs must not grow them for ever.
const int kMaxTexts = 2048;
const int kMaxFonts = 4;
const int kMaxBars = 512;

QPixmap pixmapOf(const QVariant& value)
{
    return value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
}

QColor colorOf(const QVariant& value)
{
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

/// Draws the part of @p pixmap, meant to fill @p place, that lies inside @p cell: a narrow column cuts its bar
/// and icon rather than letting them spill into the next cell.
void drawInside(QPainter* painter, const QRect& cell, const QRect& place, const QPixmap& pixmap)
{
    const QRect visible = place & cell;
    if (visible.isEmpty() || pixmap.isNull())
        return;
    const qreal xScale = qreal(pixmap.width()) / place.width();
    const qreal yScale = qreal(pixmap.height()) / place.height();
    const QRect from = visible.translated(-place.topLeft());
    painter->drawPixmap(QRectF(visible), pixmap,
                        QRectF(from.x() * xScale, from.y() * yScale, from.width() * xScale, from.height() * yScale));
}

} // namespace

void kiln_cell_texts::draw(QPainter* painter, const QFont& font, const QFontMetrics& metrics, const QPoint& baseline,
                           const QString& text, int room)
{
    FontTexts& kept = textsOf(font);
    const QPair<QString, int> key(text, room);
    auto it = kept.texts.constFind(key);
    if (it == kept.texts.constEnd()) {
        if (kept.texts.size() >= kMaxTexts)
            kept.texts.clear();
        QStaticText shown(metrics.elidedText(text, Qt::ElideRight, room));
        shown.setTextFormat(Qt::PlainText);
        it = kept.texts.insert(key, shown);
    }
    painter->drawStaticText(QPointF(baseline.x(), baseline.y() - kept.ascent), it.value());
}

kiln_cell_texts::FontTexts& kiln_cell_texts::textsOf(const QFont& font)
{
    for (FontTexts& kept : m_fonts) {
        if (kept.font == font)
            return kept;
    }
    if (m_fonts.size() >= kMaxFonts)
        m_fonts.clear();
    m_fonts.append({font, QFontMetricsF(font).ascent(), {}});
    return m_fonts.last();
}

bool operator==(const kiln_bar_look& a, const kiln_bar_look& b)
{
    return a.size == b.size && a.finished == b.finished && a.chunk == b.chunk && a.groove == b.groove
           && a.border == b.border && a.radius == b.radius && a.pixelRatio == b.pixelRatio;
}

uint qHash(const kiln_bar_look& look, uint seed)
{
    const uint parts[] = {
        uint(look.size.width()), uint(look.size.height()), uint(look.finished), look.chunk, look.groove, look.border,
        uint(look.radius),       qHash(look.pixelRatio)};
    return qHashRange(std::begin(parts), std::end(parts), seed);
}

QPixmap kiln_bar_pixmaps::pixmap(const kiln_bar_look& look)
{
    auto it = m_pixmaps.constFind(look);
    if (it != m_pixmaps.constEnd())
        return it.value();
    if (m_pixmaps.size() >= kMaxBars)
        m_pixmaps.clear();
    return m_pixmaps.insert(look, draw(look)).value();
}

QPixmap kiln_bar_pixmaps::draw(const kiln_bar_look& look)
{
    QPixmap pixmap((look.size + QSize(2, 2)) * look.pixelRatio);
    pixmap.setDevicePixelRatio(look.pixelRatio);
    pixmap.fill(Qt::transparent);
    const QRect bar(QPoint(1, 1), look.size);
    const QRect finished(bar.topLeft(), QSize(look.finished, bar.height()));
    const int radius = look.radius;
    QPainterPath barPath;
    barPath.addRoundedRect(bar, radius, radius, Qt::AbsoluteSize);
    QPainterPath finishedPath;
    finishedPath.addRoundedRect(finished, radius, radius, Qt::AbsoluteSize);
    // The outline is the pixel ring around the bar: one fill one pixel wider on each side, which the groove then
    // covers, reads as a solid line where a stroke on the bar's edge would spread over two half-covered pixels.
    QPainterPath outlinePath;
    const int outlineRadius = radius > 0 ? radius + 1 : 0;
    outlinePath.addRoundedRect(QRectF(bar).adjusted(-1, -1, 1, 1), outlineRadius, outlineRadius, Qt::AbsoluteSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(outlinePath, QColor::fromRgba(look.border));
    painter.fillPath(barPath, QColor::fromRgba(look.groove));
    painter.fillPath(finishedPath, QColor::fromRgba(look.chunk));
    return pixmap;
}

kiln_item_delegate::kiln_item_delegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

kiln_item_delegate::~kiln_item_delegate() = default;

QRect kiln_item_delegate::progressBarRect(const QRect& cell, int column)
{
    QRect bar(cell.left() + kInset, cell.top() + (cell.height() - 9) / 2, kBarWidth, kBarHeight);
    if (cell.width() < kInset + kBarWidth)
        bar.setWidth(cell.width() - kInset);
    if (column == 0)
        bar.setLeft(bar.left() + kBarCheckBoxRoom);
    return bar;
}

int kiln_item_delegate::finishedWidth(int barWidth, const QString& percent)
{
    const int whole = int(percent.toDouble());
    return barWidth * whole / 100;
}

QRect kiln_item_delegate::iconRect(const QRect& cell, int column, const QSize& iconSize)
{
    QRect rect = cell;
    if (column == 0)
        rect.setLeft(rect.left() + kCheckBoxRoom);
    if (iconSize.isEmpty())
        return QRect(rect.left() + kNoIconGap, rect.top(), 0, rect.height());
    return QRect(QPoint(rect.left() + kInset, rect.top() + (rect.height() - iconSize.height()) / 2), iconSize);
}

QColor kiln_item_delegate::textColor(const QStyleOptionViewItem& option, const QColor& own)
{
    if (!(option.state & QStyle::State_Selected))
        return own;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    return option.palette.color(group, QPalette::HighlightedText);
}

void kiln_item_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base fills its own copy of the option from the index; the page's models give no font of their own, so
    // the view's font in the option is the cell's font for the texts below as well.
    QStyledItemDelegate::paint(painter, option, index);
    const QAbstractItemModel* model = index.model();
    if (!model)
        return;
    const int viewType = model->headerData(0, Qt::Horizontal, ROLE_VIEW_TYPE).toInt();
    const int progressColumn = model->headerData(0, Qt::Horizontal, ROLE_PROGRESS_COLUMN).toInt();
    const int statusColumn = model->headerData(0, Qt::Horizontal, ROLE_STATUS_COLUMN).toInt();
    const int jobNumberColumn = model->headerData(0, Qt::Horizontal, ROLE_JOB_NUMBER_COLUMN).toInt();
    const int column = index.column();
    painter->save();
    if (progressColumn >= 0 && column == progressColumn && viewType == K_JOB) {
        const QRect bar = paintProgressBar(index, option, painter);
        paintText(colorOf(index.data(Qt::ForegroundRole)), bar, option, painter,
                  model->headerData(index.row(), Qt::Vertical, ROLE_PROGRESS_TEXT).toString());
    } else if (statusColumn >= 0 && column == statusColumn) {
        paintStatusCell(painter, option, index, viewType);
    } else if (jobNumberColumn >= 0 && column == jobNumberColumn) {
        const QRect icon = paintIcon(pixmapOf(index.data(ROLE_ICON)), option, column, painter);
        paintText(colorOf(index.data(Qt::ForegroundRole)), icon, option, painter, index.data(ROLE_TEXT).toString());
    }
    painter->restore();
}

void kiln_item_delegate::paintStatusCell(QPainter* painter, const QStyleOptionViewItem& op, const QModelIndex& index,
                                         int viewType) const
{
    const QRect icon = paintIcon(pixmapOf(index.data(ROLE_ICON)), op, index.column(), painter);
    paintText(colorOf(index.data(ROLE_STATUS_COLOR)), icon, op, painter, index.data(ROLE_TEXT).toString());
    if (viewType != K_TASK)
        return;
    // The frame's status decides, not the icon: a skin without a failed icon still gets its error buttons.
    const QVariantMap record = index.model()->headerData(index.row(), Qt::Vertical, ROLE_ROW_RECORD).toMap();
    if (record.value(QStringLiteral("task_status")).toInt() != kFailedFrame)
        return;
    const int exitCode = record.value(QStringLiteral("exit_code")).toInt();
    Q_EMIT const_cast<kiln_item_delegate*>(this)->sigCreateButton(
        op, QPixmap(QStringLiteral(":/status-icon/warning2.png")), exitCode);
}

QRect kiln_item_delegate::paintIcon(const QPixmap& icon, const QStyleOptionViewItem& option, int column,
                                    QPainter* painter) const
{
    const QRect rect = iconRect(option.rect, column, icon.isNull() ? QSize() : icon.size());
    drawInside(painter, option.rect, rect, icon);
    return rect;
}

QRect kiln_item_delegate::paintProgressBar(const QModelIndex& index, const QStyleOptionViewItem& option,
                                           QPainter* painter) const
{
    const QAbstractItemModel* model = index.model();
    const QRect bar = progressBarRect(option.rect, index.column());
    // A column narrower than the bar's inset (and the check box's room in column 0) leaves it no width at all.
    if (bar.width() <= 0)
        return bar;
    kiln_bar_look look;
    look.size = bar.size();
    look.finished =
        finishedWidth(bar.width(), model->headerData(index.row(), Qt::Vertical, ROLE_PROGRESS_PERCENT).toString());
    look.chunk = colorOf(model->headerData(index.row(), Qt::Vertical, ROLE_PROGRESS_CHUNK_COLOR)).rgba();
    look.groove = colorOf(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_GROOVE_COLOR)).rgba();
    look.border = colorOf(model->headerData(0, Qt::Vertical, ROLE_PROGRESS_BORDER_COLOR)).rgba();
    look.radius = model->headerData(0, Qt::Vertical, ROLE_PROGRESS_RADIUS).toInt();
    look.pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    drawInside(painter, option.rect, bar.adjusted(-1, -1, 1, 1), m_bars.pixmap(look));
    return bar;
}

void kiln_item_delegate::paintText(const QColor& color, const QRect& after, const QStyleOptionViewItem& option,
                                   QPainter* painter, const QString& text) const
{
    const int x = after.left() + after.width() + kTextGap;
    const int room = option.rect.left() + option.rect.width() - x;
    if (room <= 0 || text.isEmpty())
        return;
    painter->setPen(textColor(option, color));
    painter->setFont(option.font);
    m_texts.draw(painter, option.font, option.fontMetrics, QPoint(x, after.top() + after.height() / 2 + 5), text, room);
}
