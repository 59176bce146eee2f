/*
 * Keeps two stacks of weak references, one of windows and one of back-key objects, with the most
 * recent entry at the front. Windows enter and leave through their enable, disable and destruction
 * steps, and each change of the front window raises unfocus events on the old one before focus
 * events on the new one. Objects are stacked without events, and a back-key press walks them from
 * the front until one handles it. Entries can die in place, so lookups drop dead ones first.
 */
#include "lib/ui/UIFocus.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Vireo
{

EventEx::On<UIFocusWindow*> UIFocusWindow::onWindowFocused;
EventEx::On<UIFocusWindow*> UIFocusWindow::onWindowUnfocused;
std::vector<Engine::Weak<UIFocusWindow>> UIFocusWindow::s_lstFocusedUI;
std::vector<Engine::Weak<UIFocusObject>> UIFocusObject::s_lstFocusedUI;

namespace
{

// The stacks and global listeners are statics that outlive a scene, so the hook empties them on a
// reset; the constant's initialiser registers it during static initialisation.
const bool s_UIFocusResetRegistered = [] {
    Engine::AddResetHook([] {
        UIFocusWindow::s_lstFocusedUI.clear();
        UIFocusWindow::onWindowFocused = nullptr;
        UIFocusWindow::onWindowUnfocused = nullptr;
        UIFocusObject::s_lstFocusedUI.clear();
    });
    return true;
}();

template <typename T>
void Prune(std::vector<Engine::Weak<T>>& stack)
{
    std::erase_if(stack, [](const Engine::Weak<T>& weak) { return !weak; });
}

// Dead entries go along with `item`; the order of the remaining ones is kept.
template <typename T>
void Erase(std::vector<Engine::Weak<T>>& stack, T* item)
{
    std::erase_if(stack, [item](const Engine::Weak<T>& weak) { return !weak || weak.Get() == item; });
}

} // namespace

void UIFocusWindow::Describe(Engine::TypeBuilder<UIFocusWindow>& type)
{
    type.Name("Vireo.UIFocusWindow")
        .Field("m_bCloseAll", &UIFocusWindow::m_bCloseAll)
        .Operation("OpenWindow", &UIFocusWindow::OpenWindow)
        .Operation("CloseWindow", &UIFocusWindow::CloseWindow);
}

// Prunes the shared stack as it reads, so even the const isFocused() can shorten it.
UIFocusWindow* UIFocusWindow::GetFocusedWindow()
{
    Prune(s_lstFocusedUI);
    return s_lstFocusedUI.empty() ? nullptr : s_lstFocusedUI.front().Get();
}

bool UIFocusWindow::isFocused() const { return GetFocusedWindow() == this; }

// The move to the end comes first because EnableStep() gives focus only when no active sibling
// follows. An already active window is focused directly instead.
void UIFocusWindow::OpenWindow()
{
    Engine::SceneObject* object = sceneObject();
    object->SetAsLastSibling();
    if (object->IsActiveSelf())
        OnFocusedWindow(this);
    else
        object->SetActive(true);
}

void UIFocusWindow::CloseWindow() { sceneObject()->SetActive(false); }

void UIFocusWindow::CloseAllWindow()
{
    // Closing a window edits the stack through DisableStep(), so the loop walks a copy and checks
    // again that each entry is still alive.
    auto copy = s_lstFocusedUI;
    for (const auto& weak : copy)
        if (UIFocusWindow* window = weak.Get(); window && window->m_bCloseAll)
            window->CloseWindow();
}

// Raises no unfocus events.
void UIFocusWindow::ClearFocusedUI() { s_lstFocusedUI.clear(); }

// Brings a window to the front: with [A, B, C], focusing C gives [C, A, B], then A is unfocused
// and C focused. Focusing the front window again does nothing.
void UIFocusWindow::OnFocusedWindow(UIFocusWindow* focusedWindow)
{
    if (!focusedWindow)
        return;
    UIFocusWindow* previous = GetFocusedWindow();
    if (previous == focusedWindow)
        return;
    Erase(s_lstFocusedUI, focusedWindow);
    s_lstFocusedUI.insert(s_lstFocusedUI.begin(), Engine::Weak<UIFocusWindow>(focusedWindow));
    // Listeners of the unfocus events may destroy the new window, so it is looked up again before
    // its own events.
    Engine::Weak<UIFocusWindow> focused(focusedWindow);
    if (previous)
        previous->OnUnfocused();
    if (UIFocusWindow* window = focused.Get())
        window->OnFocused();
}

void UIFocusWindow::OnClosedWindow(UIFocusWindow* closedWindow)
{
    if (!closedWindow)
        return;
    // Read before the erase, since afterwards the front is already the next window. Closing a
    // window further down raises no events.
    UIFocusWindow* focused = GetFocusedWindow();
    Erase(s_lstFocusedUI, closedWindow);
    if (focused != closedWindow)
        return;
    closedWindow->OnUnfocused();
    if (UIFocusWindow* next = GetFocusedWindow())
        next->OnFocused();
}

void UIFocusWindow::OnFocused()
{
    onFocused.Invoke();
    onWindowFocused.Invoke(this);
}

void UIFocusWindow::OnUnfocused()
{
    onUnfocused.Invoke();
    onWindowUnfocused.Invoke(this);
}

// With siblings [W, X, Y], W moves to the end if X and Y are both inactive; if either is active
// the order stays and the answer is false.
bool UIFocusWindow::MakeLastSiblingIfFocused()
{
    Engine::SceneObject* object = sceneObject();
    Engine::SceneObject* parent = object->GetParent();
    if (!parent)
        return true;
    int index = object->GetSiblingIndex();
    bool later = false;
    for (size_t i = size_t(index) + 1; i < parent->GetChildCount(); ++i)
    {
        later = true;
        if (parent->GetChild(i)->IsActiveSelf())
            return false;
    }
    if (later)
        object->SetAsLastSibling();
    return true;
}

// A window enabled below an active sibling stays out of the stack, so it does not inherit the
// focus when that sibling closes.
void UIFocusWindow::EnableStep()
{
    if (MakeLastSiblingIfFocused())
        OnFocusedWindow(this);
}

void UIFocusWindow::DisableStep() { OnClosedWindow(this); }

void UIFocusWindow::DestructionStep() { Erase(s_lstFocusedUI, this); }

// ---- UIFocusObject

void UIFocusObject::Describe(Engine::TypeBuilder<UIFocusObject>& type)
{
    type.Name("Vireo.UIFocusObject")
        .Field("onEscapeKey", &UIFocusObject::onEscapeKey)
        .Field("m_hasEscapeKey", &UIFocusObject::m_hasEscapeKey)
        .Field("onEscapeButton", &UIFocusObject::onEscapeButton);
}

// Handlers may enable or disable focus objects, which edits the stack, hence the copy.
bool UIFocusObject::ProcessEscapeObjects()
{
    auto copy = s_lstFocusedUI;
    for (const auto& weak : copy)
        if (UIFocusObject* object = weak.Get())
            if (object->ProcessEscape())
                return true;
    return false;
}

bool UIFocusObject::ProcessEscape()
{
    bool handled = false;
    Engine::Weak<UIFocusObject> self(this);
    if (m_hasEscapeKey)
    {
        onEscapeKey.Raise();
        handled = true;
    }
    // The escape calls may have destroyed this object; its button field must not be read then.
    if (!self)
        return handled;
    if (Engine::Button* button = onEscapeButton.Get())
    {
        button->m_onClick.Raise();
        handled = true;
    }
    return handled;
}

UIFocusObject* UIFocusObject::GetFocusedObject()
{
    Prune(s_lstFocusedUI);
    return s_lstFocusedUI.empty() ? nullptr : s_lstFocusedUI.front().Get();
}

void UIFocusObject::OnFocusedObject(UIFocusObject* focusObject)
{
    if (!focusObject)
        return;
    Erase(s_lstFocusedUI, focusObject);
    s_lstFocusedUI.insert(s_lstFocusedUI.begin(), Engine::Weak<UIFocusObject>(focusObject));
}

void UIFocusObject::RemoveFocusedObject(UIFocusObject* focusObject) { Erase(s_lstFocusedUI, focusObject); }

void UIFocusObject::ClearFocusedObjects() { s_lstFocusedUI.clear(); }

} // namespace Vireo
