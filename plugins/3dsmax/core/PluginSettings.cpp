#include "PluginSettings.h"

#include "OrvoRenderingLog.h"
#include "TextConversions.h"

#include <kiln_commondata.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orvo {

namespace {

bool legacyBuild = false;

const size_t kProfileValueLimit = 2047;

std::wstring lowered(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

std::wstring trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t\r");
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<long> versionParts(const std::wstring& version)
{
    std::vector<long> parts;
    std::wstringstream stream(version);
    std::wstring part;
    while (std::getline(stream, part, L'.'))
        parts.push_back(std::wcstol(part.c_str(), nullptr, 10));
    return parts;
}

bool writableByOthers(const struct stat& info)
{
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return true;
    return info.st_uid != 0 && info.st_uid != geteuid();
}

} // namespace

void setLegacyBuild(bool legacy)
{
    legacyBuild = legacy;
}
bool isLegacyBuild()
{
    return legacyBuild;
}
std::wstring pluginVersion()
{
    return legacyBuild ? L"1.3.4" : L"1.3.5";
}

int runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's output is not read; it must not land in the host's console either.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::wstring pluginRoot()
{
    return fromUtf8(kiln_commondata::pluginRootFolder());
}

std::wstring pluginSettingsFile()
{
    return pluginRoot() + L"/script/kiln_plugin.ini";
}

std::wstring readProfileString(const std::wstring& file, const std::wstring& section, const std::wstring& key)
{
    std::ifstream in(toUtf8(file), std::ios::binary);
    if (!in)
        return {};
    const std::wstring wantedSection = lowered(section);
    const std::wstring wantedKey = lowered(key);
    bool inSection = false;
    std::string rawLine;
    while (std::getline(in, rawLine)) {
        const std::wstring line = trimmed(fromUtf8(rawLine));
        if (line.empty() || line[0] == L';')
            continue;
        if (line.front() == L'[') {
            const size_t close = line.find(L']');
            inSection = close != std::wstring::npos && lowered(trimmed(line.substr(1, close - 1))) == wantedSection;
            continue;
        }
        const size_t equals = line.find(L'=');
        if (!inSection || equals == std::wstring::npos || lowered(trimmed(line.substr(0, equals))) != wantedKey)
            continue;
        std::wstring value = trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
            value = value.substr(1, value.size() - 2);
        return value.substr(0, kProfileValueLimit);
    }
    return {};
}

int readDecimal(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 0x7fffffffLL + 1)
            break;
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, -0x7fffffffLL - 1, 0x7fffffffLL));
}

int readClientInfo(ClientInfo& info, OrvoRenderingLog& log)
{
    const std::wstring root = pluginRoot();
    info.jsonFolder = root + L"/json";
    info.sevenZipProgram = root + L"/7-Zip/7zz";
    info.compressFolder = root + L"/compress";
    info.analysisScript = root + L"/script/MaxRenderGlobalsParser.mse";
    info.antivirusScript1 = root + L"/script/OrvoAntivirusAdsl_UTF8.ms";
    info.antivirusScript2 = root + L"/script/OrvoAntivirusAlc_UTF8.ms";
    info.antivirusScript3 = root + L"/script/OrvoAntivirusCrp_UTF8.ms";

    const std::wstring settings = pluginSettingsFile();
    info.ip = readProfileString(settings, L"general", L"ip");
    info.port = readDecimal(toUtf8(readProfileString(settings, L"general", L"port")));
    info.lowestVersion = readProfileString(settings, L"general", L"lowerversion");
    log.write("Get client infomation successfully.", "INFO");
    return 1;
}

int compareVersions(const std::wstring& left, const std::wstring& right)
{
    std::vector<long> a = versionParts(left);
    std::vector<long> b = versionParts(right);
    const size_t count = std::max(a.size(), b.size());
    a.resize(count, 0);
    b.resize(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

bool isTrustedRootFile(const std::wstring& path)
{
    const std::string file = toUtf8(path);
    struct stat fileInfo
    {
    };
    if (stat(file.c_str(), &fileInfo) != 0 || !S_ISREG(fileInfo.st_mode) || writableByOthers(fileInfo))
        return false;
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
    struct stat folderInfo
    {
    };
    return stat(folder.c_str(), &folderInfo) == 0 && !writableByOthers(folderInfo);
}

} // namespace orvo
