#pragma once

#include "kiln_rendercore_export.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPair>
#include <QPixmap>
#include <QRect>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QVector>

/**
 * The texts of the cells, elided to their room and laid out once, by font, text and room. A table repaints the
 * same cells over and over, and both eliding and drawing a text shape it anew each time. The page's views may
 * differ in font, so each font keeps its own texts.
 */
class kiln_cell_texts
{
public:
    /// Draws @p text with its baseline starting at @p baseline, elided at its right end to @p room pixels of the
    /// painter's font @p font, which @p metrics measures.
    void draw(QPainter* painter, const QFont& font, const QFontMetrics& metrics, const QPoint& baseline,
              const QString& text, int room);

private:
    struct FontTexts
    {
        QFont font;
        qreal ascent = 0;
        QHash<QPair<QString, int>, QStaticText> texts;
    };
    FontTexts& textsOf(const QFont& font);

    QVector<FontTexts> m_fonts;
};

/// Everything a progress bar's pixels depend on.
struct kiln_bar_look
{
    QSize size;
    int finished = 0;
    QRgb chunk = 0;
    QRgb groove = 0;
    QRgb border = 0;
    int radius = 0;
    qreal pixelRatio = 1;
};

bool operator==(const kiln_bar_look& a, const kiln_bar_look& b);
uint qHash(const kiln_bar_look& look, uint seed = 0);

/**
 * Progress bars drawn once per look, each with its one-pixel outline around it. Antialiased rounded fills cost far
 * more than copying their pixels, and a page shows few distinct bars: the finished width is the only thing that
 * varies much.
 */
class kiln_bar_pixmaps
{
public:
    /// The bar and its outline, the bar starting one pixel in from the pixmap's top left corner.
    QPixmap pixmap(const kiln_bar_look& look);

private:
    static QPixmap draw(const kiln_bar_look& look);

    QHash<kiln_bar_look, QPixmap> m_pixmaps;
};

/**
 * Paints the render-job cells that are more than text: the job table's progress bar with its text, the status
 * icon with the status text, and the job number after its flag icon. Everything is read from the model's item and
 * header data on each paint; only what is derived from those values (laid out texts, drawn bars) is kept, by the
 * values it came from. Nothing is painted outside the cell. A failed frame's status cell in the task table asks
 * the page, through sigCreateButton, for the button that opens the explanation of its exit code.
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
    /// The pen of a cell's text whose own colour is @p own: on a selected row the selection's text colour, as the
    /// row's plain cells have it, since a status colour can be the selection's own.
    static QColor textColor(const QStyleOptionViewItem& option, const QColor& own);

Q_SIGNALS:
    /// A failed frame's status cell was painted: @p op is the cell (viewport coordinates), @p pixmap the warning
    /// icon, @p nExitCode the frame's exit code. Emitted on every such paint.
    void sigCreateButton(const QStyleOptionViewItem& op, const QPixmap& pixmap, int nExitCode);

private:
    QRect paintIcon(const QPixmap& icon, const QStyleOptionViewItem& option, int column, QPainter* painter) const;
    QRect paintProgressBar(const QModelIndex& index, const QStyleOptionViewItem& option, QPainter* painter) const;
    void paintText(const QColor& color, const QRect& after, const QStyleOptionViewItem& option, QPainter* painter,
                   const QString& text) const;
    void paintStatusCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                         int viewType) const;

    mutable kiln_cell_texts m_texts;
    mutable kiln_bar_pixmaps m_bars;
};
