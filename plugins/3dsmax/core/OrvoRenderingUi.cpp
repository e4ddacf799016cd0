#include "OrvoRenderingUi.h"

#include "ClientRequest.h"
#include "OrvoRenderingConfigMgr.h"
#include "PluginSettings.h"
#include "StringTable.h"
#include "Submission.h"
#include "TextConversions.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <thread>

namespace orvo {
namespace {

const size_t kFieldLimit = 259;
const int kPackingPauseMs = 1000;

std::wstring decimal(long long value)
{
    return std::to_wstring(value);
}

std::wstring fixedOne(double value)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%.1f", value);
    return text;
}

double readDouble(const std::wstring& text)
{
    return std::wcstod(text.substr(0, kFieldLimit).c_str(), nullptr);
}

void message(Dialog& owner, int text, int caption, MessageButtons buttons = MessageButtons::Ok)
{
    host().messageBox({&owner, tableText(text), tableText(caption), buttons, languageMarker()});
}

int ask(Dialog& owner, int text, int caption, MessageButtons buttons)
{
    return host().messageBox({&owner, tableText(text), tableText(caption), buttons, languageMarker()});
}

bool hasInvalidEnds(const std::wstring& name)
{
    return name.empty() || name.front() == L' ' || name.back() == L' ' || name.back() == L'.';
}

} // namespace

OrvoRenderingUi& OrvoRenderingUi::instance()
{
    static OrvoRenderingUi unit;
    return unit;
}

OrvoRenderingUi::OrvoRenderingUi()
{
    m_log.setName("kiln_ui");
    m_log.setMaxSize(5);
    m_log.setFileCount(2);
}

void OrvoRenderingUi::initRenderSettingControls(Dialog& dialog)
{
    Control& radiusArrows = dialog.control(controls::AoRadiusArrows);
    radiusArrows.rangeLow = 0;
    radiusArrows.rangeHigh = 707072;
    dialog.setText(controls::AoRadius, L"1000.0");
    Control& subdivisionArrows = dialog.control(controls::AoSubdivisionArrows);
    subdivisionArrows.rangeLow = 1;
    subdivisionArrows.rangeHigh = 1000;
    subdivisionArrows.position = 16;
    dialog.setText(controls::AoSubdivisions, L"16");
    Control& gammaArrows = dialog.control(controls::GammaArrows);
    gammaArrows.rangeLow = 0;
    gammaArrows.rangeHigh = 5;
}

void OrvoRenderingUi::stepFloatField(Dialog& dialog, int field, int change, double step, double minimum, double maximum)
{
    double value = readDouble(dialog.text(field)) + step * change;
    if (value > maximum)
        value = maximum;
    else if (!(value >= minimum))
        value = minimum;
    dialog.setText(field, fixedOne(value));
}

void OrvoRenderingUi::showOutputGamma(Dialog& dialog, float gamma)
{
    dialog.setText(controls::Gamma, fixedOne(gamma));
}

double OrvoRenderingUi::readFloatField(Dialog& dialog, int field)
{
    return readDouble(dialog.text(field));
}

bool OrvoRenderingUi::setJobNameText(Dialog& dialog, int field, const std::string& sceneName)
{
    if (sceneName.empty()) {
        m_log.write("The scene name is empty!", "WARN");
        return false;
    }
    std::wstring name = fromUtf8(sceneName);
    // Only a trailing ".max" goes; other names stay whole.
    if (name.size() >= 4 && equalsIgnoringCase(name.substr(name.size() - 4), L".max"))
        name.resize(name.size() - 4);
    dialog.setText(field, name);
    m_log.write("Set scene name successfully.", "INFO");
    return true;
}

std::string OrvoRenderingUi::readJobName(Dialog& dialog, int field)
{
    const std::wstring text = dialog.text(field).substr(0, kFieldLimit);
    const std::string name = text.empty() ? std::string() : toUtf8(text) + ".max";
    m_log.write("Get scene name text down, it is : " + name + ".", "INFO");
    return name;
}

bool OrvoRenderingUi::fillWarningList(Dialog& dialog, int list, const std::list<std::wstring>& lines)
{
    Control& box = dialog.control(list);
    box.items.clear();
    if (lines.empty()) {
        m_log.write("There is no warnning in this scene.", "INFO");
        return false;
    }
    for (const std::wstring& line : lines) {
        box.horizontalExtent = std::max(box.horizontalExtent, dialog.textWidth(line));
        box.items.push_back(line);
    }
    m_log.write("Get warnning infomation of current scene successfully.", "INFO");
    return true;
}

