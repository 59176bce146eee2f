// The gift box's feedback: confetti out of the box as the player taps it, a twinkle over the
// reward as the outcome shows; both inside the gift's own canvas, which draws over the effects
// layer.
#include "game/screens/ScreenLinks.h"
#include "game/screens/UIGiftBox.h"
#include "game/state/UserManager.h"
#include "lib/services/AdAnalytics.h"
#include "lib/services/AdManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Widgets.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeAdProvider.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

using namespace Plume;

namespace
{

// Checks which effects the gift box asks for, in which parent, over which object and at which
// moment. SetUp replaces the ScreenLinks hooks with lambdas that append to one list of these
// records, so nothing is really drawn. MakeGiftBox wires a box with a single outcome; a test opens
// it, taps the box button, steps frames past the opening and then reads the list together with the
// gem count. The order of the list is the order in which the effects were asked for.
struct Played
{
    UIEffects::EFFECT effect;
    Engine::SceneObject* parent;
    const Engine::SceneObject* over;
};

class GiftBoxEffectsTest : public PlumeTest::GameStateFixture
{
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        // Reports a connection whatever the test machine has, so the result does not depend on its
        // network.
        Engine::SetNetworkReachabilityOverride(Engine::Reachability::ViaLocalAreaNetwork);
        Vireo::AdServices::Install(std::make_shared<PlumeTest::FakeAdProvider>());
        Vireo::AdAnalytics::s_onLogEvent = [](const std::string&, const Vireo::AnalyticsParameters&) {};
        ScreenLinks::playSound = [](const std::string&) {};
        // This hook has no parent to pass on, so it records null. An effect sent this way then
        // fails the tests that expect the gift's root as parent.
        ScreenLinks::playEffect = [this](UIEffects::EFFECT effect, const Engine::SceneObject* over, Engine::Color) {
            played.push_back({ effect, nullptr, over });
        };
        ScreenLinks::playEffectIn = [this](UIEffects::EFFECT effect, Engine::SceneObject* parent,
                                           const Engine::SceneObject* over) { played.push_back({ effect, parent, over }); };
        PlumeTest::CatalogueBuilder builder;
        builder.Part("top").Model(1, "tee", "top");
        // Starts with 10 gems and no dye items; a granted RewardGem3 therefore shows as 13.
        StartGame(builder.Build(), 10, 0);
    }
    void TearDown() override
    {
        // The hooks capture the fixture or are static, so they are cleared before the base fixture
        // goes down and cannot reach into the next test.
        Vireo::AdAnalytics::s_onLogEvent = nullptr;
        ScreenLinks::Reset();
        GameStateFixture::TearDown();
    }

    /// A gift box with one outcome (3 gems); `withTwinkle` names the reward's picture.
    UIGiftBox* MakeGiftBox(bool withTwinkle)
    {
        root = Engine::SceneObject::Create("Gift");
        auto* box = Engine::SceneObject::Create("Box", root);
        boxArt = Engine::SceneObject::Create("BoxArt", box);
        auto* open = boxArt->AddComponent<Engine::Button>();
        box->SetActive(false);
        auto* gift = root->AddComponent<UIGiftBox>();
        gift->m_uiHandle.m_popup.m_objPopup = box;
        gift->m_uiHandle.m_btnOk.m_btnOK = open;
        auto* popup = Engine::SceneObject::Create("Result0", root);
        auto* ok = Engine::SceneObject::Create("Ok", popup)->AddComponent<Engine::Button>();
        // The reward hangs under the result popup, so it is active in the hierarchy only while
        // that popup shows.
        reward = Engine::SceneObject::Create("Reward", popup);
        popup->SetActive(false);
        UIGiftBox::Result result;
        result.m_uiResult.m_popup.m_objPopup = popup;
        result.m_uiResult.m_btnOk.m_btnOK = ok;
        // The only outcome carries the whole weight, so the draw cannot pick anything else.
        result.m_fProperty = 1;
        // The reward is bound by method name and runs on the gift box itself.
        result.m_actionReward.AddCall(*gift, "RewardGem3");
        if (withTwinkle)
            result.m_objTwinkle = reward;
        gift->m_results.push_back(std::move(result));
        return gift;
    }

    std::vector<Played> played;
    Engine::SceneObject* root { nullptr };
    Engine::SceneObject* boxArt { nullptr };
    Engine::SceneObject* reward { nullptr };
};

TEST_F(GiftBoxEffectsTest, TheTapOnTheBoxThrowsConfettiAndTheRewardTwinklesAsItShows)
{
    UIGiftBox* gift = MakeGiftBox(true);
    ASSERT_TRUE(UIGiftBox::OpenGiftBox());
    EXPECT_TRUE(played.empty()) << "nothing plays before the player taps the box";
    gift->m_uiHandle.m_btnOk.m_btnOK->Press();
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(UIEffects::EFFECT::CONFETTI, played[0].effect);
    EXPECT_EQ(root, played[0].parent) << "in the gift's canvas, which stays up when the box closes";
    EXPECT_EQ(boxArt, played[0].over);
    gift->m_uiHandle.m_btnOk.m_btnOK->Press(); // a second tap while it opens throws no more
    EXPECT_EQ(1u, played.size());

    StepFrames(6); // past the opening: the outcome shows and its reward is granted
    ASSERT_EQ(2u, played.size());
    EXPECT_EQ(UIEffects::EFFECT::TWINKLE, played[1].effect);
    EXPECT_EQ(root, played[1].parent);
    EXPECT_EQ(reward, played[1].over);
    EXPECT_EQ(13, UserManager::userGem().Value());
    EXPECT_TRUE(reward->IsActiveInHierarchy()) << "it twinkles over a reward that shows";
}

TEST_F(GiftBoxEffectsTest, ABoxClosedWhileItOpensGrantsNothingAndNothingTwinkles)
{
    UIGiftBox* gift = MakeGiftBox(true);
    ASSERT_TRUE(UIGiftBox::OpenGiftBox());
    gift->m_uiHandle.m_btnOk.m_btnOK->Press();
    gift->ClosePopup();
    // Six frames are enough for the outcome in the other tests, so after eight a reward that was
    // merely late would have shown up.
    StepFrames(8);
    // The confetti was played at the tap, before the close, so it stays on the list alone.
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(UIEffects::EFFECT::CONFETTI, played[0].effect);
    EXPECT_EQ(10, UserManager::userGem().Value());
}

TEST_F(GiftBoxEffectsTest, AnOutcomeWithoutAPictureToTwinkleOverStillShowsAndGrants)
{
    UIGiftBox* gift = MakeGiftBox(false);
    ASSERT_TRUE(UIGiftBox::OpenGiftBox());
    gift->m_uiHandle.m_btnOk.m_btnOK->Press();
    StepFrames(6);
    // Without a twinkle object the second effect is left out altogether, rather than being asked
    // for with a null target. The reward does not depend on it.
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(UIEffects::EFFECT::CONFETTI, played[0].effect);
    EXPECT_EQ(13, UserManager::userGem().Value());
}

} // namespace
