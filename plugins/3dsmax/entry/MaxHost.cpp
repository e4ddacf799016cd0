#include "MaxHost.h"

#include "Dialog.h"
#include "PluginSettings.h"

#include <kiln_maxhost.h>

namespace orvo {

std::wstring MaxHost::currentFileName()
{
    return GetCOREInterface()->GetCurFileName();
}
std::wstring MaxHost::currentFilePath()
{
    return GetCOREInterface()->GetCurFilePath();
}
void MaxHost::saveCurrentFile()
{
    GetCOREInterface()->FileSave();
}
bool MaxHost::saveSceneAs(const std::wstring& path)
{
    return GetCOREInterface()->SaveToFile(path);
}

bool MaxHost::executeMaxScript(const std::wstring& text, std::wstring& stringValue, bool& isString)
{
    FPValue value;
    value.Init();
    const bool ok = ExecuteMAXScriptScript(text.c_str(), 0, &value) == 1;
    isString = ok && value.isString;
    if (isString)
        stringValue = value.string;
    return ok;
}

int MaxHost::messageBox(const MessageBoxRequest& request)
{
    const int buttons = request.buttons == MessageButtons::OkCancel ? 1
                        : request.buttons == MessageButtons::YesNo  ? 4
                                                                    : 0;
    return kiln_maxhost::showMessageBox({request.text, request.caption, buttons, request.language});
}

int MaxHost::showDialog(int templateId, Dialog* owner, DialogProc procedure)
{
    Dialog dialog(templateId, owner, procedure);
    dialog.send({MessageKind::InitDialog});
    if (dialog.ended())
        return dialog.endCode();
    return kiln_maxhost::runDialog(templateId);
}

int MaxHost::runAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    return runProgramAndWait(program, arguments);
}

void MaxHost::openUrl(const std::wstring& url)
{
    kiln_maxhost::openUrl(url);
}

} // namespace orvo
