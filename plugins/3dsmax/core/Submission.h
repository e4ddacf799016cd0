#pragma once

// Packing the scene with 7-Zip and keeping a backup copy, for one submission.

#include <string>

namespace orvo {

class SceneInfo;
struct ClientInfo;

// Copies the analysed scene file beside itself as "<name>_<six digits><extension>", never over an existing file.
bool backupScene(SceneInfo& scene);
// Creates the compress folder when needed and stores the archive path and the 7-Zip arguments in `client`;
// false when the scene's base name ends in a blank or a dot.
bool prepareCompression(ClientInfo& client);
// Runs 7-Zip and waits for it; true only when it ended with code 0 or 1 (warnings) and the archive exists.
bool runCompression(ClientInfo& client);

// Six characters from a-z, A-Z and 0-9.
std::string randomName();
// The file name of a path without folder and last extension.
std::string baseName(const std::string& path);
// UTF-8 is the system's multi-byte encoding here, so the text stays as it is.
std::string utf8ToAnsi(const std::string& utf8);

} // namespace orvo
