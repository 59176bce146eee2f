/*
 * Serves rewarded videos, interstitial cards, a banner strip and a consent card from a list of
 * creatives kept in an asset. A load request is logged and sets a flag; Step later fetches the
 * list through the creative source, fills the slots and builds the banner. Results go back as
 * calls posted to a HouseAdThread, which runs them one at a time in the order they were posted.
 * The provider's m_lock guards the state both sides share and is released before a listener or the
 * overlay code is called. Shutdown stops the stepping first and the thread after it.
 */
#include "lib/services/house/HouseAdProvider.h"

#include "lib/assets/AssetManager.h"
#include "lib/core/DebugEmpty.h"
#include "lib/services/NetworkStatus.h"
#include "lib/services/house/HouseAdOverlay.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/assets/AssetTypes.h"
#include "platform/audio/Audio.h"
#include "platform/render/Texture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <fstream>

namespace Vireo
{

// ---- the provider's thread -------------------------------------------------------------

HouseAdThread::HouseAdThread() : m_thread([this] { Run(); }) {}

HouseAdThread::~HouseAdThread() { Stop(); }

// Callable from several threads, the worker itself included. Once Stop has begun the call is
// dropped without a word, so a caller must not count on it having run.
void HouseAdThread::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(m_lock);
        if (m_stopping)
            return;
        m_calls.push_back(std::move(call));
    }
    m_wake.notify_one();
}

// Calls still waiting are discarded, while one already running is left to finish. After a join the
// thread is no longer joinable, so the second Stop, from the destructor after the provider's
// Shutdown, has nothing to wait for.
void HouseAdThread::Stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        m_calls.clear();
    }
    m_wake.notify_one();
    // A thread cannot join itself: a Stop made from inside a posted call just sets the flag, and
    // Run returns once that call is over.
    if (m_thread.joinable() && !IsCurrent())
        m_thread.join();
}

bool HouseAdThread::IsCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

void HouseAdThread::Run()
{
    for (;;)
    {
        // Declared inside the loop so that whatever the call captured is released before the next
        // wait.
        std::function<void()> call;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_calls.empty(); });
            if (m_stopping)
                return;
            // Taken out under the lock but run after it is released, so a call may itself Post or
            // Stop.
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        try
        {
            call();
        }
        catch (const std::exception& e)
        {
            DebugEmpty::LogErrorFormat("House ads: a listener threw: {0}", e.what());
        }
    }
}

// ---- creatives from the bundle ------------------------------------------------------------

namespace
{

// Loads and parses the creatives asset once and keeps the outcome. A parsed list stays for good; a
// failure stays until Reset clears it.
class BundleCreativeSource final : public HouseCreativeSource
{
public:
    // Step calls this on each pass while a fetch is under way, so it does nothing when a request
    // is in flight or an outcome is already held.
    void Begin() override
    {
        if (m_request || m_done)
            return;
        m_request = AssetManager::LoadAssetAsync<Engine::TextAsset>(HouseAdProvider::CREATIVES_ASSET);
    }
    // Three outcomes: a list means success; no list and an empty error means still loading; no
    // list with an error means the fetch failed. The caller tells the last two apart by the error
    // text alone.
    std::optional<std::vector<HouseCreative>> Poll(std::string& error) override
    {
        if (m_done)
        {
            error = m_error;
            return m_error.empty() ? std::optional(m_creatives) : std::nullopt;
        }
        if (!m_request || !m_request->isDone())
            return std::nullopt;
        m_done = true;
        auto asset = m_request->asset();
        // Both failure messages get a prefix, so m_error cannot be empty after a failure even if
        // the loader or the parser gave no text. An empty m_error is what marks success below.
        if (!m_request->error().empty() || !asset)
            m_error = "no bundle: " + (m_request->error().empty() ? std::string("the creatives did not load") : m_request->error());
        else if (auto parsed = ParseHouseCreatives(asset->GetText(), m_error))
        {
            // Every picture and clip is loaded now, from the bundle that is in memory.
            for (const auto& creative : *parsed)
                for (const auto& name : creative.Assets())
                    if (!AssetManager::LoadAssetErased(name.starts_with("ads/sound/") ? Engine::AssetTypeId::Of<Engine::AudioClip>()
                                                                                       : Engine::AssetTypeId::Of<Engine::Sprite>(),
                                                       name))
                        DebugEmpty::LogWarningFormat("House ads: '{0}' of creative '{1}' did not load.", name, creative.id);
            m_creatives = std::move(*parsed);
        }
        else
            m_error = "bad creatives: " + m_error;
        // Dropped on success and failure alike. Begin refuses to start while a request is held, so
        // a retry after Reset depends on this.
        m_request.reset();
        error = m_error;
        return m_error.empty() ? std::optional(m_creatives) : std::nullopt;
    }
    // Undoes a failure so that the next Begin loads again. After a success it changes nothing, and
    // the parsed list is kept.
    void Reset() override
    {
        if (!m_error.empty())
        {
            m_done = false;
            m_error.clear();
        }
    }

private:
    std::shared_ptr<AssetRequest<Engine::TextAsset>> m_request;
    bool m_done { false };
    std::string m_error;
    std::vector<HouseCreative> m_creatives;
};

// The deadlines failAt and m_consentCardAt are seconds on this clock; a negative value means that
// none is set.
float Now() { return Engine::GetClock().RealtimeSinceStartup(); }

} // namespace

