#pragma once

#include <QString>

/**
 * The transfer log: lines go to log4cpp's root category, which the transfer client configures from its
 * properties file. Levels are log4cpp's priority numbers. Each line starts with the source unit and line.
 */
namespace tarn_log {

enum Level : int {
    Error = 300,
    Warn = 400,
    Info = 600,
    Debug = 700,
};

/// Configures log4cpp from @p propertiesPath; when the file cannot be used, warnings and errors go to stderr.
void configure(const QString& propertiesPath);
/// Drops the root category's appenders, so nothing of the transfer client logs after this.
void shutdown();
/// Writes "[<unit>:<line>]<message>" at @p level; @p file is the source path as __FILE__ gives it.
void write(int level, const char* file, int line, const QString& message);
/// The unit name of a source path: its file name without folder and extension.
QString unitName(const char* file);

} // namespace tarn_log

#define TARN_LOG(level, message) tarn_log::write(level, __FILE__, __LINE__, message)
#define TARN_DEBUG(message) TARN_LOG(tarn_log::Debug, message)
#define TARN_INFO(message) TARN_LOG(tarn_log::Info, message)
#define TARN_WARN(message) TARN_LOG(tarn_log::Warn, message)
#define TARN_ERROR(message) TARN_LOG(tarn_log::Error, message)
