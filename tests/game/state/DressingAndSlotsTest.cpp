// The user manager's operations on the working character: equip and unequip, buying into the
// bag and dyeing, the skin, and the character slots.
#include "game/state/UserManager.h"

#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Log.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"
#include "support/SmallUserCatalogue.h"

#include <gtest/gtest.h>

namespace
{

using Plume::UserManager;
using Vireo::EncryptPrefs;

// Each test starts its own game on the small catalogue and then drives the user manager's static
// operations, checking what they return, which events they raise and what reaches the preference
// store. The saved character comes from the fixture's view, so a test that expects a model in slot
// 0 has to show it there first.
class DressingAndSlotsTest : public PlumeTest::GameStateFixture
{
protected:
    // Looks the id up in the catalogue that is current at the time of the call, so it needs
    // StartGame first and cannot be used after SetCharacterParts(nullptr).
    Plume::PartModelPtr Model(int id) { return UserManager::characterParts()->GetModelData(id); }
};

// Takes one gem more than the player has. The balance is checked both live and in the store,
// because a negative count written to the device would come back at the next start.
TEST_F(DressingAndSlotsTest, CountsStopAtZero)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    UserManager::AddUserGem(-1);
    EXPECT_EQ(0, UserManager::userGem().Value());
    EXPECT_EQ(0, EncryptPrefs::GetInt("cloudGem"));
}

// The handler object itself is the identity used for adding and removing. The second add must
// neither call it nor register it twice: a double registration would make the count 3 rather than
// 2 when the catalogue is next set.
TEST_F(DressingAndSlotsTest, CatalogueHandlerAddedOnceAndCalledAtOnceOnlyWhenNew)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    int calls = 0;
    UserManager::On<Plume::CharacterPartsPtr> handler([&](Plume::CharacterPartsPtr parts) {
        // Holds only if the manager stores the new catalogue before it raises the event, so
        // handlers may read it from either place.
        EXPECT_EQ(UserManager::characterParts(), parts);
        ++calls;
    });
    UserManager::AddDelegateCharacterParts(handler, true);
    UserManager::AddDelegateCharacterParts(handler, true);
    EXPECT_EQ(1, calls);
    // Clearing the catalogue is announced like any other change, so handlers must be ready for a
    // null pointer.
    UserManager::SetCharacterParts(nullptr);
    EXPECT_EQ(2, calls);
    UserManager::DelDelegateCharacterParts(handler);
    UserManager::SetCharacterParts(PlumeTest::SmallUserCatalogue());
    EXPECT_EQ(2, calls);
}

// Fixes the sequence of a successful equip: the equip event, the caller's callback, the skin
// event, and then the save of slot 0. Listeners update the view during the events, so saving
// earlier would store the character as it was before the change.
TEST_F(DressingAndSlotsTest, EquipRaisesInOrderThenSavesSlotZero)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 50);
    ASSERT_TRUE(UserManager::AddBagItem(20, -1)); // a record keeps only owned models
    std::vector<std::string> order;
    UserManager::onEquippedModel += [&](Plume::EquipData equip) {
        order.push_back("equipped");
        EXPECT_EQ(20, equip.modelData()->uniqueID());
        EXPECT_EQ((Engine::Vec2 { 5, 6 }), equip.modelPosition()) << "the template's default position";
        EXPECT_TRUE(equip.message().empty());
        // Passes the equipped part on to the fixture's view. The save that follows takes the
        // character from that view, and this is how model 20 gets into slot 0.
        View()->Show(equip);
    };
    UserManager::onSelectSkinIndex += [&](int skin) {
        order.push_back("skin " + std::to_string(skin));
        EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(0)) << "slot 0 is saved after the events";
    };
    UserManager::RequestEquipParts("star", [&](bool ok, const std::string& info, Plume::PartModelPtr model) {
        order.push_back("callback");
        EXPECT_TRUE(ok);
        EXPECT_EQ("", info);
        EXPECT_EQ(20, model->uniqueID());
    });
    EXPECT_EQ((std::vector<std::string> { "equipped", "callback", "skin 0" }), order);
    auto slot0 = UserManager::LoadCharacterSlot(0);
    ASSERT_NE(nullptr, slot0);
    EXPECT_EQ((std::vector<int32_t> { 20 }), slot0->equippedModelList());
    // The record in memory was checked above; this checks that the same save also reached the
    // preference store.
    EXPECT_FALSE(EncryptPrefs::GetString("saveData000").empty()) << "the device copy was written";
}

