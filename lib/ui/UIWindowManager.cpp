/*
 * Finds, creates, shows and hides windows by name. A static call walks the live managers, and each
 * one maps the name to an index in its own list, where the entry hands out its live instance or,
 * if asked to create, copies its template under the manager's root. Showing goes through the
 * window's UIFocusWindow when it has one. Closing by name only deactivates the object, so the next
 * opening reuses the same copy. Window components subscribe to their focus window's events at
 * creation and unsubscribe at destruction.
 */
#include "lib/ui/UIWindowManager.h"

#include "lib/assets/AssetManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Vireo
{

std::vector<Engine::Weak<UIWindowManager>> UIWindowManager::s_listManagers;

namespace
{

// The constant exists so that its initializer runs at static initialization and registers the hook
// that empties the manager list.
const bool s_UIWindowManagerResetRegistered = [] {
    Engine::AddResetHook([] { UIWindowManager::s_listManagers.clear(); });
    return true;
}();

} // namespace

void UIWindowManager::WindowInfo::Describe(Engine::RecordBuilder<WindowInfo>& record)
{
    // m_bLoadFromAssetManager is left out because GetInstance sets it at run time.
    record.Field("m_szWindowName", &WindowInfo::m_szWindowName)
        .Field("m_szResourcePath", &WindowInfo::m_szResourcePath)
        .Field("m_templateResource", &WindowInfo::m_templateResource)
        .Field("m_objWindowInstance", &WindowInfo::m_objWindowInstance);
}

bool UIWindowManager::WindowInfo::IsValid() const
{
    // One source is enough: a named entry with only an instance already in place is valid without
    // path or template.
    return !m_szWindowName.empty() && (!m_szResourcePath.empty() || m_templateResource || m_objWindowInstance);
}

Engine::SceneObject* UIWindowManager::WindowInfo::GetInstance(Engine::SceneObject* transParent, bool bCreate)
{
    // With bCreate false this never loads or copies anything, so lookups and closing can get null
    // for a window not yet made.
    if (m_objWindowInstance || !bCreate)
        return m_objWindowInstance.Get();
    if (!m_templateResource)
    {
        if (m_szResourcePath.empty())
        {
            DebugEmpty::LogErrorFormat(
                "WindowInfo(name = '{0}', resource = null).GetInstance() is failed. resource path is empty.",
                m_szWindowName);
            return nullptr;
        }
        m_templateResource = AssetManager::LoadAsset<Engine::Template>(m_szResourcePath);
        if (!m_templateResource)
        {
            DebugEmpty::LogErrorFormat(
                "WindowInfo(name = '{0}', resource = '{1}').GetInstance() is failed. '{1}' is not exist resource.",
                m_szWindowName, m_szResourcePath);
            return nullptr;
        }
        // Tells Clear that this template must be given back; one assigned directly leaves the flag
        // false and is kept.
        m_bLoadFromAssetManager = true;
    }
    Engine::SceneObject* copy = Engine::Instantiate(*m_templateResource, transParent);
    m_objWindowInstance = copy;
    return copy;
}

void UIWindowManager::WindowInfo::Clear()
{
    if (m_bLoadFromAssetManager)
    {
        // The entry's own reference goes first, so it no longer holds the template when the unload
        // is requested.
        m_templateResource.reset();
        AssetManager::Unload(m_szResourcePath);
        m_bLoadFromAssetManager = false;
    }
    m_objWindowInstance.Reset();
}

void UIWindowManager::Describe(Engine::TypeBuilder<UIWindowManager>& type)
{
    type.Name("Vireo.UIWindowManager")
        .Field("m_transRootWindows", &UIWindowManager::m_transRootWindows)
        .Field("m_arrWindowInfos", &UIWindowManager::m_arrWindowInfos);
}

std::vector<UIWindowManager*> UIWindowManager::Managers()
{
    std::vector<UIWindowManager*> out;
    // Dead entries are pruned here, and callers loop over a separate vector, so a window that
    // creates a manager while opening cannot invalidate their iteration.
    std::erase_if(s_listManagers, [](const Engine::Weak<UIWindowManager>& weak) { return !weak; });
    for (const auto& weak : s_listManagers)
        out.push_back(weak.Get());
    return out;
}

void UIWindowManager::CreationStep()
{
    m_dicWindowInfos.clear();
    // Positions are stored, so m_arrWindowInfos must not be reordered or shortened afterwards.
    // With duplicate names the last wins: valid entries 0 and 2 sharing a name leave it mapped to
    // 2.
    for (size_t i = 0; i < m_arrWindowInfos.size(); ++i)
        if (m_arrWindowInfos[i].IsValid())
            m_dicWindowInfos[m_arrWindowInfos[i].m_szWindowName] = i;
    // Inserting at the front is what makes searches run newest first.
    s_listManagers.insert(s_listManagers.begin(), Engine::Weak<UIWindowManager>(this));
}

void UIWindowManager::DestructionStep()
{
    for (auto& [name, index] : m_dicWindowInfos)
        m_arrWindowInfos[index].Clear();
    std::erase_if(s_listManagers,
                  [this](const Engine::Weak<UIWindowManager>& weak) { return !weak || weak.Get() == this; });
}

void UIWindowManager::Close(const std::string& szWindowName)
{
    // A manager whose copy is missing or already hidden returns false, so the search goes on to an
    // older manager with the same window showing.
    for (UIWindowManager* manager : Managers())
        if (manager->CloseWindow(szWindowName))
            return;
}

Engine::SceneObject* UIWindowManager::PopupRootTransform()
{
    for (UIWindowManager* manager : Managers())
        if (Engine::SceneObject* root = manager->m_transRootWindows.Get();
            root && root->GetName() == POPUP_ROOT_TRANSFORM_NAME)
            return root;
    return nullptr;
}

UIWindowManager::WindowInfo* UIWindowManager::GetWindow(const std::string& szWindowName)
{
    auto it = m_dicWindowInfos.find(szWindowName);
    return it == m_dicWindowInfos.end() ? nullptr : &m_arrWindowInfos[it->second];
}

Engine::SceneObject* UIWindowManager::GetWindowInstance(const std::string& szWindowName, bool bCreate)
{
    WindowInfo* info = GetWindow(szWindowName);
    return info ? info->GetInstance(m_transRootWindows.Get(), bCreate) : nullptr;
}

Engine::SceneObject* UIWindowManager::ShowWindow(const std::string& szWindowName)
{
    Engine::SceneObject* instance = GetWindowInstance(szWindowName, true);
    if (!instance)
        return nullptr;
    if (UIFocusWindow* focus = instance->GetComponent<UIFocusWindow>())
        focus->OpenWindow();
    else
    {
        // Without a focus window, the object is moved after its siblings before it becomes active.
        instance->SetAsLastSibling();
        instance->SetActive(true);
    }
    return instance;
}

bool UIWindowManager::CloseWindow(const std::string& szWindowName)
{
    Engine::SceneObject* instance = GetWindowInstance(szWindowName, false);
    // Tests the object's own flag, so a window under an inactive parent still counts as open.
    if (!instance || !instance->IsActiveSelf())
        return false;
    instance->SetActive(false);
    return true;
}

// ---- UIWindowComponent

void UIWindowComponent::OpenWindow()
{
    if (UIFocusWindow* focus = m_focusWindow.Get())
        focus->OpenWindow();
}

void UIWindowComponent::EscapeWindow()
{
    if (UIFocusWindow* focus = m_focusWindow.Get())
        focus->CloseWindow();
}

void UIWindowComponent::CloseWindow()
{
    if (UIFocusWindow* focus = m_focusWindow.Get())
        focus->CloseWindow();
}

bool UIWindowComponent::isFocused() const
{
    UIFocusWindow* focus = m_focusWindow.Get();
    return focus && focus->isFocused();
}

void UIWindowComponent::CreationStep()
{
    // A focus window assigned beforehand is kept; otherwise one on the same object is used.
    if (!m_focusWindow)
        m_focusWindow = GetSceneObject()->GetComponent<UIFocusWindow>();
    UIFocusWindow* focus = m_focusWindow.Get();
    if (!focus)
    {
        DebugEmpty::LogErrorFormat("UIWindowComponent on '{0}' has no focus window.", GetSceneObject()->GetPath());
        return;
    }
    // The weak pointer turns a late call into a no-op once the component is gone. The handler is
    // kept in a member because DestructionStep needs it to unsubscribe.
    m_onFocused = EventEx::On<>([self = Engine::Weak<UIWindowComponent>(this)] {
        if (UIWindowComponent* window = self.Get())
            window->OnFocused();
    });
    m_onUnfocused = EventEx::On<>([self = Engine::Weak<UIWindowComponent>(this)] {
        if (UIWindowComponent* window = self.Get())
            window->OnUnfocused();
    });
    EventEx::Combine(focus->onFocused, m_onFocused);
    EventEx::Combine(focus->onUnfocused, m_onUnfocused);
    // Focus gained before the subscription raised no call here, so it is reported now.
    if (focus->isFocused())
        OnFocused();
}

void UIWindowComponent::DestructionStep()
{
    if (UIFocusWindow* focus = m_focusWindow.Get())
    {
        EventEx::Remove(focus->onFocused, m_onFocused);
        EventEx::Remove(focus->onUnfocused, m_onUnfocused);
    }
}

} // namespace Vireo
