#pragma once
// Our own ad service: rewarded videos, an interstitial card, a banner and the consent card,
// with creatives delivered in the house-ad bundle like any other content (downloaded,
// cached and checked by the bundle manager). It behaves as an outside service does: its
// listeners are called from a thread of its own; loading takes the bundle's fetch; a load
// fails with a reason (no network, no bundle, no creative); every request is written to its
// request log.
//
// The main-thread half (fetching, showing) is a component on a scene object the provider
// makes when first started from the main thread.
#include "lib/services/AdServices.h"
#include "lib/services/house/HouseCreative.h"
#include "platform/engine/Object.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Vireo
{

class HouseAdDriver;

/// The provider's own thread: runs posted calls in order.
class HouseAdThread
{
public:
    HouseAdThread();
    ~HouseAdThread();
    void Post(std::function<void()> call);
    /// Finishes the call under way, drops the rest and joins.
    void Stop();
    /// Whether the caller is this thread.
    bool IsCurrent() const;

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_calls;
    bool m_stopping { false };
    std::thread m_thread;
};

/// Where the creatives come from: started on the main thread, polled once per frame.
class HouseCreativeSource
{
public:
    virtual ~HouseCreativeSource() = default;
    /// Starts fetching the creatives (nothing when a fetch is under way or done).
    virtual void Begin() = 0;
    /// None while the fetch goes on; then the creatives, or an error text.
    virtual std::optional<std::vector<HouseCreative>> Poll(std::string& error) = 0;
    /// Forgets a failed or finished fetch, so the next Begin() fetches again.
    virtual void Reset() = 0;
};

/// The creatives asset of the house-ad bundle through the asset manager.
std::unique_ptr<HouseCreativeSource> MakeBundleCreativeSource();

class HouseAdProvider final : public AdProvider,
                              RewardedVideoService,
                              ConsentService,
                              MediationService,
                              public std::enable_shared_from_this<HouseAdProvider>
{
public:
    static constexpr const char* CREATIVES_ASSET = "ads/creatives";
    static constexpr const char* PREFS_KEY_CONSENT = "PREFS_KEY_AD_CONSENT";
    /// How long a load waits before it reports that there is no network.
    static constexpr float NO_NETWORK_SECONDS = 1.0f;
    static constexpr int OVERLAY_SORTING_ORDER = 3000;
    /// The request log file in the data folder, and its size before it starts over.
    static constexpr const char* REQUEST_LOG_FILE = "house-ads.log";
    static constexpr uintmax_t REQUEST_LOG_BYTES = 256 * 1024;
    /// Over everything the game draws: the question comes before the game's own notices.
    static constexpr int CONSENT_SORTING_ORDER = 2900;
    /// The card shows this long after the start, as a service that fetches its form would
    /// (and after the game's title).
    static constexpr float CONSENT_DELAY_SECONDS = 1.5f;

    /// With a log file, every request is also written there, one line each.
    explicit HouseAdProvider(std::unique_ptr<HouseCreativeSource> source = nullptr,
                             std::filesystem::path requestLogFile = {});
    ~HouseAdProvider() override;

    RewardedVideoService& rewardedVideo() override { return *this; }
    ConsentService& consent() override { return *this; }
    MediationService& mediation() override { return *this; }
    std::vector<std::string> requestLog() const override;
    void Shutdown() override;

    // Rewarded video.
    bool Initialize(const std::string& appId) override;
    void SetListener(RewardedVideoService::Listener listener) override;
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override;
    void Show() override;

    // Consent.
    void Start(const std::string& adUnitId, int debugState, std::function<void(const std::string&)> onComplete) override;
    int GetState() const override;
    void SetState(int state) override;

    // Interstitials and banners.
    void LoadInterstitialAdapters(const std::string& adUnitId, InterstitialListener listener) override;
    void RequestInterstitial(const std::string& adUnitId, const AdRequest& request) override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadBannerAdapters(const std::string& adUnitId, BannerListener listener) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position, int width, int height,
                      const AdRequest& request) override;
    void DestroyBanner(const std::string& adUnitId) override;

    /// The creative on show or loaded last (tests, the scene dump).
    std::string loadedCreativeId() const;

private:
    friend class HouseAdDriver;
    enum class Slot
    {
        REWARDED,
        INTERSTITIAL,
    };
    struct Pending
    {
        bool requested { false };
        bool loading { false };
        std::optional<HouseCreative> loaded;
        float startedAt { 0 };
        float failAt { -1 };
        std::string failReason;
        size_t nextIndex { 0 };
    };

    void EnsureDriver();
    void LogRequest(const std::string& kind, const std::string& adUnitId, const AdRequest& request);
    void Post(std::function<void()> call);
    // Main thread, once per frame (the driver's step).
    void Step();
    void StepSlot(Slot slot, Pending& pending, std::vector<HouseCreative>* creatives, const std::string& sourceError);
    void OnSlotLoaded(Slot slot);
    void OnSlotFailed(Slot slot, const std::string& reason);
    // From the overlays.
    void OnVideoFinished();
    void OnVideoClosed();
    void OnInterstitialClosed(bool clicked);
    void OnConsentAnswered(int state);
    void ShowConsentCard();

    std::unique_ptr<HouseCreativeSource> m_source;
    std::filesystem::path m_logFile;
    HouseAdThread m_thread;
    mutable std::mutex m_lock;
    bool m_initialized { false };
    RewardedVideoService::Listener m_videoListener;
    InterstitialListener m_interstitialListener;
    BannerListener m_bannerListener;
    std::function<void(const std::string&)> m_consentComplete;
    Pending m_rewarded;
    Pending m_interstitial;
    std::optional<std::vector<HouseCreative>> m_creatives;
    std::string m_sourceError;
    bool m_fetching { false };
    std::vector<std::string> m_requestLog;
    std::optional<int> m_consentState;
    std::string m_lastCreative;
    bool m_showing { false };
    bool m_shutDown { false };
    Engine::Weak<HouseAdDriver> m_driver;
    float m_consentCardAt { -1 };
    bool m_bannerWanted { false };
    BannerPosition m_bannerPosition { BannerPosition::BOTTOM };
    bool m_bannerShown { false };
};

} // namespace Vireo
