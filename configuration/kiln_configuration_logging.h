#pragma once

#include <QLoggingCategory>

// The debug category of kiln_configuration: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcConfiguration) ///< "kiln.configuration": the settings pages' trace
