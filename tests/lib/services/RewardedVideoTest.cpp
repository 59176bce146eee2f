// The ad manager and the reward buttons over a scripted provider whose answers come from its
// own thread: events reach the buttons on the main thread, in the frame after the answer.
#include "lib/services/AdAnalytics.h"
#include "lib/services/AdManager.h"
#include "lib/services/NetworkStatus.h"
#include "lib/services/UIButtonRV.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/Reachability.h"
#include "support/EngineFixture.h"
#include "support/FakeAdProvider.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Vireo;

namespace
{

// Tally of what one button reports. The handlers hold it by reference and CountingButton by
// pointer, so it has to outlive every event that can still reach the button.
struct ButtonLog
{
    int rewards { 0 };
    int closes { 0 };
    int completes { 0 };
    int unavailable { 0 };
    int ready { 0 };
    // The argument of each reward event: true if the video had already been closed when the reward
    // came.
    std::vector<bool> rewardClosedFlags;
    // The argument of each close event: true if the reward had already been given when the video
    // closed.
    std::vector<bool> closeRewardedFlags;
};

/// A reward button that counts what it hears.
class CountingButton : public UIButtonRV
{
public:
    // Must be set before a ready event arrives, since the override below uses it unchecked;
    // MakeButton does so right after adding the component.
    ButtonLog* log { nullptr };
    void OnReadyRewardVideo() override
    {
        UIButtonRV::OnReadyRewardVideo();
        ++log->ready;
    }
};

class RewardedVideoTest : public PlumeTest::EngineFixture
{
protected:
    // The order matters: reachability and the provider are in place before the AdManager component
    // is created, so it finds both when the frame at the end starts it up.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::SetNetworkReachabilityOverride(Engine::Reachability::ViaLocalAreaNetwork);
        m_provider = std::make_shared<PlumeTest::FakeAdProvider>();
        AdServices::Install(m_provider);
        // Flattens an event to one line, the name followed by " key=value" for each parameter, so
        // a test can compare it as a single string.
        AdAnalytics::s_onLogEvent = [this](const std::string& name, const AnalyticsParameters& parameters) {
            std::string line = name;
            for (const auto& [key, value] : parameters)
                line += " " + key + "=" + value;
            m_analytics.push_back(line);
        };
        Engine::SceneObject::Create("Ads")->AddComponent<AdManager>();
        StepFrames(1);
    }
    // The hook captures this fixture, so it is cleared before the engine goes down; an event
    // logged during teardown would otherwise write into a test that is ending.
    void TearDown() override
    {
        AdAnalytics::s_onLogEvent = nullptr;
        EngineFixture::TearDown();
    }
    /// The consent finishes (on the service's thread); the ad manager is up after the next frame.
    void Initialize()
    {
        m_provider->FinishConsent();
        Deliver();
    }
    /// Lets the service's answers run, then one frame raises what they queued.
    void Deliver()
    {
        // The order is fixed: the provider's thread must have queued its events before the frame
        // runs, or they would wait for a later frame.
        m_provider->Flush();
        StepFrames(1);
    }
    // withUnavailable picks the path of a press without a video: with a listener the button
    // reports it as unavailable, without one the press counts as watched. The log is captured by
    // reference and is not owned by the button.
    CountingButton* MakeButton(const std::string& name, ButtonLog& log, bool withUnavailable)
    {
        auto* button = Engine::SceneObject::Create(name)->AddComponent<CountingButton>();
        button->log = &log;
        button->m_onReward = Vireo::EventEx::On<bool>([&log](bool closed) {
            ++log.rewards;
            log.rewardClosedFlags.push_back(closed);
        });
        button->m_onClose = Vireo::EventEx::On<bool>([&log](bool rewarded) {
            ++log.closes;
            log.closeRewardedFlags.push_back(rewarded);
        });
        button->m_eventOnRewardComplete.AddListener([&log] { ++log.completes; });
        if (withUnavailable)
            button->m_eventOnVideoUnavailable.AddListener([&log] { ++log.unavailable; });
        button->m_szLogValue = "Gift";
        return button;
    }

    std::shared_ptr<PlumeTest::FakeAdProvider> m_provider;
    std::vector<std::string> m_analytics;
};