std::unique_ptr<HouseCreativeSource> MakeBundleCreativeSource() { return std::make_unique<BundleCreativeSource>(); }

// ---- the provider --------------------------------------------------------------------------

HouseAdProvider::HouseAdProvider(std::unique_ptr<HouseCreativeSource> source, std::filesystem::path requestLogFile)
    : m_source(source ? std::move(source) : MakeBundleCreativeSource()), m_logFile(std::move(requestLogFile))
{
}

// Posted calls hold a plain pointer to the provider, so the thread has to stop before the members
// they use are destroyed.
HouseAdProvider::~HouseAdProvider()
{
    // NOTE: no engine call here: the last provider goes with the process's statics, when the
    // world may be gone. Its driver then finds no provider and does nothing.
    Shutdown();
}

// The lock is released before the thread is stopped, because a running call may be waiting for
// m_lock and joining it with the lock held would deadlock.
void HouseAdProvider::Shutdown()
{
    {
        std::lock_guard lock(m_lock);
        m_shutDown = true;
    }
    m_thread.Stop();
}

void HouseAdProvider::Post(std::function<void()> call) { m_thread.Post(std::move(call)); }

std::vector<std::string> HouseAdProvider::requestLog() const
{
    std::lock_guard lock(m_lock);
    return m_requestLog;
}

std::string HouseAdProvider::loadedCreativeId() const
{
    std::lock_guard lock(m_lock);
    return m_lastCreative;
}

// Takes m_lock itself, so callers log before they lock. Extras with an empty value are left out; a
// line reads like "rewarded unit=abc key=value".
void HouseAdProvider::LogRequest(const std::string& kind, const std::string& adUnitId, const AdRequest& request)
{
    std::string line = kind + " unit=" + adUnitId;
    for (const auto& [key, value] : request.extras)
        if (!value.empty())
            line += " " + key + "=" + value;
    DebugEmpty::LogFormat("House ads request: {0}", line);
    std::lock_guard lock(m_lock);
    // The log keeps the latest requests; a phone left on for days must not grow it without end.
    if (m_requestLog.size() >= 1000)
        m_requestLog.erase(m_requestLog.begin(), m_requestLog.begin() + 500);
    // At 1000 entries the oldest 500 have just been dropped, so this one becomes number 501.
    m_requestLog.push_back(line);
    if (!m_logFile.empty())
    {
        // What was asked of the service, for a player or a test to read; past its size it
        // starts over with the previous file kept beside it.
        std::error_code ec;
        // For a file that does not exist yet, file_size returns the largest possible number and
        // sets ec; without the check on ec that would pass for an oversized log.
        if (std::filesystem::file_size(m_logFile, ec) > REQUEST_LOG_BYTES && !ec)
            std::filesystem::rename(m_logFile, m_logFile.string() + ".1", ec);
        std::ofstream out(m_logFile, std::ios::app);
        out << line << '\n';
    }
}

