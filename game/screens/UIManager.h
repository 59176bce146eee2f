#pragma once
// The home scene's general UI keeper: the back key goes to the focus system, the title
// overlay shows at start, and the one-time notices follow each completed load in number order.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/AnimationPlayer.h"
#include "lib/core/EventEx.h"

#include <memory>
#include <string>
#include <vector>

namespace Plume
{

/// One one-time notice: its number, title and message keys and picture.
struct PopupDisposable
{
    int m_iNo { 0 };
    std::string m_szTitle;
    std::string m_szMessage;
    std::shared_ptr<Engine::Sprite> m_spriteImage;

    int popupNo() const { return m_iNo; }
    const std::string& title() const { return m_szTitle; }
    const std::string& message() const { return m_szMessage; }
    const std::shared_ptr<Engine::Sprite>& image() const { return m_spriteImage; }

    static void Describe(Engine::RecordBuilder<PopupDisposable>& record);
};

class UIManager : public Engine::Component
{
public:
    static constexpr const char* DISPOSABLE_POPUP_NAME = "Disposable";
    /// The first-run notice's message, and the one it gives way to when the account's counts
    /// came along instead of the start gift.
    static constexpr const char* WELCOME_MESSAGE = "NOTICE_WELCOME";
    /// Shown once at start when the data folder cannot be written.
    static constexpr const char* DATA_READ_ONLY_MESSAGE = "DATA_READ_ONLY";
    static constexpr const char* ACCOUNT_WELCOME_MESSAGE = "NOTICE_WELCOME_ACCOUNT";
    /// Shown once when the stored game cannot be read (the game plays on without saving).
    static constexpr const char* SAVE_UNREADABLE_MESSAGE = "SAVE_UNREADABLE";

    Engine::Weak<Engine::SceneObject> m_fakeTitle;
    std::vector<PopupDisposable> m_lstPopupDisposableData;
    int m_iCurrentDisposablePopupNo { 0 };
    bool m_toldSaveUnreadable { false };

    /// Shows the lowest-numbered notice above the stored notice counter, if any.
    void InitDisposablePopup();
    void ShowDisposablePopup(const PopupDisposable& popupData);
    void OnLoadComplete();
    void OnClickOkDisposablePopup();
    /// Says once that the stored game cannot be read, when the load found it so.
    void TellSaveUnreadable();
    /// The title overlay still covers the screen.
    bool IsTitleShowing() const;

    static void Describe(Engine::TypeBuilder<UIManager>& type);

protected:
    void CreationStep() override;
    void StartStep() override;
    void FrameStep() override;
    void DestructionStep() override;

private:
    Vireo::EventEx::On<> m_loadHandler;
};

} // namespace Plume

/// The title overlay: plays its animation player's default clip.
class FakeTitle : public Engine::Component
{
public:
    Engine::Weak<Engine::AnimationPlayer> anim;

    void Play();
    /// Takes the overlay away (bound to the clip's end in the scene).
    void Hide();

    static void Describe(Engine::TypeBuilder<FakeTitle>& type);

protected:
    void StartStep() override;
};
