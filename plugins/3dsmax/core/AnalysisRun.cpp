#include "OrvoRenderingUi.h"

#include "PluginSettings.h"
#include "StringTable.h"
#include "TextConversions.h"

#include <memory>
#include <regex>

namespace orvo {
namespace {

void message(Dialog& dialog, const std::wstring& title, int text, MessageButtons buttons = MessageButtons::Ok)
{
    host().messageBox({&dialog, tableText(text), title, buttons, languageMarker()});
}

int refuse(Dialog& dialog, const std::wstring& title, int text)
{
    message(dialog, title, text);
    dialog.end(0);
    return AnalysisRefused;
}

bool hasCyrillic(const std::wstring& text)
{
    static const std::wregex cyrillic(L"[\u0400-\u052F]");
    return std::regex_search(text, cyrillic);
}

std::wstring fileInLine(const std::wstring& path)
{
    return L"fileIn \"" + maxScriptString(path) + L"\"";
}

} // namespace

std::wstring maxScriptString(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'"')
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

bool runAnalysisScript(Dialog& owner, std::wstring& resultText, const std::wstring& analysisScript)
{
    bool isString = false;
    // A script that others could have replaced is never run inside every user's 3ds Max.
    const bool ran =
        isTrustedRootFile(analysisScript)
        && host().executeMaxScript(fileInLine(analysisScript) + L"\ngMax.analysis \"\" \"\"", resultText, isString);
    if (!ran) {
        host().messageBox({&owner, tableText(strings::AnalysisFailed), tableText(strings::FailedCaption),
                           MessageButtons::Ok, languageMarker()});
        return false;
    }
    if (!isString)
        resultText.clear();
    return true;
}

int analyseSceneIntoDialog(Dialog& dialog, const std::wstring& title, const std::wstring& /*marker*/, bool first)
{
    OrvoRenderingUi& ui = OrvoRenderingUi::instance();
    SceneInfo& scene = SceneInfo::instance();
    auto client = std::make_unique<ClientInfo>();
    if (first)
        scene.clearCameras();
    readClientInfo(*client, scene.log());
    if (client->lowestVersion.empty())
        return refuse(dialog, title, strings::PluginNotInstalled);
    if (compareVersions(client->lowestVersion, pluginVersion()) > 0)
        return refuse(dialog, title, strings::PluginTooOld);

    const std::wstring fileName = host().currentFileName();
    const size_t dot = fileName.find_last_of(L'.');
    const std::wstring base = dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
    if (!base.empty() && (base.back() == L' ' || base.back() == L'.'))
        return refuse(dialog, title, strings::IllegalSceneName);
    if (!isLegacyBuild() && hasCyrillic(fileName))
        return refuse(dialog, title, strings::IllegalSceneName);

    std::wstring result;
    if (!runAnalysisScript(dialog, result, client->analysisScript)) {
        dialog.end(0);
        return AnalysisFailed;
    }
    scene.setResultText(result);
    switch (scene.checkAnalysisResult()) {
    case SceneInfo::NotParseable:
        message(dialog, title, strings::AnalysisFailed);
        dialog.end(0);
        return AnalysisFailed;
    case SceneInfo::NoCameras:
        if (host().messageBox({&dialog, tableText(strings::NoCameras), title, MessageButtons::YesNo, languageMarker()})
            != AnswerYes) {
            dialog.end(0);
            return AnalysisRefused;
        }
        break;
    case SceneInfo::CoronaUnlimited:
        return refuse(dialog, title, strings::CoronaUnlimited);
    case SceneInfo::CameraNameEnds:
        return refuse(dialog, title, strings::CameraNameEnds);
    default:
        break;
    }

    dialog.checkRadio(controls::Mode32, controls::ModeLast, controls::Mode32);
    scene.setBlocks(1);
    ui.setJobNameText(dialog, controls::JobName, scene.initSceneName());
    ui.fillWarningList(dialog, controls::WarningList, scene.warnings());
    if (dialog.hasControl(controls::CameraList)) {
        Control& list = dialog.control(controls::CameraList);
        list.fullRowSelect = list.checkBoxes = list.gridLines = true;
    }
    ui.showOutputGamma(dialog, scene.outputGamma);
    if (first) {
        ui.createCameraHeader(dialog, controls::CameraList);
        ui.createCameraRows(dialog, controls::CameraList, scene.cameras());
    } else {
        // A new analysis without cameras leaves an empty table, never the previous scene's rows.
        if (scene.cameras().empty())
            dialog.control(controls::CameraList).rows.clear();
        ui.updateCameraRows(dialog, controls::CameraList, scene.cameras());
    }
    return AnalysisShown;
}

void runAntivirusScripts(const ClientInfo& settings)
{
    const struct
    {
        const std::wstring& path;
        const char* line;
    } scripts[] = {{settings.antivirusScript1, "Check ADSL virus for scene"},
                   {settings.antivirusScript2, "Check ALC virus for scene"},
                   {settings.antivirusScript3, "Check CRP virus for scene"}};
    for (const auto& script : scripts) {
        std::wstring value;
        bool isString = false;
        if (isTrustedRootFile(script.path))
            host().executeMaxScript(fileInLine(script.path), value, isString);
        SceneInfo::instance().log().write(script.line, "WARN");
    }
}

} // namespace orvo
