#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_httpparam: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcHttpParam) ///< "kiln.httpparam": the request builders' trace
