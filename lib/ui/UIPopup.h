#pragma once
// Popups. UIPopup / UIPopupSingle are made from a template and cached by popup name;
// UIPopupGlobal* live in the scene for good and are reached by a registry key ("YesNo",
// "Okay", "Disposable"); GlobalTopUI is the persistent top layer with the one-button popup
// and the busy indicator shown while work is pending.
#include "lib/core/EventEx.h"
#include "lib/lifetime/RegisteredComponent.h"
#include "lib/lifetime/SingletonComponent.h"
#include "lib/ui/UIHandles.h"
#include "lib/ui/UIWindowManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vireo
{

class UIPopup : public UIWindowComponent
{
public:
    static void Describe(Engine::TypeBuilder<UIPopup>& type);

    // The key of this popup in s_dicPopUp, set by InitPopup when the copy is registered; changing
    // it later would leave the entry behind on destruction.
    std::string m_szPopupName;
    UIHandlePopup m_uiPopup;
    // Holds weak handles, so the map does not keep popups alive and an entry can outlast its
    // popup. Check the result of Get() before using it.
    static std::map<std::string, Engine::Weak<UIPopup>> s_dicPopUp;

    bool isOpened() const;

    /// The registered popup of that name shown under `parent`, or a new copy of `templ`
    /// registered under it; null when there is none or it is not a T.
    template <typename T>
    static T* InitPopup(const Engine::Template& templ, const std::string& popupName, Engine::SceneObject* parent)
    {
        // The name may already belong to a popup of another class, in which case the cast yields
        // null. Capturing `templ` by reference is enough, because the lambda is called only before
        // InitPopupErased returns.
        return dynamic_cast<T*>(InitPopupErased(
            [&templ](Engine::SceneObject* at) { return Engine::Instantiate(templ, at); }, popupName, parent,
            [](Engine::SceneObject* copy) -> UIPopup* { return copy->GetComponent<T>(); }));
    }
    // The same for a template that is an object in the scene rather than a Template.
    template <typename T>
    static T* InitPopup(const Engine::SceneObject& templ, const std::string& popupName, Engine::SceneObject* parent)
    {
        return dynamic_cast<T*>(InitPopupErased(
            [&templ](Engine::SceneObject* at) { return Engine::Instantiate(templ, at); }, popupName, parent,
            [](Engine::SceneObject* copy) -> UIPopup* { return copy->GetComponent<T>(); }));
    }
    static bool IsPopupOpened(const std::string& popupName);
    static void ClosePopup(const std::string& popupName);
    static void ClearPopup();

    void ClosePopup();
    // Called by ClosePopup() after hiding. An override replaces this version, so it must empty
    // m_uiPopup as well as its own widgets.
    virtual void Clear();

protected:
    void DestructionStep() override;

private:
    // Not a template, so the lookup and registration exist once for every T. `copy` may return
    // null, which ends the call with null; `take` returns null when the copy lacks the wanted
    // component.
    static UIPopup* InitPopupErased(const std::function<Engine::SceneObject*(Engine::SceneObject*)>& copy,
                                    const std::string& popupName, Engine::SceneObject* parent,
                                    const std::function<UIPopup*(Engine::SceneObject*)>& take);
};

class UIPopupSingle : public UIPopup
{
public:
    static void Describe(Engine::TypeBuilder<UIPopupSingle>& type);

    UIHandleButton m_uiButton;

    template <typename Templ>
    static UIPopupSingle* CreatePopup(const Templ& templ, Engine::SceneObject* parent, const std::string& popupName,
                                      const std::string& title, const std::string& message, EventEx::On<> onClickOk)
    {
        return CreatePopup(templ, parent, popupName, title, message, "OK", std::move(onClickOk));
    }
    // The texts and callback are set on a reused popup as well as on a new copy, so a second call
    // with the same name replaces what the first one showed.
    template <typename Templ>
    static UIPopupSingle* CreatePopup(const Templ& templ, Engine::SceneObject* parent, const std::string& popupName,
                                      const std::string& title, const std::string& message,
                                      const std::string& btnOkText, EventEx::On<> onClickOk)
    {
        UIPopupSingle* popup = InitPopup<UIPopupSingle>(templ, popupName, parent);
        if (popup)
            popup->InitPopupSingle(title, message, btnOkText, std::move(onClickOk));
        return popup;
    }

    void InitPopupSingle(const std::string& szTitle, const std::string& szMessage, const std::string& szButton,
                         EventEx::On<> callback);
    void OnClickOK(const EventEx::On<>& onClickOk);
    void Clear() override;
};

class UIPopupGlobal : public RegisteredComponent
{
public:
    static void Describe(Engine::TypeBuilder<UIPopupGlobal>& type);

    std::string m_popupName;
    // The registry key is the name set in the scene, and GetPopup must be given the same string.
    std::string BehaviourKey() const override { return m_popupName; }

    // Pure virtual so that the ShowPopup template can open any global popup type with just a
    // message and an OK action.
    virtual void OpenPopup(const std::string& szMessage, UIAction onClickOk) = 0;
    virtual void ClosePopup() = 0;

    template <typename T>
    static T* GetPopup(const std::string& popupName)
    {
        return GetCachedBehaviour<T>(popupName);
    }
    // Derived classes that declare their own ShowPopup hide this one, so calls through them see
    // only their overloads.
    template <typename T>
    static T* ShowPopup(const std::string& popupName, const std::string& szMessage, UIAction onClickOk)
    {
        T* popup = GetPopup<T>(popupName);
        if (popup)
            popup->OpenPopup(szMessage, std::move(onClickOk));
        return popup;
    }
};

/// The picture a global popup shows for one message.
struct PopupPicture
{
    std::string m_szMessage;
    std::shared_ptr<Engine::Sprite> m_sprite;

    static void Describe(Engine::RecordBuilder<PopupPicture>& record);
};

class UIPopupGlobalYesNo : public UIPopupGlobal
{
public:
    static void Describe(Engine::TypeBuilder<UIPopupGlobalYesNo>& type);

    UIHandlePopupYesNo m_handle;
    /// Optional: the picture over the message, chosen by the message's key from
    /// m_lstPicture, else m_spriteDefault; hidden when there is neither.
    Engine::Weak<Engine::UIImage> m_imgPopup;
    std::shared_ptr<Engine::Sprite> m_spriteDefault;
    std::vector<PopupPicture> m_lstPicture;
    /// Optional: an item's preview shown instead of the picture (OpenItemQuestion); its
    /// parent (the tile) is shown with it.
    Engine::Weak<Engine::UIImage> m_imgItem;
    /// Optional: the card (and its shadow), shortened to a short message from the height it
    /// has in the scene, so a one-line notice leaves no empty band above its buttons.
    Engine::Weak<Engine::UIRect> m_rectPanel;
    Engine::Weak<Engine::UIRect> m_rectShadow;

    static UIPopupGlobalYesNo* ShowPopup(const std::string& popupName, const std::string& szTitle,
                                         const std::string& szMessage, UIAction onClickOk,
                                         UIAction onClickCancel = nullptr);
    static UIPopupGlobalYesNo* ShowPopup(const std::string& popupName, const std::string& szMessage,
                                         UIAction onClickOk, UIAction onClickCancel = nullptr);
    /// A notice without actions: ShowPopup("Okay", "DYE_FINISHED", nullptr, nullptr).
    static UIPopupGlobalYesNo* ShowPopup(const std::string& popupName, const std::string& szMessage, std::nullptr_t,
                                         UIAction onClickCancel = nullptr)
    {
        // A literal nullptr converts to std::string as readily as to UIAction, which would make
        // the call ambiguous; the exact std::nullptr_t match settles it. Passing a real UIAction
        // on selects the overload above instead of this one again.
        return ShowPopup(popupName, szMessage, UIAction(), std::move(onClickCancel));
    }

    void OpenPopup(const std::string& szTitle, const std::string& szMessage, UIAction onClickOk,
                   UIAction onClickCancel);
    void OpenPopup(const std::string& szMessage, UIAction onClickOk, UIAction onClickCancel);
    void OpenPopup(const std::string& szMessage, UIAction onClickOk) override;
    /// A question about one item: its preview in place of the message's picture.
    static UIPopupGlobalYesNo* ShowItemQuestion(const std::string& popupName, const std::string& szMessage,
                                                std::shared_ptr<Engine::Sprite> spriteItem, UIAction onClickOk,
                                                UIAction onClickCancel = nullptr);
    /// Shows `szMessage` with no action bound (a script's or a scene's notice).
    void OpenNotice(const std::string& szMessage) { OpenPopup(szMessage, UIAction(), UIAction()); }
    void ClosePopup() override { m_handle.ClosePopup(); }
    bool IsOpen() const { return m_handle.IsOpen(); }

    /// The picture shown for `szMessage` (null: none).
    std::shared_ptr<Engine::Sprite> PictureFor(const std::string& szMessage) const;

    /// The card's height in the scene (0: not read yet).
    float FullHeight() const { return m_fFullHeight; }

private:
    void ShowPicture(const std::string& szMessage, std::shared_ptr<Engine::Sprite> spriteItem = nullptr);
    /// Shortens the card to the message now shown (the full height when it cannot be measured).
    void FitToMessage();

    float m_fFullHeight { 0 };
    float m_fShadowFullHeight { 0 };
};

class UIPopupGlobalImage : public UIPopupGlobal
{
public:
    static void Describe(Engine::TypeBuilder<UIPopupGlobalImage>& type);

    UIHandlePopupYesNo m_handle;
    Engine::Weak<Engine::UIImage> m_imgPopup;

    static UIPopupGlobalImage* ShowPopup(const std::string& popupName, const std::string& szTitle,
                                         const std::string& szMessage, std::shared_ptr<Engine::Sprite> spriteImage,
                                         UIAction onClickOk, UIAction onClickCancel = nullptr);

    void OpenPopup(const std::string& szTitle, const std::string& szMessage, std::shared_ptr<Engine::Sprite> spriteImage,
                   UIAction onClickOk, UIAction onClickCancel);
    // Changes neither picture, title nor cancel button; those stay from the previous opening.
    void OpenPopup(const std::string& szMessage, UIAction onClickOk) override;
    void ClosePopup() override { m_handle.ClosePopup(); }
    bool IsOpen() const { return m_handle.IsOpen(); }
};

class GlobalTopUI : public SingletonComponent<GlobalTopUI>
{
public:
    static void Describe(Engine::TypeBuilder<GlobalTopUI>& type);

    static constexpr const char* DEFAULT_OK_POPUP_NAME = "defaultOkPopup";
    static constexpr const char* DEFAULT_YES_NO_POPUP_NAME = "defaultYesNoPopup";

    Engine::Weak<Engine::SceneObject> objIndicator;
    // The indicator's last known state; switching the indicator elsewhere without updating this
    // would put FixedStep out of step with it.
    bool isIndicating { false };
    Engine::Weak<Engine::SceneObject> transformParentPanel;
    /// The one-button popup; must carry a UIPopupSingle.
    std::shared_ptr<Engine::Template> templateOkPopup;

    // Sum of the pending amounts, never negative through IncWaiting and DecWaiting. Being static,
    // it can be changed before a GlobalTopUI exists.
    static int s_waitingCount;
    // Names that have raised the counter and not yet been released. The amount is not stored with
    // the name, so DecWaiting must be given the same amount as IncWaiting.
    static std::set<std::string> s_waitingSet;

    static bool isWaiting() { return s_waitingCount > 0; }
    static void IncWaiting(int amount = 1, const std::string& name = {});
    static void DecWaiting(int amount = 1, const std::string& name = {});

    void OpenOkPopUp(const std::string& popupName, const std::string& title, const std::string& szContext,
                     EventEx::On<> OnOkClickEvent, bool bForceShowOnTopUI = false);
    void OpenOkPopUp(const std::string& szContext, EventEx::On<> OkBtnFunc, bool bForceShowOnTopUI = false);
    void CloseOkPopup();
    void CloseYesNoPopup();

protected:
    void StartStep() override;
    void FixedStep() override;
    void OnQuit() override;
};

} // namespace Vireo
