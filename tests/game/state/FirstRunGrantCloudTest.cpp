// What the first-run grant and the popup-check number are worth once the cloud is in play:
// one grant per account, whatever the order of restarts, loads, failed uploads and devices.
// Each device has its own preference store and data folder; the account is shared through a
// folder or a real Apache mod_dav server.
#include "game/state/UserManager.h"

#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "support/CatalogueBuilder.h"
#include "support/CloudServers.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace
{

using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;

constexpr int kStartGems = 100;

enum class Where
{
    Folder,
    Apache,
};

class FirstRunGrantCloudTest : public PlumeTest::GameStateFixture, public ::testing::WithParamInterface<Where>
{
protected:
    struct Device
    {
        std::unique_ptr<Engine::PrefsStore> store { std::make_unique<Engine::MemoryPrefsStore>() };
        PlumeTest::TempFolder data { "plume-grant-device" };
    };

    void SetUp() override
    {
        PlumeTest::GameStateFixture::SetUp();
        if (GetParam() == Where::Apache)
        {
            m_dav = std::make_unique<PlumeTest::DavServer>(PlumeTest::DavServer::Kind::Apache);
            if (!m_dav->SkipReason().empty())
                GTEST_SKIP() << m_dav->SkipReason();
            ASSERT_TRUE(m_dav->Start()) << m_dav->LogText();
        }
    }

    void TearDown() override
    {
        Leave();
        m_dav.reset();
        PlumeTest::GameStateFixture::TearDown();
    }

    static Plume::CharacterPartsPtr Catalogue()
    {
        return PlumeTest::CatalogueBuilder()
            .Part("_def_body", "body")
            .Part("hair", "hair_a")
            .Model(1, "body", "_def_body", GT::BEGINNING)
            .Model(10, "hair_a", "hair", GT::BEGINNING)
            .Model(11, "hair_b", "hair", GT::SHOP, 30)
            .Model(12, "hair_c", "hair", GT::SHOP, 20)
            .Skin("light", Engine::Color::White())
            .Build();
    }

    /// Quits the running device (its quit save runs) and parks its store.
    void Leave()
    {
        if (!m_current)
            return;
        Engine::Shutdown();
        Finish();
        Engine::CloudSave::SetService(nullptr);
        UserManager::ResetClassState();
        m_current->store = Engine::Prefs::SetStore(std::move(m_parked));
        m_current = nullptr;
    }

    /// Starts the game as `device`, signed in, and lets the automatic load after sign-in finish.
    void Become(Device& device)
    {
        Leave();
        Engine::Shutdown();
        UserManager::ResetClassState();
        m_parked = Engine::Prefs::SetStore(std::move(device.store));
        m_current = &device;
        Engine::AppFolders::SetPersistentDataPath(device.data.Path());
        Engine::CloudSettings settings;
        settings.account = "solo";
        if (m_dav)
            settings.webdavUrl = m_dav->Url();
        else
            settings.folder = m_shared.Path();
        Engine::CloudSave::SetService(Engine::CreateCloudSave(settings, device.data.Path()));
        StartGame(Catalogue(), kStartGems, 0);
        Finish();
    }

    void Finish()
    {
        auto* sync = dynamic_cast<Engine::SyncCloudSave*>(&Engine::CloudSave::Get());
        while (sync && sync->IsBusy())
        {
            sync->WaitIdle();
            StepFrames(1);
        }
    }

    bool Upload()
    {
        bool result = false;
        auto id = Engine::CloudSave::Get().AddSaveComplete([&](bool ok) { result = ok; });
        UserManager::SaveCloudStore();
        Finish();
        Engine::CloudSave::Get().RemoveHandler(id);
        return result;
    }

    bool Load()
    {
        bool result = false;
        auto id = Engine::CloudSave::Get().AddLoadComplete([&](bool ok) { result = ok; });
        Engine::CloudSave::Get().Download();
        Finish();
        Engine::CloudSave::Get().RemoveHandler(id);
        return result;
    }

    /// The cloud out of reach (the server stopped, the folder gone) and back.
    void CutOff()
    {
        if (m_dav)
            m_dav->Stop();
        else
            std::filesystem::rename(m_shared.Path(), m_shared.Path().string() + ".away");
    }
    void Reconnect()
    {
        if (m_dav)
            ASSERT_TRUE(m_dav->Start()) << m_dav->LogText();
        else
            std::filesystem::rename(m_shared.Path().string() + ".away", m_shared.Path());
    }

    static int Gems() { return UserManager::userGem().Value(); }
    static int PopupCheck() { return UserManager::userPopupCheckNo().Value(); }
    /// What the player does on the first screen: confirms the welcome notice.
    static void ConfirmWelcome() { UserManager::userPopupCheckNo().Value(1); }
    static bool Buy(int model) { return UserManager::AddBagItem(model, 0); }

    Device a, b;
    PlumeTest::TempFolder m_shared { "plume-grant-shared" };
    std::unique_ptr<PlumeTest::DavServer> m_dav;

private:
    Device* m_current { nullptr };
    std::unique_ptr<Engine::PrefsStore> m_parked;
};

TEST_P(FirstRunGrantCloudTest, RestartsOfADeviceThatNeverUploadedKeepItsGemsAndItsNotices)
{
    Become(a);
    ASSERT_EQ(kStartGems, Gems());
    ConfirmWelcome();
    ASSERT_TRUE(Buy(11));
    for (int run = 1; run <= 3; ++run)
    {
        Become(a);
        EXPECT_EQ(kStartGems - 30, Gems()) << "run " << run << ": the grant is not given again";
        EXPECT_EQ(1, PopupCheck()) << "run " << run << ": the welcome stays confirmed";
        EXPECT_TRUE(UserManager::IsInBag(11));
    }
    // Quitting before the welcome is confirmed is no way round it either.
    Become(b);
    ASSERT_TRUE(Buy(11));
    Become(b);
    EXPECT_EQ(kStartGems - 30, Gems());
}

TEST_P(FirstRunGrantCloudTest, ALoadBeforeAnyUploadTakesNothingAwayAndGivesNothing)
{
    Become(a);
    ASSERT_TRUE(Buy(12)); // spent before the welcome was confirmed
    ASSERT_TRUE(Load());
    EXPECT_EQ(kStartGems - 20, Gems());
    ConfirmWelcome();
    ASSERT_TRUE(Buy(11));
    ASSERT_TRUE(Load());
    EXPECT_EQ(kStartGems - 50, Gems());
    EXPECT_EQ(1, PopupCheck()) << "a load never lowers the popup-check number";
    ASSERT_TRUE(Upload());
    Become(a);
    EXPECT_EQ(kStartGems - 50, Gems());
}

TEST_P(FirstRunGrantCloudTest, ALoadAfterAFailedUploadKeepsTheGems)
{
    Become(a);
    ConfirmWelcome();
    ASSERT_TRUE(Buy(11));
    CutOff();
    ASSERT_FALSE(Upload());
    Reconnect();
    ASSERT_TRUE(Load());
    EXPECT_EQ(kStartGems - 30, Gems());
    EXPECT_EQ(1, PopupCheck());
    ASSERT_TRUE(Upload());
    Become(a);
    EXPECT_EQ(kStartGems - 30, Gems());
    Become(b);
    EXPECT_EQ(kStartGems - 30, Gems()) << "the account's gems, one grant";
}

TEST_P(FirstRunGrantCloudTest, TheSecondDeviceOfAnAccountBringsNoSecondGrant)
{
    Become(a);
    ConfirmWelcome();
    ASSERT_TRUE(Buy(11));
    ASSERT_TRUE(Upload());

    Become(b); // its own first run, then the account's state
    EXPECT_EQ(kStartGems - 30, Gems());
    EXPECT_EQ(1, PopupCheck());
    ASSERT_TRUE(Buy(12));
    ASSERT_TRUE(Upload());
    Become(a);
    EXPECT_EQ(kStartGems - 50, Gems());
    EXPECT_TRUE(UserManager::IsInBag(12));
}

TEST_P(FirstRunGrantCloudTest, ASecondDeviceThatSpentItsGrantOfflineKeepsWhatItSpent)
{
    Become(a);
    ConfirmWelcome();
    ASSERT_TRUE(Upload());

    // B starts away from the cloud: its own grant, the welcome confirmed, 30 spent; then the
    // cloud is back, B fails one upload and loads.
    CutOff();
    Become(b);
    ASSERT_EQ(kStartGems, Gems());
    ConfirmWelcome();
    ASSERT_TRUE(Buy(11));
    ASSERT_FALSE(Upload());
    Reconnect();
    ASSERT_TRUE(Load());
    EXPECT_EQ(kStartGems - 30, Gems()) << "the account's grant, less what B spent";
    ASSERT_TRUE(Upload());
    Become(a);
    EXPECT_EQ(kStartGems - 30, Gems());
    EXPECT_TRUE(UserManager::IsInBag(11));
}

TEST_P(FirstRunGrantCloudTest, ASecondDeviceThatUploadsBeforeItEverLoadsBringsNoSecondGrant)
{
    Become(a);
    ConfirmWelcome();
    ASSERT_TRUE(Upload());

    CutOff();
    Become(b); // its own grant while the cloud is away
    ConfirmWelcome();
    ASSERT_TRUE(Buy(11));
    Reconnect();
    ASSERT_TRUE(Upload()); // before any load
    Become(b);
    EXPECT_EQ(kStartGems - 30, Gems()) << "the account's grant, less what B spent";
    ASSERT_TRUE(Upload());
    Become(a);
    EXPECT_EQ(kStartGems - 30, Gems());
}

INSTANTIATE_TEST_SUITE_P(Transports, FirstRunGrantCloudTest, ::testing::Values(Where::Folder, Where::Apache),
                         [](const auto& info) { return info.param == Where::Folder ? "Folder" : "Apache"; });

} // namespace
