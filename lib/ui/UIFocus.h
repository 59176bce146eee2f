#pragma once
// Which piece of UI is on top. Focus windows: a window becomes focused when it is opened or
// shown with nothing active drawn above it; when the focused window closes, the one below it
// in the stack gets the focus back. Focus objects: the back key goes to the most recently
// enabled one that handles it.
#include "lib/lifetime/CachedComponent.h"
#include "lib/core/EventEx.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/scene/EventList.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace Vireo
{

class UIFocusWindow : public CachedComponent
{
public:
    static void Describe(Engine::TypeBuilder<UIFocusWindow>& type);

    EventEx::On<> onFocused;
    EventEx::On<> onUnfocused;
    bool m_bCloseAll { true };

    static EventEx::On<UIFocusWindow*> onWindowFocused;
    static EventEx::On<UIFocusWindow*> onWindowUnfocused;
    /// The focus stack; index 0 is the focused window.
    static std::vector<Engine::Weak<UIFocusWindow>> s_lstFocusedUI;

    static UIFocusWindow* GetFocusedWindow();
    bool isFocused() const;
    /// To the end of the sibling order and shown (focused once shown).
    void OpenWindow();
    void CloseWindow();
    static void CloseAllWindow();
    static void ClearFocusedUI();
    static void OnFocusedWindow(UIFocusWindow* focusedWindow);
    static void OnClosedWindow(UIFocusWindow* closedWindow);
    void OnFocused();
    void OnUnfocused();
    /// True when nothing active is drawn above this window (it moves to the end then).
    bool MakeLastSiblingIfFocused();

protected:
    void EnableStep() override;
    void DisableStep() override;
    void DestructionStep() override;
};

class UIFocusObject : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIFocusObject>& type);

    /// Run on a back-key press. A focus object from a scene always carries it (possibly without
    /// calls), so it takes every press that reaches it; code may clear `m_hasEscapeKey`.
    Engine::EventList onEscapeKey;
    bool m_hasEscapeKey { true };
    Engine::Weak<Engine::Button> onEscapeButton;

    static std::vector<Engine::Weak<UIFocusObject>> s_lstFocusedUI;

    static bool ProcessEscapeObjects();
    bool ProcessEscape();
    static UIFocusObject* GetFocusedObject();
    static void OnFocusedObject(UIFocusObject* focusObject);
    static void RemoveFocusedObject(UIFocusObject* focusObject);
    static void ClearFocusedObjects();

protected:
    void EnableStep() override { OnFocusedObject(this); }
    void DisableStep() override { RemoveFocusedObject(this); }
    void DestructionStep() override { RemoveFocusedObject(this); }
};

} // namespace Vireo