bool OrvoRenderingUi::insertCameraColumn(Dialog& dialog, int list, int index, const std::wstring& title, int width)
{
    auto& columns = dialog.control(list).columns;
    columns.insert(columns.begin() + std::min<size_t>(static_cast<size_t>(index), columns.size()),
                   ListViewColumn{title, width});
    return true;
}

bool OrvoRenderingUi::createCameraHeader(Dialog& dialog, int list)
{
    if (!dialog.hasControl(list)) {
        m_log.write("No handle result in creating camera table head failed.", "ERROR");
        return false;
    }
    const int titles[] = {32, 34, 33, 35, strings::PanoramaColumn, 36, strings::ImageNameColumn};
    const int widths[] = {200, 70, 70, 60, 60, 60, 200};
    for (int i = 0; i < 7; ++i)
        insertCameraColumn(dialog, list, i, tableText(titles[i]), widths[i]);
    return true;
}

bool OrvoRenderingUi::setCameraCell(Dialog& dialog, int list, int row, int column, const std::wstring& text)
{
    auto& rows = dialog.control(list).rows;
    if (column == 0) {
        ListViewRow newRow;
        newRow.cells.assign(7, std::wstring());
        newRow.cells[0] = text;
        rows.insert(rows.begin() + std::min<size_t>(static_cast<size_t>(row), rows.size()), newRow);
    } else if (row >= 0 && static_cast<size_t>(row) < rows.size()) {
        rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)] = text;
    }
    return true;
}

void OrvoRenderingUi::fillCameraRow(Dialog& dialog, int list, int row, const CameraInfo& camera)
{
    setCameraCell(dialog, list, row, 1, decimal(camera.imageWidth));
    setCameraCell(dialog, list, row, 2, decimal(camera.imageHeight));
    setCameraCell(dialog, list, row, 3, decimal(camera.frame));
    setCameraCell(dialog, list, row, 5, camera.imageFormat);
    setCameraCell(dialog, list, row, 6, camera.imageName);
    setCameraCell(dialog, list, row, 4, tableText(camera.panorama ? strings::Yes : strings::No));
}

bool OrvoRenderingUi::createCameraRows(Dialog& dialog, int list, const CameraTable& cameras)
{
    if (!dialog.hasControl(list) || cameras.empty()) {
        m_log.write("No cameras or Create camera table failed!", "WARN");
        return false;
    }
    int row = 0;
    for (const auto& [name, camera] : cameras) {
        setCameraCell(dialog, list, row, 0, name);
        fillCameraRow(dialog, list, row, camera);
        ++row;
    }
    m_log.write("Create camera table successfully.", "INFO");
    return true;
}

bool OrvoRenderingUi::updateCameraRows(Dialog& dialog, int list, const CameraTable& cameras)
{
    if (!dialog.hasControl(list) || cameras.empty()) {
        m_log.write("No cameras or Create camera table failed!", "WARN");
        return false;
    }
    auto& rows = dialog.control(list).rows;
    rows.clear();
    int row = 0;
    for (const auto& [name, camera] : cameras) {
        setCameraCell(dialog, list, row, 0, name);
        rows[static_cast<size_t>(row)].checked = camera.selected;
        fillCameraRow(dialog, list, row, camera);
        ++row;
    }
    m_log.write("Update camera table successfully.", "INFO");
    return true;
}

bool OrvoRenderingUi::invertCameraChecks(Dialog& dialog, CameraTable& cameras)
{
    const auto rows = dialog.control(controls::CameraList).rows;
    for (size_t i = 0; i < cameras.size() && i < rows.size(); ++i) {
        const auto it = cameras.find(rows[i].cells[0]);
        if (it != cameras.end())
            it->second.selected = !rows[i].checked;
    }
    updateCameraRows(dialog, controls::CameraList, cameras);
    return true;
}

bool OrvoRenderingUi::checkAllCameras(Dialog& dialog, CameraTable& cameras)
{
    for (auto& entry : cameras)
        entry.second.selected = true;
    updateCameraRows(dialog, controls::CameraList, cameras);
    return true;
}

