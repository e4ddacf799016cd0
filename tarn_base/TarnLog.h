#pragma once

#include "tarn_base_export.h"

#include <QLoggingCategory>
#include <QString>

/**
 * The transfer log: the root category of log4cpp, shared by the protocol libraries and the transfer client core.
 * Levels are the texts "info", "debug", "warning", "error" and "fatal", compared without regard to case.
 */
namespace TARN {

/**
 * Configures the transfer log from a log4cpp properties file. A missing or broken file never aborts: the log then
 * writes warnings and errors to standard error. Returns whether the file was used.
 */
TARN_BASE_EXPORT bool configureLog(const QString& propertiesFile);
/**
 * Makes the "log" folder beside @p propertiesFile and names it in the environment variable KILN_LOG_DIR, which a
 * properties file uses as ${KILN_LOG_DIR} for its log files: they land beside the program's other logs wherever
 * the program was started from. Makes each log file that the properties name, when missing, so that the appenders
 * (which would make it readable by all) find it their user's alone. Does nothing when the file does not exist.
 */
TARN_BASE_EXPORT void prepareLogFiles(const QString& propertiesFile);
/// Closes the transfer log's appenders.
TARN_BASE_EXPORT void shutdownLog();

/// Whether @p lowerLevel is one of the five log levels.
TARN_BASE_EXPORT bool isLogLevel(const QString& lowerLevel);
/// Writes @p text at @p level to the root category; exceptions of the logger are dropped.
TARN_BASE_EXPORT void writeRootLog(const QString& level, const QString& text);

} // namespace TARN

/// Debug prints of the protocol libraries; off by default.
TARN_BASE_EXPORT Q_DECLARE_LOGGING_CATEGORY(tarnLog)
