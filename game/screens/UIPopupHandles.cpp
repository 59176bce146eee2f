/*
 * Opens the embedded yes/no and one-button popups by writing the text, showing the panel and
 * binding each button to the caller's action. The actions are bound anew at each opening, so a
 * popup can be reused for different questions.
 */
#include "game/screens/UIPopupHandles.h"

namespace Plume
{

void ReplaceClickListeners(Engine::Button* button, std::function<void()> action)
{
    if (!button)
        return;
    // Old listeners go first; otherwise a button set up twice would run the earlier action as
    // well.
    button->m_onClick.RemoveAllListeners();
    if (action)
        button->m_onClick.AddListener(std::move(action));
}

void UIHndPopupYesNo::OpenPopup(const std::string& szText, std::function<void()> onClickOk,
                                std::function<void()> onClickCancel)
{
    // The message label is optional; without it the popup still opens with its buttons bound.
    if (m_txtMessage)
        m_txtMessage->SetText(szText);
    Open(std::move(onClickOk), std::move(onClickCancel));
}

void UIHndPopupYesNo::Open(std::function<void()> onClickOk, std::function<void()> onClickCancel)
{
    Show();
    Bind(m_btnOk.Get(), std::move(onClickOk), Vireo::PopupClose::ByAction);
    Bind(m_btnCancel.Get(), std::move(onClickCancel), Vireo::PopupClose::ByAction);
}

void UIHndPopupYesNo::Describe(Engine::RecordBuilder<UIHndPopupYesNo>& record)
{
    DescribeParts(record);
    record.Field("m_btnCancel", &UIHndPopupYesNo::m_btnCancel);
}

void UIHndPopupOkay::OpenPopup(const std::string& szText, std::function<void()> onClickOk)
{
    if (m_txtMessage)
        m_txtMessage->SetText(szText);
    Show();
    Bind(m_btnOk.Get(), std::move(onClickOk), Vireo::PopupClose::ByAction);
}

void UIHndPopupOkay::Describe(Engine::RecordBuilder<UIHndPopupOkay>& record)
{
    DescribeParts(record);
}

} // namespace Plume
