// The player's data over the application's life: the first start, restarts, damaged entries,
// and the cloud's load and upload.
#include "game/state/UserManager.h"

#include "game/state/DamagedEntries.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Log.h"
#include "support/GameStateFixture.h"
#include "support/SmallUserCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

using Plume::UserManager;
using Vireo::EncryptPrefs;

class UserDataLifecycleTest : public PlumeTest::GameStateFixture
{
};

// Nothing is stored yet, so the bag gets the beginning models 1 and 10, the counts come from the
// two start values, and the other models become the shop's candidates.
TEST_F(UserDataLifecycleTest, FreshInstallationLoadsDefaultsAndGrantsStartCounts)
{
    int loads = 0;
    UserManager::onCloudLoadComplete += [&] { ++loads; };
    StartGame(PlumeTest::SmallUserCatalogue(), 100, 3);
    EXPECT_TRUE(UserManager::isCloudLoaded());
    EXPECT_EQ(1, loads);
    EXPECT_EQ(100, UserManager::userGem().Value());
    EXPECT_EQ(3, UserManager::userDye().Value());
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), UserManager::userSaveData()->userBagItemIDs());
    EXPECT_EQ((std::vector<int> { 11, 12, 20 }), UserManager::listShopItemIDs());
    for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
        EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(slot));
    // The default of -1 cannot be mistaken for a count, so these lines show that the granted
    // values were written to the device and not just kept in memory.
    EXPECT_EQ(100, EncryptPrefs::GetInt("cloudGem", -1));
    EXPECT_EQ(3, EncryptPrefs::GetInt("cloudDye", -1));
    EXPECT_EQ((std::vector<int> { 10 }), PlumeTest::BagModelIds(1));
    // The cloud service was started with the scene's three flags, in order.
    EXPECT_EQ(1, Cloud().initializeCalls);
    EXPECT_TRUE(Cloud().initializeArgs[0] && Cloud().initializeArgs[1] && Cloud().initializeArgs[2]);
}

TEST_F(UserDataLifecycleTest, FirstRunGrantIsGivenOnceEvenWhilePopupCheckIsZero)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 100, 3);
    UserManager::AddUserGem(-40);
    UserManager::AddUserDye(5);
    // The restart offers the same 100 and 3 again. The stored 100 - 40 = 60 and 3 + 5 = 8 must win
    // over them.
    Restart(PlumeTest::SmallUserCatalogue(), 100, 3);
    EXPECT_EQ(60, UserManager::userGem().Value()) << "a restart before any notice is confirmed is no second first run";
    EXPECT_EQ(8, UserManager::userDye().Value());

    UserManager::AddUserGem(-40);
    UserManager::userPopupCheckNo().Value(2); // reaches the device with the quit save
    Restart(PlumeTest::SmallUserCatalogue(), 100, 3);
    EXPECT_EQ(20, UserManager::userGem().Value());
    EXPECT_EQ(2, UserManager::userPopupCheckNo().Value());
}

TEST_F(UserDataLifecycleTest, SavingBeforeTheFirstLoadIsRefused)
{
    Engine::LogCapture capture;
    // No game has been started, so no load has completed. The value changes in memory but nothing
    // is written, because saving at this point could replace stored data that has not been read
    // yet.
    UserManager::SetUserGem(7, false);
    EXPECT_TRUE(capture.Contains("SaveLocalDevice() is failed - isCloudLoaded is false"));
    EXPECT_EQ(7, UserManager::userGem().Value()) << "kept in memory";
    EXPECT_FALSE(EncryptPrefs::HasKey("cloudGem"));
    // Passing true asks for an upload as well, which is refused for the same reason before it
    // reaches the cloud service.
    UserManager::SetUserGem(8, true);
    EXPECT_TRUE(capture.Contains("SaveCloudStore() is failed"));
    EXPECT_EQ(0, Cloud().uploadCalls);
}

