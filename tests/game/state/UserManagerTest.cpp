/*
 * Drives the static UserManager through its public calls and checks the result in three places:
 * the values in memory, the entries in EncryptPrefs, and the calls and values recorded by the fake
 * cloud. A typical test hands a small catalogue to StartGame, which completes a load; before that,
 * saving is refused. Restart and Engine::Shutdown then show what survives on the device, because a
 * quit save runs at shutdown. Events and callbacks are often logged into one list of strings, so
 * that their order is checked as well as their number. Later groups cover shop item identifiers
 * and a start from a scene file with the shipped catalogue.
 */
#include "game/state/UserManager.h"

#include "game/state/DamagedEntries.h"
#include "game/GameTypes.h"
#include "game/state/SceneMain.h"
#include "lib/assets/BundleManager.h"
#include "platform/system/AppFolders.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Log.h"
#include "support/CatalogueBuilder.h"
#include "support/PictureFreeSprites.h"
#include "platform/ui/UiComponents.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;
using Vireo::EncryptPrefs;

// Parts: body (default 1), hair (default 10), object (no default).
// Models: 1 body BEGINNING, 10 hair BEGINNING, 11 hair SHOP 30 with 3 dyes, 12 hair SHOP
// without a template, 20 object SHOP 50 at (5, 6).
Plume::CharacterPartsPtr SmallCatalogue()
{
    // The order of the Part calls matters: tests reach parts by index, so hair must stay at 1. The
    // object part has no default, which is why the default character and the starting bag are both
    // expected as 1 and 10. The prices are used in sums elsewhere, for example 100 - 30 = 70 after
    // buying model 11.
    return PlumeTest::CatalogueBuilder()
        .Part("_def_body", "body")
        .Part("hair", "hair_a")
        .Part("object")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(10, "hair_a", "hair", GT::BEGINNING)
        .Model(11, "hair_b", "hair", GT::SHOP, 30, 3)
        .Model(12, "hair_c", "hair", GT::SHOP, 40, 0, {}, false)
        .Model(20, "star", "object", GT::SHOP, 50, 0, { 5, 6 })
        .Skin("light", Engine::Color::White())
        .Build();
}

// Flattens a model list to its identifiers so that it can be compared in one step. Order and
// repeats are kept, which the test with the repeated identifier relies on. A null list gives an
// empty result, so a missing list shows up as a failed comparison and not as a crash.
std::vector<int> Ids(const std::vector<Plume::PartModelPtr>* list)
{
    std::vector<int> ids;
    if (list)
        for (const auto& model : *list)
            ids.push_back(model->uniqueID());
    return ids;
}

// Both helpers look in the catalogue that is current at the moment of the call. They can be used
// after StartGame has set one, and not after SetCharacterParts(nullptr).
class UserManagerTest : public PlumeTest::GameStateFixture
{
protected:
    Plume::PartModelPtr Model(int id) { return UserManager::characterParts()->GetModelData(id); }
    // Returns a borrowed pointer: the catalogue's list holds the part, so the result must not be
    // kept beyond that catalogue.
    const Plume::PartData* Part(size_t index) { return UserManager::characterParts()->listParts()[index].get(); }
};

// The two BEGINNING models go straight into the bag and the three SHOP models become shop items.
// Model 12 is listed for sale even though it has no template, since the template matters only when
// equipping.
TEST_F(UserManagerTest, FreshInstallationLoadsDefaultsAndGrantsStartCounts)
{
    int loads = 0;
    // Added before StartGame because the load completes during start-up; a handler added
    // afterwards would miss the event and leave the count at 0.
    UserManager::onCloudLoadComplete += [&] { ++loads; };
    StartGame(SmallCatalogue(), 100, 3);
    EXPECT_TRUE(UserManager::isCloudLoaded());
    EXPECT_EQ(1, loads);
    EXPECT_EQ(100, UserManager::userGem().Value());
    EXPECT_EQ(3, UserManager::userDye().Value());
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), UserManager::userSaveData()->userBagItemIDs());
    EXPECT_EQ((std::vector<int> { 11, 12, 20 }), UserManager::listShopItemIDs());
    for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
        EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(slot));
    // The fallback of -1 tells a missing entry from a stored one, so these two checks prove that
    // the start counts were written to the device.
    EXPECT_EQ(100, EncryptPrefs::GetInt("cloudGem", -1));
    EXPECT_EQ(3, EncryptPrefs::GetInt("cloudDye", -1));
    // The bag holds 1 and 10, but model 1 belongs to the body part, so the list for hair contains
    // just 10.
    EXPECT_EQ((std::vector<int> { 10 }), Ids(UserManager::GetBagModels(Part(1))));
    // The cloud service was started with the scene's three flags, in order.
    EXPECT_EQ(1, Cloud().initializeCalls);
    EXPECT_TRUE(Cloud().initializeArgs[0] && Cloud().initializeArgs[1] && Cloud().initializeArgs[2]);
}

