#pragma once

#include "kiln_rendercore_export.h"

#include <QList>
#include <QMap>
#include <QVariantMap>

class QTableView;

/**
 * The arithmetic behind the render-job tables' column widths. Every column has a width unit in its model (the
 * user's proportions); a layout shares the table's total width out by those units, and a drag by the user turns
 * the new section sizes back into units. The page applies the results to its header views.
 */
class KILN_RENDERCORE_EXPORT kiln_column_widths
{
public:
    /**
     * The scale summary of @p view: for every visible column its unit under its index in decimal (the current
     * unit, else the initial one), "lastColumn" (the last visible column, 0 when none), "scaleWidth" (the sum of
     * the units) and "initScaleWidth" (the sum of the initial units). Empty unless the view has a render-job
     * header and model.
     */
    static QVariantMap scaleSummary(const QTableView* view);

    /**
     * The total width to share out: @p total scaled down with the view when the available @p width shrank below
     * the @p storedWidth of the last layout, and never below @p width.
     */
    static int fittedTotal(int total, int storedWidth, int width);

    /**
     * Section widths of the visible @p columns (in order) for @p total pixels: unit x total / scaleWidth, at
     * least @p minimum, except the summary's last column, which takes what is left. Empty when the units sum to
     * 0 or less: such a table keeps its columns as they are.
     */
    static QMap<int, int> sectionWidths(const QVariantMap& summary, const QList<int>& columns, int total, int minimum);

    /**
     * The units after the user resized sections: each size x initScaleWidth / scaleWidth of @p summary (taken
     * before the drag). Empty when scaleWidth is 0 or less.
     */
    static QMap<int, int> draggedUnits(const QVariantMap& summary, const QMap<int, int>& sectionSizes);
};
