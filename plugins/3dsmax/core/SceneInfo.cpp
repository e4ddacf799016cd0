#include "SceneInfo.h"

#include "PluginSettings.h"
#include "ResultJson.h"
#include "StringTable.h"
#include "TextConversions.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <regex>

namespace orvo {

const wchar_t* const kForbiddenNameChars = L"\\/:*?\"<>|";

namespace {

const size_t kCameraNameLimit = 259;

bool parseResult(const std::wstring& text, Json::Value& root)
{
    return parseResultObject(toUtf8(text), root);
}

bool truthOf(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool();
    if (value.isNumeric())
        return value.asDouble() != 0.0;
    if (value.isString())
        return !value.asString().empty();
    if (value.isArray() || value.isObject())
        return value.size() > 0;
    return false;
}

bool hasCyrillic(const std::wstring& text)
{
    static const std::wregex cyrillic(L"[\u0400-\u052F]");
    return std::regex_search(text, cyrillic);
}

std::wstring upperCased(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

bool endsWithBlankOrDot(const std::wstring& name)
{
    return !name.empty() && (name.back() == L' ' || name.back() == L'.');
}

} // namespace

SceneInfo& SceneInfo::instance()
{
    static SceneInfo record;
    return record;
}

SceneInfo::SceneInfo()
{
    m_log.setName("kiln_data");
    m_log.setMaxSize(5);
    m_log.setFileCount(2);
}

void SceneInfo::reset()
{
    m_resultText.clear();
    m_warnings.clear();
    m_cameras.clear();
    m_sceneFileName.clear();
    m_scenePath.clear();
    m_regionText.clear();
    m_blocks = 1;
    outputGamma = 2.2f;
    coronaState = CoronaAbsent;
    colorChannel = false;
    aoChannel = false;
    aoRadius = 1000.0;
    aoSubdivisions = 16;
    m_log.setName("kiln_data");
}

void SceneInfo::addSerious(const std::wstring& line, bool& headingPending)
{
    if (headingPending) {
        m_warnings.push_back(tableText(strings::SeriousHeading));
        headingPending = false;
    }
    m_warnings.push_back(line);
}

int SceneInfo::checkAnalysisResult()
{
    Json::Value root;
    if (!parseResult(m_resultText, root)) {
        // A result that cannot be read is a failed analysis, not an empty scene.
        m_log.write("Parse failed in checking the analysis result!", "ERROR");
        return NotParseable;
    }
    m_warnings.clear();
    bool headingPending = true;

    const Json::Value corona = member(root, "corona_setting");
    if (!isLegacyBuild() && corona.isObject() && corona.isMember("pass_limit") && corona.isMember("time_limit")
        && corona.isMember("noise_level_limit")) {
        const bool pass = textOf(member(corona, "pass_limit")) == "0";
        const bool time = textOf(member(corona, "time_limit")) == "0";
        const bool noise = textOf(member(corona, "noise_level_limit")) == "0";
        if (pass && time && noise) {
            coronaState = CoronaAllUnlimited;
            m_log.write("The progressive pass, time and noise level are not limited in Corona! Please revise and "
                        "submit again!",
                        "ERROR");
            return CoronaUnlimited;
        }
        if (!pass || !noise) {
            coronaState = CoronaLimited;
        } else {
            coronaState = CoronaTimeOnly;
            addSerious(tableText(strings::CoronaBlocks), headingPending);
            m_log.write("Block rendering is not recommended in Corona. Please limit progressive pass and noise level "
                        "if you still want to use block rendering.",
                        "WARN");
        }
    } else {
        coronaState = CoronaAbsent;
    }

    m_regionText = textOf(member(root, "is_region"));
    if (m_regionText == "true") {
        addSerious(tableText(strings::RegionRendering), headingPending);
        m_log.write("Region rendering is used in your scene file. Please ignore this message if you confirm to use "
                    "block rendering.",
                    "WARN");
    }

    for (const Json::Value& file : isLegacyBuild() ? Json::Value() : member(root, "reference_file")) {
        if (hasCyrillic(fromUtf8(textOf(member(file, "path"))))) {
            addSerious(tableText(strings::IllegalTextureName), headingPending);
            m_log.write("The name of reference file have Russian characters.", "WARN");
            break;
        }
    }

    const Json::Value errors = member(root, "errors");
    if (errors.isNull()) {
        m_log.write("No errors!", "INFO");
    } else if (errors.isObject() && errors.size() > 0) {
        for (const Json::Value& error : member(errors, "error_code")) {
            if (std::atoi(textOf(member(error, "code")).c_str()) == 107)
                addSerious(tableText(strings::VrayFrameBuffer), headingPending);
        }
    }

    const struct
    {
        const char* key;
        int heading;
        int line;
    } fileLists[] = {{"missing_file", strings::MissingFilesHeading, strings::MissingFileLine},
                     {"same_file", strings::SameFilesHeading, strings::SameFileLine}};
    for (const auto& list : fileLists) {
        bool first = true;
        for (const Json::Value& file : member(root, list.key)) {
            if (first)
                m_warnings.push_back(tableText(list.heading));
            first = false;
            m_warnings.push_back(tableText(list.line) + fromUtf8(textOf(member(file, "path"))));
        }
    }

    const Json::Value cameras = member(root, "cameras");
    if (!cameras.isArray() || cameras.empty()) {
        m_log.write("No cameras!", "ERROR");
        // A new analysis without cameras must not leave the previous scene's cameras to be submitted.
        m_cameras.clear();
        return NoCameras;
    }

    CameraInfo shared;
    shared.imageWidth = std::atoi(textOf(member(root, "image_width")).c_str());
    shared.imageHeight = std::atoi(textOf(member(root, "image_height")).c_str());
    shared.frame = std::atoi(textOf(member(root, "start_frame")).c_str());
    shared.imageFormat = upperCased(toWideText(textOf(member(root, "image_format"))));
    const Json::Value vray = member(root, "vray_setting");
    if (vray.isObject()) {
        const bool overrideFov = truthOf(member(vray, "camera_override_fov"));
        const double fov = vray.isMember("camera_fov") ? std::atof(textOf(member(vray, "camera_fov")).c_str()) : 360.0;
        const bool spherical = textOf(member(vray, "is_spherical")) == "true";
        shared.panorama = overrideFov && spherical && fov == 360.0;
    }

    m_cameras.clear();
    for (const Json::Value& camera : cameras) {
        const std::wstring name = fromUtf8(textOf(member(camera, "name"))).substr(0, kCameraNameLimit);
        if (endsWithBlankOrDot(name)) {
            m_log.write("The original camera name contains \" \" or \".\"!", "ERROR");
            return CameraNameEnds;
        }
        const std::wstring key = trimBlanks(name);
        CameraInfo entry = shared;
        entry.imageName = key;
        if (containsAnyOf(key, kForbiddenNameChars)) {
            m_log.write("The original camera name contain invalid characters!", "WARN");
            entry.imageName = removeChars(name, kForbiddenNameChars);
        }
        m_cameras[key] = entry;
    }

    if (root.isMember("gamma_out"))
        outputGamma = static_cast<float>(std::atof(textOf(member(root, "gamma_out")).c_str()));

    m_log.write("Get analyse infomation successfully. Current 3ds Max version is :" + textOf(member(root, "version")),
                "INFO");
    return ResultUsable;
}

std::string SceneInfo::initSceneName()
{
    Json::Value root;
    if (!parseResult(m_resultText, root)) {
        m_log.write("Parse failed in initing scene name!", "WARN");
        return {};
    }
    const std::string name = textOf(member(root, "name"));
    const size_t separator = name.find_last_of("/\\");
    if (name.empty() || separator == std::string::npos) {
        m_log.write("The scene name is empty!", "WARN");
        return {};
    }
    m_sceneFileName = name.substr(separator + 1);
    m_scenePath = name;
    return m_sceneFileName;
}

} // namespace orvo
