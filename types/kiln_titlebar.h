#pragma once

#include "kiln_types_export.h"

#include <QList>

class QAbstractButton;
class QLabel;
class QWidget;

/**
 * The one look of the title bar that every frameless dialog and message box draws for itself: the skin's "titleBar"
 * sheet, set on the bar so that it wins over the dialog's own sheet and over the sheet of the window that the dialog
 * belongs to. The parts are marked by the dynamic property "skin_part" ("title_bar", "title_text", "title_close"),
 * which the sheet's selectors name.
 */
namespace kiln_titlebar {

/// Gives @p bar, the labels of its @p title and its @p close button (may be null) the skin's title bar look.
KILN_TYPES_EXPORT void apply(QWidget* bar, const QList<QLabel*>& title, QAbstractButton* close);

} // namespace kiln_titlebar
