#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_launcher_core: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcLauncher) ///< "kiln.launcher": the main program's trace
