#pragma once
// The game's one door to advertising: starts the consent and rewarded-video services, keeps
// one rewarded video loaded, shows it on request and turns the services' callbacks (which may
// come from their own threads) into events raised on the main thread. It also wraps the
// mediation service's interstitials and banners, and counts interstitial clicks.
#include "lib/core/EventEx.h"
#include "lib/lifetime/SingletonComponent.h"
#include "lib/services/AdServices.h"
#include "platform/engine/ComponentRegistry.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>

namespace Vireo
{

class AdManager : public SingletonComponent<AdManager>
{
public:
    // Build settings of the ad services (scene fields of the instance, copied when it is created).
    static inline std::string appId { "plume-house" };
    static inline std::string rvAdUnitID { "house-rewarded" };
    static inline std::string interstitialAdUnitID { "house-interstitial" };
    static inline std::string bannerAdUnitID { "house-banner" };

    static constexpr std::array<float, 3> INTERSTITIAL_COOLTIMES { 0, 0, 180 };
    static constexpr float INTERSTITIAL_COOL_INIT_TIME = 60;
    static constexpr const char* EventInterstitialClickTimeLimit = "Interstitial_ClickTimeLimit";

    static inline EventEx::Type<> onInitialized;
    static inline EventEx::Type<> onLoadedRewardVideo;
    static inline EventEx::Type<> onRewardedVideo;
    static inline EventEx::Type<> onClosedVideo;
    static inline EventEx::Type<> onUnavailableRewardVideo;
    static inline EventEx::Type<> onInterstitialDismissed;
    static inline EventEx::Type<> onInterstitialClicked;

    static bool isInitialized() { return s_isInitialized.load(std::memory_order_acquire); }
    /// The device is reachable and the video object holds a loaded video.
    static bool isLoadedRewardVideo();
    /// Raises `onLoaded` at once when a video is loaded (no network test), else `onNotLoaded`.
    static void CallbackLoadedRV(const EventEx::On<>& onLoaded, const EventEx::On<>& onNotLoaded);
    static void ShowRewardVideo();
    /// Any thread.
    static void LoadRewardVideo();
    /// Any thread. False without a video object.
    static bool RequestRewardVideo(const std::string& adUnitId);
    static void CheckLoadRV();

    static bool isLoadedInterstitial();
    void InitInterstitial();
    static void LoadInterstitial();
    static bool ShowInterstitial();
    void InitBanner();
    static void LoadBanner(MediationService::BannerPosition position);
    static void DestroyBanner();

    static void SetInterstitialClickedTime();
    static bool CheckInterstitialClickTime();
    static void LogInterstitialClickTimeLimit();

    /// The consent service's state (0 not asked, 1 personalised, 2 refused).
    static int consentState();
    /// The player's answer from the settings panel; the next requests follow it.
    static void SetConsentState(int state);

    /// Events waiting for the main thread (tests).
    static size_t queuedCallbackCount();
    static int s_iInterstitialClickedCount_() { return s_iInterstitialClickedCount; }

    static void Describe(Engine::TypeBuilder<AdManager>& type);
    /// Forgets the class-wide state, as a new process would start (tests).
    static void ResetClassState();

    // Scene fields.
    std::string m_appId { appId };
    std::string m_rvAdUnitID { rvAdUnitID };
    std::string m_interstitialAdUnitID { interstitialAdUnitID };
    std::string m_bannerAdUnitID { bannerAdUnitID };

protected:
    void OnCreated() override;
    void StartStep() override;
    void FrameStep() override;
    void DestructionStep() override;
    void PauseStep(bool paused) override;

private:
    static void OnConsentComplete(const std::string& ignored);
    static void Enqueue(EventEx::Type<>& event);
    void OnNetworkStatus(int newReachability);
    static RewardedVideoService* Video();

    static inline std::atomic<bool> s_isInitialized { false };
    static inline std::atomic<bool> s_hasVideoObject { false };
    static inline std::atomic<bool> s_isLoadedInterstitial { false };
    static inline std::mutex s_lock;
    static inline std::deque<EventEx::Type<>*> s_queueCallbacks;
    static inline int s_iInterstitialClickedCount { 0 };
    static inline float s_fInterstitialFirstClickTime { 0 };

    EventEx::On<int> m_networkObserver;
};

} // namespace Vireo
