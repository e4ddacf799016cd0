#pragma once

// The plug-in's record of the analysed scene, one per 3ds Max process so that it outlives each dialog: the
// analysis result text, the warning lines and camera table the dialog shows, and the values a submission writes.

#include "OrvoRenderingLog.h"

#include <list>
#include <map>
#include <string>

namespace orvo {

class Dialog;
struct ClientInfo;

struct CameraInfo
{
    int imageWidth = 0;
    int imageHeight = 0;
    int frame = 1;
    std::wstring imageFormat;
    bool selected = false;
    std::wstring imageName;
    bool panorama = false;
};

using CameraTable = std::map<std::wstring, CameraInfo>;

// The nine characters that camera and image names must not contain.
extern const wchar_t* const kForbiddenNameChars;

class SceneInfo
{
public:
    enum CheckResult { ResultUsable = 0, NoCameras = 1, CoronaUnlimited = 2, CameraNameEnds = 3, NotParseable = 4 };
    enum CoronaState { CoronaAbsent = 0, CoronaAllUnlimited = 1, CoronaTimeOnly = 2, CoronaLimited = 3 };

    static SceneInfo& instance();

    void setResultText(const std::wstring& text) { m_resultText = text; }
    const std::wstring& resultText() const { return m_resultText; }

    // Reads the stored result and runs the scene checks; a result that does not parse is NotParseable.
    int checkAnalysisResult();
    // The scene's file name from the result's "name" (split at the last separator of either kind), or empty.
    std::string initSceneName();
    void clearCameras() { m_cameras.clear(); }
    void setBlocks(int blocks) { m_blocks = blocks; }
    int blocks() const { return m_blocks; }

    std::list<std::wstring>& warnings() { return m_warnings; }
    CameraTable& cameras() { return m_cameras; }
    const std::string& regionText() const { return m_regionText; }
    const std::string& sceneFileName() const { return m_sceneFileName; }
    const std::string& scenePath() const { return m_scenePath; }
    OrvoRenderingLog& log() { return m_log; }

    // Saves the open scene under the job name J (the job-name box's text + ".max", or empty); the scene path to
    // submit, or empty when the scene was never saved or could not be saved there.
    std::string saveSceneAsJobName(Dialog& dialog, int jobNameField, std::string jobFileName);
    // Writes the submission document into the json folder of `client` and gives the request body.
    bool writeSubmission(Dialog& owner, ClientInfo& client, const std::wstring& jobId, std::string& body);

    float outputGamma = 2.2f;
    int coronaState = CoronaAbsent;
    bool colorChannel = false;
    bool aoChannel = false;
    double aoRadius = 1000.0;
    int aoSubdivisions = 16;

    // Puts the record back as a new process has it (tests run many scenes in one process).
    void reset();

private:
    SceneInfo();
    void addSerious(const std::wstring& line, bool& headingPending);

    std::wstring m_resultText;
    std::list<std::wstring> m_warnings;
    CameraTable m_cameras;
    std::string m_sceneFileName;
    std::string m_scenePath;
    std::string m_regionText;
    int m_blocks = 1;
    OrvoRenderingLog m_log;
};

} // namespace orvo
