#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_loader_core: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(
    lcLoader) ///< "kiln.loader": the loader's trace of its update check, download and installation