// Each kind of bad request must still answer its callback, with false and a reason, while raising
// no event and leaving slot 0 empty. A caller waiting for the answer would otherwise hang.
TEST_F(DressingAndSlotsTest, EquipFailuresCallBackWithoutEventOrSave)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    int events = 0;
    UserManager::onEquippedModel += [&](Plume::EquipData) { ++events; };
    UserManager::onSelectSkinIndex += [&](int) { ++events; };
    struct Case
    {
        const char* what;
        // Wraps the call so that one table can hold requests to different overloads of
        // RequestEquipParts. The null model is written as a typed empty pointer because the
        // argument's type selects the overload.
        std::function<void(UserManager::DataResponseDelegate<Plume::PartModelPtr>)> request;
        const char* reason;
    };
    const Case cases[] = {
        { "model without template", [&](auto cb) { UserManager::RequestEquipParts(Model(12), cb); }, "template" },
        { "absent model", [&](auto cb) { UserManager::RequestEquipParts(Plume::PartModelPtr(), cb); }, "null data requested" },
        { "unknown guid", [&](auto cb) { UserManager::RequestEquipParts("nope", cb); }, "null data requested" },
        { "equip data without model", [&](auto cb) { UserManager::RequestEquipParts(Plume::EquipData(), cb); },
          "null data requested" },
    };
    for (const Case& c : cases)
    {
        // The expectations sit inside the callback, so a request that never answers would pass
        // unnoticed without this flag.
        bool called = false;
        c.request([&](bool ok, const std::string& info, Plume::PartModelPtr) {
            called = true;
            EXPECT_FALSE(ok) << c.what;
            EXPECT_NE(std::string::npos, info.find(c.reason)) << c.what << ": " << info;
        });
        EXPECT_TRUE(called) << c.what;
    }
    EXPECT_EQ(0, events);
    EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(0));

    // The guid is a valid one, yet the reason given is the absent catalogue, so the catalogue is
    // tested before the lookup.
    UserManager::SetCharacterParts(nullptr);
    UserManager::RequestEquipParts("star", [&](bool ok, const std::string& info, Plume::PartModelPtr) {
        EXPECT_FALSE(ok);
        EXPECT_EQ("CharacterParts is null", info);
    });
}

// Unequipping one part raises the single-part event, and unequipping everything raises one event
// with the whole list, not one per part. In both cases the callback comes next and the skin event
// last.
TEST_F(DressingAndSlotsTest, UnequipRaisesInOrderAndUnequipAllCarriesEveryPart)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    std::vector<std::string> order;
    UserManager::onUnequippedModel += [&](Plume::PartDataPtr part, bool all) {
        order.push_back("unequipped " + part->assetName() + (all ? " all" : ""));
    };
    UserManager::onUnequippedModels += [&](std::vector<Plume::PartDataPtr> parts) {
        order.push_back("unequipped " + std::to_string(parts.size()) + " parts");
    };
    UserManager::onSelectSkinIndex += [&](int) { order.push_back("skin"); };
    // Index 1 is the hair part, as the asset name in the expected order shows.
    auto hair = UserManager::characterParts()->listParts()[1];
    UserManager::RequestUnequipParts(hair, true, [&](bool ok, const std::string&, Plume::PartDataPtr part) {
        order.push_back(ok ? "callback" : "failed");
        EXPECT_EQ(hair, part);
    });
    // A null part answers with a reason and raises nothing: no unequip or skin entry stands
    // between this failure and the next request in the expected order.
    UserManager::RequestUnequipParts(nullptr, false, [&](bool ok, const std::string& info, Plume::PartDataPtr) {
        order.push_back(ok ? "callback" : "failed: " + info);
    });
    UserManager::RequestUnequipAll([&](bool ok, const std::string&) { order.push_back(ok ? "callback" : "failed"); });
    EXPECT_EQ((std::vector<std::string> { "unequipped hair all", "callback", "skin", "failed: null data requested",
                                          "unequipped 3 parts", "callback", "skin" }),
              order);
    EXPECT_NE(nullptr, UserManager::LoadCharacterSlot(0)) << "slot 0 saved from the main view";
}

