// The bag on its own, fresh: what a purchase and a dye take and keep, and the bag grouped by part.
#include "game/state/UserBag.h"
#include "game/state/UserWallet.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

namespace
{

using GT = Plume::PartModelData::GET_TYPE;

// No game is started in these tests, so the catalogue is initialized by hand before the bag uses
// it. Model 11 costs 10 gems and model 20 costs 4.
Plume::CharacterPartsPtr Catalogue()
{
    auto parts = PlumeTest::CatalogueBuilder()
                     .Part("hair", "hair_a")
                     .Part("top")
                     .Model(10, "hair_a", "hair", GT::BEGINNING)
                     .Model(11, "hair_b", "hair", GT::SHOP, 10)
                     .Model(20, "top_a", "top", GT::SHOP, 4)
                     .Build();
    parts->Initialize();
    return parts;
}

TEST(UserBagTest, APurchasePaysAndKeepsTheModelOrChangesNothing)
{
    auto parts = Catalogue();
    const struct
    {
        const char* name;
        int gems;
        int model;
        bool bought;
        int gemsLeft;
    } cases[] = {
        { "paid", 10, 11, true, 0 },
        { "above the balance", 9, 11, false, 9 },
        { "unknown model", 50, 99, false, 50 },
        { "owned already", 50, 20, false, 50 },
    };
    for (const auto& c : cases)
    {
        // Each case has its own bag and wallet. The 100 gems only serve to put model 20 in the
        // bag, and the balance of the case is set after that purchase.
        Plume::UserBag bag;
        Plume::UserWallet wallet;
        wallet.SetGem(100);
        ASSERT_TRUE(bag.Buy(20, -1, parts.get(), wallet));
        wallet.SetGem(c.gems);
        EXPECT_EQ(bag.Buy(c.model, 2, parts.get(), wallet), c.bought) << c.name;
        EXPECT_EQ(wallet.gem().Value(), c.gemsLeft) << c.name;
        EXPECT_EQ(bag.Contains(c.model), c.bought || c.model == 20) << c.name;
        // The purchase asks for dye 2, which is kept only if it succeeds. In the case of the model
        // owned already, model 20 was bought with -1 before, and the refused second purchase must
        // leave that as it is.
        EXPECT_EQ(bag.DyeOf(c.model), c.bought ? 2 : -1) << c.name;
    }
    Plume::UserBag bag;
    Plume::UserWallet wallet;
    wallet.SetGem(10);
    EXPECT_TRUE(bag.Buy(11, -1, parts.get(), wallet));
    EXPECT_EQ(bag.DyeOf(11), -1) << "no dye index, no dye choice";
    ASSERT_NE(bag.Models(parts->GetModelData(11)->partData().get()), nullptr);
    EXPECT_EQ(bag.Models(parts->GetModelData(11)->partData().get())->size(), 1u);
}

TEST(UserBagTest, ADyeSpendsOneDyeItemOnAnOwnedModel)
{
    auto parts = Catalogue();
    Plume::UserBag bag;
    Plume::UserWallet wallet;
    wallet.SetGem(4);
    ASSERT_TRUE(bag.Buy(20, -1, parts.get(), wallet));
    // The model is owned here, so the missing dye item alone causes the refusal. The next refusal
    // is the reverse: there are two items but the model is not in the bag, and both items stay.
    EXPECT_FALSE(bag.Dye(20, 1, wallet)) << "no dye item";
    wallet.SetDye(2);
    EXPECT_FALSE(bag.Dye(11, 1, wallet)) << "not in the bag";
    EXPECT_EQ(wallet.dye().Value(), 2);
    EXPECT_TRUE(bag.Dye(20, 1, wallet));
    // Changing to another set costs an item again, so two dyes use up both items.
    EXPECT_TRUE(bag.Dye(20, 0, wallet));
    EXPECT_EQ(bag.DyeOf(20), 0) << "the later choice replaces the earlier";
    EXPECT_EQ(wallet.dye().Value(), 0);
    bag.SetDyeChoice(20, -1);
    EXPECT_EQ(bag.DyeOf(20), -1) << "a choice can be forgotten without a charge";
}

TEST(UserBagTest, TheGroupsFollowTheStoredList)
{
    auto parts = Catalogue();
    Plume::UserBag bag;
    auto saved = std::make_shared<Plume::UserSaveData>();
    // The list holds a repeated identifier and one that the catalogue does not know. Both are
    // legal in stored data and must not make the grouping fail.
    saved->m_listUserBagItemIDs = std::vector<int32_t> { 11, 99, 11, 20 };
    bag.SetSaveData(saved);
    EXPECT_FALSE(bag.Regroup(nullptr)) << "no catalogue";
    ASSERT_TRUE(bag.Regroup(parts));
    const auto* hair = bag.Models(parts->GetModelData(11)->partData().get());
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->size(), 2u) << "an identifier listed twice shows twice; an unknown one not at all";
    EXPECT_EQ(bag.Models(nullptr), nullptr);

    // The bag shares this record with the test, so clearing the list here is seen by the next
    // Regroup.
    saved->m_listUserBagItemIDs.reset();
    EXPECT_FALSE(bag.Regroup(parts)) << "a stored list of null";
    // The failed grouping drops the earlier groups. A known part then answers with an empty list,
    // whereas the null part above answers with a null pointer.
    EXPECT_TRUE(bag.Models(parts->GetModelData(11)->partData().get())->empty());
}

} // namespace