TEST_F(UserDataLifecycleTest, BagListWithARepeatedIdentifierShowsTheModelTwice)
{
    Plume::UserSaveData stored;
    stored.m_listUserBagItemIDs = std::vector<int32_t> { 11, 11 };
    StartGame(PlumeTest::SmallUserCatalogue());
    UserManager::userPopupCheckNo().Value(1);
    // Shutting down runs the quit save. It has to come before the text is written, or that save
    // would replace the prepared list with the bag in memory.
    Engine::Shutdown();
    EncryptPrefs::SetString("userData", Plume::CustomCloudData::ToCloudString(stored));
    EncryptPrefs::SetInt("cloudPopupCheckNo", 1);
    Restart(PlumeTest::SmallUserCatalogue());
    // The stored identifiers come first with their repetition, and the missing beginning model is
    // added after them.
    EXPECT_EQ((std::vector<int> { 11, 11, 10 }), PlumeTest::BagModelIds(1));
}

TEST_F(UserDataLifecycleTest, RestartRestoresTheWholeState)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 100, 2);
    UserManager::userPopupCheckNo().Value(1);
    ASSERT_TRUE(UserManager::AddBagItem(11, 2));
    // One dye item is spent, 2 - 1 = 1. The dye index given with the purchase in the line before
    // costs none.
    ASSERT_TRUE(UserManager::DyeBagItem(10, 1));
    // Each slot gets values worked out from its own number, so an entry read into the wrong slot
    // would show. Slot 7, for example, has skin 7 % 5 = 2, models 1 and 7, and position (7, 3.5,
    // -1.25). Halves and quarters are exact in binary, so the positions can be compared with ==.
    for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
    {
        auto record = std::make_shared<Plume::CharacterData>();
        record->m_iSkinIndex = slot % 5;
        record->m_listEquippedModelUIDs = std::vector<int32_t> { 1, slot };
        record->m_lstModelPositions = std::vector<Plume::Position> { Plume::Position(slot, slot * 0.5f, -1.25f) };
        record->m_lstModelMessages = std::vector<Plume::Message> { Plume::Message(slot, "slot " + std::to_string(slot)) };
        UserManager::SaveCharacterSlot(slot, record);
    }
    // Slot 5 is deleted after it was filled, so the deletion has to clear an entry that held a
    // record.
    UserManager::RequestDeleteCharacter(5);
    UserManager::selectedSkinIndex(3);
    UserManager::RefreshRandomShopList(2);
    ASSERT_TRUE(UserManager::ReserveShopItem(1));
    auto reserved = UserManager::dicReservedShopIDs();

    Restart(PlumeTest::SmallUserCatalogue(), 100, 2);
    EXPECT_EQ(70, UserManager::userGem().Value());
    EXPECT_EQ(1, UserManager::userDye().Value());
    EXPECT_EQ(1, UserManager::userPopupCheckNo().Value());
    EXPECT_EQ((std::vector<int32_t> { 1, 10, 11 }), UserManager::userSaveData()->userBagItemIDs());
    EXPECT_EQ(2, UserManager::GetDyeBagItem(11));
    EXPECT_EQ(1, UserManager::GetDyeBagItem(10));
    // The bought model 11 is in the bag now and so has left the shop's candidates.
    EXPECT_EQ((std::vector<int> { 12, 20 }), UserManager::listShopItemIDs());
    for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
    {
        auto record = UserManager::LoadCharacterSlot(slot);
        if (slot == 5)
        {
            EXPECT_EQ(nullptr, record) << "a deleted slot stays deleted";
            continue;
        }
        // An assertion, because the lines below dereference the record.
        ASSERT_NE(nullptr, record) << slot;
        EXPECT_EQ(slot % 5, record->skinIndex());
        EXPECT_EQ((std::vector<int32_t> { 1, slot }), record->equippedModelList());
        EXPECT_EQ(Plume::Position(slot, slot * 0.5f, -1.25f), record->modelPositions().at(0));
        EXPECT_EQ("slot " + std::to_string(slot), record->modelMessages().at(0).m_szMesssage.value_or(""));
    }
    EXPECT_EQ(3, UserManager::selectedSkinIndex());
    EXPECT_EQ(reserved, UserManager::dicReservedShopIDs());
}