// Model 11 costs 30, so 100 gems become 70. The same call moves the model from the shop list to
// the bag, records dye 2, raises the change event once and stores the new balance.
TEST_F(DressingAndSlotsTest, AddBagItemBuysIntoTheBag)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 100);
    int changes = 0;
    UserManager::onChangedBagItems += [&] { ++changes; };
    EXPECT_TRUE(UserManager::AddBagItem(11, 2));
    EXPECT_EQ(70, UserManager::userGem().Value()) << "the price is paid";
    EXPECT_TRUE(UserManager::IsInBag(11));
    EXPECT_EQ(2, UserManager::GetDyeBagItem(11));
    EXPECT_EQ((std::vector<int> { 12, 20 }), UserManager::listShopItemIDs());
    EXPECT_EQ((std::vector<int> { 10, 11 }), PlumeTest::BagModelIds(1));
    EXPECT_EQ(1, changes);
    EXPECT_EQ(70, EncryptPrefs::GetInt("cloudGem"));

    // A dye of -1 means no dye chosen, and GetDyeBagItem gives the same -1 for a model without an
    // entry.
    EXPECT_TRUE(UserManager::AddBagItem(20, -1));
    EXPECT_EQ(-1, UserManager::GetDyeBagItem(20)) << "no dye entry stored";
}

// Compares balance, dye count, stored user data, events and popups after each sort of refusal, so
// a check that ran after the payment or the save would show up here.
TEST_F(DressingAndSlotsTest, AddBagAndDyeFailuresChangeNothing)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 50, 0);
    std::string storedBefore = EncryptPrefs::GetString("userData");
    int events = 0;
    UserManager::onChangedBagItems += [&] { ++events; };
    UserManager::onDyeBagItemID += [&](int) { ++events; };
    std::vector<std::string> popups;
    UserManager::s_showGlobalPopup = [&](const std::string& name, const std::string& key) { popups.push_back(name + " " + key); };
    Engine::LogCapture capture;

    EXPECT_FALSE(UserManager::AddBagItem(10, 1));
    EXPECT_TRUE(capture.Contains("AddBagItem(10) is failed. already exist item"));
    EXPECT_FALSE(UserManager::AddBagItem(999, 1));
    EXPECT_TRUE(capture.Contains("AddBagItem(999) is failed. not exist model"));
    // There are no dye items in this game either, but the logged reason is the bag, so ownership
    // is tested before the dye count.
    EXPECT_FALSE(UserManager::DyeBagItem(11, 1));
    EXPECT_TRUE(capture.Contains("DyeBagItem(11) is failed. not exist in bag"));
    // Drops the earlier messages so that the count of zero below speaks for the next call alone.
    // Model 10 is in the bag, so that call gets past the ownership test and stops at the empty dye
    // count.
    capture.Clear();
    EXPECT_FALSE(UserManager::DyeBagItem(10, 1)) << "no dye items";
    EXPECT_EQ(0u, capture.Entries().size()) << "silently";

    EXPECT_EQ(50, UserManager::userGem().Value());
    EXPECT_EQ(0, UserManager::userDye().Value());
    EXPECT_EQ(-1, UserManager::GetDyeBagItem(10));
    EXPECT_EQ(storedBefore, EncryptPrefs::GetString("userData"));
    EXPECT_EQ(0, events);
    EXPECT_TRUE(popups.empty());
}

