#pragma once
// The 99 character slots (slot 0 is the working character) and the characters a cloud load
// recovered. The slots remember which of them changed since the store last took them, so a
// save encodes only those.
#include "game/state/CharacterData.h"
#include "game/state/StoreSchema.h"

#include <array>
#include <bitset>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Plume
{

using CharacterDataPtr = std::shared_ptr<CharacterData>;

class CharacterSlots
{
public:
    static constexpr int kCount = StoreSchema::kSlotCount;
    static bool InRange(int slot) { return slot >= 0 && slot < kCount; }

    /// The slot's record; none for an empty slot or one outside 0 to 98.
    CharacterDataPtr Get(int slot) const { return InRange(slot) ? m_slots[size_t(slot)] : nullptr; }
    /// The slot's record without a copy of the pointer (none outside the range).
    const CharacterDataPtr& At(int slot) const;
    /// Stores the record (which may be none); false for a slot outside 0 to 98.
    bool Set(int slot, CharacterDataPtr record);
    /// The first empty slot from 1 to 98, or -1.
    int FirstFree() const;
    /// A record changed in place: every slot holding it counts as changed.
    void MarkChanged(const CharacterData* record);
    void MarkAllChanged() { m_changed.set(); }
    bool IsChanged(int slot) const { return InRange(slot) && m_changed.test(size_t(slot)); }
    void ClearChanged(int slot)
    {
        if (InRange(slot))
            m_changed.reset(size_t(slot));
    }

    // ---- recovered characters: kept in "<data>/recovered/", oldest first ------------------
    const std::vector<CharacterDataPtr>& recovered() const { return m_recovered; }
    /// Keeps `record` (of the slot key `key`) on the list and in a file of its own.
    void KeepRecovered(const std::string& key, const CharacterDataPtr& record, const std::filesystem::path& folder);
    /// Reads the list from the folder's files.
    void ReadRecovered(const std::filesystem::path& folder);
    /// Takes recovered character `index` off the list, its file renamed "*.restored" (never
    /// deleted: until the slot it goes to is on disk the file is its only copy there). None for
    /// an index out of range.
    CharacterDataPtr TakeRecovered(int index);
    /// Drops recovered character `index` and its file; false for an index out of range or a
    /// file that cannot be removed.
    bool DiscardRecovered(int index);

private:
    std::array<CharacterDataPtr, kCount> m_slots {};
    std::bitset<kCount> m_changed;
    std::vector<CharacterDataPtr> m_recovered;
    /// The file of each recovered character (same order; empty when it could not be written).
    std::vector<std::filesystem::path> m_recoveredFiles;
};

} // namespace Plume
