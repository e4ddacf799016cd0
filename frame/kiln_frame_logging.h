#pragma once

#include <QLoggingCategory>

// The debug categories of kiln_amfclient_frame: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcFrame)      ///< "kiln.frame": the main window's trace
Q_DECLARE_LOGGING_CATEGORY(lcHttpBridge) ///< "kiln.httpbridge": the HTTP bridge's trace of requests and replies
