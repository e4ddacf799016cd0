#pragma once

#include <QLoggingCategory>
#include <QString>

// The debug categories of kiln_launcher_core: off by default, QT_LOGGING_RULES="kiln.*.debug=true" turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcLauncher) ///< "kiln.launcher": the main program's trace

namespace kiln_launcher_log {

/// Writes @p text at @p level (a kiln_log level) to the main program's own log, "kiln_render_farm", as the log
/// configuration in the application folder places it: for what a start says before its passes log anything.
void write(int level, const QString& text);

} // namespace kiln_launcher_log
