#pragma once

#include <QList>
#include <QPair>

class QGroupBox;
class QLabel;
class QString;
class QWidget;

/**
 * Lines the parameter dialog's column titles up with the columns of its rows: each shown title takes the place and
 * width of its column in the first row, a title longer than its column is elided with the whole title as its tool
 * tip, and a title whose column the rows do not show is hidden. The titles' group box gets a layout of fixed
 * places, without margins, so that the titles keep its whole height.
 */
namespace kiln_paramset_header {

/// Shows @p text in @p label, elided to the label's width with the whole text as its tool tip when it is longer.
void showElided(QLabel* label, const QString& text);

/// Widens the columns of @p rows whose titles are longer, in the order of @p titles, as far as the rows stay within
/// @p width: a fixed-width column by what its title lacks, a column with a greatest width no further than that; a
/// text cut for a column's old width is shown again in the new one.
void widenToTitles(const QList<QPair<QLabel*, const char*>>& titles, const QList<QWidget*>& rows, int width);

/// Widens the columns of @p rows that have a greatest width but no fixed one (cells of a short text) whose titles
/// are longer, up to that greatest width at most.
void widenCappedToTitles(const QList<QPair<QLabel*, const char*>>& titles, const QList<QWidget*>& rows);

/// @p lead: the header's first widget (its check box), placed up to the first column; @p titles: each title with
/// the object name of its column in @p row (or several, separated by '|': the first that the row shows);
/// @p rows: the view that shows @p row.
void align(QGroupBox* head, QWidget* lead, const QList<QPair<QLabel*, const char*>>& titles, QWidget* row,
           QWidget* rows);

} // namespace kiln_paramset_header