TEST_F(UserDataLifecycleTest, DamagedEntriesAreKeptAsideAndDoNotStopTheOthers)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    UserManager::userPopupCheckNo().Value(1);
    auto good = std::make_shared<Plume::CharacterData>();
    good->m_listEquippedModelUIDs = std::vector<int32_t> { 11 };
    // Slots 1 and 3 lie on either side of the slot damaged below, so the test notices if reading
    // stops at the damaged entry.
    UserManager::SaveCharacterSlot(1, good);
    UserManager::SaveCharacterSlot(3, good);
    UserManager::AddBagItem(20, -1);
    Engine::Shutdown(); // the quit save runs now, before the texts are damaged
    // Slot 2: not Base64. "userData": Base64 that is not a record.
    EncryptPrefs::SetString("saveData002", "%%% not base64 %%%");
    EncryptPrefs::SetString("userData", "AAECAwQFBgc=");

    Engine::LogCapture capture;
    Restart(PlumeTest::SmallUserCatalogue());
    EXPECT_NE(nullptr, UserManager::LoadCharacterSlot(1));
    EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(2)) << "counts as empty";
    EXPECT_NE(nullptr, UserManager::LoadCharacterSlot(3));
    // Model 20 was bought above but its only record is the damaged text, so the bag starts again
    // from the beginning models.
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), UserManager::userSaveData()->userBagItemIDs()) << "defaults";
    EXPECT_TRUE(capture.Contains("'saveData002' cannot be read"));
    EXPECT_TRUE(capture.Contains("'userData' cannot be read"));

    auto kept = Plume::DamagedEntries::List(DataFolder().Path());
    ASSERT_EQ(2u, kept.size());
    std::vector<std::string> texts;
    for (const auto& file : kept)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The first 12 characters of the name are enough to tell which entry a file came from.
        // They cover saveData002 and its underscore, while the shorter userData leaves room for
        // three characters of what follows. The content must be the damaged text, unchanged.
        texts.push_back(file.filename().string().substr(0, 12) + "=" + text.str());
    }
    EXPECT_EQ((std::vector<std::string> { "saveData002_=%%% not base64 %%%", "userData_202=AAECAwQFBgc=" }), texts);
    // The next device save overwrites the damaged texts; the kept copies stay.
    UserManager::SaveLocalDevice();
    // The default "x" tells an entry that was written empty from one that is missing: slot 2 has
    // no record, so its text is now "".
    EXPECT_EQ("", EncryptPrefs::GetString("saveData002", "x"));
    EXPECT_EQ(2u, Plume::DamagedEntries::List(DataFolder().Path()).size());
}

TEST_F(UserDataLifecycleTest, CloudLoadReplacesTheStateAndWritesTheDevice)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 5, 1);
    Plume::UserSaveData cloudBag;
    cloudBag.m_listUserBagItemIDs = std::vector<int32_t> { 20 };
    Plume::CharacterData cloudSlot;
    cloudSlot.m_listEquippedModelUIDs = std::vector<int32_t> { 11 };
    Cloud().cloudStrings["userData"] = Plume::CustomCloudData::ToCloudString(cloudBag);
    Cloud().cloudStrings["saveData004"] = Plume::CustomCloudData::ToCloudString(cloudSlot);
    Cloud().cloudInts["cloudGem"] = 77;
    Cloud().cloudInts["cloudDye"] = 4;
    Cloud().cloudInts["cloudPopupCheckNo"] = 3;
    int loads = 0;
    UserManager::onCloudLoadComplete += [&] { ++loads; };

    // A failed load must leave everything alone, so neither the event nor the cloud's counts get
    // through although the cloud already holds them.
    Cloud().CompleteLoad(false);
    EXPECT_EQ(0, loads);
    EXPECT_EQ(5, UserManager::userGem().Value());

    Cloud().CompleteLoad(true);
    EXPECT_EQ(1, loads);
    // The cloud's counts replace those of the device and are not added to them: 77, not 5 + 77.
    EXPECT_EQ(77, UserManager::userGem().Value());
    EXPECT_EQ(4, UserManager::userDye().Value());
    EXPECT_EQ(3, UserManager::userPopupCheckNo().Value());
    // The cloud's list keeps its place at the front and the missing beginning models follow. As
    // model 20 is now owned, the shop's candidates shrink to 11 and 12.
    EXPECT_EQ((std::vector<int32_t> { 20, 1, 10 }), UserManager::userSaveData()->userBagItemIDs());
    EXPECT_EQ((std::vector<int> { 11, 12 }), UserManager::listShopItemIDs());
    ASSERT_NE(nullptr, UserManager::LoadCharacterSlot(4));
    EXPECT_EQ(77, EncryptPrefs::GetInt("cloudGem"));
    EXPECT_FALSE(EncryptPrefs::GetString("saveData004").empty());
}

