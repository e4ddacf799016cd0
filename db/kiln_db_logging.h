#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_db: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcDb) ///< "kiln.db": the local stores' trace
