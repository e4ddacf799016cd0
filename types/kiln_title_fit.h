#pragma once

#include "kiln_types_export.h"

/**
 * The one rule by which the window's table columns make room for their titles: a column is as wide as its page
 * lays it out, or wider when its title in the current language needs more. Callers work the width out again from
 * the laid-out width at every language change, never from the widened one, so that a switch to a language with
 * shorter titles gives the room back.
 */
class KILN_TYPES_EXPORT kiln_title_fit
{
public:
    /// The width of a column laid out at @p laidOut whose title, with what sits beside it, takes @p titleNeeds.
    static int width(int laidOut, int titleNeeds);
};
