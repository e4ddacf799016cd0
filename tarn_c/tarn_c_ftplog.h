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
/// Whether a line of @p level would be written; lines on the data path are only formatted when it is.
bool enabled(int level);

} // namespace tarn_ftplog

#define FTP_LOG(level, unit, message)                                                                                  \
    do {                                                                                                               \
        if (tarn_ftplog::enabled(level))                                                                               \
            tarn_ftplog::write(level, unit, __LINE__, message);                                                        \
    } while (false)
