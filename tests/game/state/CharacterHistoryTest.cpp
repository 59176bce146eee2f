// The working character's undo history: every kind of change is one step, undo and redo
// show the steps again without refunding or charging anything, the history is kept per
// wardrobe slot across a restart, is bounded, and a damaged history file is set aside
// without touching the character.
#include "game/state/CharacterHistory.h"
#include "game/state/UserManager.h"
#include "platform/system/AppFolders.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using Plume::CharacterHistory;
using Plume::CharacterSnapshot;
using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;
namespace fs = std::filesystem;

// Model 31 is the only one marked SHOP and is the one bought in the purchase test. Model 20
// carries the pair { 5, 6 }, which the typing test passes again so that only the text differs.
Plume::CharacterPartsPtr Catalogue()
{
    return PlumeTest::CatalogueBuilder()
        .Part("_def_body", "body")
        .Part("hair", "hair_a")
        .Part("top")
        .Part("object")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(10, "hair_a", "hair", GT::BEGINNING)
        .Model(11, "hair_b", "hair", GT::BEGINNING, 0, 3)
        .Model(30, "tee", "top", GT::BEGINNING, 0, 2)
        .Model(31, "shirt", "top", GT::SHOP, 10)
        .Model(20, "star", "object", GT::BEGINNING, 0, 0, { 5, 6 })
        .Skin("light", Engine::Color::White())
        .Skin("dark", Engine::Color::Black())
        .Build();
}

// Builds a state that wears one model. Different model numbers give unequal states, so each can
// count as a step of its own.
CharacterSnapshot State(int model, int skin = 0)
{
    CharacterSnapshot state;
    state.record.m_listEquippedModelUIDs->push_back(model);
    state.skin = skin;
    return state;
}

TEST(CharacterHistoryModel, UndoRedoAndANewStepDropsWhatWasUndone)
{
    CharacterHistory history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.Record(State(1)));
    EXPECT_FALSE(history.Record(State(1))) << "the same state is no step";
    EXPECT_TRUE(history.Record(State(2)));
    EXPECT_TRUE(history.Record(State(3)));
    // The states are 1, 2, 3 with the cursor on 3. Two undos walk to 2 and 1; the third is refused
    // and leaves the cursor on 1, which is why the redo after it arrives at 2.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(State(2), *history.Current());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(State(1), *history.Current());
    EXPECT_FALSE(history.Undo());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(State(2), *history.Current());
    // Recorded while the cursor is on 2, so 3 is dropped and 4 takes its place: 1, 2, 4 remain,
    // hence the size of 3.
    EXPECT_TRUE(history.Record(State(4)));
    EXPECT_FALSE(history.CanRedo()) << "a new step after an undo drops the undone ones";
    EXPECT_EQ(3u, history.size());
}

TEST(CharacterHistoryModel, KeepsAtLeastAHundredStepsAndDropsTheOldest)
{
    CharacterHistory history;
    for (int i = 0; i < 300; ++i)
        history.Record(State(i));
    EXPECT_EQ(CharacterHistory::MAX_STATES, history.size());
    int undone = 0;
    // The oldest state has nothing before it, so n states allow n - 1 undos. A limit of 200, for
    // example, would keep State(100) to State(299) and allow 199. At least 100 undos therefore
    // needs a MAX_STATES of 101 or more.
    while (history.Undo())
        ++undone;
    EXPECT_GE(undone, 100);
    EXPECT_EQ(State(300 - int(CharacterHistory::MAX_STATES)), *history.Current());
}

