#pragma once

// The host side of the SDK stand-in: what 3ds Max and the Windows interface would do, as a recording fake that
// tests and the fake 3ds Max program steer.

#include "kiln_maxsdk.h"

namespace kiln_maxhost {

struct MessageBoxCall
{
    std::wstring text;
    std::wstring caption;
    int buttons = 0; // 0 OK, 1 OK/Cancel, 4 Yes/No
    unsigned language = 0;
};

// Back to a freshly started 3ds Max: no menus, no actions, no notifications, an unsaved scene.
KILN_MAXSDK_EXPORT void reset();
KILN_MAXSDK_EXPORT void setHasMenuManager(bool present);
KILN_MAXSDK_EXPORT void setCurrentFile(const std::wstring& name, const std::wstring& path);
// Runs on SaveToFile; its answer is the save's result.
KILN_MAXSDK_EXPORT void setSaveHandler(std::function<bool(const std::wstring& path)> handler);
KILN_MAXSDK_EXPORT std::vector<std::wstring> savedFiles();
// Runs each MAXScript text; false is a script error.
KILN_MAXSDK_EXPORT void setScriptHandler(std::function<bool(const std::wstring& script, FPValue& value)> handler);
KILN_MAXSDK_EXPORT std::vector<std::wstring> scripts();
// Sends a notification to every procedure registered for `code`.
KILN_MAXSDK_EXPORT void broadcastNotification(int code);
KILN_MAXSDK_EXPORT int registeredNotifications(int code);

// Message boxes: the handler answers each (1 OK, 2 Cancel, 6 Yes, 7 No); every call is recorded.
KILN_MAXSDK_EXPORT void setMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler);
KILN_MAXSDK_EXPORT int showMessageBox(const MessageBoxCall& call);
KILN_MAXSDK_EXPORT std::vector<MessageBoxCall> messageBoxes();

// Modal dialogs: the handler plays the user's part for the dialog template it is given and returns its end code.
KILN_MAXSDK_EXPORT void setDialogHandler(std::function<int(int templateId)> handler);
KILN_MAXSDK_EXPORT int runDialog(int templateId);

// How often MaxSDK::Util::UseLanguagePackLocale ran in this process (plug-ins call it as they are loaded, before
// any test can reset the host, so reset() leaves the count alone).
KILN_MAXSDK_EXPORT int languagePackLocaleUses();

KILN_MAXSDK_EXPORT std::vector<std::wstring> openedUrls();
KILN_MAXSDK_EXPORT void openUrl(const std::wstring& url);

} // namespace kiln_maxhost
