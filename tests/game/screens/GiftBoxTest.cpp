// The gift box (the weight walk, the two-step opening, the reward granted as the result
// shows) and the gift button's cool-down, kept in UTC across restarts.
#include "game/screens/UIGiftBox.h"
#include "game/state/UserManager.h"
#include "lib/core/DateTime.h"
#include "lib/services/AdAnalytics.h"
#include "lib/services/AdManager.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeAdProvider.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

using namespace Plume;

namespace
{

// Covers the gift box from its weighted draw to the granted reward, and the gift button that
// trades a rewarded video for a gift and then cools down. The box tests open it, tap it and step
// frames until the result shows, which is the moment the reward is granted. The button tests build
// on the same fixture, script a fake ad provider and move the clock by hand, so the remaining time
// can be compared as exact text. Answers from the provider need Deliver before the button's state
// is read.
TEST(GiftBoxWeightTest, TheWalkTakesTheFirstOutcomeTheDrawDoesNotExceed)
{
    struct Case
    {
        std::vector<float> weights;
        float r;
        int chosen;
    };
    // The walk compares the draw with running sums, for weights 6, 3, 1 these are 6, 9 and 10. A
    // draw of 6 still belongs to outcome 0, 6.01 goes to 1, and 10.5 lies beyond the total and
    // gives -1. A draw of exactly 0 takes the first outcome even if its weight is 0.
    const Case cases[] {
        { { 6, 3, 1 }, 0, 0 },      { { 6, 3, 1 }, 6, 0 },   { { 6, 3, 1 }, 6.01f, 1 }, { { 6, 3, 1 }, 9, 1 },
        { { 6, 3, 1 }, 9.01f, 2 },  { { 6, 3, 1 }, 10, 2 },  { { 0, 0, 0 }, 0, 0 },     { { 0, 5 }, 0, 0 },
        { { 0, 5 }, 0.01f, 1 },     { { 6, 3, 1 }, 10.5f, -1 }, { {}, 0, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "r = " << c.r << " over " << c.weights.size() << " weights");
        EXPECT_EQ(UIGiftBox::PickByWeight(c.weights, c.r), c.chosen);
    }
}

// Starts a game with 10 gems, no dye items and a fake ad provider, and builds gift boxes with any
// set of weights.
class GiftBoxTest : public PlumeTest::GameStateFixture
{
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        Engine::SetNetworkReachabilityOverride(Engine::Reachability::ViaLocalAreaNetwork);
        m_provider = std::make_shared<PlumeTest::FakeAdProvider>();
        Vireo::AdServices::Install(m_provider);
        Vireo::AdAnalytics::s_onLogEvent = [](const std::string&, const Vireo::AnalyticsParameters&) {};
        PlumeTest::CatalogueBuilder builder;
        builder.Part("top").Model(1, "tee", "top");
        StartGame(builder.Build(), 10, 0);
    }

    /// A gift box with one popup per weight; outcome i grants `rewards[i]`.
    UIGiftBox* MakeGiftBox(const std::vector<float>& weights, const std::vector<std::string>& rewards)
    {
        auto* root = Engine::SceneObject::Create("Gift");
        auto* box = Engine::SceneObject::Create("Box", root);
        auto* open = Engine::SceneObject::Create("Open", box)->AddComponent<Engine::Button>();
        box->SetActive(false);
        auto* gift = root->AddComponent<UIGiftBox>();
        gift->m_uiHandle.m_popup.m_objPopup = box;
        gift->m_uiHandle.m_btnOk.m_btnOK = open;
        // Results are added in the order of the weights, so chosenIndex can be used directly as an
        // index into m_results. The rewards list must be at least as long as the weights, since it
        // is indexed without a check.
        for (size_t i = 0; i < weights.size(); ++i)
        {
            auto* popup = Engine::SceneObject::Create("Result" + std::to_string(i), root);
            auto* ok = Engine::SceneObject::Create("Ok", popup)->AddComponent<Engine::Button>();
            popup->SetActive(false);
            UIGiftBox::Result result;
            result.m_uiResult.m_popup.m_objPopup = popup;
            result.m_uiResult.m_btnOk.m_btnOK = ok;
            result.m_fProperty = weights[i];
            result.m_actionReward.AddCall(*gift, rewards[i]);
            gift->m_results.push_back(std::move(result));
        }
        return gift;
    }
    // The weak reference is tested first, so a popup that is unset or already destroyed counts as
    // not shown. Only the popup's own flag is read, not its parents'.
    static bool Shown(const Engine::Weak<Engine::SceneObject>& popup) { return popup && popup->IsActiveSelf(); }
    static Engine::Button* Ok(const UIGiftBox::Result& result) { return result.m_uiResult.m_btnOk.m_btnOK.Get(); }

