#include "OrvoRenderingLog.h"

#include "PluginSettings.h"
#include "TextConversions.h"

#include <chrono>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {
namespace {

// Only a plain version number may become part of the folder name; anything else could lead out of the root.
bool isPlainVersion(const std::wstring& text)
{
    return !text.empty() && text.find_first_not_of(L"0123456789.") == std::wstring::npos
           && text.find(L"..") == std::wstring::npos;
}

std::string timeStamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long millis =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d:%03ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    return text;
}

} // namespace

std::string OrvoRenderingLog::logFolder()
{
    const std::wstring version = readProfileString(pluginSettingsFile(), L"general", L"lowerversion");
    return toNarrowText(pluginRoot() + L"/log" + (isPlainVersion(version) ? version : std::wstring()));
}

OrvoRenderingLog::OrvoRenderingLog()
    : m_folder(logFolder())
{
    ::mkdir(m_folder.c_str(), 0755);
}

OrvoRenderingLog::OrvoRenderingLog(const std::string& name, int maxSizeMb, int fileCount)
    : OrvoRenderingLog()
{
    setName(name);
    m_maxSizeMb = maxSizeMb;
    m_fileCount = fileCount;
}

OrvoRenderingLog::~OrvoRenderingLog()
{
    if (m_file)
        std::fclose(m_file);
}

void OrvoRenderingLog::setName(const std::string& name)
{
    m_stem = m_folder + "/" + name;
    if (::access(m_folder.c_str(), F_OK) != 0)
        ::mkdir(m_folder.c_str(), 0755);
    if (m_file)
        std::fclose(m_file);
    m_file = std::fopen(currentFile().c_str(), "ab");
}

std::string OrvoRenderingLog::numberedFile(int number) const
{
    return m_stem + std::to_string(number) + ".log";
}

void OrvoRenderingLog::write(const std::string& message, const std::string& level)
{
    if (!m_file)
        return;
    const std::string line = timeStamp() + " [" + level + "] " + message + "\r\n";
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fflush(m_file);
    const long kilobytes = std::ftell(m_file) / 1024;
    if (m_maxSizeMb > 0 && kilobytes >= static_cast<long>(m_maxSizeMb) * 1024)
        rollOver();
}

void OrvoRenderingLog::rollOver()
{
    std::fclose(m_file);
    m_file = nullptr;
    for (int i = m_fileCount - 1; i >= 1; --i) {
        const std::string file = numberedFile(i);
        if (::access(file.c_str(), F_OK) != 0)
            continue;
        if (i == m_fileCount - 1)
            std::remove(file.c_str());
        else
            std::rename(file.c_str(), numberedFile(i + 1).c_str());
    }
    if (m_fileCount > 1)
        std::rename(currentFile().c_str(), numberedFile(1).c_str());
    else
        std::remove(currentFile().c_str());
    m_file = std::fopen(currentFile().c_str(), "ab");
}

} // namespace orvo
