#include "kiln_maxhost.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// 3ds Max owns what the plug-in hands it (action tables, callbacks, menus) until it ends; so does the fake.
struct HostState
{
    std::vector<std::unique_ptr<IMenu>> menus;
    std::vector<std::unique_ptr<ActionTable>> tables;
    std::vector<std::unique_ptr<ActionCallback>> callbacks;
    bool hasMenuManager = true;
    std::unique_ptr<IMenuManager> menuManager = std::make_unique<IMenuManager>();
    std::unique_ptr<IActionManager> actionManager = std::make_unique<IActionManager>();
    std::wstring fileName;
    std::wstring filePath;
    std::function<bool(const std::wstring&)> saveHandler;
    std::vector<std::wstring> saved;
    std::function<bool(const std::wstring&, FPValue&)> scriptHandler;
    std::vector<std::wstring> scripts;
    std::vector<std::tuple<NOTIFYPROC, void*, int>> notifications;
    std::function<int(const kiln_maxhost::MessageBoxCall&)> messageBoxHandler;
    std::vector<kiln_maxhost::MessageBoxCall> messageBoxes;
    std::function<int(int)> dialogHandler;
    std::vector<std::wstring> urls;
};

HostState& state()
{
    static HostState host;
    return host;
}

Interface coreInterface;

} // namespace

std::wstring ActionItem::GetMenuText()
{
    std::wstring text;
    if (m_table)
        m_table->GetMenuText(m_id, text);
    return text;
}

ActionTable::ActionTable(ActionTableId id, ActionContextId contextId, const std::wstring& name, void*, int count,
                         const ActionDescription* descriptions, HINSTANCE)
    : m_id(id)
    , m_contextId(contextId)
    , m_name(name)
{
    for (int i = 0; i < count; ++i)
        m_items.push_back(new ActionItem(this, descriptions[i].mCmdID));
}

ActionTable::~ActionTable()
{
    for (ActionItem* item : m_items)
        delete item;
}

BOOL ActionTable::GetMenuText(int, std::wstring&)
{
    return 0;
}

ActionItem* ActionTable::GetAction(int commandId)
{
    for (ActionItem* item : m_items) {
        if (item->GetId() == commandId)
            return item;
    }
    return nullptr;
}

BOOL IActionManager::RegisterActionContext(ActionContextId id, const std::wstring& name)
{
    contexts.emplace_back(id, name);
    return 1;
}

BOOL IActionManager::RegisterActionTable(ActionTable* table)
{
    tables.push_back(table);
    state().tables.emplace_back(table);
    return 1;
}

ActionTable* IActionManager::FindTable(ActionTableId id)
{
    for (ActionTable* table : tables) {
        if (table->GetId() == id)
            return table;
    }
    return nullptr;
}

BOOL IActionManager::ActivateActionTable(ActionCallback* callback, ActionTableId id)
{
    activations.emplace_back(id, callback);
    auto& owned = state().callbacks;
    if (std::none_of(owned.begin(), owned.end(), [callback](const auto& held) { return held.get() == callback; }))
        owned.emplace_back(callback);
    return 1;
}

BOOL IActionManager::ExecuteAction(ActionTableId table, int commandId)
{
    for (auto it = activations.rbegin(); it != activations.rend(); ++it) {
        if (it->first == table)
            return it->second->ExecuteAction(commandId);
    }
    return 0;
}

IMenu::~IMenu()
{
    for (IMenuItem* item : m_items)
        delete item;
}

void IMenu::AddItem(IMenuItem* item, int position)
{
    if (position < 0 || position >= NumItems())
        m_items.push_back(item);
    else
        m_items.insert(m_items.begin() + position, item);
}

void IMenu::RemoveItem(int position)
{
    if (position < 0 || position >= NumItems())
        return;
    delete m_items[static_cast<size_t>(position)];
    m_items.erase(m_items.begin() + position);
}

IMenuManager::~IMenuManager()
{
    for (auto& context : contexts)
        delete context.second;
}

BOOL IMenuManager::RegisterMenuBarContext(MenuContextId id, const std::wstring&)
{
    if (GetContext(id))
        return 0;
    contexts.emplace_back(id, new IMenuBarContext);
    return 1;
}

IMenuBarContext* IMenuManager::GetContext(MenuContextId id)
{
    for (auto& context : contexts) {
        if (context.first == id)
            return context.second;
    }
    return nullptr;
}

IMenu* IMenuManager::FindMenu(const std::wstring& title)
{
    for (IMenu* menu : registered) {
        if (menu->GetTitle() == title)
            return menu;
    }
    return nullptr;
}

BOOL IMenuManager::RegisterMenu(IMenu* menu)
{
    registered.push_back(menu);
    return 1;
}