TEST_F(RewardedVideoTest, ConsentFromTheServiceThreadInitialisesOnTheMainThreadAndRequestsAVideo)
{
    int initialised = 0;
    std::thread::id raisedOn;
    // Records the thread as well as the count, so the check after the frame can tell a call on the
    // main thread from one made on the provider's thread.
    AdManager::onInitialized.Add(Vireo::EventEx::On<>([&] {
        ++initialised;
        raisedOn = std::this_thread::get_id();
    }));
    m_provider->FinishConsent();
    m_provider->Flush();
    // Initialised on the service's thread, but the event waits for the main thread's frame.
    EXPECT_TRUE(AdManager::isInitialized());
    EXPECT_EQ(initialised, 0);
    EXPECT_EQ(AdManager::queuedCallbackCount(), 1u);
    StepFrames(1);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    // Nobody asked for a video here: the manager requests the first one itself as part of coming
    // up.
    ASSERT_EQ(m_provider->Requests().size(), 1u);
    EXPECT_EQ(m_provider->Requests()[0].adUnitId, AdManager::rvAdUnitID);
}

TEST_F(RewardedVideoTest, NonPersonalisedConsentMarksEveryRequestWithNpa)
{
    Initialize();
    struct Case
    {
        int state;
        std::string npa;
    };
    // Only state 2 carries the mark. Going back to 1 at the end shows that it is worked out for
    // each request and does not stick once set.
    for (const Case& c : { Case { 0, "" }, Case { 1, "" }, Case { 2, "1" }, Case { 1, "" } })
    {
        SCOPED_TRACE(c.state);
        m_provider->SetState(c.state);
        // Initialisation has already made a request, so each round looks only at the three added
        // after this count: reward video, interstitial and banner.
        size_t before = m_provider->Requests().size();
        AdManager::RequestRewardVideo("unit");
        AdManager::LoadInterstitial();
        AdManager::LoadBanner(MediationService::BannerPosition::BOTTOM);
        auto requests = m_provider->Requests();
        ASSERT_EQ(requests.size(), before + 3);
        for (size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].request.Extra("npa"), c.npa) << requests[i].kind;
    }
}

TEST_F(RewardedVideoTest, APressWithoutAVideoAndAnUnavailableEventGivesNothing)
{
    Initialize();
    ButtonLog log;
    auto* button = MakeButton("GiftButton", log, true);
    StepFrames(1);
    // No video was ever answered as loaded, so the press ends at the unavailable event: the
    // provider shows nothing, and the failed play is logged with the button's log value and object
    // name.
    button->OnClickOpenVideo();
    EXPECT_EQ(log.unavailable, 1);
    EXPECT_EQ(log.rewards, 0);
    EXPECT_EQ(log.completes, 0);
    EXPECT_EQ(m_provider->shows(), 0);
    ASSERT_FALSE(m_analytics.empty());
    EXPECT_EQ(m_analytics.back(), "RewardVideo_FailedPlay RewardType=Gift ButtonName=GiftButton");
}

TEST_F(RewardedVideoTest, APressWithoutAVideoOnAButtonWithoutTheUnavailableEventCountsAsWatched)
{
    Initialize();
    ButtonLog log;
    auto* button = MakeButton("Plain", log, false);
    StepFrames(1);
    // Without a listener for the missing video the press runs straight through reward, close and
    // completion. All of it happens inside the call, as no frame follows before the checks.
    button->OnClickOpenVideo();
    EXPECT_EQ(log.rewards, 1);
    EXPECT_EQ(log.closes, 1);
    EXPECT_EQ(log.completes, 1);
}

