#pragma once
// The undo history of one character: the states it has been in, oldest first, and which of
// them is shown. A step is a whole state (record, skin, mirror, the dye choices of its models),
// so every kind of change undoes alike and nothing is replayed. Each wardrobe slot keeps its
// own history in "<data>/history/slotNNN.json"; the working character's is slot 0's.
#include "game/state/CharacterData.h"
#include "game/state/CustomDye.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Plume
{

/// One state of a character as the history keeps it.
struct CharacterSnapshot
{
    /// The record without its skin (kept in `skin`: the skin is chosen apart from the record).
    CharacterData record;
    int skin { 0 };
    bool reverse { false };
    /// The bag's dye choice of each model of the record that has one, by model identifier.
    std::vector<std::pair<int, int>> dyes;
    /// The free colour of each model of the record that wears one, by model identifier.
    std::vector<std::pair<int, CustomDye>> customDyes;

    bool operator==(const CharacterSnapshot&) const = default;
};

class CharacterHistory
{
public:
    /// States kept: the newest and up to 127 undo steps before it; the oldest go first.
    static constexpr size_t MAX_STATES = 128;
    /// Largest history file read (128 states of a full character are about 80 KiB).
    static constexpr size_t MAX_FILE_BYTES = 4u << 20;
    static constexpr const char* FOLDER_NAME = "history";

    enum class LoadResult
    {
        Loaded,
        Missing,
        /// Unreadable: set aside under a ".damaged-" name, the history starts empty.
        Damaged,
    };

    /// The file of `slot`'s history under the data folder `dataFolder`.
    static std::filesystem::path FileOf(const std::filesystem::path& dataFolder, int slot);

    /// Reads `slot`'s history from `dataFolder`; `diagnostic` says what was wrong with a damaged one.
    LoadResult Load(const std::filesystem::path& dataFolder, int slot, std::string* diagnostic = nullptr);
    /// Writes it durably to `slot`'s file; false with `error` when the disk refused.
    bool Save(const std::filesystem::path& dataFolder, int slot, std::string* error = nullptr) const;
    /// Removes `slot`'s file (its slot was emptied).
    static void Remove(const std::filesystem::path& dataFolder, int slot);

    /// Makes `state` the newest step, dropping the steps that were undone; nothing when it is
    /// the current state. True when a step was added.
    bool Record(const CharacterSnapshot& state);
    /// Changes the current state in place (what showing a step settled into).
    void ReplaceCurrent(const CharacterSnapshot& state);
    /// Forgets every state and starts again from `state`.
    void Reset(const CharacterSnapshot& state);

    bool CanUndo() const { return m_cursor > 0; }
    bool CanRedo() const { return !m_states.empty() && m_cursor + 1 < m_states.size(); }
    /// Steps back (or forward) and returns the state to show; null when there is none.
    const CharacterSnapshot* Undo();
    const CharacterSnapshot* Redo();
    /// The state shown now; null for an empty history.
    const CharacterSnapshot* Current() const;

    size_t size() const { return m_states.size(); }
    size_t cursor() const { return m_cursor; }

    /// The stored text, and reading it back (false with a reason for text that is not a history).
    std::string ToText() const;
    bool FromText(const std::string& text, std::string& error);

private:
    std::vector<CharacterSnapshot> m_states;
    size_t m_cursor { 0 };
};

} // namespace Plume
