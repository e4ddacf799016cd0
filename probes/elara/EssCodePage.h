#pragma once

#include <string>

// Conversions between the scene files' UTF-8, the local 8-bit code page of file names and the UTF-16 text of the
// result post-pass. On a system whose file names are UTF-8 (Linux) the local code page is UTF-8.
namespace ess {

/// UTF-8 to the local 8-bit code page; the result ends at its first zero byte.
std::string utf8ToLocal(const std::string& text);

/// The local 8-bit code page to UTF-8; the result ends at its first zero byte.
std::string localToUtf8(const std::string& text);

/// UTF-16 up to its first zero unit to UTF-8; a lone surrogate becomes U+FFFD.
std::string wideToUtf8(const std::u16string& text);

/// Turns every \uXXXX escape of an ASCII JSON text back into the code unit it stands for; other escapes stay.
std::u16string decodeUnicodeEscapes(const std::string& text);

} // namespace ess
