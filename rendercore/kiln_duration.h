#pragma once

#include <QString>

/**
 * A duration as the render-job tables and the job information show it: whole days, hours and minutes when above
 * 0, then the seconds; empty below one second. The unit words are translated in the "kiln_model" catalogue with
 * plural forms that carry the number; untranslated, the parts follow each other with no separator
 * ("1hours2minutes5seconds").
 */
QString kiln_durationText(double seconds);