int OrvoRenderingUi::validateCheckedCameras(Dialog& dialog, CameraTable& cameras)
{
    const auto rows = dialog.control(controls::CameraList).rows;
    bool none = true;
    for (size_t i = 0; i < cameras.size() && i < rows.size(); ++i) {
        const std::wstring name = rows[i].cells[0].substr(0, kFieldLimit);
        CameraInfo& camera = cameras[name];
        if (!rows[i].checked) {
            camera.selected = false;
            continue;
        }
        none = false;
        camera.selected = true;
        if (camera.frame < 0) {
            m_log.write("The parameter frame to render is less than 0!", "ERROR");
            return FrameBelowZero;
        }
        if (hasInvalidEnds(name) || containsAnyOf(name, kForbiddenNameChars)) {
            m_log.write("The camera names to render contain invalid characters or empty!", "ERROR");
            return InvalidCameraName;
        }
    }
    if (none) {
        m_log.write("No camera checked!", "ERROR");
        return NoCameraTicked;
    }
    m_log.write("The information of cameras to be submit is valid.", "INFO");
    return CamerasValid;
}

void OrvoRenderingUi::storeTicks(Dialog& dialog)
{
    CameraTable copy = SceneInfo::instance().cameras();
    const auto& rows = dialog.control(controls::CameraList).rows;
    for (size_t i = 0; i < copy.size() && i < rows.size(); ++i) {
        const auto it = copy.find(rows[i].cells[0]);
        if (it != copy.end())
            it->second.selected = rows[i].checked;
    }
    SceneInfo::instance().cameras() = copy;
}

void OrvoRenderingUi::editSelectedCameras(Dialog& dialog)
{
    storeTicks(dialog);
    clearSelectedCameras();
    const size_t count = SceneInfo::instance().cameras().size();
    const auto& rows = dialog.control(controls::CameraList).rows;
    for (size_t i = 0; i < rows.size() && i < count; ++i) {
        if (rows[i].selected)
            addSelectedCamera(rows[i].cells[0]);
    }
    if (!m_selectedCameras.empty())
        OrvoRenderingConfigMgr::instance().showCameraDialog(dialog);
}

void OrvoRenderingUi::editDoubleClickedCamera(Dialog& dialog)
{
    storeTicks(dialog);
    const size_t count = SceneInfo::instance().cameras().size();
    const auto& rows = dialog.control(controls::CameraList).rows;
    for (size_t i = 0; i < rows.size() && i < count; ++i) {
        if (rows[i].selected && rows[i].focused) {
            clearSelectedCameras();
            addSelectedCamera(rows[i].cells[0]);
            OrvoRenderingConfigMgr::instance().showCameraDialog(dialog);
            return;
        }
    }
}

void OrvoRenderingUi::saveAndSubmit(Dialog& dialog)
{
    SceneInfo& scene = SceneInfo::instance();
    switch (validateCheckedCameras(dialog, scene.cameras())) {
    case FrameBelowZero:
        message(dialog, strings::FrameNegative, strings::FailedCaption);
        return;
    case InvalidCameraName:
        message(dialog, strings::InvalidCameraName, strings::FailedCaption);
        return;
    case NoCameraTicked:
        if (ask(dialog, strings::NoCameraChecked, strings::FailedCaption, MessageButtons::OkCancel) != AnswerOk)
            return;
        break;
    default:
        break;
    }
    scene.colorChannel = dialog.isChecked(controls::ColorChannel);
    scene.aoChannel = dialog.isChecked(controls::AoChannel);
    if (scene.aoChannel) {
        scene.aoRadius = readFloatField(dialog, controls::AoRadius);
        scene.aoSubdivisions = static_cast<int>(std::trunc(readFloatField(dialog, controls::AoSubdivisions)));
    }
    scene.outputGamma = static_cast<float>(readFloatField(dialog, controls::Gamma));

    host().saveCurrentFile();
    const std::string jobName = readJobName(dialog, controls::JobName);
    const std::string scenePath = scene.saveSceneAsJobName(dialog, controls::JobName, jobName);
    if (scenePath.empty()) {
        message(dialog, strings::RenameFailed, strings::FailedCaption);
        return;
    }
    const std::wstring jobId = createGuidText();
    if (jobId.empty())
        return;
    ClientInfo client;
    readClientInfo(client, scene.log());
    client.scenePath = scenePath;
    if (dialog.isChecked(controls::VirusCheck)) {
        backupScene(scene);
        runAntivirusScripts(client);
    }
    // The older plug-in hands the scene over unpacked.
    if (isLegacyBuild()) {
        std::string body;
        if (scene.writeSubmission(dialog, client, jobId, body))
            postToClient(client, body, dialog);
        return;
    }
    if (!prepareCompression(client)) {
        message(dialog, strings::IllegalSceneName, strings::FailedCaption);
        dialog.end(0);
        return;
    }
    if (!runCompression(client)) {
        // A missing or partial archive must never reach the client.
        scene.log().write("Packing the scene with 7-Zip failed: " + client.archivePath, "ERROR");
        message(dialog, strings::PackingFailed, strings::FailedCaption);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPackingPauseMs));
    std::string body;
    if (!scene.writeSubmission(dialog, client, jobId, body))
        return;
    postToClient(client, body, dialog);
}

