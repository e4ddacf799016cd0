#pragma once

// The plug-in's three kinds of text: wide text (paths and interface texts), narrow text in code page 936 (log lines
// and the log folder) and UTF-8 (everything that goes into or comes out of JSON).
//
// The code-page conversions go through iconv and never touch the process-wide C locale: the plug-in runs inside
// 3ds Max, whose own locale must stay as the host set it.

#include <string>

namespace orvo {

std::wstring toWideText(const std::string& narrow936);
std::string toNarrowText(const std::wstring& wide);
std::string toUtf8(const std::wstring& wide);
// Converts the bytes up to the first zero byte.
std::wstring fromUtf8(const std::string& utf8);

// True when a character of one text occurs in the other; false when either is empty.
bool containsAnyOf(const std::wstring& text, const std::wstring& set);
std::wstring removeChars(const std::wstring& text, const std::wstring& set);
// Drops leading and trailing U+0020 only; tabs and other white space stay.
std::wstring trimBlanks(const std::wstring& text);
bool equalsIgnoringCase(const std::wstring& a, const std::wstring& b);

} // namespace orvo
