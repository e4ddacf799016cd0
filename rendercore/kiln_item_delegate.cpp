#include "kiln_item_delegate.h"

#include "kiln_rendercore_types.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const int kInset = 12;
const int kBarWidth = 60;
const int kBarHeight = 7;
const int kCheckBoxRoom = 21;
const int kBarCheckBoxRoom = 20;
const int kNoIconGap = 8;
const int kTextGap = 5;
const int kFailedFrame = 3;

const QString kChunkColor = QStringLiteral("chunkColor");
const QString kGrooveColor = QStringLiteral("grooveColor");
const QString kBorderColor = QStringLiteral("borderColor");
const QString kRadius = QStringLiteral("radius");

QPixmap pixmapOf(const QVariant& value)
{
    return value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
}

QColor colorOf(const QVariant& value)
{
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

} // namespace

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

void kiln_item_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem op(option);
    initStyleOption(&op, index);
    QStyledItemDelegate::paint(painter, op, index);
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
        const QVariantMap style{
            {kChunkColor, model->headerData(index.row(), Qt::Vertical, ROLE_PROGRESS_CHUNK_COLOR)},
            {kGrooveColor, model->headerData(0, Qt::Vertical, ROLE_PROGRESS_GROOVE_COLOR)},
            {kBorderColor, model->headerData(0, Qt::Vertical, ROLE_PROGRESS_BORDER_COLOR)},
            {kRadius, model->headerData(0, Qt::Vertical, ROLE_PROGRESS_RADIUS)},
        };
        const QString percent = model->headerData(index.row(), Qt::Vertical, ROLE_PROGRESS_PERCENT).toString();
        const QRect bar = paintProgressBar(style, percent, index, op, column, painter);
        paintText(colorOf(index.data(Qt::ForegroundRole)), bar, op, painter,
                  model->headerData(index.row(), Qt::Vertical, ROLE_PROGRESS_TEXT).toString());
    } else if (statusColumn >= 0 && column == statusColumn) {
        paintStatusCell(painter, op, index, viewType);
    } else if (jobNumberColumn >= 0 && column == jobNumberColumn) {
        const QRect icon = paintIcon(pixmapOf(index.data(ROLE_ICON)), index, op, column, painter);
        paintText(colorOf(index.data(Qt::ForegroundRole)), icon, op, painter, index.data(ROLE_TEXT).toString());
    }
    painter->restore();
}

void kiln_item_delegate::paintStatusCell(QPainter* painter, const QStyleOptionViewItem& op, const QModelIndex& index,
                                         int viewType) const
{
    const QRect icon = paintIcon(pixmapOf(index.data(ROLE_ICON)), index, op, index.column(), painter);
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

QRect kiln_item_delegate::paintIcon(const QPixmap& icon, const QModelIndex&, const QStyleOptionViewItem& option,
                                    int column, QPainter* painter) const
{
    const QRect rect = iconRect(option.rect, column, icon.isNull() ? QSize() : icon.size());
    if (!icon.isNull())
        painter->drawPixmap(rect, icon);
    return rect;
}

QRect kiln_item_delegate::paintProgressBar(const QVariantMap& style, const QString& percent, const QModelIndex&,
                                           const QStyleOptionViewItem& option, int column, QPainter* painter) const
{
    const QColor chunk = colorOf(style.value(kChunkColor));
    const QColor groove = colorOf(style.value(kGrooveColor));
    const QColor border = colorOf(style.value(kBorderColor));
    const int radius = style.value(kRadius).toInt();
    const QRect bar = progressBarRect(option.rect, column);
    const QRect finished(bar.left(), bar.top(), finishedWidth(bar.width(), percent), bar.height());
    QPainterPath barPath;
    barPath.addRoundedRect(bar, radius, radius, Qt::AbsoluteSize);
    QPainterPath finishedPath;
    finishedPath.addRoundedRect(finished, radius, radius, Qt::AbsoluteSize);
    // The outline is the pixel ring around the bar: one fill one pixel wider on each side, which the groove then
    // covers, reads as a solid line where a stroke on the bar's edge would spread over two half-covered pixels.
    QPainterPath outlinePath;
    const int outlineRadius = radius > 0 ? radius + 1 : 0;
    outlinePath.addRoundedRect(QRectF(bar).adjusted(-1, -1, 1, 1), outlineRadius, outlineRadius, Qt::AbsoluteSize);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(outlinePath, QBrush(border));
    painter->fillPath(barPath, QBrush(groove));
    painter->fillPath(finishedPath, QBrush(chunk));
    return bar;
}

void kiln_item_delegate::paintText(const QColor& color, const QRect& after, const QStyleOptionViewItem& option,
                                   QPainter* painter, const QString& text) const
{
    const int x = after.left() + after.width() + kTextGap;
    const int room = option.rect.left() + option.rect.width() - x;
    if (room <= 0)
        return;
    painter->setPen(color);
    const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, room);
    painter->setFont(option.font);
    painter->drawText(QPoint(x, after.top() + after.height() / 2 + 5), shown);
}