    void TearDown() override
    {
        // The log handler is static and would otherwise stay in place for later tests.
        Vireo::AdAnalytics::s_onLogEvent = nullptr;
        GameStateFixture::TearDown();
    }

    // Shared with AdServices, so a test can script the answers and read the requests on the same
    // object the game uses.
    std::shared_ptr<PlumeTest::FakeAdProvider> m_provider;
};

TEST_F(GiftBoxTest, TheBoxOpensWithItsAnimationAndTheRewardComesAsTheResultShows)
{
    // The second weight is 0 and the draw cannot exceed the total of 1, so outcome 0 is certain
    // and the dye count must stay at 0.
    UIGiftBox* gift = MakeGiftBox({ 1, 0 }, { "RewardGem3", "RewardDye" });
    EXPECT_EQ(UserManager::s_openGiftBox != nullptr, true) << "the live gift box serves the shop's gift slots";
    ASSERT_TRUE(UIGiftBox::OpenGiftBox());
    EXPECT_TRUE(Shown(gift->m_uiHandle.m_popup.m_objPopup));
    EXPECT_EQ(gift->chosenIndex(), 0);
    gift->m_uiHandle.m_btnOk.m_btnOK->Press();
    gift->m_uiHandle.m_btnOk.m_btnOK->Press(); // a second tap while it opens changes nothing
    EXPECT_TRUE(gift->isOpening());
    EXPECT_EQ(UserManager::userGem().Value(), 10) << "nothing before the result shows";
    StepFrames(6); // 0.75 s
    EXPECT_FALSE(Shown(gift->m_uiHandle.m_popup.m_objPopup));
    EXPECT_TRUE(Shown(gift->m_results[0].m_uiResult.m_popup.m_objPopup));
    EXPECT_EQ(UserManager::userGem().Value(), 13) << "granted as the result shows, once";
    // The button only closes the result. The gems were granted earlier, so the count must stay at
    // 13 and not rise to 16.
    Ok(gift->m_results[0])->Press();
    EXPECT_FALSE(Shown(gift->m_results[0].m_uiResult.m_popup.m_objPopup));
    EXPECT_EQ(UserManager::userGem().Value(), 13);
    EXPECT_EQ(UserManager::userDye().Value(), 0);
    // No interstitial was loaded, so one is asked for (and none shown).
    auto requests = m_provider->Requests();
    // An ASSERT, because calling back() on an empty list below would be undefined.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, "interstitial");
}

TEST_F(GiftBoxTest, OutcomesAreDrawnInProportionToTheirWeights)
{
    UIGiftBox* gift = MakeGiftBox({ 6, 3, 1 }, { "RewardGem2", "RewardGem4", "RewardDye" });
    std::array<int, 3> counts {};
    const int draws = 3000;
    for (int i = 0; i < draws; ++i)
    {
        // Opening an already open box draws again, so no result has to be played through. The
        // ASSERT also keeps the index from being used after a failed opening.
        ASSERT_TRUE(gift->OpenPopup());
        ++counts[size_t(gift->chosenIndex())];
    }
    // The expected counts are 1800, 900 and 300 out of 3000. A margin of 0.04 is 120 draws, more
    // than four standard deviations, so a correct draw fails very rarely.
    EXPECT_NEAR(counts[0] / double(draws), 0.6, 0.04);
    EXPECT_NEAR(counts[1] / double(draws), 0.3, 0.04);
    EXPECT_NEAR(counts[2] / double(draws), 0.1, 0.03);
}

