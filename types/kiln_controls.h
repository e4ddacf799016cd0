#pragma once

#include "kiln_types_export.h"

#include <QList>

class QPushButton;
class QWidget;

/**
 * The one look of the text push buttons and combo boxes in the windows and dialogs: the skin's "controls" sheet, set
 * on each control so that no sheet of the window that opens a dialog changes it. A dialog's main action (its OK) is
 * drawn filled, the other buttons outlined; a checked button is drawn as a main one.
 */
namespace kiln_controls {

/// Gives @p controls (push buttons and combo boxes; other widgets are left alone) the skin's look of their kind.
KILN_TYPES_EXPORT void apply(const QList<QWidget*>& controls);
/// apply() for @p button as a dialog's main action.
KILN_TYPES_EXPORT void applyMain(QPushButton* button);

} // namespace kiln_controls
