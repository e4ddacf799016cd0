#pragma once

// The dialog unit: the render dialog (102) and the camera settings dialog (103), one object per process that
// both dialogs share.

#include "Dialog.h"
#include "OrvoRenderingLog.h"
#include "SceneInfo.h"

#include <list>
#include <string>

namespace orvo {

struct ClientInfo;

namespace controls {
enum : int {
    JobName = 1036,
    CameraList = 1006,
    SelectAll = 1029,
    InvertSelection = 1028,
    CameraSettings = 1013,
    Mode32 = 1030,
    Mode320 = 1031,
    Mode2048 = 1032,
    ModeLast = 1033,
    PriceLink = 1050,
    ColorChannel = 1043,
    AoChannel = 1044,
    AoRadius = 1040,
    AoRadiusArrows = 1049,
    AoSubdivisions = 1037,
    AoSubdivisionArrows = 1046,
    Gamma = 1039,
    GammaArrows = 1048,
    WarningList = 1019,
    VirusCheck = 1000,
    Reanalyse = 1004,
    Submit = 1005,
    // Camera settings dialog
    Width = 1015,
    Height = 1016,
    Aspect = 1040,
    AspectSpinner = 1041,
    AspectLock = 1042,
    Frame = 1017,
    Panorama = 1019,
    Format = 1018,
    ImageName = 1020,
    CameraOk = 1014,
};
} // namespace controls

class OrvoRenderingUi
{
public:
    static OrvoRenderingUi& instance();

    void initRenderSettingControls(Dialog& dialog);
    bool setJobNameText(Dialog& dialog, int field, const std::string& sceneName);
    std::string readJobName(Dialog& dialog, int field);
    bool fillWarningList(Dialog& dialog, int list, const std::list<std::wstring>& lines);
    bool createCameraHeader(Dialog& dialog, int list);
    bool insertCameraColumn(Dialog& dialog, int list, int index, const std::wstring& title, int width);
    bool createCameraRows(Dialog& dialog, int list, const CameraTable& cameras);
    bool updateCameraRows(Dialog& dialog, int list, const CameraTable& cameras);
    bool setCameraCell(Dialog& dialog, int list, int row, int column, const std::wstring& text);
    bool invertCameraChecks(Dialog& dialog, CameraTable& cameras);
    bool checkAllCameras(Dialog& dialog, CameraTable& cameras);
    enum { CamerasValid = 0, FrameBelowZero = 1, InvalidCameraName = 2, NoCameraTicked = 3 };
    int validateCheckedCameras(Dialog& dialog, CameraTable& cameras);
    void clearSelectedCameras() { m_selectedCameras.clear(); }
    void addSelectedCamera(const std::wstring& name) { m_selectedCameras.push_back(name); }
    const std::list<std::wstring>& selectedCameras() const { return m_selectedCameras; }
    void setSyncing(bool syncing) { m_syncing = syncing; }
    bool isSyncing() const { return m_syncing; }
    void stepFloatField(Dialog& dialog, int field, int change, double step, double minimum, double maximum);
    void showOutputGamma(Dialog& dialog, float gamma);
    double readFloatField(Dialog& dialog, int field);

    // The camera settings dialog.
    void loadCameraSettings(Dialog& dialog, CameraTable& cameras);
    // False, before anything is stored, when the frame is below 0.
    bool storeCameraSettings(Dialog& dialog, CameraTable& cameras);
    void checkOutputImageName(Dialog& dialog, int field, const std::wstring& set);

    // The render dialog's commands.
    void storeTicks(Dialog& dialog);
    void editSelectedCameras(Dialog& dialog);
    void editDoubleClickedCamera(Dialog& dialog);
    void saveAndSubmit(Dialog& dialog);

    OrvoRenderingLog& log() { return m_log; }

private:
    OrvoRenderingUi();
    void fillCameraRow(Dialog& dialog, int list, int row, const CameraInfo& camera);

    std::list<std::wstring> m_selectedCameras;
    bool m_syncing = false;
    OrvoRenderingLog m_log;
};

long renderDialogProc(Dialog& dialog, const DialogMessage& message);
long cameraSettingsDialogProc(Dialog& dialog, const DialogMessage& message);
void selectRenderMode(Dialog& dialog, int blocks);

// The analysis run of the render dialog's start.
enum { AnalysisRefused = -1, AnalysisFailed = 0, AnalysisShown = 1 };
int analyseSceneIntoDialog(Dialog& dialog, const std::wstring& failureTitle, const std::wstring& marker, bool first);
bool runAnalysisScript(Dialog& owner, std::wstring& resultText, const std::wstring& analysisScript);
void runAntivirusScripts(const ClientInfo& settings);
// A path as a MAXScript string literal's contents: "\" and '"' escaped.
std::wstring maxScriptString(const std::wstring& text);

} // namespace orvo
