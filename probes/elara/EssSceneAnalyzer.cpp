#include "EssSceneAnalyzer.h"

#include "EssCodePage.h"
#include "EssWordReader.h"

#include <json/json.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace ess {

namespace {

const char kCameraNode[] = "\"camera\"";
const char kInstanceNode[] = "\"instance\"";
const char kElement[] = "\"element\"";
const char kResX[] = "\"res_x\"";
const char kResY[] = "\"res_y\"";

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// A word without its first and last character (its quotes); false when it has fewer than two.
bool stripWord(const std::string& word, std::string& stripped)
{
    if (word.size() < 2)
        return false;
    stripped = word.substr(1, word.size() - 2);
    return true;
}

/// The first double-quoted piece of a line without its quotes; false when the line holds none.
bool quotedValue(const std::string& line, std::string& value)
{
    const std::size_t open = line.find('"');
    if (open == std::string::npos)
        return false;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos)
        return false;
    value = line.substr(open + 1, close - open - 1);
    return true;
}

/// An optional sign and the leading decimal digits, 0 when there are none; held to the 32-bit range.
std::int32_t leadingInteger(const std::string& word)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string withSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

Json::Value fileArray(const std::map<std::string, std::string>& files)
{
    Json::Value array(Json::arrayValue);
    for (const auto& [dest, path] : files) {
        Json::Value entry(Json::objectValue);
        entry["dest"] = localToUtf8(dest);
        entry["path"] = localToUtf8(path);
        array.append(entry);
    }
    return array;
}

} // namespace

EssSceneAnalyzer::EssSceneAnalyzer(std::string scenePath, std::string outputPath, std::string projectFolder)
    : m_scenePath(withSlashes(std::move(scenePath)))
    , m_outputPath(std::move(outputPath))
    , m_projectFolder(std::move(projectFolder))
{
    const std::size_t slash = m_scenePath.rfind('/');
    m_sceneFolder = slash == std::string::npos ? m_scenePath : m_scenePath.substr(0, slash);
}

bool EssSceneAnalyzer::run()
{
    if (m_scenePath.empty() || m_outputPath.empty())
        return false;
    m_sceneQueue.push(m_scenePath);
    while (!m_sceneQueue.empty()) {
        parseScene(m_sceneQueue.front());
        m_sceneQueue.pop();
        queueIncludes();
    }
    assignCameraInstances();
    resolveFiles(m_fileNames);
    return writeResult();
}

void EssSceneAnalyzer::parseScene(const std::string& path)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file)
        return;
    EssWordReader reader(file.get());
    parseStatements(reader);
}

void EssSceneAnalyzer::parseSceneText(const char* data, std::size_t size)
{
    EssWordReader reader(data, size);
    parseStatements(reader);
}

