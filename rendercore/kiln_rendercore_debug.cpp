#include "kiln_rendercore_debug.h"

Q_LOGGING_CATEGORY(KILN_RENDERCORE, "kiln.rendercore", QtInfoMsg)
