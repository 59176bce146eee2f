#pragma once
// Windows by name: a manager opens, finds and closes the windows it lists; a window is a copy
// of a template loaded on first use through the asset manager, placed under the manager's
// root. Several managers can live at once; they are searched newest first.
#include "lib/lifetime/CachedComponent.h"
#include "lib/core/DebugEmpty.h"
#include "lib/ui/UIFocus.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Template.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vireo
{

class UIWindowManager : public CachedComponent
{
public:
    struct WindowInfo
    {
        std::string m_szWindowName;
        std::string m_szResourcePath;
        std::shared_ptr<Engine::Template> m_templateResource;
        Engine::Weak<Engine::SceneObject> m_objWindowInstance;
        bool m_bLoadFromAssetManager { false };

        const std::string& Name() const { return m_szWindowName; }
        bool IsValid() const;
        /// The live window; made from the template (loaded when needed) when `bCreate`.
        Engine::SceneObject* GetInstance(Engine::SceneObject* transParent, bool bCreate);
        /// Gives a loaded template back and forgets the instance (which stays with its parent).
        void Clear();

        static void Describe(Engine::RecordBuilder<WindowInfo>& record);
    };

    static constexpr const char* POPUP_ROOT_TRANSFORM_NAME = "Root_Popup";

    static void Describe(Engine::TypeBuilder<UIWindowManager>& type);

    Engine::Weak<Engine::SceneObject> m_transRootWindows;
    std::vector<WindowInfo> m_arrWindowInfos;
    /// Name -> index into m_arrWindowInfos, built when the manager is created.
    std::map<std::string, size_t> m_dicWindowInfos;
    static std::vector<Engine::Weak<UIWindowManager>> s_listManagers;

    template <typename T>
    static T* Open(const std::string& szWindowName)
    {
        for (UIWindowManager* manager : Managers())
            if (T* window = manager->OpenWindow<T>(szWindowName))
                return window;
        DebugEmpty::LogErrorFormat("UIWindowManager.Open<{1}>({0}) is failed. '{0}' is not exist window.", szWindowName,
                                   Engine::ComponentRegistry::TypeOf<T>().Name());
        return nullptr;
    }
    template <typename T>
    static T* Find(const std::string& szWindowName)
    {
        for (UIWindowManager* manager : Managers())
            if (Engine::SceneObject* instance = manager->GetWindowInstance(szWindowName, false))
                return instance->GetComponent<T>();
        DebugEmpty::LogErrorFormat("UIWindowManager.Find<{1}>({0}) is failed. '{0}' is not exist window.", szWindowName,
                                   Engine::ComponentRegistry::TypeOf<T>().Name());
        return nullptr;
    }
    static void Close(const std::string& szWindowName);
    static Engine::SceneObject* PopupRootTransform();

    WindowInfo* GetWindow(const std::string& szWindowName);
    Engine::SceneObject* GetWindowInstance(const std::string& szWindowName, bool bCreate = true);
    template <typename T>
    T* OpenWindow(const std::string& szWindowName)
    {
        Engine::SceneObject* instance = ShowWindow(szWindowName);
        return instance ? instance->GetComponent<T>() : nullptr;
    }
    bool CloseWindow(const std::string& szWindowName);

    /// The live managers, newest first.
    static std::vector<UIWindowManager*> Managers();

protected:
    void CreationStep() override;
    void DestructionStep() override;

private:
    Engine::SceneObject* ShowWindow(const std::string& szWindowName);
};

/// A window's behaviour tied to its focus window: it hears when it gains and loses the top.
class UIWindowComponent : public CachedComponent
{
public:
    Engine::Weak<UIFocusWindow> m_focusWindow;

    virtual void OnFocused() {}
    virtual void OnUnfocused() {}
    virtual void OpenWindow();
    virtual void EscapeWindow();
    virtual void CloseWindow();

    UIFocusWindow* focusWindow() const { return m_focusWindow.Get(); }
    bool isFocused() const;

protected:
    void CreationStep() override;
    void DestructionStep() override;

private:
    EventEx::On<> m_onFocused;
    EventEx::On<> m_onUnfocused;
};

} // namespace Vireo
