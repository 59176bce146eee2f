#include "game/screens/UIManager.h"

#include "game/screens/ScreenLinks.h"
#include "game/state/UserManager.h"
#include "platform/system/AppFolders.h"
#include "platform/ui/Input.h"

#include <algorithm>

namespace Plume
{

void PopupDisposable::Describe(Engine::RecordBuilder<PopupDisposable>& record)
{
    record.Field("m_iNo", &PopupDisposable::m_iNo)
        .Field("m_szTitle", &PopupDisposable::m_szTitle)
        .Field("m_szMessage", &PopupDisposable::m_szMessage)
        .Field("m_spriteImage", &PopupDisposable::m_spriteImage);
}

void UIManager::InitDisposablePopup()
{
    // Sorting pointers leaves the scene's list in its own order. With the counter at 2 and notices
    // 5, 1, 3, notice 3 is shown first, then 5. If two share a number, the one earlier in the list
    // is shown, and confirming it rules out the other.
    std::vector<const PopupDisposable*> ordered;
    for (const PopupDisposable& popup : m_lstPopupDisposableData)
        ordered.push_back(&popup);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const PopupDisposable* a, const PopupDisposable* b) { return a->m_iNo < b->m_iNo; });
    const int checked = UserManager::userPopupCheckNo().Value();
    for (const PopupDisposable* popup : ordered)
        if (popup->m_iNo > checked)
        {
            // A copy: the confirm may re-enter and the list is the scene's.
            ShowDisposablePopup(PopupDisposable(*popup));
            return;
        }
}

void UIManager::ShowDisposablePopup(const PopupDisposable& popupData)
{
    m_iCurrentDisposablePopupNo = popupData.m_iNo;
    // On a further device of an account the start gift was not given: the account's counts
    // came along, and the welcome says so.
    const std::string& message = popupData.m_szMessage == WELCOME_MESSAGE && UserManager::firstRunGrantVoided()
                                     ? std::string(ACCOUNT_WELCOME_MESSAGE)
                                     : popupData.m_szMessage;
    Engine::Weak<UIManager> self(this);
    auto confirm = [self] {
        if (self)
            self->OnClickOkDisposablePopup();
    };
    // The notice has one answer: closing it (its cross or the back key) confirms it too, so
    // the notices after it still follow and it is not shown again.
    ScreenLinks::ShowImage(DISPOSABLE_POPUP_NAME, popupData.m_szTitle, message, popupData.m_spriteImage, confirm, confirm);
}

void UIManager::OnLoadComplete()
{
    TellSaveUnreadable();
    InitDisposablePopup();
}

void UIManager::TellSaveUnreadable()
{
    if (m_toldSaveUnreadable || UserManager::saveUnreadable().empty())
        return;
    m_toldSaveUnreadable = true;
    ScreenLinks::ShowOkay("Okay", SAVE_UNREADABLE_MESSAGE);
}

namespace
{
/// The overlay that plays the title (it hides itself when done); none once it is hidden.
FakeTitle* ShowingTitle(Engine::SceneObject* title)
{
    FakeTitle* overlay = title ? title->GetComponentInChildren<FakeTitle>() : nullptr;
    return overlay && overlay->GetSceneObject()->IsActiveInHierarchy() ? overlay : nullptr;
}
} // namespace

bool UIManager::IsTitleShowing() const { return ShowingTitle(m_fakeTitle.Get()) != nullptr; }

void UIManager::OnClickOkDisposablePopup()
{
    // A notice counts as seen only once it has been on screen, not while the title covers it.
    if (!IsTitleShowing())
        UserManager::SetUserPopupCheckNo(m_iCurrentDisposablePopupNo);
    InitDisposablePopup();
}

void UIManager::CreationStep()
{
    if (m_fakeTitle)
        m_fakeTitle->SetActive(true);
}

void UIManager::StartStep()
{
    // Said once, at start: the game plays on, but nothing it changes can be kept.
    if (Engine::AppFolders::IsPersistentDataReadOnly())
        ScreenLinks::ShowOkay("Okay", DATA_READ_ONLY_MESSAGE);
    m_loadHandler = Vireo::EventEx::On<>(this, &UIManager::OnLoadComplete);
    Vireo::EventEx::Combine(UserManager::onCloudLoadComplete, m_loadHandler);
    if (UserManager::isCloudLoaded())
        OnLoadComplete();
}

void UIManager::FrameStep()
{
    if (!Engine::BackKey::WasPressedThisFrame())
        return;
    // While the title still covers the screen, the back key skips it, nothing under it.
    if (FakeTitle* title = ShowingTitle(m_fakeTitle.Get()))
    {
        title->Hide();
        return;
    }
    ScreenLinks::ProcessEscape();
}

void UIManager::DestructionStep() { Vireo::EventEx::Remove(UserManager::onCloudLoadComplete, m_loadHandler); }

void UIManager::Describe(Engine::TypeBuilder<UIManager>& type)
{
    type.Name("Plume.UIManager")
        .Field("m_fakeTitle", &UIManager::m_fakeTitle)
        .Field("m_lstPopupDisposableData", &UIManager::m_lstPopupDisposableData)
        .Operation("InitDisposablePopup", &UIManager::InitDisposablePopup);
}

} // namespace Plume

void FakeTitle::Play()
{
    if (Engine::AnimationPlayer* player = anim.Get())
        player->PlayClip(player->DefaultClipName());
}

void FakeTitle::Hide() { GetSceneObject()->SetActive(false); }

void FakeTitle::StartStep()
{
    // Describe registers no anim field, so an unset player is taken from the same object. Without
    // one, Play does nothing.
    if (!anim)
        anim = GetComponent<Engine::AnimationPlayer>();
    Play();
}

void FakeTitle::Describe(Engine::TypeBuilder<FakeTitle>& type)
{
    type.Name("FakeTitle").Operation("Play", &FakeTitle::Play).Operation("Hide", &FakeTitle::Hide);
}
