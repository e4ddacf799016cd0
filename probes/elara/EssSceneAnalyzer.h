#pragma once

#include <cstdint>
#include <map>
#include <queue>
#include <set>
#include <string>

namespace ess {

class EssWordReader;

/// A camera of the scene with its resolution and the instance that places it.
struct EssCamera
{
    std::string name;
    std::string instance;
    std::int32_t height = 0;
    std::int32_t width = 0;
};

/**
 * Analyses one Elara scene file and the scene files it includes: cameras, the instances that place them, the files
 * the scenes reference (sorted into found and missing), and writes the result file the client reads. All texts are
 * byte strings: paths in the local code page, names as the scene file holds them.
 */
class EssSceneAnalyzer
{
public:
    EssSceneAnalyzer(std::string scenePath, std::string outputPath, std::string projectFolder);

    /// The whole analysis; true when the result file was written.
    bool run();

    /// Reads one scene file; a file that cannot be opened adds nothing.
    void parseScene(const std::string& path);
    /// Reads scene text from a buffer, as parseScene reads a file.
    void parseSceneText(const char* data, std::size_t size);
    /// Resolves the include names of the file just read and queues the found scene files.
    void queueIncludes();
    /// Gives every camera the instance that names it as its element.
    void assignCameraInstances();
    /// Sorts every name into the referenced or missing files; returns the paths of the found ones.
    std::set<std::string> resolveFiles(const std::set<std::string>& names);
    /// Writes the result file; false when it could not be written completely.
    bool writeResult() const;
    /// The result file's content.
    std::string resultText() const;

    const std::set<std::string>& fileNames() const { return m_fileNames; }

private:
    /// Each returns false when the rest of the file must not be read.
    bool parseStatements(EssWordReader& reader);
    bool parseCamera(EssWordReader& reader);
    bool parseInstance(EssWordReader& reader);

    std::string m_scenePath;
    std::string m_outputPath;
    std::string m_projectFolder;
    std::string m_sceneFolder;
    std::map<std::string, EssCamera> m_cameras;
    std::map<std::string, std::string> m_elementInstances;
    std::set<std::string> m_fileNames;
    std::map<std::string, std::string> m_missingFiles;
    std::map<std::string, std::string> m_referencedFiles;
    std::queue<std::string> m_sceneQueue;
    std::set<std::string> m_queuedIncludes;
    std::set<std::string> m_includeNames;
};

} // namespace ess