// The second start passes the same start counts again. If the grant depended on the popup number
// still being 0, the gems would be back at 100 and the dyes at 3. Instead the stored values
// return: 100 - 40 = 60 and 3 + 5 = 8, then 60 - 40 = 20 after the next restart.
TEST_F(UserManagerTest, FirstRunGrantIsGivenOnceEvenWhilePopupCheckIsZero)
{
    StartGame(SmallCatalogue(), 100, 3);
    UserManager::AddUserGem(-40);
    UserManager::AddUserDye(5);
    Restart(SmallCatalogue(), 100, 3);
    EXPECT_EQ(60, UserManager::userGem().Value()) << "a restart before any notice is confirmed is no second first run";
    EXPECT_EQ(8, UserManager::userDye().Value());

    UserManager::AddUserGem(-40);
    UserManager::userPopupCheckNo().Value(2); // reaches the device with the quit save
    Restart(SmallCatalogue(), 100, 3);
    EXPECT_EQ(20, UserManager::userGem().Value());
    EXPECT_EQ(2, UserManager::userPopupCheckNo().Value());
}

// StartGame is left out on purpose, so no load has completed. The second argument of SetUserGem
// picks the path: false goes to the device save, true to the cloud save. Both are turned down with
// a log line, which keeps unloaded values from replacing stored ones, while the number in memory
// still changes.
TEST_F(UserManagerTest, SavingBeforeTheFirstLoadIsRefused)
{
    Engine::LogCapture capture;
    UserManager::SetUserGem(7, false);
    EXPECT_TRUE(capture.Contains("SaveLocalDevice() is failed - isCloudLoaded is false"));
    EXPECT_EQ(7, UserManager::userGem().Value()) << "kept in memory";
    EXPECT_FALSE(EncryptPrefs::HasKey("cloudGem"));
    UserManager::SetUserGem(8, true);
    EXPECT_TRUE(capture.Contains("SaveCloudStore() is failed"));
    EXPECT_EQ(0, Cloud().uploadCalls);
}

TEST_F(UserManagerTest, CountsStopAtZero)
{
    StartGame(SmallCatalogue());
    UserManager::AddUserGem(-1);
    EXPECT_EQ(0, UserManager::userGem().Value());
    EXPECT_EQ(0, EncryptPrefs::GetInt("cloudGem"));
}

// The second add of the same handler is ignored and does not call it either, so the count is 1.
// Setting a null catalogue raises the event once, giving 2; a double registration would give 3.
// The check inside the handler also requires the new catalogue to be in place before the event
// goes out.
TEST_F(UserManagerTest, CatalogueHandlerAddedOnceAndCalledAtOnceOnlyWhenNew)
{
    StartGame(SmallCatalogue());
    int calls = 0;
    UserManager::On<Plume::CharacterPartsPtr> handler([&](Plume::CharacterPartsPtr parts) {
        EXPECT_EQ(UserManager::characterParts(), parts);
        ++calls;
    });
    UserManager::AddDelegateCharacterParts(handler, true);
    UserManager::AddDelegateCharacterParts(handler, true);
    EXPECT_EQ(1, calls);
    UserManager::SetCharacterParts(nullptr);
    EXPECT_EQ(2, calls);
    UserManager::DelDelegateCharacterParts(handler);
    UserManager::SetCharacterParts(SmallCatalogue());
    EXPECT_EQ(2, calls);
}

// ---- equipment ---------------------------------------------------------------------------

TEST_F(UserManagerTest, EquipRaisesInOrderThenSavesSlotZero)
{
    // The 50 gems exactly cover the price of model 20, which has to be in the bag before it is
    // equipped.
    StartGame(SmallCatalogue(), 50);
    ASSERT_TRUE(UserManager::AddBagItem(20, -1)); // a record keeps only owned models
    std::vector<std::string> order;
    UserManager::onEquippedModel += [&](Plume::EquipData equip) {
        order.push_back("equipped");
        EXPECT_EQ(20, equip.modelData()->uniqueID());
        EXPECT_EQ((Engine::Vec2 { 5, 6 }), equip.modelPosition()) << "the template's default position";
        EXPECT_TRUE(equip.message().empty());
        // Puts the model on the fake view. Slot 0 is saved from what the view shows, so without
        // this step the record checked at the end would not contain model 20.
        View()->Show(equip);
    };
    UserManager::onSelectSkinIndex += [&](int skin) {
        order.push_back("skin " + std::to_string(skin));
        // A fresh start leaves slot 0 empty, so a null here proves that the save has not happened
        // yet when the skin event arrives.
        EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(0)) << "slot 0 is saved after the events";
    };
    UserManager::RequestEquipParts("star", [&](bool ok, const std::string& info, Plume::PartModelPtr model) {
        order.push_back("callback");
        EXPECT_TRUE(ok);
        EXPECT_EQ("", info);
        EXPECT_EQ(20, model->uniqueID());
    });
    // The skin event comes last and carries 0, the unchanged choice: equipping announces the skin
    // again even though nobody picked a new one.
    EXPECT_EQ((std::vector<std::string> { "equipped", "callback", "skin 0" }), order);
    auto slot0 = UserManager::LoadCharacterSlot(0);
    ASSERT_NE(nullptr, slot0);
    EXPECT_EQ((std::vector<int32_t> { 20 }), slot0->equippedModelList());
    EXPECT_FALSE(EncryptPrefs::GetString("saveData000").empty()) << "the device copy was written";
}

