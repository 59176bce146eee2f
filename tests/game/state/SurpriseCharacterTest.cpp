// "Surprise me": a random outfit of owned pieces only, one per part, locked parts untouched,
// colours that go together preferred, and the whole outfit one undoable step.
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

// Models 12, 33 and 41 come from the shop and no test here buys them, so they are the ones a
// surprise must not put on.
Plume::CharacterPartsPtr Catalogue()
{
    return PlumeTest::CatalogueBuilder()
        .Part("_def_body", "body")
        .Part("hair", "hair_a")
        .Part("top", "tee")
        .Part("headwear")
        .Part("object")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(10, "hair_a", "hair", GT::BEGINNING)
        .Model(11, "hair_b", "hair", GT::BEGINNING)
        .Model(12, "hair_c", "hair", GT::SHOP, 10)
        .Model(30, "tee", "top", GT::BEGINNING)
        .Model(31, "blouse", "top", GT::BEGINNING)
        .Model(32, "knit", "top", GT::BEGINNING)
        .Model(33, "jacket", "top", GT::SHOP, 10)
        .Model(40, "beret", "headwear", GT::BEGINNING)
        .Model(41, "crown", "headwear", GT::SHOP, 10)
        .Model(20, "star", "object", GT::BEGINNING, 0, 0, { 5, 6 })
        .Skin("light", Engine::Color::White())
        .Build();
}

// The two flags are set on the template part of model 20 before the game receives the catalogue.
// The first test relies on them when it expects that no surprise places the star.
Plume::CharacterPartsPtr CatalogueWithAProp()
{
    auto parts = Catalogue();
    // The prop is placed by hand, as the shipped props are.
    for (const auto& model : parts->m_listPartModels)
        if (model->uniqueID() == 20)
        {
            model->templatePart()->m_isRelocatable = true;
            model->templatePart()->m_isMultiDeployable = true;
        }
    return parts;
}

class SurpriseCharacterTest : public PlumeTest::GameStateFixture
{
protected:
    // Looks the part up in the catalogue now in use. A restart brings a new catalogue, so the
    // tests ask again by name and do not keep an older pointer. An unknown name gives null.
    Plume::PartDataPtr Part(const std::string& asset) const
    {
        for (const auto& part : UserManager::characterParts()->listParts())
            if (part->assetName() == asset)
                return part;
        return nullptr;
    }
    // Reads the outfit from the record in slot 0, and an absent record counts as nothing worn.
    std::vector<int> Worn() const
    {
        auto record = UserManager::LoadCharacterSlot(0);
        return record ? record->equippedModelList() : std::vector<int> {};
    }
};

TEST_F(SurpriseCharacterTest, WearsOnlyOwnedPiecesAndKeepsLockedParts)
{
    StartGame(CatalogueWithAProp(), 100, 3);
    // These two handlers carry equip and unequip events over to the fake view. Without them it
    // would go on showing the earlier outfit while the manager has already changed it.
    UserManager::onEquippedModel += [this](Plume::EquipData equip) { View()->Show(equip); };
    UserManager::onUnequippedModel += [this](Plume::PartDataPtr part, bool) { View()->Hide(part.get()); };
    // The locked hairstyle is 11 and not the default 10, so a surprise that merely fell back to
    // the default hair would be noticed.
    UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(11), nullptr);
    UserManager::SetPartLocked(Part("hair").get(), true);
    StepFrames(1);
    std::set<std::vector<int>> outfits;
    for (uint64_t seed = 1; seed <= 30; ++seed)
    {
        // Seeding the shared generator makes each round repeatable, and the seed in the messages
        // is enough to run a failing round again.
        Engine::GetRandom().Seed(seed);
        const size_t steps = UserManager::characterHistory().size();
        // A surprise may report that it changed nothing, and then the history must not grow. If it
        // did change something, the whole outfit adds one step, however many pieces were swapped.
        const bool changed = UserManager::RequestSurpriseCharacter();
        StepFrames(1);
        EXPECT_EQ(steps + (changed ? 1 : 0), UserManager::characterHistory().size()) << "one step per surprise, seed " << seed;
        const std::vector<int> worn = Worn();
        outfits.insert(worn);
        for (int model : worn)
        {
            auto data = UserManager::characterParts()->GetModelData(model);
            // A piece counts as owned if it is in the bag or is its part's default model.
            EXPECT_TRUE(UserManager::IsInBag(model) || data->isDefaultModel()) << model << " is not owned, seed " << seed;
            EXPECT_NE(12, model);
            EXPECT_NE(33, model);
            EXPECT_NE(41, model);
        }
        EXPECT_EQ(1, std::ranges::count(worn, 11)) << "the locked hair changed, seed " << seed;
        EXPECT_EQ(0, std::ranges::count(worn, 20)) << "a prop was placed, seed " << seed;
    }
    // The set compares whole lists, order included, so 30 seeds must lead to at least 4 different
    // worn lists.
    EXPECT_GE(outfits.size(), 4u) << "the surprise hardly varies";

    // Freed, the hair takes part again; the lock is kept across a restart.
    EXPECT_TRUE(UserManager::IsPartLocked(Part("hair").get()));
    UserManager::SetPartLocked(Part("hair").get(), false);
    EXPECT_FALSE(UserManager::IsPartLocked(Part("hair").get()));
    // One lock is removed and another set before the restart, so both a lost lock and a lock that
    // wrongly comes back would show.
    UserManager::SetPartLocked(Part("top").get(), true);
    Restart(CatalogueWithAProp(), 100, 3);
    EXPECT_TRUE(UserManager::IsPartLocked(Part("top").get()));
    EXPECT_FALSE(UserManager::IsPartLocked(Part("hair").get()));
}

TEST(SurpriseHarmony, FamiliesAndOppositesGoTogetherNeutralsGoWithAnything)
{
    struct Case
    {
        const char* name;
        Engine::Color color;
        float baseHue;
        bool goes;
    };
    // Hues run from 0 to 1 round a circle, so distances wrap. Lemon has a hue of about 0.15: from
    // a base of 0.72 it lies about 0.43 away, close to the opposite side at 0.5, and goes; from
    // 0.9 it lies about 0.25 away, a quarter turn, and does not.
    const Case cases[] {
        { "pink on a pink base", { 0.96f, 0.64f, 0.74f, 1 }, 0.95f, true },
        { "mint opposite a pink base", { 0.35f, 0.9f, 0.7f, 1 }, 0.45f, true },
        { "cream with anything", { 0.99f, 0.95f, 0.86f, 1 }, 0.6f, true },
        { "charcoal with anything", { 0.2f, 0.2f, 0.24f, 1 }, 0.1f, true },
        { "lemon on a violet-blue base", { 0.99f, 0.91f, 0.3f, 1 }, 0.72f, true },
        { "lemon on a magenta base", { 0.99f, 0.91f, 0.3f, 1 }, 0.9f, false },
        { "red on a yellow-green base", { 0.9f, 0.2f, 0.2f, 1 }, 0.22f, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserManager::HarmonyWeight(c.color, c.baseHue) >= 1.0f, c.goes) << c.name;
}

} // namespace
