// What 3ds Max sees of the plug-in: the library's exported functions, the class descriptor of its one global
// utility plug-in, the action table with its two actions and the render menu in the main menu bar.
// One build per 3ds Max version; the build's year and library version word come in as compile definitions.

#include "MaxHost.h"
#include "OrvoRenderingConfigMgr.h"
#include "PluginSettings.h"
#include "StringTable.h"

#include <kiln_maxhost.h>
#include <kiln_maxsdk.h>

#ifndef KILN_MAX_YEAR
#define KILN_MAX_YEAR 2014
#endif
#ifndef KILN_MAX_LIB_VERSION
#define KILN_MAX_LIB_VERSION 0x3E802A00
#endif

namespace {

using namespace orvo;

const bool kLegacy = KILN_MAX_YEAR == 2012;
const ActionTableId kActionTable = 0x45AA4389;
const ActionContextId kActionContext = 0x21933FB3;
const MenuContextId kMenuContext = kLegacy ? 0x1B964CC8 : 0x411A1C29;
const int kRenderNow = 1497;
const int kAbout = 1498;
const ActionDescription kActions[] = {{kAbout, 12, 12, 12}, {kRenderNow, 6, 6, 6}};

MaxHost& maxHost()
{
    static MaxHost host;
    return host;
}

std::wstring menuTitle()
{
    return tableText(strings::MenuTitle);
}

class Orvo_ActionTable : public ActionTable
{
public:
    Orvo_ActionTable()
        : ActionTable(kActionTable, kActionContext, tableText(strings::RenderNow), nullptr, 2, kActions, nullptr)
    {
    }
    BOOL GetMenuText(int commandId, std::wstring& text) override
    {
        if (commandId == kRenderNow) {
            text = tableText(strings::RenderNow);
            return 1;
        }
        if (commandId == kAbout) {
            text = tableText(strings::AboutUs);
            return 1;
        }
        return ActionTable::GetMenuText(commandId, text);
    }
};

class Orvo_ActionCallback : public ActionCallback
{
public:
    BOOL ExecuteAction(int commandId) override
    {
        if (commandId == kRenderNow) {
            OrvoRenderingConfigMgr::instance().showMainDialog();
        } else if (commandId == kAbout) {
            host().messageBox({nullptr, tableText(strings::AboutText), tableText(strings::AboutCaption),
                               MessageButtons::Ok, languageMarker()});
        }
        return 1;
    }
};

void emptyMenu(IMenu* menu)
{
    while (menu && menu->NumItems() > 0)
        menu->RemoveItem(0);
}

void addActionItem(IMenu* menu, ActionTable* table, int commandId)
{
    IMenuItem* item = GetIMenuItem();
    item->SetActionItem(table->GetAction(commandId));
    menu->AddItem(item, -1);
}

void fillMenu(IMenuManager* manager, IMenu* menu, ActionTable* table)
{
    if (!manager || !menu || !table)
        return;
    addActionItem(menu, table, kRenderNow);
    IMenuItem* separator = GetIMenuItem();
    separator->ActAsSeparator();
    menu->AddItem(separator, -1);
    addActionItem(menu, table, kAbout);
    manager->UpdateMenuBar();
}

void createMenu(IMenuManager* manager, IMenu* menuBar, ActionTable* table)
{
    if (!manager || !menuBar || !table)
        return;
    IMenu* menu = GetIMenu();
    if (!menu)
        return;
    menu->SetTitle(menuTitle());
    manager->RegisterMenu(menu);
    IMenuBarContext* context = manager->GetContext(kMenuContext);
    if (!GetCOREInterface() || !GetCOREInterface()->GetMenuManager() || !context)
        return;
    context->SetMenu(menu);
    fillMenu(manager, menu, table);
    IMenuItem* opener = GetIMenuItem();
    opener->SetSubMenu(menu);
    menuBar->AddItem(opener, -1);
    manager->UpdateMenuBar();
}

void removeMenu(const std::wstring& title)
{
    Interface* core = GetCOREInterface();
    IMenuManager* manager = core ? core->GetMenuManager() : nullptr;
    IMenu* menu = manager ? manager->FindMenu(title) : nullptr;
    if (!menu)
        return;
    emptyMenu(menu);
    if (IMenuBarContext* context = manager->GetContext(kMenuContext)) {
        context->SetMenu(nullptr);
        manager->UnRegisterMenu(menu);
        manager->UpdateMenuBar();
    }
}

void createActionTable()
{
    Interface* core = GetCOREInterface();
    IActionManager* actions = core ? core->GetActionManager() : nullptr;
    if (!actions)
        return;
    auto* table = new Orvo_ActionTable;
    actions->RegisterActionContext(kActionContext, L"AmberField");
    actions->RegisterActionTable(table);
    actions->ActivateActionTable(new Orvo_ActionCallback, kActionTable);
}

// Steps 7 and 8 of the start: the menu-bar context, then the menu built anew or emptied and refilled.
void buildMenu(IMenuManager* manager, IMenu* menuBar, ActionTable* table)
{
    manager->RegisterMenuBarContext(kMenuContext, menuTitle());
    if (IMenu* existing = manager->FindMenu(menuTitle())) {
        emptyMenu(existing);
        fillMenu(manager, existing, table);
    } else {
        createMenu(manager, menuBar, table);
    }
}

void onSystemStartup(void*, int)
{
    IMenuManager* manager = GetCOREInterface()->GetMenuManager();
    IMenu* menuBar = manager ? manager->GetMainMenuBar() : nullptr;
    ActionTable* table = GetCOREInterface()->GetActionManager()->FindTable(kActionTable);
    if (manager && menuBar && table)
        buildMenu(manager, menuBar, table);
}

class Orvo_Rendering : public GUP
{
public:
    ~Orvo_Rendering() override { removeMenu(menuTitle()); }

