/*
 * Keeps two buttons and the keyboard shortcuts in step with the user manager's undo history.
 * Clicks and keys take the same path: a request to UserManager, then Refresh, which reads back
 * what can still be done. Refresh also runs on the history event, on enable and every frame.
 */
#include "game/screens/UIHistoryButtons.h"

#include "game/state/UserManager.h"
#include "platform/ui/Input.h"

namespace Plume
{

void UIHistoryButtons::Describe(Engine::TypeBuilder<UIHistoryButtons>& type)
{
    type.Name("Plume.UIHistoryButtons")
        .Field("m_btnUndo", &UIHistoryButtons::m_btnUndo)
        .Field("m_btnRedo", &UIHistoryButtons::m_btnRedo)
        .Operation("OnClickUndo", &UIHistoryButtons::OnClickUndo)
        .Operation("OnClickRedo", &UIHistoryButtons::OnClickRedo);
}

void UIHistoryButtons::StartStep()
{
    // The handler is kept in a member because DestructionStep needs the same one to take it off
    // the static event, which outlives this component.
    m_onHistory = Vireo::EventEx::On<>(this, &UIHistoryButtons::Refresh);
    Vireo::EventEx::Combine(UserManager::onCharacterHistory, m_onHistory);
    Refresh();
}

void UIHistoryButtons::DestructionStep() { Vireo::EventEx::Remove(UserManager::onCharacterHistory, m_onHistory); }

void UIHistoryButtons::FrameStep()
{
    if (Engine::EditKeys::WasPressedThisFrame(Engine::EditShortcut::Undo))
        OnClickUndo();
    if (Engine::EditKeys::WasPressedThisFrame(Engine::EditShortcut::Redo))
        OnClickRedo();
    // A step is recorded at the end of a frame without an event of its own for the first one.
    Refresh();
}

void UIHistoryButtons::OnClickUndo()
{
    UserManager::RequestUndo();
    Refresh();
}

void UIHistoryButtons::OnClickRedo()
{
    UserManager::RequestRedo();
    Refresh();
}

// Only sets whether the buttons can be pressed; a button that is not bound is skipped.
void UIHistoryButtons::Refresh()
{
    if (Engine::Button* undo = m_btnUndo.Get())
        undo->m_interactable = UserManager::CanUndo();
    if (Engine::Button* redo = m_btnRedo.Get())
        redo->m_interactable = UserManager::CanRedo();
}

} // namespace Plume
