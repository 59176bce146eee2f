#pragma once
// The three outside ad services the ad manager talks to, behind one interface: the
// rewarded-video service, the consent service and the mediation service (interstitials and
// banners). A provider implements all three; the house-ad provider (house/) is the one the
// game ships with, tests install a scripted one.
//
// Threads: like the services of a phone, a provider may call its listeners from a thread of
// its own. Listeners only set flags, issue load requests and enqueue work; load requests
// are accepted from any thread. Show, banner and consent calls come from the main thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vireo
{

/// One ad request: its extras are the key-value pairs the service sends with it.
struct AdRequest
{
    std::vector<std::pair<std::string, std::string>> extras;

    void AddExtra(std::string key, std::string value);
    /// The extra's value, or empty when the request has none.
    std::string Extra(const std::string& key) const;
};

class RewardedVideoService
{
public:
    /// What the service reports about the video object; any thread.
    struct Listener
    {
        std::function<void()> onLoaded;
        std::function<void(const std::string& message)> onFailedToLoad;
        std::function<void()> onOpening;
        std::function<void()> onStarted;
        std::function<void(const std::string& type, double amount)> onRewarded;
        std::function<void()> onClosed;
        std::function<void()> onLeavingApplication;
    };

    virtual ~RewardedVideoService() = default;
    /// Starts the service with the application identifier; false when it has no video object.
    virtual bool Initialize(const std::string& appId) = 0;
    virtual void SetListener(Listener listener) = 0;
    /// Any thread: loads a video for the ad unit.
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    /// Any thread.
    virtual bool IsLoaded() const = 0;
    /// Main thread: shows the loaded video full screen; nothing when none is loaded.
    virtual void Show() = 0;
};

class ConsentService
{
public:
    /// The player has not answered, agreed to personalised ads, or refused them.
    enum State
    {
        UNKNOWN = 0,
        PERSONALIZED = 1,
        NON_PERSONALIZED = 2,
    };

    virtual ~ConsentService() = default;
    /// Starts the service with its consent dialog; `onComplete` (any thread) follows once the
    /// dialog was answered or was not needed, with a text the caller does not use.
    virtual void Start(const std::string& adUnitId, int debugState, std::function<void(const std::string&)> onComplete) = 0;
    virtual int GetState() const = 0;
    /// The player's answer from elsewhere (the settings panel); kept by the service.
    virtual void SetState(int state) = 0;
};

class MediationService
{
public:
    struct InterstitialListener
    {
        std::function<void()> onLoaded;
        std::function<void(const std::string& message)> onFailed;
        std::function<void()> onDismissed;
        std::function<void()> onClicked;
    };
    struct BannerListener
    {
        std::function<void()> onLoaded;
        std::function<void(const std::string& message)> onFailed;
    };
    enum class BannerPosition
    {
        TOP,
        BOTTOM,
    };

    virtual ~MediationService() = default;
    virtual void LoadInterstitialAdapters(const std::string& adUnitId, InterstitialListener listener) = 0;
    /// Any thread.
    virtual void RequestInterstitial(const std::string& adUnitId, const AdRequest& request) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadBannerAdapters(const std::string& adUnitId, BannerListener listener) = 0;
    /// Main thread: a banner of `width` × `height` reference units at the screen's edge.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position, int width, int height,
                              const AdRequest& request) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
};

/// The three services of one vendor.
class AdProvider
{
public:
    virtual ~AdProvider() = default;
    virtual RewardedVideoService& rewardedVideo() = 0;
    virtual ConsentService& consent() = 0;
    virtual MediationService& mediation() = 0;
    /// Every request the provider sent, oldest first, one line each ("rewarded unit=... npa=1").
    virtual std::vector<std::string> requestLog() const = 0;
    /// Stops the provider's own threads; its listeners are not called afterwards.
    virtual void Shutdown() {}
};

struct AdServices
{
    /// The installed provider; the house-ad provider is made on first ask when none is.
    static AdProvider& Provider();
    /// Replaces the provider (tests); none: the house-ad provider again on next ask.
    static void Install(std::shared_ptr<AdProvider> provider);
    static bool IsInstalled();
};

} // namespace Vireo
