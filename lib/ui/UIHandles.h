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

struct UIHandlePopupYesNo
{
    Engine::Weak<Engine::SceneObject> m_objPopup;
    Engine::Weak<Engine::UIText> m_txtTitle;
    Engine::Weak<Engine::UIText> m_txtMessage;
    Engine::Weak<Engine::Button> m_btnOk;
    Engine::Weak<Engine::Button> m_btnCancel;

    /// Shows the popup with `szMessage`; OK closes it, then runs `onClickOk`. The cancel
    /// button keeps what the previous opening bound.
    void OpenPopup(const std::string& szMessage, UIAction onClickOk);
    /// The same, and cancel closes it, then runs `onClickCancel`.
    void OpenPopup(const std::string& szMessage, UIAction onClickOk, UIAction onClickCancel);
    void OpenPopup(const std::string& szTitle, const std::string& szMessage, UIAction onClickOk, UIAction onClickCancel);
    void ClosePopup();
    bool IsOpen() const;

    static void Describe(Engine::RecordBuilder<UIHandlePopupYesNo>& record);

private:
    void Bind(Engine::Button* button, UIAction callback);
};

} // namespace Vireo
