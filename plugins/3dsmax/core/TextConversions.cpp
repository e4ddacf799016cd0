#include "TextConversions.h"

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <iconv.h>

namespace orvo {
namespace {

// Converts between two iconv encodings. Input that cannot be converted becomes `replacement` (already in the
// target encoding) and the conversion goes on after the offending input unit.
std::string convert(const char* to, const char* from, const char* input, size_t inputBytes, size_t unitBytes,
                    const std::string& replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(input);
    size_t inLeft = inputBytes;
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: skip one input unit.
        out += replacement;
        const size_t skip = std::min(unitBytes, inLeft);
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

std::wstring wideFromBytes(const std::string& bytes)
{
    std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
    std::copy(bytes.data(), bytes.data() + wide.size() * sizeof(wchar_t), reinterpret_cast<char*>(wide.data()));
    return wide;
}

// U+FFFD as the bytes of one wide character.
std::string wideReplacement()
{
    const wchar_t replacement = L'\uFFFD';
    return std::string(reinterpret_cast<const char*>(&replacement), sizeof replacement);
}

} // namespace

std::wstring toWideText(const std::string& narrow936)
{
    return wideFromBytes(convert("WCHAR_T", "GBK", narrow936.data(), narrow936.size(), 1, wideReplacement()));
}

std::string toNarrowText(const std::wstring& wide)
{
    return convert("GBK", "WCHAR_T", reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t),
                   sizeof(wchar_t), "?");
}

std::string toUtf8(const std::wstring& wide)
{
    return convert("UTF-8", "WCHAR_T", reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t),
                   sizeof(wchar_t), "\xEF\xBF\xBD");
}

std::wstring fromUtf8(const std::string& utf8)
{
    const size_t length = utf8.find('\0');
    const size_t bytes = length == std::string::npos ? utf8.size() : length;
    return wideFromBytes(convert("WCHAR_T", "UTF-8", utf8.data(), bytes, 1, wideReplacement()));
}

bool containsAnyOf(const std::wstring& text, const std::wstring& set)
{
    if (text.empty() || set.empty())
        return false;
    return text.find_first_of(set) != std::wstring::npos;
}

std::wstring removeChars(const std::wstring& text, const std::wstring& set)
{
    if (text.empty() || set.empty())
        return text;
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (set.find(c) == std::wstring::npos)
            out += c;
    }
    return out;
}

std::wstring trimBlanks(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

bool equalsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(x) == std::towupper(y);
           });
}

} // namespace orvo