TEST_F(GiftBoxTest, OpeningAgainHidesTheResultAndAWrongBoxCannotOpen)
{
    UIGiftBox* gift = MakeGiftBox({ 1 }, { "RewardDye" });
    ASSERT_TRUE(gift->OpenPopup());
    gift->m_uiHandle.m_btnOk.m_btnOK->Press();
    StepFrames(6);
    ASSERT_TRUE(Shown(gift->m_results[0].m_uiResult.m_popup.m_objPopup));
    EXPECT_EQ(UserManager::userDye().Value(), 1);
    // The box is opened again while its result is still up; the two must not show together.
    ASSERT_TRUE(gift->OpenPopup());
    EXPECT_FALSE(Shown(gift->m_results[0].m_uiResult.m_popup.m_objPopup));
    EXPECT_TRUE(Shown(gift->m_uiHandle.m_popup.m_objPopup));

    gift->m_results.clear();
    EXPECT_FALSE(UIGiftBox::OpenGiftBox()) << "no outcomes: the shop's gift purchase fails";
    // No frame is stepped after this call, so the hook must be cleared as part of the destruction
    // itself. The static OpenGiftBox then answers false instead of reaching for a dead box.
    Engine::Destroy(gift->GetSceneObject());
    EXPECT_FALSE(UIGiftBox::OpenGiftBox());
    EXPECT_EQ(UserManager::s_openGiftBox, nullptr);
}

// Adds an ad manager and a fixed clock to the gift box fixture, and reduces the button's state to
// a short text.
class GiftButtonTest : public GiftBoxTest
{
protected:
    // The clock moves only when told, so the UTC seconds below are exact.
    GiftButtonTest() { m_frameSeconds = 0; }
    void SetUp() override
    {
        GiftBoxTest::SetUp();
        // Noon makes the expected end of the cool-down easy to read: five minutes later is
        // 12:05:00.
        m_time->SetUtcTicks(Vireo::DateTime::FromCivil(2027, 1, 2, 12, 0, 0).Ticks());
        Engine::SceneObject::Create("Ads")->AddComponent<Vireo::AdManager>();
        // The ad manager gets its first frame before the consent answer arrives, so that it is
        // there to receive it.
        StepFrames(1);
        m_provider->FinishConsent();
        Deliver();
    }
    // The provider hands over its answers first, then a frame lets the button react. In the other
    // order the state read afterwards would still be the old one.
    void Deliver()
    {
        m_provider->Flush();
        StepFrames(1);
    }
    UIButtonRvGiftBox* MakeButton(const std::string& key = "KEY_COOL_END_TIME")
    {
        auto* root = Engine::SceneObject::Create("GiftButton");
        // All three state nodes start inactive, so whatever is active later was switched on by the
        // button.
        auto node = [root](const char* name) {
            auto* object = Engine::SceneObject::Create(name, root);
            object->SetActive(false);
            return object;
        };
        auto* cool = node("Cooltime");
        auto* ready = node("Ready");
        auto* noAds = node("NoAds");
        auto* text = Engine::SceneObject::Create("Text", cool)->AddComponent<Engine::UIText>();
        auto* button = root->AddComponent<UIButtonRvGiftBox>();
        button->m_objCooltime = cool;
        button->m_objReady = ready;
        button->m_objNoAds = noAds;
        button->m_txtCooltime = text;
        // The end of the cool-down is stored under this key; an empty key means it is not kept.
        button->m_szLocalSaveKey = key;
        button->m_eventOnRewardComplete.AddListener([this] { ++m_completes; });
        button->m_eventOnVideoUnavailable.AddListener([this] { ++m_unavailable; });
        // One frame lets the new button show its state before the caller reads it.
        StepFrames(1);
        return button;
    }
    // Joins the texts of all active nodes. Two active at once would give something like "cooling
    // 05:00ready", so comparing with a single state also proves that the others are off.
    static std::string State(UIButtonRvGiftBox* button)
    {
        std::string out;
        if (button->m_objCooltime->IsActiveSelf())
            out += "cooling " + button->m_txtCooltime->GetText();
        if (button->m_objReady->IsActiveSelf())
            out += "ready";
        if (button->m_objNoAds->IsActiveSelf())
            out += "no video";
        return out;
    }
    // Plays one full video: loaded, pressed, rewarded, closed. Reward and close are handed over in
    // one delivery, the reward first.
    void Watch(UIButtonRvGiftBox* button)
    {
        m_provider->AnswerLoaded();
        Deliver();
        button->OnClickOpenVideo();
        m_provider->AnswerRewarded();
        m_provider->AnswerClosed();
        Deliver();
    }

    int m_completes { 0 };
    int m_unavailable { 0 };
};