// Creates the driver object on first use and again if it has since been destroyed. The driver gets
// a weak pointer, so it does not keep the provider alive; weak_from_this needs the provider to be
// owned by a shared_ptr.
void HouseAdProvider::EnsureDriver()
{
    if (m_driver)
        return;
    auto* object = Engine::SceneObject::Create("HouseAds");
    Engine::KeepAcrossLoads(object);
    auto* driver = object->AddComponent<HouseAdDriver>();
    driver->m_provider = weak_from_this();
    m_driver = driver;
}

bool HouseAdProvider::Initialize(const std::string&)
{
    std::lock_guard lock(m_lock);
    m_initialized = true;
    return true;
}

// Posted video calls read the listener when they run, not when they are posted, so a replacement
// also receives events already queued.
void HouseAdProvider::SetListener(RewardedVideoService::Listener listener)
{
    std::lock_guard lock(m_lock);
    m_videoListener = std::move(listener);
}

// Marks the slot for the next Step. While a video is loaded or loading, the request is logged and
// otherwise ignored, and no extra onLoaded follows.
void HouseAdProvider::LoadAd(const AdRequest& request, const std::string& adUnitId)
{
    LogRequest("rewarded", adUnitId, request);
    std::lock_guard lock(m_lock);
    if (m_rewarded.loaded || m_rewarded.loading)
        return;
    m_rewarded.requested = true;
}

bool HouseAdProvider::IsLoaded() const
{
    std::lock_guard lock(m_lock);
    return m_rewarded.loaded.has_value() && !m_showing;
}

// The creative stays in the slot while it plays and m_showing hides it from IsLoaded. A LoadAd
// made during playback is therefore ignored; the slot opens again in OnVideoClosed.
void HouseAdProvider::Show()
{
    HouseCreative creative;
    {
        std::lock_guard lock(m_lock);
        if (!m_rewarded.loaded || m_showing)
            return;
        m_showing = true;
        creative = *m_rewarded.loaded;
        m_lastCreative = creative.id;
    }
    EnsureDriver();
    HouseAdOverlay* overlay = HouseAdOverlay::Make(creative, OVERLAY_SORTING_ORDER);
    std::weak_ptr<HouseAdProvider> weak = weak_from_this();
    // The overlay may outlive the provider, so its callbacks hold a weak pointer and do nothing
    // once the provider is gone.
    overlay->m_onFinished = [weak] {
        if (auto self = weak.lock())
            self->OnVideoFinished();
    };
    overlay->m_onClosed = [weak](bool) {
        if (auto self = weak.lock())
            self->OnVideoClosed();
    };
    if (HouseAdDriver* driver = m_driver.Get())
        driver->m_video = overlay->GetSceneObject();
    Post([this] {
        RewardedVideoService::Listener listener;
        {
            std::lock_guard lock(m_lock);
            listener = m_videoListener;
        }
        if (listener.onOpening)
            listener.onOpening();
        if (listener.onStarted)
            listener.onStarted();
    });
}

void HouseAdProvider::OnVideoFinished()
{
    Post([this] {
        std::function<void(const std::string&, double)> call;
        {
            std::lock_guard lock(m_lock);
            call = m_videoListener.onRewarded;
        }
        if (call)
            call("gift", 1);
    });
}

// The slot is emptied before onClosed is posted, so a listener that calls LoadAd from onClosed
// finds it free and the request is accepted.
void HouseAdProvider::OnVideoClosed()
{
    {
        std::lock_guard lock(m_lock);
        m_showing = false;
        m_rewarded.loaded.reset();
    }
    Post([this] {
        std::function<void()> call;
        {
            std::lock_guard lock(m_lock);
            call = m_videoListener.onClosed;
        }
        if (call)
            call();
    });
}