void selectRenderMode(Dialog& dialog, int blocks)
{
    SceneInfo& scene = SceneInfo::instance();
    if (blocks == 1) {
        scene.setBlocks(1);
        return;
    }
    if (scene.regionText() == "true") {
        message(dialog, strings::RegionAndBlocks, strings::FailedCaption);
        dialog.checkRadio(controls::Mode32, controls::ModeLast, controls::Mode32);
        scene.setBlocks(1);
        return;
    }
    scene.setBlocks(blocks);
    if (scene.coronaState == SceneInfo::CoronaTimeOnly)
        message(dialog, strings::CoronaBlocksAdvice, strings::WarningCaption);
    else if (blocks == 64)
        message(dialog, strings::SpeedModeAdvice, strings::WarningCaption);
}

long renderDialogProc(Dialog& dialog, const DialogMessage& msg)
{
    OrvoRenderingUi& ui = OrvoRenderingUi::instance();
    SceneInfo& scene = SceneInfo::instance();
    const std::wstring failed = tableText(strings::FailedCaption);
    const std::wstring marker = tableText(strings::LanguageMarker);
    switch (msg.kind) {
    case MessageKind::InitDialog:
        ui.initRenderSettingControls(dialog);
        return analyseSceneIntoDialog(dialog, failed, marker, true);
    case MessageKind::Command:
        switch (msg.id) {
        case controls::Reanalyse:
            return analyseSceneIntoDialog(dialog, failed, marker, false);
        case controls::Submit:
            ui.saveAndSubmit(dialog);
            return 1;
        case controls::CameraSettings:
            ui.editSelectedCameras(dialog);
            return 1;
        case controls::InvertSelection:
            ui.invertCameraChecks(dialog, scene.cameras());
            return 1;
        case controls::SelectAll:
            ui.checkAllCameras(dialog, scene.cameras());
            return 1;
        case controls::Mode32:
            selectRenderMode(dialog, 1);
            return 1;
        case controls::Mode320:
            selectRenderMode(dialog, 10);
            return 1;
        case controls::Mode2048:
            selectRenderMode(dialog, 64);
            return 1;
        case kIdCancel:
            dialog.end(0);
            return 1;
        default:
            return 1;
        }
    case MessageKind::Notify:
        if (msg.id == controls::CameraList && msg.code == kDoubleClick && msg.item >= 0)
            ui.editDoubleClickedCamera(dialog);
        else if (msg.id == controls::GammaArrows && msg.code == kDeltaPos)
            ui.stepFloatField(dialog, controls::Gamma, msg.delta, 0.1, 0.1, 5.0);
        else if (msg.id == controls::AoRadiusArrows && msg.code == kDeltaPos)
            ui.stepFloatField(dialog, controls::AoRadius, msg.delta, 0.1, 10.0, 1e9);
        else if (msg.id == controls::PriceLink && msg.code == kLinkClick)
            host().openUrl(msg.link);
        return 1;
    case MessageKind::RedrawRows:
        ui.updateCameraRows(dialog, controls::CameraList, scene.cameras());
        return 1;
    case MessageKind::Close:
        dialog.end(0);
        return 1;
    case MessageKind::Destroy:
    case MessageKind::MouseMove:
        return 1;
    }
    return 0;
}

} // namespace orvo
