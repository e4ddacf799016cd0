#include "Submission.h"

#include "Dialog.h"
#include "Host.h"
#include "PluginSettings.h"
#include "ResultJson.h"
#include "SceneInfo.h"
#include "StringTable.h"
#include "TextConversions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo {
namespace {

namespace fs = std::filesystem;

bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

std::mt19937& generator()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// The job name is the file name without a trailing ".max", whatever the case; other names stay whole.
std::wstring withoutMaxSuffix(const std::wstring& name)
{
    if (name.size() >= 4) {
        std::wstring tail = name.substr(name.size() - 4);
        for (wchar_t& c : tail)
            c = static_cast<wchar_t>(std::towlower(c));
        if (tail == L".max")
            return name.substr(0, name.size() - 4);
    }
    return name;
}

void showFailure(Dialog& owner, int text)
{
    host().messageBox(
        {&owner, tableText(text), tableText(strings::FailedCaption), MessageButtons::Ok, languageMarker()});
}

} // namespace

std::string randomName()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<int> pick(0, 61);
    std::string name;
    for (int i = 0; i < 6; ++i)
        name += alphabet[pick(generator())];
    return name;
}

std::string baseName(const std::string& path)
{
    size_t start = path.find_last_of('\\');
    if (start == std::string::npos)
        start = path.find_last_of('/');
    start = start == std::string::npos ? 0 : start + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        return path.substr(start);
    return path.substr(start, dot - start);
}

std::string utf8ToAnsi(const std::string& utf8)
{
    return utf8;
}

bool backupScene(SceneInfo& scene)
{
    const fs::path source = fs::u8path(scene.scenePath());
    const std::string stem = source.stem().u8string();
    const std::string extension = source.extension().u8string();
    std::uniform_int_distribution<int> pick(0, 999999);
    fs::path target;
    // A backup never replaces an earlier one: draw until the name is free.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%06d", pick(generator()));
        target = source.parent_path() / fs::u8path(stem + "_" + digits + extension);
        if (!exists(target.string()))
            break;
    }
    std::error_code error;
    const bool copied =
        !exists(target.string()) && fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    std::string line = "Backup file from " + source.u8string() + " to " + target.u8string();
    line += copied ? " Success!" : " Error! Code is " + std::to_string(error ? error.value() : EEXIST);
    scene.log().write(line, "WARN");
    return copied;
}

bool prepareCompression(ClientInfo& client)
{
    const std::string compressFolder = toUtf8(client.compressFolder);
    ::mkdir(compressFolder.c_str(), 0755);
    const std::string scene = utf8ToAnsi(client.scenePath);
    const std::wstring base = toWideText(toNarrowText(fromUtf8(utf8ToAnsi(baseName(client.scenePath)))));
    // Archives of two submissions never share a name: 7-Zip's "a" would add one scene into the other's archive.
    std::wstring archive;
    do {
        archive = client.compressFolder + L"/" + base + L"_" + fromUtf8(randomName()) + L".7z";
    } while (exists(toUtf8(archive)));
    client.sevenZipArguments = " a -mx=3 -mmt=2 -t7z \"" + utf8ToAnsi(toUtf8(archive)) + "\" \"" + scene + "\"";
    client.archivePath = toUtf8(archive);
    return base.empty() || (base.back() != L' ' && base.back() != L'.');
}

bool runCompression(ClientInfo& client)
{
    const std::string program = toUtf8(client.sevenZipProgram);
    if (!isTrustedRootFile(client.sevenZipProgram))
        return false;
    // "--" ends 7-Zip's switches, so a path that begins with "-" stays a path.
    const int exitCode =
        host().runAndWait(program, {"a", "-mx=3", "-mmt=2", "-t7z", "--", client.archivePath, client.scenePath});
    return (exitCode == 0 || exitCode == 1) && exists(client.archivePath);
}

std::string SceneInfo::saveSceneAsJobName(Dialog& dialog, int jobNameField, std::string jobFileName)
{
    const std::wstring currentName = host().currentFileName();
    const std::wstring currentPath = host().currentFilePath();
    if (m_scenePath.empty())
        m_scenePath = toUtf8(currentPath);
    if (currentPath.empty())
        return {};
    m_sceneFileName = toUtf8(currentName);
    if (jobFileName.empty()) {
        dialog.setText(jobNameField, withoutMaxSuffix(currentName));
        jobFileName = m_sceneFileName;
    }
    if (jobFileName == m_sceneFileName)
        return toUtf8(currentPath);
    const std::string path = toUtf8(currentPath);
    const size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos)
        return {};
    m_sceneFileName = jobFileName;
    const std::string target = path.substr(0, separator + 1) + jobFileName;
    // Saving without prompts would silently replace another scene of that name.
    if (exists(target))
        return {};
    return host().saveSceneAs(fromUtf8(target)) ? target : std::string();
}