BOOL IMenuManager::UnRegisterMenu(IMenu* menu)
{
    const auto it = std::find(registered.begin(), registered.end(), menu);
    if (it == registered.end())
        return 0;
    registered.erase(it);
    // A menu item of the menu bar that opened it goes with it.
    for (int i = m_mainMenuBar.NumItems() - 1; i >= 0; --i) {
        if (m_mainMenuBar.GetItem(i)->GetSubMenu() == menu)
            m_mainMenuBar.RemoveItem(i);
    }
    return 1;
}

IMenu* GetIMenu()
{
    state().menus.push_back(std::make_unique<IMenu>());
    return state().menus.back().get();
}
IMenuItem* GetIMenuItem()
{
    return new IMenuItem;
}

std::wstring Interface::GetCurFileName()
{
    return state().fileName;
}
std::wstring Interface::GetCurFilePath()
{
    return state().filePath;
}
void Interface::FileSave()
{
    state().saved.push_back(state().filePath);
}

bool Interface::SaveToFile(const std::wstring& path)
{
    const bool ok = !state().saveHandler || state().saveHandler(path);
    if (ok) {
        state().saved.push_back(path);
        state().filePath = path;
        const size_t slash = path.find_last_of(L"/\\");
        state().fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
    }
    return ok;
}

HWND Interface::GetMAXHWnd()
{
    return &coreInterface;
}
IMenuManager* Interface::GetMenuManager()
{
    return state().hasMenuManager ? state().menuManager.get() : nullptr;
}
IActionManager* Interface::GetActionManager()
{
    return state().actionManager.get();
}

Interface* GetCOREInterface()
{
    return &coreInterface;
}

namespace {
std::atomic<int> languagePackLocaleCount{0};
} // namespace

void MaxSDK::Util::UseLanguagePackLocale()
{
    // The stand-in has no language packs: the locale stays as it is, the call is counted.
    ++languagePackLocaleCount;
}

int kiln_maxhost::languagePackLocaleUses()
{
    return languagePackLocaleCount;
}

int RegisterNotification(NOTIFYPROC procedure, void* param, int code)
{
    state().notifications.emplace_back(procedure, param, code);
    return 1;
}

int UnRegisterNotification(NOTIFYPROC procedure, void* param, int code)
{
    auto& list = state().notifications;
    const auto before = list.size();
    list.erase(std::remove(list.begin(), list.end(), std::make_tuple(procedure, param, code)), list.end());
    return list.size() != before;
}

BOOL ExecuteMAXScriptScript(const MCHAR* script, BOOL, FPValue* value)
{
    state().scripts.push_back(script ? script : L"");
    FPValue result;
    const bool ok = state().scriptHandler && state().scriptHandler(state().scripts.back(), result);
    if (ok && value)
        *value = result;
    return ok ? 1 : 0;
}

namespace kiln_maxhost {

void reset()
{
    HostState& host = state();
    // The menu bar's items point into the menus: the manager goes first.
    host.menuManager.reset();
    host = HostState();
}
void setHasMenuManager(bool present)
{
    state().hasMenuManager = present;
}

void setCurrentFile(const std::wstring& name, const std::wstring& path)
{
    state().fileName = name;
    state().filePath = path;
}

void setSaveHandler(std::function<bool(const std::wstring&)> handler)
{
    state().saveHandler = std::move(handler);
}
std::vector<std::wstring> savedFiles()
{
    return state().saved;
}

void setScriptHandler(std::function<bool(const std::wstring&, FPValue&)> handler)
{
    state().scriptHandler = std::move(handler);
}

std::vector<std::wstring> scripts()
{
    return state().scripts;
}

void broadcastNotification(int code)
{
    const auto list = state().notifications;
    for (const auto& [procedure, param, registeredCode] : list) {
        if (registeredCode == code)
            procedure(param, code);
    }
}

int registeredNotifications(int code)
{
    return static_cast<int>(std::count_if(state().notifications.begin(), state().notifications.end(),
                                          [code](const auto& entry) { return std::get<2>(entry) == code; }));
}

void setMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler)
{
    state().messageBoxHandler = std::move(handler);
}

int showMessageBox(const MessageBoxCall& call)
{
    state().messageBoxes.push_back(call);
    return state().messageBoxHandler ? state().messageBoxHandler(call) : 1;
}

std::vector<MessageBoxCall> messageBoxes()
{
    return state().messageBoxes;
}

void setDialogHandler(std::function<int(int)> handler)
{
    state().dialogHandler = std::move(handler);
}
int runDialog(int templateId)
{
    return state().dialogHandler ? state().dialogHandler(templateId) : 0;
}

std::vector<std::wstring> openedUrls()
{
    return state().urls;
}
void openUrl(const std::wstring& url)
{
    state().urls.push_back(url);
}

} // namespace kiln_maxhost
