// The user manager over the shared-files cloud service: several devices (each its own
// preference store and data folder) taking turns in this process, one account, one folder.
#include "game/state/UserManager.h"

#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace
{

using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;

// The two shop prices carry the gem sums in the tests: buying 11 takes 70 gems to 40, and buying
// 12 gives 100 + 5 - 40 = 65.
Plume::CharacterPartsPtr Catalogue()
{
    return PlumeTest::CatalogueBuilder()
        .Part("_def_body", "body")
        .Part("hair", "hair_a")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(10, "hair_a", "hair", GT::BEGINNING)
        .Model(11, "hair_b", "hair", GT::SHOP, 30)
        .Model(12, "hair_c", "hair", GT::SHOP, 40)
        .Skin("light", Engine::Color::White())
        .Build();
}

// Puts the body model 1 in front of the given one, so a record made with 11 is compared as { 1, 11
// }.
std::shared_ptr<Plume::CharacterData> Wearing(int model)
{
    auto record = std::make_shared<Plume::CharacterData>();
    record->m_listEquippedModelUIDs = std::vector<int32_t> { 1, model };
    return record;
}

// A null record and a record without a list both read as empty, so an empty slot fails a
// comparison instead of crashing the test.
std::vector<int32_t> Models(const Plume::CharacterDataPtr& record)
{
    return record && record->m_listEquippedModelUIDs ? *record->m_listEquippedModelUIDs : std::vector<int32_t> {};
}

// Plays several devices in one process by swapping what the process holds once: the preference
// store, the data path, the cloud service and the static state of UserManager. One device runs at
// a time. Become() on the device that is already running acts as a restart of it.
class CloudSyncTest : public PlumeTest::GameStateFixture
{
protected:
    // What sets one device apart from another. The store is moved out while the device runs and
    // comes back in Leave(), so it is null in between.
    struct Device
    {
        std::unique_ptr<Engine::PrefsStore> store { std::make_unique<Engine::MemoryPrefsStore>() };
        PlumeTest::TempFolder data { "plume-game-device" };
    };

    void TearDown() override
    {
        // Must come before the base class tears down: it ends the running device and puts back the
        // store that was installed before it.
        Leave();
        PlumeTest::GameStateFixture::TearDown();
    }

    /// Quits the running device (its quit save runs) and gives its store back.
    void Leave()
    {
        // No device runs before the first Become(), and then there is nothing to hand back.
        if (!m_current)
            return;
        // The order matters. Shutdown may still give the service work, Finish() lets that end
        // while the service is installed, and only then are the service and the static state taken
        // away.
        Engine::Shutdown();
        Finish();
        Engine::CloudSave::SetService(nullptr);
        UserManager::ResetClassState();
        // SetStore() returns the store it replaces, so this one call reinstalls the parked store
        // and gives the device its own back.
        m_current->store = Engine::Prefs::SetStore(std::move(m_parked));
        m_current = nullptr;
    }

    /// Starts the game as `device`, signed in to the shared folder, and lets the automatic load
    /// after sign-in finish.
    void Become(Device& device, int startGem = 0)
    {
        // Has to run before the store is moved out below. When the same device starts again, its
        // store is still installed, and device.store is null until Leave() returns it.
        Leave();
        // On the first call Leave() returns early, so this shutdown and the reset after it are
        // what clear the earlier state.
        Engine::Shutdown();
        UserManager::ResetClassState();
        m_parked = Engine::Prefs::SetStore(std::move(device.store));
        m_current = &device;
        Engine::AppFolders::SetPersistentDataPath(device.data.Path());
        Engine::CloudSettings settings;
        settings.account = "player";
        settings.folder = m_shared.Path();
        // Account and shared folder are the same for each device and only the data path differs,
        // which makes them separate devices of one account.
        Engine::CloudSave::SetService(Engine::CreateCloudSave(settings, device.data.Path()));
        loads = 0;
        // Added after the reset and before the start, so that loads made during the start are
        // counted. The tests that expect 2 after a later Become() also rely on the reset having
        // removed the earlier handler.
        UserManager::onCloudLoadComplete += [this] {
            ++loads;
            if (m_showSlotZero)
                UserManager::RequestLoadCharacter(0);
        };
        StartGame(Catalogue(), startGem, 0);
        Finish();
    }

    Engine::SyncCloudSave& Sync() { return dynamic_cast<Engine::SyncCloudSave&>(Engine::CloudSave::Get()); }

    /// Runs frames until the service has nothing in flight.
    void Finish()
    {
        // The pointer form gives null when another kind of service, or none, is installed; the
        // loop is then skipped.
        auto* sync = dynamic_cast<Engine::SyncCloudSave*>(&Engine::CloudSave::Get());
        while (sync && sync->IsBusy())
        {
            // Waiting alone is not enough: the frame lets the game take the results, and that can
            // start new work, so the loop asks again.
            sync->WaitIdle();
            StepFrames(1);
        }
    }

    // Returns false unless the service reports success, so a save that never completes counts as
    // failed. The handler refers to a local variable and must be removed before returning.
    bool Upload()
    {
        bool result = false;
        auto id = Engine::CloudSave::Get().AddSaveComplete([&](bool ok) { result = ok; });
        UserManager::SaveCloudStore();
        Finish();
        Engine::CloudSave::Get().RemoveHandler(id);
        return result;
    }

    // An explicit download, apart from the automatic one in Become(). It follows the same pattern
    // as Upload(), with the handler removed before its local result goes away.
    bool Load()
    {
        bool result = false;
        auto id = Engine::CloudSave::Get().AddLoadComplete([&](bool ok) { result = ok; });
        Engine::CloudSave::Get().Download();
        Finish();
        Engine::CloudSave::Get().RemoveHandler(id);
        return result;
    }

    int loads { 0 };
    bool m_showSlotZero { false };
    PlumeTest::TempFolder m_shared { "plume-shared-folder" };
    Device a, b;

private:
    // Null while no device runs. It is set and cleared together with m_parked, which holds the
    // store that was installed before the device's own.
    Device* m_current { nullptr };
    std::unique_ptr<Engine::PrefsStore> m_parked;
};

TEST_F(CloudSyncTest, TheAutomaticLoadAfterSignInShowsTheCloudsWorkingCharacter)
{
    Become(a);
    UserManager::SaveCharacterSlot(0, Wearing(11));
    UserManager::SetUserGem(70, false);
    // Model 11 costs 30, so 70 gems become the 40 that device B has to show.
    ASSERT_TRUE(UserManager::AddBagItem(11, 0));
    UserManager::userPopupCheckNo().Value(1);
    ASSERT_TRUE(Upload());

    // As the main character view does: show slot 0 whenever a load completes.
    m_showSlotZero = true;
    Become(b);
    EXPECT_EQ(2, loads) << "the device copy, then the cloud's";
    EXPECT_EQ((std::vector<int32_t> { 1, 11 }), Models(View()->lastRecord)) << "the main view shows A's working character";
    EXPECT_EQ(40, UserManager::userGem().Value());
    EXPECT_EQ(1, UserManager::userPopupCheckNo().Value());
    const auto& bag = UserManager::userSaveData()->userBagItemIDs();
    EXPECT_NE(bag.end(), std::find(bag.begin(), bag.end(), 11));
    // Reads the preference store installed now, which is B's, so the amount was stored there and
    // not just kept in memory.
    EXPECT_EQ(40, Vireo::EncryptPrefs::GetInt("cloudGem")) << "written to the device";
}

TEST_F(CloudSyncTest, ASecondDeviceGetsNoSecondStartGrantEvenWhenItsFirstLoadCameLate)
{
    Become(a, 100); // the account's first run: the start gems, notices confirmed
    UserManager::userPopupCheckNo().Value(3);
    ASSERT_TRUE(Upload());

    // B starts while the cloud is out of reach: its own start grant, notices confirmed, +20
    // earned; then the cloud is back and B loads.
    const std::filesystem::path moved = m_shared.Path().string() + ".away";
    // Renaming the folder puts the cloud out of reach without touching its contents, since the
    // service keeps looking under the old path.
    std::filesystem::rename(m_shared.Path(), moved);
    Become(b, 100);
    EXPECT_EQ(100, UserManager::userGem().Value());
    UserManager::userPopupCheckNo().Value(3);
    UserManager::AddUserGem(20, false);
    std::filesystem::rename(moved, m_shared.Path());
    ASSERT_TRUE(Load());
    // B held 100 + 20 on its own. Adding all of that to the account's 100 would give 220; only the
    // 20 earned is added.
    EXPECT_EQ(120, UserManager::userGem().Value()) << "the account's 100 and B's 20, not a second 100";
    EXPECT_EQ(3, UserManager::userPopupCheckNo().Value());
    ASSERT_TRUE(Upload());
    Become(a, 100);
    EXPECT_EQ(120, UserManager::userGem().Value());
}

// The counterpart of the test above: an empty cloud holds no earlier grant, so the 100 gems stay.
// B then takes over those 100 and does not reach 200.
TEST_F(CloudSyncTest, TheFirstDeviceKeepsItsGrantWhenItsFirstLoadFindsTheCloudEmpty)
{
    const std::filesystem::path moved = m_shared.Path().string() + ".away";
    std::filesystem::rename(m_shared.Path(), moved);
    Become(a, 100);
    UserManager::userPopupCheckNo().Value(3);
    std::filesystem::rename(moved, m_shared.Path());
    ASSERT_TRUE(Load());
    EXPECT_EQ(100, UserManager::userGem().Value());
    ASSERT_TRUE(Upload());
    Become(b, 100);
    EXPECT_EQ(100, UserManager::userGem().Value());
}

TEST_F(CloudSyncTest, ASlotEditedOnBothDevicesKeepsBothCharacters)
{
    Become(a);
    UserManager::userPopupCheckNo().Value(1);
    UserManager::SaveCharacterSlot(3, Wearing(10));
    ASSERT_TRUE(Upload());
    Become(b);
    ASSERT_EQ((std::vector<int32_t> { 1, 10 }), Models(UserManager::LoadCharacterSlot(3)));
    // Gives both devices the same starting point, slot 3 with model 10, so that the two later
    // edits count as a conflict.
    ASSERT_TRUE(Upload());

    UserManager::SaveCharacterSlot(3, Wearing(12)); // B edits slot 3 without uploading

    Become(a); // A edits it too and uploads
    UserManager::SaveCharacterSlot(3, Wearing(11));
    ASSERT_TRUE(Upload());

    Become(b); // B's automatic load meets A's edit
    EXPECT_EQ((std::vector<int32_t> { 1, 11 }), Models(UserManager::LoadCharacterSlot(3)));
    int kept = -1;
    // Starts at 1 because slot 0 is the working character and no place to keep another one.
    for (int i = 1; i < UserManager::MAX_CLOUD_SAVE_SLOT; ++i)
        if (Models(UserManager::LoadCharacterSlot(i)) == std::vector<int32_t> { 1, 12 })
            kept = i;
    EXPECT_GT(kept, 0) << "B's character is kept in a free slot";

    ASSERT_TRUE(Upload());
    Become(a);
    ASSERT_TRUE(Load());
    EXPECT_EQ((std::vector<int32_t> { 1, 12 }), Models(UserManager::LoadCharacterSlot(kept))) << "and reaches A";
}

TEST_F(CloudSyncTest, WithNoFreeSlotTheCharacterGoesToTheRecoveredList)
{
    Become(a);
    UserManager::userPopupCheckNo().Value(1);
    // Fills each slot, the working one included, so the conflict in slot 5 finds no free place.
    for (int i = 0; i < UserManager::MAX_CLOUD_SAVE_SLOT; ++i)
        UserManager::SaveCharacterSlot(i, Wearing(10));
    ASSERT_TRUE(Upload());
    Become(b);
    UserManager::SaveCharacterSlot(5, Wearing(12));
    Become(a);
    UserManager::SaveCharacterSlot(5, Wearing(11));
    ASSERT_TRUE(Upload());
    Become(b);
    EXPECT_EQ((std::vector<int32_t> { 1, 11 }), Models(UserManager::LoadCharacterSlot(5)));
    ASSERT_EQ(1u, UserManager::recoveredCharacters().size());
    EXPECT_EQ((std::vector<int32_t> { 1, 12 }), Models(UserManager::recoveredCharacters()[0]));
    Become(a);
    Become(b);
    // Still one and not two: the second start neither loses the character nor meets the same
    // conflict again.
    EXPECT_EQ(1u, UserManager::recoveredCharacters().size()) << "kept on the device across restarts";
}

TEST_F(CloudSyncTest, ChangesMadeOnlyHereSurviveTheAutomaticLoad)
{
    Become(a);
    UserManager::userPopupCheckNo().Value(1);
    UserManager::SetUserGem(100, false);
    UserManager::SaveCharacterSlot(0, Wearing(10));
    ASSERT_TRUE(Upload());
    // Played on without uploading: earned gems, bought a model, changed the working character.
    UserManager::AddUserGem(5);
    UserManager::AddBagItem(12, 0);
    UserManager::SaveCharacterSlot(0, Wearing(12));

    // Starting the same device again is a restart; its store and data folder carry over the
    // changes that were not uploaded.
    Become(a); // the next start loads the cloud's older copy
    EXPECT_EQ(2, loads);
    EXPECT_EQ(100 + 5 - 40, UserManager::userGem().Value());
    const auto& bag = UserManager::userSaveData()->userBagItemIDs();
    EXPECT_NE(bag.end(), std::find(bag.begin(), bag.end(), 12));
    EXPECT_EQ((std::vector<int32_t> { 1, 12 }), Models(UserManager::LoadCharacterSlot(0)));
    for (int i = 1; i < UserManager::MAX_CLOUD_SAVE_SLOT; ++i)
        EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(i)) << "nothing to keep aside: only this device changed it";
}

TEST_F(CloudSyncTest, AFailedLoadLeavesTheLocalStateAlone)
{
    Become(a);
    UserManager::userPopupCheckNo().Value(1);
    UserManager::SetUserGem(7, false);
    UserManager::SaveCharacterSlot(2, Wearing(11));
    std::filesystem::rename(m_shared.Path(), m_shared.Path().string() + "-gone");
    EXPECT_FALSE(Load());
    EXPECT_FALSE(Upload());
    EXPECT_EQ(7, UserManager::userGem().Value());
    EXPECT_EQ((std::vector<int32_t> { 1, 11 }), Models(UserManager::LoadCharacterSlot(2)));
    // Put back so that the folder is under the path m_shared was created with when the fixture
    // ends.
    std::filesystem::rename(m_shared.Path().string() + "-gone", m_shared.Path());
}

} // namespace
