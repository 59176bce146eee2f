/*
 * Holds which screen is open and lets the home screen and the other panels follow it. Setting the
 * static state raises onChangedState; UIHome and each UIStatePanel listen and show or hide their
 * own root. At start each one applies the current state by hand, since the event reports only
 * later changes. The home screen also shows the gem count through an observer on the user
 * manager's value.
 */
#include "game/screens/UIHome.h"

#include "game/screens/ScreenLinks.h"
#include "game/screens/UIPopupHandles.h"
#include "game/state/UserManager.h"
#include "game/view/HomeStateLink.h"
#include "platform/engine/Engine.h"

namespace Plume
{

void UIHndHome::Initialize()
{
    ReplaceClickListeners(m_btnBag.Get(), [] { UIHome::OnClickBag(); });
    ReplaceClickListeners(m_btnShop.Get(), [] { UIHome::OnClickShop(); });
    ReplaceClickListeners(m_btnWardrobe.Get(), [] { UIHome::OnClickWardrobe(); });
}

void UIHndHome::ShowHome(bool bShow)
{
    if (m_objHome)
        m_objHome->SetActive(bShow);
}

void UIHndHome::SetGem(int iGold)
{
    if (m_txtGem)
        m_txtGem->SetText(std::to_string(iGold));
}

void UIHndHome::SetFlat()
{
    if (ScreenCharacterView* view = ScreenCharacterView::Of(m_characterView.Get()))
        view->CharacterViewFlat();
}

void UIHndHome::Describe(Engine::RecordBuilder<UIHndHome>& record)
{
    record.Field("m_txtGem", &UIHndHome::m_txtGem)
        .Field("m_btnBag", &UIHndHome::m_btnBag)
        .Field("m_btnShop", &UIHndHome::m_btnShop)
        .Field("m_btnWardrobe", &UIHndHome::m_btnWardrobe)
        .Field("m_objHome", &UIHndHome::m_objHome)
        .Field("m_characterView", &UIHndHome::m_characterView);
}

void UIHome::state(STATE newState)
{
    // Setting the state already held does nothing, so listeners hear real changes only.
    if (newState == s_eState)
        return;
    // Stored before the link and the event, so a listener that reads state() already gets the new
    // value.
    s_eState = newState;
    // The character view's helpers (dragging) follow the state through their own link.
    HomeStateLink::Set(static_cast<HomeStateLink::STATE>(newState));
    if (!onChangedState.IsEmpty())
        onChangedState.Invoke(newState);
}

void UIHome::Initialize(STATE newState) { OnChangedState(newState); }

// Each return to home requests character 0 and then sets the view flat; the other states only hide
// the home root.
void UIHome::OnChangedState(STATE newState)
{
    if (newState != STATE::HOME)
    {
        m_uiHandle.ShowHome(false);
        return;
    }
    m_uiHandle.ShowHome(true);
    UserManager::RequestLoadCharacter(0);
    m_uiHandle.SetFlat();
}

void UIHome::OnChangedUserGem(Vireo::ObEncInt& gem)
{
    m_uiHandle.SetGem(gem.Value());
    // The first call only fills in the amount; the feedback clip plays from the second one on,
    // when the count has been on show before.
    if (m_gemShown)
        if (Engine::AnimationPlayer* feedback = m_gemFeedback.Get())
            feedback->PlayClip("pop");
    m_gemShown = true;
}

void UIHome::StartStep()
{
    m_uiHandle.Initialize();
    // Called directly because the state setter would skip a state that is already current.
    Initialize(s_eState);
    m_stateHandler = Vireo::EventEx::On<STATE>(this, &UIHome::OnChangedState);
    Vireo::EventEx::Combine(onChangedState, m_stateHandler);
    m_gemHandler = Vireo::ObEncInt::Callback(this, &UIHome::OnChangedUserGem);
    UserManager::userGem().AddObserver(m_gemHandler, true);
    m_subscribed = true;
}

void UIHome::DestructionStep()
{
    // A screen destroyed before its StartStep has no handlers to remove.
    if (!m_subscribed)
        return;
    Vireo::EventEx::Remove(onChangedState, m_stateHandler);
    UserManager::userGem().DelObserver(m_gemHandler);
    m_subscribed = false;
}

// Puts the static state back to home and drops all listeners without raising the event. The link's
// copy is reset along with it, so the two agree.
void UIHome::ResetClassState()
{
    s_eState = STATE::HOME;
    onChangedState = {};
    HomeStateLink::state = HomeStateLink::STATE::HOME;
}

void UIHome::Describe(Engine::TypeBuilder<UIHome>& type)
{
    type.Name("Plume.UIHome")
        .Field("m_uiHandle", &UIHome::m_uiHandle)
        .Field("m_gemFeedback", &UIHome::m_gemFeedback)
        .Operation("OnClickHome", &UIHome::ClickHome)
        .Operation("OnClickBag", &UIHome::ClickBag)
        .Operation("OnClickShop", &UIHome::ClickShop)
        .Operation("OnClickWardrobe", &UIHome::ClickWardrobe);
    Engine::AddResetHook([] { UIHome::ResetClassState(); });
}

// OnShown runs only when the panel goes from hidden to shown; a root already active when its own
// state is announced does not trigger it again. Without a root the panel counts as hidden, so
// OnShown runs each time its state is announced.
void UIStatePanel::OnChangedState(UIHome::STATE newState)
{
    Engine::SceneObject* root = PanelRoot();
    bool wasShown = root && root->IsActiveSelf();
    if (root)
        root->SetActive(newState == m_eOwnState);
    if (newState == m_eOwnState && !wasShown)
        OnShown();
}

void UIStatePanel::StartStep()
{
    ReplaceClickListeners(HomeButton(), [] { UIHome::OnClickHome(); });
    // Brings the panel in line with the current state before it starts listening.
    OnChangedState(UIHome::state());
    m_stateHandler = Vireo::EventEx::On<UIHome::STATE>(this, &UIStatePanel::OnChangedState);
    Vireo::EventEx::Combine(UIHome::onChangedState, m_stateHandler);
}

void UIStatePanel::DestructionStep() { Vireo::EventEx::Remove(UIHome::onChangedState, m_stateHandler); }

void UIBag::UIHndBag::Describe(Engine::RecordBuilder<UIHndBag>& record)
{
    record.Field("m_objBag", &UIHndBag::m_objBag)
        .Field("m_btnHome", &UIHndBag::m_btnHome)
        .Field("m_objFold", &UIHndBag::m_objFold);
}

void UIBag::OnShown()
{
    // A sheet folded on the last visit would otherwise greet the player half off the screen.
    if (Engine::SceneObject* fold = m_uiHandle.m_objFold.Get())
        Engine::Invoke(*fold, "FoldClear");
}

void UIBag::Describe(Engine::TypeBuilder<UIBag>& type)
{
    type.Name("Plume.UIBag").Field("m_uiHandle", &UIBag::m_uiHandle);
}

void UIWardrobe::UIHndWardrobe::Describe(Engine::RecordBuilder<UIHndWardrobe>& record)
{
    record.Field("m_objWardrobe", &UIHndWardrobe::m_objWardrobe).Field("m_btnHome", &UIHndWardrobe::m_btnHome);
}

void UIWardrobe::Describe(Engine::TypeBuilder<UIWardrobe>& type)
{
    type.Name("Plume.UIWardrobe").Field("m_uiHandle", &UIWardrobe::m_uiHandle);
}

} // namespace Plume