TEST_F(UserManagerTest, EquipFailuresCallBackWithoutEventOrSave)
{
    StartGame(SmallCatalogue());
    int events = 0;
    UserManager::onEquippedModel += [&](Plume::EquipData) { ++events; };
    UserManager::onSelectSkinIndex += [&](int) { ++events; };
    // One row per way of failing. The text in what names the row in a failure message, and reason
    // is searched for as a part of the reported info, so the full wording is not fixed here.
    struct Case
    {
        const char* what;
        std::function<void(UserManager::DataResponseDelegate<Plume::PartModelPtr>)> request;
        const char* reason;
    };
    // The rows go through the different forms of the request: by model, by guid and by equip data.
    // Each lambda looks up its model when it is run, which works because the loop finishes before
    // the catalogue is removed below.
    const Case cases[] = {
        { "model without template", [&](auto cb) { UserManager::RequestEquipParts(Model(12), cb); }, "template" },
        { "absent model", [&](auto cb) { UserManager::RequestEquipParts(Plume::PartModelPtr(), cb); }, "null data requested" },
        { "unknown guid", [&](auto cb) { UserManager::RequestEquipParts("nope", cb); }, "null data requested" },
        { "equip data without model", [&](auto cb) { UserManager::RequestEquipParts(Plume::EquipData(), cb); },
          "null data requested" },
    };
    for (const Case& c : cases)
    {
        // The checks sit inside the callback, so a request that never answered would pass
        // unnoticed. The flag makes a missing answer fail too.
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

    // Has to come after the table, whose first row needs a catalogue to find model 12. Without a
    // catalogue the guid cannot be looked up, and the reason given is the missing catalogue, not
    // the missing data.
    UserManager::SetCharacterParts(nullptr);
    UserManager::RequestEquipParts("star", [&](bool ok, const std::string& info, Plume::PartModelPtr) {
        EXPECT_FALSE(ok);
        EXPECT_EQ("CharacterParts is null", info);
    });
}

// A successful request gives three entries: its event, the callback, then the skin event. The null
// part in the middle produces just its failing callback, with no event and no skin entry.
// Unequipping everything raises a single event with the three parts of the catalogue, including
// object, which has no default model.
TEST_F(UserManagerTest, UnequipRaisesInOrderAndUnequipAllCarriesEveryPart)
{
    StartGame(SmallCatalogue());
    std::vector<std::string> order;
    UserManager::onUnequippedModel += [&](Plume::PartDataPtr part, bool all) {
        order.push_back("unequipped " + part->assetName() + (all ? " all" : ""));
    };
    UserManager::onUnequippedModels += [&](std::vector<Plume::PartDataPtr> parts) {
        order.push_back("unequipped " + std::to_string(parts.size()) + " parts");
    };
    UserManager::onSelectSkinIndex += [&](int) { order.push_back("skin"); };
    auto hair = UserManager::characterParts()->listParts()[1];
    UserManager::RequestUnequipParts(hair, true, [&](bool ok, const std::string&, Plume::PartDataPtr part) {
        order.push_back(ok ? "callback" : "failed");
        EXPECT_EQ(hair, part);
    });
    UserManager::RequestUnequipParts(nullptr, false, [&](bool ok, const std::string& info, Plume::PartDataPtr) {
        order.push_back(ok ? "callback" : "failed: " + info);
    });
    UserManager::RequestUnequipAll([&](bool ok, const std::string&) { order.push_back(ok ? "callback" : "failed"); });
    EXPECT_EQ((std::vector<std::string> { "unequipped hair all", "callback", "skin", "failed: null data requested",
                                          "unequipped 3 parts", "callback", "skin" }),
              order);
    EXPECT_NE(nullptr, UserManager::LoadCharacterSlot(0)) << "slot 0 saved from the main view";
}

// ---- bag and dye --------------------------------------------------------------------------

TEST_F(UserManagerTest, AddBagItemBuysIntoTheBag)
{
    // Buying model 11 costs 30 of the 100 gems. The same call moves the model from the shop list
    // to the bag, stores dye choice 2 for it, raises the change event once and writes the new gem
    // count to the device.
    StartGame(SmallCatalogue(), 100);
    int changes = 0;
    UserManager::onChangedBagItems += [&] { ++changes; };
    EXPECT_TRUE(UserManager::AddBagItem(11, 2));
    EXPECT_EQ(70, UserManager::userGem().Value()) << "the price is paid";
    EXPECT_TRUE(UserManager::IsInBag(11));
    EXPECT_EQ(2, UserManager::GetDyeBagItem(11));
    EXPECT_EQ((std::vector<int> { 12, 20 }), UserManager::listShopItemIDs());
    EXPECT_EQ((std::vector<int> { 10, 11 }), Ids(UserManager::GetBagModels(Part(1))));
    EXPECT_EQ(1, changes);
    EXPECT_EQ(70, EncryptPrefs::GetInt("cloudGem"));

    // A dye of -1 means that no choice is made. GetDyeBagItem also answers -1 when it has no
    // entry, so the model can be owned without one.
    EXPECT_TRUE(UserManager::AddBagItem(20, -1));
    EXPECT_EQ(-1, UserManager::GetDyeBagItem(20)) << "no dye entry stored";
}

TEST_F(UserManagerTest, AddBagAndDyeFailuresChangeNothing)
{
    // With 50 gems, model 11 would be affordable, and there are no dyes at all. Each refusal below
    // must therefore come from the condition it names, and the stored text taken next shows that a
    // refused call writes nothing.
    StartGame(SmallCatalogue(), 50, 0);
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
    // Two conditions fail here, since model 11 is not owned and the dye count is 0. The log names
    // the bag, so ownership is tested before the dye count.
    EXPECT_FALSE(UserManager::DyeBagItem(11, 1));
    EXPECT_TRUE(capture.Contains("DyeBagItem(11) is failed. not exist in bag"));
    // Empties the log so that the size check below counts nothing but what the next call adds.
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

// Each dyeing costs one dye, so the two calls take the count from 2 to 0. The second choice, 1,
// takes the place of the earlier 3. For each call the event is raised before the notice is shown,
// and the stored count of 0 is told from a missing entry by the fallback of -1.
TEST_F(UserManagerTest, DyeBagItemSpendsOneDyeAndShowsTheNotice)
{
    StartGame(SmallCatalogue(), 0, 2);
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
    EXPECT_EQ(0, EncryptPrefs::GetInt("cloudDye", -1));
}

TEST_F(UserManagerTest, BagListWithARepeatedIdentifierShowsTheModelTwice)
{
    Plume::UserSaveData stored;
    stored.m_listUserBagItemIDs = std::vector<int32_t> { 11, 11 };
    StartGame(SmallCatalogue());
    UserManager::userPopupCheckNo().Value(1);
    // The quit save has to run before the stored texts are replaced, because it would otherwise
    // write the in-memory bag over them.
    Engine::Shutdown();
    EncryptPrefs::SetString("userData", Plume::CustomCloudData::ToCloudString(stored));
    EncryptPrefs::SetInt("cloudPopupCheckNo", 1);
    Restart(SmallCatalogue());
    // Loading keeps both entries for 11 and appends the missing BEGINNING models, which gives 11,
    // 11, 1, 10. Filtering for hair drops model 1 and leaves the two entries of 11 followed by 10.
    EXPECT_EQ((std::vector<int> { 11, 11, 10 }), Ids(UserManager::GetBagModels(Part(1))));
}

// ---- skin ------------------------------------------------------------------------------

TEST_F(UserManagerTest, SkinChoiceIsReadOnceAndReannouncedEvenWhenUnchanged)
{
    // Reading the choice for the first time gives 0 and writes nothing. Setting 0 again raises the
    // event but still leaves the device alone; setting 3 does both. Listeners must therefore
    // expect an event whose value has not changed.
    StartGame(SmallCatalogue());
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

// ---- character slots ----------------------------------------------------------------------

TEST_F(UserManagerTest, SlotRangeIsZeroToNinetyEight)
{
    StartGame(SmallCatalogue());
    auto record = std::make_shared<Plume::CharacterData>();
    // These are the values just outside the valid range on each side. Both saving and loading turn
    // them down without touching a neighbouring slot's result: false for a save, null for a load.
    for (int slot : { -1, 99 })
    {
        EXPECT_FALSE(UserManager::SaveCharacterSlot(slot, record)) << slot;
        EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(slot)) << slot;
    }
    EXPECT_TRUE(UserManager::SaveCharacterSlot(98, record));
    // Compares pointers: the slot keeps the record it was given and not a copy, so later edits
    // through the caller's pointer are visible in the slot.
    EXPECT_EQ(record, UserManager::LoadCharacterSlot(98));
    // The slot number is padded to three digits, so 7 becomes 007 and 98 becomes 098.
    EXPECT_EQ("saveData007", UserManager::GetCharSaveKey(7));
    EXPECT_EQ("saveData098", UserManager::GetCharSaveKey(98));
}

TEST_F(UserManagerTest, AnEmptyWorkingSlotShowsTheDefaultCharacterAnEmptySavedSlotNothing)
{
    StartGame(SmallCatalogue());
    // Makes sure that slot 0 has no record, so that the load has to fall back on the default
    // character built from the parts' default models, 1 and 10.
    UserManager::RequestDeleteCharacter(0);
    UserManager::RequestLoadCharacter(0);
    ASSERT_NE(nullptr, View()->lastRecord);
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), View()->lastRecord->equippedModelList()) << "default of every part";

    // A saved slot without a record leaves the working character as it is.
    int shown = View()->setCharacterDataCalls;
    UserManager::RequestLoadCharacter(3);
    EXPECT_EQ(shown, View()->setCharacterDataCalls);
    EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(3));

    // Clears slot 0 again, so that the null check at the end can show that loading slot -1
    // displayed the default character without storing it.
    UserManager::RequestDeleteCharacter(0);
    int calls = View()->setCharacterDataCalls;
    UserManager::RequestLoadCharacter(-1);
    EXPECT_EQ(calls + 1, View()->setCharacterDataCalls);
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), View()->lastRecord->equippedModelList());
    EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(0)) << "a negative slot saves nothing";
}

