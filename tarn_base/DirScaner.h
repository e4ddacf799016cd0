#pragma once

#include "tarn_base_export.h"

#include <string>
#include <vector>

namespace TARN {

/**
 * A root folder and a target below it, with the folders from the first level below the root down to the target
 * ("filter directories"). Paths are normalised to "/" separators without doubled separators.
 */
class TARN_BASE_EXPORT DirScaner
{
public:
    DirScaner(const std::string& root, const std::string& path);
    DirScaner(const DirScaner&) = default;
    DirScaner(DirScaner&&) = default;
    DirScaner& operator=(const DirScaner&) = default;
    DirScaner& operator=(DirScaner&&) = default;
    ~DirScaner() = default;

    int find_caseinsensitive();

    const std::string& root() const { return m_root; }
    const std::string& path() const { return m_path; }
    const std::string& givenPath() const { return m_givenPath; }
    const std::vector<std::string>& filterDirs() const { return m_filterDirs; }

protected:
    void build_filter_dirs();
    /**
     * @p text with every @p pattern replaced by @p replacement, searching again from the start after each
     * replacement and stopping at an occurrence more than @p limit characters in. The result is newly allocated
     * with new[] unless it is @p text itself; @p str is not read.
     */
    char* strreplace(char* str, char* text, const char* pattern, const char* replacement, unsigned limit);

private:
    std::string m_root;
    std::string m_path;
    std::string m_givenPath;
    std::vector<std::string> m_filterDirs;
};

} // namespace TARN
