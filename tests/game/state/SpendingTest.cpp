// Gems are paid through one operation that refuses a price the balance does not cover, and no
// door (a purchase, a script operation, a saved record) leaves a count below zero or keeps a
// model the player does not own.
#include "game/state/UserManager.h"

#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Engine.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{

using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;

// Both shop hairstyles cost 10 gems, so a balance of 3 covers neither and a balance of 10 covers
// exactly one.
Plume::CharacterPartsPtr Catalogue()
{
    return PlumeTest::CatalogueBuilder()
        .Part("_def_body", "body")
        .Part("hair", "hair_a")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(10, "hair_a", "hair", GT::BEGINNING)
        .Model(11, "hair_b", "hair", GT::SHOP, 10)
        .Model(12, "hair_c", "hair", GT::SHOP, 10)
        .Skin("light", Engine::Color::White())
        .Build();
}

class SpendingTest : public PlumeTest::GameStateFixture
{
protected:
    // The balance is set after the start, because a device save is refused until the first load is
    // done. Passing false keeps the change on the device, with no upload.
    void Start(int gems)
    {
        StartGame(Catalogue());
        UserManager::SetUserGem(gems, false);
    }
    static int Gems() { return UserManager::userGem().Value(); }
    static UserManager& Manager() { return *Engine::FindObject("Main")->GetComponent<UserManager>(); }
    // A slot without a record and a record without models both give an empty list, so a check that
    // a model is absent needs a second one that something else is present.
    std::vector<int32_t> SlotModels(int slot)
    {
        auto record = UserManager::LoadCharacterSlot(slot);
        return record ? record->equippedModelList() : std::vector<int32_t> {};
    }
};

TEST_F(SpendingTest, ThePriceIsPaidOnlyWhenTheBalanceCoversIt)
{
    // A price of 0 is paid and changes nothing. Negative prices are refused, or paying -5 from 10
    // would raise the balance to 15. INT_MIN also guards the arithmetic, since 5 - INT_MIN does
    // not fit in an int.
    const struct
    {
        int balance, price;
        bool paid;
        int after;
    } cases[] = {
        { 3, 10, false, 3 },  { 10, 10, true, 0 },    { 10, 0, true, 10 },       { 10, -5, false, 10 },
        { 0, 1, false, 0 },   { INT_MAX, INT_MAX, true, 0 }, { 5, INT_MIN, false, 5 },
    };
    StartGame(Catalogue());
    for (const auto& c : cases)
    {
        UserManager::SetUserGem(c.balance, false);
        // Asked before the payment, since paying changes the answer: after 10 of 10 is spent the
        // balance is 0 and no longer covers the price.
        EXPECT_EQ(c.paid, UserManager::CanAffordGem(c.price)) << c.balance << " for " << c.price;
        EXPECT_EQ(c.paid, UserManager::SpendUserGem(c.price)) << c.balance << " for " << c.price;
        EXPECT_EQ(c.after, Gems()) << c.balance << " for " << c.price;
    }
}

TEST_F(SpendingTest, EveryPurchaseWithTooFewGemsIsRefusedAndChangesNothing)
{
    Start(3);
    std::string storedBag = Vireo::EncryptPrefs::GetString("userData");
    int bagChanges = 0, slotsBought = 0;
    UserManager::onChangedBagItems += [&] { ++bagChanges; };
    UserManager::onPurchasedRandomShopSlot += [&](int) { ++slotsBought; };

    EXPECT_FALSE(UserManager::AddBagItem(11, -1));
    // The list has to be drawn first, because the loop below walks its slots and would try no
    // purchase at all on an empty list.
    ASSERT_TRUE(UserManager::RefreshRandomShopList(4, true));
    EXPECT_FALSE(UserManager::PurchasePartItem(11));
    Manager().BuyFromShop(4); // the script door
    for (size_t slot = 0; slot < UserManager::listRandomShopIDs()->size(); ++slot)
        EXPECT_FALSE(UserManager::PurchaseShopItem(int(slot), 10)) << "slot " << slot;

    EXPECT_EQ(3, Gems());
    EXPECT_FALSE(UserManager::IsInBag(11));
    EXPECT_FALSE(UserManager::IsInBag(12));
    EXPECT_EQ(0, bagChanges);
    EXPECT_EQ(0, slotsBought);
    EXPECT_EQ(storedBag, Vireo::EncryptPrefs::GetString("userData"));

    // With both shop models at 10 gems, the same script call that bought nothing before can now
    // pay for one of them: 10 - 10 = 0, and the bag changes once.
    UserManager::SetUserGem(10, false);
    Manager().BuyFromShop(4);
    EXPECT_EQ(0, Gems()) << "one model paid in full";
    EXPECT_EQ(1, bagChanges);
}

TEST_F(SpendingTest, ScriptGiftsNeverTakeACountBelowZero)
{
    Start(70);
    // 70 + INT_MIN is far below zero, and the count stops at 0. The stored count is read with a
    // default of -1, so that a written 0 differs from a missing entry.
    Manager().GiveGems(INT_MIN);
    EXPECT_EQ(0, Gems());
    EXPECT_EQ(0, Vireo::EncryptPrefs::GetInt("cloudGem", -1));
    // The earlier gift leaves a plain 0 and no hidden debt, so 5 more gems give 5.
    Manager().GiveGems(5);
    EXPECT_EQ(5, Gems());
    Manager().GiveDyeItems(INT_MIN);
    EXPECT_EQ(0, UserManager::userDye().Value());
}

TEST_F(SpendingTest, AModelOnlyTriedOnIsNeverKeptInARecord)
{
    Start(10);
    ASSERT_TRUE(UserManager::AddBagItem(11, -1)); // hair_b is owned; hair_c is not
    // The save takes its pieces and positions from the main view, so the owned hairstyle is shown
    // there first, at (1, 2).
    View()->Show(Plume::EquipData(UserManager::characterParts()->GetModelData(11), { 1, 2 }, ""));
    UserManager::RequestSaveCharacter(0);
    ASSERT_EQ((std::vector<int32_t> { 11 }), SlotModels(0));

    // The shop's preview puts hair_c on the main view; the script doors run meanwhile.
    View()->Show(Plume::EquipData(UserManager::characterParts()->GetModelData(12), { 0, 0 }, ""));
    Manager().EquipLastAcquired();
    Manager().SaveSlot(3);
    // Each slot is checked both ways: the previewed model 12 must be absent and the owned model 11
    // present, so an empty record does not pass.
    for (int slot : { 0, 3 })
    {
        auto models = SlotModels(slot);
        EXPECT_EQ(models.end(), std::find(models.begin(), models.end(), 12)) << "slot " << slot << " keeps the unowned model";
        EXPECT_NE(models.end(), std::find(models.begin(), models.end(), 11)) << "slot " << slot << " keeps what is worn there";
    }
    // The position is the (1, 2) at which hair_b was saved, not the (0, 0) of the preview. The
    // size is asserted first because the next line reads element 0.
    ASSERT_EQ(1u, UserManager::LoadCharacterSlot(3)->modelPositions().size());
    EXPECT_EQ(Plume::Position(11, 1, 2), UserManager::LoadCharacterSlot(3)->modelPositions()[0]);
}

} // namespace
