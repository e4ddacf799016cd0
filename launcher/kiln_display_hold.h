#pragma once

struct xcb_connection_t;

/**
 * One connection to the X display, kept open while the object lives and used for nothing else. Each start-up pass
 * has its own application object, which closes its display connection when the pass ends; when no other program
 * is connected (a display without a window manager), the X server resets as its last client leaves, and the next
 * pass's application object, connecting during that reset, cannot open the display and ends the program. Held
 * across the passes, this connection keeps the server from resetting. It is opened only where the passes use X (the
 * Qt platform is unset or names xcb) and the display given by DISPLAY can be reached; otherwise it holds nothing.
 */
class kiln_display_hold
{
public:
    kiln_display_hold();
    ~kiln_display_hold();
    kiln_display_hold(const kiln_display_hold&) = delete;
    kiln_display_hold& operator=(const kiln_display_hold&) = delete;

    /// Whether a display connection is held.
    bool holds() const { return m_connection != nullptr; }

private:
    xcb_connection_t* m_connection = nullptr;
};