// After the load, slot 0 points to the very record that was saved in slot 5. An edit made in place
// through slot 0 therefore reaches that saved record as well. Loading slot 5 also takes over its
// skin, 2, whereas loading slot 0 keeps the current choice of 4.
TEST_F(UserManagerTest, LoadingASlotSharesItsRecordWithSlotZeroAndSetsTheSkin)
{
    StartGame(SmallCatalogue());
    auto record = std::make_shared<Plume::CharacterData>();
    record->m_iSkinIndex = 2;
    record->m_listEquippedModelUIDs = std::vector<int32_t> { 11 };
    UserManager::SaveCharacterSlot(5, record);
    UserManager::RequestLoadCharacter(5);
    EXPECT_EQ(record, UserManager::LoadCharacterSlot(0));
    EXPECT_EQ(2, UserManager::selectedSkinIndex());
    EXPECT_EQ(record, View()->lastRecord);

    UserManager::selectedSkinIndex(4);
    UserManager::RequestLoadCharacter(0);
    EXPECT_EQ(4, UserManager::selectedSkinIndex()) << "slot 0 does not change the skin";
}

// Plays the part's view for RequestChangeParts. It has no logic: each getter hands back the public
// field that the test filled in, and hasObject starts as false, so a test has to switch it on
// itself.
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

