#pragma once
// UI handles: plain records of widget references inside one window or popup template, filled
// by identifier (through TextEx) and bound to callbacks. Every bind first drops the button's
// earlier code listeners, so a handle can be filled again and again.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <functional>
#include <string>

namespace Vireo
{

/// A callback without arguments, as buttons take them.
using UIAction = std::function<void()>;

/// What a popup's buttons do about the popup when pressed.
enum class PopupClose
{
    /// Nothing: the bound action closes it (the screens' own popups).
    ByAction,
    /// It closes first, then the action runs and may open it again (the UI layer's popups).
    BeforeAction,
};

/// The parts every popup handle shares: its root, its message, its OK button and, for a
/// question, its cancel button; open means the root is active.
struct PopupHandle
{
    Engine::Weak<Engine::SceneObject> m_objPopup;
    Engine::Weak<Engine::UIText> m_txtMessage;
    Engine::Weak<Engine::Button> m_btnOk;

    void ClosePopup();
    bool IsOpen() const;

protected:
    void Show();
    /// Replaces `button`'s code listeners with `action`, closing the popup as `rule` says.
    void Bind(Engine::Button* button, UIAction action, PopupClose rule) const;
    /// The shared fields, for a handle's Describe.
    template <typename H>
    static void DescribeParts(Engine::RecordBuilder<H>& record)
    {
        record.Field("m_objPopup", static_cast<Engine::Weak<Engine::SceneObject> H::*>(&PopupHandle::m_objPopup))
            .Field("m_txtMessage", static_cast<Engine::Weak<Engine::UIText> H::*>(&PopupHandle::m_txtMessage))
            .Field("m_btnOk", static_cast<Engine::Weak<Engine::Button> H::*>(&PopupHandle::m_btnOk));
    }
};

struct UIHandleButton
{
    struct Setting
    {
        std::string text;
        UIAction callback;
    };

    Engine::Weak<Engine::UIText> m_txtButton;
    Engine::Weak<Engine::Button> m_btnOK;

    void InitUIHandle(const std::string& szButton, UIAction callback);
    void InitUIHandle(const Setting& setting) { InitUIHandle(setting.text, setting.callback); }
    void ClearUIHandle();

    static void Describe(Engine::RecordBuilder<UIHandleButton>& record);
};

struct UIHandlePopup
{
    struct Setting
    {
        std::string title;
        std::string message;
    };

    Engine::Weak<Engine::SceneObject> m_objPopup;
    Engine::Weak<Engine::UIText> m_txtTitle;
    Engine::Weak<Engine::UIText> m_txtMessage;

    void InitUIHandle(const std::string& szTitle, const std::string& szMessage);
    void InitUIHandle(const Setting& setting) { InitUIHandle(setting.title, setting.message); }
    void ClearUIHandle();
    void ShowPopup(bool bShow);

    static void Describe(Engine::RecordBuilder<UIHandlePopup>& record);
};

struct UIHandlePopupOk
{
    UIHandlePopup m_popup;
    UIHandleButton m_btnOk;

    void InitUIHandle(const std::string& szTitle, const std::string& szMessage, const std::string& szTextOk,
                      UIAction onClickOk);
    void ClearUIHandle();
    void ShowPopup(bool bShow) { m_popup.ShowPopup(bShow); }

    static void Describe(Engine::RecordBuilder<UIHandlePopupOk>& record);
};

struct UIHandlePopupYesNo : PopupHandle
{
    Engine::Weak<Engine::UIText> m_txtTitle;
    Engine::Weak<Engine::Button> m_btnCancel;

    /// Shows the popup with `szMessage`; OK closes it, then runs `onClickOk`. The cancel
    /// button keeps what the previous opening bound.
    void OpenPopup(const std::string& szMessage, UIAction onClickOk);
    /// The same, and cancel closes it, then runs `onClickCancel`.
    void OpenPopup(const std::string& szMessage, UIAction onClickOk, UIAction onClickCancel);
    void OpenPopup(const std::string& szTitle, const std::string& szMessage, UIAction onClickOk, UIAction onClickCancel);

    static void Describe(Engine::RecordBuilder<UIHandlePopupYesNo>& record);
};

} // namespace Vireo
