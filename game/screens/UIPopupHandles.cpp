/*
 * Fills, opens and hides two embedded popups whose widgets may each be unset. Opening binds the
 * caller's actions through ReplaceClickListeners, and closing just deactivates the popup object,
 * leaving the listeners bound until the next opening.
 */
#include "game/screens/UIPopupHandles.h"

namespace Plume
{

void ReplaceClickListeners(Engine::Button* button, std::function<void()> action)
{
    if (!button)
        return;
    // Old listeners go first; otherwise a popup opened twice would run the earlier caller's action
    // along with the new one. An empty action leaves the button with no code listener.
    button->m_onClick.RemoveAllListeners();
    if (action)
        button->m_onClick.AddListener(std::move(action));
}

void UIHndPopupYesNo::OpenPopup(const std::string& szText, std::function<void()> onClickOk,
                                std::function<void()> onClickCancel)
{
    if (m_txtMessage)
        m_txtMessage->SetText(szText);
    Open(std::move(onClickOk), std::move(onClickCancel));
}

// Leaves the message as it is, so callers with a fixed text can use it directly; OpenPopup writes
// the text and then comes through here.
void UIHndPopupYesNo::Open(std::function<void()> onClickOk, std::function<void()> onClickCancel)
{
    if (m_objPopup)
        m_objPopup->SetActive(true);
    ReplaceClickListeners(m_btnOk.Get(), std::move(onClickOk));
    ReplaceClickListeners(m_btnCancel.Get(), std::move(onClickCancel));
}

void UIHndPopupYesNo::ClosePopup()
{
    if (m_objPopup)
        m_objPopup->SetActive(false);
}

void UIHndPopupYesNo::Describe(Engine::RecordBuilder<UIHndPopupYesNo>& record)
{
    record.Field("m_objPopup", &UIHndPopupYesNo::m_objPopup)
        .Field("m_txtMessage", &UIHndPopupYesNo::m_txtMessage)
        .Field("m_btnOk", &UIHndPopupYesNo::m_btnOk)
        .Field("m_btnCancel", &UIHndPopupYesNo::m_btnCancel);
}

void UIHndPopupOkay::OpenPopup(const std::string& szText, std::function<void()> onClickOk)
{
    if (m_txtMessage)
        m_txtMessage->SetText(szText);
    if (m_objPopup)
        m_objPopup->SetActive(true);
    ReplaceClickListeners(m_btnOk.Get(), std::move(onClickOk));
}

void UIHndPopupOkay::ClosePopup()
{
    if (m_objPopup)
        m_objPopup->SetActive(false);
}

void UIHndPopupOkay::Describe(Engine::RecordBuilder<UIHndPopupOkay>& record)
{
    record.Field("m_objPopup", &UIHndPopupOkay::m_objPopup)
        .Field("m_txtMessage", &UIHndPopupOkay::m_txtMessage)
        .Field("m_btnOk", &UIHndPopupOkay::m_btnOk);
}

} // namespace Plume
