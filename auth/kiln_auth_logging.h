#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_auth: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcAuth) ///< "kiln.auth": the login dialog's and its service's trace
