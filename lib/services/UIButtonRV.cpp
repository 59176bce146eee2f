/*
 * Drives a rewarded-video button from availability through playback to reward. StartStep connects
 * the click and follows the AdManager's loaded and unavailable events; a click asks for a video,
 * and OnVideoAvailable makes this button the one listening for the outcome. Reward and close may
 * arrive in either order, so m_bRewarded and m_bClosed record what has happened and the later of
 * the two raises m_eventOnRewardComplete. Separate static counters limit how often rewards are
 * given, through SetRewardedTime and CheckRewardedTime.
 */
#include "lib/services/UIButtonRV.h"

#include "lib/core/ArrayExtensions.h"
#include "lib/core/FloatExtensions.h"
#include "platform/engine/Format.h"
#include "lib/core/TimeFormat.h"
#include "lib/localisation/UILocalizedText.h"
#include "lib/services/AdAnalytics.h"
#include "lib/services/AdManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace Vireo
{

void UIHndButtonRV::Initialize(std::function<void()> onClick)
{
    if (Engine::Button* button = m_btnReward.Get())
    {
        // Runs even when onClick is empty, which leaves the button without code listeners.
        button->m_onClick.RemoveAllListeners();
        if (onClick)
            button->m_onClick.AddListener(std::move(onClick));
    }
}

void UIHndButtonRV::ShowButton(bool bShow)
{
    if (Engine::SceneObject* root = m_objButton.Get())
        root->SetActive(bShow);
}

void UIHndButtonRV::SetRewardText(const std::string& szReward) { TextEx::SetLocalizedText(m_txtReward.Get(), szReward); }

void UIHndButtonRV::Describe(Engine::RecordBuilder<UIHndButtonRV>& record)
{
    record.Field("m_objButton", &UIHndButtonRV::m_objButton)
        .Field("m_btnReward", &UIHndButtonRV::m_btnReward)
        .Field("m_txtReward", &UIHndButtonRV::m_txtReward);
}

// A pointer to a virtual method still dispatches virtually, so a derived button's override of
// OnRewardedVideo is the one that runs.
EventEx::On<> UIButtonRV::Handler(void (UIButtonRV::*method)(), const char* name)
{
    // One identity per (button, operation), so the same handler is found again for removal.
    return EventEx::On<>(this, method, name);
}

void UIButtonRV::StartStep()
{
    // The weak reference turns a click into nothing once the component is gone.
    m_uiHandle.Initialize([weak = Engine::Weak<UIButtonRV>(this)] {
        if (UIButtonRV* self = weak.Get())
            self->OnClickOpenVideo();
    });
    // Comes before AddRewardButton, whose query may show the button; hiding it afterwards could
    // undo that.
    if (m_isHideUnloaded)
        m_uiHandle.ShowButton(false);
    if (AdManager::isInitialized())
        AddRewardButton(this);
    else
        AdManager::onInitialized.Add(Handler(&UIButtonRV::OnAdManagerInitialized, "OnAdManagerInitialized"));
}

void UIButtonRV::OnAdManagerInitialized() { AddRewardButton(this); }

void UIButtonRV::OnReadyRewardVideo()
{
    // Not shown while its own video plays, nor after a reward that can be earned only once.
    if (m_bPlayingVideo || (m_bRewarded && !m_isRewardAgain))
        return;
    m_uiHandle.ShowButton(true);
}

void UIButtonRV::OnNoRewardVideo()
{
    if (m_isHideUnloaded)
        m_uiHandle.ShowButton(false);
}

void UIButtonRV::OnClickOpenVideo()
{
    AdManager::CallbackLoadedRV(Handler(&UIButtonRV::OnVideoAvailable, "OnVideoAvailable"),
                                Handler(&UIButtonRV::OnVideoUnavailable, "OnVideoUnavailable"));
}

void UIButtonRV::OnVideoAvailable()
{
    LogEvent(EventRvPlayStart);
    // Reset before the video is shown. A m_bClosed left over from the last play would make
    // OnRewardedVideo raise the completion too early.
    m_bRewarded = false;
    m_bPlayingVideo = true;
    m_bClosed = false;
    ShowRewardVideo(this);
}

void UIButtonRV::OnVideoUnavailable()
{
    LogEvent(EventRvPlayFailed);
    // Either a call bound in the scene or a listener added in code counts as handling the missing
    // video.
    if (!m_eventOnVideoUnavailable.GetCalls().empty() || m_eventOnVideoUnavailable.GetListenerCount() > 0)
    {
        m_eventOnVideoUnavailable.Raise();
        return;
    }
    OnRewardedVideo();
    OnClosedVideo();
}

void UIButtonRV::ShowRewardVideo(UIButtonRV* buttonRV)
{
    if (!buttonRV)
        return;
    // Detaches the previous button first, so it does not receive the outcome of this video. The
    // handlers are added before the show call, so an outcome raised during that call is not
    // missed.
    ClearRewardVideo();
    s_buttonOnShow = buttonRV;
    AdManager::onClosedVideo.Add(buttonRV->Handler(&UIButtonRV::OnClosedVideo, "OnClosedVideo"));
    AdManager::onRewardedVideo.Add(buttonRV->Handler(&UIButtonRV::OnRewardedVideo, "OnRewardedVideo"));
    AdManager::ShowRewardVideo();
}

void UIButtonRV::ClearRewardVideo()
{
    // A button already destroyed yields null here; its DestructionStep has removed its handlers.
    if (UIButtonRV* button = s_buttonOnShow.Get())
    {
        AdManager::onClosedVideo.Delete(button->Handler(&UIButtonRV::OnClosedVideo, "OnClosedVideo"));
        AdManager::onRewardedVideo.Delete(button->Handler(&UIButtonRV::OnRewardedVideo, "OnRewardedVideo"));
    }
    s_buttonOnShow.Reset();
}

void UIButtonRV::OnRewardedVideo()
{
    LogEvent(EventRvRewarded);
    m_bRewarded = true;
    // Removed at the first reward, so a repeated event for the same video does not pay out twice.
    // ShowRewardVideo adds it again for the next one.
    AdManager::onRewardedVideo.Delete(Handler(&UIButtonRV::OnRewardedVideo, "OnRewardedVideo"));
    m_eventOnReward.Raise();
    m_onReward.Invoke(m_bClosed);
    if (!onRewardGranted.IsEmpty())
        onRewardGranted.Invoke(this);
    // If the video is still open, OnClosedVideo raises the completion instead.
    if (m_bClosed)
        m_eventOnRewardComplete.Raise();
}

void UIButtonRV::OnClosedVideo()
{
    // Cleared before the query at the end, because OnReadyRewardVideo does nothing while this flag
    // is set.
    m_bPlayingVideo = false;
    m_bClosed = true;
    AdManager::onClosedVideo.Delete(Handler(&UIButtonRV::OnClosedVideo, "OnClosedVideo"));
    m_eventOnClose.Raise();
    m_onClose.Invoke(m_bRewarded);
    if (m_bRewarded)
        m_eventOnRewardComplete.Raise();
    if (m_isRewardAgain)
        AdManager::CallbackLoadedRV(Handler(&UIButtonRV::OnReadyRewardVideo, "OnReadyRewardVideo"),
                                    Handler(&UIButtonRV::OnNoRewardVideo, "OnNoRewardVideo"));
}

void UIButtonRV::AddRewardButton(UIButtonRV* buttonRV)
{
    if (!buttonRV)
        return;
    EventEx::On<> ready = buttonRV->Handler(&UIButtonRV::OnReadyRewardVideo, "OnReadyRewardVideo");
    EventEx::On<> none = buttonRV->Handler(&UIButtonRV::OnNoRewardVideo, "OnNoRewardVideo");
    // The query covers a video that is loaded or missing now; the two subscriptions cover later
    // changes.
    AdManager::CallbackLoadedRV(ready, none);
    AdManager::onLoadedRewardVideo.Add(ready);
    AdManager::onUnavailableRewardVideo.Add(none);
}

void UIButtonRV::RemoveRewardButton(UIButtonRV* buttonRV)
{
    if (!buttonRV)
        return;
    AdManager::onLoadedRewardVideo.Delete(buttonRV->Handler(&UIButtonRV::OnReadyRewardVideo, "OnReadyRewardVideo"));
    AdManager::onUnavailableRewardVideo.Delete(buttonRV->Handler(&UIButtonRV::OnNoRewardVideo, "OnNoRewardVideo"));
    // The outcome handlers go too, so a button removed during its own video hears nothing more
    // from it.
    AdManager::onClosedVideo.Delete(buttonRV->Handler(&UIButtonRV::OnClosedVideo, "OnClosedVideo"));
    AdManager::onRewardedVideo.Delete(buttonRV->Handler(&UIButtonRV::OnRewardedVideo, "OnRewardedVideo"));
}

void UIButtonRV::DestructionStep()
{
    RemoveRewardButton(this);
    AdManager::onInitialized.Delete(Handler(&UIButtonRV::OnAdManagerInitialized, "OnAdManagerInitialized"));
    // Another button may be on show by now, and its entry must stay.
    if (s_buttonOnShow.Get() == this)
        s_buttonOnShow.Reset();
}

void UIButtonRV::SetRewardedTime()
{
    // A first time of 0 means that no series is running. Later rewards only raise the index; the
    // time stays that of the first.
    if (s_fFirstRewardedTime > 0)
        ++s_iRewardedIndex;
    else
    {
        s_iRewardedIndex = 1;
        s_fFirstRewardedTime = Engine::GetClock().RealtimeSinceStartup();
    }
}

bool UIButtonRV::CheckRewardedTime()
{
    int index = ArrayExtensions::ClampIndex(REWARD_VIDEO_COOLTIMES, s_iRewardedIndex);
    // The block counts from the first reward, not the latest. With a first reward at 100 s,
    // indexes 1 and 2 give 100 and pass at once, while index 3 gives 280 and refuses until then.
    float blockEnd = s_fFirstRewardedTime + REWARD_VIDEO_COOLTIMES[size_t(index)];
    float now = Engine::GetClock().RealtimeSinceStartup();
    if (now < blockEnd)
    {
        onLimitRewardedTime.Call(index, blockEnd);
        AdManager::LoadRewardVideo();
        return false;
    }
    // The series starts over once the last wait has been served, or when more than 60 s have
    // passed since the block's end: at index 2 with a first reward at 100 s, after 160 s.
    if (blockEnd + REWARD_VIDEO_COOL_INIT_TIME < now || index == int(REWARD_VIDEO_COOLTIMES.size()) - 1)
    {
        s_iRewardedIndex = 0;
        s_fFirstRewardedTime = 0;
    }
    return true;
}

std::string UIButtonRV::GetRewardLimitText(int argIndex, const std::string& argTextFormat, const TimeFormat& argTimeFormat)
{
    int index = ArrayExtensions::ClampIndex(REWARD_VIDEO_COOLTIMES, argIndex);
    std::string length = FloatExtensions::RemainSecondsToText(REWARD_VIDEO_COOLTIMES[size_t(index)], &argTimeFormat);
    // The format receives the wait as its first argument and the index as passed in, not the
    // clamped one, as its second.
    return Engine::Format(argTextFormat, length, argIndex);
}

void UIButtonRV::LogTimeLimit() { LogEvent(EventRvTimeLimit); }

void UIButtonRV::LogEvent(const char* name) const
{
    AdAnalytics::LogEvent(name, { { ParameterRvType, m_szLogValue },
                                  { ParameterButtonName, GetSceneObject() ? GetSceneObject()->GetName() : std::string() } });
}

void UIButtonRV::ResetClassState()
{
    // These statics outlive the scene's buttons, so a reset has to clear them by hand.
    s_buttonOnShow.Reset();
    s_iRewardedIndex = 0;
    s_fFirstRewardedTime = 0;
    onLimitRewardedTime.DeleteAll();
    onRewardGranted = nullptr;
}

void UIButtonRV::Describe(Engine::TypeBuilder<UIButtonRV>& type)
{
    type.Name("Vireo.UIButtonRV");
    DescribeBase(type);
    // Added here and not in DescribeBase, so describing a derived button does not register the
    // hook again.
    Engine::AddResetHook([] { UIButtonRV::ResetClassState(); });
}

} // namespace Vireo
