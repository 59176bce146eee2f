// The settings panel's personalised-ads switch: it shows the consent card's answer, changes it
// only when the player switches it, and the next ad requests follow the new answer.
#include "game/screens/UISettings.h"

#include "lib/services/AdManager.h"
#include "platform/net/Reachability.h"
#include "support/FakeAdProvider.h"
#include "support/LocalisationFixture.h"

#include <gtest/gtest.h>

using Plume::UISettings;
using Vireo::AdManager;
using Vireo::ConsentService;

namespace
{

class SettingsAdsSwitchTest : public PlumeTest::LocalisationFixture
{
protected:
    // A fresh fake provider for each test keeps one test's answer out of the next. m_provider
    // shares it with AdServices, so a test can set and read the same answer the panel works with.
    void SetUp() override
    {
        LocalisationFixture::SetUp();
        Engine::SetNetworkReachabilityOverride(Engine::Reachability::ViaLocalAreaNetwork);
        m_provider = std::make_shared<PlumeTest::FakeAdProvider>();
        Vireo::AdServices::Install(m_provider);
    }

    UISettings* MakePanel()
    {
        auto* root = Engine::SceneObject::Create("Settings");
        // The object stays inactive while the component is added and its fields are filled, so the
        // panel does not start with its toggle missing; activating it and stepping a frame starts
        // it.
        root->SetActive(false);
        auto* panel = Engine::SceneObject::Create("Panel", root);
        panel->SetActive(false);
        auto* settings = root->AddComponent<UISettings>();
        settings->m_togglePersonalizedAds = Engine::SceneObject::Create("Ads", panel)->AddComponent<Engine::Toggle>();
        settings->m_objPanel = panel;
        root->SetActive(true);
        StepFrames(1);
        return settings;
    }

    std::shared_ptr<PlumeTest::FakeAdProvider> m_provider;
};

} // namespace

TEST_F(SettingsAdsSwitchTest, ShowsTheAnswerAndShowingItAnswersNothing)
{
    struct Case
    {
        int stored;
        bool on;
    };
    // UNKNOWN and NON_PERSONALIZED both show as off, so the toggle alone cannot tell them apart.
    // The stored state is read back as well, to catch an UNKNOWN that filling in the toggle turned
    // into a refusal.
    for (const Case& c : { Case { ConsentService::UNKNOWN, false }, Case { ConsentService::PERSONALIZED, true },
                           Case { ConsentService::NON_PERSONALIZED, false } })
    {
        SCOPED_TRACE(c.stored);
        m_provider->SetState(c.stored);
        UISettings* settings = MakePanel();
        settings->Open();
        EXPECT_EQ(settings->m_togglePersonalizedAds->IsOn(), c.on);
        EXPECT_EQ(m_provider->GetState(), c.stored) << "a card not answered yet stays unanswered";
        Engine::Destroy(settings->GetSceneObject());
        StepFrames(1);
    }
}

TEST_F(SettingsAdsSwitchTest, AnAnswerGivenWhileThePanelWasClosedShowsWhenItOpens)
{
    UISettings* settings = MakePanel();
    EXPECT_FALSE(settings->m_togglePersonalizedAds->IsOn());
    m_provider->SetState(ConsentService::PERSONALIZED); // the first start's card, answered later
    // The panel started before the answer was given, so what it showed then is out of date by now,
    // and the open panel has to show the new state.
    settings->Open();
    EXPECT_TRUE(settings->m_togglePersonalizedAds->IsOn());
    EXPECT_EQ(m_provider->GetState(), ConsentService::PERSONALIZED);
}

TEST_F(SettingsAdsSwitchTest, SwitchingChangesTheAnswerAndTheNextRequestsFollowIt)
{
    Engine::SceneObject::Create("Ads")->AddComponent<AdManager>();
    StepFrames(1);
    // The ad manager's start is carried through before the answer is set, so the requests compared
    // below differ in the position of the switch.
    m_provider->FinishConsent();
    m_provider->Flush();
    StepFrames(1);
    m_provider->SetState(ConsentService::PERSONALIZED);
    UISettings* settings = MakePanel();
    settings->Open();

    // Returns the npa extra of the one request this call adds. A personalised request has it
    // empty, so a request that was not made gets its own text and cannot pass for one.
    auto nextRequestNpa = [&] {
        size_t before = m_provider->Requests().size();
        AdManager::RequestRewardVideo("unit");
        auto requests = m_provider->Requests();
        return requests.size() == before + 1 ? requests.back().request.Extra("npa") : std::string("(no request)");
    };
    EXPECT_EQ(nextRequestNpa(), "");
    settings->m_togglePersonalizedAds->SetIsOn(false);
    EXPECT_EQ(m_provider->GetState(), ConsentService::NON_PERSONALIZED);
    EXPECT_EQ(nextRequestNpa(), "1");
    settings->m_togglePersonalizedAds->SetIsOn(true);
    EXPECT_EQ(m_provider->GetState(), ConsentService::PERSONALIZED);
    EXPECT_EQ(nextRequestNpa(), "");
}