    DWORD Start() override
    {
        if (!kLegacy)
            RegisterNotification(onSystemStartup, this, NOTIFY_SYSTEM_STARTUP);
        if (kLegacy) {
            removeMenu(tableText(strings::OlderMenuTitle));
            removeMenu(menuTitle());
            removeMenu(L"Skyvane");
        } else {
            removeMenu(menuTitle());
            removeMenu(L"Skyvane");
            removeMenu(tableText(strings::OlderMenuTitle));
        }
        IMenuManager* manager = GetCOREInterface()->GetMenuManager();
        IMenu* menuBar = manager ? manager->GetMainMenuBar() : nullptr;
        createActionTable();
        IActionManager* actions = GetCOREInterface()->GetActionManager();
        ActionTable* table = actions ? actions->FindTable(kActionTable) : nullptr;
        if (actions && table)
            actions->ActivateActionTable(new Orvo_ActionCallback, kActionTable);
        if (!manager)
            return 1;
        buildMenu(manager, menuBar, table);
        return 0;
    }

    void Stop() override
    {
        if (!kLegacy)
            UnRegisterNotification(onSystemStartup, this, NOTIFY_SYSTEM_STARTUP);
        removeMenu(menuTitle());
    }

    DWORD_PTR Control(DWORD) override { return 0; }
    void DeleteThis() override { delete this; }
};

class Orvo_RenderingClassDesc : public ClassDesc2
{
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<GUP*>(new Orvo_Rendering); }
    const MCHAR* ClassName() override { return stringFromTable(strings::ClassName); }
    SClass_ID SuperClassID() override { return GUP_CLASS_ID; }
    Class_ID ClassID() override
    {
        return kLegacy ? Class_ID{0x4CEB29D2, 0x4A0F500A} : Class_ID{0x2E87AC90, 0x85FBF488};
    }
    const MCHAR* Category() override { return stringFromTable(strings::Category); }
    const MCHAR* InternalName() override { return kLegacy ? L"Orvo_Rendering_2012" : L"Orvo_Rendering"; }
    HINSTANCE HInstance() override { return nullptr; }
};

// Library entry: the plug-in talks to 3ds Max through its host from the moment it is loaded, and its texts follow
// the language pack's locale.
__attribute__((constructor)) void attachLibrary()
{
    MaxSDK::Util::UseLanguagePackLocale();
    setLegacyBuild(kLegacy);
    setHost(&maxHost());
}

} // namespace

extern "C" {

KILN_MAXSDK_EXPORT const MCHAR* LibDescription()
{
    return stringFromTable(strings::LibDescription);
}
KILN_MAXSDK_EXPORT int LibNumberClasses()
{
    return 1;
}

KILN_MAXSDK_EXPORT ClassDesc* LibClassDesc(int i)
{
    static Orvo_RenderingClassDesc descriptor;
    return i == 0 ? &descriptor : nullptr;
}

KILN_MAXSDK_EXPORT DWORD LibVersion()
{
    return KILN_MAX_LIB_VERSION;
}
KILN_MAXSDK_EXPORT int LibInitialize()
{
    return 1;
}
KILN_MAXSDK_EXPORT int LibShutdown()
{
    return 1;
}
}
