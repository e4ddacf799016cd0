#pragma once

// Every text the plug-in shows comes from its string table, by number.

#include <string>

namespace orvo {

// The entry's text, or null when the table has no such entry. The text stays valid for the life of the process.
const wchar_t* stringFromTable(int id);
// The entry's text, or the empty text.
std::wstring tableText(int id);

// Language of every message box's buttons: 1033 when string 57 is exactly "0", otherwise 1.
unsigned languageMarker();

// Replaces one entry (for builds whose table is a language resource, and for tests); an empty text restores it.
void overrideTableString(int id, const std::wstring& text);

namespace strings {
enum : int {
    LibDescription = 1,
    Category = 2,
    ClassName = 3,
    RenderNow = 6,
    AboutUs = 12,
    AboutText = 13,
    OlderMenuTitle = 15,
    AboutCaption = 30,
    MenuTitle = 31,
    AnalysisFailed = 37,
    InvalidCameraName = 38,
    StartFrameNegative = 39,
    EndFrameNegative = 40,
    FrameNegative = 41,
    WriteDocumentFailed = 42,
    SendFailed = 43,
    ReceiveFailed = 44,
    Submitted = 45,
    VersionMismatch = 46,
    NotStillImageProject = 47,
    SceneMissing = 48,
    FailedCaption = 49,
    WrongSuffix = 50,
    AlreadySubmitted = 51,
    UnknownError = 52,
    BadReply = 53,
    NotMaxProject = 54,
    DocumentMissing = 55,
    DocumentUnreadable = 56,
    LanguageMarker = 57,
    PluginTooOld = 58,
    NoCameras = 59,
    MissingFileLine = 60,
    SameFileLine = 61,
    MissingFilesHeading = 62,
    SameFilesHeading = 63,
    RenameFailed = 64,
    ImageNameColumn = 66,
    ForbiddenImageNameChars = 67,
    WarningCaption = 68,
    EmptyImageName = 69,
    BlanksInImageName = 70,
    ImageNameTooLong = 71,
    NoCameraChecked = 72,
    CoronaBlocks = 73,
    CoronaUnlimited = 74,
    RegionRendering = 75,
    RegionAndBlocks = 76,
    VrayFrameBuffer = 77,
    SeriousHeading = 78,
    IllegalSceneName = 79,
    IllegalTextureName = 80,
    PluginNotInstalled = 81,
    CameraNameEnds = 82,
    PanoramaColumn = 83,
    Yes = 84,
    No = 85,
    SpeedModeAdvice = 86,
    CoronaBlocksAdvice = 87,
    PackingFailed = 88,
};
} // namespace strings

} // namespace orvo
