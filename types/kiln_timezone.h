#pragma once

#include "kiln_types_export.h"

/// The process's time zone, set up before anything converts local times.
namespace kiln_timezone {

/**
 * Sets TZ to ":/etc/localtime" when it is not set. With TZ unset, glibc reads /etc/localtime again on every
 * local-time conversion, which makes loading the stores' dated rows several times slower. An empty TZ (UTC) is
 * kept. Every program calls it first in main().
 */
KILN_TYPES_EXPORT void init();

} // namespace kiln_timezone
