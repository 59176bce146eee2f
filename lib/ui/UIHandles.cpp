/*
 * Puts texts and callbacks into the widgets of button and popup records, and takes them out again.
 * The composite OK popup hands its work to its popup and button parts, while the yes/no popup
 * shows its root, sets the message and binds its buttons through the shared Bind(). Widgets are
 * held weakly and looked up at each use; a missing button or root is skipped.
 */
#include "lib/ui/UIHandles.h"

#include "lib/localisation/UILocalizedText.h"

namespace Vireo
{

void UIHandleButton::Describe(Engine::RecordBuilder<UIHandleButton>& record)
{
    record.Field("m_txtButton", &UIHandleButton::m_txtButton).Field("m_btnOK", &UIHandleButton::m_btnOK);
}

// An empty callback leaves the button with no code listener, so a press no longer reaches an
// earlier caller.
void UIHandleButton::InitUIHandle(const std::string& szButton, UIAction callback)
{
    TextEx::SetLocalizedText(m_txtButton.Get(), szButton);
    if (Engine::Button* button = m_btnOK.Get())
    {
        button->m_onClick.RemoveAllListeners();
        if (callback)
            button->m_onClick.AddListener(std::move(callback));
    }
}

void UIHandleButton::ClearUIHandle()
{
    TextEx::ClearText(m_txtButton.Get());
    if (Engine::Button* button = m_btnOK.Get())
        button->m_onClick.RemoveAllListeners();
}

void UIHandlePopup::Describe(Engine::RecordBuilder<UIHandlePopup>& record)
{
    record.Field("m_objPopup", &UIHandlePopup::m_objPopup)
        .Field("m_txtTitle", &UIHandlePopup::m_txtTitle)
        .Field("m_txtMessage", &UIHandlePopup::m_txtMessage);
}

void UIHandlePopup::InitUIHandle(const std::string& szTitle, const std::string& szMessage)
{
    TextEx::SetLocalizedText(m_txtTitle.Get(), szTitle);
    TextEx::SetLocalizedText(m_txtMessage.Get(), szMessage);
}

void UIHandlePopup::ClearUIHandle()
{
    TextEx::ClearText(m_txtTitle.Get());
    TextEx::ClearText(m_txtMessage.Get());
}

void UIHandlePopup::ShowPopup(bool bShow)
{
    if (Engine::SceneObject* root = m_objPopup.Get())
        root->SetActive(bShow);
}

void UIHandlePopupOk::Describe(Engine::RecordBuilder<UIHandlePopupOk>& record)
{
    record.Field("m_popup", &UIHandlePopupOk::m_popup).Field("m_btnOk", &UIHandlePopupOk::m_btnOk);
}

// Fills the parts without showing anything; ShowPopup() does that separately.
void UIHandlePopupOk::InitUIHandle(const std::string& szTitle, const std::string& szMessage,
                                   const std::string& szTextOk, UIAction onClickOk)
{
    m_popup.InitUIHandle(szTitle, szMessage);
    m_btnOk.InitUIHandle(szTextOk, std::move(onClickOk));
}

void UIHandlePopupOk::ClearUIHandle()
{
    m_popup.ClearUIHandle();
    m_btnOk.ClearUIHandle();
}

void PopupHandle::Show()
{
    if (Engine::SceneObject* root = m_objPopup.Get())
        root->SetActive(true);
}

void PopupHandle::ClosePopup()
{
    if (Engine::SceneObject* root = m_objPopup.Get())
        root->SetActive(false);
}

// A popup whose root is gone counts as closed. Only the root's own active flag is read.
bool PopupHandle::IsOpen() const
{
    Engine::SceneObject* root = m_objPopup.Get();
    return root && root->IsActiveSelf();
}

// With BeforeAction the button closes the popup even when `action` is empty; with ByAction an
// empty action leaves it without code listeners.
void PopupHandle::Bind(Engine::Button* button, UIAction action, PopupClose rule) const
{
    if (!button)
        return;
    // Without this, a button bound on two openings would run both actions on one press.
    button->m_onClick.RemoveAllListeners();
    // The closing listener comes first: the popup is hidden when the caller's action runs,
    // so the action may open it again with new texts.
    if (rule == PopupClose::BeforeAction)
        button->m_onClick.AddListener([root = m_objPopup] {
            // `root` is a weak copy held by the listener, so a press does not depend on this
            // record and does nothing to a destroyed popup.
            if (Engine::SceneObject* object = root.Get())
                object->SetActive(false);
        });
    if (action)
        button->m_onClick.AddListener(std::move(action));
}

void UIHandlePopupYesNo::Describe(Engine::RecordBuilder<UIHandlePopupYesNo>& record)
{
    // Adds the root, message and OK button inherited from PopupHandle; only the two fields below
    // are this record's own.
    DescribeParts(record);
    record.Field("m_txtTitle", &UIHandlePopupYesNo::m_txtTitle).Field("m_btnCancel", &UIHandlePopupYesNo::m_btnCancel);
}

void UIHandlePopupYesNo::OpenPopup(const std::string& szMessage, UIAction onClickOk)
{
    Show();
    TextEx::SetLocalizedText(m_txtMessage.Get(), szMessage);
    Bind(m_btnOk.Get(), std::move(onClickOk), PopupClose::BeforeAction);
}

void UIHandlePopupYesNo::OpenPopup(const std::string& szMessage, UIAction onClickOk, UIAction onClickCancel)
{
    // Shows the popup and binds OK; only the cancel button is left to do here.
    OpenPopup(szMessage, std::move(onClickOk));
    Bind(m_btnCancel.Get(), std::move(onClickCancel), PopupClose::BeforeAction);
}

void UIHandlePopupYesNo::OpenPopup(const std::string& szTitle, const std::string& szMessage, UIAction onClickOk,
                                   UIAction onClickCancel)
{
    // The shorter overloads do not touch the title, so a title set here stays until another call
    // with a title replaces it.
    TextEx::SetLocalizedText(m_txtTitle.Get(), szTitle);
    OpenPopup(szMessage, std::move(onClickOk), std::move(onClickCancel));
}

} // namespace Vireo
