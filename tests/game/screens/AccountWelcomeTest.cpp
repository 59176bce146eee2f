// The first-run welcome on a further device of an account: the start gift was not given there
// (the account's counts came along), so the welcome says that instead.
#include "game/screens/UIManager.h"
#include "game/state/UserManager.h"
#include "support/CatalogueBuilder.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Plume;

// Drives the welcome popup through a cloud load whose outcome each test chooses. Start builds the
// screens with a single welcome entry, then the test sets what the cloud will report and completes
// the load. The last popup and the voided-grant flag show which welcome was settled on.
class AccountWelcomeTest : public PlumeTest::ScreenFixture
{
protected:
    void Start()
    {
        StartScreens(PlumeTest::CatalogueBuilder().Part("top", "tee").Model(101, "tee", "top", PartModelData::GET_TYPE::BEGINNING).Build(),
                     100, 3, [&](Engine::SceneObject* root) {
                         auto* manager = Node("UI", root)->AddComponent<UIManager>();
                         // The entry is added while the screens are being built, before the first
                         // frame is stepped.
                         manager->m_lstPopupDisposableData.push_back({ 1, "NOTICE_WELCOME_TITLE", UIManager::WELCOME_MESSAGE, nullptr });
                     });
        StepFrames(1);
    }
};

TEST_F(AccountWelcomeTest, OnAFurtherDeviceTheWelcomeSaysTheAccountsCountsCameAlong)
{
    Start();
    // Calling back() on an empty list is undefined, so the test stops here if no popup came.
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(UIManager::WELCOME_MESSAGE, popups.back().message) << "before the cloud answers";
    // The cloud's answer must be set up before CompleteLoad delivers it.
    Cloud().foundOtherDevices = true;
    Cloud().cloudInts["cloudGem"] = 40;
    Cloud().CompleteLoad(true);
    ASSERT_FALSE(popups.empty());
    // The list is not cleared after the first welcome, so only the newest entry is compared.
    EXPECT_EQ(UIManager::ACCOUNT_WELCOME_MESSAGE, popups.back().message);
    EXPECT_TRUE(UserManager::firstRunGrantVoided());
}

TEST_F(AccountWelcomeTest, OnTheAccountsFirstDeviceTheWelcomeStaysTheStartGift)
{
    Start();
    Cloud().foundOtherDevices = false;
    Cloud().CompleteLoad(true);
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(UIManager::WELCOME_MESSAGE, popups.back().message);
    EXPECT_FALSE(UserManager::firstRunGrantVoided());
}

} // namespace