TEST_F(UserManagerTest, ChangePartsEditsTheStoredRecordInPlaceOnly)
{
    StartGame(SmallCatalogue(), 50);
    ASSERT_TRUE(UserManager::AddBagItem(20, -1));
    auto record = std::make_shared<Plume::CharacterData>();
    record->m_listEquippedModelUIDs = std::vector<int32_t> { 20 };
    UserManager::SaveCharacterSlot(0, record);
    // Taken after the save and compared after the change. The position (3, 4) and the message
    // appear in the shared record while this text stays the same, so a change reaches the device
    // only with a later save.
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

    part.model = Model(11);
    UserManager::RequestChangeParts(0, &part);
    EXPECT_EQ((std::vector<int32_t> { 20 }), record->equippedModelList()) << "a model not in the record is not added";
    // Slot 7 has no record and the last call has no view. There is nothing to compare afterwards;
    // both calls just have to return.
    UserManager::RequestChangeParts(7, &part);
    UserManager::RequestChangeParts(0, nullptr);
}

// ---- persistence ------------------------------------------------------------------------

TEST_F(UserManagerTest, RestartRestoresTheWholeState)
{
    // After this start, model 11 costs 30 gems, leaving 70. Its dye choice comes with the purchase
    // and uses up no dye, so only the DyeBagItem call counts and 2 becomes 1.
    StartGame(SmallCatalogue(), 100, 2);
    UserManager::userPopupCheckNo().Value(1);
    ASSERT_TRUE(UserManager::AddBagItem(11, 2));
    ASSERT_TRUE(UserManager::DyeBagItem(10, 1));
    for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
    {
        // Each slot gets its own record with values derived from its number, so a mix-up between
        // slots would show. Slot 7, for example, has skin 2 and position (3.5, -1.25). These
        // fractions are exact in binary, which allows comparing them for equality. Most of the
        // model numbers are not in the catalogue and must still come back unchanged.
        auto record = std::make_shared<Plume::CharacterData>();
        record->m_iSkinIndex = slot % 5;
        record->m_listEquippedModelUIDs = std::vector<int32_t> { 1, slot };
        record->m_lstModelPositions = std::vector<Plume::Position> { Plume::Position(slot, slot * 0.5f, -1.25f) };
        record->m_lstModelMessages = std::vector<Plume::Message> { Plume::Message(slot, "slot " + std::to_string(slot)) };
        UserManager::SaveCharacterSlot(slot, record);
    }
    UserManager::RequestDeleteCharacter(5);
    UserManager::selectedSkinIndex(3);
    UserManager::RefreshRandomShopList(2);
    ASSERT_TRUE(UserManager::ReserveShopItem(1));
    auto reserved = UserManager::dicReservedShopIDs();

    // Passes the original start counts again, so 70 gems and 1 dye afterwards can only come from
    // the stored state and not from a new grant.
    Restart(SmallCatalogue(), 100, 2);
    EXPECT_EQ(70, UserManager::userGem().Value());
    EXPECT_EQ(1, UserManager::userDye().Value());
    EXPECT_EQ(1, UserManager::userPopupCheckNo().Value());
    EXPECT_EQ((std::vector<int32_t> { 1, 10, 11 }), UserManager::userSaveData()->userBagItemIDs());
    EXPECT_EQ(2, UserManager::GetDyeBagItem(11));
    EXPECT_EQ(1, UserManager::GetDyeBagItem(10));
    EXPECT_EQ((std::vector<int> { 12, 20 }), UserManager::listShopItemIDs());
    for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
    {
        auto record = UserManager::LoadCharacterSlot(slot);
        if (slot == 5)
        {
            EXPECT_EQ(nullptr, record) << "a deleted slot stays deleted";
            continue;
        }
        ASSERT_NE(nullptr, record) << slot;
        EXPECT_EQ(slot % 5, record->skinIndex());
        EXPECT_EQ((std::vector<int32_t> { 1, slot }), record->equippedModelList());
        EXPECT_EQ(Plume::Position(slot, slot * 0.5f, -1.25f), record->modelPositions().at(0));
        EXPECT_EQ("slot " + std::to_string(slot), record->modelMessages().at(0).m_szMesssage.value_or(""));
    }
    EXPECT_EQ(3, UserManager::selectedSkinIndex());
    EXPECT_EQ(reserved, UserManager::dicReservedShopIDs());
}

