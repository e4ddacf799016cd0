#pragma once

#include "kiln_rendercore_export.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>

/**
 * Paints the render-job cells that are more than text: the job table's progress bar with its text, the status
 * icon with the status text, and the job number after its flag icon. Everything is read from the model's item and
 * header data on each paint. A failed frame's status cell in the task table asks the page, through
 * sigCreateButton, for the button that opens the explanation of its exit code.
 */
class KILN_RENDERCORE_EXPORT kiln_item_delegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(kiln_item_delegate)

public:
    explicit kiln_item_delegate(QObject* parent = nullptr);
    ~kiln_item_delegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// The progress bar in @p cell: 60 by 7 pixels 12 in from the left (narrower cells shorten it), column 0
    /// leaves 20 more pixels for the check box.
    static QRect progressBarRect(const QRect& cell, int column);
    /// The finished part of a bar @p barWidth wide for the @p percent text (not a number counts as 0).
    static int finishedWidth(int barWidth, const QString& percent);
    /// Where an @p iconSize icon goes in @p cell; without an icon an empty rectangle 8 pixels in.
    static QRect iconRect(const QRect& cell, int column, const QSize& iconSize);

Q_SIGNALS:
    /// A failed frame's status cell was painted: @p op is the cell (viewport coordinates), @p pixmap the warning
    /// icon, @p nExitCode the frame's exit code. Emitted on every such paint.
    void sigCreateButton(const QStyleOptionViewItem& op, const QPixmap& pixmap, int nExitCode);

private:
    QRect paintIcon(const QPixmap& icon, const QModelIndex& index, const QStyleOptionViewItem& option, int column,
                    QPainter* painter) const;
    QRect paintProgressBar(const QVariantMap& style, const QString& percent, const QModelIndex& index,
                           const QStyleOptionViewItem& option, int column, QPainter* painter) const;
    void paintText(const QColor& color, const QRect& after, const QStyleOptionViewItem& option, QPainter* painter,
                   const QString& text) const;
    void paintStatusCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                         int viewType) const;
};