// A stored answer completes at once without showing the card. Otherwise a deadline is set and Step
// shows the card when it passes.
void HouseAdProvider::Start(const std::string&, int, std::function<void(const std::string&)> onComplete)
{
    int stored = EncryptPrefs::GetInt(PREFS_KEY_CONSENT, UNKNOWN);
    // Anything but the two real answers counts as unanswered, so the player is asked again.
    if (stored != PERSONALIZED && stored != NON_PERSONALIZED)
        stored = UNKNOWN;
    {
        std::lock_guard lock(m_lock);
        m_consentState = stored;
        m_consentComplete = std::move(onComplete);
    }
    EnsureDriver();
    if (stored != UNKNOWN)
    {
        OnConsentAnswered(stored);
        return;
    }
    std::lock_guard lock(m_lock);
    m_consentCardAt = Now() + CONSENT_DELAY_SECONDS;
}

void HouseAdProvider::ShowConsentCard()
{
    std::weak_ptr<HouseAdProvider> weak = weak_from_this();
    Engine::SceneObject* card = HouseAdOverlay::MakeConsentCard(
        [weak](int state) {
            if (auto self = weak.lock())
                self->OnConsentAnswered(state);
        },
        CONSENT_SORTING_ORDER);
    if (HouseAdDriver* driver = m_driver.Get())
        driver->m_consent = card;
}

// Reached from the card and from Start with a stored answer. In the second case the state already
// matches, so the preference is not written again.
void HouseAdProvider::OnConsentAnswered(int state)
{
    if (GetState() != state)
        SetState(state);
    Post([this] {
        std::function<void(const std::string&)> call;
        {
            std::lock_guard lock(m_lock);
            // Moved out and cleared under the lock, so one Start completes at most once even if an
            // answer arrives twice.
            call = std::move(m_consentComplete);
            m_consentComplete = nullptr;
        }
        if (call)
            call("house consent: " + std::to_string(GetState()));
    });
}

// Before Start or SetState has run there is no value, and the answer is UNKNOWN even if a
// preference is stored.
int HouseAdProvider::GetState() const
{
    std::lock_guard lock(m_lock);
    if (!m_consentState)
        return UNKNOWN;
    return *m_consentState;
}

// Other values are turned into UNKNOWN and saved as such, which makes the next Start ask again.
void HouseAdProvider::SetState(int state)
{
    if (state != PERSONALIZED && state != NON_PERSONALIZED)
        state = UNKNOWN;
    {
        std::lock_guard lock(m_lock);
        m_consentState = state;
    }
    EncryptPrefs::SetInt(PREFS_KEY_CONSENT, state);
}

void HouseAdProvider::LoadInterstitialAdapters(const std::string&, InterstitialListener listener)
{
    std::lock_guard lock(m_lock);
    m_interstitialListener = std::move(listener);
}

void HouseAdProvider::RequestInterstitial(const std::string& adUnitId, const AdRequest& request)
{
    LogRequest("interstitial", adUnitId, request);
    std::lock_guard lock(m_lock);
    if (m_interstitial.loaded || m_interstitial.loading)
        return;
    m_interstitial.requested = true;
}

// Unlike a video, the interstitial leaves its slot as soon as it is shown, so the next one can be
// requested while this card is still up.
void HouseAdProvider::ShowInterstitial(const std::string&)
{
    HouseCreative creative;
    {
        std::lock_guard lock(m_lock);
        if (!m_interstitial.loaded)
            return;
        creative = *m_interstitial.loaded;
        m_interstitial.loaded.reset();
    }
    EnsureDriver();
    HouseAdOverlay* overlay = HouseAdOverlay::Make(creative, OVERLAY_SORTING_ORDER);
    std::weak_ptr<HouseAdProvider> weak = weak_from_this();
    overlay->m_onClosed = [weak](bool clicked) {
        if (auto self = weak.lock())
            self->OnInterstitialClosed(clicked);
    };
}

void HouseAdProvider::OnInterstitialClosed(bool clicked)
{
    Post([this, clicked] {
        InterstitialListener listener;
        {
            std::lock_guard lock(m_lock);
            listener = m_interstitialListener;
        }
        // A tap is reported before the dismissal, so a listener that cleans up in onDismissed has
        // already seen the click.
        if (clicked && listener.onClicked)
            listener.onClicked();
        if (listener.onDismissed)
            listener.onDismissed();
    });
}