TEST_F(UserManagerTest, DamagedEntriesAreKeptAsideAndDoNotStopTheOthers)
{
    StartGame(SmallCatalogue());
    UserManager::userPopupCheckNo().Value(1);
    auto good = std::make_shared<Plume::CharacterData>();
    good->m_listEquippedModelUIDs = std::vector<int32_t> { 11 };
    // Good records on both sides of the slot that is damaged below show that loading carries on
    // past an entry it cannot read.
    UserManager::SaveCharacterSlot(1, good);
    UserManager::SaveCharacterSlot(3, good);
    UserManager::AddBagItem(20, -1);
    Engine::Shutdown(); // the quit save runs now, before the texts are damaged
    // Slot 2: not Base64. "userData": Base64 that is not a record.
    EncryptPrefs::SetString("saveData002", "%%% not base64 %%%");
    EncryptPrefs::SetString("userData", "AAECAwQFBgc=");

    Engine::LogCapture capture;
    Restart(SmallCatalogue());
    EXPECT_NE(nullptr, UserManager::LoadCharacterSlot(1));
    EXPECT_EQ(nullptr, UserManager::LoadCharacterSlot(2)) << "counts as empty";
    EXPECT_NE(nullptr, UserManager::LoadCharacterSlot(3));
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
        // Twelve characters take in the eleven of saveData002 and the separator after it. The
        // content after the equals sign must be the damaged text exactly as it was stored.
        texts.push_back(file.filename().string().substr(0, 12) + "=" + text.str());
    }
    EXPECT_EQ((std::vector<std::string> { "saveData002_=%%% not base64 %%%", "userData_202=AAECAwQFBgc=" }), texts);
    // The next device save overwrites the damaged texts; the kept copies stay.
    UserManager::SaveLocalDevice();
    EXPECT_EQ("", EncryptPrefs::GetString("saveData002", "x"));
    EXPECT_EQ(2u, Plume::DamagedEntries::List(DataFolder().Path()).size());
}

