#pragma once

// A small rolling text log of the plug-in: "<folder>/<name>.log" and the numbered older files
// "<name>1.log" .. "<name><N-1>.log". One line per write, flushed at once, so several objects may append to the
// same file without mixing lines.

#include <cstdio>
#include <string>

namespace orvo {

class OrvoRenderingLog
{
public:
    // Works out the log folder and creates it; the owner then calls setName, setMaxSize and setFileCount.
    OrvoRenderingLog();
    OrvoRenderingLog(const std::string& name, int maxSizeMb, int fileCount);
    ~OrvoRenderingLog();
    OrvoRenderingLog(const OrvoRenderingLog&) = delete;
    OrvoRenderingLog& operator=(const OrvoRenderingLog&) = delete;

    void setName(const std::string& name);
    void setMaxSize(int megabytes) { m_maxSizeMb = megabytes; }
    void setFileCount(int count) { m_fileCount = count; }
    void write(const std::string& message, const std::string& level);

    const std::string& folder() const { return m_folder; }
    std::string currentFile() const { return m_stem + ".log"; }

    // "<root>/log" followed by the settings file's lowest plug-in version when it is a plain version number.
    static std::string logFolder();

private:
    void rollOver();
    std::string numberedFile(int number) const;

    std::string m_folder;
    std::string m_stem;
    int m_maxSizeMb = 0;
    int m_fileCount = 1;
    std::FILE* m_file = nullptr;
};

} // namespace orvo
