// The character slots on their own, fresh: the range, which slots count as changed (what the
// store encodes again), and the recovered characters' files.
#include "game/state/CharacterSlots.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using Plume::CharacterSlots;

Plume::CharacterDataPtr Record(int model)
{
    auto record = std::make_shared<Plume::CharacterData>();
    record->m_listEquippedModelUIDs = std::vector<int32_t> { model };
    return record;
}

std::vector<int> Changed(const CharacterSlots& slots)
{
    std::vector<int> changed;
    for (int i = 0; i < CharacterSlots::kCount; ++i)
        if (slots.IsChanged(i))
            changed.push_back(i);
    return changed;
}

void ClearAll(CharacterSlots& slots)
{
    for (int i = 0; i < CharacterSlots::kCount; ++i)
        slots.ClearChanged(i);
}

TEST(CharacterSlotsTest, OnlyWhatChangedCountsAsChanged)
{
    CharacterSlots slots;
    EXPECT_TRUE(Changed(slots).empty()) << "a fresh state has nothing to write";
    EXPECT_FALSE(slots.Set(-1, Record(1)));
    EXPECT_FALSE(slots.Set(99, Record(1)));
    EXPECT_EQ(slots.Get(99), nullptr);
    EXPECT_TRUE(Changed(slots).empty()) << "a refused slot changes nothing";

    auto shared = Record(5);
    slots.Set(0, shared);
    slots.Set(5, shared); // a loaded slot: slot 0 holds the same record
    slots.Set(7, Record(7));
    EXPECT_EQ(Changed(slots), (std::vector<int> { 0, 5, 7 }));
    ClearAll(slots);

    // An edit in place of the working record is an edit of every slot that holds it.
    shared->m_listEquippedModelUIDs->push_back(6);
    slots.MarkChanged(shared.get());
    EXPECT_EQ(Changed(slots), (std::vector<int> { 0, 5 }));
    ClearAll(slots);
    slots.Set(7, nullptr);
    EXPECT_EQ(Changed(slots), std::vector<int> { 7 }) << "emptying a slot is a change";
}

TEST(CharacterSlotsTest, TheFirstFreeSlotIsNeverTheWorkingOne)
{
    CharacterSlots slots;
    EXPECT_EQ(slots.FirstFree(), 1);
    slots.Set(1, Record(1));
    slots.Set(2, Record(2));
    EXPECT_EQ(slots.FirstFree(), 3);
    for (int i = 1; i < CharacterSlots::kCount; ++i)
        slots.Set(i, Record(i));
    EXPECT_EQ(slots.FirstFree(), -1);
}

TEST(CharacterSlotsTest, RecoveredCharactersLiveInTheirFilesUntilDiscarded)
{
    PlumeTest::TempFolder data { "plume-slots" };
    const fs::path folder = data / "recovered";
    CharacterSlots slots;
    slots.KeepRecovered("saveData003", Record(3), folder);
    slots.KeepRecovered("saveData004", Record(4), folder);
    ASSERT_EQ(slots.recovered().size(), 2u);

    // A new run reads them back, oldest first; a file that does not decode is left out.
    std::ofstream(folder / "0_damaged.txt") << "not a record";
    CharacterSlots again;
    again.ReadRecovered(folder);
    ASSERT_EQ(again.recovered().size(), 2u);
    EXPECT_EQ(again.recovered()[0]->equippedModelList(), std::vector<int32_t> { 3 });

    EXPECT_EQ(again.TakeRecovered(2), nullptr);
    auto taken = again.TakeRecovered(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->equippedModelList(), std::vector<int32_t> { 3 });
    EXPECT_FALSE(again.DiscardRecovered(1));
    EXPECT_TRUE(again.DiscardRecovered(0));
    EXPECT_TRUE(again.recovered().empty());

    // The taken one is set aside (never deleted), the discarded one is gone.
    int restored = 0, kept = 0;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        restored += entry.path().extension() == ".restored";
        kept += entry.path().extension() == ".txt";
    }
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(kept, 1) << "only the damaged file is left";
}

} // namespace
