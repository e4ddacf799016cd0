#pragma once

#include <QPoint>

class QComboBox;
class QWidget;

namespace screen_position {

/// Where @p widget is on the screen: on X11 as the X server has its window (whatever Qt believes), elsewhere as
/// Qt maps it.
QPoint of(QWidget* widget);

/**
 * Opens the list of @p combo (adding an item when it has none), and returns an empty string when the list opens on
 * the combo (left edges together, the list over, under or above the combo), else what is wrong. Closes the list.
 */
QString listOpensAtItsCombo(QComboBox* combo);

} // namespace screen_position