TEST(CharacterHistoryModel, TextRoundTripsAndRefusesBrokenText)
{
    CharacterHistory history;
    CharacterSnapshot dyed = State(11, 1);
    dyed.reverse = true;
    dyed.dyes = { { 11, 2 } };
    dyed.record.m_lstModelMessages->push_back({ 20, std::string("안녕 👋") });
    history.Record(State(10));
    history.Record(dyed);
    // Moves the cursor off the end before writing, so the text must carry the cursor as well as
    // the states. After reading, the cursor is 0 and the dyed state is still there to redo.
    history.Undo();
    CharacterHistory read;
    std::string error;
    ASSERT_TRUE(read.FromText(history.ToText(), error)) << error;
    EXPECT_EQ(1u, read.cursor() + 1);
    ASSERT_TRUE(read.Redo());
    EXPECT_EQ(dyed, *read.Current());

    // Each text breaks a different rule: among them are an array where an object is needed, format
    // 2, a cursor of 5 with a single state, and a skin of -3. Each must be refused with a reason
    // in the error text.
    const char* broken[] = {
        "",
        "[]",
        "{\"format\": 2, \"cursor\": 0, \"states\": []}",
        "{\"format\": 1, \"cursor\": 5, \"states\": [{\"record\": \"\", \"skin\": 0, \"dyes\": []}]}",
        "{\"format\": 1, \"cursor\": 0, \"states\": [{\"record\": \"bm90IGEgcmVjb3Jk\", \"skin\": 0, \"dyes\": []}]}",
        "{\"format\": 1, \"cursor\": 0, \"states\": [{\"record\": \"AAEA\", \"skin\": -3, \"dyes\": []}]}",
    };
    for (const char* text : broken)
    {
        CharacterHistory h;
        EXPECT_FALSE(h.FromText(text, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

// Runs a game with a fake view wired to the user manager's events. The tests compare two sides of
// a change: what the view shows and what slot 0 holds.
class CharacterHistoryTest : public PlumeTest::GameStateFixture
{
protected:
    // Follow comes after the game is up and before the first frame, so changes announced during
    // that frame already reach the view. Restart keeps the same order.
    void Start()
    {
        StartGame(Catalogue(), 100, 3);
        Follow();
        StepFrames(1);
    }
    void Restart()
    {
        // The qualification is required: this class's own Restart hides the base one, so an
        // unqualified call with arguments would not compile.
        GameStateFixture::Restart(Catalogue(), 100, 3);
        Follow();
        StepFrames(1);
    }
    // The fake view shows what the user manager announces, as the main view does.
    void Follow()
    {
        UserManager::onEquippedModel += [this](Plume::EquipData equip) { View()->Show(equip); };
        UserManager::onUnequippedModel += [this](Plume::PartDataPtr part, bool) { View()->Hide(part.get()); };
        // Unequipping everything is announced through its own event with a list of parts. Without
        // this handler the view would go on showing them.
        UserManager::onUnequippedModels += [this](std::vector<Plume::PartDataPtr> parts) {
            for (const auto& part : parts)
                View()->Hide(part.get());
        };
    }
    // The frame separates this change from the next one, so two calls in a row make two steps that
    // are undone one at a time.
    void Equip(int model)
    {
        UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(model), nullptr);
        StepFrames(1);
    }
    // Model ids on show in the view, sorted so that the order of display does not matter to a
    // comparison.
    std::vector<int> Worn() const
    {
        std::vector<int> ids;
        for (const auto& object : View()->shown)
            ids.push_back(object.model->uniqueID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Model ids in slot 0, sorted in the same way; a slot without a record gives an empty list.
    // Skin and flip do not appear here.
    std::vector<int> Stored() const
    {
        auto record = UserManager::LoadCharacterSlot(0);
        std::vector<int> ids = record ? record->equippedModelList() : std::vector<int> {};
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(CharacterHistoryTest, EveryKindOfChangeIsOneStepThatUndoesAndRedoes)
{
    Start();
    // Pairs an action with a test of its effect. The test must hold after the action and after its
    // redo, and must fail after its undo.
    struct Change
    {
        const char* name;
        std::function<void()> make;
        std::function<bool()> made;
    };
    // The order matters, as the changes build on each other: "unequip all" is judged by model 20
    // leaving slot 0, which means something only because "prop" put it there. The flip is set on
    // the view alone, so the history has to pick it up from there.
    const std::vector<Change> changes {
        { "equip", [&] { Equip(11); }, [&] { return std::ranges::count(Worn(), 11) == 1; } },
        { "skin", [] { UserManager::selectedSkinIndex(1); }, [] { return UserManager::selectedSkinIndex() == 1; } },
        { "flip", [&] { View()->reverse = true; }, [&] { return View()->reverse; } },
        { "prop", [&] { Equip(20); }, [&] { return std::ranges::count(Worn(), 20) == 1; } },
        { "unequip all",
          [&] { UserManager::RequestUnequipAll(nullptr); },
          [&] { return std::ranges::count(Stored(), 20) == 0; } },
    };
    // stored[i] is slot 0 before change i and stored[i + 1] is slot 0 after it, so five changes
    // give six entries.
    std::vector<std::vector<int>> stored { Stored() };
    for (const auto& change : changes)
    {
        change.make();
        StepFrames(1);
        ASSERT_TRUE(change.made()) << change.name;
        stored.push_back(Stored());
    }
    // The index is unsigned, so it is tested before it is lowered: the body sees 4 down to 0 and
    // the loop ends without wrapping round.
    for (size_t i = changes.size(); i-- > 0;)
    {
        ASSERT_TRUE(UserManager::RequestUndo()) << changes[i].name;
        StepFrames(1);
        EXPECT_FALSE(changes[i].made()) << "undo of " << changes[i].name;
        EXPECT_EQ(stored[i], Stored()) << "slot 0 after undoing " << changes[i].name;
    }
    // Five undos have used up the history, so no change made more than one step and the game start
    // left none of its own.
    EXPECT_FALSE(UserManager::CanUndo());
    for (size_t i = 0; i < changes.size(); ++i)
    {
        ASSERT_TRUE(UserManager::RequestRedo()) << changes[i].name;
        StepFrames(1);
        EXPECT_TRUE(changes[i].made()) << "redo of " << changes[i].name;
        EXPECT_EQ(stored[i + 1], Stored()) << "slot 0 after redoing " << changes[i].name;
    }
    EXPECT_FALSE(UserManager::CanRedo());
}

TEST_F(CharacterHistoryTest, UndoNeverRefundsNorChargesAgain)
{
    Start();
    UserManager::RefreshRandomShopList(4, true);
    ASSERT_TRUE(UserManager::PurchasePartItem(31));
    // Read after the purchase, so the comparison at the end catches a refund as well as a second
    // charge.
    const int gems = UserManager::userGem().Value();
    Equip(31);
    ASSERT_TRUE(UserManager::DyeBagItem(11, 2));
    Equip(11);
    EXPECT_EQ(2, UserManager::userDye().Value());
    // The second dye brings the item count from 2 to 1. From here undo and redo may switch the
    // colour between 2 and 1, but the count has to stay at 1.
    ASSERT_TRUE(UserManager::DyeBagItem(11, 1));
    StepFrames(1);
    EXPECT_EQ(1, UserManager::userDye().Value());

    ASSERT_TRUE(UserManager::RequestUndo());
    StepFrames(1);
    EXPECT_EQ(2, UserManager::GetDyeBagItem(11)) << "the undone dye shows the earlier colour";
    ASSERT_TRUE(UserManager::RequestRedo());
    StepFrames(1);
    EXPECT_EQ(1, UserManager::GetDyeBagItem(11)) << "the redone dye shows the paid one";
    EXPECT_EQ(1, UserManager::userDye().Value()) << "no dye item refunded or charged again";
    // Goes back to the oldest state, with a frame after each undo. The shirt leaves the character
    // on the way but stays in the bag.
    while (UserManager::RequestUndo())
        StepFrames(1);
    EXPECT_EQ(0, std::ranges::count(Stored(), 31));
    EXPECT_TRUE(UserManager::IsInBag(31)) << "a purchase stays bought";
    EXPECT_EQ(gems, UserManager::userGem().Value());
    EXPECT_EQ(1, UserManager::userDye().Value());
}

TEST_F(CharacterHistoryTest, TheHistorySurvivesARestartAndGoesWithItsSlot)
{
    Start();
    Equip(11);
    Equip(30);
    // Slot 3 is saved wearing 11 and 30, with the equip of 30 as its last step. The undo after the
    // restart changes slot 0 only, and the later load depends on that.
    UserManager::RequestSaveCharacter(3);
    Restart();
    ASSERT_TRUE(UserManager::CanUndo()) << "the history was read back";
    ASSERT_TRUE(UserManager::RequestUndo());
    StepFrames(1);
    EXPECT_EQ(0, std::ranges::count(Stored(), 30));
    EXPECT_EQ(1, std::ranges::count(Stored(), 11));

    // Another character: slot 3 comes back with its own history, the one it was saved with.
    Equip(10);
    UserManager::RequestLoadCharacter(3);
    StepFrames(1);
    // The working character had lost 30 to the undo and then put on 10, so 30 can only have come
    // from slot 3.
    EXPECT_EQ(1, std::ranges::count(Stored(), 30));
    ASSERT_TRUE(UserManager::RequestUndo());
    StepFrames(1);
    EXPECT_EQ(0, std::ranges::count(Stored(), 30)) << "slot 3's own last step undone";

    // The history file has to go with the slot; otherwise a character saved there later could meet
    // the steps of the deleted one.
    UserManager::RequestDeleteCharacter(3);
    EXPECT_FALSE(fs::exists(CharacterHistory::FileOf(DataFolder().Path(), 3)));
}

TEST_F(CharacterHistoryTest, ADamagedHistoryIsSetAsideAndTheCharacterIsUntouched)
{
    Start();
    Equip(11);
    const std::vector<int> before = Stored();
    const fs::path file = CharacterHistory::FileOf(DataFolder().Path(), 0);
    // The file is already there while the game runs, so the history is written as changes happen
    // and does not wait for a shutdown.
    ASSERT_TRUE(fs::exists(file));
    // The text stops before the object is closed, so it cannot be parsed. The temporary stream
    // closes at the end of the statement, before Restart reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"format\": 1, \"cursor\": 9";
    Restart();
    EXPECT_EQ(before, Stored());
    EXPECT_FALSE(UserManager::CanUndo());
    // Only the start of the name is compared, because more text follows "damaged-". One matching
    // entry in the folder is enough.
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        aside |= entry.path().filename().string().starts_with("slot000.json.damaged-");
    EXPECT_TRUE(aside) << "the damaged file is kept";
    Equip(30);
    EXPECT_TRUE(UserManager::CanUndo()) << "a new history starts";
}

TEST_F(CharacterHistoryTest, ADragOrATypedTextIsOneStepRecordedWhenItEnds)
{
    Start();
    Equip(20);
    // Taken after Equip has run its frame, so the step for putting on the star is already counted.
    const size_t steps = UserManager::characterHistory().size();
    // An open keyboard marks the edit as still in progress; while it is active, the frames below
    // must not record the changing text.
    auto keyboard = Engine::TouchKeyboard::Open("hi");
    for (const char* text : { "h", "he", "hel", "hello" })
    {
        auto record = UserManager::LoadCharacterSlot(0);
        // No save follows, so the test relies on LoadCharacterSlot handing out the working record
        // itself. With a separate copy, the typed text would never reach the history.
        record->SetModel(20, { 5, 6 }, text);
        StepFrames(1);
    }
    EXPECT_EQ(steps, UserManager::characterHistory().size()) << "nothing recorded while typing";
    // Ends the edit. The next frame compares the finished text with the last recorded state and
    // adds one step for all four changes, so one undo takes back the whole word.
    Engine::TouchKeyboard::CloseActive(Engine::KeyboardStatus::Done);
    StepFrames(1);
    EXPECT_EQ(steps + 1, UserManager::characterHistory().size());
}

} // namespace
