#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_web: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcWeb) ///< "kiln.web": the push channel's trace of its connection and messages
