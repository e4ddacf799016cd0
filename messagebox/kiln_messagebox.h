#pragma once

#include "kiln_messagebox_export.h"

/// Kept for the library's interface; the message box itself is kiln_messagebox_dialog.
class KILN_MESSAGEBOX_EXPORT kiln_messagebox
{
public:
    kiln_messagebox();
    ~kiln_messagebox();
    kiln_messagebox(const kiln_messagebox&) = default;
    kiln_messagebox& operator=(const kiln_messagebox&) = default;
};
