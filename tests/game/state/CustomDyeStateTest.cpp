// Free colours in the player's state: kept for one dye item on an owned model only, a named dye
// set kept later takes over (and is remembered as paid), undo and redo carry them without a
// charge, they outlive a restart, their stored entry refuses broken text (set aside, the models
// keep their dye sets), and the history file carries them.
#include "game/state/CharacterHistory.h"
#include "game/state/CustomDye.h"
#include "game/state/UserManager.h"
#include "lib/storage/EncryptPrefs.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace
{

using Plume::CustomDye;
using Plume::CustomDyeBook;
using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;

// Model 12 is the only SHOP model and serves as the one not owned. Model 11 is a BEGINNING model,
// which the first state test confirms is in the bag from the start.
Plume::CharacterPartsPtr Catalogue()
{
    return PlumeTest::CatalogueBuilder()
        .Part("_def_body", "body")
        .Part("hair", "hair_a")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(10, "hair_a", "hair", GT::BEGINNING, 0, 4)
        .Model(11, "hair_b", "hair", GT::BEGINNING, 0, 4)
        .Model(12, "hair_c", "hair", GT::SHOP, 10, 4)
        .Skin("light", Engine::Color::White())
        .Build();
}

// Colours two areas, while the pink used later has one, so equality depends on the list of areas
// as well as on the colour values.
CustomDye Teal() { return CustomDye { { { "dye_main", 0x2FA6A6 }, { "dye_trim", 0xF0E0C0 } } }; }

// Fills the three things a book keeps (free colours by model, recent colours, paid dyes) and
// expects all of them back from the text.
TEST(CustomDyeBookText, RoundTripsAndRefusesBrokenText)
{
    CustomDyeBook book;
    const CustomDye teal = Teal();
    book.Set(10, &teal);
    // Added in this order, so the last one, 0xFFFFFF, must come out in front. 0x000001 shows that
    // leading zeros survive the #RRGGBB form.
    for (Plume::Rgb c : { 0x000001u, 0x2FA6A6u, 0xFFFFFFu })
        book.AddRecent(c);
    book.NotePaidDye(10, 2);
    // Index 0 is noted after 2, and noting 2 again returns false because it is already there.
    book.NotePaidDye(10, 0);
    EXPECT_FALSE(book.NotePaidDye(10, 2)) << "noted once";
    CustomDyeBook read;
    std::string error;
    ASSERT_TRUE(read.FromText(book.ToText(), error)) << error;
    EXPECT_EQ(book, read);
    EXPECT_EQ(0xFFFFFFu, read.recent().front()) << "the newest first";

    // The first text fails to parse at all. The others are valid JSON and must be refused for what
    // they say; 99999999999, for example, lies above 2147483647, the largest signed 32-bit value.
    const struct
    {
        const char* why;
        const char* text;
    } broken[] {
        { "not JSON", "{{" },
        { "another format", R"({"format": 9})" },
        { "a colour that is not #RRGGBB", R"({"format": 1, "models": [{"id": 10, "areas": [["dye_main", "teal"]]}]})" },
        { "no areas", R"({"format": 1, "models": [{"id": 10, "areas": []}]})" },
        { "a model twice", R"({"format": 1, "models": [{"id": 10, "areas": [["a", "#000000"]]}, {"id": 10, "areas": [["a", "#000000"]]}]})" },
        { "an identifier past 32 bits", R"({"format": 1, "models": [{"id": 99999999999, "areas": [["a", "#000000"]]}]})" },
        { "a negative paid dye", R"({"format": 1, "paid": [[10, [-1]]]})" },
    };
    for (const auto& b : broken)
    {
        // Starts as a copy of the filled book, not an empty one, so a reader that clears or half
        // fills the book before it finds the error would be noticed.
        CustomDyeBook kept = read;
        EXPECT_FALSE(kept.FromText(b.text, error)) << b.why;
        EXPECT_EQ(read, kept) << b.why << ": a refused text changes nothing";
    }
}

TEST(CustomDyeBookText, HsvRoundTripsEveryKeptColour)
{
    // Black, white and grey have equal channels and so no hue, where a plain formula would divide
    // by zero. The pure red, green and blue lie where the hue changes sector, and the rest are
    // mixed colours that must round back to the same bytes.
    for (Plume::Rgb rgb : { 0x000000u, 0xFFFFFFu, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0x2FA6A6u, 0x7F7F7Fu, 0xF6B3B7u })
        EXPECT_EQ(rgb, Plume::ToRgb(Plume::FromHsv(Plume::ToHsv(Plume::FromRgb(rgb))))) << std::hex << rgb;
}

class CustomDyeStateTest : public PlumeTest::GameStateFixture
{
};

// Follows the number of dye items through the whole test: 2 at the start, still 2 after two
// refusals, 1 after the free colour, 0 after the dye set, then 1 added and spent again.
TEST_F(CustomDyeStateTest, KeptForOneDyeItemOnOwnedModelsAndANamedDyeTakesOver)
{
    StartGame(Catalogue(), 100, 2);
    std::vector<std::string> notices;
    // Collects the keys of the popups, so the test can tell that a refusal shows none and a kept
    // colour exactly one.
    UserManager::s_showGlobalPopup = [&](const std::string&, const std::string& key) { notices.push_back(key); };
    ASSERT_TRUE(UserManager::IsInBag(11));

    EXPECT_FALSE(UserManager::DyeBagItemCustom(12, Teal())) << "not owned";
    EXPECT_FALSE(UserManager::DyeBagItemCustom(11, CustomDye {})) << "nothing to colour";
    EXPECT_EQ(2, UserManager::userDye().Value());
    EXPECT_TRUE(notices.empty());

    ASSERT_TRUE(UserManager::DyeBagItemCustom(11, Teal()));
    EXPECT_EQ(1, UserManager::userDye().Value());
    // A model without a free colour gives null, so the pointer is checked before the next line
    // reads through it.
    ASSERT_TRUE(UserManager::GetCustomDye(11));
    EXPECT_EQ(Teal(), *UserManager::GetCustomDye(11));
    EXPECT_EQ(std::vector<std::string> { "DYE_FINISHED" }, notices);
    EXPECT_EQ(0x2FA6A6u, UserManager::recentCustomColors().front());
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(12));

    // A dye set kept later replaces the free colour and counts as paid for the surprise.
    ASSERT_TRUE(UserManager::DyeBagItem(11, 3));
    EXPECT_EQ(0, UserManager::userDye().Value());
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(11));
    EXPECT_FALSE(UserManager::DyeBagItemCustom(11, Teal())) << "no dye item left";
    // The refused call must not bring back the teal that the dye set replaced.
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(11));
    const auto model = UserManager::characterParts()->GetModelData(11);
    EXPECT_EQ((std::vector<int> { 0, 3 }), UserManager::OwnedDyeIndices(model)) << "the set it comes in and the one paid";

    // A free colour again, then a new run: both kept.
    UserManager::AddUserDye(1);
    ASSERT_TRUE(UserManager::DyeBagItemCustom(11, Teal()));
    // The same start amounts are passed again, yet the dye count below is 0: a restart reads the
    // stored amount and grants nothing new.
    Restart(Catalogue(), 100, 2);
    ASSERT_TRUE(UserManager::GetCustomDye(11));
    EXPECT_EQ(Teal(), *UserManager::GetCustomDye(11));
    EXPECT_EQ(0, UserManager::userDye().Value());
    EXPECT_EQ((std::vector<int> { 0, 3 }), UserManager::OwnedDyeIndices(model));
}

