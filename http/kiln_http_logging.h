#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_http: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcHttp) ///< "kiln.http": the HTTP engine's trace of requests, downloads and replies