// Two dyes pay for two calls, 2 to 1 to 0, even though both colour the same model. Each call
// raises its event before it shows the popup.
TEST_F(DressingAndSlotsTest, DyeBagItemSpendsOneDyeAndShowsTheNotice)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 0, 2);
    std::vector<std::string> order;
    UserManager::onDyeBagItemID += [&](int id) { order.push_back("dyed " + std::to_string(id)); };
    UserManager::s_showGlobalPopup = [&](const std::string& name, const std::string& key) {
        order.push_back(name + " " + key);
    };
    EXPECT_TRUE(UserManager::DyeBagItem(10, 3));
    EXPECT_TRUE(UserManager::DyeBagItem(10, 1));
    EXPECT_EQ(0, UserManager::userDye().Value());
    EXPECT_EQ(1, UserManager::GetDyeBagItem(10)) << "replaces the earlier choice";
    EXPECT_EQ((std::vector<std::string> { "dyed 10", "Okay DYE_FINISHED", "dyed 10", "Okay DYE_FINISHED" }), order);
    // The default of -1 tells a stored zero apart from a key that was never written.
    EXPECT_EQ(0, EncryptPrefs::GetInt("cloudDye", -1));
}

// Reading the skin writes no key. Setting 0 over 0 raises the event but still writes nothing,
// while setting 3 does both, so listeners can count on an event for each assignment.
TEST_F(DressingAndSlotsTest, SkinChoiceIsReadOnceAndReannouncedEvenWhenUnchanged)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    EXPECT_EQ(0, UserManager::selectedSkinIndex());
    EXPECT_FALSE(EncryptPrefs::HasKey("PREFS_KEY_SKIN_INDEX"));
    std::vector<int> raised;
    UserManager::onSelectSkinIndex += [&](int skin) { raised.push_back(skin); };
    UserManager::selectedSkinIndex(0);
    EXPECT_FALSE(EncryptPrefs::HasKey("PREFS_KEY_SKIN_INDEX")) << "unchanged: nothing written";
    UserManager::selectedSkinIndex(3);
    EXPECT_EQ(3, EncryptPrefs::GetInt("PREFS_KEY_SKIN_INDEX"));
    EXPECT_EQ((std::vector<int> { 0, 3 }), raised);
}

// Slots -1 and 99 lie just outside the range and are refused by both save and load; 98 is the last
// one accepted. The slot number is padded to three digits in the key.
TEST_F(DressingAndSlotsTest, SlotRangeIsZeroToNinetyEight)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    auto record = std::make_shared<Plume::CharacterData>();
    for (int slot : { -1, 99 })
    {
        EXPECT_FALSE(UserManager::SaveCharacterSlot(slot, record)) << slot;
        EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(slot)) << slot;
    }
    EXPECT_TRUE(UserManager::SaveCharacterSlot(98, record));
    // Compares pointers: the slot holds the caller's own record, not a copy.
    EXPECT_EQ(record, UserManager::LoadCharacterSlot(98));
    EXPECT_EQ("saveData007", UserManager::GetCharSaveKey(7));
    EXPECT_EQ("saveData098", UserManager::GetCharSaveKey(98));
}

// Slot 0 is the working character, so loading it while empty falls back to the default models,
// here 1 and 10. An empty slot 3 must not reach the view, which the unchanged call count proves.
TEST_F(DressingAndSlotsTest, AnEmptyWorkingSlotShowsTheDefaultCharacterAnEmptySavedSlotNothing)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    UserManager::RequestDeleteCharacter(0);
    UserManager::RequestLoadCharacter(0);
    ASSERT_NE(nullptr, View()->lastRecord);
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), View()->lastRecord->equippedModelList()) << "default of every part";

    // A saved slot without a record leaves the working character as it is.
    int shown = View()->setCharacterDataCalls;
    UserManager::RequestLoadCharacter(3);
    EXPECT_EQ(shown, View()->setCharacterDataCalls);
    EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(3));

    // Empties slot 0 again, so that finding it still empty after the load of -1 shows that the
    // default character was displayed without being saved.
    UserManager::RequestDeleteCharacter(0);
    int calls = View()->setCharacterDataCalls;
    UserManager::RequestLoadCharacter(-1);
    EXPECT_EQ(calls + 1, View()->setCharacterDataCalls);
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), View()->lastRecord->equippedModelList());
    EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(0)) << "a negative slot saves nothing";
}

