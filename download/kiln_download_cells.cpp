#include "kiln_download_cells.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace kiln_download {

void reapplyStyle(QWidget* widget)
{
    widget->setStyleSheet(widget->styleSheet());
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void setColorLevel(QWidget* widget, int level)
{
    // A re-polish costs far more than the rest of a cell's update: a row drawn again at the same level keeps its.
    const QVariant value(level);
    if (widget->property("color_level") == value)
        return;
    widget->setProperty("color_level", value);
    reapplyStyle(widget);
}

int nextSortOrder(int order)
{
    return order == 0 ? 1 : order > 0 ? -1 : 0;
}

} // namespace kiln_download
