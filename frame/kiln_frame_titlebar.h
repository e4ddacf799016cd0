#pragma once

#include "kiln_amfclient_frame_export.h"

class MovableGroupBox;
class QWidget;

/**
 * The main window's title areas (gbxTitle, gbxSys) are the shared title-bar group box in its main-window form:
 * it moves @p window while dragged, except when the window is maximised; when @p window is the main window
 * (a kiln_amfclient_frame) press, move and double click reach the window's own handlers first, which toggle
 * maximised and normal size on a double click. No QGroupBox handling: a checkable title never reacts.
 */
namespace kiln_frame_titlebar {

KILN_AMFCLIENT_FRAME_EXPORT void setTargetWindow(MovableGroupBox* box, QWidget* window);

} // namespace kiln_frame_titlebar