TEST_F(RewardedVideoTest, RewardAndCloseInEitherOrderCompleteOnce)
{
    // Both rounds share one manager and one provider. That is why initialisation is guarded below
    // and the number of shows adds up to 1, then 2.
    for (bool rewardFirst : { true, false })
    {
        SCOPED_TRACE(rewardFirst ? "reward, then close" : "close, then reward");
        if (!AdManager::isInitialized())
            Initialize();
        ButtonLog log;
        auto* button = MakeButton("Button", log, true);
        m_provider->AnswerLoaded();
        Deliver();
        button->OnClickOpenVideo();
        EXPECT_TRUE(button->m_bPlayingVideo);
        EXPECT_EQ(m_provider->shows(), rewardFirst ? 1 : 2);
        if (rewardFirst)
        {
            m_provider->AnswerRewarded();
            m_provider->AnswerClosed();
        }
        else
        {
            m_provider->AnswerClosed();
            m_provider->AnswerRewarded();
        }
        Deliver();
        EXPECT_EQ(log.rewards, 1);
        EXPECT_EQ(log.closes, 1);
        EXPECT_EQ(log.completes, 1);
        // Each event tells whether the other came first: with the reward first, the reward hears
        // false and the close hears true; the other way round both flip. Completion needs both and
        // comes once, with the later of the two.
        EXPECT_EQ(log.rewardClosedFlags, std::vector<bool> { !rewardFirst });
        EXPECT_EQ(log.closeRewardedFlags, std::vector<bool> { rewardFirst });
        // Later answers of other videos no longer reach it.
        m_provider->AnswerRewarded();
        m_provider->AnswerClosed();
        Deliver();
        EXPECT_EQ(log.completes, 1);
        // The button goes, with a frame to carry that out, before its log leaves scope at the end
        // of the round.
        Engine::Destroy(button->GetSceneObject());
        StepFrames(1);
    }
}

TEST_F(RewardedVideoTest, AVideoClosedEarlyGivesNoRewardAndNoCompletion)
{
    Initialize();
    ButtonLog log;
    auto* button = MakeButton("Button", log, true);
    m_provider->AnswerLoaded();
    Deliver();
    button->OnClickOpenVideo();
    // The close comes alone, with no reward answer before or after it. The button hears it with
    // false and stops playing, and completion is never reached.
    m_provider->AnswerClosed();
    Deliver();
    EXPECT_EQ(log.rewards, 0);
    EXPECT_EQ(log.closeRewardedFlags, std::vector<bool> { false });
    EXPECT_EQ(log.completes, 0);
    EXPECT_FALSE(button->m_bPlayingVideo);
}

TEST_F(RewardedVideoTest, TheSecondButtonsVideoTakesTheOutcomeFromTheFirst)
{
    Initialize();
    ButtonLog first, second;
    auto* a = MakeButton("A", first, true);
    auto* b = MakeButton("B", second, true);
    m_provider->AnswerLoaded();
    Deliver();
    a->OnClickOpenVideo();
    // Makes a video available for the second press while the first button is still waiting for its
    // outcome.
    m_provider->SetLoaded(true);
    b->OnClickOpenVideo();
    // There is one slot for the button on show, so b's press replaces a, and the answers that
    // follow go to b alone.
    EXPECT_EQ(UIButtonRV::buttonOnShow(), b);
    m_provider->AnswerRewarded();
    m_provider->AnswerClosed();
    Deliver();
    EXPECT_EQ(first.rewards + first.closes + first.completes, 0);
    EXPECT_EQ(second.completes, 1);
}

TEST_F(RewardedVideoTest, ADestroyedButtonHearsNothingMore)
{
    Initialize();
    ButtonLog log;
    auto* button = MakeButton("Button", log, true);
    m_provider->AnswerLoaded();
    Deliver();
    // The load above may already have raised a ready event, so the later check compares with this
    // count and not with zero.
    int readyBefore = log.ready;
    button->OnClickOpenVideo();
    // Destroyed with its video still on show. The reward, the close and a fresh load all arrive
    // afterwards; none may reach the log, and the slot for the button on show must be empty again.
    Engine::Destroy(button->GetSceneObject());
    m_provider->AnswerRewarded();
    m_provider->AnswerClosed();
    m_provider->AnswerLoaded();
    Deliver();
    EXPECT_EQ(log.rewards, 0);
    EXPECT_EQ(log.closes, 0);
    EXPECT_EQ(log.ready, readyBefore);
    EXPECT_EQ(UIButtonRV::buttonOnShow(), nullptr);
}

