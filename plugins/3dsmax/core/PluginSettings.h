#pragma once

// The plug-in's folders under the shared "Orvo Rendering" folder, its settings file kiln_plugin.ini, and
// ClientInfo, the record of the client's address and every path one submission needs.

#include <string>
#include <vector>

namespace orvo {

class OrvoRenderingLog;

// The shared plug-in folder; every path below is it joined with a fixed tail.
std::wstring pluginRoot();
std::wstring pluginSettingsFile();

// Reads one value the way the Windows profile reader does: section and key match without regard to case, the
// value is trimmed of blanks and one pair of enclosing quotes, and cut to 2047 characters. Missing file,
// section or key give the empty text.
std::wstring readProfileString(const std::wstring& file, const std::wstring& section, const std::wstring& key);

// Reads a decimal integer as the C library's atoi does: leading white space, an optional sign, the digits up to
// the first other character; no digits give 0.
int readDecimal(const std::string& text);

struct ClientInfo
{
    std::wstring ip;
    int port = 80;
    // The json folder; after a submission document was written, that document's full path.
    std::wstring jsonFolder;
    std::wstring sevenZipProgram;
    std::wstring compressFolder;
    std::wstring lowestVersion;
    std::string scenePath;   // UTF-8
    std::string archivePath; // UTF-8
    std::string sevenZipArguments;
    std::wstring analysisScript;
    std::wstring antivirusScript1;
    std::wstring antivirusScript2;
    std::wstring antivirusScript3;
};

// Fills the paths and ip, port and lowest version from kiln_plugin.ini; writes its INFO line on `log` and
// returns 1 in every case. The scene path, archive path and 7-Zip arguments stay untouched.
int readClientInfo(ClientInfo& info, OrvoRenderingLog& log);

// The 2012 build is the older plug-in 1.3.4: no Corona checks, no check of referenced names for Cyrillic
// letters, and no packing with 7-Zip. Its entry says so once at load.
void setLegacyBuild(bool legacy);
bool isLegacyBuild();

// The plug-in's own version, and the lowest version rule: dot-separated numbers, a missing part counts as 0.
std::wstring pluginVersion();
int compareVersions(const std::wstring& left, const std::wstring& right);

// Starts a program with an argument list (no shell) and waits for it; its exit code, or -1.
int runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments);

// True when a program or script in the shared folder may be run: it exists and neither it nor its folder can be
// written by anyone but its owner, and the owner is the administrator or the current user.
bool isTrustedRootFile(const std::wstring& path);

} // namespace orvo
