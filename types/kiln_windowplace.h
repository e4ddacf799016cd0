#pragma once

#include <QPoint>

#include "kiln_types_export.h"

class QWidget;

/**
 * Frameless windows take an explicit place before they are first shown. A window manager that places an unplaced
 * frameless window itself (openbox centres it) does not tell Qt where, so Qt keeps believing the window is where
 * it was laid out (0,0 for a window without a parent) and opens the window's combo lists and menus that far from
 * their anchors. Once a QApplication exists, every frameless window or dialog of the process that nobody has
 * moved is moved to placeFor() as it is shown, which marks the place as the program's own.
 */
namespace kiln_windowplace {

/// Where the unmoved frameless window @p window goes: centred on its parent's window when that shows, else on
/// its screen, and kept on the screen.
KILN_TYPES_EXPORT QPoint placeFor(const QWidget* window);

/// Whether @p widget is a frameless window or dialog that nobody has moved yet.
KILN_TYPES_EXPORT bool needsPlace(const QWidget* widget);

} // namespace kiln_windowplace
