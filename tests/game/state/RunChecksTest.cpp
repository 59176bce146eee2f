// What the random player checks of the player's state: counts not below zero, and only owned
// or default models on the main character and in the working slot.
#include "game/state/RunChecks.h"

#include "game/state/UserManager.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace
{

using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;

// Hair has the default model 10; 11 is sold in the shop for 30 gems.
Plume::CharacterPartsPtr Catalogue()
{
    return PlumeTest::CatalogueBuilder()
        .Part("hair", "hair_a")
        .Model(10, "hair_a", "hair", GT::BEGINNING)
        .Model(11, "hair_b", "hair", GT::SHOP, 30)
        .Build();
}

class RunChecksTest : public PlumeTest::GameStateFixture
{
protected:
    void Show(int uniqueID)
    {
        View()->shown.push_back({ UserManager::characterParts()->GetModelData(uniqueID), true, {}, "" });
    }
};

TEST_F(RunChecksTest, CountsBelowZeroAreReported)
{
    StartGame(Catalogue(), 10, 1);
    EXPECT_EQ("", Plume::CheckCounts());
    // No operation stores a negative count; the check catches one that got there by another way.
    UserManager::userGem().Value(-20);
    EXPECT_EQ("the gem count is -20", Plume::CheckCounts());
    UserManager::userGem().Value(0);
    UserManager::userDye().Value(-1);
    EXPECT_EQ("the dye item count is -1", Plume::CheckCounts());
}

TEST_F(RunChecksTest, OnlyOwnedOrDefaultModelsAreWorn)
{
    StartGame(Catalogue(), 100);
    Show(10);
    EXPECT_EQ("", Plume::CheckEquippedModels()) << "a default model needs no purchase";
    Show(11);
    EXPECT_EQ("the main character shows model 11 ('hair_b'), neither in the bag nor a default model",
              Plume::CheckEquippedModels());
    ASSERT_TRUE(UserManager::AddBagItem(11, -1));
    EXPECT_EQ("", Plume::CheckEquippedModels());

    // The working slot is read as stored: a model the catalogue lacks is reported.
    auto record = std::make_shared<Plume::CharacterData>();
    record->m_listEquippedModelUIDs->push_back(999);
    ASSERT_TRUE(UserManager::SaveCharacterSlot(0, record));
    EXPECT_EQ("the working slot holds model 999, which the catalogue lacks", Plume::CheckEquippedModels());
}

} // namespace