void HouseAdProvider::LoadBannerAdapters(const std::string&, BannerListener listener)
{
    std::lock_guard lock(m_lock);
    m_bannerListener = std::move(listener);
}

// Records the wish; Step builds the strip once the creatives are there. The two size arguments are
// ignored, as Step passes 640 by 100.
void HouseAdProvider::CreateBanner(const std::string& adUnitId, BannerPosition position, int, int, const AdRequest& request)
{
    LogRequest("banner", adUnitId, request);
    EnsureDriver();
    std::lock_guard lock(m_lock);
    m_bannerWanted = true;
    m_bannerShown = false;
    m_bannerPosition = position;
}

void HouseAdProvider::DestroyBanner(const std::string&)
{
    {
        // Clearing the flags covers a banner not built yet, and the destroy below covers one
        // already on screen.
        std::lock_guard lock(m_lock);
        m_bannerWanted = false;
        m_bannerShown = false;
    }
    if (HouseAdDriver* driver = m_driver.Get())
        if (Engine::SceneObject* banner = driver->m_banner.Get())
            Engine::Destroy(banner);
}

void HouseAdProvider::OnSlotLoaded(Slot slot)
{
    Post([this, slot] {
        std::function<void()> call;
        {
            std::lock_guard lock(m_lock);
            call = slot == Slot::REWARDED ? m_videoListener.onLoaded : m_interstitialListener.onLoaded;
        }
        if (call)
            call();
    });
}

void HouseAdProvider::OnSlotFailed(Slot slot, const std::string& reason)
{
    // The reason is captured by value because it refers to the slot's failReason, which a later
    // request may overwrite before the call runs.
    Post([this, slot, reason] {
        std::function<void(const std::string&)> call;
        {
            std::lock_guard lock(m_lock);
            call = slot == Slot::REWARDED ? m_videoListener.onFailedToLoad : m_interstitialListener.onFailed;
        }
        if (call)
            call(reason);
    });
}

// Moves one slot along: requested becomes loading, and loading ends in a loaded creative or a
// failure at failAt. The OnSlot methods merely post, so calling them under the lock is fine; the
// posted call takes the lock later, on the other thread.
void HouseAdProvider::StepSlot(Slot slot, Pending& pending, std::vector<HouseCreative>* creatives,
                               const std::string& sourceError)
{
    // Called with the lock held.
    float now = Now();
    if (pending.requested)
    {
        pending.requested = false;
        pending.loading = true;
        pending.startedAt = now;
        if (NetworkStatus::ReadReachability() == 0)
        {
            // An outside service would wait for its connection to time out; so does this one.
            pending.failAt = now + NO_NETWORK_SECONDS;
            pending.failReason = "no network";
        }
        else
        {
            pending.failAt = -1;
            // The fetch itself starts in the next Step, since this one is already past its fetch
            // block.
            if (!m_fetching && !m_creatives)
                m_fetching = true;
        }
    }
    if (!pending.loading)
        return;
    // A failure is already decided and waits for its time; creatives that arrive meanwhile do not
    // rescue this request.
    if (pending.failAt >= 0)
    {
        if (now >= pending.failAt)
        {
            pending.loading = false;
            pending.failAt = -1;
            OnSlotFailed(slot, pending.failReason);
        }
        return;
    }
    // A failure is answered no sooner than a network round would take, so the immediate
    // retries of a caller do not spin.
    auto failLater = [&](const std::string& reason) {
        // With startedAt 100 and an error at 101, the failure waits until 100 + NO_NETWORK_SECONDS
        // if that is later than 101. An error that comes after that moment is reported by the next
        // Step.
        pending.failAt = std::max(now, pending.startedAt + NO_NETWORK_SECONDS);
        pending.failReason = reason;
    };
    // Step passes the error in the one pass where the fetch failed, so it is copied into the slot
    // here.
    if (!sourceError.empty())
    {
        failLater(sourceError);
        return;
    }
    if (!creatives)
        return;
    HouseCreative::Kind kind = slot == Slot::REWARDED ? HouseCreative::Kind::REWARDED : HouseCreative::Kind::INTERSTITIAL;
    std::vector<const HouseCreative*> ofKind;
    for (const auto& creative : *creatives)
        if (creative.kind == kind)
            ofKind.push_back(&creative);
    if (ofKind.empty())
    {
        failLater("no creative");
        return;
    }
    pending.loading = false;
    // The videos take turns.
    pending.loaded = *ofKind[pending.nextIndex % ofKind.size()];
    ++pending.nextIndex;
    m_lastCreative = pending.loaded->id;
    OnSlotLoaded(slot);
}

