#pragma once

// What the plug-in needs of the application it runs in. The 3ds Max build implements it on the SDK and the
// Windows interface; tests implement it with fakes. Everything the plug-in does goes through one Host.

#include <string>
#include <vector>

namespace orvo {

class Dialog;
struct DialogMessage;
using DialogProc = long (*)(Dialog& dialog, const DialogMessage& message);

enum class MessageButtons { Ok, OkCancel, YesNo };
enum MessageAnswer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

struct MessageBoxRequest
{
    const Dialog* owner = nullptr;
    std::wstring text;
    std::wstring caption;
    MessageButtons buttons = MessageButtons::Ok;
    unsigned language = 1;
};

class Host
{
public:
    virtual ~Host() = default;

    // The open scene: its file name without folder, and its full path (both empty for a scene never saved).
    virtual std::wstring currentFileName() = 0;
    virtual std::wstring currentFilePath() = 0;
    // The host's file-save command on the open scene.
    virtual void saveCurrentFile() = 0;
    // Saves the open scene to `path`, makes it the current file, without prompts.
    virtual bool saveSceneAs(const std::wstring& path) = 0;
    // Runs MAXScript text with quiet errors off; on success `stringValue` gets the value of its last expression
    // when that is a string, and `isString` tells whether it was one.
    virtual bool executeMaxScript(const std::wstring& text, std::wstring& stringValue, bool& isString) = 0;

    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // Runs a modal dialog of the plug-in's resources over `owner`; returns its end code, -1 when it cannot show.
    virtual int showDialog(int templateId, Dialog* owner, DialogProc procedure) = 0;
    // Starts a program with an argument list and waits for its end; the exit code, or -1 when it did not start.
    virtual int runAndWait(const std::string& program, const std::vector<std::string>& arguments) = 0;
    virtual void openUrl(const std::wstring& url) = 0;
};

Host& host();
// Installs the host the plug-in talks to (the 3ds Max entry at load time, tests per case); null restores none.
void setHost(Host* host);

} // namespace orvo