TEST_F(UserManagerTest, CloudLoadReplacesTheStateAndWritesTheDevice)
{
    StartGame(SmallCatalogue(), 5, 1);
    Plume::UserSaveData cloudBag;
    cloudBag.m_listUserBagItemIDs = std::vector<int32_t> { 20 };
    Plume::CharacterData cloudSlot;
    cloudSlot.m_listEquippedModelUIDs = std::vector<int32_t> { 11 };
    Cloud().cloudStrings["userData"] = Plume::CustomCloudData::ToCloudString(cloudBag);
    Cloud().cloudStrings["saveData004"] = Plume::CustomCloudData::ToCloudString(cloudSlot);
    Cloud().cloudInts["cloudGem"] = 77;
    Cloud().cloudInts["cloudDye"] = 4;
    Cloud().cloudInts["cloudPopupCheckNo"] = 3;
    // Added after start-up, so the load from the device is not counted and the expected 1 belongs
    // to the cloud load alone.
    int loads = 0;
    UserManager::onCloudLoadComplete += [&] { ++loads; };

    // A failed load must leave everything as it was, so neither the event nor the 77 gems waiting
    // in the cloud may appear, and the count stays at 5.
    Cloud().CompleteLoad(false);
    EXPECT_EQ(0, loads);
    EXPECT_EQ(5, UserManager::userGem().Value());

    Cloud().CompleteLoad(true);
    EXPECT_EQ(1, loads);
    EXPECT_EQ(77, UserManager::userGem().Value());
    EXPECT_EQ(4, UserManager::userDye().Value());
    EXPECT_EQ(3, UserManager::userPopupCheckNo().Value());
    // The cloud bag replaces the local one and is then completed: 20 stays first, and the
    // BEGINNING models 1 and 10 are appended. Model 20 is now owned, so 11 and 12 remain for sale.
    EXPECT_EQ((std::vector<int32_t> { 20, 1, 10 }), UserManager::userSaveData()->userBagItemIDs());
    EXPECT_EQ((std::vector<int> { 11, 12 }), UserManager::listShopItemIDs());
    ASSERT_NE(nullptr, UserManager::LoadCharacterSlot(4));
    EXPECT_EQ(77, EncryptPrefs::GetInt("cloudGem"));
    EXPECT_FALSE(EncryptPrefs::GetString("saveData004").empty());
}

TEST_F(UserManagerTest, UploadWritesEveryValueThenTheDevice)
{
    StartGame(SmallCatalogue(), 9, 2);
    UserManager::AddBagItem(11, 1);
    UserManager::SaveCharacterSlot(6, std::make_shared<Plume::CharacterData>());
    UserManager::SetUserGem(12, true);
    EXPECT_EQ(1, Cloud().uploadCalls);
    // The fake finishes an upload when told to, so the cloud values are compared after this call.
    // The uploaded user data must equal the device text, which means that both destinations get
    // the same encoding.
    Cloud().CompleteUpload(true);
    EXPECT_EQ(12, Cloud().cloudInts["cloudGem"]);
    EXPECT_EQ(2, Cloud().cloudInts["cloudDye"]);
    EXPECT_EQ(EncryptPrefs::GetString("userData"), Cloud().cloudStrings["userData"]);
    EXPECT_FALSE(Cloud().cloudStrings["saveData006"].empty());
    EXPECT_TRUE(Cloud().cloudStrings["saveData007"].empty());
    EXPECT_EQ(12, EncryptPrefs::GetInt("cloudGem"));
}

TEST_F(UserManagerTest, DefaultUserDataKeepsUnknownIdentifiersAndAddsNewBeginningModels)
{
    Plume::UserSaveData stored;
    stored.m_listUserBagItemIDs = std::vector<int32_t> { 999, 20 };
    auto parts = SmallCatalogue();
    // No StartGame takes place in this test, so the catalogue is initialized by hand before it is
    // used.
    parts->Initialize();
    // The 42 is a leftover that must vanish: the list is refilled by the call, not added to.
    std::vector<int> candidates { 42 };
    auto made = Plume::UserSaveData::MakeDefaultUserData(std::make_shared<Plume::UserSaveData>(stored), parts, &candidates);
    EXPECT_EQ((std::vector<int32_t> { 999, 20, 1, 10 }), made->userBagItemIDs());
    EXPECT_EQ((std::vector<int> { 11, 12 }), candidates) << "owned shop models are not candidates";
    // The same list is filled a second time. This bag does not own model 20, so 20 is back among
    // the candidates.
    auto fromText = Plume::UserSaveData::ToCloudData("", parts, &candidates);
    EXPECT_EQ((std::vector<int32_t> { 1, 10 }), fromText->userBagItemIDs());
    EXPECT_EQ((std::vector<int> { 11, 12, 20 }), candidates);
}

} // namespace

