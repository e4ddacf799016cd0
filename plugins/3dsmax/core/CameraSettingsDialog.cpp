#include "OrvoRenderingUi.h"

#include "PluginSettings.h"
#include "StringTable.h"
#include "TextConversions.h"

#include <cwctype>

namespace orvo {
namespace {

const size_t kFieldLimit = 259;
const int kLargestSide = 32768;
const size_t kLongImageName = 100;
// The image formats of the format list, by string number, in their order.
const int kImageFormats[] = {9, 8, 10, 29, 20, 21, 22, 23, 24, 25, 26, 27, 28};

int readInt(const std::wstring& text)
{
    return readDecimal(toUtf8(text.substr(0, kFieldLimit)));
}

void warn(Dialog& owner, int text, int caption)
{
    host().messageBox({&owner, tableText(text), tableText(caption), MessageButtons::Ok, languageMarker()});
}

Spinner& aspectSpinner(Dialog& dialog)
{
    return dialog.control(controls::AspectSpinner).spinner;
}

void setSpinnerValue(Dialog& dialog, float value)
{
    Spinner& spinner = aspectSpinner(dialog);
    spinner.value = value;
    dialog.control(controls::Aspect).text = std::to_wstring(value);
}

void widthChanged(Dialog& dialog)
{
    OrvoRenderingUi& ui = OrvoRenderingUi::instance();
    const int width = readInt(dialog.text(controls::Width));
    const int height = readInt(dialog.text(controls::Height));
    if (width < 0 || width > kLargestSide) {
        dialog.setText(controls::Width, std::to_wstring(kLargestSide));
        return;
    }
    Spinner& spinner = aspectSpinner(dialog);
    if (!spinner.enabled && !ui.isSyncing()) {
        if (spinner.value <= 0.0f)
            return;
        const int newHeight = static_cast<int>(static_cast<float>(width) / spinner.value);
        ui.setSyncing(true);
        dialog.setText(controls::Height, std::to_wstring(newHeight));
        ui.setSyncing(false);
    } else if (spinner.enabled && height != 0) {
        setSpinnerValue(dialog, static_cast<float>(width) / static_cast<float>(height));
    }
}

void heightChanged(Dialog& dialog)
{
    OrvoRenderingUi& ui = OrvoRenderingUi::instance();
    const int width = readInt(dialog.text(controls::Width));
    const int height = readInt(dialog.text(controls::Height));
    if (height < 0 || height > kLargestSide) {
        dialog.setText(controls::Height, std::to_wstring(kLargestSide));
        return;
    }
    Spinner& spinner = aspectSpinner(dialog);
    if (spinner.enabled) {
        // A height of 0 has no aspect; the spinner keeps its value until there is one.
        if (height != 0)
            setSpinnerValue(dialog, static_cast<float>(width) / static_cast<float>(height));
        return;
    }
    const int newWidth = static_cast<int>(static_cast<float>(height) * spinner.value);
    if (!ui.isSyncing()) {
        ui.setSyncing(true);
        dialog.setText(controls::Width, std::to_wstring(newWidth));
        ui.setSyncing(false);
    }
}

void aspectChanged(Dialog& dialog)
{
    Spinner& spinner = aspectSpinner(dialog);
    if (!spinner.enabled)
        return;
    spinner.value = static_cast<float>(std::wcstod(dialog.text(controls::Aspect).c_str(), nullptr));
    if (spinner.value <= 0.0f)
        return;
    const int width = readInt(dialog.text(controls::Width));
    dialog.setText(controls::Height, std::to_wstring(static_cast<int>(static_cast<float>(width) / spinner.value)));
}

void okPressed(Dialog& dialog)
{
    std::wstring name = dialog.text(controls::ImageName).substr(0, kFieldLimit);
    if (!name.empty() && (name.front() == L' ' || name.back() == L' ')) {
        warn(dialog, strings::BlanksInImageName, strings::WarningCaption);
        name = trimBlanks(name);
        dialog.setText(controls::ImageName, name);
        dialog.control(controls::ImageName).caret = static_cast<int>(name.size());
    }
    if (name.empty()) {
        warn(dialog, strings::EmptyImageName, strings::WarningCaption);
        dialog.setFocus(controls::ImageName);
        return;
    }
    if (!OrvoRenderingUi::instance().storeCameraSettings(dialog, SceneInfo::instance().cameras()))
        return;
    if (dialog.owner())
        dialog.owner()->send({MessageKind::RedrawRows});
    dialog.end(kIdOk);
}

} // namespace

void OrvoRenderingUi::loadCameraSettings(Dialog& dialog, CameraTable& cameras)
{
    const std::wstring first = m_selectedCameras.empty() ? std::wstring() : m_selectedCameras.front();
    const CameraInfo camera = cameras[first];
    dialog.setText(controls::Width, std::to_wstring(camera.imageWidth));
    dialog.setText(controls::Height, std::to_wstring(camera.imageHeight));
    if (camera.imageHeight != 0) {
        Spinner& spinner = aspectSpinner(dialog);
        spinner.minimum = 0.001f;
        spinner.maximum = 2048.0f;
        spinner.scale = 0.001f;
        spinner.setUp = true;
        setSpinnerValue(dialog, static_cast<float>(camera.imageWidth) / static_cast<float>(camera.imageHeight));
        dialog.setChecked(controls::AspectLock, true);
        spinner.enabled = false;
    }
    dialog.setText(controls::Frame, std::to_wstring(camera.frame));
    dialog.setText(controls::ImageName, camera.imageName);

    Control& formats = dialog.control(controls::Format);
    formats.items.clear();
    formats.currentItem = 0;
    for (int id : kImageFormats) {
        formats.items.push_back(tableText(id));
        if (equalsIgnoringCase(formats.items.back(), camera.imageFormat))
            formats.currentItem = static_cast<int>(formats.items.size()) - 1;
    }
    Control& panorama = dialog.control(controls::Panorama);
    panorama.items = {tableText(strings::No), tableText(strings::Yes)};
    panorama.currentItem = camera.panorama ? 1 : 0;
}

bool OrvoRenderingUi::storeCameraSettings(Dialog& dialog, CameraTable& cameras)
{
    const int width = readInt(dialog.text(controls::Width));
    const int height = readInt(dialog.text(controls::Height));
    const int frame = readInt(dialog.text(controls::Frame));
    // A negative frame is refused before any camera takes a value.
    if (frame < 0) {
        warn(dialog, strings::FrameNegative, strings::FailedCaption);
        return false;
    }
    const Control& formats = dialog.control(controls::Format);
    const std::wstring format =
        formats.currentItem >= 0 && static_cast<size_t>(formats.currentItem) < formats.items.size()
            ? formats.items[static_cast<size_t>(formats.currentItem)]
            : std::wstring();
    const std::wstring name = dialog.text(controls::ImageName).substr(0, kFieldLimit);
    const bool panorama = dialog.control(controls::Panorama).currentItem == 1;
    for (const std::wstring& selected : m_selectedCameras) {
        CameraInfo& camera = cameras[selected];
        camera.imageWidth = width;
        camera.imageHeight = height;
        camera.imageFormat = format;
        camera.imageName = name;
        camera.frame = frame;
        camera.panorama = panorama;
    }
    return true;
}

void OrvoRenderingUi::checkOutputImageName(Dialog& dialog, int field, const std::wstring& set)
{
    const std::wstring text = dialog.text(field);
    if (text.size() <= kLongImageName && containsAnyOf(text, set)) {
        m_log.write("You are setting camera name that contain invalid characters.", "WARN");
        warn(dialog, strings::ForbiddenImageNameChars, strings::WarningCaption);
        const std::wstring cleaned = removeChars(text, set);
        m_log.write("Remove invalid characters successfully.", "INFO");
        dialog.setText(field, cleaned);
        dialog.control(field).caret = static_cast<int>(cleaned.size());
    }
    if (text.size() > kLongImageName) {
        warn(dialog, strings::ImageNameTooLong, strings::WarningCaption);
        m_log.write("You are setting camera name that its length longer than 100!", "WARN");
    }
}

long cameraSettingsDialogProc(Dialog& dialog, const DialogMessage& msg)
{
    switch (msg.kind) {
    case MessageKind::InitDialog:
        OrvoRenderingUi::instance().loadCameraSettings(dialog, SceneInfo::instance().cameras());
        return 1;
    case MessageKind::Command:
        switch (msg.id) {
        case controls::CameraOk:
            okPressed(dialog);
            return 1;
        case controls::Width:
            widthChanged(dialog);
            return 1;
        case controls::Height:
            heightChanged(dialog);
            return 1;
        case controls::Aspect:
            aspectChanged(dialog);
            return 1;
        case controls::AspectLock: {
            Spinner& spinner = aspectSpinner(dialog);
            spinner.enabled = !spinner.enabled;
            return 1;
        }
        case controls::ImageName:
            if (msg.code == kEditChange)
                OrvoRenderingUi::instance().checkOutputImageName(dialog, controls::ImageName, kForbiddenNameChars);
            return 1;
        default:
            return 0;
        }
    case MessageKind::Close:
        dialog.end(0);
        return 1;
    case MessageKind::Destroy:
        return 1;
    default:
        return 0;
    }
}

} // namespace orvo
