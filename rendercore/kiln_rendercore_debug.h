#pragma once

#include <QLoggingCategory>

/// Debug lines of the render-job page ("kiln.rendercore"), off by default.
Q_DECLARE_LOGGING_CATEGORY(KILN_RENDERCORE)
