#pragma once

class QWidget;

/// Small rules shared by the download tables' cells and headers.
namespace kiln_download {

/// Re-applies @p widget's own style sheet, so that the skin's property selectors see a changed dynamic property.
void reapplyStyle(QWidget* widget);
/// Sets the "color_level" property that the style sheets select on, re-polishing @p widget only when it changes.
void setColorLevel(QWidget* widget, int level);
/// The order after a clean click on a sortable column: none -> 1 -> -1 -> none.
int nextSortOrder(int order);

} // namespace kiln_download