// Order matters here: the fetch comes before the slots, so a list that arrives is handed out in
// the same pass, and the banner comes last because its branches give up the lock for good.
void HouseAdProvider::Step()
{
    std::unique_lock lock(m_lock);
    if (m_shutDown)
        return;
    if (m_consentCardAt >= 0 && Now() >= m_consentCardAt)
    {
        // Cleared before the lock is released, so one deadline brings up one card.
        m_consentCardAt = -1;
        lock.unlock();
        ShowConsentCard();
        lock.lock();
    }
    bool wantBanner = m_bannerWanted && !m_bannerShown;
    if (wantBanner && !m_creatives && !m_fetching)
        m_fetching = true;
    // Start a fetch the slots or the banner asked for; poll one that is under way.
    std::string sourceError;
    // Stays valid across the unlocks below, because m_creatives is not assigned again once it
    // holds a list.
    std::vector<HouseCreative>* creatives = m_creatives ? &*m_creatives : nullptr;
    bool fetchStarted = false;
    if (m_fetching && !m_creatives)
    {
        // The source may load many assets inside Poll, so the lock is not held meanwhile and the
        // posted calls can go on.
        lock.unlock();
        m_source->Begin();
        std::string error;
        auto result = m_source->Poll(error);
        lock.lock();
        if (result)
        {
            m_creatives = std::move(*result);
            m_fetching = false;
            creatives = &*m_creatives;
        }
        else if (!error.empty())
        {
            sourceError = error;
            m_fetching = false;
            // Despite its name, this is set when the fetch has just failed, and it brings on the
            // Reset below.
            fetchStarted = true;
        }
    }
    StepSlot(Slot::REWARDED, m_rewarded, creatives, sourceError);
    StepSlot(Slot::INTERSTITIAL, m_interstitial, creatives, sourceError);
    if (fetchStarted)
        m_source->Reset(); // the next request fetches again
    if (wantBanner && creatives)
    {
        const HouseCreative* banner = nullptr;
        // There is no break, so with several banner creatives the last in the list is used.
        for (const auto& creative : *creatives)
            if (creative.kind == HouseCreative::Kind::BANNER)
                banner = &creative;
        // Set even if there turns out to be no banner creative, so the failure is reported once
        // rather than on each pass; CreateBanner clears it for a new try.
        m_bannerShown = true;
        HouseCreative copy = banner ? *banner : HouseCreative {};
        BannerListener listener = m_bannerListener;
        BannerPosition position = m_bannerPosition;
        lock.unlock();
        if (!banner)
        {
            Post([listener] {
                if (listener.onFailed)
                    listener.onFailed("no creative");
            });
            return;
        }
        // Ten below the full-screen creatives, so a video or an interstitial covers the strip.
        Engine::SceneObject* strip = HouseAdOverlay::MakeBanner(copy, position, 640, 100, OVERLAY_SORTING_ORDER - 10);
        if (HouseAdDriver* driver = m_driver.Get())
            driver->m_banner = strip;
        Post([listener] {
            if (listener.onLoaded)
                listener.onLoaded();
        });
    }
    else if (wantBanner && !sourceError.empty())
    {
        // As with a missing creative, a failed fetch settles this banner request, and it is not
        // retried until CreateBanner is called again.
        m_bannerShown = true;
        BannerListener listener = m_bannerListener;
        lock.unlock();
        Post([listener, sourceError] {
            if (listener.onFailed)
                listener.onFailed(sourceError);
        });
    }
}

} // namespace Vireo
