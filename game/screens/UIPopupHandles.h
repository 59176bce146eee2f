#pragma once
// The two small popups the game screens embed in their own panels: a yes/no question and a
// one-button notice. They never close themselves; the bound actions do.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <functional>
#include <string>

namespace Plume
{

struct UIHndPopupYesNo
{
    Engine::Weak<Engine::SceneObject> m_objPopup;
    Engine::Weak<Engine::UIText> m_txtMessage;
    Engine::Weak<Engine::Button> m_btnOk;
    Engine::Weak<Engine::Button> m_btnCancel;

    /// Writes `szText` as it stands (no lookup), then opens with the two actions.
    void OpenPopup(const std::string& szText, std::function<void()> onClickOk, std::function<void()> onClickCancel);
    /// Shows the popup; each button's code listeners are replaced by its action.
    void Open(std::function<void()> onClickOk, std::function<void()> onClickCancel);
    void ClosePopup();
    bool IsOpened() const { return m_objPopup && m_objPopup->IsActiveSelf(); }

    static void Describe(Engine::RecordBuilder<UIHndPopupYesNo>& record);
};

struct UIHndPopupOkay
{
    Engine::Weak<Engine::SceneObject> m_objPopup;
    Engine::Weak<Engine::UIText> m_txtMessage;
    Engine::Weak<Engine::Button> m_btnOk;

    void OpenPopup(const std::string& szText, std::function<void()> onClickOk);
    void ClosePopup();
    bool IsOpened() const { return m_objPopup && m_objPopup->IsActiveSelf(); }

    static void Describe(Engine::RecordBuilder<UIHndPopupOkay>& record);
};

/// Replaces a button's code listeners with `action` (none: only removes them).
void ReplaceClickListeners(Engine::Button* button, std::function<void()> action);

} // namespace Plume
