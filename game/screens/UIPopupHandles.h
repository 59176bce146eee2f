#pragma once
// The two small popups the game screens embed in their own panels: a yes/no question and a
// one-button notice, of the UI layer's popup-handle family. They never close themselves; the
// bound actions do (PopupClose::ByAction).
#include "lib/ui/UIHandles.h"

#include <functional>
#include <string>

namespace Plume
{

struct UIHndPopupYesNo : Vireo::PopupHandle
{
    Engine::Weak<Engine::Button> m_btnCancel;

    /// Writes `szText` as it stands (no lookup), then opens with the two actions.
    void OpenPopup(const std::string& szText, std::function<void()> onClickOk, std::function<void()> onClickCancel);
    /// Shows the popup; each button's code listeners are replaced by its action.
    void Open(std::function<void()> onClickOk, std::function<void()> onClickCancel);

    static void Describe(Engine::RecordBuilder<UIHndPopupYesNo>& record);
};

struct UIHndPopupOkay : Vireo::PopupHandle
{
    void OpenPopup(const std::string& szText, std::function<void()> onClickOk);

    static void Describe(Engine::RecordBuilder<UIHndPopupOkay>& record);
};

/// Replaces a button's code listeners with `action` (none: only removes them).
void ReplaceClickListeners(Engine::Button* button, std::function<void()> action);

} // namespace Plume
