#pragma once

// Our own minimal stand-in for the parts of the 3ds Max SDK that the 3ds Max plug-in uses: the plug-in class
// descriptor and global utility plug-in, action tables and callbacks, the menu manager, start-up notifications,
// the core interface and MAXScript execution. It is not the SDK: it offers what the plug-in calls, with the same
// roles, so the plug-in's entry points and menu logic build and can be driven here. The host side (what 3ds Max
// itself would do) is a recording fake, steered through kiln_maxhost.h.

#include <functional>
#include <string>
#include <vector>

#define KILN_MAXSDK_EXPORT __attribute__((visibility("default")))

using DWORD = unsigned long;
using DWORD_PTR = unsigned long;
using BOOL = int;
using HINSTANCE = void*;
using HWND = void*;
using MCHAR = wchar_t;
using ActionTableId = DWORD;
using ActionContextId = DWORD;
using MenuContextId = DWORD;
using SClass_ID = DWORD;

struct Class_ID
{
    DWORD a = 0;
    DWORD b = 0;
    bool operator==(const Class_ID& other) const { return a == other.a && b == other.b; }
};

const SClass_ID GUP_CLASS_ID = 0x10E0;
const MenuContextId kMainMenuBar = 1;
const int NOTIFY_SYSTEM_STARTUP = 0x50;

class KILN_MAXSDK_EXPORT ClassDesc
{
public:
    virtual ~ClassDesc() = default;
    virtual int IsPublic() = 0;
    virtual void* Create(BOOL loading) = 0;
    virtual const MCHAR* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const MCHAR* Category() = 0;
    virtual int NumActionTables() { return 0; }
};

class KILN_MAXSDK_EXPORT ClassDesc2 : public ClassDesc
{
public:
    virtual const MCHAR* InternalName() = 0;
    virtual HINSTANCE HInstance() = 0;
};

// A global utility plug-in: lives from start to shutdown of 3ds Max.
class KILN_MAXSDK_EXPORT GUP
{
public:
    virtual ~GUP() = default;
    // 0 keeps the plug-in loaded, 1 asks 3ds Max to unload it.
    virtual DWORD Start() = 0;
    virtual void Stop() = 0;
    virtual DWORD_PTR Control(DWORD parameter) = 0;
    virtual void DeleteThis() = 0;
};

struct ActionDescription
{
    int mCmdID;
    int mDescriptionResourceID;
    int mShortNameResourceID;
    int mCategoryResourceID;
};

class ActionTable;

class KILN_MAXSDK_EXPORT ActionItem
{
public:
    ActionItem(ActionTable* table, int id)
        : m_table(table)
        , m_id(id)
    {
    }
    int GetId() const { return m_id; }
    ActionTable* GetTable() const { return m_table; }
    std::wstring GetMenuText();

private:
    ActionTable* m_table;
    int m_id;
};

class KILN_MAXSDK_EXPORT ActionTable
{
public:
    ActionTable(ActionTableId id, ActionContextId contextId, const std::wstring& name, void* accelerators, int count,
                const ActionDescription* descriptions, HINSTANCE instance);
    virtual ~ActionTable();
    virtual BOOL GetMenuText(int commandId, std::wstring& text);
    ActionTableId GetId() const { return m_id; }
    ActionContextId GetContextId() const { return m_contextId; }
    const std::wstring& GetName() const { return m_name; }
    int Count() const { return static_cast<int>(m_items.size()); }
    ActionItem* GetAction(int commandId);
    ActionItem* operator[](int index) { return m_items[static_cast<size_t>(index)]; }

private:
    ActionTableId m_id;
    ActionContextId m_contextId;
    std::wstring m_name;
    std::vector<ActionItem*> m_items;
};

class KILN_MAXSDK_EXPORT ActionCallback
{
public:
    virtual ~ActionCallback() = default;
    virtual BOOL ExecuteAction(int commandId) = 0;
};

class KILN_MAXSDK_EXPORT IActionManager
{
public:
    BOOL RegisterActionContext(ActionContextId id, const std::wstring& name);
    BOOL RegisterActionTable(ActionTable* table);
    ActionTable* FindTable(ActionTableId id);
    BOOL ActivateActionTable(ActionCallback* callback, ActionTableId id);
    // What 3ds Max does when the user picks an action: the active callback of its table runs it.
    BOOL ExecuteAction(ActionTableId table, int commandId);

