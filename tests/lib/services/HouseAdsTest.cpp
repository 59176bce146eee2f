// The house-ad provider: loads take the creatives' fetch and fail with a reason, answers come
// from its own thread, a video earns its reward only when played to the end, and the consent
// card's answer is kept and marks the requests.
#include "lib/services/house/HouseAdOverlay.h"
#include "lib/services/house/HouseAdProvider.h"
#include "lib/services/house/HouseCreative.h"
#include "lib/storage/EncryptPrefs.h"
#include "lib/storage/StorageTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

using namespace Vireo;

namespace
{

/// Creatives handed over when the test says so.
class ScriptedSource final : public HouseCreativeSource
{
public:
    // Counts fetches, not calls: a Begin during a running fetch adds nothing, and it counts again
    // only after Reset.
    int begins { 0 };
    bool ready { false };
    // A text here makes the fetch fail, whether `ready` is set or not.
    std::string error;
    std::vector<HouseCreative> creatives;
    bool fetching { false };

    void Begin() override
    {
        if (!fetching)
            ++begins;
        fetching = true;
    }
    // Three outcomes share the return value: nothing with `out` left alone means still pending,
    // nothing with a text in `out` means failed, and a list means done. An empty list is a
    // finished fetch too, which the "no video among the creatives" case relies on.
    std::optional<std::vector<HouseCreative>> Poll(std::string& out) override
    {
        if (!fetching || (!ready && error.empty()))
            return std::nullopt;
        // Written on success as well, so a text from an earlier poll does not linger.
        out = error;
        if (!error.empty())
            return std::nullopt;
        return creatives;
    }
    void Reset() override { fetching = false; }
};

HouseCreative Video(const std::string& id, float seconds)
{
    HouseCreative creative;
    creative.id = id;
    creative.seconds = seconds;
    HouseCreativeLayer layer;
    layer.color = { 1, 0, 0, 1 };
    // During the first second the layer moves 100 along x, grows from half to full scale and fades
    // in from 0 to 1.
    layer.keys = { { 0, { 0, 0 }, 0.5f, 0, 0 }, { 1, { 100, 0 }, 1, 1, 90 } };
    creative.layers.push_back(layer);
    return creative;
}

class HouseAdsTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_heard.clear();
        // Key and vector are set before the provider exists, because it keeps the consent answer
        // in EncryptPrefs.
        AesEncryptor::SetKeyString("0123456789abcdef0123456789abcdef");
        EncryptPrefs::SetVector(std::vector<uint8_t>(16, 7));
        m_previousStore = Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
        Engine::SetNetworkReachabilityOverride(Engine::Reachability::ViaLocalAreaNetwork);
        auto source = std::make_unique<ScriptedSource>();
        // The pointer is taken before the source moves into the provider, which then owns it. It
        // is valid only while that provider lives.
        m_source = source.get();
        m_source->creatives = { Video("first", 3), Video("second", 3) };
        m_provider = std::make_shared<HouseAdProvider>(std::move(source));
        // These callbacks capture the fixture and run on the provider's thread, so TearDown shuts
        // the provider down before anything they use goes away.
        RewardedVideoService::Listener listener;
        listener.onLoaded = [this] { Hear("loaded"); };
        listener.onFailedToLoad = [this](const std::string& message) { Hear("failed: " + message); };
        listener.onRewarded = [this](const std::string&, double) { Hear("rewarded"); };
        listener.onClosed = [this] { Hear("closed"); };
        m_provider->rewardedVideo().SetListener(listener);
        m_provider->rewardedVideo().Initialize("app");
    }
    void TearDown() override
    {
        // Comes before the engine's teardown and the return of the old store, so the provider is
        // finished while both are still there.
        m_provider->Shutdown();
        m_provider.reset();
        EngineFixture::TearDown();
        Engine::Prefs::SetStore(std::move(m_previousStore));
        AesEncryptor::SetKeyString("");
        EncryptPrefs::SetVector(std::nullopt);
    }
    void Hear(const std::string& what)
    {
        // Callbacks arrive on the provider's thread while the test reads the list, so every access
        // to m_heard takes this lock.
        std::lock_guard lock(m_lock);
        m_heard.push_back(what);
        // An answer given on the main thread adds an extra entry, which makes the exact list
        // comparisons in the tests fail.
        if (std::this_thread::get_id() == m_mainThread)
            m_heard.push_back("(on the main thread!)");
    }
    /// Waits (briefly, for the provider's thread) until `what` was heard.
    bool WaitFor(const std::string& what)
    {
        // 2000 tries with a sleep of 1 ms each: a missing answer is given up after two seconds or
        // a little more.
        for (int i = 0; i < 2000; ++i)
        {
            {
                // Held for the search alone. Keeping it during the sleep would block Hear, and
                // with it the answer being waited for.
                std::lock_guard lock(m_lock);
                if (std::find(m_heard.begin(), m_heard.end(), what) != m_heard.end())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Returns a copy made under the lock, so the caller's list stays still while more answers
    // arrive.
    std::vector<std::string> HeardNow()
    {
        std::lock_guard lock(m_lock);
        return m_heard;
    }
    HouseAdOverlay* Overlay() { return Engine::FindComponent<HouseAdOverlay>(); }

    std::shared_ptr<HouseAdProvider> m_provider;
    // Not owned; replaced by each SetUp together with the provider.
    ScriptedSource* m_source { nullptr };
    std::mutex m_lock;
    std::vector<std::string> m_heard;
    // Taken when the fixture is built, which gtest does on the thread that runs the test.
    std::thread::id m_mainThread { std::this_thread::get_id() };
    std::unique_ptr<Engine::PrefsStore> m_previousStore;
};

TEST_F(HouseAdsTest, ALoadWaitsForTheFetchThenAnswersFromItsOwnThread)
{
    m_provider->Start("", 0, [](const std::string&) {});
    m_provider->rewardedVideo().LoadAd({}, "unit");
    // The fetch is still pending over these frames: no answer may come, and one fetch is begun,
    // not one a frame.
    StepFrames(3);
    EXPECT_FALSE(m_provider->rewardedVideo().IsLoaded());
    EXPECT_EQ(m_source->begins, 1);
    m_source->ready = true;
    // The provider notices the finished fetch in a frame step; the answer then comes from its
    // thread, hence the wait below.
    StepFrames(1);
    ASSERT_TRUE(WaitFor("loaded"));
    EXPECT_TRUE(m_provider->rewardedVideo().IsLoaded());
    EXPECT_EQ(HeardNow(), std::vector<std::string> { "loaded" });
    EXPECT_EQ(m_provider->loadedCreativeId(), "first");
}

TEST_F(HouseAdsTest, LoadsFailWithAReasonNoSoonerThanANetworkRound)
{
    struct Case
    {
        const char* name;
        bool online;
        std::string sourceError;
        std::vector<HouseCreative> creatives;
        std::string reason;
    };
    std::vector<Case> cases {
        { "offline", false, "", { Video("v", 3) }, "failed: no network" },
        { "no bundle", true, "no bundle: 'houseads' did not load", {}, "failed: no bundle: 'houseads' did not load" },
        { "no video among the creatives", true, "", {}, "failed: no creative" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh provider and source. gtest calls SetUp before the body and
        // TearDown after it, so the calls still pair up.
        TearDown();
        SetUp();
        m_provider->Start("", 0, [](const std::string&) {});
        // Has to follow SetUp, which sets the network to reachable.
        Engine::SetNetworkReachabilityOverride(c.online ? Engine::Reachability::ViaLocalAreaNetwork
                                                        : Engine::Reachability::NotReachable);
        m_source->creatives = c.creatives;
        m_source->error = c.sourceError;
        // The source can answer at once, so the delay checked below is the provider's own.
        m_source->ready = true;
        m_provider->rewardedVideo().LoadAd({}, "unit");
        // A frame is 0.125 s of that clock. The failure must not be heard after 4 frames (0.5 s)
        // and must be after 10 (1.25 s).
        StepFrames(4); // half a second of the scripted clock
        // Real time for the provider's thread to deliver an answer that came too early, so the
        // next check would catch it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(HeardNow().empty());
        StepFrames(6);
        ASSERT_TRUE(WaitFor(c.reason));
        EXPECT_FALSE(m_provider->rewardedVideo().IsLoaded());
    }
}

TEST_F(HouseAdsTest, AFailedFetchIsFetchedAgainByTheNextRequest)
{
    m_provider->Start("", 0, [](const std::string&) {});
    m_source->error = "no bundle: offline server";
    m_provider->rewardedVideo().LoadAd({}, "unit");
    StepFrames(10);
    ASSERT_TRUE(WaitFor("failed: no bundle: offline server"));
    m_source->error.clear();
    m_source->ready = true;
    m_provider->rewardedVideo().LoadAd({}, "unit");
    StepFrames(2);
    ASSERT_TRUE(WaitFor("loaded"));
    // Two fetches: the failed one was reset, and the second request began its own instead of
    // repeating the old error.
    EXPECT_EQ(m_source->begins, 2);
}

TEST_F(HouseAdsTest, AVideoPlayedToTheEndEarnsItsRewardAndAnEarlyCloseEarnsNothing)
{
    m_provider->Start("", 0, [](const std::string&) {});
    m_source->ready = true;
    // Both rounds use the same provider, so the second one loads the next creative.
    for (bool toTheEnd : { true, false })
    {
        SCOPED_TRACE(toTheEnd ? "to the end" : "closed early");
        {
            // Starts the round with an empty list, so the comparison at its end sees this round's
            // answers alone.
            std::lock_guard lock(m_lock);
            m_heard.clear();
        }
        m_provider->rewardedVideo().LoadAd({}, "unit");
        StepFrames(2);
        ASSERT_TRUE(WaitFor("loaded"));
        m_provider->rewardedVideo().Show();
        HouseAdOverlay* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(m_provider->rewardedVideo().IsLoaded()) << "a video on show is not offered again";
        // The close button is there from the start.
        auto* close = Engine::FindObject("HouseAd/Safe/Close");
        ASSERT_NE(close, nullptr);
        StepFrames(toTheEnd ? 26 : 8); // 3.25 s or 1 s of a 3 s video
        // Asked before the button is pressed: closing removes the overlay, and the pointer must
        // not be used after that.
        EXPECT_EQ(overlay->finished(), toTheEnd);
        close->GetComponent<Engine::Button>()->Press();
        StepFrames(1);
        ASSERT_TRUE(WaitFor("closed"));
        auto heard = HeardNow();
        // The order is part of the check: the reward is heard before the close, and an early close
        // gives just "loaded" and "closed".
        std::vector<std::string> expected { "loaded" };
        if (toTheEnd)
            expected.push_back("rewarded");
        expected.push_back("closed");
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(Overlay(), nullptr);
    }
    // The videos take turns.
    EXPECT_EQ(m_provider->loadedCreativeId(), "second");
}

TEST_F(HouseAdsTest, TheConsentAnswerIsKeptAndMarksEveryRequest)
{
    // A promise takes one value, and a second set_value would throw, so this also requires the
    // completion to be called just once.
    std::promise<std::string> completed;
    m_provider->Start("", 0, [&completed](const std::string& text) { completed.set_value(text); });
    EXPECT_EQ(Engine::FindObject("HouseConsent"), nullptr) << "the card comes a moment after the start";
    // 13 frames are 1.625 s, enough for the card to appear.
    StepFrames(13);
    auto* card = Engine::FindObject("HouseConsent/Card/No");
    ASSERT_NE(card, nullptr) << "the first start asks";
    EXPECT_EQ(m_provider->consent().GetState(), ConsentService::UNKNOWN);
    card->GetComponent<Engine::Button>()->Press();
    auto future = completed.get_future();
    // The time limit turns an answer that never comes into a failure instead of a test that hangs.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(m_provider->consent().GetState(), ConsentService::NON_PERSONALIZED);
    EXPECT_EQ(EncryptPrefs::GetInt(HouseAdProvider::PREFS_KEY_CONSENT, 0), ConsentService::NON_PERSONALIZED);
    StepFrames(1);
    EXPECT_EQ(Engine::FindObject("HouseConsent"), nullptr);

    // A later start does not ask again; the settings panel's change is kept.
    auto again = std::make_shared<HouseAdProvider>(std::make_unique<ScriptedSource>());
    std::promise<void> done;
    // This provider reads the same prefs, so it finds the saved answer and completes without
    // showing the card.
    again->Start("", 0, [&done](const std::string&) { done.set_value(); });
    EXPECT_EQ(Engine::FindObject("HouseConsent"), nullptr);
    EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(again->consent().GetState(), ConsentService::NON_PERSONALIZED);
    // The change is written through at once: the next line reads it from the prefs, not from the
    // provider.
    again->consent().SetState(ConsentService::PERSONALIZED);
    EXPECT_EQ(EncryptPrefs::GetInt(HouseAdProvider::PREFS_KEY_CONSENT, 0), ConsentService::PERSONALIZED);
    again->Shutdown();

    // The mark travels as an extra of the request, so the log shows npa=1 for unit-a and nothing
    // for unit-b.
    AdRequest npa;
    npa.AddExtra("npa", "1");
    m_provider->rewardedVideo().LoadAd(npa, "unit-a");
    m_provider->rewardedVideo().LoadAd({}, "unit-b");
    EXPECT_EQ(m_provider->requestLog(), (std::vector<std::string> { "rewarded unit=unit-a npa=1", "rewarded unit=unit-b" }));
}

TEST(HouseCreativeTest, KeysEaseBetweenThemAndHoldOutside)
{
    HouseCreativeLayer layer;
    layer.keys = { { 1, { 0, 0 }, 1, 0, 0 }, { 3, { 100, -50 }, 2, 1, 90 } };
    struct Case
    {
        float t;
        float x;
        float alpha;
    };
    // Times 0 and 9 lie outside the keys at 1 and 3 and hold the nearest one. Time 2 is halfway,
    // where easing and a straight line agree: x 50, alpha 0.5.
    for (const Case& c : { Case { 0, 0, 0 }, Case { 1, 0, 0 }, Case { 2, 50, 0.5f }, Case { 3, 100, 1 }, Case { 9, 100, 1 } })
    {
        SCOPED_TRACE(c.t);
        HouseCreativeKey key = layer.Sample(c.t);
        EXPECT_NEAR(key.offset.x, c.x, 1e-4);
        EXPECT_NEAR(key.alpha, c.alpha, 1e-4);
    }
    // 1.5 is a quarter of the way from 1 to 3. A straight line would give x 25, so a smaller value
    // shows the slow start.
    HouseCreativeKey quarter = layer.Sample(1.5f);
    EXPECT_LT(quarter.offset.x, 25) << "eased, not linear";
    // A layer without keys still gives a usable key, at full scale.
    EXPECT_EQ(HouseCreativeLayer {}.Sample(5).scale, 1);
}

TEST(HouseCreativeTest, BadCreativesAreRefusedWithTheirPlace)
{
    struct Case
    {
        const char* json;
        // A fragment of the message, so the wording around it may change.
        const char* error;
    };
    // Creatives are counted from 1 in the messages: in the third case the first entry passes and
    // the second is named as creative 2.
    const Case cases[] {
        { "[]", "\"creatives\" list" },
        { "{\"creatives\": [{\"kind\": \"video\"}]}", "creative 1: 'kind'" },
        { "{\"creatives\": [{\"kind\": \"rewarded\"}, {\"kind\": \"banner\", \"seconds\": 600}]}", "creative 2: 'seconds'" },
        { "{\"creatives\": [{\"kind\": \"rewarded\", \"layers\": [{\"keys\": [{\"t\": 2}, {\"t\": 1}]}]}]}", "go back" },
        { "{\"creatives\": [{\"kind\": \"rewarded\", \"layers\": [{\"color\": [2, 0, 0]}]}]}", "'color'" },
        { "{\"creatives\": [{\"kind\": \"rewarded\", \"layers\": [{\"pos\": [1]}]}]}", "'pos'" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(ParseHouseCreatives(c.json, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    auto good = ParseHouseCreatives(
        "{\"creatives\": [{\"id\": \"a\", \"kind\": \"interstitial\", \"seconds\": 5, \"music\": \"ads/sound/jingle\","
        " \"layers\": [{\"sprite\": \"ads/pics/x\"}, {\"sprite\": \"ads/pics/x\"}, {\"text\": \"K\"}]}]}",
        error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ((*good)[0].kind, HouseCreative::Kind::INTERSTITIAL);
    // The music comes first, then the sprites by layer. The sprite used by two layers is listed
    // once, and the text layer adds nothing.
    EXPECT_EQ((*good)[0].Assets(), (std::vector<std::string> { "ads/sound/jingle", "ads/pics/x" }));
}

} // namespace