TEST_F(RewardedVideoTest, NetworkLostThenRegainedWithAVideoLoaded)
{
    Initialize();
    std::vector<std::string> heard;
    AdManager::onUnavailableRewardVideo.Add(Vireo::EventEx::On<>([&] { heard.push_back("unavailable"); }));
    AdManager::onLoadedRewardVideo.Add(Vireo::EventEx::On<>([&] { heard.push_back("loaded"); }));
    m_provider->AnswerLoaded();
    Deliver();
    ASSERT_EQ(heard, std::vector<std::string> { "loaded" });
    EXPECT_TRUE(AdManager::isLoadedRewardVideo());
    heard.clear();
    Engine::SetNetworkReachabilityOverride(Engine::Reachability::NotReachable);
    // Gives the network status check time to pass, so the next frame notices the changed
    // reachability.
    m_time->Advance(1.0);
    StepFrames(1);
    // Offline, the manager reports no video even though the provider was never told to drop it.
    EXPECT_FALSE(AdManager::isLoadedRewardVideo());
    Engine::SetNetworkReachabilityOverride(Engine::Reachability::ViaCarrierDataNetwork);
    m_time->Advance(1.0);
    StepFrames(1);
    // "loaded" is raised again without a new answer from the provider: the video loaded before the
    // loss is offered again once the network is back.
    EXPECT_EQ(heard, (std::vector<std::string> { "unavailable", "loaded" }));
    EXPECT_EQ(NetworkStatus::currentStatus.value(), 1);
}

TEST_F(RewardedVideoTest, NetworkRegainedWithoutAVideoRequestsOne)
{
    Initialize();
    // No load has been answered since initialisation, so there is no video to offer again, and
    // regaining the network leads to exactly one more request.
    size_t before = m_provider->Requests().size();
    Engine::SetNetworkReachabilityOverride(Engine::Reachability::NotReachable);
    m_time->Advance(1.0);
    StepFrames(1);
    Engine::SetNetworkReachabilityOverride(Engine::Reachability::ViaLocalAreaNetwork);
    m_time->Advance(1.0);
    StepFrames(1);
    EXPECT_EQ(m_provider->Requests().size(), before + 1);
}

TEST_F(RewardedVideoTest, AFailedLoadIsRequestedAgainAtOnce)
{
    Initialize();
    size_t before = m_provider->Requests().size();
    m_provider->AnswerFailed("no fill");
    m_provider->Flush();
    // The retry is made by the service's thread itself, before any frame.
    EXPECT_EQ(m_provider->Requests().size(), before + 1);
}

TEST_F(RewardedVideoTest, TheRewardLimitRefusesAfterTheThirdRewardWithinAMinute)
{
    Initialize();
    // Taken before the first reward, because the end of the block is measured from that reward and
    // not from the third.
    float t = Engine::GetClock().RealtimeSinceStartup();
    std::vector<std::pair<int, float>> limits;
    UIButtonRV::onLimitRewardedTime.Add(Vireo::EventEx::On<int, float>([&](int index, float end) { limits.emplace_back(index, end); }));
    UIButtonRV::SetRewardedTime();
    EXPECT_TRUE(UIButtonRV::CheckRewardedTime());
    m_time->Advance(10);
    UIButtonRV::SetRewardedTime();
    m_time->Advance(10);
    UIButtonRV::SetRewardedTime();
    EXPECT_EQ(UIButtonRV::rewardedIndex(), 3);
    EXPECT_FALSE(UIButtonRV::CheckRewardedTime());
    ASSERT_EQ(limits.size(), 1u);
    // Rewards fall at t, t+10 and t+20. The third fills the limit, and the block lasts until
    // t+180. The event carries the count and that end time, and the refused check leaves it raised
    // once.
    EXPECT_EQ(limits[0].first, 3);
    EXPECT_FLOAT_EQ(limits[0].second, t + 180);
    // The first check after the block is allowed and starts the count again.
    m_time->Advance(161);
    EXPECT_TRUE(UIButtonRV::CheckRewardedTime());
    EXPECT_EQ(UIButtonRV::rewardedIndex(), 0);
}

TEST_F(RewardedVideoTest, ShowingWithoutAVideoOrBeforeInitialisationDoesNothing)
{
    // Before initialisation the call must be harmless; after it, with no video loaded, it must
    // still not reach the provider's show.
    AdManager::ShowRewardVideo();
    EXPECT_EQ(m_provider->shows(), 0);
    Initialize();
    AdManager::ShowRewardVideo();
    EXPECT_EQ(m_provider->shows(), 0);
}

} // namespace
