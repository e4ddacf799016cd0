#include "DirScaner.h"

#include <cstring>

namespace TARN {

namespace {

std::string normalised(std::string text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
    for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//"))
        text.erase(at, 1);
    return text;
}

} // namespace

DirScaner::DirScaner(const std::string& root, const std::string& path)
    : m_root(root)
    , m_path(path)
    , m_givenPath(path)
{
    build_filter_dirs();
}

int DirScaner::find_caseinsensitive()
{
    return 0;
}

void DirScaner::build_filter_dirs()
{
    m_root = normalised(m_root);
    m_path = normalised(m_path);
    m_filterDirs.clear();
    if (m_path.find(m_root) == std::string::npos)
        return;
    const std::string rest = m_path.size() > m_root.size() ? m_path.substr(m_root.size()) : std::string();
    std::string accumulated = m_root;
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t slash = rest.find('/', start);
        const std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            if (accumulated.empty() || (accumulated.back() != '/' && accumulated.back() != '\\'))
                accumulated += '/';
            accumulated += part;
            m_filterDirs.push_back(accumulated);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
}

char* DirScaner::strreplace(char* str, char* text, const char* pattern, const char* replacement, unsigned limit)
{
    static_cast<void>(str);
    if (!text || !pattern || !replacement || !*pattern || std::strcmp(pattern, replacement) == 0)
        return text;
    std::string current(text);
    bool replaced = false;
    for (;;) {
        const std::size_t at = current.find(pattern);
        if (at == std::string::npos || at > limit)
            break;
        current.replace(at, std::strlen(pattern), replacement);
        replaced = true;
        // A replacement that contains its own pattern would never end.
        if (std::strstr(replacement, pattern))
            break;
    }
    if (!replaced)
        return text;
    char* result = new char[current.size() + 1];
    std::memcpy(result, current.c_str(), current.size() + 1);
    return result;
}

} // namespace TARN