TEST_F(CustomDyeStateTest, UndoAndRedoCarryTheFreeColourWithoutACharge)
{
    StartGame(Catalogue(), 100, 3);
    UserManager::s_showGlobalPopup = [](const std::string&, const std::string&) {};
    // Passes each equipped model on to the view, so the view follows what the manager equips.
    UserManager::onEquippedModel += [this](Plume::EquipData equip) { View()->Show(equip); };
    UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(11), nullptr);
    // A frame runs after each change. The undo steps further down match the changes one to one:
    // pink back to teal, then teal back to no free colour.
    StepFrames(1);
    ASSERT_TRUE(UserManager::DyeBagItemCustom(11, Teal()));
    StepFrames(1);
    CustomDye pink { { { "dye_main", 0xF6B3B7 } } };
    ASSERT_TRUE(UserManager::DyeBagItemCustom(11, pink));
    StepFrames(1);
    // Two free colours were kept out of 3 items, leaving 1. The count must stay at 1 through the
    // undo and redo steps that follow.
    ASSERT_EQ(1, UserManager::userDye().Value());

    ASSERT_TRUE(UserManager::RequestUndo());
    StepFrames(1);
    ASSERT_TRUE(UserManager::GetCustomDye(11));
    EXPECT_EQ(Teal(), *UserManager::GetCustomDye(11)) << "the earlier colour";
    ASSERT_TRUE(UserManager::RequestUndo());
    StepFrames(1);
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(11)) << "the dye set before any free colour";
    EXPECT_EQ(1, UserManager::userDye().Value()) << "undo refunds nothing";
    // Two steps in a row without a frame between them: the first brings back teal, the second
    // pink.
    ASSERT_TRUE(UserManager::RequestRedo());
    ASSERT_TRUE(UserManager::RequestRedo());
    StepFrames(1);
    ASSERT_TRUE(UserManager::GetCustomDye(11));
    EXPECT_EQ(pink, *UserManager::GetCustomDye(11));
    EXPECT_EQ(1, UserManager::userDye().Value()) << "redo charges nothing";

    // The history file carries the colours: a new run undoes to teal.
    Restart(Catalogue(), 100, 3);
    // The restart comes back at the pink state with the earlier ones behind it, so a single undo
    // reaches teal.
    ASSERT_TRUE(UserManager::RequestUndo());
    ASSERT_TRUE(UserManager::GetCustomDye(11));
    EXPECT_EQ(Teal(), *UserManager::GetCustomDye(11));
}

