#include "kiln_download_cells.h"

#include <QStyle>
#include <QWidget>

namespace kiln_download {

void reapplyStyle(QWidget* widget)
{
    widget->setStyleSheet(widget->styleSheet());
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

int nextSortOrder(int order)
{
    return order == 0 ? 1 : order > 0 ? -1 : 0;
}

} // namespace kiln_download
