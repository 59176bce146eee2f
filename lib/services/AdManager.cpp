/*
 * Runs rewarded videos, interstitials and banners through the ad provider and turns the provider's
 * callbacks into game events. StartStep starts the consent service, whose completion initialises
 * the rewarded video service, requests the first video and queues onInitialized. Provider
 * callbacks may arrive on other threads, so they set atomic flags or queue a pointer to an event,
 * and FrameStep raises the queued events. The state is static, shared by the listeners and the
 * instance, and ResetClassState puts it back to its defaults.
 */
#include "lib/services/AdManager.h"

#include "lib/core/ArrayExtensions.h"
#include "lib/core/DebugEmpty.h"
#include "lib/services/AdAnalytics.h"
#include "lib/services/NetworkStatus.h"
#include "platform/engine/Engine.h"

namespace Vireo
{

namespace
{
// The consent service is started in its mode with a dialog, for no particular ad unit.
constexpr int CONSENT_DEBUG_STATE = 0;
} // namespace

RewardedVideoService* AdManager::Video()
{
    // Null until OnConsentComplete has initialised the service and set its listener. The acquire
    // load pairs with the release store there, so a thread that sees true also sees that setup
    // finished.
    return s_hasVideoObject.load(std::memory_order_acquire) ? &AdServices::Provider().rewardedVideo() : nullptr;
}

bool AdManager::isLoadedRewardVideo()
{
    RewardedVideoService* video = Video();
    // A network value of 0 counts as offline, so a video that is already loaded is still reported
    // as not ready.
    return NetworkStatus::currentStatus.value() != 0 && video && video->IsLoaded();
}

// Exactly one of the two callbacks is considered, at once and on the caller's thread; an empty one
// is skipped. Unlike isLoadedRewardVideo, this ignores the network value.
void AdManager::CallbackLoadedRV(const EventEx::On<>& onLoaded, const EventEx::On<>& onNotLoaded)
{
    RewardedVideoService* video = Video();
    if (video && video->IsLoaded())
    {
        if (onLoaded)
            onLoaded();
    }
    else if (onNotLoaded)
        onNotLoaded();
}

void AdManager::ShowRewardVideo()
{
    if (!isInitialized())
    {
        DebugEmpty::Log("AdManager.ShowRewardVideo() is failed - not initialized!");
        return;
    }
    RewardedVideoService* video = Video();
    if (video && video->IsLoaded())
        video->Show();
}

void AdManager::LoadRewardVideo()
{
    if (!isInitialized())
    {
        DebugEmpty::Log("AdManager.LoadRewardVideo() is failed - not initialized!");
        return;
    }
    RewardedVideoService* video = Video();
    // An already loaded video is kept; a request goes out only when there is none to show.
    if (video && !video->IsLoaded())
        RequestRewardVideo(rvAdUnitID);
}

// True means the request was handed over, not that a video loaded. The outcome comes later through
// the listener set in OnConsentComplete.
bool AdManager::RequestRewardVideo(const std::string& adUnitId)
{
    RewardedVideoService* video = Video();
    if (!video)
    {
        DebugEmpty::LogError("AdManager.RequestRewardVideo() is failed - no rewarded video object.");
        return false;
    }
    AdRequest request;
    // The npa extra is added only in the NON_PERSONALIZED state; every other consent state sends
    // the request without it.
    if (AdServices::Provider().consent().GetState() == ConsentService::NON_PERSONALIZED)
        request.AddExtra("npa", "1");
    video->LoadAd(request, adUnitId);
    return true;
}

void AdManager::CheckLoadRV()
{
    RewardedVideoService* video = Video();
    if (video && video->IsLoaded())
        return;
    if (video)
        RequestRewardVideo(rvAdUnitID);
    // Raised directly rather than queued, so handlers run inside this call, even when a new
    // request has just been made.
    onUnavailableRewardVideo.Call();
}

bool AdManager::isLoadedInterstitial()
{
    return NetworkStatus::currentStatus.value() != 0 && s_isLoadedInterstitial.load(std::memory_order_acquire);
}

// Must run before the loaded flag can be of use: this listener is the only code that sets it to
// true.
void AdManager::InitInterstitial()
{
    MediationService::InterstitialListener listener;
    listener.onLoaded = [] { s_isLoadedInterstitial.store(true, std::memory_order_release); };
    listener.onFailed = [](const std::string& message) {
        s_isLoadedInterstitial.store(false, std::memory_order_release);
        DebugEmpty::LogFormat("AdManager interstitial failed to load: {0}", message);
    };
    listener.onDismissed = [] {
        // With no handler the event isn't queued at all. FrameStep tests again, because handlers
        // can be removed between queueing and raising.
        if (!onInterstitialDismissed.isEmpty())
            Enqueue(onInterstitialDismissed);
    };
    // NOTE: no start-up step subscribes the clicked handler; the event stays for a build that wants it.
    AdServices::Provider().mediation().LoadInterstitialAdapters(interstitialAdUnitID, std::move(listener));
}

void AdManager::LoadInterstitial()
{
    AdRequest request;
    if (AdServices::Provider().consent().GetState() == ConsentService::NON_PERSONALIZED)
        request.AddExtra("npa", "1");
    // Empty keyword strings: the house service targets nothing.
    request.AddExtra("keywords", "");
    request.AddExtra("userDataKeywords", "");
    AdServices::Provider().mediation().RequestInterstitial(interstitialAdUnitID, request);
}

bool AdManager::ShowInterstitial()
{
    // Cleared before showing, so that a load reported while the ad is being shown isn't
    // overwritten afterwards.
    s_isLoadedInterstitial.store(false, std::memory_order_release);
    AdServices::Provider().mediation().ShowInterstitial(interstitialAdUnitID);
    return true;
}

void AdManager::InitBanner()
{
    MediationService::BannerListener listener;
    listener.onLoaded = [] { DebugEmpty::Log("AdManager banner loaded."); };
    listener.onFailed = [](const std::string& message) { DebugEmpty::LogFormat("AdManager banner failed: {0}", message); };
    AdServices::Provider().mediation().LoadBannerAdapters(bannerAdUnitID, std::move(listener));
}

void AdManager::LoadBanner(MediationService::BannerPosition position)
{
    auto& mediation = AdServices::Provider().mediation();
    // The banner is identified by its ad unit, so the previous one is removed before another is
    // created under the same id, perhaps at a new position.
    mediation.DestroyBanner(bannerAdUnitID);
    AdRequest request;
    if (AdServices::Provider().consent().GetState() == ConsentService::NON_PERSONALIZED)
        request.AddExtra("npa", "1");
    mediation.CreateBanner(bannerAdUnitID, position, 320, 50, request);
}

void AdManager::DestroyBanner() { AdServices::Provider().mediation().DestroyBanner(bannerAdUnitID); }

// Only the first click of a series stores the time; later ones just raise the count. Clicks at 30
// s and 40 s leave a count of 2 and a start of 30 s.
void AdManager::SetInterstitialClickedTime()
{
    if (s_fInterstitialFirstClickTime > 0)
        ++s_iInterstitialClickedCount;
    else
    {
        s_iInterstitialClickedCount = 1;
        s_fInterstitialFirstClickTime = Engine::GetClock().RealtimeSinceStartup();
    }
}

// The click count picks the cool time, measured from the first click of the series. With a first
// click at 30 s and a cool time of 60, the answer is false before 90 s and true from 90 s on.
bool AdManager::CheckInterstitialClickTime()
{
    int index = ArrayExtensions::ClampIndex(INTERSTITIAL_COOLTIMES, s_iInterstitialClickedCount);
    float blockEnd = s_fInterstitialFirstClickTime + INTERSTITIAL_COOLTIMES[size_t(index)];
    float now = Engine::GetClock().RealtimeSinceStartup();
    if (now < blockEnd)
        return false;
    // The series is forgotten once INTERSTITIAL_COOL_INIT_TIME has also passed after the block, or
    // as soon as the block of the last table entry ends. Otherwise the count stays, and the next
    // click moves on to a later entry.
    if (blockEnd + INTERSTITIAL_COOL_INIT_TIME < now || index == int(INTERSTITIAL_COOLTIMES.size()) - 1)
    {
        s_iInterstitialClickedCount = 0;
        s_fInterstitialFirstClickTime = 0;
    }
    return true;
}

void AdManager::LogInterstitialClickTimeLimit() { AdAnalytics::LogEvent(EventInterstitialClickTimeLimit, {}); }

int AdManager::consentState() { return AdServices::Provider().consent().GetState(); }

void AdManager::SetConsentState(int state) { AdServices::Provider().consent().SetState(state); }

size_t AdManager::queuedCallbackCount()
{
    std::lock_guard lock(s_lock);
    return s_queueCallbacks.size();
}

// Stores the event's address, not a copy, so the event must outlive its place in the queue.
// Callable from any thread.
void AdManager::Enqueue(EventEx::Type<>& event)
{
    std::lock_guard lock(s_lock);
    s_queueCallbacks.push_back(&event);
}

void AdManager::OnConsentComplete(const std::string&)
{
    // Runs on whichever thread the consent service reports on.
    RewardedVideoService& video = AdServices::Provider().rewardedVideo();
    // On failure both flags stay false, so later show and load calls do nothing but log, and
    // onInitialized is never queued.
    if (!video.Initialize(appId))
    {
        DebugEmpty::LogError("AdManager: the rewarded video service gave no video object.");
        return;
    }
    RewardedVideoService::Listener listener;
    listener.onLoaded = [] { Enqueue(onLoadedRewardVideo); };
    listener.onFailedToLoad = [](const std::string& message) {
        DebugEmpty::LogFormat("AdManager: rewarded video failed to load ({0}); requesting another.", message);
        // Goes straight to RequestRewardVideo, as the failed load left nothing to check for.
        RequestRewardVideo(rvAdUnitID);
    };
    listener.onOpening = [] {};
    listener.onStarted = [] {};
    listener.onRewarded = [](const std::string&, double) { Enqueue(onRewardedVideo); };
    listener.onClosed = [] {
        // The closed event is queued for FrameStep, while the next video is requested at once on
        // the reporting thread.
        Enqueue(onClosedVideo);
        LoadRewardVideo();
    };
    listener.onLeavingApplication = [] { LoadRewardVideo(); };
    video.SetListener(std::move(listener));
    // Set only after the listener is in place, and both flags before LoadRewardVideo, which
    // returns early without isInitialized and does nothing without a video object.
    s_hasVideoObject.store(true, std::memory_order_release);
    s_isInitialized.store(true, std::memory_order_release);
    LoadRewardVideo();
    Enqueue(onInitialized);
}

void AdManager::OnCreated()
{
    SingletonComponent<AdManager>::OnCreated();
    // The ids set on the instance are copied to the statics because the provider's callbacks use
    // them without an instance.
    appId = m_appId;
    rvAdUnitID = m_rvAdUnitID;
    interstitialAdUnitID = m_interstitialAdUnitID;
    bannerAdUnitID = m_bannerAdUnitID;
}

void AdManager::StartStep()
{
    NetworkStatus::Instance();
    // Kept in a member so that DestructionStep can remove this same observer.
    m_networkObserver = EventEx::On<int>(this, &AdManager::OnNetworkStatus, "OnNetworkStatus");
    NetworkStatus::currentStatus.AddObserver(m_networkObserver, false);
    AdServices::Provider().consent().Start("", CONSENT_DEBUG_STATE, &AdManager::OnConsentComplete);
}

// Empties the queue in order, including events that handlers add while it runs, so those are
// raised in the same frame.
void AdManager::FrameStep()
{
    for (;;)
    {
        EventEx::Type<>* next = nullptr;
        {
            std::lock_guard lock(s_lock);
            if (s_queueCallbacks.empty())
                break;
            next = s_queueCallbacks.front();
            s_queueCallbacks.pop_front();
        }
        // Raised outside the lock: a handler may load a video, which may enqueue again.
        if (next && !next->isEmpty())
            next->Call();
    }
}

// Back online, a loaded video is announced again at once. Without one a load is requested, and the
// announcement comes from the listener when it succeeds.
void AdManager::OnNetworkStatus(int newReachability)
{
    if (!isInitialized())
        return;
    if (newReachability != 0)
    {
        RewardedVideoService* video = Video();
        if (!(video && video->IsLoaded()))
        {
            LoadRewardVideo();
            return;
        }
        onLoadedRewardVideo.Call();
    }
    else
        onUnavailableRewardVideo.Call();
}

void AdManager::PauseStep(bool paused)
{
    // On resuming, a video is requested if none is loaded; before initialisation this is skipped,
    // which also avoids LoadRewardVideo's log line.
    if (!paused && isInitialized())
        LoadRewardVideo();
}

void AdManager::DestructionStep()
{
    NetworkStatus::currentStatus.DelObserver(m_networkObserver);
    SingletonComponent<AdManager>::DestructionStep();
}

void AdManager::ResetClassState()
{
    s_isInitialized = false;
    s_hasVideoObject = false;
    s_isLoadedInterstitial = false;
    {
        std::lock_guard lock(s_lock);
        // Pending events are dropped unraised, under the same lock that Enqueue and FrameStep
        // take.
        s_queueCallbacks.clear();
    }
    s_iInterstitialClickedCount = 0;
    s_fInterstitialFirstClickTime = 0;
    for (auto* event : { &onInitialized, &onLoadedRewardVideo, &onRewardedVideo, &onClosedVideo,
                         &onUnavailableRewardVideo, &onInterstitialDismissed, &onInterstitialClicked })
        event->DeleteAll();
    appId = "plume-house";
    rvAdUnitID = "house-rewarded";
    interstitialAdUnitID = "house-interstitial";
    bannerAdUnitID = "house-banner";
}

void AdManager::Describe(Engine::TypeBuilder<AdManager>& type)
{
    type.Name("Vireo.AdManager")
        .Field("appId", &AdManager::m_appId)
        .Field("rvAdUnitID", &AdManager::m_rvAdUnitID)
        .Field("interstitialAdUnitID", &AdManager::m_interstitialAdUnitID)
        .Field("bannerAdUnitID", &AdManager::m_bannerAdUnitID);
    // Static state outlives any one instance, so the reset is registered as a hook rather than
    // tied to destruction.
    Engine::AddResetHook([] { AdManager::ResetClassState(); });
}

} // namespace Vireo
