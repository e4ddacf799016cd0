#pragma once

#include "kiln_types_export.h"

/// Registers, under their full names, the shared records that cross threads in queued signals. The library does
/// this when it is loaded; calling it again is harmless.
namespace kiln_metatypes {
KILN_TYPES_EXPORT void registerAll();
}
