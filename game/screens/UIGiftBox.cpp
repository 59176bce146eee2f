/*
 * Draws one gift outcome by weight, shows the closed box and grants the reward once the tapped box
 * has opened. OpenPopup fixes the outcome before the tap; the tap starts CoOpenBox, which waits
 * and hands the drawn index to Reveal, where OpenResult shows the outcome and raises its reward.
 * m_bOpening spans the time from tap to reveal, so a second tap is ignored and a new opening or a
 * close can stop the wait. The gift button keeps a separate cool-down as a UTC end time and
 * derives its three displays from it every frame.
 */
#include "game/screens/UIGiftBox.h"

#include "game/screens/ScreenLinks.h"
#include "game/state/UserManager.h"
#include "lib/core/DebugEmpty.h"
#include "lib/core/FloatExtensions.h"
#include "lib/services/AdManager.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Widgets.h"

#include <cmath>

namespace Plume
{

// ---- outcomes -----------------------------------------------------------------------------

void UIGiftBox::Result::OpenResult()
{
    // Texts stay as the scene wrote them: the popup's handle has no text identifiers to fill.
    m_uiResult.InitUIHandle("", "", "", [this] { CloseResult(); });
    m_uiResult.ShowPopup(true);
    // The reward is granted as the result shows, not when it is confirmed.
    m_actionReward.Raise();
}

void UIGiftBox::Result::CloseResult() { m_uiResult.ShowPopup(false); }

void UIGiftBox::Result::Describe(Engine::RecordBuilder<Result>& record)
{
    record.Field("m_uiResult", &Result::m_uiResult)
        .Field("m_fProperty", &Result::m_fProperty)
        .Field("m_actionReward", &Result::m_actionReward)
        .Field("m_objTwinkle", &Result::m_objTwinkle);
}

// Walks the weights, taking each one passed off r. With weights 50, 30, 20 and r = 60, the first
// is passed and leaves 10, which fits in 30, so index 1 is picked. An r equal to a weight picks
// that outcome, so r stays above 0 after a passed weight and a later outcome of weight 0 is not
// drawn. An empty list gives -1.
int UIGiftBox::PickByWeight(const std::vector<float>& weights, float r)
{
    for (size_t i = 0; i < weights.size(); ++i)
    {
        if (r <= weights[i])
            return int(i);
        r -= weights[i];
    }
    return -1;
}

// ---- the box --------------------------------------------------------------------------------

bool UIGiftBox::OpenGiftBox()
{
    UIGiftBox* box = instance();
    if (!box || !box->OpenPopup())
        return false;
    // Reached only when the popup did open, so a failed opening brings no interstitial.
    box->ShowInterstitial();
    return true;
}

bool UIGiftBox::OpenPopup()
{
    if (m_results.empty())
        return false;
    float total = 0;
    std::vector<float> weights;
    for (auto& result : m_results)
    {
        // An outcome left showing from an earlier opening is put away before the closed box
        // appears.
        result.m_uiResult.ShowPopup(false);
        weights.push_back(result.m_fProperty);
        total += result.m_fProperty;
    }
    // Both ends included: with all weights 0 the draw is 0 and the first outcome wins.
    float r = total * Engine::GetRandom().Value();
    int index = PickByWeight(weights, r);
    if (index < 0)
        return false;
    // A box still opening from an earlier tap must not finish: its wait would end in Reveal with
    // the old index, over the box shown now.
    if (m_bOpening)
        StopRoutine(m_openRoutine);
    m_bOpening = false;
    m_iChosen = index;
    // The drawn index is captured by value, so the tap reveals this draw; tapping does not draw
    // again.
    m_uiHandle.InitUIHandle("", "", "", [this, index] {
        // One tap opens it; later taps while it opens do nothing.
        if (m_bOpening)
            return;
        m_bOpening = true;
        m_openRoutine = StartRoutine(CoOpenBox(index));
    });
    m_uiHandle.ShowPopup(true);
    for (const auto& piece : m_boxAnimations)
        if (Engine::AnimationPlayer* player = piece.Get())
            player->PlayClip(player->DefaultClipName());
    return true;
}

Engine::Routine UIGiftBox::CoOpenBox(int index)
{
    for (const auto& piece : m_boxAnimations)
        if (Engine::AnimationPlayer* player = piece.Get())
            player->PlayClip("open");
    ScreenLinks::PlaySound("purchase");
    // Confetti shoots up out of the box; it plays in the gift's own canvas, over the box and
    // the outcome that follows, and falls on after the box has closed.
    if (Engine::Button* box = m_uiHandle.m_btnOk.m_btnOK.Get())
        ScreenLinks::PlayEffectIn(UIEffects::EFFECT::CONFETTI, GetSceneObject(), box->GetSceneObject());
    // With 0 or less there is no wait and the outcome follows straight on.
    if (m_fOpenSeconds > 0)
        co_await Engine::WaitSeconds { m_fOpenSeconds };
    Reveal(index);
}

// Ends the opening: the flag is cleared and the box hidden before the outcome shows, so a later
// ClosePopup or OpenPopup finds no routine to stop. An index outside m_results still closes the
// box but grants nothing.
void UIGiftBox::Reveal(int index)
{
    m_bOpening = false;
    m_uiHandle.ShowPopup(false);
    if (index < 0 || size_t(index) >= m_results.size())
        return;
    Result& result = m_results[size_t(index)];
    result.OpenResult();
    // The reward twinkles where it shows.
    if (Engine::SceneObject* twinkle = result.m_objTwinkle.Get())
        ScreenLinks::PlayEffectIn(UIEffects::EFFECT::TWINKLE, GetSceneObject(), twinkle);
    if (!onGiftBoxOpened.IsEmpty())
        onGiftBoxOpened.Invoke(result.m_uiResult.m_popup.m_objPopup.Get());
}

// Closing between tap and reveal stops the routine before Reveal, so neither the outcome nor its
// reward comes. After the reveal it only hides the box.
void UIGiftBox::ClosePopup()
{
    if (m_bOpening)
        StopRoutine(m_openRoutine);
    m_bOpening = false;
    m_uiHandle.ShowPopup(false);
}

// Does for this instance what OpenGiftBox does for the live one, as an operation that can be bound
// by name.
void UIGiftBox::OpenRewardVideoComplete()
{
    if (OpenPopup())
        ShowInterstitial();
}

// Shows an interstitial only if one is loaded at this moment; otherwise it asks for one, which can
// serve a later opening, and shows none now.
void UIGiftBox::ShowInterstitial()
{
    if (Vireo::AdManager::isLoadedInterstitial())
        StartRoutine(CoShowInterstitial());
    else
        Vireo::AdManager::LoadInterstitial();
}

Engine::Routine UIGiftBox::CoShowInterstitial()
{
    // The second's delay lets the box appear before the interstitial covers it.
    co_await Engine::WaitSeconds { 1.0f };
    Vireo::AdManager::ShowInterstitial();
}

// The reward operations take no arguments, so each amount has its own method for an outcome's
// m_actionReward to name.
void UIGiftBox::RewardGem2() { UserManager::AddUserGem(2, false); }
void UIGiftBox::RewardGem3() { UserManager::AddUserGem(3, false); }
void UIGiftBox::RewardGem4() { UserManager::AddUserGem(4, false); }
void UIGiftBox::RewardGem5() { UserManager::AddUserGem(5, false); }
void UIGiftBox::RewardDye() { UserManager::AddUserDye(1); }

void UIGiftBox::CreationStep()
{
    // The base step comes first because the check below reads instance(). Only the live instance
    // installs the hook through which the user manager opens the box.
    Vireo::StaticComponent<UIGiftBox>::CreationStep();
    if (instance() == this)
        UserManager::s_openGiftBox = &UIGiftBox::OpenGiftBox;
}

void UIGiftBox::DestructionStep()
{
    // Checked before the base step, while instance() can still name this box; a box that is not
    // the live one must leave the hook in place.
    if (instance() == this)
        UserManager::s_openGiftBox = nullptr;
    Vireo::StaticComponent<UIGiftBox>::DestructionStep();
}

void UIGiftBox::Describe(Engine::TypeBuilder<UIGiftBox>& type)
{
    type.Name("Plume.UIGiftBox")
        .Field("m_uiHandle", &UIGiftBox::m_uiHandle)
        .Field("m_results", &UIGiftBox::m_results)
        .Field("m_boxAnimations", &UIGiftBox::m_boxAnimations)
        .Field("m_fOpenSeconds", &UIGiftBox::m_fOpenSeconds)
        .Operation("ClosePopup", &UIGiftBox::ClosePopup)
        .Operation("OpenRewardVideoComplete", &UIGiftBox::OpenRewardVideoComplete)
        .Operation("RewardGem2", &UIGiftBox::RewardGem2)
        .Operation("RewardGem3", &UIGiftBox::RewardGem3)
        .Operation("RewardGem4", &UIGiftBox::RewardGem4)
        .Operation("RewardGem5", &UIGiftBox::RewardGem5)
        .Operation("RewardDye", &UIGiftBox::RewardDye);
    // The event is static and outlives each box, so its listeners are dropped on a reset.
    Engine::AddResetHook([] { onGiftBoxOpened = nullptr; });
}

// ---- the gift button ------------------------------------------------------------------------

float UIButtonRvGiftBox::remainCooltime() const
{
    // The difference is taken in whole ticks and divided as double; narrowing to float comes last,
    // when the number is small enough to keep its fraction. An end 90 seconds ahead gives 90, one
    // 10 seconds past gives -10.
    int64_t left = m_dateCoolEnd.Ticks() - Vireo::DateTime::UtcNow().Ticks();
    return float(double(left) / double(Engine::TicksPerSecond));
}

void UIButtonRvGiftBox::StartStep()
{
    Vireo::UIButtonRV::StartStep();
    // With nothing saved the end falls back to tick 0, long past, so the button starts without a
    // cool-down. Without a key the end lives only in memory.
    if (!m_szLocalSaveKey.empty())
        m_dateCoolEnd = Vireo::DateTime(Vireo::EncryptPrefs::GetLong(m_szLocalSaveKey, 0), Vireo::DateTimeKind::Utc);
    UpdateRewardStatus();
}

void UIButtonRvGiftBox::FrameStep() { UpdateRewardStatus(); }

// Turns on exactly one of the three nodes: cool-down while time remains, then ready or no-ads
// depending on whether a video is loaded. It runs every frame, so nodes and text are touched only
// when they differ from what is wanted.
void UIButtonRvGiftBox::UpdateRewardStatus()
{
    float remain = remainCooltime();
    auto show = [](const Engine::Weak<Engine::SceneObject>& node, bool on) {
        if (Engine::SceneObject* object = node.Get(); object && object->IsActiveSelf() != on)
            object->SetActive(on);
    };
    if (remain > 0)
    {
        show(m_objCooltime, true);
        show(m_objReady, false);
        show(m_objNoAds, false);
    }
    else
    {
        bool loaded = Vireo::AdManager::isLoadedRewardVideo();
        show(m_objCooltime, false);
        show(m_objReady, loaded);
        show(m_objNoAds, !loaded);
    }
    if (Engine::UIText* text = m_txtCooltime.Get())
    {
        std::string value = Vireo::FloatExtensions::RemainSecondsToText(remain);
        if (text->GetText() != value)
            text->SetText(value);
    }
}

void UIButtonRvGiftBox::RenewCoolEndTime()
{
    // The seconds become ticks in double and are rounded to the nearest tick; the default 300 puts
    // the end five minutes from now. Saving it at once lets the cool-down go on counting while the
    // game is closed.
    int64_t ticks = Vireo::DateTime::UtcNow().Ticks() + int64_t(std::llround(double(m_fCooltime) * double(Engine::TicksPerSecond)));
    m_dateCoolEnd = Vireo::DateTime(ticks, Vireo::DateTimeKind::Utc);
    if (!m_szLocalSaveKey.empty())
        Vireo::EncryptPrefs::SetLong(m_szLocalSaveKey, m_dateCoolEnd.Ticks());
}

void UIButtonRvGiftBox::OnClickOpenVideo()
{
    // The press is dropped before the base class sees it, so no video starts during a cool-down.
    if (remainCooltime() > 0)
        return;
    Vireo::UIButtonRV::OnClickOpenVideo();
}

void UIButtonRvGiftBox::OnRewardedVideo()
{
    Vireo::UIButtonRV::OnRewardedVideo();
    // The cool-down starts with the reward, not with the press, and the display is brought up to
    // date in the same call.
    RenewCoolEndTime();
    UpdateRewardStatus();
}

void UIButtonRvGiftBox::OnReadyRewardVideo()
{
    Vireo::UIButtonRV::OnReadyRewardVideo();
    UpdateRewardStatus();
}

void UIButtonRvGiftBox::OnNoRewardVideo()
{
    Vireo::UIButtonRV::OnNoRewardVideo();
    UpdateRewardStatus();
}

void UIButtonRvGiftBox::ShowNoVideoNotice()
{
    if (Engine::SceneObject* notice = m_objNoVideoNotice.Get())
    {
        // Shown again from the start (its clip plays on enable).
        notice->SetActive(false);
        notice->SetActive(true);
    }
}

void UIButtonRvGiftBox::Describe(Engine::TypeBuilder<UIButtonRvGiftBox>& type)
{
    type.Name("Plume.UIButtonRvGiftBox");
    DescribeBase(type);
    type.Field("m_txtCooltime", &UIButtonRvGiftBox::m_txtCooltime)
        .Field("m_objCooltime", &UIButtonRvGiftBox::m_objCooltime)
        .Field("m_objReady", &UIButtonRvGiftBox::m_objReady)
        .Field("m_objNoAds", &UIButtonRvGiftBox::m_objNoAds)
        .Field("m_objNoVideoNotice", &UIButtonRvGiftBox::m_objNoVideoNotice)
        .Field("m_fCooltime", &UIButtonRvGiftBox::m_fCooltime)
        .Field("m_szLocalSaveKey", &UIButtonRvGiftBox::m_szLocalSaveKey)
        .Operation("ShowNoVideoNotice", &UIButtonRvGiftBox::ShowNoVideoNotice);
}

} // namespace Plume
