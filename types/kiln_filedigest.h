#pragma once

#include "kiln_types_export.h"

#include <QString>

/**
 * The digest check of downloaded code (installers, update packages). It reads the file itself, in blocks, so the
 * check is made on exactly the bytes that are then run or unpacked. An empty expected digest never matches: a
 * download without a digest is refused, not trusted.
 */
namespace kiln_filedigest {

/// The hexadecimal MD5 digest of the file at @p path (lower case), or empty when it cannot be read.
KILN_TYPES_EXPORT QString md5Hex(const QString& path);
/// True when the file's MD5 digest equals @p expectedHex (letter case and surrounding blanks ignored).
KILN_TYPES_EXPORT bool md5Matches(const QString& path, const QString& expectedHex);

} // namespace kiln_filedigest