TEST_F(UserDataLifecycleTest, UploadWritesEveryValueThenTheDevice)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 9, 2);
    UserManager::AddBagItem(11, 1);
    // Slot 6 gets a record without any content. It still has a text of its own in the cloud, while
    // slot 7 has no record and is uploaded as an empty text.
    UserManager::SaveCharacterSlot(6, std::make_shared<Plume::CharacterData>());
    // Sets the count itself, so the 12 expected below does not depend on what the purchase cost.
    UserManager::SetUserGem(12, true);
    EXPECT_EQ(1, Cloud().uploadCalls);
    Cloud().CompleteUpload(true);
    EXPECT_EQ(12, Cloud().cloudInts["cloudGem"]);
    EXPECT_EQ(2, Cloud().cloudInts["cloudDye"]);
    EXPECT_EQ(EncryptPrefs::GetString("userData"), Cloud().cloudStrings["userData"]);
    EXPECT_FALSE(Cloud().cloudStrings["saveData006"].empty());
    EXPECT_TRUE(Cloud().cloudStrings["saveData007"].empty());
    EXPECT_EQ(12, EncryptPrefs::GetInt("cloudGem"));
}

TEST_F(UserDataLifecycleTest, DefaultUserDataKeepsUnknownIdentifiersAndAddsNewBeginningModels)
{
    Plume::UserSaveData stored;
    stored.m_listUserBagItemIDs = std::vector<int32_t> { 999, 20 };
    auto parts = PlumeTest::SmallUserCatalogue();
    // The catalogue is used here without a started game, so it has to be initialized by hand.
    parts->Initialize();
    // Starts with a value that is not in the catalogue, to show that the list is replaced and not
    // added to.
    std::vector<int> candidates { 42 };
    auto made = Plume::UserSaveData::MakeDefaultUserData(std::make_shared<Plume::UserSaveData>(stored), parts, &candidates);
    // The unknown 999 is kept, so a model missing from this catalogue is not lost from the
    // player's list. The stored order stays, and 1 and 10 are added at the end.
    EXPECT_EQ((std::vector<int32_t> { 999, 20, 1, 10 }), made->userBagItemIDs());
    EXPECT_EQ((std::vector<int> { 11, 12 }), candidates) << "owned shop models are not candidates";
    // An empty text counts as no stored data. The bag then holds the beginning models alone, and
    // model 20 returns to the candidates left by the call before.
    auto fromText = Plume::UserSaveData::ToCloudData("", parts, &candidates);
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), fromText->userBagItemIDs());
    EXPECT_EQ((std::vector<int> { 11, 12, 20 }), candidates);
}

class StartUpWithoutCloudTest : public PlumeTest::GameStateFixture
{
};

TEST_F(StartUpWithoutCloudTest, StartUpCompletesFromTheDeviceCopyAndUploadsOnlyFail)
{
    // Removed before the start, so that the load at start-up already has to manage without a cloud
    // service.
    Engine::CloudSave::SetService(nullptr);
    StartGame(PlumeTest::SmallUserCatalogue(), 4);
    EXPECT_TRUE(UserManager::isCloudLoaded());
    Engine::LogCapture capture;
    // Asks for an upload that cannot succeed. The failure is reported through the same completion
    // call with False, and the count still has to reach the device.
    UserManager::SetUserGem(9, true);
    EXPECT_TRUE(capture.Contains("OnCloudStoreSaveComplete(False)"));
    EXPECT_EQ(9, EncryptPrefs::GetInt("cloudGem")) << "the device copy is written all the same";
}

} // namespace
