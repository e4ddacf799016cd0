#pragma once

#include "kiln_rendercore_export.h"

#include <QString>

/**
 * The frame list of a repair: entries separated by ",", each a frame or a range "start-end" with an optional
 * "x" step and "a" frames per sub-task ("1,2-10x1,21-30x2,31-40x1a2"). The "a" count says how frames are grouped,
 * not how many are rendered.
 */
namespace kiln_frame_list {

/// The whole-list pattern (also the field's validator while the user types).
KILN_RENDERCORE_EXPORT QString pattern();

enum class Error {
    None,
    Empty,         ///< "frame list is empty"
    Syntax,        ///< "syntax error"
    TooMany,       ///< "maximum frame number is 1000"
    StartAfterEnd, ///< "start frame should not be more than end frame"
};

/// The frames one entry renders; -1 with @p error set when it has none.
KILN_RENDERCORE_EXPORT qint64 framesCount(const QString& entry, Error* error);
/// Checks a cleaned list against the pattern and the limit of @p limit frames.
KILN_RENDERCORE_EXPORT Error check(const QString& list, int limit = 1000);

} // namespace kiln_frame_list