    std::vector<std::pair<ActionContextId, std::wstring>> contexts;
    std::vector<ActionTable*> tables;
    std::vector<std::pair<ActionTableId, ActionCallback*>> activations;
};

class IMenu;

class KILN_MAXSDK_EXPORT IMenuItem
{
public:
    void SetActionItem(ActionItem* item) { m_action = item; }
    ActionItem* GetActionItem() const { return m_action; }
    void ActAsSeparator() { m_separator = true; }
    bool IsSeparator() const { return m_separator; }
    void SetSubMenu(IMenu* menu) { m_subMenu = menu; }
    IMenu* GetSubMenu() const { return m_subMenu; }
    std::wstring GetTitle() { return m_action ? m_action->GetMenuText() : std::wstring(); }

private:
    ActionItem* m_action = nullptr;
    IMenu* m_subMenu = nullptr;
    bool m_separator = false;
};

class KILN_MAXSDK_EXPORT IMenu
{
public:
    ~IMenu();
    void SetTitle(const std::wstring& title) { m_title = title; }
    const std::wstring& GetTitle() const { return m_title; }
    int NumItems() const { return static_cast<int>(m_items.size()); }
    IMenuItem* GetItem(int position) { return m_items[static_cast<size_t>(position)]; }
    // Adds at the end when position is -1.
    void AddItem(IMenuItem* item, int position = -1);
    void RemoveItem(int position);

private:
    std::wstring m_title;
    std::vector<IMenuItem*> m_items;
};

class KILN_MAXSDK_EXPORT IMenuBarContext
{
public:
    void SetMenu(IMenu* menu) { m_menu = menu; }
    IMenu* GetMenu() const { return m_menu; }

private:
    IMenu* m_menu = nullptr;
};

class KILN_MAXSDK_EXPORT IMenuManager
{
public:
    ~IMenuManager();
    BOOL RegisterMenuBarContext(MenuContextId id, const std::wstring& name);
    IMenuBarContext* GetContext(MenuContextId id);
    IMenu* FindMenu(const std::wstring& title);
    BOOL RegisterMenu(IMenu* menu);
    BOOL UnRegisterMenu(IMenu* menu);
    IMenu* GetMainMenuBar() { return &m_mainMenuBar; }
    void UpdateMenuBar() { ++updates; }

    std::vector<IMenu*> registered;
    std::vector<std::pair<MenuContextId, IMenuBarContext*>> contexts;
    int updates = 0;

private:
    IMenu m_mainMenuBar;
};

KILN_MAXSDK_EXPORT IMenu* GetIMenu();
KILN_MAXSDK_EXPORT IMenuItem* GetIMenuItem();

// The core interface of 3ds Max, as far as the plug-in uses it.
class KILN_MAXSDK_EXPORT Interface
{
public:
    std::wstring GetCurFileName();
    std::wstring GetCurFilePath();
    void FileSave();
    // Saves the scene to `path` and makes it the current file; no prompts.
    bool SaveToFile(const std::wstring& path);
    HWND GetMAXHWnd();
    IMenuManager* GetMenuManager();
    IActionManager* GetActionManager();
};

KILN_MAXSDK_EXPORT Interface* GetCOREInterface();

namespace MaxSDK::Util {
// Makes the C library follow the locale of the installed 3ds Max language pack.
KILN_MAXSDK_EXPORT void UseLanguagePackLocale();
} // namespace MaxSDK::Util

using NOTIFYPROC = void (*)(void* param, int code);
KILN_MAXSDK_EXPORT int RegisterNotification(NOTIFYPROC procedure, void* param, int code);
KILN_MAXSDK_EXPORT int UnRegisterNotification(NOTIFYPROC procedure, void* param, int code);

// The value of the last expression of a MAXScript run.
struct KILN_MAXSDK_EXPORT FPValue
{
    void Init() { *this = FPValue(); }
    bool isString = false;
    std::wstring string;
};

KILN_MAXSDK_EXPORT BOOL ExecuteMAXScriptScript(const MCHAR* script, BOOL quietErrors, FPValue* value);
