#pragma once
// Character records as files in the persistent data folder, one per slot, in the raw
// binary object format. The running game keeps its slots in the preference store; this
// store is available beside it.
#include "game/state/CharacterData.h"

#include <memory>
#include <string>

namespace Plume
{

class CharSerializer
{
public:
    static constexpr const char* SAVE_FILE_PREFIX = "CharSave";
    static constexpr const char* SAVE_FILE_EXTENSION = "dat";

    /// "<data folder>/CharSave_<slot>.dat".
    static std::string GetSavePath(int iSlot);
    /// Writes the record to the slot's file; false (logged) when it could not be written.
    static bool SaveCharacter(int iSlot, const CharacterData& characterData);
    /// The slot's record; null when the file is missing or unreadable.
    static std::shared_ptr<CharacterData> LoadCharacter(int iSlot);
    static void DeleteCharacter(int iSlot);
};

} // namespace Plume