// Slot 5, slot 0 and the view end up with one and the same record, so an edit made in place
// through slot 0 also changes the character saved in slot 5.
TEST_F(DressingAndSlotsTest, LoadingASlotSharesItsRecordWithSlotZeroAndSetsTheSkin)
{
    StartGame(PlumeTest::SmallUserCatalogue());
    auto record = std::make_shared<Plume::CharacterData>();
    record->m_iSkinIndex = 2;
    record->m_listEquippedModelUIDs = std::vector<int32_t> { 11 };
    UserManager::SaveCharacterSlot(5, record);
    UserManager::RequestLoadCharacter(5);
    EXPECT_EQ(record, UserManager::LoadCharacterSlot(0));
    EXPECT_EQ(2, UserManager::selectedSkinIndex());
    EXPECT_EQ(record, View()->lastRecord);

    // Picks a skin other than the 2 the record was saved with, so a reload of slot 0 that applied
    // the record's skin would be noticed.
    UserManager::selectedSkinIndex(4);
    UserManager::RequestLoadCharacter(0);
    EXPECT_EQ(4, UserManager::selectedSkinIndex()) << "slot 0 does not change the skin";
}

// Answers the manager's questions about a displayed part from plain fields, which the test changes
// between requests.
class FakePartView : public Plume::PartViewLink
{
public:
    Plume::PartModelPtr model;
    bool hasObject { false };
    Engine::Vec2 position {};
    std::string message;
    Plume::PartModelPtr CurrentModel() const override { return model; }
    bool HasCurrentObject() const override { return hasObject; }
    Engine::Vec2 CurrentPosition() const override { return position; }
    std::string CurrentMessage() const override { return message; }
};

// RequestChangeParts copies the position and message of a displayed part into the slot's record in
// memory. The stored text is captured beforehand to show that the device copy stays as it was
// until something else saves.
TEST_F(DressingAndSlotsTest, ChangePartsEditsTheStoredRecordInPlaceOnly)
{
    StartGame(PlumeTest::SmallUserCatalogue(), 50);
    ASSERT_TRUE(UserManager::AddBagItem(20, -1));
    auto record = std::make_shared<Plume::CharacterData>();
    record->m_listEquippedModelUIDs = std::vector<int32_t> { 20 };
    UserManager::SaveCharacterSlot(0, record);
    std::string stored = EncryptPrefs::GetString("saveData000");
    FakePartView part;
    part.model = Model(20);
    part.hasObject = true;
    part.position = { 3, 4 };
    part.message = "hi";
    UserManager::RequestChangeParts(0, &part);
    ASSERT_EQ(1u, record->modelPositions().size());
    EXPECT_EQ(Plume::Position(20, 3, 4), record->modelPositions()[0]);
    EXPECT_EQ("hi", record->modelMessages()[0].m_szMesssage.value_or(""));
    EXPECT_EQ(stored, EncryptPrefs::GetString("saveData000")) << "nothing saved";

    // Model 11 is not among the record's equipped models, so the request leaves the list at 20
    // alone.
    part.model = Model(11);
    UserManager::RequestChangeParts(0, &part);
    EXPECT_EQ((std::vector<int32_t> { 20 }), record->equippedModelList()) << "a model not in the record is not added";
    // Slot 7 has no record and the next call has no view; both must return without touching
    // anything.
    UserManager::RequestChangeParts(7, &part);
    UserManager::RequestChangeParts(0, nullptr);
}

} // namespace
