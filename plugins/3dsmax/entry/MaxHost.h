#pragma once

// The plug-in's Host inside 3ds Max: the open scene and MAXScript through the SDK, message boxes and dialogs
// through the host's windows, programs started with an argument list.

#include "Host.h"

namespace orvo {

class MaxHost : public Host
{
public:
    std::wstring currentFileName() override;
    std::wstring currentFilePath() override;
    void saveCurrentFile() override;
    bool saveSceneAs(const std::wstring& path) override;
    bool executeMaxScript(const std::wstring& text, std::wstring& stringValue, bool& isString) override;
    int messageBox(const MessageBoxRequest& request) override;
    int showDialog(int templateId, Dialog* owner, DialogProc procedure) override;
    int runAndWait(const std::string& program, const std::vector<std::string>& arguments) override;
    void openUrl(const std::wstring& url) override;
};

} // namespace orvo
