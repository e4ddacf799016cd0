#pragma once

#include "tarn_c_log.h"

#include <QLoggingCategory>
#include <QString>

/// Debug prints of the FTP method (off by default).
Q_DECLARE_LOGGING_CATEGORY(lcTarnFtp)

/**
 * Log lines of the FTP job and the FTP client: "[<thread id>,<unit>:<line>]<message>" in the transfer log, since
 * several FTP jobs work at once, each on its own thread. Never given a password.
 */
namespace tarn_ftplog {

void write(int level, const char* unit, int line, const QString& message);

} // namespace tarn_ftplog

#define FTP_LOG(level, unit, message) tarn_ftplog::write(level, unit, __LINE__, message)