namespace
{

class UserManagerWithoutCloudTest : public PlumeTest::GameStateFixture
{
};

TEST_F(UserManagerWithoutCloudTest, StartUpCompletesFromTheDeviceCopyAndUploadsOnlyFail)
{
    // Has to come before StartGame, so that start-up itself runs without a cloud service. The load
    // must still complete, or later saves would be refused.
    Engine::CloudSave::SetService(nullptr);
    StartGame(SmallCatalogue(), 4);
    EXPECT_TRUE(UserManager::isCloudLoaded());
    Engine::LogCapture capture;
    UserManager::SetUserGem(9, true);
    EXPECT_TRUE(capture.Contains("OnCloudStoreSaveComplete(False)"));
    EXPECT_EQ(9, EncryptPrefs::GetInt("cloudGem")) << "the device copy is written all the same";
}

// Checks the mapping in both directions with the same table. Identifiers are matched exactly and
// not by range: -150 lies between DYE and GIFT and still gives NONE, as does a positive number
// such as 7.
TEST(ShopItemTest, IdentifiersAndTypes)
{
    using T = Plume::ShopItem::TYPE;
    const std::pair<T, int> table[] = { { T::DYE, -100 }, { T::GIFT, -200 }, { T::EMPTY, -300 }, { T::NONE, 0 } };
    for (auto [type, id] : table)
    {
        EXPECT_EQ(id, Plume::ShopItem::GetIdToType(type));
        EXPECT_EQ(type, Plume::ShopItem::GetTypeToId(id));
    }
    EXPECT_EQ(T::NONE, Plume::ShopItem::GetTypeToId(-150));
    EXPECT_EQ(T::NONE, Plume::ShopItem::GetTypeToId(7));
    Plume::ShopItem item { T::GIFT, "gift", 3, {} };
    EXPECT_EQ(-200, item.id());
    item.ShowObject(true); // without a scene object: nothing
}

class ShopItemObjectTest : public PlumeTest::EngineFixture
{
};

TEST_F(ShopItemObjectTest, ShowObjectSetsTheObjectsActiveFlag)
{
    Engine::SceneObject* shown = Engine::SceneObject::Create("Gift");
    // The item holds a weak reference and does not own the scene object. Once the object is
    // destroyed, the reference leads nowhere and ShowObject has to do nothing.
    Plume::ShopItem item { Plume::ShopItem::TYPE::GIFT, "gift", 3, Engine::Weak<Engine::SceneObject>(shown) };
    item.ShowObject(false);
    EXPECT_FALSE(shown->IsActiveSelf());
    item.ShowObject(true);
    EXPECT_TRUE(shown->IsActiveSelf());
    Engine::Destroy(shown);
    item.ShowObject(false); // the object is gone: nothing, no crash
}

} // namespace

namespace
{

class SceneFileStartUpTest : public PlumeTest::GameStateFixture
{
};

TEST_F(SceneFileStartUpTest, ASceneFileWithTheShippedCatalogueLoadsTheUserData)
{
    Engine::AppFolders::SetContentPath(std::string(PLUME_SOURCE_DIR) + "/content");
    Engine::GetAssets().ClearSources();
    Engine::UseBuiltInResources();
    // The scene text names its components by type, such as Plume.UserManager, so the types must be
    // registered before the text is loaded.
    Plume::RegisterGameTypes();
    Engine::RegisterUiComponents();
    PlumeTest::InstallPictureFreeSprites(Engine::GetAssets());
    auto result = Engine::LoadSceneText("main", R"({"objects":[{"name":"GameState","components":[
        {"type":"Plume.SceneMain","fields":{"m_characterParts":"catalogue/CharacterParts"}},
        {"type":"Plume.UserManager","fields":{"startGem":120,"startDye":4}}]}]})",
                                        "main.scene.json");
    ASSERT_TRUE(result.IsOk()) << (result.errors.empty() ? "" : result.errors[0].ToString());
    // Checked before any frame has run: creating the components is enough to hand over the
    // catalogue, while the loaded user data is checked after one frame.
    ASSERT_NE(nullptr, UserManager::characterParts()) << "handed over on creation";
    StepFrames(1);
    EXPECT_TRUE(UserManager::isCloudLoaded());
    EXPECT_NE(Vireo::BundleManager::STATUS::NONE, Vireo::BundleManager::currentStatus())
        << "the start-up component brings up the asset layer, bundles first";
    // The 120 comes from the startGem field in the scene text, so this follows the value from the
    // file through the component to the device.
    EXPECT_EQ(120, EncryptPrefs::GetInt("cloudGem"));
    EXPECT_FALSE(UserManager::listShopItemIDs().empty());
    EXPECT_TRUE(UserManager::IsInBag(1000));
    EXPECT_TRUE(UserManager::RefreshRandomShopList(12).has_value());
    EXPECT_EQ(12u, UserManager::listRandomShopIDs()->size());
    // The asset registry is shared, so the shipped content is unloaded and its sources removed
    // before another test uses it.
    Engine::GetAssets().UnloadAll();
    Engine::GetAssets().ClearSources();
}

} // namespace