bool SceneInfo::writeSubmission(Dialog& owner, ClientInfo& client, const std::wstring& jobId, std::string& body)
{
    Json::Value root;
    if (!parseResultObject(toUtf8(m_resultText), root)) {
        showFailure(owner, strings::WriteDocumentFailed);
        m_log.write("Parse failed in writing json file when submiting!", "ERROR");
        return false;
    }
    const bool hadCameras = root.isMember("cameras");
    if (hadCameras && !root["cameras"].isNull())
        root.removeMember("cameras");

    Json::Value references(Json::arrayValue);
    for (const Json::Value& file : member(root, "reference_file")) {
        const std::string path = textOf(member(file, "path"));
        if (path != m_scenePath) {
            Json::Value entry(Json::objectValue);
            entry["path"] = path;
            references.append(entry);
        }
    }
    root.removeMember("reference_file");
    if (!references.empty())
        root["reference_file"] = references;

    for (const char* key : {"errors", "missing_file"}) {
        if (!root[key].isNull())
            root.removeMember(key);
    }
    root.removeMember("name");
    root["name"] = client.scenePath;

    const struct
    {
        const char* key;
        int message;
        const char* line;
    } frames[] = {{"start_frame", strings::StartFrameNegative, "Start frame be less than 0 when submiting!"},
                  {"end_frame", strings::EndFrameNegative, "End frame be less than 0 when submiting!"}};
    for (const auto& frame : frames) {
        const Json::Value& value = root[frame.key];
        if (!value.isNull() && std::atol(textOf(value).c_str()) < 0) {
            showFailure(owner, frame.message);
            m_log.write(frame.line, "ERROR");
            return false;
        }
    }

    Json::Value cameras(Json::arrayValue);
    for (const auto& [name, camera] : m_cameras) {
        if (!camera.selected)
            continue;
        Json::Value entry(Json::objectValue);
        entry["name"] = toUtf8(name);
        entry["camera_width"] = camera.imageWidth;
        entry["camera_height"] = camera.imageHeight;
        entry["frame_to_render"] = camera.frame;
        entry["img_output_format"] = toUtf8(camera.imageFormat);
        entry["img_output_name"] = toUtf8(camera.imageName);
        entry["renderable"] = "1";
        entry["is_spherical"] = camera.panorama;
        cameras.append(entry);
    }
    if (!cameras.empty())
        root["cameras"] = cameras;
    else if (!hadCameras)
        root["cameras"] = Json::Value();

    root["enable_blocking"] = m_blocks == 1 ? 0 : 1;
    root["num_blocks"] = m_blocks == 1 ? 0 : m_blocks;
    Json::Value options(Json::objectValue);
    options["color_channel"] = colorChannel;
    options["ao_channel"] = aoChannel;
    if (aoChannel) {
        options["ao_radius"] = aoRadius;
        options["ao_subdivs"] = aoSubdivisions;
    }
    options["gamma_out"] = static_cast<double>(outputGamma);
    root["max_options"] = options;

    ::mkdir(toUtf8(client.jsonFolder).c_str(), 0755);
    const std::wstring path = client.jsonFolder + L"/" + jobId + L".json";
    std::string document = Json::StyledWriter().write(root);
    // The document's lines end in CR LF, as the client's readers expect of files from 3ds Max.
    std::string crlf;
    crlf.reserve(document.size() + document.size() / 16);
    for (char c : document) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::ofstream out(toUtf8(path), std::ios::binary | std::ios::trunc);
    if (!out || !(out << crlf) || !(out.flush())) {
        showFailure(owner, strings::WriteDocumentFailed);
        m_log.write("Open json file failed when write it!", "ERROR");
        return false;
    }
    out.close();

    Json::Value request(Json::objectValue);
    request["compressPath"] = client.archivePath;
    request["filePath"] = toUtf8(path);
    request["maxVersion"] = "3ds Max " + textOf(member(root, "app_version"));
    request["scenePath"] = client.scenePath;
    body = Json::StyledWriter().write(request);
    client.jsonFolder = path;
    m_log.write("Write json file at: " + toNarrowText(path) + " successfully.", "INFO");
    return true;
}

} // namespace orvo
