#pragma once

#include "kiln_types_export.h"

class QWidget;

/**
 * The frameless dialogs' drop shadow. A shadow needs a translucent margin around the dialog's frame, which only a
 * compositing window system draws: without one (many X servers of remote desktops) the margin shows as a thick
 * black frame. So the shadow and its margin are there only when the window system composites; otherwise the
 * dialog is opaque, with a one-pixel border around its frame.
 */
namespace kiln_windowshadow {

/// Whether the window system composites: on X11 whether a compositing manager runs; other window systems do.
KILN_TYPES_EXPORT bool compositing();
/// Forces compositing() to @p on for the rest of the process (tests); forced false, then true, is allowed.
KILN_TYPES_EXPORT void forceCompositing(bool on);

/// The margin that @p dialog keeps around its frame: @p shadowMargin when compositing, else the border's 1.
KILN_TYPES_EXPORT int margin(int shadowMargin);

/**
 * Makes @p dialog frameless around @p frame, the widget that its layout holds: with compositing a translucent
 * background and a drop shadow on @p frame, else an opaque background whose one-pixel margin is the border (the
 * frame itself keeps the window colour). The dialog's layout margins are left to the caller (margin()).
 */
KILN_TYPES_EXPORT void apply(QWidget* dialog, QWidget* frame);

} // namespace kiln_windowshadow
