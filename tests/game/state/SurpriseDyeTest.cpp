// "Surprise me" and colours: it wears each piece in one of the dye sets the player already has
// for it (the one it came in, or one paid for), never one they have not paid for, charges no dye
// item, leaves a kept free colour alone, and one undo puts the colours back.
#include "game/state/UserManager.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;

// Every piece is a beginning model, so ownership of the pieces does not limit the choice and the
// tests can look at the dyes alone. The last argument gives the four hair and top models three dye
// sets each.
Plume::CharacterPartsPtr Catalogue()
{
    auto parts = PlumeTest::CatalogueBuilder()
                     .Part("_def_body", "body")
                     .Part("hair", "hair_a")
                     .Part("top", "tee")
                     .Model(1, "body", "_def_body", GT::BEGINNING)
                     .Model(10, "hair_a", "hair", GT::BEGINNING, 0, 3)
                     .Model(11, "hair_b", "hair", GT::BEGINNING, 0, 3)
                     .Model(30, "tee", "top", GT::BEGINNING, 0, 3)
                     .Model(31, "blouse", "top", GT::BEGINNING, 0, 3)
                     .Skin("light", Engine::Color::White())
                     .Build();
    // Red, green and blue sets: far apart, so the harmony has something to choose.
    for (const auto& model : parts->m_listPartModels)
        if (auto* part = model->templatePart(); part && part->m_listDyeData.size() == 3)
        {
            part->m_listDyeData[0].m_color = { 0.9f, 0.3f, 0.3f, 1 };
            part->m_listDyeData[1].m_color = { 0.3f, 0.9f, 0.3f, 1 };
            part->m_listDyeData[2].m_color = { 0.3f, 0.3f, 0.9f, 1 };
        }
    return parts;
}

class SurpriseDyeTest : public PlumeTest::GameStateFixture
{
};

TEST_F(SurpriseDyeTest, WearsOnlyDyeSetsThePlayerHasWithoutACharge)
{
    StartGame(Catalogue(), 100, 5);
    std::vector<std::string> notices;
    // Collects the key of each notice. The list is emptied once the setup has dyed its pieces, so
    // what it holds at the end was announced by the surprises.
    UserManager::s_showGlobalPopup = [&](const std::string&, const std::string& key) { notices.push_back(key); };
    UserManager::onEquippedModel += [this](Plume::EquipData equip) { View()->Show(equip); };
    UserManager::onUnequippedModel += [this](Plume::PartDataPtr part, bool) { View()->Hide(part.get()); };
    ASSERT_TRUE(UserManager::DyeBagItem(11, 2)) << "blue paid for on the second hairstyle";
    const Plume::CustomDye free { { { "dye_main", 0x808020 } } };
    ASSERT_TRUE(UserManager::DyeBagItemCustom(31, free)) << "a free colour on the blouse";
    notices.clear();
    StepFrames(1);
    // Read after the dyes of the setup are paid, so any later difference would be a charge made by
    // a surprise.
    const int dyeItems = UserManager::userDye().Value();

    std::set<int> hairBDyes;
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        Engine::GetRandom().Seed(seed);
        UserManager::RequestSurpriseCharacter();
        StepFrames(1);
        EXPECT_EQ(dyeItems, UserManager::userDye().Value()) << "seed " << seed;
        for (int model : { 10, 11, 30 })
        {
            // A negative index means that no dye was chosen, which is allowed for each model.
            // Otherwise the index must occur exactly once among the sets the player has for that
            // model.
            const int dye = UserManager::GetDyeBagItem(model);
            const auto owned = UserManager::OwnedDyeIndices(UserManager::characterParts()->GetModelData(model));
            EXPECT_TRUE(dye < 0 || std::ranges::count(owned, dye) == 1) << model << " wears dye " << dye << ", seed " << seed;
        }
        auto record = UserManager::LoadCharacterSlot(0);
        // The dye is noted only in rounds in which hairstyle 11 is worn. No choice (-1) and a
        // choice of set 0 look the same on the piece, so max turns both into 0.
        if (record && std::ranges::count(record->equippedModelList(), 11))
            hairBDyes.insert(std::max(0, UserManager::GetDyeBagItem(11)));
        // The assertion stops the test before the next line dereferences a missing free colour.
        ASSERT_TRUE(UserManager::GetCustomDye(31)) << "seed " << seed;
        EXPECT_EQ(free, *UserManager::GetCustomDye(31));
    }
    EXPECT_TRUE(notices.empty()) << "no dye was kept, so nothing is announced";
    // An exact set checks two things at once: the unpaid set 1 did not come up in 40 rounds, and
    // neither 0 nor the paid 2 was left out.
    EXPECT_EQ((std::set<int> { 0, 2 }), hairBDyes) << "both colours the player has for it come up";
    // Both -1, no choice, and 0, the set the piece came in, are accepted here.
    for (int model : { 10, 30 })
        EXPECT_LE(UserManager::GetDyeBagItem(model), 0) << model << " only has the set it came in";
}

TEST_F(SurpriseDyeTest, OneUndoPutsTheColoursBack)
{
    StartGame(Catalogue(), 100, 5);
    UserManager::s_showGlobalPopup = [](const std::string&, const std::string&) {};
    UserManager::onEquippedModel += [this](Plume::EquipData equip) { View()->Show(equip); };
    UserManager::onUnequippedModel += [this](Plume::PartDataPtr part, bool) { View()->Hide(part.get()); };
    // Fixes the starting point for the rounds below: hairstyle 11 worn in dye set 2, with 4 of the
    // 5 dye items left after paying for it.
    UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(11), nullptr);
    ASSERT_TRUE(UserManager::DyeBagItem(11, 2));
    StepFrames(1);
    // Seeds until a surprise changes the second hairstyle's colour while it stays on.
    for (uint64_t seed = 1; seed <= 200; ++seed)
    {
        Engine::GetRandom().Seed(seed);
        // The cursor is noted and not the size, because earlier rounds end in an undo. What a new
        // step must move on by one is the position in the history.
        const size_t steps = UserManager::characterHistory().cursor();
        // Nothing was changed, so there is nothing to take back. An undo here would reverse a step
        // of the setup instead.
        if (!UserManager::RequestSurpriseCharacter())
            continue;
        StepFrames(1);
        auto record = UserManager::LoadCharacterSlot(0);
        const bool stillOn = record && std::ranges::count(record->equippedModelList(), 11);
        // Both conditions matter: a colour change on a hairstyle that was taken off would not show
        // that undo restores the colour of a piece still worn.
        if (stillOn && UserManager::GetDyeBagItem(11) != 2)
        {
            EXPECT_EQ(steps + 1, UserManager::characterHistory().cursor()) << "one step";
            ASSERT_TRUE(UserManager::RequestUndo());
            StepFrames(1);
            EXPECT_EQ(2, UserManager::GetDyeBagItem(11)) << "undo shows the colour before the surprise";
            // 5 items less the one paid in the setup. Neither the surprise nor its undo charges or
            // refunds a dye item.
            EXPECT_EQ(4, UserManager::userDye().Value());
            return;
        }
        // This round did not give the case looked for, so it is undone and the next seed starts
        // again from hairstyle 11 in set 2.
        UserManager::RequestUndo();
        StepFrames(1);
    }
    // Reached only if none of the 200 seeds gave the case, since the successful round returns.
    // Without this line the test would pass without having checked the undo.
    FAIL() << "no surprise recoloured the hairstyle it kept";
}

} // namespace
