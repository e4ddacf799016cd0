#include "kiln_paramset_header.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

#include <algorithm>

namespace {

const int kTitleGap = 6;

struct Place
{
    QLabel* title;
    int x;
    int width;
};

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
}

/// The first shown of the columns of @p row that @p names lists, separated by '|'; else the last one found.
QWidget* shownColumn(QWidget* row, const char* names)
{
    QWidget* column = nullptr;
    for (const QString& name : QString::fromLatin1(names).split(QLatin1Char('|'))) {
        column = row->findChild<QWidget*>(name);
        if (column && !column->isHidden())
            break;
    }
    return column;
}

/// A text's whole version, also after an earlier elision: it is kept as the tool tip.
QString wholeText(const QLabel* label)
{
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}

/// The width @p title needs to show its whole text.
int titleWidth(const QLabel* title)
{
    return title->fontMetrics().horizontalAdvance(wholeText(title)) + 2;
}

bool isFixed(const QWidget* column)
{
    return column->minimumWidth() == column->maximumWidth();
}

/// The width @p column takes in its row: a fixed one its width, one with a greatest width its own text's.
int shownWidth(const QWidget* column)
{
    return isFixed(column) ? column->minimumWidth()
                           : qBound(column->minimumWidth(), column->sizeHint().width(), column->maximumWidth());
}

/// What the column of @p title in @p row lacks for the whole title, a column with a greatest width no more than
/// up to it; 0 for columns without limits.
int lackOf(const QPair<QLabel*, const char*>& title, QWidget* row, QWidget** column)
{
    *column = shownColumn(row, title.second);
    // Columns without limits already take the width the layout gives them.
    if (title.first->isHidden() || !*column || (*column)->isHidden() || (*column)->maximumWidth() == QWIDGETSIZE_MAX)
        return 0;
    return qMax(0, qMin(titleWidth(title.first), (*column)->maximumWidth()) - shownWidth(*column));
}

/// Widens @p column by @p extra: a fixed one from its own width, one with a greatest width to at least
/// @p firstWidth + @p extra, so that its like in every row is as wide as in the first.
void widen(QWidget* column, int firstWidth, int extra)
{
    if (isFixed(column)) {
        column->setFixedWidth(column->minimumWidth() + extra);
        return;
    }
    column->setMinimumWidth(qMin(column->maximumWidth(), qMax(column->minimumWidth(), firstWidth + extra)));
}

} // namespace

void kiln_paramset_header::showElided(QLabel* label, const QString& text)
{
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

void kiln_paramset_header::align(QGroupBox* head, QWidget* lead, const QList<QPair<QLabel*, const char*>>& titles,
                                 QWidget* row, QWidget* rows)
{
    if (!head || !row || !rows || !head->layout())
        return;
    // The row's own layout places its columns for its present width, as the view shows it.
    row->resize(qMax(row->width(), row->minimumSizeHint().width()), row->height());
    row->layout()->activate();
    QWidget* window = head->window();
    const QRect inner = head->contentsRect();
    const int offset = rows->mapTo(window, QPoint(0, 0)).x() - head->mapTo(window, QPoint(0, 0)).x();
    QList<Place> places;
    for (const auto& title : titles) {
        QWidget* column = shownColumn(row, title.second);
        const bool shown = column && !column->isHidden() && !title.first->isHidden();
        title.first->setVisible(shown);
        if (shown)
            places.append({title.first, offset + column->mapTo(row, QPoint(0, 0)).x(), column->width()});
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.x < b.x; });
    auto* layout = qobject_cast<QHBoxLayout*>(head->layout());
    if (!layout)
        return;
    clear(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int cursor = 0;
    if (lead) {
        const int leadWidth = places.isEmpty() ? lead->sizeHint().width() : places.first().x;
        lead->setFixedWidth(qMax(0, leadWidth));
        layout->addWidget(lead);
        cursor = leadWidth;
    }
    // The last title ends with the row, or with the header where the row, beside no scroll bar, runs under the
    // list's frame.
    const int end = qMin(offset + row->width(), inner.width());
    for (int i = 0; i < places.size(); ++i) {
        const Place& place = places.at(i);
        if (place.x > cursor)
            layout->addSpacing(place.x - cursor);
        // A title longer than its column takes the free room up to the next title before it is elided.
        const QString whole = wholeText(place.title);
        // Some space is kept before the next title, so that two titles never read as one word.
        const int room = (i + 1 < places.size() ? places.at(i + 1).x - kTitleGap : end) - place.x;
        const int width = qMax(place.width, qMin(titleWidth(place.title), room));
        place.title->setFixedWidth(width);
        showElided(place.title, whole);
        layout->addWidget(place.title);
        cursor = qMax(cursor, place.x) + width;
    }
    layout->addStretch();
}

namespace {

/// Widens the like of @p column in every row of @p rows by @p extra.
void widenInEveryRow(const QList<QWidget*>& rows, const QWidget* column, int extra)
{
    const int firstWidth = shownWidth(column);
    for (QWidget* row : rows) {
        QWidget* same = row->findChild<QWidget*>(column->objectName());
        if (!same)
            continue;
        widen(same, firstWidth, extra);
        // A text cut for the narrower column shows more of itself now.
        if (auto* label = qobject_cast<QLabel*>(same))
            kiln_paramset_header::showElided(label, wholeText(label));
    }
}

} // namespace

void kiln_paramset_header::widenToTitles(const QList<QPair<QLabel*, const char*>>& titles, const QList<QWidget*>& rows,
                                         int width)
{
    if (rows.isEmpty())
        return;
    int room = width - rows.first()->minimumSizeHint().width();
    for (const auto& title : titles) {
        QWidget* column = nullptr;
        const int extra = qMin(room, lackOf(title, rows.first(), &column));
        if (extra <= 0)
            continue;
        room -= extra;
        widenInEveryRow(rows, column, extra);
    }
}

void kiln_paramset_header::widenCappedToTitles(const QList<QPair<QLabel*, const char*>>& titles,
                                               const QList<QWidget*>& rows)
{
    if (rows.isEmpty())
        return;
    for (const auto& title : titles) {
        QWidget* column = nullptr;
        const int extra = lackOf(title, rows.first(), &column);
        if (extra > 0 && !isFixed(column))
            widenInEveryRow(rows, column, extra);
    }
}
