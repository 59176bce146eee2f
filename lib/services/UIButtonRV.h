#pragma once
// A button that plays a rewarded video and hands out its reward through events bound in the
// scene. Only one button at a time listens for the outcome of the video on show.
#include "lib/core/EventEx.h"
#include "lib/core/TimeFormat.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/scene/EventList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <array>
#include <functional>
#include <string>

namespace Vireo
{

struct UIHndButtonRV
{
    Engine::Weak<Engine::SceneObject> m_objButton;
    Engine::Weak<Engine::Button> m_btnReward;
    Engine::Weak<Engine::UIText> m_txtReward;

    /// Replaces the button's code listeners with `onClick`.
    void Initialize(std::function<void()> onClick);
    void ShowButton(bool bShow);
    void SetRewardText(const std::string& szReward);

    static void Describe(Engine::RecordBuilder<UIHndButtonRV>& record);
};

class UIButtonRV : public Engine::Component
{
public:
    static constexpr std::array<float, 4> REWARD_VIDEO_COOLTIMES { 0, 0, 0, 180 };
    static constexpr float REWARD_VIDEO_COOL_INIT_TIME = 60;
    static constexpr const char* EventRvPlayStart = "RewardVideo_StartedPlay";
    static constexpr const char* EventRvPlayFailed = "RewardVideo_FailedPlay";
    static constexpr const char* EventRvRewarded = "RewardVideo_Rewarded";
    static constexpr const char* EventRvTimeLimit = "RewardVideo_TimeLimit";
    static constexpr const char* ParameterRvType = "RewardType";
    static constexpr const char* ParameterButtonName = "ButtonName";

    UIHndButtonRV m_uiHandle;
    bool m_isRewardAgain { false };
    bool m_isHideUnloaded { false };
    /// Raised when the reward is earned; code listeners of `m_onReward` hear whether the video
    /// was already closed (the scene's calls take no value).
    Engine::EventList m_eventOnReward;
    EventEx::On<bool> m_onReward;
    /// Raised when the video closes; `m_onClose` hears whether the reward was earned.
    Engine::EventList m_eventOnClose;
    EventEx::On<bool> m_onClose;
    Engine::EventList m_eventOnRewardComplete;
    /// Optional: a button with nothing bound here treats a missing video as watched.
    Engine::EventList m_eventOnVideoUnavailable;
    bool m_bPlayingVideo { false };
    bool m_bClosed { false };
    bool m_bRewarded { false };
    std::string m_szLogValue;

    /// Raised with (reward index, end of the block) when the rewarded-video limit refuses.
    static inline EventEx::Type<int, float> onLimitRewardedTime;
    /// Raised whenever a button earns its reward (a hook for a twinkle or a sound).
    static inline EventEx::On<UIButtonRV*> onRewardGranted;

    bool isRewardFinished() const { return m_bRewarded && !m_isRewardAgain; }
    static UIButtonRV* buttonOnShow() { return s_buttonOnShow.Get(); }

    virtual void OnClickOpenVideo();
    virtual void OnRewardedVideo();
    virtual void OnReadyRewardVideo();
    virtual void OnNoRewardVideo();
    void OnClosedVideo();
    void OnVideoAvailable();
    void OnVideoUnavailable();
    void OnAdManagerInitialized();

    static void ShowRewardVideo(UIButtonRV* buttonRV);
    static void ClearRewardVideo();
    static void AddRewardButton(UIButtonRV* buttonRV);
    static void RemoveRewardButton(UIButtonRV* buttonRV);

    static void SetRewardedTime();
    static bool CheckRewardedTime();
    static std::string GetRewardLimitText(int argIndex, const std::string& argTextFormat, const TimeFormat& argTimeFormat);
    void LogTimeLimit();

    static int rewardedIndex() { return s_iRewardedIndex; }
    static float firstRewardedTime() { return s_fFirstRewardedTime; }

    static void Describe(Engine::TypeBuilder<UIButtonRV>& type);
    static void ResetClassState();

protected:
    void DestructionStep() override;
    void StartStep() override;
    /// Registers the shared fields on a derived button's type.
    template <typename T>
    static void DescribeBase(Engine::TypeBuilder<T>& type);

private:
    void LogEvent(const char* name) const;
    EventEx::On<> Handler(void (UIButtonRV::*method)(), const char* name);

    static inline Engine::Weak<UIButtonRV> s_buttonOnShow;
    static inline int s_iRewardedIndex { 0 };
    static inline float s_fFirstRewardedTime { 0 };
};

template <typename T>
void UIButtonRV::DescribeBase(Engine::TypeBuilder<T>& type)
{
    type.Field("m_uiHandle", &T::m_uiHandle)
        .Field("m_isRewardAgain", &T::m_isRewardAgain)
        .Field("m_isHideUnloaded", &T::m_isHideUnloaded)
        .Field("m_eventOnReward", &T::m_eventOnReward)
        .Field("m_eventOnClose", &T::m_eventOnClose)
        .Field("m_eventOnRewardComplete", &T::m_eventOnRewardComplete)
        .Field("m_eventOnVideoUnavailable", &T::m_eventOnVideoUnavailable)
        .Field("m_szLogValue", &T::m_szLogValue)
        .Operation("OnClickOpenVideo", &T::OnClickOpenVideo);
}

} // namespace Vireo
