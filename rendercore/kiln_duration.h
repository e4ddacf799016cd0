#pragma once

#include <QString>

/**
 * A duration as the render-job tables show it: whole days, hours and minutes when above 0, then the seconds, with
 * no separator ("1hours2minutes5seconds"); empty below one second. The unit words are translated in @p context.
 */
QString kiln_durationText(double seconds, const char* context);
