#pragma once

#include "kiln_types_export.h"

#include <QMetaType>

/**
 * The log-line convention of every component: a component keeps the logger id its owner gave it and emits
 * (id, level, text, source file, line) on its log signal; the owner connects that signal to the logger.
 *
 *     Q_EMIT sigWriteLog(m_loggerId, kiln_log::Warning, text, KILN_LOG_HERE);
 *
 * Levels are log4cpp priority numbers; the local database marks its own lines with Database.
 */
namespace kiln_log {

enum Level : int {
    Database = 1,
    Error = 300,
    Warning = 400,
    Info = 600,
    Debug = 700,
};

/// The bare file name inside a wide path literal; the result points into the literal and lives as long.
constexpr const wchar_t* baseName(const wchar_t* path)
{
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p) {
        if (*p == L'/' || *p == L'\\')
            name = p + 1;
    }
    return name;
}

/// Registers the meta-types that queued log lines need. The library also does this when it is loaded; calling it
/// again is harmless.
KILN_TYPES_EXPORT void registerMetaTypes();

} // namespace kiln_log

#define KILN_LOG_WIDEN2(x) L##x
#define KILN_LOG_WIDEN(x) KILN_LOG_WIDEN2(x)
/// The source file and line arguments of a log signal, for the place where it is written.
#define KILN_LOG_HERE kiln_log::baseName(KILN_LOG_WIDEN(__FILE__)), __LINE__

Q_DECLARE_METATYPE(const wchar_t*)