bool EssSceneAnalyzer::parseStatements(EssWordReader& reader)
{
    try {
        while (!reader.atEnd()) {
            const std::string word = reader.nextWord();
            if (word == "node") {
                const std::string type = reader.nextWord();
                bool goOn = true;
                if (type == kCameraNode)
                    goOn = parseCamera(reader);
                else if (type == kInstanceNode)
                    goOn = parseInstance(reader);
                else if (type == "\"instgroup\"" || type == "\"options\"")
                    reader.nextWord();
                if (!goOn)
                    return false;
                reader.dropLine();
            } else if (word == "token") {
                const std::string name = reader.nextWord();
                const std::string rest = reader.restOfLine();
                if (name == "\"tex_fileName\"" || name == "\"web_fileName\"") {
                    std::string value;
                    if (!quotedValue(rest, value))
                        return false;
                    m_fileNames.insert(utf8ToLocal(value));
                }
            } else if (word == "parse2") {
                std::string value;
                if (!quotedValue(reader.restOfLine(), value))
                    return false;
                m_includeNames.insert(utf8ToLocal(value));
            } else {
                reader.dropLine();
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool EssSceneAnalyzer::parseCamera(EssWordReader& reader)
{
    EssCamera camera;
    if (!stripWord(reader.nextWord(), camera.name))
        return false;
    std::string current = camera.name;
    while (current != "end") {
        // A file that ends inside the block drops the unfinished camera.
        if (reader.atEnd())
            return false;
        current = reader.nextWord();
        if (current == kResX || current == kResY) {
            const bool isWidth = current == kResX;
            current = reader.nextWord();
            (isWidth ? camera.width : camera.height) = leadingInteger(current);
        }
    }
    m_cameras.emplace(camera.name, camera);
    return true;
}

bool EssSceneAnalyzer::parseInstance(EssWordReader& reader)
{
    std::string instance;
    if (!stripWord(reader.nextWord(), instance))
        return false;
    do {
        if (reader.atEnd())
            return false;
    } while (reader.nextWord() != "ref");
    if (reader.nextWord() == kElement) {
        std::string element;
        if (!stripWord(reader.nextWord(), element))
            return false;
        m_elementInstances.emplace(element, instance);
    }
    return true;
}

void EssSceneAnalyzer::queueIncludes()
{
    const std::set<std::string> found = resolveFiles(m_includeNames);
    m_includeNames.clear();
    for (const std::string& path : found) {
        const std::string scene = withSlashes(path);
        if (m_queuedIncludes.insert(scene).second)
            m_sceneQueue.push(scene);
    }
}

void EssSceneAnalyzer::assignCameraInstances()
{
    for (auto& [name, camera] : m_cameras) {
        const auto instance = m_elementInstances.find(name);
        camera.instance = instance == m_elementInstances.end() ? std::string() : instance->second;
    }
}

std::set<std::string> EssSceneAnalyzer::resolveFiles(const std::set<std::string>& names)
{
    std::set<std::string> found;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        std::string dest = name;
        bool relative = true;
        if (dest[0] == '.') {
            dest.erase(0, 1);
        } else if (dest.compare(0, 2, "//") == 0 || dest.compare(0, 2, "\\\\") == 0) {
            dest.erase(0, 1);
            relative = false;
        } else {
            std::size_t colon = dest.find(":/");
            if (colon == std::string::npos)
                colon = dest.find(":\\");
            if (colon == 1) {
                dest.erase(0, 2);
                relative = false;
            }
        }
        dest = withSlashes(dest);
        if (relative) {
            if (dest.empty() || dest[0] != '/')
                dest.insert(0, 1, '/');
            const std::string inProject = m_projectFolder + dest;
            const std::string inSceneFolder = m_sceneFolder + dest;
            if (exists(inProject)) {
                m_referencedFiles.emplace(dest, inProject);
                found.insert(inProject);
            } else if (exists(inSceneFolder)) {
                m_referencedFiles.emplace(dest, inSceneFolder);
                found.insert(inSceneFolder);
            } else {
                m_missingFiles.emplace(dest, name);
            }
        } else if (exists(name)) {
            m_referencedFiles.emplace(dest, name);
            found.insert(name);
        } else {
            m_missingFiles.emplace(dest, name);
        }
    }
    return found;
}

std::string EssSceneAnalyzer::resultText() const
{
    Json::Value root(Json::objectValue);
    root["application"] = "Elara";
    root["appv"] = "1";
    root["by_frame_step"] = "1";
    root["customer_frame"] = "1";
    root["end_frame"] = "1";
    root["start_frame"] = "1";
    root["name"] = localToUtf8(m_scenePath);
    root["project_path"] = localToUtf8(m_projectFolder);
    Json::Value cameras(Json::arrayValue);
    for (const auto& [name, camera] : m_cameras) {
        Json::Value entry(Json::objectValue);
        entry["height"] = camera.height;
        entry["instance"] = camera.instance;
        entry["name"] = camera.name;
        entry["renderable"] = "1";
        entry["width"] = camera.width;
        cameras.append(entry);
    }
    root["cameras"] = cameras;
    root["missing_file"] = fileArray(m_missingFiles);
    root["reference_file"] = fileArray(m_referencedFiles);

    std::ostringstream styled;
    const Json::StreamWriterBuilder builder;
    const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(root, &styled);
    styled << '\n';
    return wideToUtf8(decodeUnicodeEscapes(styled.str()));
}

bool EssSceneAnalyzer::writeResult() const
{
    std::ofstream out(m_outputPath, std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    bool written = false;
    try {
        const std::string text = resultText();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        written = !out.fail();
    } catch (const std::exception&) {
        written = false;
    }
    // A short or failed write must not pass for a result; only a regular file is taken away (never a device).
    struct stat info;
    if (!written && ::stat(m_outputPath.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        std::remove(m_outputPath.c_str());
    return written;
}

} // namespace ess