TEST_F(GiftButtonTest, ARewardAtNoonCoolsUntilFivePastAlsoAcrossARestart)
{
    UIButtonRvGiftBox* button = MakeButton();
    EXPECT_EQ(State(button), "no video");
    m_provider->AnswerLoaded();
    Deliver();
    EXPECT_EQ(State(button), "ready");
    Watch(button);
    EXPECT_EQ(m_completes, 1);
    // The stored value is the end time in UTC ticks, not the time left, so a restart need not know
    // how long the game was closed.
    EXPECT_EQ(Vireo::EncryptPrefs::GetLong("KEY_COOL_END_TIME", 0), Vireo::DateTime::FromCivil(2027, 1, 2, 12, 5, 0).Ticks());
    EXPECT_EQ(State(button), "cooling 05:00");

    // Pressing while it cools does nothing (no video, no unavailable notice).
    m_provider->AnswerLoaded();
    Deliver();
    // The video already shown by Watch is in this count, so only the difference matters.
    int shows = m_provider->shows();
    button->OnClickOpenVideo();
    EXPECT_EQ(m_provider->shows(), shows);
    EXPECT_EQ(m_unavailable, 0);

    // 120 of the 300 seconds pass, which leaves 180, shown as 03:00.
    m_time->Advance(120);
    StepFrames(1);
    EXPECT_EQ(State(button), "cooling 03:00");
    Engine::Destroy(button->GetSceneObject());
    StepFrames(1);
    button = MakeButton(); // a restart reads the end from the preferences
    EXPECT_EQ(State(button), "cooling 03:00");
    // Exactly at the end time the button is ready; the last second does not cool on. A video is
    // still loaded from before, otherwise this would read "no video".
    m_time->SetUtcTicks(Vireo::DateTime::FromCivil(2027, 1, 2, 12, 5, 0).Ticks());
    StepFrames(1);
    EXPECT_EQ(State(button), "ready");
    m_provider->SetLoaded(false);
    StepFrames(1);
    EXPECT_EQ(State(button), "no video");
}

TEST_F(GiftButtonTest, WithoutAKeyTheCoolDownIsForgottenOnRestart)
{
    UIButtonRvGiftBox* button = MakeButton("");
    Watch(button);
    // rfind from position 0 is a prefix test: it accepts any remaining time.
    EXPECT_EQ(State(button).rfind("cooling", 0), 0u);
    EXPECT_EQ(Vireo::EncryptPrefs::GetLong("KEY_COOL_END_TIME", 0), 0);
    Engine::Destroy(button->GetSceneObject());
    StepFrames(1);
    // The new button needs a loaded video, or it would show "no video" and hide whether the
    // cool-down was forgotten.
    m_provider->AnswerLoaded();
    Deliver();
    button = MakeButton("");
    EXPECT_EQ(State(button), "ready");
}

TEST_F(GiftButtonTest, TheMovedClockEndsTheCoolDownButAZoneDoesNot)
{
    UIButtonRvGiftBox* button = MakeButton();
    Watch(button);
    ASSERT_EQ(State(button), "cooling 05:00");
    // 299 of the 300 seconds are skipped, so one second remains. The offsets add up, and the
    // further second below reaches the end exactly.
    Engine::GetClock().AddUtcOffsetSeconds(299);
    StepFrames(1);
    EXPECT_EQ(State(button), "cooling 01") << "the default format drops the empty minutes";
    Engine::GetClock().AddUtcOffsetSeconds(1);
    m_provider->AnswerLoaded();
    Deliver();
    EXPECT_EQ(State(button), "ready");
}

TEST_F(GiftButtonTest, OfflineTheButtonShowsNoVideoAndGivesNothing)
{
    UIButtonRvGiftBox* button = MakeButton();
    m_provider->AnswerLoaded();
    Deliver();
    // The connection goes only after a video has loaded, so it is the lost network and not a
    // missing video that changes the state.
    Engine::SetNetworkReachabilityOverride(Engine::Reachability::NotReachable);
    // Frames do not move the clock in this fixture, so time is advanced by hand before they are
    // stepped.
    m_time->Advance(1);
    StepFrames(2);
    EXPECT_EQ(State(button), "no video");
    m_provider->SetLoaded(false);
    button->OnClickOpenVideo();
    // The press is answered with the unavailable event, unlike a press during the cool-down, which
    // raises nothing.
    EXPECT_EQ(m_unavailable, 1);
    EXPECT_EQ(m_completes, 0);
    EXPECT_EQ(Vireo::EncryptPrefs::GetLong("KEY_COOL_END_TIME", 0), 0) << "no cool-down without a reward";
}

} // namespace