TEST_F(CustomDyeStateTest, ABrokenEntryIsSetAsideAndTheModelsShowTheirDyeSets)
{
    StartGame(Catalogue(), 100, 3);
    // Writes a cut-off JSON text straight into the stored entry, past the manager, which then
    // meets it when the restart reads its state.
    Vireo::EncryptPrefs::SetString(UserManager::PREFS_KEY_CUSTOM_DYE, R"({"format": 1, "models": [{"id": 11)");
    Restart(Catalogue(), 100, 3);
    EXPECT_EQ(nullptr, UserManager::GetCustomDye(11));
    size_t kept = 0;
    // Iterating over a folder that does not exist throws, so its absence is tested first and
    // counts as zero files.
    if (std::filesystem::exists(DataFolder() / "damaged"))
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "damaged"))
            kept += entry.path().filename().string().starts_with(UserManager::PREFS_KEY_CUSTOM_DYE);
    EXPECT_EQ(1u, kept) << "the broken text is kept aside";
    // Keeping a colour works again, over the broken entry.
    UserManager::s_showGlobalPopup = [](const std::string&, const std::string&) {};
    ASSERT_TRUE(UserManager::DyeBagItemCustom(11, Teal()));
    // A second restart shows that the new colour replaced the broken text in the store and was not
    // just held in memory.
    Restart(Catalogue(), 100, 3);
    ASSERT_TRUE(UserManager::GetCustomDye(11));
}

TEST(CustomDyeHistoryFile, ReadsFilesWithoutFreeColoursAndRoundTripsThem)
{
    Plume::CharacterHistory history;
    Plume::CharacterSnapshot state;
    state.record.m_listEquippedModelUIDs->push_back(11);
    history.Record(state);
    // Taken before any free colour is recorded, so it serves as a file without them and is read
    // again at the end.
    const std::string plain = history.ToText();
    EXPECT_EQ(std::string::npos, plain.find("custom")) << "no free colours, nothing written for them";
    state.customDyes.emplace_back(11, Teal());
    history.Record(state);
    Plume::CharacterHistory read;
    std::string error;
    ASSERT_TRUE(read.FromText(history.ToText(), error)) << error;
    ASSERT_EQ(2u, read.size());
    // The state recorded last is the current one after reading, with its free colours intact.
    EXPECT_EQ(state, *read.Current());
    // Reads into a history that already holds two states. Loading must replace them, otherwise the
    // teal from the earlier read would still be found below.
    ASSERT_TRUE(read.FromText(plain, error)) << error;
    EXPECT_TRUE(read.Current()->customDyes.empty());
}

} // namespace
